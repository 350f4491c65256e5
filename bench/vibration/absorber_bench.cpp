// Calculator 64's Run: the scalar results and five 121-point response curves, drawn into
// the figure history. Goal: under 1 ms. The numeric core alone is the reference.
#include "app/shell/shell.h"
#include "app/vibration/core/absorber_core.h"
#include "bench/common/bench_program.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AbsorberRun(benchmark::State &state) {
    BenchProgram bp("absorber");
    if (!bp.open(64)) {
        state.SkipWithError("calculator 64 did not open");
        return;
    }
    for (auto _ : state)
        run_qex();
    if (!bp.drv.errors.empty())
        state.SkipWithError(bp.drv.errors.front().c_str());
}
BENCHMARK(BM_AbsorberRun)->Unit(benchmark::kMicrosecond);

void BM_AbsorberCurvesCore(benchmark::State &state) {
    absorber_core::Inputs in;
    for (auto _ : state) {
        absorber_core::Result r = absorber_core::absorber(in);
        absorber_core::Curves c = absorber_core::absorber_curves(in, 1, 20);
        benchmark::DoNotOptimize(r.optimum_zeta);
        benchmark::DoNotOptimize(c.level[4][120]);
    }
}
BENCHMARK(BM_AbsorberCurvesCore)->Unit(benchmark::kMicrosecond);

} // namespace
