#pragma once

// Thin plates in bending: bending stiffness B = E h^3 / (12 (1 - nu^2)), surface mass
// m = rho h, longitudinal wave speed cL = sqrt(E / (rho (1 - nu^2))), so that
// sqrt(B / m) = cL h / sqrt(12).

#include <cmath>
#include <numbers>

namespace plates {

// The critical (coincidence) frequency (Hz) in air of sound speed c (m/s), where the free
// bending wave is as fast as sound: c^2 / (2 pi) sqrt(m / B).
inline double critical_frequency(double c, double m, double B) {
    return c * c / (2.0 * std::numbers::pi) * std::sqrt(m / B);
}

// The same of a homogeneous plate of wave speed cL (m/s) and thickness h (m):
// sqrt(12) c^2 / (2 pi cL h) = 0.55133 c^2 / (cL h), not the rounded 0.55 or 0.551.
inline double critical_frequency_thin(double c, double cl, double h) {
    return std::sqrt(12.0) / (2.0 * std::numbers::pi) * c * c / (cl * h);
}

// The product cL h (m2/s) of the homogeneous plate whose critical frequency is fc (Hz).
inline double cl_h_of_critical(double c, double fc) {
    return std::sqrt(12.0) / (2.0 * std::numbers::pi) * c * c / fc;
}

// The first mode (Hz) of a simply supported a x b plate (m) of wave speed times thickness
// cl_h: (pi / 2) sqrt(B / m) (1/a^2 + 1/b^2) = pi / (4 sqrt 3) cL h (1/a^2 + 1/b^2),
// 0.45345 cL h (...), not the rounded 0.453.
inline double first_mode_simply_supported(double cl_h, double a, double b) {
    return std::numbers::pi / (4.0 * std::sqrt(3.0)) * cl_h * (1.0 / (a * a) + 1.0 / (b * b));
}

} // namespace plates
