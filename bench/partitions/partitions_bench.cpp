// The heavy partition models: the angle integration of a profiled sheet (27 bands x Nf
// frequencies x N x N angles); goal under 20 ms a run with the default N = 100, Nf = 5.
// Sharp's design curve on the same sheet is the reference in the same process.
#include "app/partitions/core/double_wall_core.h"
#include "app/partitions/core/impact_core.h"
#include "app/partitions/core/partition_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace partition_core;

namespace {

SinglePanelInput profiled_steel(int n, int nf) {
    SinglePanelInput in;
    in.leaf1 = {1, 7800, 0.001f, 0.3f, 207};
    in.a = in.b = 3;
    const float x[9] = {0, 75, 75, 100, 100, 175, 205, 280, 310};
    const float y[9] = {30, 30, 5, 5, 30, 30, 0, 0, 30};
    in.section.n = 9;
    std::copy(x, x + 9, in.section.x);
    std::copy(y, y + 9, in.section.y);
    in.n_angle_steps = n;
    in.n_freq_per_band = nf;
    return in;
}

void BM_AngleIntegration(benchmark::State &state) {
    SinglePanelInput in = profiled_steel(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ortho_korlat(in));
    state.counters["evaluations"] =
        benchmark::Counter(27.0 * in.n_freq_per_band * in.n_angle_steps * in.n_angle_steps *
                               double(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AngleIntegration)->Args({100, 5})->Args({200, 5})->Unit(benchmark::kMillisecond);

void BM_SharpReference(benchmark::State &state) {
    SinglePanelInput in = profiled_steel(100, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(ortho_sharp(in));
}
BENCHMARK(BM_SharpReference)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Davy's double wall: 27 bands, two radiation efficiencies and a stud path each; goal
// under 1 ms a run.
void BM_DavyDoubleWall(benchmark::State &state) {
    double_wall_core::DoubleWallInput in;
    partition_core::Leaf board;
    board.layer1 = {12.5f, 800, 0.02f, 0.3f, 2.5f};
    in.leaf[0] = in.leaf[1] = board;
    in.a = in.b = 3;
    in.cavity = 90;
    in.stud_spacing = 600;
    in.compliance_type = 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(double_wall_core::davy(in));
}
BENCHMARK(BM_DavyDoubleWall)->Unit(benchmark::kMicrosecond);

// The impact ratings of one floor (IIC, Ln,w in thirds and octaves), whose contour searches
// span what the levels require: flat 60 dB and flat 1e30 dB; goal a few microseconds either way.
void BM_ImpactRatings(benchmark::State &state) {
    float ln[27];
    std::fill(ln, ln + 27, state.range(0) ? 1e30f : 60.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(impact_core::iic_third(ln));
        benchmark::DoNotOptimize(impact_core::weighted_third(ln, 4));
        benchmark::DoNotOptimize(impact_core::weighted_octave(ln, 2));
    }
}
BENCHMARK(BM_ImpactRatings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
