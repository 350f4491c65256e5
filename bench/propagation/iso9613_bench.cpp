// Calculator 83: one run with 20 included sources, each pair with its barrier paths and its
// reflection term (goal under 20 ms), and the report over 20 sources and 20 receivers with a
// barrier on every pair (goal under 0.5 s), against starting a program that does nothing.
#include "app/propagation/iso9613.h"
#include "app/propagation/iso9613_ids.h"
#include "app/shell/catalogue.h"
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "platform/process.h"
#include "bench/common/bench_program.h"
#include "bench/common/propagation_sites.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Calculator83 : BenchProgram {
    Calculator83() : BenchProgram("iso9613") {
        if (!ok)
            return;
        ui::user_menu(menu_bar, part_row(8)->menu_item);
        if (cur_calculator != 83)
            ui::user_click(part_panel, catalogue_row(83)->tab);
        ok = cur_calculator == 83;
        if (ok)
            iso9613_full_site();
        drv.messages.clear();
    }
};

void BM_StartProgramReference(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::run_program({"/bin/true"}));
}
BENCHMARK(BM_StartProgramReference)->Unit(benchmark::kMillisecond);

void BM_Calculator83RunOf20Sources(benchmark::State &state) {
    Calculator83 c;
    if (!c.ok) {
        state.SkipWithError("calculator 83 did not open");
        return;
    }
    for (auto _ : state)
        iso9613_cal();
    if (std::string why = c.trouble(); !why.empty())
        state.SkipWithError(("the run was not the one measured: " + why).c_str());
}
BENCHMARK(BM_Calculator83RunOf20Sources)->Unit(benchmark::kMillisecond);

void BM_Calculator83Report20x20(benchmark::State &state) {
    Calculator83 c;
    if (!c.ok) {
        state.SkipWithError("calculator 83 did not open");
        return;
    }
    for (auto _ : state) {
        std::FILE *f = std::fopen((c.dir / "report.txt").c_str(), "w");
        write_iso9613_report(f, 20, 20);
        std::fclose(f);
    }
    if (std::string why = c.trouble(); !why.empty())
        state.SkipWithError(("the report was not the one measured: " + why).c_str());
}
BENCHMARK(BM_Calculator83Report20x20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
