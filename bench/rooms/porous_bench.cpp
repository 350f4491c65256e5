// Calculator 33's run: 10 + 27 + 9991 frequencies, each with an angle integration.
// Goal: a sheet, two porous layers and a cavity with extended reaction under 50 ms.
// The locally reacting run of the same construction is the reference.
#include "app/rooms/core/porous_core.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

porous::Inputs construction(int reaction) {
    porous::Inputs in;
    in.sheet = true;
    in.sheet_density = 2700;
    in.sheet_thickness_mm = 1;
    in.open_area = 10;
    in.hole_d_mm = 3;
    in.porous = true;
    in.several = true;
    in.layer_count = 2;
    in.layers[0] = {20000, 0.025f};
    in.layers[1] = {5000, 0.025f};
    in.cavity = true;
    in.cavity_depth = 0.05f;
    in.reaction = reaction;
    return in;
}

porous::Results results;

void BM_PorousRun(benchmark::State& state) {
    porous::Inputs in = construction(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        porous::porous_run(in, PorousAir{}, results);
        benchmark::DoNotOptimize(results.narrow[0][0]);
    }
}
BENCHMARK(BM_PorousRun)->Arg(1)->ArgName("locally_reacting")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PorousRun)->Arg(2)->ArgName("extended_reaction")->Unit(benchmark::kMillisecond);

// How many trapezoid stages the angle integration takes over the 9991 narrow-band
// points (stage n has evaluated 2^(n-1) + 1 points), reported as counters.
void BM_IntegrationStages(benchmark::State& state) {
    porous::Inputs in = construction(static_cast<int>(state.range(0)));
    PorousAir air;
    porous::Facing fc = porous::facing_values(in, air);
    int histogram[21] = {};
    for (auto _ : state) {
        for (int i = 0; i < porous::kNarrowPoints; ++i) {
            unsigned long long before = porous::integrand_evaluations();
            benchmark::DoNotOptimize(porous::porous_point(in, fc, static_cast<float>(10 + i), air));
            unsigned long long n = porous::integrand_evaluations() - before;
            int stage = 1;
            while (stage < 20 && (1ULL << (stage - 1)) + 1 < n) ++stage;
            ++histogram[stage];
        }
    }
    for (int s = 1; s <= 20; ++s)
        if (histogram[s]) state.counters["stage_" + std::to_string(s)] = histogram[s];
}
BENCHMARK(BM_IntegrationStages)->Arg(2)->ArgName("extended_reaction")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
