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

#include "app/reactive/core/muffler_core.h"

namespace {

// A Run of calculator 52 for each kind (goal: under 2 ms each).
void BM_MufflerKind(benchmark::State& state) {
    MufflerIn in;
    in.source.anechoic = in.tail.anechoic = true;
    auto fr = std::make_unique<Frame>();
    float third[27], oct[9];
    for (auto _ : state) {
        Messages m;
        switch (state.range(0)) {
        case 0: { HelmTlOut o; helmholtz_tl(in, HelmTlIn{}, *fr, o, m); break; }
        case 1: { QtubeTlOut o; qtube_tl(in, QtubeTlIn{}, *fr, o, m); break; }
        case 2: { ChamberOut o; volume_tl(in, ChamberIn{}, *fr, o, m); break; }
        case 3: { LowPassOut o; lpfilter_tl(in, LowPassIn{}, *fr, o, m); break; }
        default: { EngineOut o; small_ex_tl(in, EngineIn{}, *fr, o, m); break; }
        }
        band_values(fr->loss, third);
        octave_values(fr->loss, oct);
        benchmark::DoNotOptimize(oct[4]);
    }
}
BENCHMARK(BM_MufflerKind)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
