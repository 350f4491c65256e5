// A Run of the impedance calculator: the five element computations on 27 bands, a spot
// frequency, a resonance and 10000 narrow-band points, with the plate's 28 absorption
// integrals. Goal: under 10 ms. The reference is one element (the tube) alone.
#include "app/reactive/core/impedance_core.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace reactive;

namespace {

void BM_ImpedanceTubeOnly(benchmark::State& state) {
    auto z = std::make_unique<ZArrays>();
    narrow_axis(20, 2000, *z);
    Gas g;
    for (auto _ : state) {
        Messages m;
        TubeOut t;
        tube_z(g, TubeIn{}, *z, t, m);
        benchmark::DoNotOptimize(z->abs_narrow[5000]);
    }
}
BENCHMARK(BM_ImpedanceTubeOnly)->Unit(benchmark::kMillisecond);

void BM_ImpedanceRun(benchmark::State& state) {
    auto z = std::make_unique<ZArrays>();
    narrow_axis(20, 2000, *z);
    Gas g;
    PorousAir air;
    for (auto _ : state) {
        Messages m;
        TubeOut t;
        tube_z(g, TubeIn{}, *z, t, m);
        VolumeOut v;
        volume_z(g, VolumeIn{}, *z, v, m);
        HelmOut h;
        helmholtz_z(g, HelmIn{}, *z, h, m);
        QtubeOut q;
        qtube_z(g, QtubeIn{}, *z, q, m);
        PlateOut p;
        plate_z(g, PlateIn{}, 1.4f, 415.0f, air, *z, p, m);
        benchmark::DoNotOptimize(p.alpha_third[10]);
    }
}
BENCHMARK(BM_ImpedanceRun)->Unit(benchmark::kMillisecond);

}  // namespace
