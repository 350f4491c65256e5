// Stand-ins for the lined-duct and the directivity libraries in the calculators' tests: each
// counts its calls and copies a fixture of the working directory to its result file (and
// writes nothing when there is no fixture), so the calculators can be tested on curves
// known by hand.
#include <cstdio>

namespace {

void copy_fixture(const char *calls, const char *from, const char *to) {
    if (FILE *c = std::fopen(calls, "a")) {
        std::fputs("call\n", c);
        std::fclose(c);
    }
    FILE *in = std::fopen(from, "rb");
    if (!in)
        return;
    FILE *out = std::fopen(to, "wb");
    if (out) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
            std::fwrite(buf, 1, n, out);
        std::fclose(out);
    }
    std::fclose(in);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void LINERPASS() {
    copy_fixture("fake_calls.txt", "fixture.out", "rduct.out");
}

extern "C" __attribute__((visibility("default"))) void VENTLOBE(int *) {
    copy_fixture("fake_ventlobe_calls.txt", "fixture_directivity.out", "DIRECTIVITY.OUT");
}
