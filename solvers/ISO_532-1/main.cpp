// ISO_532-1: stationary loudness (ISO 532-1:2017, Zwicker) of one-third-octave
// band levels; writes "Loudness.csv" in the working directory.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "iso532.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::error_code ec;
    const auto dir = std::filesystem::current_path(ec);
    if (ec) {
        std::cerr << "ISO_532-1: cannot determine the working directory\n";
        return 1;
    }
    return iso532::run(args, dir, std::cerr);
}
