// Runs of the fundamentals calculators through their panels, headless.
#include "app/fundamentals/criteria.h"
#include "app/fundamentals/weighting.h"
#include "app/shell/shell.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using namespace fundamentals;

namespace fs = std::filesystem;

namespace {

// A started program in a fresh program directory with part 1 open at one calculator.
struct OpenCalculator {
    fs::path dir, old_cwd;
    ui::testing::Driver drv;
    bool ok = false;
    OpenCalculator(const std::string& name, int tab) {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        std::error_code ec;
        fs::create_directory_symlink(fs::path(QEX_DIST_DIR) / "functions", dir / "functions", ec);
        shell_reset();
        if (!ui::load_resource_file((dir / "qex6.uir").string()).empty()) return;
        register_modules();
        if (qex_start(dir.string()) != 0) return;
        ui::user_menu(menu_bar, 22);
        ui::user_click(part_panel, tab);
        ok = drv.errors.empty();
    }
    ~OpenCalculator() {
        ui::reset_panels();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

// Calculator 14: both panels read, the ten overall levels, both graphs redrawn with
// their six curves, and the band finder.
void BM_WeightingRun(benchmark::State& state) {
    OpenCalculator c("weighting", 7);
    if (!c.ok || cur_calculator != 14) {
        state.SkipWithError("calculator 14 did not open");
        return;
    }
    ui::set_value(calculator_panel, weighting_controls::NETWORK, 1);
    for (auto _ : state) {
        run_qex();
        benchmark::DoNotOptimize(comb_oct[0]);
    }
    if (!c.drv.errors.empty()) state.SkipWithError(c.drv.errors.front().c_str());
}
BENCHMARK(BM_WeightingRun)->Unit(benchmark::kMicrosecond);

// Calculator 12: the whole run (ratings, loudness, room, community and speech), and the
// NR overlay of 26 plots removed and drawn again.
void BM_CriteriaRun(benchmark::State& state) {
    OpenCalculator c("criteria", 5);
    if (!c.ok || cur_calculator != 12) {
        state.SkipWithError("calculator 12 did not open");
        return;
    }
    ui::user_click(calculator_panel, 145);  // NR curves
    for (auto _ : state) {
        run_qex();
        ui::user_click(calculator_panel, 145);
        ui::user_click(calculator_panel, 145);
        benchmark::DoNotOptimize(noise_oct[0]);
    }
    if (!c.drv.errors.empty()) state.SkipWithError(c.drv.errors.front().c_str());
}
BENCHMARK(BM_CriteriaRun)->Unit(benchmark::kMicrosecond);

// Calculator 16: one Run, the hearing scales and the three starts of the outside programs
// (ISO 532-1 once, dualear for the spectrum and for the tones) with their exchange files.
void BM_EarRun(benchmark::State& state) {
    OpenCalculator c("ear", 9);
    if (!c.ok || cur_calculator != 16) {
        state.SkipWithError("calculator 16 did not open");
        return;
    }
    for (auto _ : state) run_qex();
    if (!c.drv.errors.empty()) state.SkipWithError(c.drv.errors.front().c_str());
    if (!c.drv.messages.empty()) state.SkipWithError(c.drv.messages.front().text.c_str());
}
BENCHMARK(BM_EarRun)->Unit(benchmark::kMillisecond);

}  // namespace
