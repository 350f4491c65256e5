// A stand-in for the lined-duct library in the calculator's tests: it counts its calls in
// "fake_calls.txt" and copies "fixture.out" of the working directory to "rduct.out" (and
// writes nothing when there is no fixture), so the calculator can be tested on a curve
// known by hand.
#include <cstdio>

extern "C" __attribute__((visibility("default"))) void LINERPASS() {
    if (FILE *calls = std::fopen("fake_calls.txt", "a")) {
        std::fputs("call\n", calls);
        std::fclose(calls);
    }
    FILE *in = std::fopen("fixture.out", "rb");
    if (!in)
        return;
    FILE *out = std::fopen("rduct.out", "wb");
    if (out) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
            std::fwrite(buf, 1, n, out);
        std::fclose(out);
    }
    std::fclose(in);
}
