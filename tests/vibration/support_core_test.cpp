// Calculator 63's core: isolator effectiveness from mobilities against the rigid-support
// result and against the equations of motion of machine, isolator and support.
#include "app/vibration/core/support_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace support_core;

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
}

TEST(FlexibleSupport, RigidSupportUnderAMassMachine) {
    // E = 20 lg |1 - w^2 M / k|: M = 100 kg on 1 MN/m.
    Mobility rigid(0, 0);
    auto e = [&](double f) { return effectiveness_db(mass_mobility(100, f), rigid, spring_mobility(1e6, f)); };
    EXPECT_NEAR(e(50), 20 * std::log10(9.8696 - 1), 0.001);
    EXPECT_NEAR(e(10), 20 * std::log10(1 - 0.39478), 0.001);
    EXPECT_NEAR(e(1e-6), 0, 1e-6);
    EXPECT_FALSE(std::isfinite(e(std::sqrt(1e4) / kTwoPi))); // at the mounted resonance
}

TEST(FlexibleSupport, MassOnSpringSupportAgainstTheEquationsOfMotion) {
    // Machine M on isolator k on support m on spring K to the ground, force on the machine.
    const double M = 200, k = 2e6, m = 800, K = 40e6;
    for (double f : {3.0, 17.0, 40.0, 95.0, 400.0}) {
        double w2 = std::pow(kTwoPi * f, 2);
        double without = 1 / (K - (M + m) * w2);                        // support under M + m
        double with = k / ((k - M * w2) * (k + K - m * w2) - k * k);    // support of the chain
        double e = 20 * std::log10(std::fabs(without / with));
        Inputs in;
        in.machine_mass = M;
        in.support_mass = m;
        in.support_stiffness = K / 1e6;
        in.isolator = k / 1e6;
        in.f = f;
        Result r = flexible_support(in);
        ASSERT_EQ(r.single_problem, nullptr);
        EXPECT_NEAR(r.e, e, 1e-9) << f;
        EXPECT_NEAR(r.t, std::pow(10.0, -e / 20), 1e-9) << f;
    }
}

TEST(FlexibleSupport, CurveAndTable) {
    Inputs in;
    in.machine_is_mass = false;
    in.machine_re = 0;
    in.machine_im = -10; // m/(MN s)
    in.support_is_mass_spring = false;
    in.f_lo = in.f_hi = 30;
    in.table_isolator = 2;
    in.rows[0] = {100, 0, -10, 0, 0};
    in.rows[1] = {0, 1, 2, 3, 4};
    in.rows[2] = {50, 0, 0, 0, 0};
    Result r = flexible_support(in);
    ASSERT_EQ(r.curve_problem, nullptr);
    // Equal limits: 41 equal points; the entered mobilities do not depend on f.
    EXPECT_EQ(r.curve_f[40], 30);
    EXPECT_EQ(r.curve_e[0], r.curve_e[40]);
    // Row 1: |(-10i + i 2 pi 100 / 2) / (-10i)| in m/(MN s).
    EXPECT_NEAR(r.row_e[0], 20 * std::log10(std::fabs(-10 + kTwoPi * 100 / 2) / 10), 1e-9);
    EXPECT_NEAR(r.row_e[1], 0, 1e-12);            // at 0 Hz the isolator gives way to nothing
    EXPECT_FALSE(std::isfinite(r.row_e[2]));      // nothing moves without the isolator
}

TEST(FlexibleSupport, EachComputationChecksItsOwnInputs) {
    Inputs in;
    in.isolator = 0;
    Result r = flexible_support(in);
    EXPECT_NE(r.single_problem, nullptr);
    EXPECT_NE(r.curve_problem, nullptr);
    EXPECT_EQ(r.table_problem, nullptr);
    in = Inputs{};
    in.f = 0;
    r = flexible_support(in);
    EXPECT_NE(r.single_problem, nullptr);
    EXPECT_EQ(r.curve_problem, nullptr);
    in = Inputs{};
    in.f_lo = 0;
    EXPECT_NE(flexible_support(in).curve_problem, nullptr);
    in = Inputs{};
    in.table_isolator = -1;
    EXPECT_NE(flexible_support(in).table_problem, nullptr);
    in = Inputs{};
    in.machine_mass = 0;
    EXPECT_NE(flexible_support(in).single_problem, nullptr);
    in.machine_is_mass = false; // the mass is then not used
    EXPECT_EQ(flexible_support(in).single_problem, nullptr);
    in = Inputs{};
    in.support_stiffness = 0;
    EXPECT_NE(flexible_support(in).curve_problem, nullptr);
}
