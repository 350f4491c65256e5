// Calculator 81: a run over 20 included sources without a barrier between them and the receiver
// (goal under 5 ms), and the report of 20 sources and 20 receivers with the barrier paths of
// every pair (goal under 0.5 s), against starting a program that does nothing.
#include "app/propagation/concawe.h"
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "platform/process.h"
#include "bench/common/bench_program.h"
#include "bench/common/propagation_sites.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace concawe_ids;

namespace {

// Opens calculator 81 in a started program and gives both benchmarks the same full site, with or
// without the barrier across the paths. The site is laid out after the opening check and before
// the loop, so only the calculation or the report is timed. Afterwards trouble() decides whether
// the figure counts.
struct Calculator81 : BenchProgram {
    int p = 0;
    Calculator81() : BenchProgram("concawe") {
        // The tables are global and outlive this object, so they are set to their start state
        // before the panel opens.
        multi_source_tables = multi_source_start();
        if (ok) {
            ui::user_menu(menu_bar, 24);
            ui::user_click(part_panel, 5);
            ok = cur_calculator == 81;
            p = calculator_panel;
            // Messages from opening are dropped, so those found later come from the site or the
            // runs.
            drv.messages.clear();
        }
    }
    void site(bool across) { concawe_full_site(across); }
};

void BM_StartProgramReference(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::run_program({"/bin/true"}));
}
BENCHMARK(BM_StartProgramReference)->Unit(benchmark::kMillisecond);

void BM_Calculator81Run20Sources(benchmark::State &state) {
    Calculator81 c;
    if (!c.ok) {
        state.SkipWithError("calculator 81 did not open");
        return;
    }
    c.site(false);
    for (auto _ : state)
        ocma_cal();
    std::string why = c.trouble();
    if (!why.empty())
        state.SkipWithError(("the run was not the one measured: " + why).c_str());
}
BENCHMARK(BM_Calculator81Run20Sources)->Unit(benchmark::kMillisecond);

void BM_Report20x20WithBarrier(benchmark::State &state) {
    Calculator81 c;
    if (!c.ok) {
        state.SkipWithError("calculator 81 did not open");
        return;
    }
    c.site(true);
    std::string path = (c.dir / "report.txt").string();
    for (auto _ : state) {
        // The answer to the file question is queued before each report, since the headless driver
        // has no user to ask.
        c.drv.file_answers.push_back({ui::FILE_NEW, path});
        output_concawe_from_QEX();
    }
    std::string why = c.trouble();
    // The file must exist as well, so a report that ended without writing anything is not taken as
    // a measurement.
    if (!why.empty() || !fs::exists(path))
        state.SkipWithError(("the report was not the one measured: " + why).c_str());
}
// One fixed iteration stops the library from repeating this long report to fill its minimum time.
BENCHMARK(BM_Report20x20WithBarrier)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
