// Fuzzes the input reader and both methods on whatever it accepts; writes no files.
#include "plumesound.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    plumesound::JetInput in;
    std::string error;
    if (!plumesound::parse_input(text, in, error))
        return 0;
    const std::string out = plumesound::format_records(plumesound::compute(in));
    if (out.empty())
        __builtin_trap();
    return 0;
}
