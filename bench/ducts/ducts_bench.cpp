// The duct calculators headless: whole runs as the Run button makes them, against a
// single element term as the reference.
#include "app/ducts/ducts.h"
#include "app/shell/shell.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A program directory with the built resource file and programs, one calculator open.
struct Calculator {
    fs::path dir, old_cwd;
    ui::testing::Driver drv;
    bool ok = false;
    Calculator(const std::string &name, int number) {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.path().extension() == ".qex")
                fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
        fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
        shell_reset();
        ducts_reset();
        ok = qex_start(dir.string()) == 0;
        if (ok) {
            static const int tabs[5] = {4, 6, 7, 10, 5};
            ui::user_menu(menu_bar, 27);
            ui::user_click(part_panel, tabs[number - 53]);
            ok = cur_calculator == number && drv.messages.empty();
        }
    }
    ~Calculator() {
        ui::reset_panels();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

void BM_Reference(benchmark::State &state) {
    float f = 500;
    for (auto _ : state) {
        benchmark::DoNotOptimize(muffler_core::exit_atten(f, 0.3385f, true));
        f = f < 8000 ? f * 1.01f : 500;
    }
}
BENCHMARK(BM_Reference);

// Calculator 53, a 0.2 x 0.3 m duct lined on all four walls: two library runs.
void BM_MufflerTwoLibraryRuns(benchmark::State &state) {
    Calculator c("muffler_full", 53);
    if (!c.ok) {
        state.SkipWithError("calculator 53 did not open");
        return;
    }
    ui::user_commit_value(calculator_panel, 53, 0.2);
    for (auto _ : state) {
        state.PauseTiming();
        ducts_reset(); // forget the runs of the last calculation
        state.ResumeTiming();
        att_liner();
    }
    if (!c.drv.messages.empty() || liner_cached_runs() != 2)
        state.SkipWithError("the run did not make two library runs");
}
BENCHMARK(BM_MufflerTwoLibraryRuns)->Unit(benchmark::kMillisecond);

// The same duct again with the lining unchanged (a limit, a switch or the plotted item
// changed): the runs of the last calculation are reused.
void BM_MufflerUnchangedLining(benchmark::State &state) {
    Calculator c("muffler_again", 53);
    if (!c.ok) {
        state.SkipWithError("calculator 53 did not open");
        return;
    }
    ui::user_commit_value(calculator_panel, 53, 0.2);
    for (auto _ : state)
        att_liner();
    if (!c.drv.messages.empty())
        state.SkipWithError("the run reported a failure");
}
BENCHMARK(BM_MufflerUnchangedLining)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A Run of calculator 54: flow noise, both pressure drops and the fitting (six calls).
void BM_FlowNoiseRun(benchmark::State &state) {
    Calculator c("flownoise", 54);
    if (!c.ok) {
        state.SkipWithError("calculator 54 did not open");
        return;
    }
    for (auto _ : state)
        run_qex();
    if (!c.drv.messages.empty())
        state.SkipWithError("the run reported a failure");
}
BENCHMARK(BM_FlowNoiseRun)->Unit(benchmark::kMillisecond);

// A Run of calculator 57.
void BM_BreakNoiseRun(benchmark::State &state) {
    Calculator c("breaknoise", 57);
    if (!c.ok) {
        state.SkipWithError("calculator 57 did not open");
        return;
    }
    for (auto _ : state)
        run_qex();
    if (!c.drv.messages.empty())
        state.SkipWithError("the run reported a failure");
}
BENCHMARK(BM_BreakNoiseRun)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A Run of calculator 55 with the directivity table (two evaluations).
void BM_StackTableRun(benchmark::State &state) {
    Calculator c("stack_table", 55);
    if (!c.ok) {
        state.SkipWithError("calculator 55 did not open");
        return;
    }
    for (auto _ : state)
        run_qex();
    if (!c.drv.messages.empty())
        state.SkipWithError("the run reported a failure");
}
BENCHMARK(BM_StackTableRun)->Unit(benchmark::kMillisecond);

// A Run with the directivity library and a measured source level: three evaluations.
void BM_StackLibraryRun(benchmark::State &state) {
    Calculator c("stack_library", 55);
    if (!c.ok) {
        state.SkipWithError("calculator 55 did not open");
        return;
    }
    ui::user_select_index(calculator_panel, 72, 1);
    ui::user_select_index(calculator_panel, 71, 1);
    for (auto _ : state)
        run_qex();
    if (!c.drv.messages.empty())
        state.SkipWithError("the run reported a failure");
}
BENCHMARK(BM_StackLibraryRun)->Unit(benchmark::kMillisecond);

} // namespace
