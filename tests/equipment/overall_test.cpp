// Overall levels and band helpers against hand calculations.
#include "app/equipment/core/overall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Overall, NineEqualOctavesAndTheirAWeighting) {
    float zero[9] = {}, a[9];
    float lin = 0, la = 0;
    EXPECT_EQ(splest_overall(zero, a, &lin, &la), 1);
    EXPECT_NEAR(lin, 9.54, 0.005);  // 10 lg 9
    EXPECT_NEAR(la, 6.99, 0.005);   // 10 lg sum 10^(A/10) with the rounded weights
    EXPECT_FLOAT_EQ(a[0], -39.4f);
    EXPECT_FLOAT_EQ(a[7], 1.0f);
    // a band far below the others contributes nothing
    float one[9] = {-400, 80, -400, -400, -400, -400, -400, -400, -400};
    splest_overall(one, a, &lin, &la);
    EXPECT_NEAR(lin, 80.0, 1e-4);
    EXPECT_NEAR(la, 80 - 26.2, 1e-4);
}

TEST(Overall, ThirdOctavesUseTheirOwnWeights) {
    float l[27], a[27];
    for (float& v : l)
        v = 50;
    float lin = 0, la = 0;
    splest_overall_third(l, a, &lin, &la);
    EXPECT_NEAR(lin, 50 + 10 * std::log10(27.0), 1e-4);
    EXPECT_FLOAT_EQ(a[0], 50 - 44.7f);  // 25 Hz
    EXPECT_FLOAT_EQ(a[16], 50.0f);      // 1 kHz
    EXPECT_FLOAT_EQ(a[26], 50 - 2.5f);  // 10 kHz
}

TEST(Overall, SixtyThreeHertzToEightKilohertzAWeighted) {
    float l[8] = {80, 80, 80, 80, 80, 80, 80, 80};
    EXPECT_NEAR(splest_overall_63_8k(l), 86.987, 0.002);
    float only_1k[8] = {-400, -400, -400, -400, 70, -400, -400, -400};
    EXPECT_NEAR(splest_overall_63_8k(only_1k), 70.0, 1e-4);
}

TEST(Overall, EnergyMeanAndMinimum) {
    float ten[10];
    for (float& v : ten)
        v = 63.7f;
    EXPECT_NEAR(sum_db(ten, 10), 63.7, 1e-4);
    // the divisor is 10 whatever the count
    EXPECT_NEAR(sum_db(ten, 1), 63.7 - 10, 1e-4);
    EXPECT_EQ(min_zol(2, 3), 2);
    EXPECT_EQ(min_zol(3, 2), 2);
    // a tie gives the first argument
    EXPECT_FALSE(std::signbit(min_zol(0.0f, -0.0f)));
    EXPECT_TRUE(std::signbit(min_zol(-0.0f, 0.0f)));
}

TEST(Overall, SmoothSpectrumPeaksInTheBandOfItsPeakFrequency) {
    float out[9];
    EXPECT_EQ(smooth_fig_11_2(1000, 100, out), 9);
    const float expected[9] = {72.3f, 78.7f, 84.6f, 89.6f, 93.2f, 94.6f, 93.2f, 89.4f, 83.2f};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(out[i], expected[i], 0.06) << i;
    // the level moves one for one with the reference level
    float shifted[9];
    smooth_fig_11_2(1000, 90, shifted);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(shifted[i], out[i] - 10, 1e-4);
}

TEST(Overall, OctaveOfAFrequencyCountsTheLowerEdge) {
    EXPECT_EQ(octave_band_of(21.9), -1);
    EXPECT_EQ(octave_band_of(22), 0);
    EXPECT_EQ(octave_band_of(706.9), 4);
    EXPECT_EQ(octave_band_of(707), 5);
    EXPECT_EQ(octave_band_of(11300), -1);
}

}  // namespace
