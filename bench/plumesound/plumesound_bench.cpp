// Speed of the jet-noise program: each method alone, one run through the exchange files, and
// the whole program started as a process, next to a trivial process start for reference.
#include "plumesound.h"

#include "aux_bench_support.h"

#include <benchmark/benchmark.h>

namespace {

// A choked hot jet: both mechanisms and the full shock-cell sum are computed.
plumesound::JetInput choked(int jtype) {
    plumesound::JetInput in;
    in.jtype = jtype;
    in.pu = 800000, in.p0 = 101300, in.tu = 300, in.t0 = 20, in.uu = 5, in.dj = 0.1;
    in.theta = 55, in.rdist = 20, in.gamma = 1.3, in.mw = 0.018;
    return in;
}

const char *const input_text = "1\n8.000000e+05\t1.013000e+05\t300.000000\t20.000000\t"
                               "5.000000\t0.100000\t55.000000\t20.000000\t1.300000\t0.018000\t\n";

void BM_QexMethod(benchmark::State &state) {
    const plumesound::JetInput in = choked(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(plumesound::compute(in));
}
BENCHMARK(BM_QexMethod);

void BM_BaumannConeyMethod(benchmark::State &state) {
    const plumesound::JetInput in = choked(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(plumesound::compute(in));
}
BENCHMARK(BM_BaumannConeyMethod);

[[maybe_unused]] const bool program_runs =
    aux_bench::register_program_runs("plumesound", "plume_sound.INP", input_text, plumesound::run);

} // namespace
