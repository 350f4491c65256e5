// Calculator 59's Run of its default model (three elements, 2000 points): writing
// "transfermat.inp", the solver, reading the five result files and drawing the plot.
// Goal: under 100 ms. The solver started alone on the same input is the reference.
#include "app/shell/shell.h"
#include "bench/common/bench_program.h"
#include "platform/process.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FourPoleRun(benchmark::State& state) {
    BenchProgram bp("fourpole");
    if (!bp.open(59)) {
        state.SkipWithError("calculator 59 did not open");
        return;
    }
    for (auto _ : state) run_qex();
    if (!bp.drv.messages.empty()) state.SkipWithError(bp.drv.messages.front().text.c_str());
    if (!bp.drv.errors.empty()) state.SkipWithError(bp.drv.errors.front().c_str());
}
BENCHMARK(BM_FourPoleRun)->Unit(benchmark::kMillisecond);

void BM_SolverAlone(benchmark::State& state) {
    BenchProgram bp("fourpole");
    if (!bp.open(59)) {
        state.SkipWithError("calculator 59 did not open");
        return;
    }
    run_qex();  // leaves the input file of the default model
    for (auto _ : state) {
        if (platform::run_program({"functions/transfermat"}) != 0) {
            state.SkipWithError("transfermat failed");
            break;
        }
    }
}
BENCHMARK(BM_SolverAlone)->Unit(benchmark::kMillisecond);

}  // namespace
