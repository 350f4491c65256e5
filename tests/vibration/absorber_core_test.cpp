// Calculator 64's core against Den Hartog's tuned absorber and the two-mass equations.
#include "app/vibration/core/absorber_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace absorber_core;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// det(K - w^2 M) of machine and undamped absorber, relative to K k.
double characteristic(double M, double K, double m, double k, double f) {
    double w2 = std::pow(kTwoPi * f, 2);
    return ((K + k - M * w2) * (k - m * w2) - k * k) / (K * k);
}

Inputs machine() {
    Inputs in;
    in.machine_mass = 1000;
    in.machine_stiffness = 4; // f1 = 10.066 Hz
    in.machine_zeta = 0;
    in.absorber_mass = 100;
    in.absorber_by_stiffness = true;
    in.absorber_stiffness = 0.4;
    in.absorber_zeta = 0;
    in.optimum_mass = 100;
    return in;
}

} // namespace

TEST(Absorber, DenHartogOptimum) {
    Result r = absorber(machine());
    ASSERT_EQ(r.problem, nullptr);
    EXPECT_NEAR(r.machine_f, std::sqrt(4000.0) / kTwoPi, 1e-9);
    // mu = 0.1: k_opt = K mu / (1 + mu)^2, zeta_opt = sqrt(3 mu / (8 (1 + mu)^3)), f_opt = f1/(1 + mu).
    EXPECT_NEAR(r.optimum_stiffness, 4 * 0.1 / 1.21, 1e-12);
    EXPECT_NEAR(r.optimum_zeta, 0.168, 0.0005);
    EXPECT_NEAR(r.optimum_f, r.machine_f / 1.1, 1e-9);
    EXPECT_NEAR(r.static_deflection, 9810.0 / 4000, 1e-9);
}

TEST(Absorber, CoupledFrequenciesAreEigenfrequencies) {
    for (double k : {0.4, 0.1, 2.0}) {
        Inputs in = machine();
        in.absorber_stiffness = k;
        Result r = absorber(in);
        EXPECT_NEAR(characteristic(1000, 4e6, 100, k * 1e6, r.coupled_upper), 0, 1e-9) << k;
        EXPECT_NEAR(characteristic(1000, 4e6, 100, k * 1e6, r.coupled_lower), 0, 1e-9) << k;
    }
    Result r = absorber(machine());
    EXPECT_NEAR(characteristic(1000, 4e6, 100, 1e6 * r.optimum_stiffness, r.optimum_upper), 0, 1e-9);
    EXPECT_NEAR(characteristic(1000, 4e6, 100, 1e6 * r.optimum_stiffness, r.optimum_lower), 0, 1e-9);
}

TEST(Absorber, TunedUndampedAbsorberHoldsTheMachineStill) {
    // k/m = K/M: at f1 the machine stands still and the absorber carries F0/k.
    const float F0 = 1000, M = 1000, K = 4e6, m = 100, k = 4e5;
    float f1 = static_cast<float>(std::sqrt(K / M) / kTwoPi);
    EXPECT_NEAR(viba_amplitude(F0, f1, M, K, 0, m, k, 0, 1), 0, 1e-9);
    EXPECT_NEAR(viba_amplitude(F0, f1, M, K, 0, m, k, 0, 0), F0 / k, 1e-7);
    Result r = absorber(machine());
    EXPECT_NEAR(r.absorber_amplitude, 1000 * F0 / k, 1e-4); // mm at f1
}

TEST(Absorber, MachineAlone) {
    // Without spring and damper the absorber stays still and the machine is a damped
    // single mass: X0 / (2 zeta) at resonance.
    const float F0 = 1000, M = 1000, K = 4e6;
    float f1 = static_cast<float>(std::sqrt(K / M) / kTwoPi);
    float c1 = static_cast<float>(2 * 0.05 * std::sqrt(M * K));
    EXPECT_NEAR(viba_amplitude(F0, f1, M, K, c1, 100, 0, 0, 1), F0 / K / 0.1, 1e-7);
    EXPECT_EQ(viba_amplitude(F0, f1, M, K, c1, 100, 0, 0, 0), 0);
    EXPECT_NEAR(viba_amplitude(F0, 0, M, K, c1, 100, 0, 0, 1), F0 / K, 1e-9);
}

TEST(Absorber, OptimumCurvePeaksEquallyAtDenHartogsHeight) {
    Inputs in = machine();
    Result r = absorber(in);
    const float F0 = 1000, M = 1000, K = 4e6, m = 100;
    float k = static_cast<float>(1e6 * r.optimum_stiffness);
    float c2 = static_cast<float>(2 * r.optimum_zeta * std::sqrt(m * k));
    // Local maxima of X1 / X0 over 0.6 f1 to 1.4 f1.
    std::vector<double> peaks;
    double before = 0, now = 0;
    for (int i = 0; i <= 8000; ++i) {
        float f = static_cast<float>(r.machine_f * (0.6 + 0.8 * i / 8000));
        double x = viba_amplitude(F0, f, M, K, 0, m, k, c2, 1) / (F0 / K);
        if (i >= 2 && now > before && now > x)
            peaks.push_back(now);
        before = now;
        now = x;
    }
    ASSERT_EQ(peaks.size(), 2u);
    // sqrt(1 + 2 / mu) = sqrt 21 for mu = 0.1.
    for (double p : peaks)
        EXPECT_NEAR(20 * std::log10(p), 20 * std::log10(std::sqrt(21.0)), 0.2);
}

TEST(Absorber, CurvesAndReductions) {
    Inputs in = machine();
    in.absorber_zeta = 0.05;
    in.force = 500;
    in.factor = 2;
    Curves c = absorber_curves(in, 0, 30);
    ASSERT_EQ(c.problem, nullptr);
    EXPECT_EQ(c.f[0], 0);
    EXPECT_EQ(c.f[120], 30);
    // At 0 Hz every machine curve is the static deflection F0/K: 20 lg(2.5e-4) + 240 dB.
    for (int a : {0, 1, 3})
        EXPECT_NEAR(c.level[a][0], 20 * std::log10(2.5e-4) + 240, 0.001) << a;
    float out[kCurvePoints];
    ASSERT_TRUE(plotted_curve(c, 5, out));
    EXPECT_NEAR(out[40], c.level[0][40] - c.level[1][40], 1e-4);
    EXPECT_FALSE(plotted_curve(c, 7, out));

    // The absorber switched off (no spring, no damper) reduces nothing.
    in.absorber_stiffness = 0;
    in.absorber_zeta = 0;
    c = absorber_curves(in, 1, 30);
    ASSERT_TRUE(plotted_curve(c, 5, out));
    for (float v : out)
        EXPECT_EQ(v, 0);
}

TEST(Absorber, InputsThatMakeNoSystem) {
    auto problem = [](void (*change)(Inputs &)) {
        Inputs in = machine();
        change(in);
        return absorber(in).problem != nullptr;
    };
    EXPECT_TRUE(problem([](Inputs &in) { in.machine_mass = 0; }));
    EXPECT_TRUE(problem([](Inputs &in) { in.machine_stiffness = 0; }));
    EXPECT_TRUE(problem([](Inputs &in) {
        in.machine_by_stiffness = false;
        in.machine_f = 0;
    }));
    EXPECT_TRUE(problem([](Inputs &in) { in.absorber_mass = -1; }));
    EXPECT_TRUE(problem([](Inputs &in) { in.absorber_zeta = -0.1; }));
    EXPECT_TRUE(problem([](Inputs &in) { in.optimum_mass = 0; }));
    EXPECT_FALSE(problem([](Inputs &in) { in.absorber_stiffness = 0; }));
    // A force of 0 is refused by the results as well as by the curves: the absorber's
    // amplitude is not written from it before the curves refuse.
    Inputs in = machine();
    in.force = 0;
    EXPECT_NE(absorber(in).problem, nullptr);
    EXPECT_NE(absorber_curves(in, 1, 30).problem, nullptr);
}

TEST(Absorber, OptimumCurvesHaveDenHartogsEqualPeaks) {
    // Optimum design for 100 kg (mu = 0.1) while the other absorber field holds 50 kg: the
    // optimum curves belong to the 100 kg design. Both fixed points of an optimally tuned
    // absorber lie at X_st sqrt(1 + 2/mu) whatever the damping, at
    // g^2 = (1 -+ sqrt(mu/(2 + mu)))/(1 + mu); with the optimum damping the two peaks stand
    // just above them (Den Hartog, Mechanical Vibrations, 3.6).
    Inputs in = machine();
    in.absorber_mass = 50;
    const double mu = 0.1, f1 = std::sqrt(4000.0) / kTwoPi;
    const double fixed_level = 20 * std::log10(1000.0 / 4e6 * std::sqrt(1 + 2 / mu)) + 240; // 181.18 dB
    for (double s : {-1.0, 1.0}) {
        double f = f1 * std::sqrt((1 + s * std::sqrt(mu / (2 + mu))) / (1 + mu));
        Curves c = absorber_curves(in, f, f);
        ASSERT_EQ(c.problem, nullptr);
        EXPECT_NEAR(c.level[3][0], fixed_level, 0.01) << f;
    }
    Curves c = absorber_curves(in, 5, 15);
    float peak = 0;
    for (float v : c.level[3])
        peak = std::max(peak, v);
    EXPECT_GT(peak, fixed_level - 0.05);
    EXPECT_LT(peak, fixed_level + 0.2);
}
