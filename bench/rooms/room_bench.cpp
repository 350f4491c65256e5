// Calculator 32's Run (both panels) with the specular long room at the reflection limit
// rho = 0.995 on the main panel and in all nine bands. Goal: under 20 ms. The same run at
// rho = 0.5 is the reference.
#include "app/shell/shell.h"
#include "bench/common/bench_program.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SoundInRoomsRun(benchmark::State& state) {
    BenchProgram bp("room");
    if (!bp.open(32)) {
        state.SkipWithError("calculator 32 did not open");
        return;
    }
    float rho = static_cast<float>(state.range(0)) / 1000.0f;
    ui::set_value(calculator_panel, 46, rho);
    for (int c : {103, 93, 92, 91, 90, 86, 85, 84, 83}) ui::set_value(sub_panel_4, c, rho);
    for (auto _ : state) run_qex();
    if (!bp.drv.errors.empty()) state.SkipWithError(bp.drv.errors.front().c_str());
}
BENCHMARK(BM_SoundInRoomsRun)->Arg(500)->Arg(995)->ArgName("rho_x1000")->Unit(benchmark::kMillisecond);

// Calculator 31's Run: two rooms of 27000 modes each enumerated, sorted and grouped, with a
// diffuse-limit search by mode count (rectangular room) and by overlap (cylinder). Goal:
// under 10 ms.
void BM_RoomModesRun(benchmark::State& state) {
    BenchProgram bp("modes");
    if (!bp.open(31)) {
        state.SkipWithError("calculator 31 did not open");
        return;
    }
    for (auto _ : state) run_qex();
    if (!bp.drv.errors.empty()) state.SkipWithError(bp.drv.errors.front().c_str());
}
BENCHMARK(BM_RoomModesRun)->Unit(benchmark::kMillisecond);

}  // namespace
