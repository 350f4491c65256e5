// The input reader of the plenum program under libFuzzer: any text is taken or refused with
// a reason, and what it takes describes a plenum the model can solve.
#include "chooser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    chooser::Input in;
    std::string err;
    if (chooser::parse_input(text, in, err)) {
        if (!(in.points >= 1 && in.points <= chooser::kMaxPoints && in.L > 0 && in.H > 0 && in.W > 0 && in.c > 0 &&
              in.rho > 0 && in.f_lo > 0 && in.f_hi >= in.f_lo && in.orders_l >= 0 && in.orders_l <= 100 &&
              in.orders_h >= 0 && in.orders_h <= 100 && in.zeta.real() >= 0 && std::abs(in.zeta) > 0))
            __builtin_trap();
        // One point is enough to run the model on what was taken.
        in.points = 1;
        in.orders_l = in.orders_l > 3 ? 3 : in.orders_l;
        in.orders_h = in.orders_h > 3 ? 3 : in.orders_h;
        for (const chooser::Point &p : chooser::solve(in))
            if (!(p.tl <= chooser::kMaxLoss) || !(p.tau >= 0))
                __builtin_trap();
    } else if (err.empty()) {
        __builtin_trap();
    }
    return 0;
}
