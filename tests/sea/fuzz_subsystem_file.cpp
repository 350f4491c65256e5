// "powerflow.inp" as the subsystem page reads it back: any text is refused or read whole.
#include "app/sea/core/sea_files.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    sea_core::SubsystemFile f;
    std::string err;
    if (sea_core::read_subsystem_file(text, f, err)) {
        if (f.n < 1 || f.n > sea_core::kMaxSubsystems) std::abort();
        for (int i = 0; i < f.n; ++i) {
            if (f.type[i] < 1 || f.type[i] > sea_core::kTypes) std::abort();
            for (int k = 0; k < sea_core::kLines; ++k)
                if (!std::isfinite(f.data[k][i])) std::abort();
        }
        // What was read writes and reads back the same.
        sea_core::SubsystemFile again;
        if (!sea_core::read_subsystem_file(sea_core::write_subsystem_file(f), again, err) || again.n != f.n)
            std::abort();
    } else if (err.empty()) {
        std::abort();
    }
    float freq = 0, rho = 0, c = 0;
    int n = 0;
    sea_core::read_subsystem_head(text, freq, n, rho, c);
    return 0;
}
