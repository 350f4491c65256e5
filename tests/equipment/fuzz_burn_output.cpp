// The reader of the combustor-noise program's result file never crashes or reads out of bounds.
#include "app/equipment/core/exchange.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    exchange::BurnOutput out;
    exchange::parse_burn_output(std::string_view(reinterpret_cast<const char*>(data), size), out);
    return 0;
}
