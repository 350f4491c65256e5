// Radiation efficiency of a rectangular plate against its textbook limits.
#include "app/sources/core/radiation_efficiency.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float c = 342.9f;
// 12.5 mm gypsum board, 3 m x 3 m: fc 2798.5 Hz, cL 1853.1 m/s, f11 = 2.33 Hz.
constexpr float fc = 2798.54f, cL = 1853.12f, a = 3, b = 3, h = 0.0125f;

float sigma(float f, int edge = 1) {
    return sigma_cal(f, fc, cL, a, b, h, 0, edge, c);
}

// The first mode of the simply supported plate, (pi / 2) sqrt(B / m) (1/a^2 + 1/b^2) with
// sqrt(B / m) = cL h / sqrt(12).
double f11(int edge = 1) {
    double f = std::acos(-1.0) / 2 * cL * h / std::sqrt(12.0) * (1 / (a * a) + 1 / (b * b));
    return edge == 1 ? f : f * 1.83;
}

double piston(double f) {
    return 4.0 * a * b * f * f / (double(c) * c);
}

} // namespace

TEST(RadiationEfficiency, FarAboveCoincidenceTendsToOne) {
    EXPECT_NEAR(sigma(4 * fc), 1.0 / std::sqrt(0.75), 1e-4); // 1.1547
    EXPECT_NEAR(sigma(100 * fc), 1.005, 1e-3);
}

TEST(RadiationEfficiency, CoincidenceBandAndCap) {
    double at_fc = std::sqrt(a * fc / c) + std::sqrt(b * fc / c); // 9.9, capped at 2
    EXPECT_FLOAT_EQ(sigma(0.99f * fc), float(std::min(at_fc, 2.0)));
    EXPECT_FLOAT_EQ(sigma(1.01f * fc), 2.0f);
    EXPECT_FLOAT_EQ(sigma(1.0101f * fc), 2.0f); // 1/sqrt(1 - fc/f) = 10 there
    // A narrow strip radiates less than 2 at coincidence.
    float strip = sigma_cal(fc, fc, cL, 0.01f, 0.02f, h, 0, 1, c);
    EXPECT_NEAR(strip, std::sqrt(0.01 * fc / c) + std::sqrt(0.02 * fc / c), 1e-5);
}

TEST(RadiationEfficiency, ContinuousAtTheFirstMode) {
    double f = f11();
    EXPECT_NEAR(sigma(float(f)), piston(f), 1e-6 * piston(f) + 1e-9);
    EXPECT_NEAR(sigma(float(f * 0.9999)), piston(f), 1e-3 * piston(f));
    EXPECT_NEAR(sigma(float(f * 1.0001)), piston(f), 1e-3 * piston(f));
    // The piston range ends at the exact first mode (a rounded 0.453 cL h would end it
    // 0.1 % early).
    double below = f * 0.9995;
    EXPECT_NEAR(sigma(float(below)), piston(below), 1e-6 * piston(below));
}

TEST(RadiationEfficiency, BelowTheFirstModeGrowsWithFrequencySquared) {
    EXPECT_NEAR(sigma(1.0f) / sigma(0.5f), 4.0, 1e-4);
    EXPECT_NEAR(sigma(1.0f), piston(1.0), 1e-9);
}

TEST(RadiationEfficiency, ClampedEdgesRaiseTheFirstModeAndDoubleTheEdgeTerm) {
    // Between the two first modes the clamped plate is still a piston.
    float f = float(1.5 * f11());
    EXPECT_NEAR(sigma(f, 2), piston(f), 1e-9);
    EXPECT_GT(std::fabs(sigma(f, 1) - piston(f)), 0.01 * piston(f));
    // Well between 2 f11 and fc both use the edge-and-corner term, doubled when clamped.
    EXPECT_NEAR(sigma(500, 2), 2 * sigma(500, 1), 1e-6);
    EXPECT_DOUBLE_EQ(clamped_mode_factor(1), 1.83);
    EXPECT_DOUBLE_EQ(clamped_mode_factor(0.5), 1.83);
    EXPECT_NEAR(clamped_mode_factor(2.5), 2.05, 1e-12);
    EXPECT_DOUBLE_EQ(clamped_mode_factor(12), 2.26);
}

TEST(RadiationEfficiency, SmallThickPlateIsAPistonUpToCoincidence) {
    // 0.3 m square, 50 mm steel-like: f11 far above fc.
    float ff = 1000, speed = 5000, side = 0.3f, hh = 0.05f;
    double first = 0.45345 * speed * hh * 2 / (side * side);
    ASSERT_GT(first, 0.99 * ff);
    float s = sigma_cal(500, ff, speed, side, side, hh, 0, 1, c);
    EXPECT_NEAR(s, 4 * side * side * 500.0 * 500.0 / (c * c), 1e-6);
}

// First mode between fc/2 and 0.99 fc: below 0.99 fc the piston value, never above the
// coincidence value.
TEST(RadiationEfficiency, FirstModeJustBelowCoincidence) {
    float ff = 1000, side = 0.3f, hh = 0.01f;
    float speed = float(700 / (0.45345 * hh * 2 / (side * side))); // f11 = 700 Hz
    double coincidence = 2 * std::sqrt(side * ff / c);
    float low = sigma_cal(100, ff, speed, side, side, hh, 0, 1, c);
    EXPECT_NEAR(low, 4 * side * side * 100.0 * 100.0 / (c * c), 1e-6);
    float high = sigma_cal(980, ff, speed, side, side, hh, 0, 1, c);
    EXPECT_NEAR(high, std::min(4 * side * side * 980.0 * 980.0 / (c * c), coincidence), 1e-6);
    EXPECT_LE(high, coincidence + 1e-6);
}

TEST(RadiationEfficiency, StudsLengthenTheRadiatingEdge) {
    // Without studs (a huge spacing) the stud form is the plain plate whose cL h is
    // sqrt(12) c^2 / (2 pi fc), the homogeneous plate of that critical frequency.
    float cl_h = float(std::sqrt(12.0) * c * c / (2 * std::acos(-1.0) * fc));
    for (float f : {50.0f, 500.0f, 2000.0f, 6000.0f}) {
        float plain = sigma_cal(f, fc, cl_h / h, a, b, h, 0, 1, c);
        EXPECT_NEAR(sigma_cal_plus_stud(f, fc, a, b, 1e9f, c), plain, 1e-6 * plain + 1e-9) << f;
    }
    // Studs at 0.6 m add 2 a b / s = 30 m of edge to the 12 m perimeter below coincidence.
    EXPECT_GT(sigma_cal_plus_stud(1000, fc, a, b, 0.6f, c),
              2.0f * sigma_cal_plus_stud(1000, fc, a, b, 1e9f, c));
    EXPECT_LE(sigma_cal_plus_stud(1000, fc, a, b, 0.001f, c), 2.0f);
}

TEST(RadiationEfficiency, StudFormFirstModeFromTheCriticalFrequency) {
    // cL h = sqrt(12) c^2 / (2 pi fc) in (pi / (4 sqrt 3)) cL h (1/a^2 + 1/b^2) leaves
    // f11 = c^2 / (4 fc) (1/a^2 + 1/b^2): 1.0 m x 0.6 m, fc 2500 Hz: 44.42 Hz.
    // Just below it the leaf is a piston; the rounded 0.453 x 0.55 = 0.249 ended that 0.3 %
    // early.
    const float fc1 = 2500, a1 = 1.0f, b1 = 0.6f;
    double first = double(c) * c / (4 * fc1) * (1 / (a1 * a1) + 1 / (b1 * b1));
    ASSERT_NEAR(first, 44.419, 0.001);
    double f = first * 0.999;
    double p = 4.0 * a1 * b1 * f * f / (double(c) * c);
    EXPECT_NEAR(sigma_cal_plus_stud(float(f), fc1, a1, b1, 1e9f, c), p, 1e-6 * p);
}
