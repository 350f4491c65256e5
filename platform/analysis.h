#pragma once

// Complex arithmetic and sorting over plain values, with status returns.
namespace platform {

struct Complex {
  double real;
  double imaginary;
};

// Each stores its result in *result and returns 0; kErrorBadArgument if result
// is null. complex_divide returns kDivideByZero (-20060) when b is 0 + 0i and
// leaves *result as it was.
int complex_add(Complex a, Complex b, Complex* result);
int complex_subtract(Complex a, Complex b, Complex* result);
int complex_multiply(Complex a, Complex b, Complex* result);
int complex_divide(Complex a, Complex b, Complex* result);
// Principal square root (real part >= 0).
int complex_sqrt(Complex a, Complex* result);
int complex_exp(Complex a, Complex* result);

enum class SortOrder { ascending, descending };

// Sorts values[0 .. count-1] in place; returns 0, or kErrorBadArgument for a
// negative count or a null array with a positive count. NaNs go to the end.
int sort_values(double* values, int count, SortOrder order);
int sort_values(float* values, int count, SortOrder order);

}  // namespace platform
