#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/core/numerics.h"

namespace {

int calls = 0;
float constant_2_5(float) {
  ++calls;
  return 2.5f;
}
float zero(float) {
  ++calls;
  return 0.0f;
}
float square(float x) { return x * x; }
float identity(float x) { return x; }
float sine(float x) { return std::sin(x); }
// Integrable singularity: the trapezoid error shrinks only as h^0.5, so the
// estimates keep changing by more than 1e-5 through stage 20.
float inverse_sqrt(float x) {
  ++calls;
  return x > 0.0f ? 1.0f / std::sqrt(x) : 0.0f;
}

TEST(TrapzdTest, StagesRefineTheEstimate) {
  // Hand-computed trapezoid sums of x^2 on [0, 1] with 1, 2 and 4 intervals.
  EXPECT_FLOAT_EQ(trapzd(square, 0.0f, 1.0f, 1), 0.5f);
  EXPECT_FLOAT_EQ(trapzd(square, 0.0f, 1.0f, 2), 0.375f);
  EXPECT_FLOAT_EQ(trapzd(square, 0.0f, 1.0f, 3), 0.34375f);
  // A new stage 1 starts a new integral.
  EXPECT_FLOAT_EQ(trapzd(identity, 0.0f, 2.0f, 1), 2.0f);
  EXPECT_FLOAT_EQ(trapzd(identity, 0.0f, 2.0f, 2), 2.0f);
}

TEST(QtrapTest, ConstantStopsAtStageSixEvenThoughEarlierStagesAgree) {
  // Stages 1..6 take 2 + 1 + 2 + 4 + 8 + 16 = 33 evaluations.
  calls = 0;
  EXPECT_FLOAT_EQ(qtrap(constant_2_5, 1.0f, 3.0f), 5.0f);
  EXPECT_EQ(calls, 33);
}

TEST(QtrapTest, ZeroIntegrandStopsAtStageSix) {
  calls = 0;
  EXPECT_EQ(qtrap(zero, -2.0f, 5.0f), 0.0f);
  EXPECT_EQ(calls, 33);
}

TEST(QtrapTest, SmoothIntegrandsConverge) {
  EXPECT_NEAR(qtrap(square, 0.0f, 1.0f), 1.0f / 3.0f, 1e-5);
  EXPECT_NEAR(qtrap(sine, 0.0f, 3.14159265f), 2.0f, 2e-5);
  EXPECT_NEAR(qtrap(square, 1.0f, 0.0f), -1.0f / 3.0f, 1e-5);
  EXPECT_EQ(qtrap(square, 2.0f, 2.0f), 0.0f);
}

TEST(QtrapTest, UnconvergedReturnsTheStageTwentyEstimate) {
  calls = 0;
  float s = qtrap(inverse_sqrt, 0.0f, 1.0f);
  EXPECT_EQ(calls, (1 << 19) + 1);
  EXPECT_NEAR(s, 2.0f, 0.01f);  // exact integral 2
}

struct Tabulated {
  float x;
  double value;
};

// Reference values of I1 and K1 (Abramowitz and Stegun table 9.8, to 9 figures).
TEST(BesselTest, I1AgainstTables) {
  const Tabulated table[] = {
      {0.0f, 0.0},          {0.5f, 0.257894305},  {1.0f, 0.565159104}, {2.0f, 1.590636855},
      {3.0f, 3.953370217},  {3.75f, 7.780015230}, {5.0f, 24.33564214}, {10.0f, 2670.988304},
  };
  for (const auto& t : table) {
    EXPECT_NEAR(bessi1(t.x), t.value, 1e-6 * t.value + 1e-9) << t.x;
    EXPECT_EQ(bessi1(-t.x), -bessi1(t.x)) << t.x;
  }
  EXPECT_NEAR(bessi1(-1.0f), -0.5651591, 1e-7);
}

TEST(BesselTest, I1IsContinuousWhereTheFormsMeet) {
  // Both forms agree to their accuracy at 3.75, from either side.
  float below = bessi1(std::nextafter(3.75f, 0.0f));
  float at = bessi1(3.75f);
  EXPECT_NEAR(below, at, 2e-6 * at);
}

TEST(BesselTest, K1AgainstTables) {
  const Tabulated table[] = {
      {0.1f, 9.853844781},      {0.5f, 1.656441120},       {1.0f, 0.601907230},
      {2.0f, 0.139865882},      {2.0001f, 0.139847500},    {3.0f, 0.040156431},
      {5.0f, 0.004044613445},   {10.0f, 1.864877345e-5},
  };
  for (const auto& t : table) EXPECT_NEAR(bessk1(t.x), t.value, 1e-6 * t.value) << t.x;
  EXPECT_NEAR(bessk1(2.0f), 0.1398659, 1e-7);
}

TEST(BesselTest, K1OutsideItsDomainIsNaN) {
  EXPECT_TRUE(std::isnan(bessk1(0.0f)));
  EXPECT_TRUE(std::isnan(bessk1(-1.0f)));
}

}  // namespace
