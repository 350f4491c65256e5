// The readers of the loudness programs' answers ("Loudness.csv" of the ISO 532-1 program,
// "QexMooreThird.out" of dualear) under libFuzzer: the first byte picks the reader. An
// answer is either refused or gives two finite numbers.
#include "app/fundamentals/core/ear_core.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    double sones = 0, phons = 0;
    bool ok = data[0] % 2 == 0 ? ear_core::parse_iso532_output(text, sones, phons)
                               : ear_core::parse_binaural_output(text, sones, phons);
    if (ok && (!std::isfinite(sones) || !std::isfinite(phons))) __builtin_trap();
    return 0;
}
