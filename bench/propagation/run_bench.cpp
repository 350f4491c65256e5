// One run of calculator 22, its rays and barrier paths from the code of the programs reflectpath
// and barrier run in the calculator (goal under 20 ms), against starting a program that does
// nothing.
#include "app/propagation/propagation.h"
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

struct Calculator22 : BenchProgram {
    Calculator22() : BenchProgram("propagation") {
        if (ok) {
            ui::user_menu(menu_bar, 24);
            ok = cur_calculator == 22;
            // The first start's own notes (material files) are no part of the run.
            drv.messages.clear();
        }
    }
};

void BM_StartProgramReference(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::run_program({"/bin/true"}));
}
BENCHMARK(BM_StartProgramReference)->Unit(benchmark::kMillisecond);

void BM_Calculator22Run(benchmark::State &state) {
    Calculator22 c;
    if (!c.ok) {
        state.SkipWithError("calculator 22 did not open");
        return;
    }
    // The defaults: straight rays, spherical-wave ground, source and receiver either side of
    // the barrier, so the rays and the barrier paths are worked out at every run.
    for (auto _ : state)
        run_qex();
    std::string why;
    for (const auto &m : c.drv.messages)
        why += m.title + ": " + m.text + "; ";
    for (const auto &e : c.drv.errors)
        why += e + "; ";
    if (!why.empty() || path_geometry.d != 100)
        state.SkipWithError(("the run was not the one measured: " + why).c_str());
}
BENCHMARK(BM_Calculator22Run)->Unit(benchmark::kMillisecond);

} // namespace
