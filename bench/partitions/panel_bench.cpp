// Opening and running the composite wall (3) and the IIC & STC calculator (8) through
// their panels, headless: goal under 20 ms each. The run alone is measured beside it.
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
    explicit ProgramDir(const std::string &name) {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_partitions_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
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

void open_and_run(benchmark::State &state, int calculator, bool run_only) {
    ProgramDir pd("calc" + std::to_string(calculator));
    ui::testing::Driver drv;
    shell_reset();
    if (qex_start(pd.dir.string()) != 0) {
        state.SkipWithError("start-up failed");
        return;
    }
    quitpart(cur_part);
    cur_part = 4;
    cur_calculator = calculator;
    newpart(4);
    for (auto _ : state) {
        if (run_only) {
            run_qex();
        } else {
            quitpart(cur_part);
            cur_part = 4;
            cur_calculator = calculator;
            newpart(4);
        }
    }
    if (!drv.errors.empty())
        state.SkipWithError(drv.errors.front().c_str());
}

void BM_OpenCompositeWall(benchmark::State &state) {
    open_and_run(state, 3, false);
}
void BM_RunCompositeWall(benchmark::State &state) {
    open_and_run(state, 3, true);
}
void BM_OpenIicStc(benchmark::State &state) {
    open_and_run(state, 8, false);
}
void BM_RunIicStc(benchmark::State &state) {
    open_and_run(state, 8, true);
}
BENCHMARK(BM_OpenCompositeWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunCompositeWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenIicStc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunIicStc)->Unit(benchmark::kMillisecond);

} // namespace
