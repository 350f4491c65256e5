/*
 * Pins the fixed-width number text character by character: exponent fields, right-aligned
 * integers, integers without padding, and the asterisks that replace a value too wide for its
 * field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fortran_format.h"

using powerflow::fmt_e;
using powerflow::fmt_i;
using powerflow::fmt_i0;

// The mantissa lies between 0.1 and 1, so 1234.5 prints as 0.123 with exponent 4. With three
// decimals -0.5 needs nine columns even without its leading zero, so width 6 gives asterisks.
TEST(powerflow_format, EFieldTable) {
  struct Case {
    double v;
    int w, d;
    const char* want;
  } cases[] = {
      {1234.5, 11, 3, "  0.123E+04"},
      {0.0, 9, 3, "0.000E+00"},
      {0.0, 11, 3, "  0.000E+00"},
      {-1234.5, 11, 3, " -0.123E+04"},
      {-1234.5, 9, 3, "-.123E+04"},  // no room for the leading zero
      {0.00099951, 10, 3, " 0.100E-02"},  // rounding carries into the exponent
      {1.0, 11, 2, "   0.10E+01"},
      {6.02e23, 11, 3, "  0.602E+24"},
      {1e-5, 12, 3, "   0.100E-04"},
      {1e120, 11, 3, "  0.100+121"},  // three-digit exponent drops the letter
      {-0.5, 6, 3, "******"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt_e(c.v, c.w, c.d), c.want) << c.v;
}

TEST(powerflow_format, NonFiniteValuesAreRightAligned) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(fmt_e(inf, 11, 3), "   Infinity");
  EXPECT_EQ(fmt_e(-inf, 11, 3), "  -Infinity");
  // Nine characters fill the field exactly.
  EXPECT_EQ(fmt_e(-inf, 9, 3), "-Infinity");
  EXPECT_EQ(fmt_e(std::nan(""), 11, 3), "        NaN");
}

TEST(powerflow_format, IntegerFields) {
  EXPECT_EQ(fmt_i(7, 3), "  7");
  EXPECT_EQ(fmt_i(-12, 3), "-12");
  EXPECT_EQ(fmt_i(1234, 3), "***");
  EXPECT_EQ(fmt_i0(0), "0");
  EXPECT_EQ(fmt_i0(-45), "-45");
}
