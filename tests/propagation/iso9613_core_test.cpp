// The ISO 9613-2 calculator's numeric core against the standard's equations and tables worked by
// hand and against ISO/TR 17534-3's test cases T01 to T06.
#include "app/propagation/core/air_absorption.h"
#include "app/propagation/core/iso9613_core.h"
#include "app/propagation/core/propagation_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace iso9613;

namespace {

const double kCentre[9] = {31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000};

// Source (10, 10) 1 m high, receiver (200, 50) 4 m high: the horizontal distance of ISO/TR 17534-3.
const double kDp = std::sqrt(190.0 * 190.0 + 40.0 * 40.0);

}  // namespace

// Agr of ISO/TR 17534-3, 63 Hz to 8 kHz. T01 and T03 are the report's own values; T02, T04 and
// T06 were worked by hand from equations (9) to (11) and Table 3 of ISO 9613-2 with the
// report's ground factors. T05 and T07 use the alternative method of clause 7.3.2, which the
// calculator does not offer: they are not reproducible here.
TEST(Iso9613Ground, TechnicalReportCases) {
    struct Case {
        const char *name;
        double gs, gr, gm;
        double agr[8];
    };
    const Case cases[] = {
        {"T01", 0, 0, 0, {-3.682, -3.682, -3.682, -3.682, -3.682, -3.682, -3.682, -3.682}},
        {"T02", 0.5, 0.5, 0.5, {-3.682, 0.006, 3.006, 2.491, -0.846, -1.841, -1.841, -1.841}},
        {"T03", 1, 1, 1, {-3.682, 3.694, 9.694, 8.665, 1.991, 0, 0, 0}},
        {"T04", 0.2, 0.67, 0.426, {-3.682, -0.059, 0.790, -0.350, -1.688, -2.087, -2.087, -2.087}},
        {"T06", 0.9, 0.37, 0.6, {-3.682, 0.504, 6.299, 6.426, 0.424, -1.368, -1.368, -1.368}},
    };
    for (const Case &c : cases) {
        GroundResult g = ground_attenuation(1, 4, kDp, c.gs, c.gr, c.gm);
        for (int b = 0; b < 8; ++b)
            EXPECT_NEAR(g.agr[b + 1], c.agr[b], 0.005) << c.name << " band " << b;
    }
    // Table 3's functions at the report's heights: a'(1) = 1.5 + 3 e^-1.92 E + 5.7 e^-0.09 (1 - e^-0.10556).
    GroundResult g = ground_attenuation(1, 4, kDp, 1, 1, 1);
    EXPECT_NEAR(g.q, 1 - 150 / kDp, 1e-12);
    EXPECT_NEAR(g.src.a, 2.4526, 1e-4);
    EXPECT_NEAR(g.src.b, 9.1980, 1e-4);
    EXPECT_NEAR(g.rec.c, 1.5087, 1e-4);
}

TEST(Iso9613Ground, HardSoftAndShortPaths) {
    // Hard ground: As = Ar = -1.5 and Am = -3q everywhere.
    GroundResult hard = ground_attenuation(2, 2, 600, 0, 0, 0);
    for (int k = 1; k < 9; ++k)
        EXPECT_NEAR(hard.agr[k], -3 - 3 * 0.8, 1e-12);
    // q = 0 up to dp = 30 (hs + hr), dp = 0 included, and the functions stay finite.
    for (double dp : {120.0, 50.0, 0.0}) {
        GroundResult g = ground_attenuation(2, 2, dp, 0.3, 0.3, 0.3);
        EXPECT_EQ(g.q, 0.0) << dp;
        for (int k = 1; k < 9; ++k)
            EXPECT_TRUE(std::isfinite(g.agr[k]) && std::isfinite(g.refl[k])) << dp;
    }
    // Soft ground at 2 kHz and up: no change, and a reflected ray 106 dB down.
    GroundResult soft = ground_attenuation(1, 1, 300, 1, 1, 1);
    for (int k = 6; k < 9; ++k) {
        EXPECT_NEAR(soft.agr[k], 0.0, 1e-12);
        EXPECT_NEAR(soft.refl[k], -10 * std::log10(std::log(10.0) * 1e-11), 0.01);
        EXPECT_GT(soft.refl[k], 106.0);
    }
    // A 3 dB gain is a reflected ray of almost the direct level: R = -10 lg(10^0.3 - 1).
    EXPECT_NEAR(reflection_loss(-3.0), 0.0206, 1e-4);
}

TEST(Iso9613Ground, CoverFactors) {
    double sum = 0;
    const double six[6] = {0, 30, 0, 0, 0, 70};
    EXPECT_NEAR(ground_factor(six, g_class_6, 6, &sum), 0.24, 1e-12);
    EXPECT_EQ(sum, 100.0);
    const double over[6] = {0, 36, 0, 0, 0, 84};  // 120 % in all: still the weighted mean
    EXPECT_NEAR(ground_factor(over, g_class_6, 6, &sum), 0.24, 1e-12);
    EXPECT_EQ(sum, 120.0);
    const double two[2] = {50, 50}, all[2] = {100, 0}, none[2] = {0, 0};
    EXPECT_NEAR(ground_factor(two, g_class_2, 2, nullptr), 0.5, 1e-12);
    EXPECT_NEAR(ground_factor(all, g_class_2, 2, nullptr), 1.0, 1e-12);
    EXPECT_EQ(ground_factor(none, g_class_2, 2, &sum), 0.0);
    EXPECT_EQ(sum, 0.0);
    const double eight[8] = {0, 0, 0, 0, 50, 50, 0, 0};
    EXPECT_NEAR(ground_factor(eight, g_class_8, 8, nullptr), 0.5, 1e-12);
}

TEST(Iso9613Directivity, SurfaceChoices) {
    Band8 d{}, typed{};
    d.fill(2.0);
    auto dc0 = [&](int choice, double p = 0, double phi = 0, double q = 1) {
        return directivity(choice, typed, p, phi, q, d).dc[3] - 2.0;
    };
    EXPECT_NEAR(dc0(1), 0.0, 1e-12);
    EXPECT_NEAR(dc0(4), 0.0, 1e-12);
    EXPECT_NEAR(dc0(2), 10 * std::log10(0.8), 1e-6);  // -0.97
    EXPECT_NEAR(dc0(2), -0.97, 0.005);
    EXPECT_NEAR(dc0(3), -3.98, 0.005);
    // Formula: P 1 m at 90 degrees, Q 0.6 m: alpha = 1 - 1/1.2.
    Directivity f = directivity(5, typed, 1, 90, 0.6, d);
    EXPECT_NEAR(f.alpha[0], 1 - 1 / 1.2, 1e-9);
    EXPECT_NEAR(f.dc[7] - 2, 10 * std::log10(1 / 1.2), 1e-9);
    // Above 0.8 it stops at the stored 0.8 and gives no correction; P sin phi > 2Q gives 0.
    Directivity high = directivity(5, typed, 1, 90, 5, d);
    EXPECT_EQ(high.alpha[0], static_cast<double>(0.8f));
    EXPECT_EQ(high.dc[0], 2.0);
    EXPECT_EQ(directivity(5, typed, 3, 90, 1, d).alpha[0], 0.0);
    // Q of 0 or less has no alpha: 0, and the caller warns.
    Directivity bad = directivity(5, typed, 1, 90, 0, d);
    EXPECT_TRUE(bad.q_not_positive);
    EXPECT_EQ(bad.dc[2], 2.0);
    // Typed values: 0.79, 0.7 and 0.8.
    typed = {0.79, 0.7, 0.8, 0, 0, 0, 0, 0};
    Directivity t = directivity(0, typed, 0, 0, 1, d);
    EXPECT_NEAR(t.dc[0] - 2, -6.78, 0.005);
    EXPECT_NEAR(t.dc[1] - 2, -5.23, 0.005);
    EXPECT_EQ(t.dc[2], 2.0);
}

TEST(Iso9613Terms, GeometryDivergenceImpedanceSigmaCmet) {
    // T06: receiver 4 m above ground 10 m higher than the source's.
    PairGeometry g = pair_geometry({10, 10, 1, 0}, {200, 50, 4, 10});
    EXPECT_NEAR(g.d, 194.60, 0.005);
    EXPECT_NEAR(g.dp, std::sqrt(37700.0 + 9.0), 1e-9);
    EXPECT_NEAR(g.hr, 4 * std::cos(std::asin(10 / g.dp)), 1e-9);
    // T01 on level ground: Adiv 56.757 (the report's 56.764 takes its own slant distance).
    PairGeometry t01 = pair_geometry({10, 10, 1, 0}, {200, 50, 4, 0});
    EXPECT_NEAR(adiv(t01.d), 56.757, 0.001);
    EXPECT_NEAR(t01.hs, 1.0, 1e-12);
    // Same point: no angle, the heights stand.
    PairGeometry same = pair_geometry({0, 0, 2, 5}, {0, 0, 2, 0});
    EXPECT_EQ(same.dp, 0.0);
    EXPECT_EQ(same.hs, 2.0);
    EXPECT_NEAR(adiv(100), 10 * std::log10(4 * M_PI) + 40, 1e-12);
    EXPECT_NEAR(impedance_correction(415), 0.16, 0.005);
    EXPECT_NEAR(sigma(2, 3), 2.08, 0.005);
    EXPECT_NEAR(1.96 * sigma(2, 3), 4.08, 0.005);
    EXPECT_NEAR(prop::cmet(1.5, 1, 1, 200), 1.35, 1e-12);
    EXPECT_EQ(prop::cmet(1.5, 1, 1, 20), 0.0);
}

// ISO 9613-2 Table 2 (20 degrees C, 70 %) holds alpha at the exact midband frequencies
// 1000 x 10^(3k/10); the calculator keeps the nominal centres, 0.18 and 1.0 dB/km higher at 4
// and 8 kHz (0.195 dB over the 194 m of ISO/TR 17534-3 T01).
TEST(Iso9613Terms, AirAbsorptionOfTableTwo) {
    const double table[8] = {0.1, 0.3, 1.1, 2.8, 5.0, 9.0, 22.9, 76.6};
    for (int b = 0; b < 8; ++b) {
        double exact = 1000.0 * std::pow(10.0, 0.3 * (b - 4));
        double alpha = air_absorption_equation(101325, 20, 70, static_cast<float>(exact));
        EXPECT_NEAR(alpha, table[b], b < 6 ? 0.06 : 0.0007 * table[b]) << exact;
    }
    double nominal = air_absorption_equation(101325, 20, 70, 8000.0f);
    double exact = air_absorption_equation(101325, 20, 70, static_cast<float>(1000.0 * std::pow(10.0, 0.9)));
    EXPECT_NEAR((nominal - exact) * 194.188 / 1000, 0.195, 0.01);
}

namespace {

// One barrier between source and receiver; every path present, path 1 with Fresnel number n1.
barrier_core::PathTable paths(double n1, double d = 80) {
    barrier_core::PathTable t;
    for (int r = 1; r <= 8; ++r) {
        t.cols[barrier_core::FRESNEL_1K][r] = r == 1 ? n1 : 5.0;
        t.cols[barrier_core::PATH_DIRECT][r] = d;
        t.cols[barrier_core::DIST_SRC_EDGE][r] = d / 2;
        t.cols[barrier_core::DIST_EDGE_REC][r] = d / 2 + 1;
        t.cols[barrier_core::PATH_LENGTH][r] = d + 1;
    }
    return t;
}

Band9 flat(double v) {
    Band9 b;
    b.fill(v);
    return b;
}

}  // namespace

TEST(Iso9613Barrier, DiffractionTerms) {
    EXPECT_NEAR(path_dz(0, 20, 1, 1, false), 10 * std::log10(3.0), 1e-6);  // 4.77
    EXPECT_NEAR(path_dz(1, 20, 1, 1, false), 10 * std::log10(13.0), 1e-5);
    EXPECT_NEAR(path_dz(-1, 20, 1, 1, false), -20.0, 1e-9);                 // 3 - 10 < 0
    EXPECT_EQ(path_dz(100, 20, 1, 1, false), 20.0f);
    EXPECT_EQ(path_dz(100, 20, 1, 1, true), 25.0f);
    // C3 from 1 (one edge) towards 3 (wide double diffraction).
    EXPECT_EQ(barrier_core::iso9613_c3(0.343f, 0.0f), 1.0f);
    EXPECT_NEAR(barrier_core::iso9613_c3(0.343f, 1000.0f), 3.0, 0.001);
    double w = 5 * 0.343 / 2.0;
    EXPECT_NEAR(barrier_core::iso9613_c3(0.343f, 2.0f), (1 + w * w) / (1.0 / 3 + w * w), 1e-5);
    EXPECT_NEAR(barrier_core::iso9613_kmet(50, 60, 105, 5.5, 1), 0.9189, 1e-4);
    EXPECT_EQ(barrier_core::iso9613_kmet(50, 60, 105, 5.5, -1), 1.0f);
    EXPECT_EQ(barrier_core::iso9613_kmet(50, 60, 95, 5.5, 1), 1.0f);
}

TEST(Iso9613Barrier, OverTheTopIsDzLessAgr) {
    BarrierOptions o;
    o.c = 343;
    // N = 0.7 at 1 kHz: Dz = 10 lg(3 + 7) = 10 dB; over ground of Agr +4 dB, Abar = 6.0 dB.
    std::vector<std::string> trace;
    Band9 a = barrier_attenuation(paths(0.7), o, flat(4.0), kCentre, &trace);
    EXPECT_NEAR(a[5], 6.0, 1e-5);
    ASSERT_EQ(trace.size(), 27u);
    EXPECT_EQ(trace[0], "octave centre frequency (Hz):   1000.0");
    EXPECT_EQ(trace[1], "****** Path1: top path");
    EXPECT_EQ(trace[3], "att_barr=10.00, att_total=10.00");
    EXPECT_EQ(trace[25].rfind("****** Original paths: nr_direct= 0.00, nr_reflect=", 0), 0u);
    EXPECT_NE(trace[25].find("NR_without= 4.00, **** source side reflection **** "), std::string::npos);
    // Ab2 of the two ends (N 5: 10 lg 53 - 3.01) is traced even while the ends do not count.
    EXPECT_EQ(trace[26], "****** Total Barrier NR: Ab1= 6.00, Ab2=14.23, NR_with= 6.00, NR_without= 4.00, NR_barrier= 6.00");
    // Image sources: with Agr >= 0 the reflected rays lie 106 dB down and change nothing.
    o.image_sources = true;
    EXPECT_NEAR(barrier_attenuation(paths(0.7), o, flat(4.0), kCentre, nullptr)[5], 6.0, 1e-4);
    // Over a ground gain (Agr -2 dB) without image sources: Abar = Dz + 2.
    o.image_sources = false;
    EXPECT_NEAR(barrier_attenuation(paths(0.7), o, flat(-2.0), kCentre, nullptr)[5], 12.0, 1e-5);
    // Dz is held at 20 dB with one barrier and at 25 with two.
    EXPECT_NEAR(barrier_attenuation(paths(1000), o, flat(0.0), kCentre, nullptr)[5], 20.0, 1e-5);
    o.two_barriers = true;
    EXPECT_NEAR(barrier_attenuation(paths(1000), o, flat(0.0), kCentre, nullptr)[5], 25.0, 1e-5);
}

TEST(Iso9613Barrier, EndsAbsentPathsAndNoBarrier) {
    BarrierOptions o;
    o.c = 343;
    o.ends = true;
    // Both sides 0 dB (top 10 lg 5 over Agr 10 lg 5; ends 10 lg 2 each): -3.01 dB becomes 0.
    barrier_core::PathTable t = paths(0.2);
    for (int r = 5; r <= 6; ++r)
        t.cols[barrier_core::FRESNEL_1K][r] = -0.1;
    EXPECT_EQ(barrier_attenuation(t, o, flat(10 * std::log10(5.0)), kCentre, nullptr)[5], 0.0);
    // Top 10 dB and two ends of 10 lg 13: the energy sum of Ab1 = 10 and Ab2 = 10 lg 13 - 3.01.
    t = paths(0.7);
    for (int r = 5; r <= 6; ++r)
        t.cols[barrier_core::FRESNEL_1K][r] = 1.0;
    double ab2 = 10 * std::log10(13.0) - 10 * std::log10(2.0);
    double expected = -10 * std::log10(std::pow(10, -1.0) + std::pow(10, -ab2 / 10));
    EXPECT_NEAR(barrier_attenuation(t, o, flat(0.0), kCentre, nullptr)[5], expected, 1e-4);
    // Ends marked absent by the program add nothing: the top path alone.
    for (int r = 5; r <= 8; ++r)
        t.cols[barrier_core::FRESNEL_1K][r] = barrier_core::ABSENT;
    EXPECT_NEAR(barrier_attenuation(t, o, flat(0.0), kCentre, nullptr)[5], 10.0, 1e-5);
    // With the ends switch off the end paths do not count.
    o.ends = false;
    EXPECT_NEAR(barrier_attenuation(paths(0.7), o, flat(0.0), kCentre, nullptr)[5], 10.0, 1e-5);
    o.no_barrier = true;
    Band9 none = barrier_attenuation(paths(0.7), o, flat(0.0), kCentre, nullptr);
    for (double v : none)
        EXPECT_EQ(v, 0.0);
}

TEST(Iso9613Reflection, ExchangeFiles) {
    Reflector r;
    r.c = 343;
    r.d.fill(0);
    r.alpha.fill(0.2);
    r.src = {0, 0, 2, 0};
    r.rec = {20, 0, 2, 0};
    r.corner[0][0] = -40, r.corner[0][1] = 10, r.corner[0][2] = 0;
    std::string inp = facadeloss_inp_text(r);
    EXPECT_EQ(std::count(inp.begin(), inp.end(), '\n'), 8);
    EXPECT_EQ(inp.substr(0, inp.find('\n')), "1\t343.000000");
    r.surface = 2;
    std::string cyl = facadeloss_inp_text(r);
    EXPECT_EQ(std::count(cyl.begin(), cyl.end(), '\n'), 5);

    ReflectionOutput out;
    std::string what;
    const std::string plane = "   0   1   0   0\n   10.000   10.000    2.000 \n   14.142   14.142   45.000 \n"
                              " -1.460  -1.460  -1.460  -1.460  -1.460  -1.460  -1.460  -1.460 \n";
    ASSERT_TRUE(parse_facadeloss_out(plane, false, out, what)) << what;
    EXPECT_EQ(out.flags[1], 1);
    EXPECT_EQ(out.second[2], 45.0);
    EXPECT_EQ(out.arefl[7], -1.46);
    auto status = reflection_status(out, true);
    EXPECT_EQ(status[0], "#1: No error");
    EXPECT_EQ(status[1], "#2: One or more surface absorption coefficients are greater than 0.8");
    // A cylinder needs its absorption line; a short or broken file is refused.
    EXPECT_FALSE(parse_facadeloss_out(plane, true, out, what));
    EXPECT_FALSE(parse_facadeloss_out("0 0 0 0\n1 2 3\n", false, out, what));
    EXPECT_FALSE(parse_facadeloss_out("0 0 x 0\n", false, out, what));
    EXPECT_FALSE(parse_facadeloss_out("0 0 0 0 1 2 3 4 5 6 nan 1 1 1 1 1 1 1", false, out, what));
    out.flags[2] = 1;
    EXPECT_EQ(reflection_status(out, true)[2], "#3: None");
    EXPECT_EQ(reflection_status(out, false)[2], "#3: Receiver is closer than twice the source distance from the "
                                                 "reflecting surface");
}

TEST(Iso9613Totals, EnergySumsAndHalfWidth) {
    Totals one = receiver_totals({{60, 55, 2}});
    EXPECT_TRUE(one.any);
    EXPECT_NEAR(one.lin, 60, 1e-9);
    EXPECT_NEAR(one.la, 55, 1e-9);
    EXPECT_NEAR(one.u95, 1.96 * 2, 1e-9);
    Totals two = receiver_totals({{60, 55, 2}, {60, 55, 2}});
    EXPECT_NEAR(two.la, 55 + 10 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(two.u95, 1.96 * 2 / std::sqrt(2.0), 1e-9);
    EXPECT_FALSE(receiver_totals({}).any);
}
