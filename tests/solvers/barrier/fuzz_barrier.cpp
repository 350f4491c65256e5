// Arbitrary bytes as "barrier.inp": no crash; a refused input leaves a message and no output,
// an accepted one a complete table.
#include "barrier.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The directory carries the process id, so fuzzing processes running side by side do not overwrite
// each other's input. It is made on the first call and then reused for every input in this
// process.
const fs::path &folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("barrier_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const fs::path &dir = folder();
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // run reads it.
    std::ofstream(dir / barrier::kInputName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    std::ostringstream err;
    const int rc = barrier::run(dir, err);
    // Nothing here deletes the table of an earlier accepted input, so a refusing run must remove
    // it or the next check traps.
    const bool output = fs::exists(dir / barrier::kOutputName);
    if (rc != 0 && (output || err.str().empty()))
        __builtin_trap();
    if (rc == 0) {
        std::ifstream in(dir / barrier::kOutputName);
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) {
            if (line.size() >= 255)
                __builtin_trap();
            ++lines;
        }
        if (lines != 12 || !err.str().empty())
            __builtin_trap();
    }
    return 0;
}
