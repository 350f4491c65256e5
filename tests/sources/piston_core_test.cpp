// The piston against Bessel and Struve functions (reference values from an arbitrary-
// precision library), the plate and the facade.
#include "app/sources/core/line_source_core.h"
#include "app/sources/core/piston_core.h"
#include "app/sources/core/simple_sources_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sources;

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TEST(Piston, BaffledImpedanceAgainstBesselAndStruve) {
    struct Point {
        double x, r1, x1; // 1 - 2 J1(x)/x, 2 H1(x)/x
    };
    const Point points[] = {
        {0.1, 0.0012494793, 0.0424130320}, {0.5, 0.0309261693, 0.2086949770}, {1, 0.1198988285, 0.3969146724},
        {2, 0.4232751922, 0.6467637283},   {4, 1.0330216640, 0.5348633307},   {5, 1.1310316550, 0.3231247783},
        {10, 0.9913054508, 0.1783664984},  {20, 0.9933166876, 0.0472688184},  {30, 1.0079167375, 0.0481166919},
    };
    for (const Point &p : points) {
        EXPECT_NEAR(Piston_baffle_R(static_cast<float>(p.x)), p.r1, 5e-5) << p.x;
        EXPECT_NEAR(Piston_baffle_X(static_cast<float>(p.x)), p.x1, 5e-5) << p.x;
    }
    EXPECT_EQ(Piston_baffle_R(0), 0.0);
    EXPECT_EQ(Piston_baffle_X(0), 0.0);
}

TEST(Piston, SeriesBelowAndAsymptoteFrom35) {
    EXPECT_NEAR(Piston_baffle_R(34.9f), 0.9967577, 5e-5);
    EXPECT_NEAR(Piston_baffle_X(34.9f), 0.0435417, 5e-5);
    // From 35 on: 1 - (2/x) sqrt(2/(pi x)) sin(x - pi/4) and the reactance 4/(pi x).
    EXPECT_NEAR(Piston_baffle_R(35), 1 - (2 / 35.0) * std::sqrt(2 / (kPi * 35)) * std::sin(35 - kPi / 4), 1e-12);
    EXPECT_NEAR(Piston_baffle_R(35), 0.9974862, 1e-4); // the leading term alone, 8e-5 off
    EXPECT_NEAR(Piston_baffle_X(35), 4 / (35 * kPi), 1e-12);
}

TEST(Piston, UnbaffledTable) {
    EXPECT_NEAR(Piston_wobaffle_R(1), 0.25, 1e-6);
    EXPECT_NEAR(Piston_wobaffle_X(1), 0.55, 1e-6);
    EXPECT_NEAR(Piston_wobaffle_R(20), 1.0, 1e-6);
    EXPECT_NEAR(Piston_wobaffle_X(0.01f), 0.0062, 1e-7);
    // Between 1.5 (0.56) and 2 (0.78) on log-log axes: 0.56 (ka/1.5)^m, m = ln(0.78/0.56)/ln(2/1.5).
    double m = std::log(0.78 / 0.56) / std::log(2 / 1.5);
    EXPECT_NEAR(Piston_wobaffle_R(1.8f), 0.56 * std::pow(1.8 / 1.5, m), 1e-6);
    // Below the table the first interval's slope: R ~ ka^2 there (0.000025 to 0.000095).
    double m0 = std::log(0.000095 / 0.000025) / std::log(2.0);
    EXPECT_NEAR(Piston_wobaffle_R(0.005f), 0.000025 * std::pow(0.5, m0), 1e-9);
    double m28 = std::log(0.03 / 0.042) / std::log(20 / 15.0);
    EXPECT_NEAR(Piston_wobaffle_X(30), 0.03 * std::pow(1.5, m28), 1e-6);
}

TEST(Piston, OnAxisPressureAndDirectivity) {
    PistonInput in;
    in.rho = 1.21;
    in.c = 343;
    in.f = 1000;
    in.k = wave_number(1000, 343);
    in.a = 0.1;
    in.r = 1;
    in.u = 0.001;
    in.theta = 0;
    PistonResult r = piston(in);
    // 2 rho c U |sin(k (sqrt(r^2 + a^2) - r)/2)|
    EXPECT_NEAR(r.p_axis, 0.03791, 5e-6);
    EXPECT_NEAR(r.D, 1.0, 1e-12);
    EXPECT_NEAR(r.G, kPi * 0.01 * 0.001, 1e-15);
    // 2 J1(x)/x at x = ka sin(theta)
    const double j1[][2] = {{0.5, 0.9690738307}, {1, 0.8801011715}, {2, 0.5767248078}, {3, 0.2260393057},
                            {5, -0.1310316550}};
    for (const auto &p : j1)
        EXPECT_NEAR(1 - Piston_baffle_R(static_cast<float>(p[0])), p[1], 5e-5) << p[0];
    // Far field: the level at theta from |2 J1(x)/x| and the on-axis level.
    in.r = 5;
    double axis = piston_far_level(in, 0);
    double x = in.k * in.a * std::sin(30 * kPi / 180);
    double d = 1 - Piston_baffle_R(static_cast<float>(x));
    EXPECT_NEAR(piston_far_level(in, 30), axis + 20 * std::log10(d), 1e-9);
    EXPECT_NEAR(axis, 48.588, 0.001);
    // Intensity is p^2 / (2 rho c).
    in.theta = 30;
    r = piston(in);
    EXPECT_NEAR(r.I_far, r.p_far * r.p_far / (2 * in.rho * in.c), 1e-15);
}

TEST(Piston, PhaseWithinHalfATurn) {
    PistonInput in;
    in.a = 0.3;
    in.u = 0.001;
    for (double f : {10.0, 100.0, 1000.0, 5000.0, 10000.0})
        for (double r : {0.0, 0.5, 3.0, 40.0}) {
            in.f = f;
            in.k = wave_number(f, in.c);
            in.r = r;
            double ph = piston(in).phase;
            EXPECT_LE(ph, 180.0);
            EXPECT_GE(ph, -180.0);
            double raw = (kPi / 2 - (std::sqrt(r * r + 0.09) + r) * in.k / 2) * 180 / kPi;
            EXPECT_NEAR(std::remainder(ph - raw, 360.0), 0.0, 1e-7);
        }
    EXPECT_EQ(wrap_phase(180.0), 180.0);
    EXPECT_EQ(wrap_phase(-180.0), -180.0);
}

TEST(Piston, FieldRegions) {
    // rules on n = r/a and q = ka
    EXPECT_EQ(field_rule(1.9, 1.9), 0);
    EXPECT_EQ(field_rule(4, 1), 9);
    EXPECT_EQ(field_rule(5, 3), 7);
    EXPECT_EQ(field_rule(0, 1), 4); // on the face
    EXPECT_EQ(field_rule(200, 0.183), 1);
}

TEST(PlaneRadiator, PlateAndFacade) {
    double rc = 1.206 * 342.9;
    Plate p{10, 5, 5, 0, 10};
    double W = power_from_level(100);
    EXPECT_NEAR(pressure_level(W * plate_pressure_factor(p, rc)), 71.56, 0.005);
    p.d = 100;
    double hemispherical = 100 - 10 * std::log10(2 * kPi * 1e4) + 10 * std::log10(rc / 400);
    EXPECT_NEAR(pressure_level(W * plate_pressure_factor(p, rc)), hemispherical, 0.02);
    EXPECT_NEAR(facade_level(93, 10, rc), 72.16, 0.005);
    EXPECT_NEAR(facade_power_level(facade_level(93, 10, rc), 10, rc), 100, 1e-9);
    // On the radiator the solid angle is a half space: p^2 = rho c W / (L H), the intensity W/(L H).
    p.d = 0;
    EXPECT_NEAR(W * plate_pressure_factor(p, rc), rc * W / 50, 1e-12);
    // On its edge there is no level.
    p.x = 0;
    EXPECT_FALSE(std::isfinite(pressure_level(W * plate_pressure_factor(p, rc))));
}
