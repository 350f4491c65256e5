/*
 * Checks the complex arithmetic and the in-place sorting by their returned status and by the
 * values they write through pointers. Status 0 means success. The complex tests reuse one result
 * variable from call to call, so each value check belongs to the call just before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/analysis.h"
#include "platform/status.h"

using namespace platform;

namespace {

void expect_complex(Complex z, double re, double im, double tol = 1e-12) {
  EXPECT_NEAR(z.real, re, tol);
  EXPECT_NEAR(z.imaginary, im, tol);
}

TEST(ComplexTest, Arithmetic) {
  const Complex a{1, 2}, b{3, -4};
  Complex r{};
  EXPECT_EQ(complex_add(a, b, &r), 0);
  expect_complex(r, 4, -2);
  EXPECT_EQ(complex_subtract(a, b, &r), 0);
  expect_complex(r, -2, 6);
  EXPECT_EQ(complex_multiply(a, b, &r), 0);
  expect_complex(r, 11, 2);
  // Undoes the product above: (1+2i)(3-4i) = 3-4i+6i+8 = 11+2i, so dividing by b has to give back
  // a.
  EXPECT_EQ(complex_divide({11, 2}, b, &r), 0);
  expect_complex(r, 1, 2);
  EXPECT_EQ(complex_divide({1, 0}, {0, 1}, &r), 0);  // 1 / i = -i
  expect_complex(r, 0, -1);
  EXPECT_EQ(complex_divide({0, 0}, {2, 0}, &r), 0);
  expect_complex(r, 0, 0);
}

TEST(ComplexTest, DivideByZeroLeavesTheResult) {
  Complex r{7.5, -1.25};
  // The bare number pins the value that callers see, while the second zero division below checks
  // it by name. The exact comparisons on r show that a refused division writes nothing, and
  // negative zeros count as zero too.
  EXPECT_EQ(complex_divide({1, 1}, {0, 0}, &r), -20060);
  EXPECT_EQ(r.real, 7.5);
  EXPECT_EQ(r.imaginary, -1.25);
  EXPECT_EQ(complex_divide({0, 0}, {-0.0, -0.0}, &r), kDivideByZero);
  EXPECT_EQ(r.real, 7.5);
  // A tiny divisor is not zero.
  EXPECT_EQ(complex_divide({1, 0}, {1e-300, 0}, &r), 0);
  EXPECT_DOUBLE_EQ(r.real, 1e300);
}

TEST(ComplexTest, DivisionDoesNotOverflowOnLargeParts) {
  Complex r{};
  // Dividing by c*c + d*d directly would need 2e600, beyond the range of a double. The tiny
  // operands below fail the other way, as 1e-300 squared underflows to 0.
  EXPECT_EQ(complex_divide({1e300, 1e300}, {1e300, 1e300}, &r), 0);
  expect_complex(r, 1, 0);
  EXPECT_EQ(complex_divide({1e-300, 2e-300}, {0, 1e-300}, &r), 0);
  expect_complex(r, 2, -1);
}

TEST(ComplexTest, SqrtAndExp) {
  Complex r{};
  EXPECT_EQ(complex_sqrt({-4, 0}, &r), 0);
  expect_complex(r, 0, 2);
  EXPECT_EQ(complex_sqrt({3, 4}, &r), 0);
  expect_complex(r, 2, 1);
  EXPECT_EQ(complex_sqrt({0, 2}, &r), 0);  // sqrt(2i) = 1 + i
  expect_complex(r, 1, 1);
  // sin(M_PI) is about 1.2e-16 rather than 0, which is why these checks need a tolerance.
  EXPECT_EQ(complex_exp({0, M_PI}, &r), 0);
  expect_complex(r, -1, 0);
  EXPECT_EQ(complex_exp({1, M_PI / 2}, &r), 0);
  expect_complex(r, 0, M_E);
  EXPECT_EQ(complex_exp({std::log(2.0), 0}, &r), 0);
  expect_complex(r, 2, 0);
}

TEST(ComplexTest, NullResultIsRefused) {
  EXPECT_EQ(complex_add({1, 0}, {1, 0}, nullptr), kErrorBadArgument);
  // The divisor is zero as well, so this also fixes the order of the checks: the null result is
  // reported first.
  EXPECT_EQ(complex_divide({1, 0}, {0, 0}, nullptr), kErrorBadArgument);
  EXPECT_EQ(complex_sqrt({1, 0}, nullptr), kErrorBadArgument);
}

TEST(SortTest, AscendingAndDescending) {
  std::vector<double> d{3.5, -1, 250, 0, -1, 1e-3, 63};
  EXPECT_EQ(sort_values(d.data(), int(d.size()), SortOrder::ascending), 0);
  EXPECT_EQ(d, (std::vector<double>{-1, -1, 0, 1e-3, 3.5, 63, 250}));
  EXPECT_EQ(sort_values(d.data(), int(d.size()), SortOrder::descending), 0);
  EXPECT_EQ(d, (std::vector<double>{250, 63, 3.5, 1e-3, 0, -1, -1}));

  std::vector<float> f{125.f, 31.5f, 8000.f, 63.f};
  EXPECT_EQ(sort_values(f.data(), int(f.size()), SortOrder::ascending), 0);
  EXPECT_EQ(f, (std::vector<float>{31.5f, 63.f, 125.f, 8000.f}));
  EXPECT_EQ(sort_values(f.data(), int(f.size()), SortOrder::descending), 0);
  EXPECT_EQ(f, (std::vector<float>{8000.f, 125.f, 63.f, 31.5f}));
}

TEST(SortTest, PartialCountLeavesTheRest) {
  std::vector<double> d{5, 4, 3, 2, 1};
  // Only 5, 4, 3 are sorted; 2 and 1 stay in place although they are smaller.
  EXPECT_EQ(sort_values(d.data(), 3, SortOrder::ascending), 0);
  EXPECT_EQ(d, (std::vector<double>{3, 4, 5, 2, 1}));
}

TEST(SortTest, DegenerateInput) {
  double one = 2;
  EXPECT_EQ(sort_values(&one, 1, SortOrder::ascending), 0);
  // A null pointer is accepted with a count of 0 but refused with a count of 3.
  EXPECT_EQ(sort_values(static_cast<double*>(nullptr), 0, SortOrder::ascending), 0);
  EXPECT_EQ(sort_values(static_cast<double*>(nullptr), 3, SortOrder::ascending), kErrorBadArgument);
  EXPECT_EQ(sort_values(&one, -1, SortOrder::descending), kErrorBadArgument);
  EXPECT_EQ(one, 2);
}

TEST(SortTest, NaNsGoLastAndDoNotBreakTheOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> d;
  // Multiples of 7 from 0 to 196 become NaN, which makes 29 of the 200 entries. The other values
  // repeat after 101 steps, so equal neighbours occur and the order check below has to allow them.
  // NaN compares false with every number, so a plain < or > is not a valid sort order here.
  for (int i = 0; i < 200; ++i) d.push_back(i % 7 == 0 ? nan : double((i * 37) % 101));
  EXPECT_EQ(sort_values(d.data(), int(d.size()), SortOrder::descending), 0);
  std::size_t first_nan = 0;
  while (first_nan < d.size() && !std::isnan(d[first_nan])) ++first_nan;
  EXPECT_EQ(first_nan, 200u - 29u);
  for (std::size_t i = 1; i < first_nan; ++i) EXPECT_GE(d[i - 1], d[i]);
  for (std::size_t i = first_nan; i < d.size(); ++i) EXPECT_TRUE(std::isnan(d[i]));
}

}  // namespace
