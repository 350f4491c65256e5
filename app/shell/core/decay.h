#pragma once

// Free decays, exactly. A resonator of loss factor eta at f loses its energy as
// e^(-2 pi f eta t): it falls 60 dB in T60 = ln(10^6) / (2 pi f eta) = 2.1988 / (f eta)
// s, at DR = 60 / T60 = 27.288 f eta dB/s, and its modes are eta f = 2.1988 / T60 Hz
// wide at half power. A diffuse room of absorption area A decays as e^(-c A t / (4 V)):
// T60 = 24 ln 10 V / (c A) = 55.262 V / (c A). The rounded 2.2, 27.3 and 55.25 (or
// 55.3) make the measures disagree with each other by up to 0.2 %. A power that falls by
// x dB falls by x / (10 lg e) nepers (the 4.34 of the textbooks is 4.3429).

#include <numbers>

namespace decay {

inline constexpr double kLn1e6 = 6.0 * std::numbers::ln10;     // 13.8155
inline constexpr double kSabine = 24.0 * std::numbers::ln10;   // 55.262, T60 c A / V
inline constexpr double kDbPerNeper = 10.0 / std::numbers::ln10; // 4.3429, 10 lg e

// The loss factor of a decay of T60 (s) at f (Hz), and back.
inline double loss_factor_of_t60(double f, double t60) {
    return kLn1e6 / (2.0 * std::numbers::pi * f * t60);
}
inline double t60_of_loss_factor(double f, double eta) {
    return kLn1e6 / (2.0 * std::numbers::pi * f * eta);
}

// The half-power bandwidth (Hz) of a mode that decays with T60 (s): eta f.
inline double modal_bandwidth(double t60) { return kLn1e6 / (2.0 * std::numbers::pi * t60); }

// The decay rate (dB/s) of loss factor eta at f (Hz): 20 pi f eta / ln 10.
inline double decay_rate(double f, double eta) { return 20.0 * std::numbers::pi * f * eta / std::numbers::ln10; }

// Sabine: the reverberation time of a room of volume V (m3) and absorption area A (m2),
// and the absorption area (m2) of a room of T60 (s); c in m/s.
inline double sabine_t60(double volume, double area, double c) { return kSabine * volume / (c * area); }
inline double sabine_area(double volume, double t60, double c) { return kSabine * volume / (c * t60); }

// The absorption area per unit volume (1/m), 4 m, of air that absorbs db_per_km (dB/km):
// 4 / (1000 x 10 lg e) = 9.2103e-4 times the air absorption.
inline double air_area_per_volume(double db_per_km) { return 4.0 * db_per_km / (1000.0 * kDbPerNeper); }

} // namespace decay
