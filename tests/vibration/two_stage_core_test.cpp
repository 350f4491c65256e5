// Calculator 65's core: the two-degree-of-freedom chain against its characteristic
// equation det(K - w^2 M) = 0 and the textbook limits.
#include "app/vibration/core/two_stage_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace two_stage_core;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// det(K - w^2 M) of the undamped chain, relative to k1 k2 so that 0 is checkable.
double characteristic(double m1, double k1, double m2, double k2, double f) {
    double w2 = std::pow(kTwoPi * f, 2);
    return ((k1 + k2 - w2 * m1) * (k2 - w2 * m2) - k2 * k2) / (k1 * k2);
}

} // namespace

TEST(TwoStage, EqualStages) {
    Inputs in; // 100 kg on 1 MN/m twice
    Result r = two_stage(in);
    ASSERT_EQ(r.problem, nullptr);
    EXPECT_NEAR(r.upper_f, 15.92, 0.005);
    EXPECT_NEAR(r.lower_f, 15.92, 0.005);
    EXPECT_NEAR(r.upper_deflection, 0.981, 0.0005); // 9810 / (2 pi 15.92)^2 mm
    EXPECT_NEAR(r.fa, 11.25, 0.005);
    EXPECT_NEAR(r.fb, 22.51, 0.005);
    EXPECT_NEAR(r.coupled_lower, 9.84, 0.005);
    EXPECT_NEAR(r.coupled_upper, 25.75, 0.005);
}

TEST(TwoStage, UnequalStagesAreRootsOfTheCharacteristicEquation) {
    struct Case {
        double m1, k1, m2, k2, lower, upper;
    };
    const Case cases[] = {
        {1000, 5, 500, 2, 7.63, 14.85}, // hand roots of w^4 - 11000 w^2 + 2e7 = 0
        {50, 3, 400, 0.5, 0, 0},
        {800, 0.2, 20, 4, 0, 0},
    };
    for (const Case &c : cases) {
        Inputs in;
        in.m1 = c.m1;
        in.k1 = c.k1;
        in.m2 = c.m2;
        in.k2 = c.k2;
        Result r = two_stage(in);
        ASSERT_EQ(r.problem, nullptr);
        EXPECT_NEAR(characteristic(c.m1, 1e6 * c.k1, c.m2, 1e6 * c.k2, r.coupled_lower), 0, 1e-9) << c.m1;
        EXPECT_NEAR(characteristic(c.m1, 1e6 * c.k1, c.m2, 1e6 * c.k2, r.coupled_upper), 0, 1e-9) << c.m1;
        EXPECT_LT(r.coupled_lower, r.coupled_upper);
        if (c.lower > 0) {
            EXPECT_NEAR(r.coupled_lower, c.lower, 0.005);
            EXPECT_NEAR(r.coupled_upper, c.upper, 0.005);
        }
    }
}

TEST(TwoStage, ResponsesAtTheLimits) {
    const float m1 = 100, m2 = 100, k1 = 1e6, k2 = 2e6;
    // Static: the whole force reaches the foundation; the machine sits on both springs in
    // series, the intermediate mass on the lower one.
    EXPECT_NEAR(vib2_eq_10_24(m1, 0, k1, m2, 0, k2, 0), 1, 1e-6);
    EXPECT_NEAR(vib2_eq_10_22(m1, 0, k1, m2, 0, k2, 0), 1 / k1 + 1 / k2, 1e-12);
    EXPECT_NEAR(vib2_eq_10_21(m1, 0, k1, m2, 0, k2, 0), 1 / k1, 1e-12);
    // Far above both modes two stages of mass law: 80 dB per decade.
    double drop = 20 * std::log10(vib2_eq_10_24(m1, 0, k1, m2, 0, k2, 3000) / vib2_eq_10_24(m1, 0, k1, m2, 0, k2, 300));
    EXPECT_NEAR(drop, -80, 0.5);
    // At an undamped coupled mode the response has no finite value.
    Inputs in;
    in.zeta1 = in.zeta2 = 0;
    Result r = two_stage(in);
    EXPECT_GT(vib2_eq_10_24(m1, 0, 1e6f, m2, 0, 1e6f, static_cast<float>(r.coupled_lower)), 1e4);
}

TEST(TwoStage, Curves) {
    Inputs in;
    in.zeta1 = in.zeta2 = 0.02f;
    in.f_min = 0;
    in.f_max = 1200;
    Curve c;
    ASSERT_TRUE(two_stage_curve(in, c));
    EXPECT_EQ(c.f[0], 0);
    EXPECT_EQ(c.f[1], 10);
    // Statically the whole force reaches the foundation.
    EXPECT_NEAR(c.db[0], 0, 0.01);
    // Statically the machine moves 1 N (1/k1 + 1/k2) = 2e-6 m, 20 lg(2e6) dB re 1e-12 m.
    in.kind = 1;
    in.force = 0.5;
    in.factor = 2;
    ASSERT_TRUE(two_stage_curve(in, c));
    EXPECT_NEAR(c.db[0], 20 * std::log10(2e6), 0.01);
    in.kind = 2;
    ASSERT_TRUE(two_stage_curve(in, c));
    EXPECT_NEAR(c.db[0], 20 * std::log10(1e6), 0.01);
    // Equal limits: 121 equal frequencies.
    in.f_min = in.f_max = 50;
    ASSERT_TRUE(two_stage_curve(in, c));
    EXPECT_EQ(c.f[120], 50);
    in.kind = 3;
    EXPECT_FALSE(two_stage_curve(in, c));
    EXPECT_EQ(c.problem, nullptr);
}

TEST(TwoStage, InputsThatMakeNoSystem) {
    Inputs in;
    in.m1 = 0;
    EXPECT_NE(two_stage(in).problem, nullptr);
    in = Inputs{};
    in.k2 = 0;
    EXPECT_NE(two_stage(in).problem, nullptr);
    in = Inputs{};
    in.zeta1 = -0.1;
    EXPECT_NE(two_stage(in).problem, nullptr);
    // A displacement curve needs a force; the force transmissibility does not.
    in = Inputs{};
    in.force = 0;
    Curve c;
    EXPECT_TRUE(two_stage_curve(in, c));
    in.kind = 1;
    EXPECT_FALSE(two_stage_curve(in, c));
    EXPECT_NE(c.problem, nullptr);
}
