// Start-up to a ready main window, and opening each calculator, headless.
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

// A program directory with the built resource file, made once per benchmark.
struct ProgramDir {
    fs::path dir, old_cwd;
    explicit ProgramDir(const std::string& name) {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::create_directories(dir / "help");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        // The material files, as in the program directory.
        for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.path().extension() == ".qex")
                fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
    }
    ~ProgramDir() {
        ui::reset_panels();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
};

// From a program that has not started to the main window on screen (first start:
// part 4 with its results graph), reading the resource file as qex6 does.
void BM_StartUp(benchmark::State& state) {
    ProgramDir pd("startup");
    ui::testing::Driver drv;
    for (auto _ : state) {
        shell_reset();
        ui::load_resource_text("{\"panels\":[]}");  // forget the resource: start-up reads qex6.uir
        fs::remove(pd.dir / "pictures" / "part.ico");
        if (qex_start(pd.dir.string()) != 0) {
            state.SkipWithError("start-up failed");
            break;
        }
        benchmark::DoNotOptimize(main_panel);
    }
    if (!drv.errors.empty()) state.SkipWithError(drv.errors.front().c_str());
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// Closing the open part and opening calculator `row` of the catalogue afresh
// (panels, tab, defaults, ambient copy and the first run).
void BM_OpenCalculator(benchmark::State& state) {
    ProgramDir pd("calc" + std::to_string(state.range(0)));
    ui::testing::Driver drv;
    shell_reset();
    if (qex_start(pd.dir.string()) != 0) {
        state.SkipWithError("start-up failed");
        return;
    }
    const CatalogueRow& row = catalogue().at(static_cast<size_t>(state.range(0)));
    state.SetLabel("calculator " + std::to_string(row.calculator));
    for (auto _ : state) {
        quitpart(cur_part);
        cur_part = row.part;
        cur_calculator = row.calculator;
        newpart(cur_part);
    }
    if (!drv.errors.empty()) state.SkipWithError(drv.errors.front().c_str());
}

}  // namespace

// The catalogue lives in another file: its rows are counted here, after static
// initialisation, not at registration time.
int main(int argc, char** argv) {
    auto* b = benchmark::RegisterBenchmark("BM_OpenCalculator", BM_OpenCalculator);
    for (size_t i = 0; i < catalogue().size(); ++i) b->Arg(static_cast<int64_t>(i));
    b->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
