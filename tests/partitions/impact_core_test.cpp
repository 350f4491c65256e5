// Impact ratings (ASTM E989 IIC, ISO 717-2 weighted levels and CI) and the room terms.
#include "app/partitions/core/impact_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace impact_core;

namespace {

struct Levels {
    float l[27] = {};
    explicit Levels(float v) { std::fill(l, l + 27, v); }
};

} // namespace

// Ln = 60 dB in every band. IIC: the 8 dB limit at 3150 Hz decides (contour 42 + 10), the
// deficiencies then sum to 15 dB: IIC 40. Ln,w: 30 dB of unfavourable deviations at the
// contour raised by 6, 35 dB at 5: 66. CI = 10 lg 15 + 60 - 66 - 15 = -9.24 (100 Hz to
// 2.5 kHz) and 10 lg 18 + 60 - 81 = -8.45 from 50 Hz.
TEST(Impact, FlatSixtyInThirdOctaves) {
    Levels ln(60);
    EXPECT_EQ(iic_third(ln.l), 40);
    Weighted w = weighted_third(ln.l, 4);
    EXPECT_EQ(w.level, 66);
    EXPECT_NEAR(w.ci, -9.24, 0.005);
    EXPECT_NEAR(weighted_third(ln.l, 1).ci, -8.45, 0.005);
}

// ISO 717-2 in octaves: the reference values 67, 67, 65, 62, 49 dB (125 Hz..2 kHz) are
// shifted until the unfavourable deviations sum to no more than 10 dB, and the rating is
// the shifted value at 500 Hz less 5 dB. Octaves at 60 dB: 2 kHz alone reaches the 10.0 dB
// sum at shift +1 (50 dB): 65 + 1 - 5 = 61; CI = 60 + 10 lg 5 - 61 - 15 = -9.01.
TEST(Impact, FlatSixtyInOctaves) {
    Levels ln(60);
    Weighted w = weighted_octave(ln.l, 2);
    EXPECT_EQ(w.level, 61);
    EXPECT_NEAR(w.ci, -9.01, 0.005);
    EXPECT_NEAR(weighted_octave(ln.l, 1).ci, 10 * std::log10(6.0) + 60 - 61 - 15, 0.005);
}

// The octave rating of a spectrum equals its one-third-octave rating where the spectrum is
// smooth: 60 dB in every third is 64.77 dB per octave, and both rate 66 (2 kHz: 64.8 dB
// against 49 + 6 = 55, 9.8 dB). Octave Ln 65, 68, 70, 73, 76, 76, 72 dB (63 Hz..4 kHz):
// 2 kHz 76 against 49 + 17 = 66 is 10 dB, so 65 + 17 - 5 = 77; the 125 Hz..2 kHz sum is
// 80.64 dB, CI = 80.64 - 77 - 15 = -11.36.
TEST(Impact, OctaveRatingMatchesThirds) {
    Levels oct(64.77f);
    EXPECT_EQ(weighted_octave(oct.l, 2).level, weighted_third(Levels(60).l, 4).level);
    EXPECT_EQ(weighted_octave(oct.l, 2).level, 66);
    Levels ln(0);
    const float spectrum[7] = {65, 68, 70, 73, 76, 76, 72};
    std::copy(spectrum, spectrum + 7, ln.l + 1);
    Weighted w = weighted_octave(ln.l, 2);
    EXPECT_EQ(w.level, 77);
    EXPECT_NEAR(w.ci, -11.36, 0.005);
}

TEST(Impact, LimitsOfTheSearch) {
    // The contour at IIC 50 (shift 0), one band 8 dB above it passes, 9 dB does not.
    Levels ln(0);
    for (int k = 6; k <= 21; ++k)
        ln.l[k] = contour_third[k];
    ln.l[13] += 8;
    EXPECT_EQ(iic_third(ln.l), 50);
    ln.l[13] += 1;
    EXPECT_EQ(iic_third(ln.l), 49);
    // 2 dB above in all 16 bands: a sum of exactly 32.0 passes.
    Levels two(0);
    for (int k = 6; k <= 21; ++k)
        two.l[k] = contour_third[k] + 2;
    EXPECT_EQ(iic_third(two.l), 50);
    EXPECT_EQ(weighted_third(two.l, 4).level, 60);
    two.l[10] += 0.1f;
    EXPECT_EQ(weighted_third(two.l, 4).level, 61);
    // Octaves: exactly 10.0 passes.
    Levels oct(0);
    for (int m = 2; m <= 6; ++m)
        oct.l[m] = contour_octave[m] + 2;
    EXPECT_EQ(weighted_octave(oct.l, 2).level, 60);
    // Bands outside the rating never change it.
    Levels outside = two;
    outside.l[3] = outside.l[4] = outside.l[5] = outside.l[22] = outside.l[23] = 200;
    EXPECT_EQ(iic_third(outside.l), iic_third(two.l));
    EXPECT_EQ(weighted_third(outside.l, 4).level, weighted_third(two.l, 4).level);
    EXPECT_NE(weighted_third(outside.l, 1).ci, weighted_third(two.l, 1).ci);
    EXPECT_EQ(weighted_third(outside.l, 4).ci, weighted_third(two.l, 4).ci);
}

// The reference curves are shifted as far as the levels require. A flat spectrum of L dB
// rates Ln,w = L + 6 in thirds, L + 1 in octaves and IIC = 100 - L wherever it lies (60 dB:
// 66, 61 and 40, above): -20 dB in every third rates -14 and -25 dB octaves -24 (the search
// that began at a shift of -72 stopped both at -12, and IIC at 122), 250 dB rates 256, 251
// and IIC -150 (the search ended at +171 and gave 111 and -1).
TEST(Impact, VeryQuietAndVeryLoudFloors) {
    for (float level : {-100.0f, -25.0f, -20.0f, 60.0f, 250.0f, 1e6f}) {
        Levels ln(level);
        EXPECT_EQ(weighted_third(ln.l, 4).level, level + 6) << level;
        EXPECT_EQ(weighted_octave(ln.l, 2).level, level + 1) << level;
        EXPECT_EQ(iic_third(ln.l), 100 - level) << level;
    }
    // Huge levels stay bounded and quick; a level that is no number gives no rating.
    Levels huge(1e30f);
    EXPECT_NEAR(weighted_third(huge.l, 4).level, 1e30, 1e24);
    EXPECT_NEAR(iic_third(huge.l), -1e30, 1e24);
    Levels bad(60);
    bad.l[12] = std::nanf("");
    EXPECT_EQ(weighted_third(bad.l, 4).level, 111);
    EXPECT_EQ(iic_third(bad.l), -1);
    bad.l[12] = 60;
    bad.l[4] = INFINITY;
    EXPECT_EQ(weighted_octave(bad.l, 2).level, 111);
}

TEST(Impact, WholeDecibelsRoundHalvesToEven) {
    EXPECT_EQ(round_even(60.5), 60);
    EXPECT_EQ(round_even(61.5), 62);
    EXPECT_EQ(round_even(-0.5), 0);
    // 8.5 dB above the contour in one band is 8 after rounding: it passes.
    Levels ln(0);
    for (int k = 6; k <= 21; ++k)
        ln.l[k] = contour_third[k];
    ln.l[13] += 8.5f;
    EXPECT_EQ(iic_third(ln.l), 50);
}

// A 5 m x 4 m x 3 m room: S = 94 m2, V = 60 m3; T60 = 1 s gives Sabine's
// alpha = 24 ln 10 V / (c T60 S) = 0.10287 (ASTM E2235's 0.9210 = 0.4 ln 10); Lp = 70 dB gives Ln = 70 + 10 lg(0.1 alpha S) = 69.85 and LnT = 70 - 10 lg 2 =
// 66.99. NR = 40 dB with alpha 0.2, S 100 m2, Sw 10 m2: TL = NR + 10 lg(Sw / A) with the
// equivalent absorption area A = alpha S = 20 m2 (ISO 16283-1, ASTM E336): 40 - 3.01 dB.
TEST(Impact, RoomTerms) {
    double alpha = sabine_alpha(60, 1.0, 94, 342.9);
    EXPECT_NEAR(alpha, 0.10287, 5e-6);
    EXPECT_NEAR(normalised_level(70, alpha, 94), 69.85, 0.005);
    EXPECT_NEAR(standardised_level(70, 1.0), 66.99, 0.005);
    EXPECT_NEAR(airborne_tl(40, 0.2, 100, 10), 36.99, 0.005);
}
