// chooser: reads "plenum.inp" in the working directory and writes the plenum's transmission
// loss to "plenum.out", one line "f tau TL" per point. No arguments. A file it cannot use
// ends it with one line on standard error, exit status 1 and no "plenum.out".
#include "chooser.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main() {
    std::remove(chooser::kOutputName);
    std::ifstream f(chooser::kInputName, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "chooser: cannot open %s\n", chooser::kInputName);
        return 1;
    }
    std::ostringstream text;
    text << f.rdbuf();
    chooser::Input in;
    std::string err;
    if (!chooser::parse_input(text.str(), in, err)) {
        std::fprintf(stderr, "chooser: %s: %s\n", chooser::kInputName, err.c_str());
        return 1;
    }
    std::string out = chooser::format_output(chooser::solve(in));
    std::FILE *o = std::fopen(chooser::kOutputName, "wb");
    bool ok = o && std::fwrite(out.data(), 1, out.size(), o) == out.size();
    if (o && std::fclose(o) != 0)
        ok = false;
    if (!ok) {
        std::remove(chooser::kOutputName);
        std::fprintf(stderr, "chooser: cannot write %s\n", chooser::kOutputName);
        return 1;
    }
    return 0;
}
