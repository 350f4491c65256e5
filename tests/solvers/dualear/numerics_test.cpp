/*
 * These tests check the numerical routines under the model: table lookup, polynomial
 * interpolation, Fourier transforms and convolution. Arrays count from 1, so buffers have one
 * spare element at index 0. The transforms are unscaled, and convlv rearranges the response it is
 * given, so each call needs a freshly built one. Fatal errors are run through call, which hands
 * back the exit status and error text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"

using namespace dualear;
using dualear_test::call;

namespace {

// 1-based columns with element 0 unused.
const double asc_x[5] = {0, 10, 20, 30, 40};
const double asc_y[5] = {0, 1, 3, 7, 15};
// Paired with asc_y, so y rises while x falls: 40 gives 1 and 10 gives 15.
const double desc_x[5] = {0, 40, 30, 20, 10};

TEST(dualearTableInterp, AscendingTableClampsAndInterpolates) {
  // Midway values check the interpolation: 15 gives (1 + 3) / 2 = 2 and 35 gives (7 + 15) / 2 =
  // 11. Values outside the table take the nearest end.
  struct Case {
    double value, expected;
  } cases[] = {{-5, 1}, {10, 1}, {15, 2}, {20, 3}, {35, 11}, {40, 15}, {99, 15}};
  for (const auto& c : cases)
    EXPECT_NEAR(table_interp(asc_y, asc_x, c.value, 4), c.expected, 1e-12) << c.value;
  // The result j satisfies x[j] < value <= x[j+1]; 0 means at or before the first x, and n means
  // past the last.
  EXPECT_EQ(table_locate(asc_x, 4, 10), 0);
  EXPECT_EQ(table_locate(asc_x, 4, 40), 3);
  EXPECT_EQ(table_locate(asc_x, 4, 41), 4);
  EXPECT_EQ(table_locate(asc_x, 4, 20), 1);  // an inner x falls in the interval below it
}

TEST(dualearTableInterp, DescendingOneRowAndFlatTables) {
  EXPECT_DOUBLE_EQ(table_interp(asc_y, desc_x, 50, 4), 1);   // above x[1]
  EXPECT_DOUBLE_EQ(table_interp(asc_y, desc_x, 10, 4), 15);  // at x[n]
  EXPECT_DOUBLE_EQ(table_interp(asc_y, desc_x, 5, 4), 15);
  // 35 lies midway between x = 40 (y = 1) and x = 30 (y = 3).
  EXPECT_DOUBLE_EQ(table_interp(asc_y, desc_x, 35, 4), 2);
  const double one_x[2] = {0, 7}, one_y[2] = {0, 42};
  // One row has no interval to interpolate in, so its y is the answer for every value.
  for (double v : {-1.0, 7.0, 1e9}) EXPECT_DOUBLE_EQ(table_interp(one_y, one_x, v, 1), 42);
  // Equal first and last x: searched as descending.
  const double flat_x[4] = {0, 5, 6, 5};
  // 100 lies above x[1], which is index 0 in a descending search; an ascending one would give 3.
  EXPECT_EQ(table_locate(flat_x, 3, 100), 0);
}

TEST(dualearPolint, ParabolaThroughThreePoints) {
  // The points lie on y = x^2, which three points fix completely, so even x = 5, outside them,
  // must give 25.
  const double xa[4] = {0, 1, 2, 4}, ya[4] = {0, 1, 4, 16};
  double y = 0, dy = 0;
  for (double x : {0.0, 1.5, 3.0, 5.0}) {
    polint(xa, ya, 3, x, y, dy);
    EXPECT_NEAR(y, x * x, 1e-12) << x;
  }
  polint(xa, ya, 3, 2.0, y, dy);
  EXPECT_EQ(y, 4.0);
  // With one point the polynomial is the constant ya[1], whatever x is.
  polint(xa, ya, 1, 9.0, y, dy);
  EXPECT_EQ(y, 1.0);
}

TEST(dualearPolint, EqualAbscissaeEndWithThreeLineReport) {
  // Two equal abscissae would make a divisor zero in the interpolation.
  const double xa[4] = {0, 1, 1, 2}, ya[4] = {0, 1, 2, 3};
  auto r = call("", [&] {
    double y, dy;
    polint(xa, ya, 3, 1.5, y, dy);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Numerical Recipes run-time error...\nERROR in routine polint\n...now exiting to "
            "system...\n");
}

TEST(dualearFft, ComplexRoundTripAndRealTransformOfConstant) {
  const int nn = 16;
  // Holds 16 complex values as real and imaginary pairs in elements 1 to 32.
  std::vector<double> data(2 * nn + 1), orig;
  for (int i = 1; i <= 2 * nn; i++) data[i] = std::sin(i * 0.7) + 0.1 * i;
  orig = data;
  fft_complex(data.data(), nn, 1);
  fft_complex(data.data(), nn, -1);
  // Forward and inverse together multiply by nn, here 16, as neither divides by the length.
  for (int i = 1; i <= 2 * nn; i++) EXPECT_NEAR(data[i], nn * orig[i], 1e-10);

  std::vector<double> c(33, 2.5);
  fft_real(c.data(), 32, 1);
  // A constant has only a zero-frequency term, the plain sum 32 x 2.5 = 80, held in element 1.
  EXPECT_NEAR(c[1], 32 * 2.5, 1e-12);
  for (int i = 2; i <= 32; i++) EXPECT_NEAR(c[i], 0, 1e-12) << i;
  fft_real(c.data(), 32, -1);
  // The real round trip scales by half the length: 16 x 2.5 = 40.
  for (int i = 1; i <= 32; i++) EXPECT_NEAR(c[i], 16 * 2.5, 1e-12);
}

// Response in wrap-around order inside a vector of n elements.
std::vector<double> response(int n, const std::vector<double>& lags /* lag 0..h */) {
  std::vector<double> r(n + 1, 0.0);
  const int h = static_cast<int>(lags.size()) - 1, m = 2 * h + 1;
  for (int d = 0; d <= h; d++) r[1 + d] = lags[d];
  // Negative lags fill the end of the first m elements. With h = 3 and m = 7, lags -1, -2 and -3
  // go to elements 7, 6 and 5.
  for (int d = 1; d <= h; d++) r[m + 1 - d] = lags[d];
  return r;
}

TEST(dualearConvlv, CircularConvolutionByDirectSum) {
  const int n = 32;
  std::vector<double> data(n + 1, 0.0);
  for (int i = 1; i <= n; i++) data[i] = (i * 7 % 11) - 3.0;
  const std::vector<double> lags{1.0, 0.5, 0.25, 0.125};  // m = 7
  auto resp = response(n, lags);
  // convlv needs twice the data length here; only the first n elements are the answer.
  std::vector<double> result(2 * n + 1);
  convlv(data.data(), n, resp.data(), 7, 1, result.data());
  for (int j = 0; j < n; j++) {
    double sum = 0;
    // The double modulo keeps the index non-negative: j = 0, k = 3 gives 29, so element 30. Lags
    // are symmetric, hence abs(k).
    for (int k = -3; k <= 3; k++) sum += lags[std::abs(k)] * data[((j - k) % n + n) % n + 1];
    EXPECT_NEAR(result[j + 1], sum, 1e-12) << j;
  }
  // The response is left widened: negative lags at the top, zeros between.
  EXPECT_DOUBLE_EQ(resp[n], 0.5);
  EXPECT_DOUBLE_EQ(resp[n - 2], 0.125);
  // This element held lag -2 (0.25) before the call.
  EXPECT_DOUBLE_EQ(resp[6], 0.0);
  EXPECT_DOUBLE_EQ(resp[4], 0.125);
}

TEST(dualearConvlv, IdentityConstantPulseAndDeconvolution) {
  const int n = 16;
  std::vector<double> data(n + 1);
  for (int i = 1; i <= n; i++) data[i] = i * 0.5;
  std::vector<double> result(2 * n + 1);

  auto identity = response(n, {1.0, 0.0, 0.0});
  convlv(data.data(), n, identity.data(), 5, 1, result.data());
  for (int i = 1; i <= n; i++) EXPECT_NEAR(result[i], data[i], 1e-12);

  auto single = response(n, {3.0});
  convlv(data.data(), n, single.data(), 1, 1, result.data());
  for (int i = 1; i <= n; i++) EXPECT_NEAR(result[i], 3 * data[i], 1e-12);

  std::vector<double> constant(n + 1, 2.0);
  auto tri = response(n, {1.0, 0.5});
  convlv(constant.data(), n, tri.data(), 3, 1, result.data());
  // The response sums to 0.5 + 1 + 0.5 = 2, so a constant 2 becomes 4.
  for (int i = 1; i <= n; i++) EXPECT_NEAR(result[i], 2.0 * 2.0, 1e-12);

  // A pulse at element 1 wraps its negative lag onto element n.
  std::vector<double> pulse(n + 1, 0.0);
  pulse[1] = 1;
  tri = response(n, {1.0, 0.5});
  convlv(pulse.data(), n, tri.data(), 3, 1, result.data());
  EXPECT_NEAR(result[1], 1.0, 1e-12);
  EXPECT_NEAR(result[2], 0.5, 1e-12);
  EXPECT_NEAR(result[n], 0.5, 1e-12);
  EXPECT_NEAR(result[3], 0.0, 1e-12);

  // Deconvolving by the same response gives the data back.
  std::vector<double> smoothed(2 * n + 1), back(2 * n + 1);
  // The transform 1 + 0.6 cos(w) stays between 0.4 and 1.6, so dividing by it is possible. With
  // 0.5 as the side value it would reach zero at the highest frequency.
  auto r1 = response(n, {1.0, 0.3});
  convlv(data.data(), n, r1.data(), 3, 1, smoothed.data());
  auto r2 = response(n, {1.0, 0.3});
  // Only the first n results are copied along with element 0, as the rest is work space.
  std::vector<double> conv(smoothed.begin(), smoothed.begin() + n + 1);
  convlv(conv.data(), n, r2.data(), 3, -1, back.data());
  for (int i = 1; i <= n; i++) EXPECT_NEAR(back[i], data[i], 1e-10);
}

TEST(dualearConvlv, BadSignAndZeroResponseAbort) {
  const int n = 8;
  std::vector<double> data(n + 1, 1.0), result(2 * n + 1);
  for (int sign : {0, 2}) {
    auto resp = response(n, {1.0});
    auto r = call("", [&] { convlv(data.data(), n, resp.data(), 1, sign, result.data()); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No meaning for isign in convlv\n"), std::string::npos);
  }
  // An all-zero response has a zero transform, so deconvolution must stop instead of dividing.
  auto zero = response(n, {0.0});
  auto r = call("", [&] { convlv(data.data(), n, zero.data(), 1, -1, result.data()); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Deconvolving at response zero in convlv\n"), std::string::npos);
}

}  // namespace
