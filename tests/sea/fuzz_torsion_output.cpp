// "powerflow_torsion.out" as the beam-section page reads it: nine sections or nothing.
#include "app/sea/core/sea_files.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Feeds arbitrary bytes to read_torsion_output and aborts unless an accepted text leaves finite
// numbers throughout the table and a refused one leaves it untouched.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    float out[sea_core::kSections][5];
    // A marker to compare with after the call; exact comparison works because -1 is exact in
    // float.
    for (auto& r : out)
        for (float& x : r) x = -1;
    std::string err;
    if (sea_core::read_torsion_output(text, out, err)) {
        for (auto& r : out)
            for (float x : r)
                if (!std::isfinite(x)) std::abort();
    } else {
        for (auto& r : out)
            for (float x : r)
                if (x != -1) std::abort();  // refused: nothing changed
    }
    return 0;
}
