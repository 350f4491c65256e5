// The spherical-wave reflection of one barrier run: 27 bands x 6 reflections x 20 frequencies
// of Spherical_wave_Rp (goal under 2 ms), against as many plane-wave coefficients.
#include "app/enclosures/core/ground_core.h"
#include "app/shell/core/bands.h"

#include <benchmark/benchmark.h>

namespace {

const PorousAir kAir{342.9f, 415.0f, 1.206f, 1.4f};

template <class Coefficient> void run_bands(benchmark::State &state, Coefficient coefficient) {
    for (auto _ : state) {
        float sum = 0;
        for (int band = 0; band < 27; ++band)
            for (int reflection = 0; reflection < 6; ++reflection)
                for (int k = 0; k < 20; ++k) {
                    float f = third_edge[band] + k * (third_edge[band + 1] - third_edge[band]) / 19.0f;
                    sum += coefficient(1.2f + 0.05f * reflection, f);
                }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_PlaneWaveReference(benchmark::State &state) {
    run_bands(state, [](float theta, float f) {
        double rr = 0, ri = 0, s = 0;
        return static_cast<float>(extentive_reactive(theta, f, 200000.0f, &rr, &ri, &s, kAir));
    });
}
BENCHMARK(BM_PlaneWaveReference)->Unit(benchmark::kMicrosecond);

void BM_SphericalWave(benchmark::State &state) {
    run_bands(state, [](float theta, float f) {
        float qlr = 0, qli = 0, qer = 0, qei = 0;
        Spherical_wave_Rp(theta, f, 200000.0f, 12.0f, 9.0f, &qlr, &qli, &qer, &qei, kAir);
        return qer * qer + qei * qei;
    });
}
BENCHMARK(BM_SphericalWave)->Unit(benchmark::kMicrosecond);

// What a run of the barrier sums asks: the spherical-wave loss of six reflections in 27 bands,
// each band averaged over 20 frequencies.
void BM_BarrierReflections(benchmark::State &state) {
    ReflectionBands b{kAir, 20};
    for (auto _ : state) {
        float sum = 0;
        for (int band = 0; band < 27; ++band)
            for (int reflection = 0; reflection < 6; ++reflection)
                sum += better_relection_loss_without_turbulence_thirdoct(1.2f + 0.05f * reflection, band, 200000.0f,
                                                                         12.0f, 9.0f, nullptr, b);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BarrierReflections)->Unit(benchmark::kMicrosecond);

} // namespace
