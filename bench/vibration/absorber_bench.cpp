// Calculator 64's Run: the scalar results and five 121-point response curves, drawn into
// the figure history. Goal: under 1 ms. The numeric core alone is the reference.
#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
#include "app/vibration/core/absorber_core.h"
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
    explicit ProgramDir(const std::string &name) {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::create_directories(dir / "help");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
    }
    ~ProgramDir() {
        ui::reset_panels();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

void BM_AbsorberRun(benchmark::State &state) {
    ProgramDir pd("absorber");
    ui::testing::Driver drv;
    shell_reset();
    if (!ui::load_resource_file((pd.dir / "qex6.uir").string()).empty()) {
        state.SkipWithError("no resource file");
        return;
    }
    register_modules();
    if (qex_start(pd.dir.string()) != 0) {
        state.SkipWithError("qex6 did not start");
        return;
    }
    const CatalogueRow *row = catalogue_row(64);
    ui::user_menu(menu_bar, part_row(row->part)->menu_item);
    if (cur_calculator != 64)
        ui::user_click(part_panel, row->tab);
    if (cur_calculator != 64) {
        state.SkipWithError("calculator 64 did not open");
        return;
    }
    for (auto _ : state)
        run_qex();
    if (!drv.errors.empty())
        state.SkipWithError(drv.errors.front().c_str());
}
BENCHMARK(BM_AbsorberRun)->Unit(benchmark::kMicrosecond);

void BM_AbsorberCurvesCore(benchmark::State &state) {
    absorber_core::Inputs in;
    for (auto _ : state) {
        absorber_core::Result r = absorber_core::absorber(in);
        absorber_core::Curves c = absorber_core::absorber_curves(in, 1, 20);
        benchmark::DoNotOptimize(r.optimum_zeta);
        benchmark::DoNotOptimize(c.level[4][120]);
    }
}
BENCHMARK(BM_AbsorberCurvesCore)->Unit(benchmark::kMicrosecond);

} // namespace
