// Fuzzes the input reader and the calculation on whatever it accepts; writes no files.
#include "rotorburn.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    rotorburn::BurnInput in;
    std::string error;
    if (!rotorburn::parse_input(text, in, error))
        return 0;
    const std::string out = rotorburn::format_result(rotorburn::compute(in));
    if (out.size() < 5)
        __builtin_trap();
    return 0;
}
