// The reader of "barrier.out" under libFuzzer: any text is read whole or refused, and a table
// it accepts gives every method finite losses within their ranges.
#include "app/enclosures/core/barrier_core.h"
#include "app/enclosures/core/ground_core.h"
#include "app/shell/core/bands.h"

#include <cmath>
#include <cstdint>
#include <string>

using namespace barrier_core;

namespace {

// A trap stops the run even in builds where assert is compiled out.
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    PathTable t;
    std::string what;
    // Refused text must come with a reason in what; the table is then left alone, since only
    // accepted text promises usable geometry.
    if (!parse_barrier_out(text, t, what)) {
        check(!what.empty());
        return 0;
    }
    ReflectionBands bands;
    bands.n_points = 3;
    // The unnamed int is the one argument the loss ignores. With n_points = 3 each band needs only
    // a few samples per call.
    ReflectionLoss loss = [&](float psi, int band, int, float r1, float r2) {
        return relection_loss_with_type_zpm(psi, band, 200000.0f, r1, r2, GROUND_SPHERICAL, bands);
    };
    for (int method : {MAEKAWA, MENOUNOU, ISO9613, KURZE_ANDERSON}) {
        SumOptions o;
        o.method = method;
        o.ends = 1;
        o.ground_paths = 1;
        // Both options are taken from the parsed table itself, so the fuzzed bytes steer them as
        // well.
        o.fresnel_bad = fresnel_bad(t) ? 1 : 0;
        o.unscreened_side = t.ints[31];
        float third[27], oct[9];
        if (method == ISO9613)
            barrier_nr_iso(t, o, loss, third_centre, third, oct, nullptr);
        else
            barrier_nr_others(t, o, loss, third_centre, third, oct, nullptr);
        for (float v : third) {
            check(!std::isnan(v) && v >= 0.0f);
            // The 24 dB ceiling is asked of the other three methods only; ISO9613 just has to stay
            // at or above zero.
            if (method != ISO9613)
                check(v <= 24.0f);
        }
    }
    return 0;
}
