// Calculator 96 headless. Page 1's Run with 50 subsystems: "powerflow.inp" written,
// `torsion` run, page 3 shown; goal under 100 ms. Page 5's Run of a 50-subsystem,
// 50-junction model from the click to the tables (`powerflow` included); goal under 300 ms.
#include "app/sea/sea.h"
#include "app/shell/catalogue.h"
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs two pages of the calculator through the same panels and tables a user would fill, inside a
// throwaway program directory. Each benchmark builds the directory, then the driver that collects
// messages and errors, opens the calculator and fills the global model tables; only then does the
// timed loop start. What the driver has collected is checked after the loop and turns the timing
// into an error. On the way out the driver goes first, then the directory, which resets the panels
// and restores the working directory.
struct ProgramDir {
    fs::path dir, old_cwd;
    explicit ProgramDir(const std::string& name) {
        old_cwd = fs::current_path();
        // The process number keeps two benchmark programs running at once out of each other's
        // files; whatever an earlier process left under the same name is removed next.
        dir = fs::temp_directory_path() / ("qex6_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::create_directories(dir / "help");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        for (const auto& e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.path().extension() == ".qex") fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
        // A link is enough, and remove_all in the destructor deletes the link itself without
        // following it, so the real functions directory stays untouched.
        fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
    }
    ~ProgramDir() {
        ui::reset_panels();
        // Step out of the directory before deleting it, so that the process is not left with a
        // working directory that no longer exists.
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

// Brings the program from a reset shell to calculator 96 and gives up at the first step that
// fails. The benchmarks must call it before fifty_plates, which writes to panels that have to be
// loaded by then.
bool open_sea(const ProgramDir& pd) {
    shell_reset();
    // The loader answers with a text, and an empty one means success.
    if (!ui::load_resource_file((pd.dir / "qex6.uir").string()).empty()) return false;
    register_modules();
    if (qex_start(pd.dir.string()) != 0) return false;
    ui::user_menu(menu_bar, part_row(9)->menu_item);
    return cur_calculator == 96;
}

// 50 plates of 1 m^2, 3 mm, user loss factor 0.01, the first driven by 1 N; 50 junctions
// of two plates in line, each joining plates j and j + 1 (the last one 50 and 1).
void fifty_plates() {
    ui::set_value(calculator_panel, 14, 50);
    for (int s = 1; s <= 50; ++s) {
        sea_type[s - 1] = 9;
        float* col[38];
        // The table is indexed by quantity first and subsystem second. Quantities are numbered
        // from 6 below, hence the "- 6": for s = 3, col[12 - 6] points to sea_data[6][2].
        for (int k = 0; k < 38; ++k) col[k] = &sea_data[k][s - 1];
        *col[6 - 6] = 7800;
        *col[7 - 6] = 2.07e11f;
        *col[8 - 6] = 0.3f;
        *col[11 - 6] = 4;
        *col[12 - 6] = 0.003f;
        *col[13 - 6] = 1;
        *col[15 - 6] = 1;
        *col[16 - 6] = 1;
        *col[17 - 6] = 2;
        *col[18 - 6] = 1;
        *col[19 - 6] = 1;
        *col[20 - 6] = 0;
        *col[22 - 6] = 1;
        *col[23 - 6] = 2;
        *col[24 - 6] = 2;
        *col[25 - 6] = s == 1 ? 1 : 0;
        *col[29 - 6] = 1;
        *col[30 - 6] = 0.01f;
        *col[33 - 6] = 1;
        *col[34 - 6] = 0.01f;
    }
    ui::set_value(detail_panel, 7, 50);
    // The two ends are subsystem numbers counted from 1, while j counts from 0. So j = 0 joins 1
    // and 2, and at j = 49 the plain j + 2 would give 51, a plate that was not filled in; it wraps
    // to 1 instead.
    for (int j = 0; j < 50; ++j) {
        SeaJunction& J = sea_junction_tables[j];
        J.jn_type = 21;
        J.jn_group_count = 1;
        J.jn_clf_method = 1;
        J.jn_mass_or_length = 1;
        J.jn_pinned = 0;
        J.groups[0] = {{j + 1, j == 49 ? 1 : j + 2, 0, 0, 0}, 1, 0, 0, 0, 0, 0};
    }
}

void BM_SubsystemPageRun(benchmark::State& state) {
    ProgramDir pd("sea1");
    ui::testing::Driver drv;
    if (!open_sea(pd)) {
        state.SkipWithError("calculator 96 did not open");
        return;
    }
    fifty_plates();
    ui::display_panel(barrier_panel);
    for (auto _ : state) ui::user_click(calculator_panel, 15);
    if (!drv.errors.empty()) state.SkipWithError(drv.errors.front().c_str());
    if (!drv.messages.empty()) state.SkipWithError(drv.messages.front().text.c_str());
}
BENCHMARK(BM_SubsystemPageRun)->Unit(benchmark::kMillisecond);

void BM_ResultsPageRun(benchmark::State& state) {
    ProgramDir pd("sea5");
    ui::testing::Driver drv;
    if (!open_sea(pd)) {
        state.SkipWithError("calculator 96 did not open");
        return;
    }
    fifty_plates();
    // The page is chosen once, outside the loop, so that the switch is not part of the time.
    ui::user_click(part_panel, 2);
    for (auto _ : state) run_qex();
    if (!drv.errors.empty()) state.SkipWithError(drv.errors.front().c_str());
    if (!drv.messages.empty()) state.SkipWithError(drv.messages.front().text.c_str());
}
BENCHMARK(BM_ResultsPageRun)->Unit(benchmark::kMillisecond);

}  // namespace
