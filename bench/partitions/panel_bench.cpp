// Opening and running the composite wall (3) and the IIC & STC calculator (8) through
// their panels, headless: goal under 20 ms each. The run alone is measured beside it.
#include "app/shell/shell.h"
#include "bench/common/bench_program.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times either opening a calculator of part 4 or running one already open; the four benchmarks
// differ only in the number and the flag passed here. The calculator is opened once before the
// loop, so a run has its panel and the first timed opening has a part to quit. Driver errors are
// looked at after the loop, outside the measured time.
void open_and_run(benchmark::State &state, int calculator, bool run_only) {
    BenchProgram bp("calc" + std::to_string(calculator));
    if (!bp.ok) {
        state.SkipWithError("start-up failed");
        return;
    }
    quitpart(cur_part);
    cur_part = 4;
    cur_calculator = calculator;
    newpart(4);
    for (auto _ : state) {
        if (run_only) {
            run_qex();
        } else {
            // The old part is quit while cur_part still names it, and cur_calculator is set before
            // newpart, which receives only the part number.
            quitpart(cur_part);
            cur_part = 4;
            cur_calculator = calculator;
            newpart(4);
        }
    }
    if (!bp.drv.errors.empty())
        state.SkipWithError(bp.drv.errors.front().c_str());
}

void BM_OpenCompositeWall(benchmark::State &state) {
    open_and_run(state, 3, false);
}
void BM_RunCompositeWall(benchmark::State &state) {
    open_and_run(state, 3, true);
}
void BM_OpenIicStc(benchmark::State &state) {
    open_and_run(state, 8, false);
}
void BM_RunIicStc(benchmark::State &state) {
    open_and_run(state, 8, true);
}
BENCHMARK(BM_OpenCompositeWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunCompositeWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenIicStc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunIicStc)->Unit(benchmark::kMillisecond);

} // namespace
