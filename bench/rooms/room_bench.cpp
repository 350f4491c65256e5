// Calculator 32's Run (both panels) with the specular long room at the reflection limit
// rho = 0.995 on the main panel and in all nine bands. Goal: under 20 ms. The same run at
// rho = 0.5 is the reference.
#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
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
    explicit ProgramDir(const std::string& name) {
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

// Opens `calculator` headless; false if that failed.
bool open_calculator(const ProgramDir& pd, int calculator) {
    shell_reset();
    if (!ui::load_resource_file((pd.dir / "qex6.uir").string()).empty()) return false;
    register_modules();
    if (qex_start(pd.dir.string()) != 0) return false;
    const CatalogueRow* row = catalogue_row(calculator);
    ui::user_menu(menu_bar, part_row(row->part)->menu_item);
    if (cur_calculator != calculator) ui::user_click(part_panel, row->tab);
    return cur_calculator == calculator;
}

void BM_SoundInRoomsRun(benchmark::State& state) {
    ProgramDir pd("room");
    ui::testing::Driver drv;
    if (!open_calculator(pd, 32)) {
        state.SkipWithError("calculator 32 did not open");
        return;
    }
    float rho = static_cast<float>(state.range(0)) / 1000.0f;
    ui::set_value(calculator_panel, 46, rho);
    for (int c : {103, 93, 92, 91, 90, 86, 85, 84, 83}) ui::set_value(sub_panel_4, c, rho);
    for (auto _ : state) run_qex();
    if (!drv.errors.empty()) state.SkipWithError(drv.errors.front().c_str());
}
BENCHMARK(BM_SoundInRoomsRun)->Arg(500)->Arg(995)->ArgName("rho_x1000")->Unit(benchmark::kMillisecond);

// Calculator 31's Run: two rooms of 27000 modes each enumerated, sorted and grouped, with a
// diffuse-limit search by mode count (rectangular room) and by overlap (cylinder). Goal:
// under 10 ms.
void BM_RoomModesRun(benchmark::State& state) {
    ProgramDir pd("modes");
    ui::testing::Driver drv;
    if (!open_calculator(pd, 31)) {
        state.SkipWithError("calculator 31 did not open");
        return;
    }
    for (auto _ : state) run_qex();
    if (!drv.errors.empty()) state.SkipWithError(drv.errors.front().c_str());
}
BENCHMARK(BM_RoomModesRun)->Unit(benchmark::kMillisecond);

}  // namespace
