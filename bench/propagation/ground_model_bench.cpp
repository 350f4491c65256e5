// The ground model of calculator 22 alone (goal under 1 ms): both plane-wave models and the
// six spherical-wave variants in nine octaves of 20 frequencies, against the plane-wave
// coefficients alone.
#include "app/enclosures/core/ground_core.h"
#include "app/propagation/core/propagation_core.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times the plane-wave coefficients and bands alone, then the same work followed by the
// spherical-wave part, so the difference is the price of the second. The callbacks plane and
// sphere turn one frequency into complex coefficients, and the band functions receive them with
// two neighbouring edges. Each plane band must come first, because sphere_term needs its two
// losses. Ten edges bound nine bands: k stops at 8 because k + 1 is read too.
const double kEdges[10] = {22, 44, 88, 176, 353, 707, 1414, 2825, 5650, 11300};
const PorousAir kAir{};
constexpr float kSigma = 200000.0f;
constexpr float kTheta = 1.5358f;  // 88 degrees from the normal

prop::PlaneCoef plane(double f) {
    prop::PlaneCoef c;
    double zr = 0, zi = 0, kr = 0, ki = 0, x = 1, re = 0, im = 0;
    Cx_Flow(static_cast<float>(f), kSigma, &zr, &zi, &kr, &ki, kAir);
    // Close to grazing the cosine is about 0.035, so a real impedance of 4150 becomes about 145
    // and the coefficient (145 - 415) / (145 + 415), about -0.48.
    std::complex<double> z(zr * std::cos(kTheta), zi * std::cos(kTheta));
    c.r_local = (z - 415.0) / (z + 415.0);
    extentive_reactive(kTheta, static_cast<float>(f), kSigma, &re, &im, &x, kAir);
    c.r_ext = {re, im};
    c.x_abs = x;
    return c;
}

void BM_PlaneCoefficientsReference(benchmark::State &state) {
    for (auto _ : state)
        for (int k = 0; k < 9; ++k)
            benchmark::DoNotOptimize(prop::plane_band(plane, kTheta, kEdges[k], kEdges[k + 1], 20, false));
}
BENCHMARK(BM_PlaneCoefficientsReference)->Unit(benchmark::kMicrosecond);

void BM_GroundModel(benchmark::State &state) {
    prop::SphereGeometry g;
    // This ratio and the delay below describe one pair of paths, 100 and 100.06, so they must
    // change together; 0.06 / 343 is about 0.175 ms.
    g.g = 100.0 / 100.06;
    g.dt = 0.06 / 343.0;
    g.d = 100;
    auto sphere = [](double f) {
        float a = 0, b = 0, c = 0, d = 0;
        Spherical_wave_Rp(kTheta, static_cast<float>(f), kSigma, 57.2f, 42.9f, &a, &b, &c, &d, kAir);
        return prop::SphereCoef{{a, b}, {c, d}};
    };
    for (auto _ : state)
        for (int k = 0; k < 9; ++k) {
            prop::PlaneBand p = prop::plane_band(plane, kTheta, kEdges[k], kEdges[k + 1], 20, false);
            prop::SphereBand s = prop::sphere_band(sphere, g, kEdges[k], kEdges[k + 1], 20);
            benchmark::DoNotOptimize(prop::sphere_term(s, 2, 0.5, p.loss_local, p.loss_ext));
        }
}
BENCHMARK(BM_GroundModel)->Unit(benchmark::kMicrosecond);

} // namespace
