// The reader of the reflection program's output never trusts the file: any bytes give a result
// or a refusal with its reason, never a crash or a value that is not a number.
#include "app/propagation/core/iso9613_core.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    for (bool cylinder : {false, true}) {
        iso9613::ReflectionOutput out;
        std::string what;
        if (iso9613::parse_facadeloss_out(text, cylinder, out, what)) {
            for (double v : out.arefl)
                if (!std::isfinite(v))
                    std::abort();
            for (double v : out.alpha)
                if (!std::isfinite(v))
                    std::abort();
            iso9613::reflection_status(out, !cylinder);
        } else if (what.empty()) {
            std::abort();
        }
    }
    return 0;
}
