// Calculator 71 headless: a type change (reset, set-up and two computations) and one
// computation of a type, against the overall-level sum of nine bands as reference; and one
// run of each traffic calculator 72 to 75 (every hour of a day, or every band and category).
#include "app/equipment/core/machines_core.h"
#include "app/equipment/core/overall.h"
#include "app/shell/shell.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A program directory with the built resource file and programs, a calculator of part 7 open
// (71 unless another is named: 72 to 75 by their tabs).
struct Calculator71 {
    fs::path dir, old_cwd;
    ui::testing::Driver drv;
    bool ok = false;
    // Leaves ok false when start-up fails or another calculator opens, so callers test it before
    // touching the panel. The process id and name keep directories of parallel runs apart, and
    // leftovers are removed first because copy_file fails on an existing target.
    explicit Calculator71(const std::string& name, int calculator = 71) {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        // The material files, as in the program directory.
        for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.path().extension() == ".qex")
                fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
        fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
        shell_reset();
        ok = qex_start(dir.string()) == 0;
        if (ok) {
            ui::user_menu(menu_bar, 29);
            // Indexed by calculator - 71, so 73 clicks tab 6 and 75 clicks tab 4. Numbers outside
            // 71 to 75 would read past the table.
            const int tabs[5] = {0, 5, 6, 7, 4};
            // Calculator 71 needs no click: the check on cur_calculator below expects the menu
            // choice alone to open it.
            if (calculator != 71)
                ui::user_click(part_panel, tabs[calculator - 71]);
            ok = cur_calculator == calculator;
        }
    }
    // The working directory is restored before dir is deleted, so the process is not left in a
    // removed directory. drv is a member and so outlives this body, including the panel reset.
    ~Calculator71() {
        ui::reset_panels();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

void BM_Reference(benchmark::State& state) {
    float l[9] = {80, 81, 82, 83, 84, 85, 86, 87, 88}, a[9], lin = 0, la = 0;
    for (auto _ : state) {
        splest_overall(l, a, &lin, &la);
        benchmark::DoNotOptimize(lin);
    }
}
BENCHMARK(BM_Reference);

void BM_TypeChange(benchmark::State& state) {
    Calculator71 c("change" + std::to_string(state.range(0)));
    if (!c.ok) {
        state.SkipWithError("calculator 71 did not open");
        return;
    }
    int type = static_cast<int>(state.range(0));
    // Type 0 alternates with 4 and every other type with 0, so the timed selection is a real
    // change on each pass.
    int other = type == 0 ? 4 : 0;
    for (auto _ : state) {
        // The switch away is also a full type change, so it is kept out of the measured time.
        state.PauseTiming();
        ui::user_select_index(calculator_panel, 78, other);
        state.ResumeTiming();
        ui::user_select_index(calculator_panel, 78, type);
    }
    if (!c.drv.errors.empty() || !c.drv.messages.empty())
        state.SkipWithError("the type change reported a failure");
}
BENCHMARK(BM_TypeChange)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_Compute(benchmark::State& state) {
    Calculator71 c("compute" + std::to_string(state.range(0)));
    if (!c.ok) {
        state.SkipWithError("calculator 71 did not open");
        return;
    }
    // Selecting the type computes as well, so it is done before the loop and only the Calculate
    // click is timed.
    ui::user_select_index(calculator_panel, 78, static_cast<int>(state.range(0)));
    for (auto _ : state)
        ui::user_click(calculator_panel, 166);  // Calculate
    if (!c.drv.errors.empty() || !c.drv.messages.empty())
        state.SkipWithError("the computation reported a failure");
}
BENCHMARK(BM_Compute)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
// With the range above this covers types 0 to 4 and 6 to 23; type 5 is timed only by
// BM_TypeChange.
BENCHMARK(BM_Compute)->Arg(6)->Arg(7)->Arg(8)->Arg(20)->Arg(23)->Arg(9)->Arg(13)->Arg(18)->Arg(19)->Arg(21)->Arg(22)->Arg(10)->Arg(11)->Arg(12)->Arg(14)->Arg(15)->Arg(16)->Arg(17)->Unit(benchmark::kMicrosecond);

void BM_Traffic(benchmark::State& state) {
    const int calculator = static_cast<int>(state.range(0));
    // The number serves twice: in the directory name, and to choose the tab that the fixture
    // clicks.
    Calculator71 c("traffic" + std::to_string(calculator), calculator);
    if (!c.ok) {
        state.SkipWithError("the traffic calculator did not open");
        return;
    }
    for (auto _ : state)
        ui::user_click(calculator_panel, 200);  // Calculate
    if (!c.drv.errors.empty() || !c.drv.messages.empty())
        state.SkipWithError("the computation reported a failure");
}
// DenseRange includes both ends, which gives four runs, one for each calculator.
BENCHMARK(BM_Traffic)->DenseRange(72, 75)->Unit(benchmark::kMicrosecond);

// The turbine exhaust after Baumann & Coney: input file, functions/rotorburn, result file.
void BM_TurbineExhaustWithItsProgram(benchmark::State& state) {
    Calculator71 c("burn");
    if (!c.ok) {
        state.SkipWithError("calculator 71 did not open");
        return;
    }
    // The type is selected before control 67 because a type change resets and sets up the
    // calculator again.
    ui::user_select_index(calculator_panel, 78, 11);
    ui::user_select_index(calculator_panel, 67, 3);
    for (auto _ : state)
        ui::user_click(calculator_panel, 166);
    if (!c.drv.errors.empty() || !c.drv.messages.empty())
        state.SkipWithError("the computation reported a failure");
}
BENCHMARK(BM_TurbineExhaustWithItsProgram)->Unit(benchmark::kMillisecond);

// Calls the model directly, without a panel or program directory, so the figure can be set beside
// BM_Compute to see what the controls add. Only kind is set; the other inputs stay as AirInput
// leaves them.
void BM_RotaryCompressorCore(benchmark::State& state) {
    machines_core::AirInput in;
    in.kind = machines_core::AIR_ROTARY;
    for (auto _ : state) {
        auto r = machines_core::air_compressor(in);
        benchmark::DoNotOptimize(r.level);
    }
}
BENCHMARK(BM_RotaryCompressorCore);

}  // namespace
