// Sound in rooms and ISO 9613-1 air absorption against tables, textbook values and
// explicit image-source sums.
#include "app/propagation/core/air_absorption.h"
#include "app/rooms/core/room_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace room;

namespace {

constexpr double kPi = std::numbers::pi;
const double kLw = 100.0 + 10.0 * std::log10(415.0 / 400.0);  // Lw 100 dB with rho c = 415

double db(double e) { return kLw + 10.0 * std::log10(e); }

TEST(AirAbsorption, IsoTableAt20DegreesAnd70Percent) {
    // ISO 9613-1 Table 1, 101.325 kPa, 20 degrees C, 70 %, exact mid-band frequencies
    // 1000 x 10^(3k/10), dB/km to the table's rounding.
    const double table[8] = {0.090, 0.339, 1.13, 2.80, 4.98, 9.02, 22.9, 76.6};
    const double half[8] = {0.0005, 0.0005, 0.005, 0.005, 0.005, 0.005, 0.05, 0.05};
    for (int k = -4; k < 4; ++k) {
        float f = static_cast<float>(1000.0 * std::pow(10.0, 3.0 * k / 10.0));
        EXPECT_NEAR(air_absorption_equation(101325.0f, 20.0f, 70.0f, f), table[k + 4], half[k + 4]) << f;
    }
    EXPECT_NEAR(air_absorption_equation(101325.0f, 20.0f, 50.0f, 1000.0f), 4.66, 0.005);
    double dry = air_absorption_equation(101325.0f, 20.0f, 0.0f, 1000.0f);
    EXPECT_TRUE(std::isfinite(dry));
    EXPECT_GT(dry, 0.0);
    EXPECT_EQ(air_absorption_equation(101325.0f, 20.0f, 50.0f, 0.0f), 0.0);
}

TEST(AirAbsorption, AwayFromTwentyDegrees) {
    // ISO 9613-1 equations at 10 degrees C, 70 %, 101.325 kPa (by hand, with the standard's
    // saturation pressure -6.8346 (T01/T)^1.261 + 4.6151): 3.66 dB/km at 1 kHz, 9.70 at 2 kHz
    // and 9.66 at the exact mid-band 1995 Hz. Cooler air absorbs less at 1 kHz and more at
    // 2 kHz than at 20 degrees (4.98 and 9.04): the temperature terms of both relaxations count.
    EXPECT_NEAR(air_absorption_equation(101325.0f, 10.0f, 70.0f, 1000.0f), 3.66, 0.005);
    EXPECT_NEAR(air_absorption_equation(101325.0f, 10.0f, 70.0f, 2000.0f), 9.70, 0.005);
    EXPECT_NEAR(air_absorption_equation(101325.0f, 10.0f, 70.0f, 1995.26f), 9.66, 0.005);
    EXPECT_NEAR(air_absorption_equation(101325.0f, 10.0f, 70.0f, 8000.0f), 118.4, 0.05);
}

// A 10 x 8 x 3 m room, six surfaces of alpha 0.2 and six more of area 0 that must not count.
struct Box {
    float area[kSurfaces] = {80, 80, 30, 30, 24, 24, 0, 0, 0, 0, 0, 0};
    float alpha[kSurfaces] = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.9f, 1, 0.5f, 0.5f, 0.5f, 0.5f};
};

TEST(Reverberation, SabineAndEyringOfAUniformRoom) {
    Box b;
    Reverberation r = reverberation(b.area, b.alpha, 240, 342.9, 0);
    EXPECT_DOUBLE_EQ(r.area, 268);
    // 24 ln 10 V / (S c alpha) and -24 ln 10 V / (S c ln(1 - alpha)), 24 ln 10 = 55.262
    EXPECT_NEAR(r.t_sabine, 0.72162, 5e-6);
    EXPECT_NEAR(r.t_eyring, 0.64677, 5e-6);
    EXPECT_NEAR(r.t_millington, r.t_eyring, 1e-12);
    // all reflections equal: Kuttruff's correction q vanishes
    double l = std::log(0.8);
    EXPECT_NEAR(r.alpha_kuttruff, -l * (1 + 0.2 * l), 1e-7);
}

TEST(Reverberation, ClampsAndTheAirTerm) {
    Box b;
    b.alpha[0] = 1.0f;
    Reverberation r = reverberation(b.area, b.alpha, 240, 342.9, 0);
    EXPECT_NEAR(r.mean_sabine, (80 * 1.0 + 188 * 0.2) / 268, 1e-7);
    EXPECT_NEAR(r.mean_eyring, (80 * 0.95 + 188 * 0.2) / 268, 1e-7);
    EXPECT_NEAR(r.mean_millington, 1 - std::pow(0.05, 80.0 / 268) * std::pow(0.8, 188.0 / 268), 1e-7);
    EXPECT_TRUE(std::isfinite(r.t_eyring));
    // The air term 4 m V / S with m in 1/m: 10 dB/km is m = 10 / (1000 x 10 lg e).
    double m = 10.0 / (1000.0 * 10.0 * std::log10(std::exp(1.0)));
    EXPECT_NEAR(air_term(10.0, 240, 268), 4 * m * 240 / 268, 1e-6);
    Reverberation with_air = reverberation(b.area, b.alpha, 240, 342.9, 0.05);
    EXPECT_NEAR(with_air.mean_sabine, r.mean_sabine + 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(with_air.t_kuttruff, r.t_kuttruff);
}

TEST(SabineRoom, LevelsAndBackCalculations) {
    Levels l = sabine_levels(kLw, 1, 1, 4 * kPi);
    EXPECT_NEAR(l.lp, 96.16, 0.005);  // 100.16 + 10 lg(1/(4 pi) + 1/pi)
    // T60 -> alpha -> R, then R -> alpha -> T60 again
    double a = alpha_from_t60(200, 220, 342.9, 1.2);
    double R = room_constant_from_alpha(a, 220);
    EXPECT_NEAR(alpha_from_room_constant(R, 220), a, 1e-12);
    EXPECT_NEAR(t60_from_alpha(200, 220, 342.9, alpha_from_room_constant(R, 220)), 1.2, 1e-12);
    // a typed Lp gives back the level that reproduces it
    double corr = impedance_correction(415);
    double lw = lw_from_lp(88.0, 2, 3, 50, corr);
    EXPECT_NEAR(sabine_levels(lw + corr, 2, 3, 50).lp, 88.0, 1e-9);
    EXPECT_NEAR(room_constant_from_lr(sabine_levels(kLw, 2, 3, 50).lr, kLw), 50, 1e-9);
    // no room constant: no reverberant level, not a stale number
    EXPECT_TRUE(std::isinf(sabine_levels(kLw, 1, 1, 0).lr) || std::isnan(sabine_levels(kLw, 1, 1, 0).lr));
}

// Images of a point source at height zs between a floor (B, z = 0) and a ceiling (A, z = h),
// received at height zr and horizontal distance r: sum of reflection products / (4 pi d^2).
double flat_images(double A, double B, double h, double r, double zs, double zr) {
    double e = 0;
    for (int k = -2000; k <= 2000; ++k) {
        int n = std::abs(k);
        if (k != 0) {
            double z = 2.0 * k * h + zs;  // as many floor as ceiling reflections
            e += std::pow(A * B, n) / (r * r + (z - zr) * (z - zr));
        }
        double z = 2.0 * k * h - zs;  // one reflection more from the ceiling (k >= 1) or the floor
        double w = k >= 1 ? std::pow(A, k) * std::pow(B, k - 1) : std::pow(A, n) * std::pow(B, n + 1);
        e += w / (r * r + (z - zr) * (z - zr));
    }
    return e / (4 * kPi);
}

TEST(FlatRoom, SpecularSeriesIsTheImageSum) {
    for (double r : {2.0, 5.0, 20.0}) {
        double e = flat_room_energy(1, 0.5, 0.5, 3, r, 1);
        EXPECT_NEAR(db(e), db(flat_images(0.5, 0.5, 3, r, 1.5, 1.5)), 0.01) << r;
    }
    EXPECT_NEAR(db(flat_room_energy(1, 0.8, 0.3, 4, 6, 1)), db(flat_images(0.8, 0.3, 4, 6, 2, 2)), 0.01);
}

TEST(FlatRoom, WorkedExamples) {
    // Lw 100, A = B = 0.5, h = 3, q = 1, r = 5: Ld 75.2; a: 75.3, 78.3; b: 76.7, 79.0; c: 81.3, 82.2
    double d = 1 / (4 * kPi * 25);
    EXPECT_NEAR(db(d), 75.2, 0.05);
    const double lr[3] = {75.3, 76.7, 81.3}, lp[3] = {78.3, 79.0, 82.2};
    for (int c = 1; c <= 3; ++c) {
        double e = flat_room_energy(c, 0.5, 0.5, 3, 5, 1);
        EXPECT_NEAR(db(e), lr[c - 1], 0.05) << c;
        EXPECT_NEAR(db(d + e), lp[c - 1], 0.05) << c;
    }
    // r = 2 < h: the table, E = 0.467 / (9 pi)
    double e = flat_room_energy(3, 0.5, 0.5, 3, 2, 1);
    EXPECT_NEAR(e, 0.467 / (9 * kPi), 1e-7);
    EXPECT_NEAR(db(e), 82.3, 0.05);
    EXPECT_NEAR(db(e + 1 / (16 * kPi)), 85.8, 0.05);
}

TEST(FlatRoom, FittingTable) {
    EXPECT_FLOAT_EQ(interpolate_2d(0.3f, 0.7f), 0.399f);
    EXPECT_NEAR(interpolate_2d(0.2f, 0.9f), 0.390f, 1e-6);
    EXPECT_NEAR(interpolate_2d(0.4f, 0.6f), 0.439f, 1e-6);
    EXPECT_NEAR(interpolate_2d(0.95f, 0.5f), 0.82525f, 1e-6);
}

TEST(FlatRoom, SeriesEndsForEveryCoefficient) {
    // A or B = 0: one reflection only, from the other surface
    EXPECT_NEAR(flat_room_energy(1, 0.0, 0.6, 3, 5, 1), 0.6 / (25 + 9) / (4 * kPi), 1e-12);
    EXPECT_NEAR(flat_room_energy(1, 0.6, 0.0, 3, 5, 1), 0.6 / (25 + 9) / (4 * kPi), 1e-12);
    EXPECT_EQ(flat_room_energy(1, 0.0, 0.0, 3, 5, 1), 0.0);
    EXPECT_LE(flat_series_terms(), 2);
    // A B > 1: the series diverges, the reflected energy is infinite
    EXPECT_TRUE(std::isinf(flat_room_energy(1, 1.2, 0.9, 3, 5, 1)));
    // A B = 1 still converges
    double e = flat_room_energy(1, 1.0, 1.0, 3, 5, 1);
    EXPECT_TRUE(std::isfinite(e));
    EXPECT_LT(flat_series_terms(), 100000);
}

// Images of a source on the axis of a corridor a wide and b high with walls of reflection
// rho: the image (i, j) has |i| + |j| reflections.
double corridor_images(double rho, double a, double b, double x) {
    double s = 0;
    for (int i = -300; i <= 300; ++i)
        for (int j = -300; j <= 300; ++j) {
            if (i == 0 && j == 0) continue;
            s += std::pow(rho, std::abs(i) + std::abs(j)) / ((i * a) * (i * a) + (j * b) * (j * b) + x * x);
        }
    return s / (4 * kPi);
}

TEST(LongRoom, SpecularLatticeIsTheImageSum) {
    LongTerms t = long_room_terms(1, 0.5, 4, 3, 4, 10);
    EXPECT_NEAR(db(t.reflected), db(corridor_images(0.5, 4, 3, 10)), 0.01);
    t = long_room_terms(1, 0.9, 2, 5, 4, 30);
    EXPECT_NEAR(db(t.reflected), db(corridor_images(0.9, 2, 5, 30)), 0.01);
}

TEST(LongRoom, WorkedExamples) {
    // Lw 100, rho 0.5, a 4, b 3, d 4, x 10. The reflected level of case b is 80.15 dB by
    // summing the series to convergence (80.2 in the published example).
    struct Want {
        double ld, lr, lp;
    };
    const Want want[4] = {{69.2, 76.1, 76.9}, {78.1, 80.15, 82.3}, {78.1, 78.5, 81.3}, {69.2, 74.4, 75.6}};
    for (int c = 1; c <= 4; ++c) {
        LongTerms t = long_room_terms(c, 0.5, 4, 3, 4, 10);
        EXPECT_NEAR(db(t.direct), want[c - 1].ld, 0.05) << c;
        EXPECT_NEAR(db(t.reflected), want[c - 1].lr, 0.05) << c;
        EXPECT_NEAR(db(t.direct + t.reflected), want[c - 1].lp, 0.05) << c;
    }
}

TEST(LongRoom, NoReflectionAndTheUpperLimit) {
    for (int c : {1, 2}) {
        LongTerms t = long_room_terms(c, 0.0, 4, 3, 4, 10);
        EXPECT_EQ(t.reflected, 0.0) << c;
        EXPECT_LE(long_series_groups(), 2);
        Levels l = levels(kLw, t.direct, t.reflected);
        EXPECT_TRUE(std::isinf(l.lr));
        EXPECT_DOUBLE_EQ(l.lp, l.ld);
    }
    LongTerms t = long_room_terms(1, kMaxLongRho, 4, 3, 4, 10);
    EXPECT_TRUE(std::isfinite(t.reflected));
    EXPECT_LT(long_series_groups(), 2000);
}

TEST(Measurement, ReverberationAndLevelMethods) {
    EXPECT_NEAR(absorption_exact(200, 220, 10, 342.9, 2.0, 1.5), 0.611, 0.0005);
    EXPECT_NEAR(absorption_standard(200, 220, 10, 342.9, 2.0, 1.5), 0.538, 0.0005);
    // ISO 354: A = 55.3 V / (c T); the sample's coefficient is (A2 - A1) / Sm
    auto A = [](double t) { return 55.3 * 200 / (342.9 * t); };
    EXPECT_NEAR(absorption_standard(200, 220, 10, 342.9, 2.0, 1.5), (A(1.5) - A(2.0)) / 10, 1e-12);
    LevelMethod m = absorption_level_method(220, 10, 100, 90, 89.5);
    EXPECT_NEAR(m.mean_old, 0.154, 0.0005);
    EXPECT_NEAR(m.mean_new, 0.169, 0.0005);
    EXPECT_NEAR(m.alpha, 0.497, 0.0005);
}

TEST(Empirical, FormsAndShapes) {
    Empirical e = empirical(30, 5, 4, 0.1, 0.2, 0.3);
    EXPECT_EQ(e.shape, LONG);
    EXPECT_DOUBLE_EQ(e.volume, 600);
    EXPECT_DOUBLE_EQ(e.area, 580);
    EXPECT_NEAR(e.fitzroy, 0.655, 0.0005);
    EXPECT_NEAR(e.square_root, 1.756, 0.0005);
    EXPECT_NEAR(e.cube_root, 1.455, 0.0005);
    EXPECT_NEAR(e.kuttruff, 0.592, 0.0005);
    e = empirical(10, 8, 3, 0.1, 0.2, 0.3);
    EXPECT_EQ(e.shape, NEITHER);
    EXPECT_NEAR(e.fitzroy, 0.627, 0.0005);
    EXPECT_NEAR(e.kuttruff, 0.534, 0.0005);
    EXPECT_EQ(empirical(12, 4, 4, 0.1, 0.2, 0.3).shape, NEITHER);  // exactly three times: strict
    EXPECT_EQ(empirical(100, 10, 1, 0.1, 0.2, 0.3).shape, FLAT);   // long and flat: flat
    EXPECT_EQ(empirical(30, 20, 4, 0.1, 0.2, 0.3).shape, FLAT);
    EXPECT_EQ(empirical(5, 40, 4, 0.1, 0.2, 0.3).shape, LONG);
}

}  // namespace
