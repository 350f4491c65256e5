#pragma once

// Trapezoidal integration and modified Bessel functions of order one
// (the Numerical Recipes routines, single-precision interfaces).

using Integrand = float (*)(float);

// Stage n (>= 1) of the extended trapezoidal rule for func over [a, b]. Stage
// n > 1 refines the estimate of stage n - 1 of the same integral, which is kept
// between calls: run the stages of one integral in order 1, 2, 3, ... and do
// not interleave two integrals.
float trapzd(Integrand func, float a, float b, int n);

// The integral of func over [a, b], refined until two stages past the fifth
// agree to 1e-5 relative, or after stage 20 (2^19 + 1 evaluations).
float qtrap(Integrand func, float a, float b);

// I1(x), the modified Bessel function of the first kind of order one.
float bessi1(float x);

// K1(x), the modified Bessel function of the second kind of order one, x > 0.
// NaN for x <= 0, where it is not defined.
double bessk1(float x);
