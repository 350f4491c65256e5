#include "app/propagation/core/air_absorption.h"

#include <cmath>

double air_absorption_equation(float pa, float t, float hr, float f) {
    const double pr = 101325.0;  // reference static pressure, Pa
    const double t0 = 293.15;    // reference temperature, K
    const double t01 = 273.16;   // triple-point temperature of water, K
    const double p = pa, fr = f;
    const double T = t + 273.15;
    const double tr = T / t0;
    // Saturation vapour pressure over water relative to the reference pressure.
    const double c = 10.79586 * (1.0 - t01 / T) - 5.02808 * std::log10(T / t01) +
                     1.50474e-4 * (1.0 - std::pow(10.0, -8.29692 * (T / t01 - 1.0))) +
                     4.2873e-4 * (std::pow(10.0, 4.76955 * (1.0 - t01 / T)) - 1.0) - 2.2195983;
    const double psat = pr * std::pow(10.0, c);
    // Molar concentration of water vapour, %.
    const double h = hr * (psat / pr) * (pr / p);
    // Relaxation frequencies of oxygen and nitrogen, Hz.
    const double fro = (p / pr) * (24.0 + 40400.0 * h * (0.02 + h) / (0.391 + h));
    const double third = -1.0 / 3.0;
    const double frn = (p / pr) * std::sqrt(t0 / T) * (9.0 + 280.0 * h * std::exp(-4.17 * (std::pow(tr, third) - 1.0)));
    const double classical = 1.84 * std::pow(10.0, -11.0) * (pr / p) * std::sqrt(tr);
    const double vibrational = std::pow(tr, -2.5) * (0.01275 * std::exp(-2239.1 / T) * fro / (fro * fro + fr * fr) +
                                                     0.1068 * std::exp(-3352.0 / T) * frn / (frn * frn + fr * fr));
    return 8686.0 * fr * fr * (classical + vibrational);
}
