// Calculators 23 and 26 headless: opening the sound-power calculator (nine methods run)
// and one run of the Rayleigh integral (about 320 control writes). Goal: under 20 ms each.
#include "app/shell/shell.h"
#include "app/sources/soundpower.h"
#include "bench/common/bench_program.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Program : BenchProgram {
    explicit Program(const std::string &name) : BenchProgram(name) {
        if (ok)
            ui::user_menu(menu_bar, 23); // part 2
        drv.messages.clear();
    }
};

void BM_OpenSoundPower(benchmark::State &state) {
    Program p("power_open");
    for (auto _ : state) {
        ui::user_click(part_panel, 4); // Rayleigh first, so that the next click opens 23 anew
        ui::user_click(part_panel, 5);
    }
    if (!p.ok || cur_calculator != 23 || !p.drv.messages.empty())
        state.SkipWithError("calculator 23 did not open cleanly");
}
BENCHMARK(BM_OpenSoundPower)->Unit(benchmark::kMillisecond);

void BM_RayleighRun(benchmark::State &state) {
    Program p("rayleigh_run");
    ui::user_click(part_panel, 4);
    for (auto _ : state)
        rayleigh_integral();
    if (!p.ok || cur_calculator != 26)
        state.SkipWithError("calculator 26 did not open");
}
BENCHMARK(BM_RayleighRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
