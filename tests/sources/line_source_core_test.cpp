// Line sources: infinite incoherent and coherent lines, the finite line and the blend.
#include "app/sources/core/line_source_core.h"
#include "app/sources/core/simple_sources_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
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

double p2(const LineSource &s, double q) { return line_power(s, q) * line_pressure_factor(s); }
double Lp(const LineSource &s, double q) { return pressure_level(p2(s, q)); }

// p_rms^2 of a coherent line of volume velocity q per metre at distance r, as the sum of
// its monopoles j w rho q dx e^{-jkR} / (4 pi R): with x = r sinh u the sum is
// (j w rho q / (2 pi)) I, I = int_0^inf e^{-jkr cosh u} du, and turning the path of u down
// by pi/2 makes I = -j int_0^{pi/2} e^{-jkr cos t} dt + int_0^inf e^{-kr sinh v} dv, two
// smooth integrals (Simpson's rule). Nothing here is the program's.
double superposed_line_p2(double rho, double c, double f, double q, double r) {
    const double w = 2 * kPi * f, x = w / c * r;
    auto simpson = [](auto fn, double a, double b, int n) {
        double h = (b - a) / n;
        auto s = fn(a) + fn(b);
        for (int i = 1; i < n; ++i)
            s += (i % 2 ? 4.0 : 2.0) * fn(a + i * h);
        return s * (h / 3);
    };
    using C = std::complex<double>;
    C arc = simpson([x](double t) { return C(0, -1) * std::exp(C(0, -x * std::cos(t))); }, 0, kPi / 2, 20000);
    double tail = simpson([x](double v) { return C(std::exp(-x * std::sinh(v)), 0); }, 0, 12, 40000).real();
    double amp = w * rho * q / (2 * kPi) * std::abs(arc + tail);
    return amp * amp;
}

} // namespace

TEST(LineSource, WorkedExample) {
    LineSource s = line(LINE_INCOHERENT);
    EXPECT_NEAR(power_level(line_power(s, 0.01)), 100.43, 0.005);
    EXPECT_NEAR(Lp(s, 0.01), 84.56, 0.005);
    // the coherent line's own cylindrical wave (the monopole power over a cylinder gave 82.62)
    EXPECT_NEAR(Lp(line(LINE_COHERENT), 0.01), 84.94, 0.005);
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

TEST(LineSource, CoherentLineIsTheSumOfItsMonopoles) {
    // q = 0.005 m3/s per metre at r = 5 m, and closer in where the line's near field counts.
    for (double f : {100.0, 250.0, 1000.0}) {
        for (double r : {5.0, 0.5}) {
            LineSource s = line(LINE_COHERENT);
            s.k = wave_number(f, 342.9);
            s.r = r;
            double expected = superposed_line_p2(1.206, 342.9, f, 0.005, r);
            EXPECT_NEAR(p2(s, 0.005), expected, 1e-6 * expected) << f << " Hz, " << r << " m";
        }
        // Far from the line a typed power per metre spreads over the cylinder.
        LineSource s = line(LINE_COHERENT);
        s.k = wave_number(f, 342.9);
        s.r = 1000;
        EXPECT_NEAR(line_pressure_factor(s), 1.206 * 342.9 / (2 * kPi * 1000), 1e-4 * line_pressure_factor(s));
        // q and W belong together both ways; discrete sources are a line of q/D per metre.
        EXPECT_NEAR(line_strength(s, line_power(s, 0.005)), 0.005, 1e-15);
        s.r = 5;
        s.D = 0.5;
        s.discrete = true;
        EXPECT_NEAR(p2(s, 0.005), superposed_line_p2(1.206, 342.9, f, 0.01, 5), 1e-6 * p2(s, 0.005));
    }
}

TEST(LineSource, BlendIsContinuousAtBothBorders) {
    // The blended line moves from the coherent line of the same q to the finite line.
    const double q = 0.01;
    for (double L : {1.0, 5.0, 20.0, 60.0, 300.0}) {
        LineSource s = line(LINE_BLENDED);
        s.L = L;
        LineSource coherent = s, finite = s;
        coherent.type = LINE_COHERENT;
        finite.type = LINE_FINITE;
        for (double border : {0.1, 0.5}) {
            s.r = coherent.r = finite.r = border * L;
            double at = p2(s, q);
            double expected = p2(border == 0.1 ? coherent : finite, q);
            EXPECT_NEAR(at, expected, 1e-12 * expected) << L << " " << border;
            s.r = border * L * (border == 0.1 ? 0.999999 : 1.000001);
            EXPECT_NEAR(p2(s, q), at, 1e-5 * at) << L << " " << border;
        }
        // Halfway through the blend, the mean of the two.
        s.r = coherent.r = finite.r = 0.3 * L;
        EXPECT_NEAR(p2(s, q), 0.5 * (p2(coherent, q) + p2(finite, q)), 1e-12 * p2(s, q));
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
