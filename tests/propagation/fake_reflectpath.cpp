// Stand-in for functions/reflectpath in the calculator's tests: in the working directory it
// keeps the input it was given as "fake_reflectpath.seen", copies "fake_reflectpath.out" to
// "reflect_path.out" when the first is there, and ends with the status written in
// "fake_reflectpath.exit" (0 without that file).
#include <fstream>

int main() {
    std::ifstream given("reflectpath.inp", std::ios::binary);
    if (given) {
        std::ofstream seen("fake_reflectpath.seen", std::ios::binary);
        seen << given.rdbuf();
    }
    std::ifstream canned("fake_reflectpath.out", std::ios::binary);
    if (canned) {
        std::ofstream out("reflect_path.out", std::ios::binary);
        out << canned.rdbuf();
    }
    int status = 0;
    std::ifstream exit_file("fake_reflectpath.exit");
    if (exit_file)
        exit_file >> status;
    return status;
}
