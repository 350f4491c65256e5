// Duct modes and wave speeds against hand calculations and textbook formulas.
#include "app/reactive/core/ductmodes_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace reactive;

TEST(DuctModes, CountsCutOnAndPhaseSpeed) {
    DuctModeIn in;  // 1 kHz, 0.3 m x 0.3 m and 0.3 m, mode (1,0) and circular (1,0)
    DuctModeOut out;
    duct_modal_properties(in, out);
    // cut on below 1 kHz: (0,0), (1,0), (0,1) at 571.5 Hz and (1,1) at 808.2 Hz
    EXPECT_EQ(out.count_rect, 4);
    // k0 d/2 = 2.748: the plane wave and (1,0) at 1.8412 in both orientations
    EXPECT_EQ(out.count_circ, 3);
    // c / (2a) = 571.5 Hz; phase speed c / sqrt(1 - (fc/f)^2)
    EXPECT_NEAR(out.cuton_rect, 571.5, 0.01);
    EXPECT_NEAR(out.phase_rect, 342.9 / std::sqrt(1 - 0.5715 * 0.5715), 0.05);
    // (1,0) circular mode: 1.8412 c / (pi d) = 669.88 Hz (the two-decimal 1.84 gave 669.5)
    EXPECT_NEAR(out.cuton_circ, 1.8412 * 342.9 / (3.14159265 * 0.3), 0.01);
    EXPECT_NEAR(out.phase_circ, 342.9 / std::sqrt(1 - std::pow(out.cuton_circ / 1000.0, 2)), 0.05);
    EXPECT_TRUE(out.phase_rect_real && out.phase_circ_real);
}

TEST(DuctModes, PlaneWaveAndBelowCutOn) {
    DuctModeIn in;
    in.m = in.n = 0;
    in.order = in.radial = 0;
    DuctModeOut out;
    duct_modal_properties(in, out);
    EXPECT_EQ(out.cuton_rect, 0.0f);
    EXPECT_EQ(out.cuton_circ, 0.0f);
    EXPECT_NEAR(out.phase_rect, 342.9, 1e-3);
    EXPECT_NEAR(out.phase_circ, 342.9, 1e-3);
    in.f = 400.0f;
    in.m = 1;
    in.order = 1;
    duct_modal_properties(in, out);
    EXPECT_FALSE(out.phase_rect_real);
    EXPECT_FALSE(out.phase_circ_real);
    EXPECT_EQ(out.phase_rect, 0.0f);
    EXPECT_EQ(out.phase_circ, 0.0f);
}

TEST(DuctModes, UnlinedAttenuationRowsAndDoubling) {
    struct Case {
        float a, b, band1, band4;
    } cases[] = {
        {0.4f, 0.25f, 1.15f, 0.20f},  // q = 13: row 1
        {2.0f, 1.0f, 0.49f, 0.07f},   // q = 3: row 4
        {1.0f, 0.4f, 0.82f, 0.10f},   // q = 7: row 3
        {0.4f, 0.4f, 1.31f, 0.16f},   // q = 10: row 2
        // q = 40 extrapolates beyond row 0: 1.15 + (0.98 - 1.15)/13 x 27
        {0.1f, 0.1f, 1.15f - 0.17f / 13.0f * 27.0f, 0.20f + 0.13f / 13.0f * 27.0f},
    };
    for (const Case& c : cases) {
        DuctModeIn in;
        in.a = c.a;
        in.b = c.b;
        in.L = 2.0f;
        DuctModeOut out;
        duct_modal_properties(in, out);
        EXPECT_NEAR(out.att_rect[0], 2 * c.band1, 2e-4) << c.a << " x " << c.b;
        EXPECT_NEAR(out.att_rect[3], 2 * c.band4, 2e-4) << c.a << " x " << c.b;
        EXPECT_FLOAT_EQ(out.att_rect[7], out.att_rect[3]);
        in.doubled = true;
        DuctModeOut twice;
        duct_modal_properties(in, twice);
        EXPECT_FLOAT_EQ(twice.att_rect[0], 2 * out.att_rect[0]);
    }
}

TEST(DuctModes, CircularAttenuationSwitchesBelow018m) {
    DuctModeIn in;
    in.L = 10.0f;
    in.d = 0.18f;
    DuctModeOut out;
    duct_modal_properties(in, out);
    for (float v : out.att_circ) EXPECT_NEAR(v, 0.3, 1e-6);
    in.d = 0.179f;
    duct_modal_properties(in, out);
    EXPECT_NEAR(out.att_circ[3], 0.3, 1e-6);
    EXPECT_NEAR(out.att_circ[4], 1.0, 1e-6);
}

TEST(WaveSpeeds, SteelBarPlateBulkAndWaterInASteelPipe) {
    float bar = 0, plate = 0, bulk = 0;
    solid_speed(200.0f, 7800.0f, 0.3f, bar, plate, bulk);
    EXPECT_NEAR(bar, 5064, 1);
    EXPECT_NEAR(plate, 5308, 1);
    EXPECT_NEAR(bulk, 5875, 1);
    // Korteweg: B_eff = B / (1 + (D/t)(B/E)) = 2.2 / 1.22 GPa; c = 1342.9 m/s; free 1483.2 m/s
    float c = 0, B = 0, cp = 0;
    liquid_speed(2.2f, 1000.0f, 200.0f, 0.1f, 0.005f, c, B, cp);
    EXPECT_NEAR(c, 1483.2, 0.1);
    EXPECT_NEAR(B, 1.80328, 1e-4);
    EXPECT_NEAR(cp, 1342.9, 0.1);
    // air at 20 deg C (293 K here): sqrt(1.4 x 8.314 x 293 / 0.029) = 342.93 m/s
    float cg = 0, rho = 0;
    gas_speed(1.4f, 101.325f, 20.0f, 0.029f, cg, rho);
    EXPECT_NEAR(cg, 342.93, 0.01);
    EXPECT_NEAR(rho, 101325 * 0.029 / (8.314 * 293), 1e-4);
}

namespace {

// J'_m(x) = (1/pi) int_0^pi sin(m t - x sin t) sin t dt, by Simpson's rule: a reference that
// shares nothing with the program's recurrence.
double bessel_jm_prime(int m, double x) {
    const int n = 2000;
    const double pi = 3.14159265358979323846, h = pi / n;
    double s = 0;
    for (int i = 0; i <= n; ++i) {
        double t = i * h;
        double v = std::sin(m * t - x * std::sin(t)) * std::sin(t);
        s += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * v;
    }
    return s * h / 3 / pi;
}

// Modes of a rigid circular duct below k0 a = lim, counted zero by zero (order m > 0 twice).
int reference_circular_count(double lim) {
    int count = 1;  // the plane wave
    for (int m = 0; m < lim; ++m) {
        // J'_m has no zero between 0 and m (j'_m1 > m), where it is too small to sample.
        double start = m == 0 ? 1e-3 : m;
        double prev = bessel_jm_prime(m, start);
        for (double x = start + 0.1; x < lim + 0.05; x += 0.1) {
            double d = bessel_jm_prime(m, std::min(x, lim));
            if ((d < 0) != (prev < 0)) count += m == 0 ? 1 : 2;
            prev = d;
        }
    }
    return count;
}

}  // namespace

TEST(DuctModes, CountsAreTheModesCutOnBelowF) {
    const double pi = 3.14159265358979323846;
    // Below the first cut-on the plane wave still propagates.
    DuctModeIn in;
    in.f = 100;
    DuctModeOut out;
    duct_modal_properties(in, out);
    EXPECT_EQ(out.count_rect, 1);
    EXPECT_EQ(out.count_circ, 1);
    // 0.6 x 0.4 m at 2 kHz: every (m, n) with (c/2) sqrt((m/0.6)^2 + (n/0.4)^2) < 2000 Hz,
    // 31 of them (the asymptotic formula gave 28).
    in.f = 2000;
    in.a = 0.6f;
    in.b = 0.4f;
    duct_modal_properties(in, out);
    int rect = 0;
    for (int m = 0; m < 20; ++m)
        for (int n = 0; n < 20; ++n)
            if (342.9 / 2 * std::hypot(m / 0.6, n / 0.4) < 2000) ++rect;
    EXPECT_EQ(rect, 31);
    EXPECT_EQ(out.count_rect, rect);
    // 0.5 m round duct at 5 kHz, k0 a = 22.905: 76 distinct modes, 144 with both
    // orientations (the asymptotic formula gave 64; orders up to 8 and radial indices up
    // to 4 alone hold 43 distinct modes); and two smaller cases near a cut-on.
    for (auto [d, f] : {std::pair{0.5, 5000.0}, std::pair{0.3, 1000.0}, std::pair{0.2, 4000.0}}) {
        in.d = static_cast<float>(d);
        in.f = static_cast<float>(f);
        duct_modal_properties(in, out);
        EXPECT_EQ(out.count_circ, reference_circular_count(pi * in.f * in.d / 342.9f)) << d << " m " << f << " Hz";
    }
    in.d = 0.5f;
    in.f = 5000;
    duct_modal_properties(in, out);
    EXPECT_EQ(out.count_circ, 144);
}

TEST(DuctModes, BesselZerosToFourDecimals) {
    // Abramowitz and Stegun, table 9.5: j'_{1,1} = 1.8412, j'_{2,1} = 3.0542, j'_{0,1} = 3.8317,
    // j'_{1,2} = 5.3314, j'_{8,5} = 24.5872.
    EXPECT_NEAR(bessel_zero(1, 0), 1.8412, 5e-5);
    EXPECT_NEAR(bessel_zero(2, 0), 3.0542, 5e-5);
    EXPECT_NEAR(bessel_zero(0, 1), 3.8317, 5e-5);
    EXPECT_NEAR(bessel_zero(1, 1), 5.3314, 5e-5);
    EXPECT_NEAR(bessel_zero(8, 4), 24.5872, 5e-5);
    EXPECT_EQ(bessel_zero(0, 0), 0.0f);
    for (int m = 0; m <= 8; ++m)
        for (int r = (m == 0 ? 1 : 0); r <= 4; ++r)
            EXPECT_NEAR(bessel_jm_prime(m, bessel_zero(m, r)), 0.0, 2e-5) << m << " " << r;
}
