/*
 * Checks the constant band tables of bands.h against one another and against formulas. Band n has
 * the exact centre 10^(n/10) Hz, but the tables start at different bands, so most checks turn on
 * an index offset: the band list starts at band 14 (25 Hz), the full band table at band -4. Tables
 * that hold the same quantity must match exactly, while nominal values are compared with exact
 * ones within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "app/shell/core/bands.h"

namespace {

// Exact base-ten centre of band number n (band 30 is 1 kHz).
double exact_centre(int n) { return std::pow(10.0, n / 10.0); }

// A-weighting of IEC 61672-1 from its pole frequencies, dB.
double a_weighting(double f) {
  const double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
  const double f_2 = f * f;
  // The logarithm of this ratio is about -2.0 dB at 1 kHz, so the 2.0 added below brings the curve
  // to 0 dB there.
  const double ra = f4 * f4 * f_2 * f_2 /
                    ((f_2 + f1 * f1) * std::sqrt((f_2 + f2 * f2) * (f_2 + f3 * f3)) * (f_2 + f4 * f4));
  return 20.0 * std::log10(ra) + 2.0;
}

TEST(BandsTest, Sizes) {
  EXPECT_EQ(std::size(band_index_x), 27u);
  EXPECT_EQ(std::size(oct_index_x), 9u);
  EXPECT_EQ(std::size(oct_centre), 9u);
  EXPECT_EQ(std::size(third_centre), 28u);
  EXPECT_EQ(std::size(third_edge), 28u);
  EXPECT_EQ(std::size(oct_edge), 10u);
  EXPECT_EQ(std::size(reactive_third_centre), 27u);
  EXPECT_EQ(std::size(a_weight_third), 30u);
  EXPECT_EQ(std::size(a_weight_third10), 31u);
  EXPECT_EQ(std::size(a_weight_oct), 9u);
  EXPECT_EQ(std::size(third_band_table), 48u);
}

TEST(BandsTest, OctavesSitOnTheirMiddleThirdOctave) {
  for (int k = 0; k < 27; ++k) EXPECT_EQ(band_index_x[k], float(k));
  for (int j = 0; j < 9; ++j) {
    EXPECT_EQ(oct_index_x[j], band_index_x[3 * j + 1]) << j;
    EXPECT_EQ(oct_centre[j], third_centre[3 * j + 1]) << j;
    EXPECT_EQ(oct_edge[j], third_edge[3 * j]) << j;
    // The weighting table starts at 12.5 Hz, three bands below the band list, so middle third 3 j
    // + 1 sits at 3 j + 4: octave 0 takes entry 4, 31.5 Hz.
    EXPECT_EQ(a_weight_oct[j], a_weight_third[3 * j + 4]) << j;
  }
  EXPECT_EQ(oct_edge[9], third_edge[27]);
  // The 8 kHz octave is band 25 and spans bands 24 to 26.
  EXPECT_EQ(oct_index_x[8], 25.0f);
  EXPECT_EQ(oct_edge[8], 5650.0f);
  EXPECT_EQ(oct_edge[9], 11300.0f);
  EXPECT_EQ(third_edge[24], 5650.0f);
  EXPECT_EQ(third_edge[27], 11300.0f);
}

TEST(BandsTest, CentresAreNominalAndInsideTheirEdges) {
  EXPECT_EQ(third_centre[0], 25.0f);
  EXPECT_EQ(third_centre[16], 1000.0f);
  EXPECT_EQ(third_centre[26], 10000.0f);
  EXPECT_EQ(third_centre[27], 12500.0f);
  EXPECT_EQ(third_edge[0], 22.0f);
  EXPECT_EQ(third_edge[26], 8800.0f);
  for (int k = 0; k < 28; ++k) {
    const int n = k + 14;
    EXPECT_NEAR(third_centre[k] / exact_centre(n), 1.0, 0.02) << k;
    // An edge lies half a band below its centre, a factor of 10^-0.05 = 0.891. For k = 0 that
    // gives 25.12 * 0.891 = 22.39 Hz, and the nominal 22 is 1.7 % off.
    EXPECT_NEAR(third_edge[k] / exact_centre(n) / std::pow(10.0, -0.05), 1.0, 0.02) << k;
    // third_edge ends at entry 27, so reading k + 1 for the last band would run past it.
    if (k + 1 < 28) {
      EXPECT_LT(third_edge[k], third_centre[k]) << k;
      EXPECT_GT(third_edge[k + 1], third_centre[k]) << k;
    }
  }
  for (int k = 0; k < 27; ++k) EXPECT_EQ(reactive_third_centre[k], third_band_table[k + 9][1]) << k;
  EXPECT_EQ(reactive_third_centre[0], 3.15f);
  EXPECT_EQ(reactive_third_centre[26], 1250.0f);
}

TEST(BandsTest, AWeightingsFollowTheStandard) {
  EXPECT_EQ(a_weight_third[3], -44.7f);  // 25 Hz
  EXPECT_EQ(a_weight_third[19], 0.0f);   // 1 kHz
  EXPECT_EQ(a_weight_third10[0], -70.4f);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(a_weight_third10[i + 1], a_weight_third[i]) << i;
  // Rounded to 0.1 dB from the exact base-ten frequencies 10 Hz to 10 kHz.
  for (int i = 0; i < 31; ++i)
    EXPECT_NEAR(a_weight_third10[i], a_weighting(exact_centre(i + 10)), 0.051) << i;
}

TEST(BandsTest, BaseTenBandTable) {
  for (int r = 0; r < 48; ++r) {
    const int n = r - 4;
    EXPECT_EQ(third_band_table[r][0], float(n));
    // Edges are held to two decimals: for n = 0, 10^-0.05 = 0.8913 becomes 0.89.
    EXPECT_FLOAT_EQ(third_band_table[r][2], float(std::round(100.0 * std::pow(10.0, (n - 0.5) / 10.0)) / 100.0)) << n;
    EXPECT_FLOAT_EQ(third_band_table[r][3], float(std::round(100.0 * std::pow(10.0, (n + 0.5) / 10.0)) / 100.0)) << n;
    if (r + 1 < 48) {
      // Neighbours hold the same rounded edge, so the bands neither overlap nor leave a gap.
      EXPECT_EQ(third_band_table[r][3], third_band_table[r + 1][2]) << n;
    }
    // The 6 % covers coarse nominal centres: band -2 is 0.631 Hz exactly but 0.6 in the table, 4.9
    // % off.
    EXPECT_NEAR(third_band_table[r][1] / exact_centre(n), 1.0, 0.06) << n;
  }
  // From 25 Hz to 12.5 kHz the nominal centres are those of the band list.
  for (int k = 0; k < 28; ++k) EXPECT_EQ(third_band_table[k + 18][1], third_centre[k]) << k;

  struct Row {
    int n;
    float centre, lower, upper;
  };
  const Row telling[] = {
      {-4, 0.4f, 0.35f, 0.45f},       {-2, 0.6f, 0.56f, 0.71f},         {0, 1.0f, 0.89f, 1.12f},
      {1, 1.3f, 1.12f, 1.41f},        {5, 3.15f, 2.82f, 3.55f},         {30, 1000.0f, 891.25f, 1122.02f},
      {43, 20000.0f, 17782.79f, 22387.21f},
  };
  for (const Row& t : telling) {
    const float* row = third_band_table[t.n + 4];
    EXPECT_EQ(row[0], float(t.n));
    EXPECT_EQ(row[1], t.centre) << t.n;
    EXPECT_EQ(row[2], t.lower) << t.n;
    EXPECT_EQ(row[3], t.upper) << t.n;
  }
}

}  // namespace
