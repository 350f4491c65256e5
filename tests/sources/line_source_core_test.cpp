// Line sources: infinite incoherent and coherent lines, the finite line and the blend.
#include "app/sources/core/line_source_core.h"
#include "app/sources/core/simple_sources_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace sources;

namespace {

constexpr double kPi = 3.14159265358979323846;

LineSource line(int type) {
    LineSource s;
    s.rho = 1.206;
    s.c = 342.9;
    s.k = wave_number(100, 342.9);
    s.r = 10;
    s.D = 1;
    s.L = 20;
    s.a1 = kPi / 4;
    s.a2 = -kPi / 4;
    s.type = type;
    return s;
}

double Lp(const LineSource &s, double q) { return pressure_level(line_power(s, q) * line_pressure_factor(s)); }

} // namespace

TEST(LineSource, WorkedExample) {
    LineSource s = line(LINE_INCOHERENT);
    EXPECT_NEAR(power_level(line_power(s, 0.01)), 100.43, 0.005);
    EXPECT_NEAR(Lp(s, 0.01), 84.56, 0.005);
    EXPECT_NEAR(Lp(line(LINE_COHERENT), 0.01), 82.60, 0.005);
    EXPECT_NEAR(line_strength(s, line_power(s, 0.01)), 0.01, 1e-15);
}

TEST(LineSource, IncoherentLineSumsItsSources) {
    // Sum of rho c W / (4 pi (r^2 + x^2)) over sources 0.5 m apart along a long line.
    LineSource s = line(LINE_INCOHERENT);
    s.D = 0.5;
    double sum = 0;
    for (int i = -2000000; i <= 2000000; ++i) {
        double x = i * s.D;
        sum += s.rho * s.c / (4 * kPi * (s.r * s.r + x * x));
    }
    EXPECT_NEAR(line_pressure_factor(s), sum, 1e-5 * sum);
}

TEST(LineSource, FiniteLineBetweenTheAxesIsTheInfiniteLine) {
    LineSource finite = line(LINE_FINITE);
    finite.a1 = kPi / 2;
    finite.a2 = -kPi / 2;
    EXPECT_NEAR(line_pressure_factor(finite), line_pressure_factor(line(LINE_INCOHERENT)), 1e-12);
}

TEST(LineSource, BlendIsContinuousAtBothBorders) {
    for (double L : {1.0, 5.0, 20.0, 60.0, 300.0}) {
        LineSource s = line(LINE_BLENDED);
        s.L = L;
        LineSource coherent = s, finite = s;
        coherent.type = LINE_COHERENT;
        finite.type = LINE_FINITE;
        for (double border : {0.1, 0.5}) {
            s.r = coherent.r = finite.r = border * L;
            double at = line_pressure_factor(s);
            double expected = line_pressure_factor(border == 0.1 ? coherent : finite);
            EXPECT_NEAR(at, expected, 1e-12 * expected) << L << " " << border;
            s.r = border * L * (border == 0.1 ? 0.999999 : 1.000001);
            EXPECT_NEAR(line_pressure_factor(s), at, 1e-5 * at) << L << " " << border;
        }
        // Halfway through the blend, the mean of the two.
        s.r = coherent.r = finite.r = 0.3 * L;
        EXPECT_NEAR(line_pressure_factor(s), 0.5 * (line_pressure_factor(coherent) + line_pressure_factor(finite)),
                    1e-12);
    }
}

TEST(LineSource, TotalPowerOfBothSpacings) {
    LineSource s = line(LINE_FINITE);
    EXPECT_DOUBLE_EQ(line_total_power(s, 0.5), 10.0); // continuous: W L
    s.discrete = true;
    s.D = 2;
    EXPECT_DOUBLE_EQ(line_total_power(s, 0.5), 5.5); // 11 sources
    EXPECT_DOUBLE_EQ(line_source_power(s, 5.5), 0.5);
}

TEST(LineSource, EndAnglesKeepTheLength) {
    double a2 = line_angle_below(10, 20, 30);
    EXPECT_NEAR(10 * std::tan(30 * kPi / 180) - 10 * std::tan(a2 * kPi / 180), 20, 1e-9);
    EXPECT_NEAR(line_angle_above(10, 20, a2), 30, 1e-9);
}

TEST(FieldRegion, Classification) {
    struct Case {
        double f, l, r;
        const char *text; // nullptr: no rule holds
    };
    const Case cases[] = {
        {100, 1, 10, "FAR FIELD"},
        {100, 1, 0.3, "HYDRODYNANIC NEAR FIELD"},
        {100, 1, 2, "TRANSITION: hydrodynamic/far field"},
        {1000, 1, 1, "GEOMETRIC NEAR FIELD"},
        {1000, 1, 5, "TRANSITION: geometric/far field"},
        {1000, 1, 20, "FAR FIELD"},
        {200, 1, 0.95, nullptr},
        {100, 0, 1, nullptr}, // no source, no region
    };
    for (const Case &c : cases) {
        double lambda = 342.9 / c.f;
        int rule = field_rule(2 * c.r / c.l, kPi * c.l / lambda);
        if (!c.text)
            EXPECT_EQ(rule, 0) << c.f << " " << c.r;
        else
            EXPECT_STREQ(field_text(rule), c.text) << c.f << " " << c.r;
    }
}
