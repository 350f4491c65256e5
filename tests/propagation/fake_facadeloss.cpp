// Stand-in for functions/facadeloss in the calculator's tests: in the working directory it keeps
// the input it was given as "fake_facadeloss.seen", copies "fake_facadeloss.out" to
// "facadeloss.OUT" when the first is there, and ends with the status written in
// "fake_facadeloss.exit" (0 without that file).
#include <fstream>

int main() {
    std::ifstream given("facadeloss.inp", std::ios::binary);
    if (given) {
        std::ofstream seen("fake_facadeloss.seen", std::ios::binary);
        seen << given.rdbuf();
    }
    std::ifstream canned("fake_facadeloss.out", std::ios::binary);
    if (canned) {
        std::ofstream out("facadeloss.OUT", std::ios::binary);
        out << canned.rdbuf();
    }
    int status = 0;
    std::ifstream exit_file("fake_facadeloss.exit");
    if (exit_file)
        exit_file >> status;
    return status;
}
