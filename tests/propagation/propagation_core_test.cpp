// The outdoor propagation model's numeric core against hand values, ISO 9613-2 Annex A and
// the CONCAWE tables.
#include "app/propagation/core/propagation_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace prop;

namespace {

constexpr double kPi = 3.14159265358979323846;

void expect_bands(const Oct &got, const std::array<double, 9> &want, double tol, const char *what) {
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " band " << i;
}

} // namespace

// ---- source and distance --------------------------------------------------------------------

TEST(SourceTerm, PointLineAndAreaAgainstTheirClosedForms) {
    // Point: L0 = Lw - 20 lg r - 10 lg 4 pi + 10 lg(rho c) - 120 - 20 lg(2e-5), the levels re
    // 1 pW and 20 uPa exactly (-26.021 dB, not the round -26).
    SourceGeometry pt;
    pt.r = 100;
    double want = 100 - 40 - 10 * std::log10(4 * kPi) + 10 * std::log10(415.0) - 120 - 20 * std::log10(2e-5);
    EXPECT_NEAR(level_from_power(100, spreading_factor(pt, 415)), want, 1e-9);

    // Line l 20 m seen from r 10 m under 45 and -45 degrees: p^2 = (W/l) rho c (pi/2)/(4 pi r),
    // 10 lg(413.66 / 1600) - 26.021 = -31.895 dB.
    SourceGeometry line;
    line.type = LINE;
    line.r = 10;
    line.length = 20;
    line.alpha1_deg = 45;
    line.alpha2_deg = -45;
    EXPECT_NEAR(level_from_power(100, spreading_factor(line, 413.66)), 100 - 31.8954, 5e-4);

    // A small area far away radiates into a half space: 3.01 dB over the free point source.
    SourceGeometry area;
    area.type = AREA;
    area.r = 1000;
    area.area_h = 1;
    area.area_l = 1;
    area.area_b = 0.5;
    area.area_e = 0;
    pt.r = 1000;
    EXPECT_NEAR(level_from_power(90, spreading_factor(area, 415)) - level_from_power(90, spreading_factor(pt, 415)),
                10 * std::log10(2.0), 1e-4);
}

TEST(SourceTerm, InverseReturnsThePowerForEveryShape) {
    SourceGeometry g;
    g.r = 37;
    for (int type : {POINT, LINE, AREA}) {
        g.type = type;
        double f = spreading_factor(g, 413.54);
        EXPECT_NEAR(power_from_level(level_from_power(87.3, f), f), 87.3, 1e-9) << type;
    }
}

TEST(SourceTerm, LineEndAnglesDirectivityRuleAndUnusableGeometry) {
    EXPECT_NEAR(line_alpha2(10, 20, 45), -45, 1e-9);
    EXPECT_NEAR(line_alpha1(10, 20, -45), 45, 1e-9);
    EXPECT_EQ(directivity_rule(0, 2), 6);
    EXPECT_EQ(directivity_rule(1, 7), 0);
    EXPECT_EQ(directivity_rule(2, 2), 12);

    SourceGeometry g;
    EXPECT_EQ(source_geometry_error(g), "");
    g.r = 0;
    EXPECT_NE(source_geometry_error(g).find("distance r"), std::string::npos);
    g.r = 5;
    g.type = LINE;
    g.length = -1;
    EXPECT_NE(source_geometry_error(g).find("length of the line"), std::string::npos);
    g.length = 10;
    g.alpha2_deg = g.alpha1_deg;
    EXPECT_NE(source_geometry_error(g).find("end angles"), std::string::npos);
    g.type = AREA;
    g.area_h = 0;
    EXPECT_NE(source_geometry_error(g).find("height H"), std::string::npos);
    g.area_h = 1;
    g.area_l = 0;
    EXPECT_NE(source_geometry_error(g).find("length L"), std::string::npos);
}

// ---- ISO 9613-2 Annex A ---------------------------------------------------------------------

TEST(AnnexA, HousingSiteAndFoliage) {
    EXPECT_NEAR(housing_term(20, 50, 50, 0), 2.0, 1e-12);
    EXPECT_NEAR(housing_term(20, 50, 50, 50) - 2.0, 10 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(housing_term(0, 0, 0, 90), 10.0, 1e-12);

    expect_bands(site_term(400), {0, 0, 6, 10, 10, 8, 8, 6, 6}, 1e-12, "ds 400");
    expect_bands(site_term(1000), {0, 0, 10, 10, 10, 10, 10, 10, 10}, 1e-12, "ds 1000");

    expect_bands(foliage_term(5), {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "df 5");
    expect_bands(foliage_term(10), {0, 0, 0, 1, 1, 1, 1, 2, 3}, 0, "df 10");
    expect_bands(foliage_term(20), {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.6, 1.8, 2.4}, 1e-12, "df 20");
    expect_bands(foliage_term(500), {2, 4, 6, 8, 10, 12, 16, 18, 24}, 1e-12, "df 500");
}

// ---- meteorology ------------------------------------------------------------------------------

TEST(Meteorology, SonicGradientTable) {
    expect_bands(gradient_method(0, 110), {-0.5, -0.5, 1, 1.5, 0, 0.5, 4, 2, 2}, 1e-12, "s 0, r 110");
    expect_bands(gradient_method(0.075, 616), {-5, -5, -2, 0, -9, -9, -6, -7, -7}, 1e-12, "G2");
    expect_bands(gradient_method(-0.075, 1000), {5, 5, 6, 4, 7, 7, 7, 6, 6}, 1e-12, "G3");
    // s above 0.15 counts as 0.15: a = G1 + 1.5 (G0 - G1) at 110 m.
    expect_bands(gradient_method(0.3, 110), {-3.5, -3.5, -2, 4.5, -4, -10.5, -8, -6, -6}, 1e-12, "s 0.3");
    // s 0.05 at 50 m: a = G1 + (5/6)(G0 - G1), b likewise, M = a - (60/506)(b - a); positive values
    // become 0 for s > 0.
    Oct m = gradient_method(0.05, 50);
    const double g0[9] = {-2, -2, -0.5, 3, -2, -5, -2, -2, -2}, g1[9] = {1, 1, 2.5, 0, 2, 6, 10, 6, 6};
    const double g2[9] = {-5, -5, -2, 0, -9, -9, -6, -7, -7}, g3[9] = {5, 5, 6, 4, 7, 7, 7, 6, 6};
    for (int i = 0; i < 9; ++i) {
        double a = g1[i] + (5.0 / 6.0) * (g0[i] - g1[i]), b = g3[i] + (5.0 / 6.0) * (g2[i] - g3[i]);
        double v = a - 60.0 / 506.0 * (b - a);
        EXPECT_NEAR(m[i], v > 0 ? 0.0 : v, 1e-12) << i;
    }
    EXPECT_EQ(m[3], 0.0); // 250 Hz comes out positive
}

TEST(Meteorology, DistanceTables) {
    expect_bands(distance_method(true, 2000), {-2, -2, -4, -6, -7, -5, -5, -7, -7}, 0, "down 2000");
    // Upwind at 50 m: 2 x row(100) - row(200), negatives become 0.
    expect_bands(distance_method(false, 50), {0, 0, 0, 1, 0, 3, 0, 0, 0}, 1e-12, "up 50");
    // Downwind at 300 m: lg-linear between the 200 m and 500 m rows.
    double t = std::log10(1.5) / std::log10(2.5);
    Oct d = distance_method(true, 300);
    EXPECT_NEAR(d[3], -3 + t * (-5 + 3), 1e-12);
    EXPECT_NEAR(d[7], -4 + t * (-6 + 4), 1e-12);
}

TEST(Meteorology, ShadowZoneAndCmet) {
    // Rc -1000 m, hs = hr = 4 m, d 500 m, theta 0, critical angle 90 degrees.
    Shadow s = shadow_zone(-1000, 4, 4, 500, 0, 90);
    EXPECT_NEAR(s.ds, std::sqrt(2000.0) * 4, 1e-9);
    EXPECT_NEAR(25.88 * std::log2(500 / s.ds), 38.38, 0.01);
    EXPECT_NEAR(s.b, 26.9, 1e-12);
    EXPECT_NEAR(s.value, 26.9, 1e-12);
    EXPECT_EQ(shadow_zone(1000, 4, 4, 500, 0, 90).value, 0.0);
    EXPECT_EQ(shadow_zone(-1000, 4, 4, 100, 0, 90).value, 0.0); // inside the lit zone
    // A(theta) at |theta|, held at 6.47 dB from 90 degrees on.
    EXPECT_NEAR(shadow_angle_a(0), 25.88, 1e-12);
    EXPECT_NEAR(shadow_angle_a(-30), 25.88 - 30 * 5.88 / 65, 1e-12);
    EXPECT_NEAR(shadow_angle_a(77.5), (14.41 + 10) / 2, 1e-12);
    EXPECT_EQ(shadow_angle_a(90), 6.47);
    EXPECT_EQ(shadow_angle_a(150), 6.47);
    EXPECT_EQ(shadow_angle_a(-179), 6.47);
    EXPECT_EQ(shadow_limit_b(-1), 0.0);
    EXPECT_EQ(shadow_limit_b(180), 30.0);
    EXPECT_NEAR(shadow_limit_b(30), 20.0, 1e-12);

    EXPECT_NEAR(cmet(2, 5, 5, 200), 1.0, 1e-12);
    EXPECT_EQ(cmet(2, 5, 5, 50), 0.0);
    EXPECT_EQ(cmet(2, 5, 5, 0), 0.0);
    EXPECT_NEAR(cmet(1.5, 1, 1, 200), 1.35, 1e-12);
}

// ---- CONCAWE ------------------------------------------------------------------------------------

TEST(Concawe, StabilityGroupsFollowPasquill) {
    // Day, strong or moderate sun: A/B up to 5 m/s; slight sun: B below 2 m/s; overcast: D.
    EXPECT_EQ(concawe_group(0, 0, 0, 4.9, 7), 0);
    EXPECT_EQ(concawe_group(0, 1, 0, -5.0, 7), 1);
    EXPECT_EQ(concawe_group(0, 2, 0, 1.9, 7), 0);
    EXPECT_EQ(concawe_group(0, 2, 0, 2.0, 7), 1);
    EXPECT_EQ(concawe_group(0, 3, 0, 0.0, 7), 1);
    EXPECT_EQ(concawe_group(1, 0, 0, 0.0, 7), 1);
    // Night: F/G below 3 m/s (clear) or 2 m/s (cloudy); overcast: D.
    EXPECT_EQ(concawe_group(2, 0, 0, -2.9, 7), 2);
    EXPECT_EQ(concawe_group(2, 0, 0, 3.0, 7), 1);
    EXPECT_EQ(concawe_group(2, 0, 1, 1.9, 7), 2);
    EXPECT_EQ(concawe_group(2, 0, 1, 2.0, 7), 1);
    EXPECT_EQ(concawe_group(2, 0, 2, 0.0, 7), 1);
    // Values outside the lists keep the previous group.
    EXPECT_EQ(concawe_group(3, 0, 0, 0.0, 2), 2);
    EXPECT_EQ(concawe_group(0, 4, 0, 0.0, 2), 2);
}

TEST(Concawe, CategoriesAtEveryBoundary) {
    // CONCAWE report 4/81, meteorological categories: groups A-B, C-D-E, F-G against the vector
    // wind speed; each boundary belongs to the upper interval.
    struct Case {
        double v;
        int cat[3];
    } cases[] = {{-3.01, {1, 2, 3}}, {-3.0, {2, 3, 4}}, {-0.51, {2, 3, 4}}, {-0.5, {3, 4, 5}}, {0.49, {3, 4, 5}},
                 {0.5, {4, 5, 6}},   {2.99, {4, 5, 6}}, {3.0, {5, 6, 6}},   {10, {5, 6, 6}}};
    for (const Case &c : cases)
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(concawe_category(g, c.v, 0), c.cat[g]) << c.v << " group " << g;
    EXPECT_EQ(concawe_category(5, 0, 3), 3);
}

TEST(Concawe, K4TableInterpolationAndLimits) {
    Oct k = concawe_k4(2, 200); // the 200 m row
    expect_bands(k, {0, 2.0, 1.5, 5.0, 6.0, 11.0, 4.8, 5.0, 5.0}, 1e-12, "cat 2, 200 m");
    k = concawe_k4(1, 50); // extrapolated 63 Hz -2.0 becomes 0; 250 Hz is -1
    EXPECT_EQ(k[1], 0.0);
    EXPECT_EQ(k[3], -1.0);
    k = concawe_k4(6, 4000); // the 1000-2000 m line continued
    EXPECT_NEAR(k[1], -2.5, 1e-12);
    k = concawe_k4(5, 50); // positive extrapolations become 0
    for (double v : k)
        EXPECT_LE(v, 0.0);
    for (double v : concawe_k4(4, 700))
        EXPECT_EQ(v, 0.0);
    // Cells pinned: category 3 at 1000 m and category 5 at 2000 m.
    expect_bands(concawe_k4(3, 1000), {0, 2.4, 1.5, 4.9, 3.8, 6.0, 5.0, 4.8, 4.8}, 1e-12, "cat 3, 1000 m");
    expect_bands(concawe_k4(5, 2000), {0, -1.5, -4.0, -6.5, -6.5, -5.0, -2.9, -5.0, -5.0}, 1e-12, "cat 5, 2000 m");
    // Half-way in lg d between 100 and 200 m.
    EXPECT_NEAR(concawe_k4(1, std::sqrt(20000.0))[5], (2.5 + 6.5) / 2, 1e-12);
}

// ---- ground -------------------------------------------------------------------------------------

TEST(Ground, PlaneWaveBandLoss) {
    PlaneCoefFn rigid = [](double) { return PlaneCoef{{1, 0}, {-1, 0}, 1}; };
    PlaneBand b = plane_band(rigid, 0.3, 707, 1414, 20, false);
    EXPECT_NEAR(b.loss_local, -10 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(b.loss_ext, -10 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(b.alpha_mean, 0.0, 1e-12);
    PlaneCoefFn absorbing = [](double) { return PlaneCoef{{0, 0}, {0, 0}, 1}; };
    b = plane_band(absorbing, 0.0, 707, 1414, 20, true);
    EXPECT_NEAR(b.loss_ext, 0.0, 1e-12);
    EXPECT_NEAR(b.alpha_mean, 1.0, 1e-12);
}

TEST(Ground, SphericalVariantsWithAUnitCoefficient) {
    SphereGeometry geo;
    geo.g = 0.9;
    geo.dt = 1e-3;
    geo.d = 10;
    SphereCoefFn unit = [](double) { return SphereCoef{{1, 0}, {1, 0}}; };
    SphereBand b = sphere_band(unit, geo, 707, 1414, 20);
    // Mean of cos(2 pi f_j dt) over 20 equally spaced f_j: sum cos(a + j h) = sin(N h/2)/sin(h/2) cos(a + (N-1)h/2).
    double a = 2 * kPi * 707 * 1e-3, h = 2 * kPi * (1414.0 - 707) / 19 * 1e-3;
    double mean_cos = std::sin(20 * h / 2) / std::sin(h / 2) * std::cos(a + 19 * h / 2) / 20;
    EXPECT_NEAR(b.value[2], 2 * 0.9 * mean_cos + 0.81, 1e-12);
    EXPECT_NEAR(b.value[0], 0.81, 1e-12);
    EXPECT_NEAR(ground_loss(b.value[0]), -10 * std::log10(1.81), 1e-12);
    // Variant 0 does not change with dt, variant 2 does.
    geo.dt = 2.3e-3;
    SphereBand c = sphere_band(unit, geo, 707, 1414, 20);
    EXPECT_EQ(c.value[0], b.value[0]);
    EXPECT_NE(c.value[2], b.value[2]);

    // A reflection of Q = -1 in phase with the direct sound cancels it: 1 - 2g + g^2, the phase
    // being the argument of Q (pi), never atan(Im/Re) = 0.
    geo.dt = 0;
    SphereCoefFn minus = [](double) { return SphereCoef{{-1, 0}, {-1, 0}}; };
    std::array<double, 6> v = sphere_variants({{-1, 0}, {-1, 0}}, geo, 1000);
    EXPECT_NEAR(v[2], -2 * 0.9 + 0.81, 1e-12);
    SphereBand m = sphere_band(minus, geo, 707, 1414, 20);
    EXPECT_NEAR(sphere_term(m, 2, 0.5, 0, 0), -10 * std::log10(0.01), 1e-9);
    // Full cancellation: the 30 dB floor.
    EXPECT_NEAR(ground_loss(-1.0), 30.0, 1e-12);
    EXPECT_NEAR(ground_loss(-5.0), 30.0, 1e-12);
}

TEST(Ground, TurbulenceReplacesCoherentVariants) {
    // d 1000 m at 8 kHz: lambda 0.0429 m, Tb = 0.0011 x 1000 / lambda^2 = 598.
    double tb = turbulence_tb(1000, 8000, 342.9);
    EXPECT_NEAR(tb, 1.1 / std::pow(342.9 / 8000, 2), 1e-9);
    EXPECT_GT(tb, 1.0);
    SphereBand b;
    b.value = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    EXPECT_EQ(sphere_term(b, 2, tb, -2.5, -1.5), -2.5);
    EXPECT_EQ(sphere_term(b, 5, tb, -2.5, -1.5), -1.5);
    EXPECT_NEAR(sphere_term(b, 1, tb, -2.5, -1.5), -10 * std::log10(1.5), 1e-12);
    EXPECT_NEAR(sphere_term(b, 3, 0.9, -2.5, -1.5), -10 * std::log10(1.5), 1e-12);
}

// ---- the ray program's exchange ------------------------------------------------------------------

TEST(RayExchange, InputFileOfTheStraightRayExample) {
    RayInput in;
    in.sz = 2;
    in.rx = 100;
    in.rz = 1.5f;
    std::string text = ray_input_text(in);
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n', text.find('\n') + 1) + 1) + 1),
              "0\n0.000000\t0.000000\t2.000000\n100.000000\t0.000000\t1.500000\t0.000000\n");
    in.curved = 1;
    in.power_law = 1;
    in.c = 343.2f;
    in.temp_c = 20;
    in.dtdz = -0.01f;
    in.wind = 2;
    in.exponent = 0.134f;
    in.ref_height = 10;
    in.roughness = 0.03f;
    text = ray_input_text(in);
    EXPECT_EQ(text.substr(0, 2), "1\n");
    EXPECT_NE(text.find("\n1\t343.200012\t20.000000\t-0.010000\t2.000000\t0.134000\t10.000000\t0.030000\n"),
              std::string::npos);
}

TEST(RayExchange, OutputReaderTakesOneOrThreeLinesOnly) {
    std::string row;
    for (int k = 1; k <= 15; ++k)
        row += std::to_string(k) + ".5E+00 ";
    RayOutput out;
    std::string what;
    ASSERT_TRUE(parse_ray_output(row + "\n", out, what)) << what;
    EXPECT_EQ(out.straight[0], 1.5);
    EXPECT_EQ(out.straight[14], 15.5);
    EXPECT_FALSE(out.has_curved);
    // No second line: straight rays, the curved row is the straight one with radii 1e10 m.
    EXPECT_EQ(out.curved[1], 2.5);
    EXPECT_EQ(out.curved[12], 1e10);
    EXPECT_EQ(out.curved[14], 1e10);
    for (int f : out.flags)
        EXPECT_EQ(f, 0);

    ASSERT_TRUE(parse_ray_output(row + "\n" + row + "\n   0   1   0   0   0   1\n", out, what)) << what;
    EXPECT_TRUE(out.has_curved);
    EXPECT_EQ(out.curved[12], 13.5);
    EXPECT_EQ(out.flags[1], 1);
    EXPECT_EQ(out.flags[5], 1);

    struct Bad {
        std::string text, reason;
    } bad[] = {{"", "empty"},
               {"1 2 3\n", "15 numbers"},
               {row + " 16\n", "15 numbers"},
               {row + "\n" + row + "\n", "curved"},
               {row + "\n1 2\n0 0 0 0 0 0\n", "curved"},
               {row + "\n" + row + "\n0 0 0 0 0\n", "six integers"},
               {row + "\n" + row + "\n0 0 0 0 0 0.5\n", "six integers"},
               {"nan " + row + "\n", "15 numbers"},
               {row + "x\n", "15 numbers"}};
    for (const Bad &b : bad) {
        what.clear();
        EXPECT_FALSE(parse_ray_output(b.text, out, what)) << b.text;
        EXPECT_NE(what.find(b.reason), std::string::npos) << what;
    }
}
