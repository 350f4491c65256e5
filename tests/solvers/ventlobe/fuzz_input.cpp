// The input reader of the outlet-directivity library under libFuzzer: any text is taken or
// refused with a reason, and what it takes describes an outlet.
#include "ventlobe.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    ventlobe::Input in;
    std::string err;
    if (ventlobe::parse_input(text, in, err)) {
        if (!(in.c > 0 && in.rho > 0 && in.diameter > 0 && in.angle >= 0 && in.angle <= 180))
            __builtin_trap();
    } else if (err.empty()) {
        __builtin_trap();
    }
    return 0;
}
