// One run of calculator 5 with the end paths, the ground-reflected paths and the spherical-wave
// model, the barrier program started as the calculator starts it (goal under 30 ms), against
// starting a program that does nothing.
#include "app/enclosures/barrier.h"
#include "app/shell/shell.h"
#include "platform/process.h"
#include "bench/common/bench_program.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Calculator5 : BenchProgram {
    Calculator5() : BenchProgram("barrier") {
        if (ok) {
            ui::user_menu(menu_bar, 26);
            ui::user_click(part_panel, 8);
            ok = cur_calculator == 5;
        }
    }
};

void BM_StartProgramReference(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::run_program({"/bin/true"}));
}
BENCHMARK(BM_StartProgramReference)->Unit(benchmark::kMillisecond);

void BM_Calculator5Run(benchmark::State &state) {
    Calculator5 c;
    if (!c.ok) {
        state.SkipWithError("calculator 5 did not open");
        return;
    }
    // the panel's defaults: ends and ground paths on, spherical wave, straight rays
    for (auto _ : state)
        run_qex();
    if (!c.drv.errors.empty() || !c.drv.messages.empty() || barrier_run.bar_option != 1 ||
        barrier_run.bar_ground_paths != 1 || barrier_run.ground_type != 2)
        state.SkipWithError("the run was not the one measured");
}
BENCHMARK(BM_Calculator5Run)->Unit(benchmark::kMillisecond);

} // namespace
