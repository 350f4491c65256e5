/*
 * These tests check the loudness model from the bottom up: first the tables indexed by frequency,
 * alpha or sones, then excitation and specific loudness at one centre frequency, then whole
 * patterns, and finally scripted runs of the program. The model keeps its working data in shared
 * state, so component_erb_levels has to run again after a change of frequency or level and before
 * excitation_at or channel_pattern. cur_channel selects the ear that channel_pattern fills, and
 * binaural_loudness combines both ears afterwards. Frequency and level vectors count from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "harness.h"

using namespace dualear;

namespace {

TEST(dualearEarTransfer, TableValues) {
  // Corrections in dB at one frequency. The rows at -30 and 25000 Hz repeat the values for 0 and
  // 20000 Hz: outside the tables the end value holds.
  struct Case {
    double f, middle, diffuse, free;
  } cases[] = {
      {1000, 2.6, 3.8, 2.6},   {10, 44.8, 0.0, 0.0},     {0, 50.0, 0.0, 0.0},
      {-30, 50.0, 0.0, 0.0},   {110, 11.84, 0.04, 0.04}, {2250, 9.45, 12.55, 14.4},
      {17000, 39.4, 2.0, 2.5}, {19000, 48.25, 2.0, 2.5}, {20000, 50.0, 2.0, 2.5},
      {25000, 50.0, 2.0, 2.5},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(middle_ear_db(c.f), c.middle, 1e-9) << c.f;
    EXPECT_NEAR(diffuse_field_db(c.f), c.diffuse, 1e-9) << c.f;
    EXPECT_NEAR(free_field_db(c.f), c.free, 1e-9) << c.f;
  }
  // On the straight line through the rows for 0 and 10 Hz: 50.0, 44.8, 39.6, a fall of 5.2 dB per
  // 10 Hz.
  EXPECT_NEAR(middle_ear_db(20), 39.6, 1e-12);
}

TEST(dualearLoudnessParameters, ThresholdAlphaAndFactorTables) {
  // 56.5 Hz is midway between 50 and 63 Hz, so it expects (27.62 + 23.42) / 2 = 25.52. Values
  // beyond either end are held.
  struct Case {
    double f, thr;
  } thr[] = {{1000, 3.15}, {500, 3.15},  {630, 3.15},  {20000, 3.15}, {25000, 3.15}, {0, 31.42},
             {-10, 31.42}, {40, 28.38},  {50, 27.62},  {56.5, 25.52}, {63, 23.42},   {450, 3.535}};
  for (const auto& c : thr) EXPECT_NEAR(threshold_excitation_db(c.f), c.thr, 1e-9) << c.f;

  struct Pair {
    double x, y;
  } alpha[] = {{0, 0.2}, {3, 0.2}, {-2.5, 0.205275}, {-66.5, 0.69295}, {-67, 0.7466}, {-100, 0.7466}};
  for (const auto& c : alpha) EXPECT_NEAR(alpha_of_gain(c.x), c.y, 1e-12) << c.x;

  Pair factor[] = {{0.2, 2}, {0.205, 2.1047678}, {0, 0.00000745}, {0.01, 0.00000745},
                   {0.84, 13137405.043}, {1, 13137405.043}};
  // The tolerance is relative because the factors run from about 7e-6 to 1e7; one absolute
  // tolerance could not suit both ends.
  for (const auto& c : factor) EXPECT_NEAR(a_factor_of_alpha(c.x), c.y, c.y * 1e-9) << c.x;
}

TEST(dualearExcitationPattern, GridHas372PointsAcross500Hz) {
  // Adding 0.1 repeatedly gathers rounding error, so the loop limit lies half a step past the last
  // point. The count stays 372: 1.8 + 371 x 0.1 = 38.9.
  double e = 1.8;
  int points = 0;
  double fc90 = 0, fc91 = 0, last = 0;
  do {
    points++;
    // Point 90 is 1.8 + 89 x 0.1 = 10.7 and point 91 is 10.8 on the ERB scale; 500 Hz must fall
    // between these two.
    if (points == 90) fc90 = erb_to_hz(e);
    if (points == 91) fc91 = erb_to_hz(e);
    last = e;
    e += 0.1;
  } while (e <= 38.949999999999996);
  EXPECT_EQ(points, ERB_POINTS);
  EXPECT_NEAR(last, 38.9, 1e-9);
  EXPECT_LT(fc90, 500);
  EXPECT_GT(fc91, 500);
  EXPECT_NEAR(erb_to_hz(1.8), 49, 1);
  EXPECT_NEAR(erb_to_hz(38.9), 14900, 100);
  // ERB at 1 kHz: 24.673 x 5.368 = 132.445 Hz.
  EXPECT_NEAR(erb_bandwidth(1000), 132.4447, 1e-4);
}

// Gives each test a reset model with allocated work vectors, so that no result depends on the
// components or channel of an earlier test.
class dualearModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    allocate_work_vectors();
    freq = dvector(1, MAX_COMPS);
    level = dvector(1, MAX_COMPS);
  }
  dvec freq, level;
};

TEST_F(dualearModelTest, ErbLevelAndExcitationWindow) {
  freq[1] = 1000;
  level[1] = 40;
  component_erb_levels(freq, level, 1);
  EXPECT_NEAR(comp_erb_level[1], 40, 1e-12);  // a tone alone
  EXPECT_NEAR(comp_intensity[1], 1e4, 1e-8);
  // Component exactly at fc: weight 1.
  EXPECT_NEAR(excitation_at(1000, freq, 1), 1e4, 1e-8);
  // At g = 4 (fc = 200 Hz, tone at 5 fc) it still contributes; just above, nothing.
  level[1] = 200;
  component_erb_levels(freq, level, 1);
  // The slope is 4 fc / ERB(fc), here 4 x 200 / ERB. With g = 4 the weight is only about 6e-29, so
  // it takes a 200 dB tone to lift the excitation above the 1e-10 that stands for none.
  const double p200 = 800 / erb_bandwidth(200);
  EXPECT_NEAR(excitation_at(200, freq, 1) / 1e20, (1 + 4 * p200) * std::exp(-4 * p200), 1e-40);
  EXPECT_GT(excitation_at(200, freq, 1), 1e-10);
  EXPECT_EQ(excitation_at(199.99, freq, 1), 1e-10);
  // A tone below fc whose level in one ERB is 51 dB uses the upper slope too.
  level[1] = 51;
  component_erb_levels(freq, level, 1);
  // g is the distance from fc as a fraction of fc: (1100 - 1000) / 1100. At 51 dB the expected
  // slope is the plain 4 fc / ERB, with no level correction.
  const double pc = 4 * 1100 / erb_bandwidth(1100), g = 0.1 / 1.1;
  EXPECT_NEAR(excitation_at(1100, freq, 1), (1 + pc * g) * std::exp(-pc * g) * std::pow(10, 5.1),
              1e-6);
  // Very loud components flatten the lower skirt only down to slope 0.1.
  level[1] = 300;
  component_erb_levels(freq, level, 1);
  // Here (4000 - 1000) / 4000 = 0.75, so at slope 0.1 the weight is 1.075 x exp(-0.075), about
  // 0.997: almost no fall over two octaves.
  const double g2 = 3000.0 / 4000.0;
  EXPECT_NEAR(excitation_at(4000, freq, 1) / 1e30, (1 + 0.1 * g2) * std::exp(-0.1 * g2), 1e-12);
  // The silence component excites nothing.
  freq[1] = 100;
  level[1] = -100 - middle_ear_db(100);
  component_erb_levels(freq, level, 1);
  // The comparison is exact, even at fc = 100 Hz, where the component sits right on the centre.
  for (double fc : {50.0, 100.0, 1000.0}) EXPECT_EQ(excitation_at(fc, freq, 1), 1e-10);
}

TEST_F(dualearModelTest, SpecificLoudnessBranches) {
  // 1e-10 is what excitation_at returns when nothing contributes, and it must give exactly zero
  // loudness.
  EXPECT_EQ(specific_loudness_at(1000, 1e-10), 0.0);
  // X exactly 30 dB below threshold gives nothing; just above, a small value.
  const double thr = threshold_excitation_db(1000);
  // The factor 1 - 1e-15 keeps rounding in pow from putting the value above the cut-off.
  EXPECT_EQ(specific_loudness_at(1000, std::pow(10, (thr - 30) / 10) * (1 - 1e-15)), 0.0);
  const double small = specific_loudness_at(1000, std::pow(10, (thr - 29.9) / 10));
  EXPECT_GT(small, 0.0);
  EXPECT_LT(small, 1e-3);
  // Above 1e10 the high-level formula, C (E/1.0707)^0.2.
  EXPECT_NEAR(specific_loudness_at(2000, 1e12), 0.06169745 * std::pow(1e12 / 1.0707, 0.2), 1e-9);
  // This is the alpha = 0.2 case, whose factor is 2. The threshold taken at 1000 Hz also serves
  // 2000 Hz, since it is 3.15 dB at both.
  const double A = 2 * std::pow(10, thr / 10);
  // Exactly 1e10 still belongs to the lower formula. The two formulas differ by about 0.002 here,
  // so the tolerance of 1e-9 shows which one ran.
  EXPECT_NEAR(specific_loudness_at(2000, 1e10),
              0.06169745 * (std::pow(1e10 + A, 0.2) - std::pow(A, 0.2)), 1e-9);
}

TEST_F(dualearModelTest, PatternOfOneKilohertzTone) {
  freq[1] = 1000;
  level[1] = 40;
  // Must be set before channel_pattern, so that the pattern lands in spec_loud_1, which is read
  // below.
  cur_channel = 1;
  component_erb_levels(freq, level, 1);
  channel_pattern(freq, 1);
  double sum = 0;
  int peak = 1;
  for (int k = 1; k <= ERB_POINTS; k++) {
    sum += spec_loud_1[k];
    if (spec_loud_1[k] > spec_loud_1[peak]) peak = k;
  }
  // A plain sum, not multiplied by the 0.1 grid step.
  EXPECT_NEAR(sum, 0.6667, 5e-5);
  // Point 139 is 1.8 + 138 x 0.1 = 15.6 on the ERB scale, the grid point nearest 1 kHz.
  EXPECT_EQ(peak, 139);
  for (int k = ERB_POINTS + 1; k <= 512; k++) EXPECT_EQ(spec_loud_1[k], 0.0);
  // Same pattern in both ears: every inhibition factor is 2 / (1 + sech(1)^1.5979).
  spec_loud_2 = spec_loud_1;
  const double loud = binaural_loudness();
  // sech(1)^1.5979 is about 0.5, which gives 2 / 1.5 = 4/3. Two ears of 0.6667 divided by that
  // make 1 sone.
  const double factor = 2 / (1 + std::pow(1 / std::cosh(1.0), 1.5979));
  EXPECT_NEAR(factor, 1.33333, 1e-5);
  for (int k = 1; k <= ERB_POINTS; k++) EXPECT_NEAR(inhib_1[k], factor, 1e-12);
  EXPECT_NEAR(loud, 1.000, 5e-4);
}

TEST(dualearSoneToPhon, TableAndBounds) {
  // A tolerance of 0 demands the exact end values: -25 at the bottom and 999 above the table. Just
  // past the last row, 1430.65 still gives 140, while 1430.7 gives 999.
  struct Case {
    double sones, phons, tol;
  } cases[] = {
      {0, -25, 0},          {-1, -25, 0},        {1.15e-9, -25, 0},   {1.2e-9, -24.934, 1e-3},
      {1, 40, 1e-9},        {0.03132, 10, 1e-9}, {22.72, 85, 1e-9},   {1430.60041, 140, 1e-9},
      {0.5, 31.765, 1e-3},  {2, 49.374, 1e-3},   {10, 73.265, 1e-3},  {1000, 133.666, 1e-3},
      {1430.65, 140, 1e-9}, {1430.7, 999, 0},    {5000, 999, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(sone_to_phon(c.sones), c.phons, c.tol) << c.sones;
  EXPECT_EQ(sone_to_phon(std::numeric_limits<double>::quiet_NaN()), -25.0);
  EXPECT_EQ(sone_to_phon(std::numeric_limits<double>::infinity()), 999.0);
}

// The loudness-level table is the model's own loudness of a 1 kHz tone in both
// ears: every row, run end to end, comes back to its loudness and level.
TEST(dualearEndToEnd, OneKilohertzToneReproducesLoudnessLevelTable) {
  const struct {
    double phons, sones;
  } rows[] = {{0, 0.00142},      {2.2, 0.00382},    {4, 0.00761},      {5, 0.01018},
              {7.5, 0.01868},    {10, 0.03132},     {15, 0.07349},     {20, 0.1462},
              {25, 0.25986},     {30, 0.42748},     {35, 0.66635},     {40, 1},
              {45, 1.46046},     {50, 2.09208},     {55, 2.95659},     {60, 4.14132},
              {65, 5.77265},     {70, 8.03841},     {75, 11.23047},    {80, 15.84121},
              {85, 22.72},       {90, 32.88313},    {95, 47.71964},    {100, 69.55788},
              {105, 102.04293},  {110, 150.90542},  {115, 225.01522},  {120, 337.64141},
              {125, 507.82929},  {130, 760.53006},  {135, 1104.78612}, {140, 1430.60041}};
  // All rows go through one run: each adds two equal channel blocks and yields one result, and "f"
  // ends the script.
  std::string script;
  for (const auto& r : rows) {
    char level[32];
    std::snprintf(level, sizeof level, "%g", r.phons);
    for (int ch = 0; ch < 2; ch++) script += std::string("t\ni\n1\n1000\n") + level + "\n";
  }
  script += "f\n";
  auto r = dualear_test::run({"-q", "-p"}, script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto got = dualear_test::results(r.out);
  // An assertion, because the loop below indexes rows by the number of results.
  ASSERT_EQ(got.size(), std::size(rows));
  for (size_t i = 0; i < got.size(); i++) {
    // The absolute tolerance rules up to 25 sones, where 25 x 2e-5 = 0.0005; above that the
    // relative one takes over.
    EXPECT_NEAR(got[i].sones, rows[i].sones, std::max(0.0005, rows[i].sones * 2e-5)) << rows[i].phons;
    EXPECT_NEAR(got[i].phons, rows[i].phons, 0.05) << rows[i].phons;
  }
  // The same through the model's routines, to the table's own precision.
  reset_state();
  allocate_work_vectors();
  dvec freq = dvector(1, 1), level = dvector(1, 1);
  for (const auto& row : rows) {
    // The loop variable is the model's own channel selector, so it stands at 3 when
    // binaural_loudness runs.
    for (cur_channel = 1; cur_channel <= 2; cur_channel++) {
      freq[1] = 1000;
      // At 1 kHz both corrections are 2.6 dB and cancel, leaving the level equal to the phons.
      level[1] = (free_field_db(1000) + row.phons) - middle_ear_db(1000);
      component_erb_levels(freq, level, 1);
      channel_pattern(freq, 1);
    }
    const double sones = binaural_loudness();
    // Within 1e-4 or half a unit of the table's last digit (0.00142 has three).
    EXPECT_NEAR(sones, row.sones, std::max(row.sones * 1e-4, 5e-6)) << row.phons;
    EXPECT_NEAR(sone_to_phon(sones), row.phons, 0.01) << row.phons;
  }
}

TEST(dualearEndToEnd, BinauralMonauralAndSilence) {
  const struct {
    const char *ch1, *ch2;
    double sones, phons;
  } cases[] = {
      {"t\ni\n1\n1000\n40\n", "t\ni\n1\n1000\n40\n", 1.000, 40.0},
      {"t\ni\n1\n1000\n60\n", "t\ni\n1\n1000\n60\n", 4.141, 60.0},
      {"t\ni\n1\n1000\n40\n", "s\n", 0.667, 35.0},
      {"t\ni\n1\n1000\n60\n", "s\n", 2.761, 54.0},
      {"s\n", "t\ni\n1\n1000\n40\n", 0.667, 35.0},
      {"s\n", "s\n", 0.000, -25.0},
  };
  for (const auto& c : cases) {
    auto r = dualear_test::run({"-q", "-p"}, std::string(c.ch1) + c.ch2 + "f\n");
    ASSERT_EQ(r.status, 0);
    auto got = dualear_test::results(r.out);
    ASSERT_EQ(got.size(), 1u);
    // The tight tolerance works because the program's output is rounded: the expected values are
    // the printed digits themselves.
    EXPECT_NEAR(got[0].sones, c.sones, 1e-9) << c.ch1 << c.ch2;
    EXPECT_NEAR(got[0].phons, c.phons, 1e-9) << c.ch1 << c.ch2;
  }
  // One ear gives about two thirds of the loudness of both.
  auto r = dualear_test::run({"-q", "-p"}, "t\ni\n1\n1000\n40\ns\nt\ni\n1\n1000\n40\nt\ni\n1\n1000\n40\nf\n");
  auto got = dualear_test::results(r.out);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0].sones / got[1].sones, 2.0 / 3.0, 0.01);
}

TEST(dualearEndToEnd, PresentationModesShiftTheOneKilohertzLevel) {
  // At 1 kHz: diffuse field +1.2 dB, headphones -2.6 dB against frontal free field.
  const struct {
    std::vector<std::string> args;
    const char* level;
  } cases[] = {{{"-d"}, "38.8"}, {{"-h"}, "42.6"}, {{"-h", "-d"}, "42.6"}, {{"-d", "-h"}, "42.6"}};
  for (const auto& c : cases) {
    auto args = c.args;
    args.insert(args.end(), {"-q", "-p"});
    std::string tone = std::string("t\ni\n1\n1000\n") + c.level + "\n";
    auto r = dualear_test::run(args, tone + tone + "f\n");
    auto got = dualear_test::results(r.out);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].sones, 1.000, 5e-4) << c.level;
    EXPECT_NEAR(got[0].phons, 40.0, 0.05) << c.level;
  }
}

}  // namespace
