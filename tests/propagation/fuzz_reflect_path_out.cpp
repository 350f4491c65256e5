// The reader of the ray program's output never trusts the file: any bytes give a result or a
// refusal, never a crash.
#include "app/propagation/core/propagation_core.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    prop::RayOutput out;
    std::string what;
    if (prop::parse_ray_output(text, out, what)) {
        for (double v : out.straight)
            if (!std::isfinite(v))
                std::abort();
        for (double v : out.curved)
            if (!std::isfinite(v))
                std::abort();
    } else if (what.empty()) {
        std::abort();
    }
    return 0;
}
