// Single-number ratings against the standards' own examples and the search's edges.
#include "app/partitions/core/ratings_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

using namespace ratings_core;

namespace {

struct Curve {
    float tl[27] = {};
    explicit Curve(float flat = 0) { std::fill(tl, tl + 27, flat); }
    // Values from band `first` on.
    Curve &at(int first, std::initializer_list<float> values) {
        for (float v : values)
            tl[first++] = v;
        return *this;
    }
};

// The reference contours shifted to a rating (500 Hz reads the rating).
Curve stc_contour_at(float stc) {
    Curve c(0);
    for (int i = 7; i <= 22; ++i)
        c.tl[i] = stc_contour[i] + stc - 16;
    return c;
}
Curve rw_contour_at(float rw) {
    Curve c(0);
    for (int i = 6; i <= 21; ++i)
        c.tl[i] = rw_reference[i] + rw - 16;
    return c;
}

} // namespace

TEST(Rounding, HalvesGoUpward) {
    EXPECT_EQ(round_int(-1.5f), -1.0f);
    EXPECT_EQ(round_int(-1.6f), -2.0f);
    EXPECT_EQ(round_int(2.5f), 3.0f);
    EXPECT_EQ(round_int(30.45f), 30.0f);
    EXPECT_FLOAT_EQ(round_01(30.45f), 30.5f);
    EXPECT_FLOAT_EQ(round_01(-0.25f), -0.2f);
}

TEST(Ratings, FlatCurveRatesItsOwnLevel) {
    Curve flat(40);
    EXPECT_EQ(stc_third(flat.tl), 40);
    EXPECT_NEAR(oitc_third(flat.tl), 40.0, 0.002);
    for (int range = 0; range <= 4; ++range) {
        Rw r = rw_third(flat.tl, range);
        EXPECT_EQ(r.rw, 40) << range;
        EXPECT_EQ(r.c, 0) << range;
        EXPECT_EQ(r.ctr, 0) << range;
    }
    // In octaves five bands share the 10 dB: 1, 4 and 5 dB below the contour at 41.
    EXPECT_EQ(stc_octave(flat.tl), 41);
    EXPECT_EQ(rw_octave(flat.tl, 0).rw, 41);
}

TEST(Ratings, TopOfTheSearch) {
    // The plain-sum test ends STC at 236 dB; Rw has none.
    EXPECT_EQ(stc_third(Curve(236).tl), 188);
    EXPECT_EQ(stc_third(Curve(237).tl), -1);
    EXPECT_EQ(rw_third(Curve(237).tl, 0).rw, 188);
}

// ASTM E413 worked example (125 Hz to 4 kHz): 29 dB of deficiencies at STC 25, 40 at 26.
TEST(Ratings, AstmE413Example) {
    Curve c;
    c.at(7, {18, 18, 17, 17, 20, 21, 22, 23, 25, 26, 26, 25, 25, 26, 30, 31});
    EXPECT_EQ(stc_third(c.tl), 25);
}

// ISO 717-1 procedure by hand for TL 10 .. 30 dB (100 Hz to 3150 Hz): the reference at
// Rw 22 leaves 30 dB of unfavourable deviations (23 would leave 41); X_A = 19.66 dB and
// X_Atr = 18.04 dB with the range's spectra, so C = -2.34 -> -2 and Ctr = -3.96 -> -4.
TEST(Ratings, Iso717HandExample) {
    Curve c(0);
    c.at(6, {10, 11, 12, 13, 15, 18, 20, 20, 25, 22, 18, 15, 20, 25, 28, 30});
    Rw r = rw_third(c.tl, 0);
    EXPECT_EQ(r.rw, 22);
    EXPECT_EQ(r.c, -2);
    EXPECT_EQ(r.ctr, -4);
    Rw same = rw_third(c.tl, 2);
    EXPECT_EQ(same.c, r.c);
    EXPECT_EQ(same.ctr, r.ctr);
}

// ASTM E1332: the A-weighted source spectrum sums to 100.13 dB, so a flat 30 dB wall
// gives OITC 30.0; a 3 dB higher wall 3 dB more.
TEST(Ratings, AstmE1332FlatCurve) {
    EXPECT_NEAR(oitc_third(Curve(30).tl), 30.0, 0.002);
    EXPECT_NEAR(oitc_third(Curve(33).tl) - oitc_third(Curve(30).tl), 3.0, 1e-4);
    // Unrounded: 30.45 dB everywhere gives 30.45.
    EXPECT_NEAR(oitc_third(Curve(30.45f).tl), 30.45, 0.002);
}

TEST(Ratings, StcDeficiencyLimits) {
    // 8 dB below the STC 50 contour in one band passes, 9 dB does not.
    Curve c = stc_contour_at(50);
    c.tl[13] -= 8;
    EXPECT_EQ(stc_third(c.tl), 50);
    c.tl[13] -= 1;
    EXPECT_EQ(stc_third(c.tl), 49);
    // 2 dB below in all 16 bands is a sum of exactly 32: it passes; one more dB does not.
    Curve d = stc_contour_at(50);
    for (int i = 7; i <= 22; ++i)
        d.tl[i] -= 2;
    EXPECT_EQ(stc_third(d.tl), 50);
    d.tl[10] -= 1;
    EXPECT_EQ(stc_third(d.tl), 49);
}

TEST(Ratings, StcTakesWholeDecibels) {
    // 30.45 dB enters as 30: 9 below a contour of 39 fails; 30.5 enters as 31 and passes.
    Curve c = stc_contour_at(52); // 500 Hz at 52, 630 Hz at 53
    c.tl[13] = 52 - 8 - 1 + 0.45f;   // 43.45 -> 43: 9 below 52
    EXPECT_EQ(stc_third(c.tl), 51);
    c.tl[13] = 52 - 8 - 1 + 0.5f;    // 43.5 -> 44: 8 below
    EXPECT_EQ(stc_third(c.tl), 52);
}

TEST(Ratings, RwSumOfExactly32Passes) {
    Curve c = rw_contour_at(50);
    for (int i = 6; i <= 21; ++i)
        c.tl[i] -= 2;
    EXPECT_EQ(rw_third(c.tl, 0).rw, 50);
    // 14 bands 2 dB below, one 1.5 dB and one 2.45 dB below, which enters as 2.5: 32.0.
    Curve d = rw_contour_at(50);
    for (int i = 6; i <= 21; ++i)
        d.tl[i] -= 2;
    d.tl[8] += 0.5f;
    d.tl[13] = 47.45f;            // enters as 47.5: 2.5 below, 32.0 in all
    EXPECT_EQ(rw_third(d.tl, 0).rw, 50);
    d.tl[13] = 47.44f;            // 47.4: 32.1
    EXPECT_EQ(rw_third(d.tl, 0).rw, 49);
}

TEST(Ratings, OctaveSearchesAllowTen) {
    Curve c(0);
    float ref[9] = {0, 0, 0, 9, 16, 19, 20, 0, 0};
    for (int j = 2; j <= 6; ++j)
        c.tl[j] = ref[j] + 40 - 16 - 2; // 2 dB below the 40 contour: 10 in all
    EXPECT_EQ(stc_octave(c.tl), 40);
    EXPECT_EQ(rw_octave(c.tl, 0).rw, 40);
    c.tl[4] -= 1;
    EXPECT_EQ(stc_octave(c.tl), 39);
    EXPECT_EQ(rw_octave(c.tl, 0).rw, 39);
}

// Flat 40 dB with 10 dB at 50, 63 and 80 Hz. By hand with the ranges' bands and spectra
// (range 1: C -2.68, Ctr -12.33; range 3: C -2.24, Ctr -12.34; ranges 2 and 4 see none
// of the low bands: C and Ctr round to 0).
TEST(Ratings, RangesOfTheAdaptationTerms) {
    Curve c(40);
    c.at(3, {10, 10, 10});
    struct {
        int range;
        float c, ctr;
    } rows[] = {{0, 0, 0}, {1, -3, -12}, {2, 0, 0}, {3, -2, -12}, {4, 0, 0}};
    for (auto row : rows) {
        Rw r = rw_third(c.tl, row.range);
        EXPECT_EQ(r.rw, 40) << row.range;
        EXPECT_EQ(r.c, row.c) << row.range;
        EXPECT_EQ(r.ctr, row.ctr) << row.range;
    }
}
