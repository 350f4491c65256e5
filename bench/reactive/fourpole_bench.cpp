// Calculator 59's Run of its default model (three elements, 2000 points): writing
// "transfermat.inp", the solver, reading the five result files and drawing the plot.
// Goal: under 100 ms. The solver started alone on the same input is the reference.
#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
#include "platform/process.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProgramDir {
    fs::path dir, old_cwd;
    ProgramDir() {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_bench_" + std::to_string(::getpid()) + "_fourpole");
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::create_directories(dir / "help");
        fs::create_directories(dir / "functions");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        // The material files, as in the program directory: without them the start shows
        // its file warnings.
        for (const auto& e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.path().extension() == ".qex") fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
        fs::create_symlink(fs::path(QEX_FUNCTIONS_DIR) / "transfermat", dir / "functions" / "transfermat");
    }
    ~ProgramDir() {
        ui::reset_panels();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

bool open_four_pole(const ProgramDir& pd) {
    shell_reset();
    if (!ui::load_resource_file((pd.dir / "qex6.uir").string()).empty()) return false;
    register_modules();
    if (qex_start(pd.dir.string()) != 0) return false;
    const CatalogueRow* row = catalogue_row(59);
    ui::user_menu(menu_bar, part_row(row->part)->menu_item);
    if (cur_calculator != 59) ui::user_click(part_panel, row->tab);
    return cur_calculator == 59;
}

void BM_FourPoleRun(benchmark::State& state) {
    ProgramDir pd;
    ui::testing::Driver drv;
    if (!open_four_pole(pd)) {
        state.SkipWithError("calculator 59 did not open");
        return;
    }
    for (auto _ : state) run_qex();
    if (!drv.messages.empty()) state.SkipWithError(drv.messages.front().text.c_str());
    if (!drv.errors.empty()) state.SkipWithError(drv.errors.front().c_str());
}
BENCHMARK(BM_FourPoleRun)->Unit(benchmark::kMillisecond);

void BM_SolverAlone(benchmark::State& state) {
    ProgramDir pd;
    ui::testing::Driver drv;
    if (!open_four_pole(pd)) {
        state.SkipWithError("calculator 59 did not open");
        return;
    }
    run_qex();  // leaves the input file of the default model
    for (auto _ : state) {
        if (platform::run_program({"functions/transfermat"}) != 0) {
            state.SkipWithError("transfermat failed");
            break;
        }
    }
}
BENCHMARK(BM_SolverAlone)->Unit(benchmark::kMillisecond);

}  // namespace
