// The sound power methods against hand values and the standards' own relations.
#include "app/sources/core/radiation_efficiency.h"
#include "app/sources/core/soundpower_core.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRhoC = 415.0; // the values below are worked at rho c = 415 Pa s/m
} // namespace

TEST(PowerMethods, FreeFieldOnIso3744Hemisphere) {
    // r = 4 m, K = 8 dB: 75 + 20 lg 4 + 8 = 95.04 dB; 10 lg(2 pi r^2) = 20.02 dB is the
    // exact hemisphere term the rounded K approximates.
    EXPECT_NEAR(power::free_field(75, 4, 8), 95.04, 0.005);
    EXPECT_NEAR(10 * std::log10(2 * kPi * 16), 20.02, 0.005);
    EXPECT_DOUBLE_EQ(power::free_field(70, 1, 11), 81);
}

TEST(PowerMethods, TwoSurfacesFromThePressureDifference) {
    // p1^2 - p2^2 = rho c W (1/S1 - 1/S2): S1 4 m2 at 90 dB, S2 16 m2 at 86 dB.
    double p1 = 4e-10 * std::pow(10.0, 9.0), p2 = 4e-10 * std::pow(10.0, 8.6);
    double w = (p1 - p2) / (kRhoC * (1.0 / 4 - 1.0 / 16));
    EXPECT_NEAR(10 * std::log10(w / 1e-12), 94.905, 0.001);
    power::TwoSurfaceResult r = power::two_surfaces(4, 90, 16, 86, kRhoC);
    EXPECT_NEAR(r.lw, 94.905, 0.001);
    EXPECT_FALSE(r.levels_bad);
    EXPECT_FALSE(r.areas_bad);
    EXPECT_TRUE(power::two_surfaces(4, 86, 16, 86, kRhoC).levels_bad);
    EXPECT_FALSE(std::isfinite(power::two_surfaces(4, 86, 16, 86, kRhoC).lw));
    EXPECT_TRUE(power::two_surfaces(16, 90, 16, 86, kRhoC).areas_bad);
}

TEST(PowerMethods, NearFieldRuleOneEqualsTwoSurfaces) {
    double k1 = power::nearfield_k1_two_surfaces(90, 86, 4, 16);
    EXPECT_NEAR(power::nearfield_level(90, 4, k1, 0, kRhoC), power::two_surfaces(4, 90, 16, 86, kRhoC).lw, 1e-9);
    // Rule 2: 10 lg(1 + 4 S (1 - a)/(Sv a)) = 10 lg 1.5.
    EXPECT_NEAR(power::nearfield_k1_absorption(50, 0.5, 400), 1.761, 0.001);
}

TEST(PowerMethods, NearFieldThresholdsAreStrict) {
    struct Case {
        double s, s0, k2;
    } k2_cases[] = {{1.09, 1, 3}, {1.1, 1, 2}, {1.4, 1, 1}, {2.49, 1, 1}, {2.5, 1, 0}};
    for (const Case &c : k2_cases)
        EXPECT_EQ(power::nearfield_k2(c.s, c.s0), c.k2) << c.s;
    struct Volume {
        double v;
        int kind;
        double k1;
    } v_cases[] = {{49, 0, 3}, {50, 0, 2}, {90, 0, 1}, {3000, 0, 0}, {99, 1, 3}, {100, 1, 2}, {200, 1, 1}, {600, 1, 0}};
    for (const Volume &c : v_cases)
        EXPECT_EQ(power::nearfield_k1_volume(c.v, 1, c.kind), c.k1) << c.v << " " << c.kind;
}

TEST(PowerMethods, AbsoluteMethodAndLowestFrequency) {
    // T 2 s, V 200 m3, S 220 m2, 1 kHz, 80 dB at c 342.9 m/s.
    EXPECT_NEAR(power::reverberation_absolute(80, 2, 200, 220, 1000, 342.9, kRhoC), 86.09, 0.005);
    EXPECT_NEAR(power::lowest_frequency(3, 200, 2, 342.9), 200, 1e-9);
    EXPECT_NEAR(power::lowest_frequency(1, 1.3, 2, 342.9), 342.9, 1e-9);
    EXPECT_NEAR(power::lowest_frequency(2, 4.6, 2, 342.9), 342.9, 1e-9);
}

TEST(PowerMethods, ReferenceSourceAtItsFreeFieldLevelIsTheFreeFieldConversion) {
    double lwr = 90, r1 = 2;
    double lpf = lwr - 10 * std::log10(2 * kPi * r1 * r1) + 10 * std::log10(kRhoC / 400);
    for (int q = 0; q < 4; ++q) {
        power::ReferenceResult r = power::reference_source(lwr, lpf, 80, r1, 3, q, kRhoC);
        double Q = std::pow(2.0, q);
        EXPECT_NEAR(r.lw, 80 + 10 * std::log10(4 * kPi * 9 / Q) - 10 * std::log10(kRhoC / 400), 1e-9);
        EXPECT_FALSE(r.ref_too_small);
    }
    EXPECT_TRUE(power::reference_source(lwr, lpf - 0.1, 80, r1, 3, 1, kRhoC).ref_too_small);
}

TEST(PowerMethods, VibrationAndAveraging) {
    // ISO/TS 7849-1 form: v 1 mm/s, S 1.5 m2, sigma 1 -> 87.76 dB.
    EXPECT_NEAR(power::vibration_level(1e-3, 1.5, 1), 87.76, 0.005);
    float same[30];
    for (float &l : same) l = 73.4f;
    for (int n : {1, 7, 30})
        EXPECT_NEAR(power::average_level(same, n), 73.4, 1e-5);
    EXPECT_NEAR(power::surface_level(80, 10), 90, 1e-12);
}

TEST(PowerMethods, PlateRadiationEfficiencyWithClampedEdges) {
    // Clamped edges raise the first mode by F(r) (1.83 square, 2.26 long strips) and double
    // the efficiency between 2 f11 and coincidence.
    const float c = 342.9f, cl = 5100, h = 0.003f, fc = 0.551f * c * c / (cl * h);
    float simple = sigma_cal(500, fc, cl, 1, 1, h, 0, 1, c), clamped = sigma_cal(500, fc, cl, 1, 1, h, 0, 2, c);
    EXPECT_NEAR(clamped / simple, 2.0, 1e-5);
    EXPECT_NEAR(clamped_mode_factor(1), 1.83, 1e-9);
    EXPECT_NEAR(clamped_mode_factor(12), 2.26, 1e-9);
}

TEST(Rayleigh, CompactElementInABaffle) {
    // 0.5 m2 at 1 mm/s, 1 kHz: rho c k^2 (vS)^2 / (2 pi) with rho 1.206, c 342.9.
    double k = 2 * kPi * 1000 / 342.9;
    double w = 1.206 * 342.9 * k * k * 0.25e-6 / (2 * kPi);
    EXPECT_NEAR(power::compact_element_power(1000, 1e-3, 0.5, 1.206, 342.9), w, w * 1e-12);
    double l = power::power_level(w);
    EXPECT_NEAR(l, 97.42, 0.005);
    EXPECT_NEAR(power::power_level(power::compact_element_power(1000, 1e-3, 1.0, 1.206, 342.9)) - l, 6.02, 0.005);
    double three[3] = {l, l, l};
    EXPECT_NEAR(power::level_sum(three, 3) - l, 4.77, 0.005);
}
