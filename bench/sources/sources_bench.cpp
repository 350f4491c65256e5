// The plane-source calculator headless: a whole Run (plate, facade, piston with its 91-angle
// directivity and four impedance curves over 27 bands) against one piston impedance value.
#include "app/shell/shell.h"
#include "app/sources/core/piston_core.h"
#include "app/sources/plane_source.h"
#include "app/sources/source_values.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Times whole runs of the opened calculator, with a loop over one cheap function as the yardstick.
// The constructor builds a temporary program directory, starts the program there and walks the
// menu to the calculator; ok tells the benchmark whether that worked, and must be checked before
// anything else is done. The destructor undoes it all, with the driver still alive because members
// are destroyed after its body.
struct PlaneSources {
    fs::path dir, old_cwd;
    ui::testing::Driver drv;
    bool ok = false;
    PlaneSources() {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_bench_" + std::to_string(::getpid()) + "_sources");
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.path().extension() == ".qex")
                fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
        shell_reset();
        sources_reset();
        ok = qex_start(dir.string()) == 0;
        if (ok) {
            ui::user_menu(menu_bar, 23);
            ui::user_click(part_panel, 7);
            // Any message during start-up also counts as failure, so a message found after the
            // loop must come from the benchmark's own steps.
            ok = cur_calculator == 24 && drv.messages.empty();
        }
    }
    ~PlaneSources() {
        ui::reset_panels();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

void BM_Reference(benchmark::State &state) {
    float x = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Piston_baffle_X(x));
        // The argument grows by 1 percent a call, from 0.1 to 30 in roughly 570 steps, and starts
        // again; a changing argument also keeps the call from being computed just once.
        x = x < 30 ? x * 1.01f : 0.1f;
    }
}
BENCHMARK(BM_Reference);

// The far field at 1 kHz: every output, the directivity curve and the impedance curves.
void BM_PlaneSourceRun(benchmark::State &state) {
    PlaneSources c;
    if (!c.ok) {
        state.SkipWithError("calculator 24 did not open");
        return;
    }
    // Set once before the loop, so that only the runs are timed.
    ui::user_commit_value(calculator_panel, plane_source::P_FREQ, 1000);
    for (auto _ : state)
        planesource_run();
    // A run that took another branch would give a time that means something else, so it is
    // reported as an error.
    if (!c.drv.messages.empty() || piston_far_field != 1)
        state.SkipWithError("the run was not a far-field run");
}
BENCHMARK(BM_PlaneSourceRun)->Unit(benchmark::kMicrosecond);

} // namespace
