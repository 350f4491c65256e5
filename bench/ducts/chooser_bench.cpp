// The modal plenum program's model: the calculator's default run (200 points, orders 4 and
// 5) and the largest it accepts (1600 points, orders 100 and 100).
#include "chooser.h"

#include <benchmark/benchmark.h>

namespace {

// Builds the plenum input for both benchmarks, which then time solving it and formatting the
// result as one step. Each input is made before the loop, so only those two calls are measured.
// The range argument picks the variant: 1 centres both openings, 0 moves them off centre.
chooser::Input plenum(int points, int orders_l, int orders_h, bool centred) {
    chooser::Input in;
    in.code = centred ? 0 : 2;
    in.points = points;
    in.L = 1;
    in.H = 1;
    in.W = 1.5;
    in.in.r = in.out.r = 0.1;
    in.in.x = in.out.x = 0.5;
    in.in.z = in.out.z = 0.5;
    // Off centre the openings also differ from each other, (0.3, 0.2) against (0.7, 0.6), and go
    // with code 2.
    if (!centred) {
        in.in.x = 0.3;
        in.in.z = 0.2;
        in.out.x = 0.7;
        in.out.z = 0.6;
    }
    in.zeta = {4, -1};
    in.orders_l = orders_l;
    in.orders_h = orders_h;
    return in;
}

void BM_ChooserDefault(benchmark::State &state) {
    chooser::Input in = plenum(200, 4, 5, state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(chooser::format_output(chooser::solve(in)));
}
BENCHMARK(BM_ChooserDefault)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ChooserLargest(benchmark::State &state) {
    chooser::Input in = plenum(1600, 100, 100, state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(chooser::format_output(chooser::solve(in)));
}
BENCHMARK(BM_ChooserLargest)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
