#pragma once

// Sound pressure levels re 20 uPa, exactly: 10 lg(p^2 / 4e-10) = 10 lg p^2 + 93.979 dB.
// The round 94 dB is 1.00237 Pa and would put every level 0.021 dB high. Power and
// intensity need no such care: 1e-12 W and 1e-12 W/m2 are exactly 120 dB below 1.

#include <cmath>

namespace levels {

inline constexpr double kPressureRef = 2e-5; // Pa

// The level of a mean-square pressure p2 (Pa^2).
inline double spl_of_p2(double p2) {
    return 10.0 * std::log10(p2 / (kPressureRef * kPressureRef));
}

// The mean-square pressure (Pa^2) of a level.
inline double p2_of_spl(double level) {
    return kPressureRef * kPressureRef * std::pow(10.0, level / 10.0);
}

} // namespace levels
