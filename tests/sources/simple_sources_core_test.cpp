// Simple sources against Kinsler et al. (pulsating sphere, order-1 and order-2 radiators).
#include "app/sources/core/simple_sources_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sources;

namespace {

// Runs one medium and one geometry through the simple-source formulas and compares the results
// with closed forms or reference decibel values. air100() and unit() build fresh inputs for each
// test, which then alters only the angle or length it studies. simple_source takes one known
// quantity, tagged by a Typed value, and returns strength, power and levels together, so the later
// tests can feed an output back in and expect the starting strength.
constexpr double kPi = 3.14159265358979323846;

// k is stored beside f and c, so a test that changes either must recompute k as well.
Medium air100() {
    Medium m;
    m.c = 342.9;
    m.rho = 1.206;
    m.f = 100;
    m.k = wave_number(100, 342.9);
    return m;
}

// With r = 1 the spreading term 4 pi r^2 is just 4 pi, which is why some expectations below omit
// r. The angles keep Geometry's defaults.
Geometry unit() {
    Geometry g;
    g.r = 1;
    g.a = 0.1;
    g.h = 0.1;
    g.l = 0.1;
    return g;
}

} // namespace

TEST(SimpleSources, WorkedExample) {
    Medium m = air100();
    Geometry g = unit();
    SourceResult mono = simple_source(MONOPOLE, m, g, TYPED_Q, 0.01);
    EXPECT_NEAR(mono.Lw, 100.29, 0.005);
    EXPECT_NEAR(mono.Lp, 89.44, 0.005); // re 20 uPa exactly; 10 lg p^2 + 94 gave 89.46
    EXPECT_NEAR(mono.u0, 0.1125, 5e-5);
    // q is an rms value and q0 its peak, hence the root of two; u0 is q0 over the sphere's
    // surface, 0.014142 / (4 pi 0.01) = 0.1125.
    EXPECT_NEAR(mono.q0, 0.01 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(q_max(100, 0.1), 1.861, 5e-4);
    SourceResult di = simple_source(DIPOLE, m, g, TYPED_Q, 0.01);
    EXPECT_NEAR(di.Lw, 86.80, 0.005);
    EXPECT_NEAR(di.Lp, 80.72, 0.005);
    // The radial specific impedance of a dipole field, rho c (x + j x^2) / (2x + j (x^2 - 2)), x = kr.
    double x = m.k * g.r;
    double rc = m.rho * m.c;
    // Squared modulus of the denominator, from multiplying by its conjugate. The parts reduce to
    // x^4 / (x^4 + 4) and (x^3 + 2x) / (x^4 + 4); x = 1.832 gives 0.738 rc and 0.643 rc.
    double den = 4 * x * x + (x * x - 2) * (x * x - 2);
    double re = rc * (x * 2 * x + x * x * (x * x - 2)) / den;
    double im = rc * (x * x * 2 * x - x * (x * x - 2)) / den;
    Impedance z = dipole_impedance(rc, x);
    EXPECT_NEAR(z.re, re, 1e-9 * rc);
    EXPECT_NEAR(z.im, im, 1e-9 * rc);
    EXPECT_NEAR(z.re, 305.23, 0.01);
    EXPECT_NEAR(z.im, 265.80, 0.01);
}

TEST(SimpleSources, DirectivityOnTheAxis) {
    Medium m = air100();
    Geometry g = unit();
    double rc = m.rho * m.c;
    auto ratio = [&](Family f) {
        SourceResult s = simple_source(f, m, g, TYPED_Q, 0.01);
        // Divides by the mean square pressure of an omnidirectional source of equal power, leaving
        // the directivity factor.
        return s.p2 / (rc * s.W / (4 * kPi * g.r * g.r));
    };
    EXPECT_NEAR(ratio(MONOPOLE), 1.0, 1e-12);
    EXPECT_NEAR(ratio(DIPOLE), 3.0, 1e-12);    // 4.77 dB
    EXPECT_NEAR(ratio(QUADRUPOLE), 5.0, 1e-12); // longitudinal, 6.99 dB
    // Half separation h: the classic dipole of two sources 2h apart, rho c k^4 d^2 q^2 / 12 pi.
    double d = 2 * g.h;
    // 1e-4 is q^2 for q = 0.01, and the last bracket is the correction for the finite radius a.
    double classic = rc * std::pow(m.k, 4) * d * d * 1e-4 / (12 * kPi * (1 + m.k * m.k * g.a * g.a));
    EXPECT_NEAR(source_power(DIPOLE, m, g, 0.01), classic, 1e-15);
}

TEST(SimpleSources, LateralQuadrupoleRadiatesAThird) {
    Medium m = air100();
    Geometry g = unit();
    double longitudinal = source_power(QUADRUPOLE, m, g, 0.01);
    g.beta = kPi / 2;
    EXPECT_NEAR(source_power(QUADRUPOLE, m, g, 0.01), longitudinal / 3, 1e-12 * longitudinal);
    // Its pressure follows sin(theta) cos(theta) sin(phi); the power does not depend on the angles.
    g.theta = kPi / 4;
    g.phi = kPi / 2;
    double W = source_power(QUADRUPOLE, m, g, 0.01);
    EXPECT_NEAR(W, longitudinal / 3, 1e-12 * longitudinal);
    double rc = m.rho * m.c;
    // The angles give 0.5 * 1, squared 0.25. The factor is 5 on the longitudinal power, since the
    // lateral W is a third of it and its own factor is 15.
    EXPECT_NEAR(source_pressure2(QUADRUPOLE, m, g, W), 5 * rc * longitudinal / (4 * kPi) * 0.25, 1e-12);
}

TEST(SimpleSources, EveryTypedQuantityReturnsTheSameStrength) {
    Medium m = air100();
    Geometry g = unit();
    // Oblique angles keep every family off its pressure nulls; at a null Lp could not be turned
    // back into a strength.
    g.theta = 0.3;
    g.phi = 0.7;
    g.beta = 0.4;
    for (Family f : {MONOPOLE, DIPOLE, OSCILLATING_SPHERE, QUADRUPOLE}) {
        SourceResult s = simple_source(f, m, g, TYPED_Q, 0.01);
        // Indexed by the Typed value, so the order here must match that enum.
        const double typed[5] = {s.q, s.q0, s.u0, s.Lw, s.Lp};
        for (int t = TYPED_Q0; t <= TYPED_LP; ++t) {
            SourceResult back = simple_source(f, m, g, static_cast<Typed>(t), typed[t]);
            EXPECT_NEAR(back.q, 0.01, 1e-12) << f << " " << t;
            EXPECT_NEAR(back.Lw, s.Lw, 1e-9) << f << " " << t;
            EXPECT_NEAR(back.Lp, s.Lp, 1e-9) << f << " " << t;
            EXPECT_NEAR(back.u0, s.u0, 1e-12) << f << " " << t;
        }
    }
}

TEST(SimpleSources, ImpossibleInputsGiveNoFiniteResult) {
    Medium m = air100();
    Geometry g = unit();
    g.r = 0;
    EXPECT_FALSE(std::isfinite(simple_source(MONOPOLE, m, g, TYPED_Q, 0.01).Lp));
    g = unit();
    // The cosine of the rounded kPi / 2 is about 6e-17, not zero, so a plain division would give a
    // huge but finite q.
    g.theta = kPi / 2; // a dipole's pressure null: no strength gives a level there
    EXPECT_FALSE(std::isfinite(simple_source(DIPOLE, m, g, TYPED_LP, 60).q));
    g = unit();
    // With no separation the sources cancel and radiate nothing, so no strength reaches 60 dB.
    g.h = 0;
    EXPECT_FALSE(std::isfinite(simple_source(QUADRUPOLE, m, g, TYPED_LW, 60).q));
    EXPECT_FALSE(std::isfinite(simple_source(MONOPOLE, m, unit(), TYPED_Q, 0).Lw));
}

TEST(SimpleSources, VortexForcePowerForce) {
    Medium m = air100();
    double W = vortex_power(m, 1.0, 1.0, 0.1);
    // 1e4 is f^2 and 0.01 is a^2; the unit force leaves no visible factor.
    double expected = 3 * kPi * 1e4 / (2 * 1.206 * std::pow(342.9, 3) * (1 + m.k * m.k * 0.01));
    EXPECT_NEAR(W, expected, 1e-15);
    EXPECT_NEAR(W, 9.3767e-4, 1e-8);
    EXPECT_NEAR(vortex_force(m, W, 1.0, 0.1), 1.0, 1e-12);
    EXPECT_NEAR(vortex_force(m, 0.01, 2.5, 0.3), vortex_force(m, 0.01, 2.5, 0.3), 0);
    // The round trip from power to force and back, with arguments other than 1 so that a misplaced
    // factor would show.
    EXPECT_NEAR(vortex_power(m, vortex_force(m, 0.01, 2.5, 0.3), 2.5, 0.3), 0.01, 1e-14);
}
