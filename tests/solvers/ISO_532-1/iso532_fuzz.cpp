// Level-file parser and the loudness computation on arbitrary input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "iso532.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    iso532::ThirdLevels levels{};
    std::string error;
    if (!iso532::parse_levels(text, levels, error)) {
        // A refusal has to say why, so an empty message counts as a crash.
        if (error.empty()) std::abort();
        return 0;
    }
    for (auto field : {iso532::Field::free, iso532::Field::diffuse}) {
        const auto r = iso532::stationary_loudness(levels, field);
        // Whatever the parser accepts must give a finite loudness of zero or more and a finite
        // level, in both sound fields. The result is also formatted, to exercise that code.
        if (!std::isfinite(r.sone) || r.sone < 0.0 || !std::isfinite(r.phon)) std::abort();
        (void)iso532::format_result(r, field);
    }
    return 0;
}
