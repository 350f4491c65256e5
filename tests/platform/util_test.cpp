/*
 * Checks rounding of ties to even against a table and under a changed floating-point rounding
 * mode, and checks the current date against the system clock, allowing for the time zone.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/util.h"

using namespace platform;

namespace {

TEST(RoundHalfEvenTest, Cases) {
  // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and taking the floor would
  // give 1. 4503599627370495.5 is 2^52 - 0.5, a tie whose even neighbour is 2^52. EXPECT_EQ treats
  // -0.0 and 0.0 as equal, so the sign of zero is not checked.
  const double cases[][2] = {
      {0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},     {3.5, 4.0},   {-0.5, -0.0}, {-1.5, -2.0},
      {-2.5, -2.0}, {-3.5, -4.0}, {2.4999, 2.0},  {2.5001, 3.0}, {-2.5001, -3.0}, {0.0, 0.0},
      {7.0, 7.0},   {-7.0, -7.0}, {0.49999999999999994, 0.0}, {4503599627370495.5, 4503599627370496.0},
      {1e300, 1e300},
  };
  for (const auto& c : cases) EXPECT_EQ(round_half_even(c[0]), c[1]) << c[0];
}

TEST(RoundHalfEvenTest, NonFiniteAndRoundingMode) {
  EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));
  EXPECT_EQ(round_half_even(INFINITY), INFINITY);
  EXPECT_EQ(round_half_even(-INFINITY), -INFINITY);
  // The result must not depend on the rounding mode left by other code.
  std::fesetround(FE_UPWARD);
  double r = round_half_even(2.5);
  // Restored before the check, since the mode outlives this test in the thread.
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(r, 2.0);
}

TEST(TodayTest, MatchesTheClock) {
  Date d = today();
  EXPECT_GE(d.month, 1);
  EXPECT_LE(d.month, 12);
  EXPECT_GE(d.day, 1);
  EXPECT_LE(d.day, 31);
  // Local and universal dates differ by at most one day.
  auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  std::chrono::year_month_day local{std::chrono::year{d.year} / std::chrono::month{unsigned(d.month)} /
                                    std::chrono::day{unsigned(d.day)}};
  // Catches dates the range checks let through, such as 31 April.
  ASSERT_TRUE(local.ok());
  auto diff = std::chrono::sys_days{local} - now;
  EXPECT_LE(std::abs(diff.count()), 1);
}

}  // namespace
