/*
 * Does complex arithmetic and in-place sorting on plain values, reporting through status codes.
 * Each complex function checks the result pointer first and writes through it once, at the end, so
 * a failed call leaves the target alone. Operands come in by value, so result may point at a
 * variable that also supplied one. Square root and exponential go through std::complex, and both
 * sort_values overloads share one template.
 */
#include "platform/analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

#include "platform/status.h"

namespace platform {

int complex_add(Complex a, Complex b, Complex* result) {
  if (!result) return kErrorBadArgument;
  *result = {a.real + b.real, a.imaginary + b.imaginary};
  return kOk;
}

int complex_subtract(Complex a, Complex b, Complex* result) {
  if (!result) return kErrorBadArgument;
  *result = {a.real - b.real, a.imaginary - b.imaginary};
  return kOk;
}

int complex_multiply(Complex a, Complex b, Complex* result) {
  if (!result) return kErrorBadArgument;
  *result = {a.real * b.real - a.imaginary * b.imaginary, a.real * b.imaginary + a.imaginary * b.real};
  return kOk;
}

int complex_divide(Complex a, Complex b, Complex* result) {
  if (!result) return kErrorBadArgument;
  // Only an exact zero is refused; -0.0 compares equal to it, while a tiny divisor goes on.
  if (b.real == 0.0 && b.imaginary == 0.0) return kDivideByZero;
  // Smith's method: no overflow or underflow from squaring the divisor.
  if (std::fabs(b.real) >= std::fabs(b.imaginary)) {
    double r = b.imaginary / b.real;
    double d = b.real + r * b.imaginary;
    *result = {(a.real + r * a.imaginary) / d, (a.imaginary - r * a.real) / d};
  } else {
    // Dividing by the larger part keeps |r| at most 1. For (1+2i)/(3+4i), r = 0.75 and d = 6.25,
    // giving 0.44+0.08i.
    double r = b.real / b.imaginary;
    double d = b.imaginary + r * b.real;
    *result = {(r * a.real + a.imaginary) / d, (r * a.imaginary - a.real) / d};
  }
  return kOk;
}

int complex_sqrt(Complex a, Complex* result) {
  if (!result) return kErrorBadArgument;
  std::complex<double> z = std::sqrt(std::complex<double>(a.real, a.imaginary));
  *result = {z.real(), z.imag()};
  return kOk;
}

int complex_exp(Complex a, Complex* result) {
  if (!result) return kErrorBadArgument;
  std::complex<double> z = std::exp(std::complex<double>(a.real, a.imaginary));
  *result = {z.real(), z.imag()};
  return kOk;
}

namespace {

// NaNs stay last in either order: {3, NaN, 1} becomes {1, 3, NaN} ascending and {3, 1, NaN}
// descending.
template <typename T>
int sort_impl(T* values, int count, SortOrder order) {
  // A null array is accepted when count is 0.
  if (count < 0 || (count > 0 && !values)) return kErrorBadArgument;
  if (count < 2) return kOk;
  // NaNs would break the ordering std::sort relies on; keep them apart.
  T* end = std::partition(values, values + count, [](T v) { return !std::isnan(v); });
  if (order == SortOrder::ascending)
    std::sort(values, end);
  else
    std::sort(values, end, std::greater<T>());
  return kOk;
}

}  // namespace

int sort_values(double* values, int count, SortOrder order) { return sort_impl(values, count, order); }
int sort_values(float* values, int count, SortOrder order) { return sort_impl(values, count, order); }

}  // namespace platform
