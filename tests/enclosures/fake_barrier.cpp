// Stand-in for functions/barrier in the calculator's tests: in the working directory it
// copies "fake_barrier.out" to "barrier.out" when the first is there, keeps the input it was
// given as "fake_barrier.seen", and ends with the status written in "fake_barrier.exit" (0
// without that file).
#include <fstream>

int main() {
    std::ifstream given("barrier.inp", std::ios::binary);
    if (given) {
        std::ofstream seen("fake_barrier.seen", std::ios::binary);
        seen << given.rdbuf();
    }
    std::ifstream canned("fake_barrier.out", std::ios::binary);
    if (canned) {
        std::ofstream out("barrier.out", std::ios::binary);
        out << canned.rdbuf();
    }
    int status = 0;
    std::ifstream exit_file("fake_barrier.exit");
    if (exit_file)
        exit_file >> status;
    return status;
}
