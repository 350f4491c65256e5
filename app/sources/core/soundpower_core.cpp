/*
 * Computes sound power levels from measured levels, with one closed formula per method and no
 * state kept between calls. Methods that turn a pressure into a power through rho c subtract
 * impedance_term, so a larger rho c gives a lower power. Arguments are not checked: a zero or
 * negative value under a logarithm comes out infinite or NaN, and two methods return flags beside
 * the level to tell the caller about such data.
 */
#include "app/sources/core/soundpower_core.h"

#include "app/shell/core/decay.h"

#include <cmath>
#include <numbers>

namespace power {

namespace {
constexpr double kPi = 3.14159265358979323846;
double lg(double x) { return std::log10(x); }
} // namespace

double impedance_term(double rho_c) { return 10.0 * lg(rho_c / 400.0); }

double substitution(double lwr, double lpr, double lpt) { return lwr + (lpt - lpr); }

double reverberation_absolute(double lpt, double t60, double v, double s, double f, double c, double rho_c) {
    // The wavelength drives the last term, which grows towards low bands: v = 200, s = 210 and
    // lambda = 3.43 give 10 lg 1.45, about 1.6 dB.
    double lambda = c / f;
    return lpt + 10.0 * lg(decay::sabine_area(v, t60, c) / 4.0) - impedance_term(rho_c) +
           10.0 * lg(1.0 + s * lambda / (8.0 * v));
}

double lowest_frequency(int criterion, double v, double t60, double c) {
    // Only the default branch uses t60, and any criterion other than 1 or 2 lands there: t60 = 2
    // and v = 200 give 200 Hz.
    switch (criterion) {
    case 1: return c * std::cbrt(1.3 / v);
    case 2: return c * std::cbrt(4.6 / v);
    default: return 2000.0 * std::sqrt(t60 / v);
    }
}

double free_field(double lpt, double r, double k) { return lpt + 20.0 * lg(r) + k; }

double directivity_factor(int choice) {
    static const double q[4] = {1, 2, 4, 8};
    return choice >= 0 && choice <= 3 ? q[choice] : 1.0;
}

ReferenceResult reference_source(double lwr, double lpr, double lpt, double r1, double r2, int directivity,
                                 double rho_c) {
    double q = directivity_factor(directivity);
    double lpf = lwr - 10.0 * lg(2.0 * kPi * r1 * r1) + impedance_term(rho_c);
    // The reference level's excess over its own half-space free field is the room's share. 3 dB
    // above lpf gives a ratio of 2, so room is about 1 / (2 pi r1^2); below lpf it turns negative,
    // which ref_too_small reports.
    double room = (std::pow(10.0, (lpr - lpf) / 10.0) - 1.0) / (2.0 * kPi * r1 * r1);
    double lw = lpt - 10.0 * lg(q / (4.0 * kPi * r2 * r2) + room) - impedance_term(rho_c);
    return {lw, lpr < lpf};
}

TwoSurfaceResult two_surfaces(double s1, double lp1, double s2, double lp2, double rho_c) {
    // The impedance term enters with the sign of every other method here: W = (p1^2 - p2^2) /
    // (rho c (1/S1 - 1/S2)), so a larger rho c means less power for the same pressures.
    double lw = lp2 - 10.0 * lg(1.0 / s1 - 1.0 / s2) + 10.0 * lg(std::pow(10.0, (lp1 - lp2) / 10.0) - 1.0) -
                impedance_term(rho_c);
    // The negated comparisons also raise the flags for NaN input and for equal values, where a
    // logarithm above has no finite result.
    return {lw, !(lp1 > lp2), !(s2 > s1)};
}

double nearfield_k1_two_surfaces(double lp, double lp2, double s, double s2) {
    double dl = lp - lp2;
    return dl - 10.0 * lg(std::pow(10.0, dl / 10.0) - 1.0) + 10.0 * lg(1.0 - s / s2);
}

double nearfield_k1_absorption(double s, double alpha, double sv) {
    return 10.0 * lg(1.0 + 4.0 * s * (1.0 - alpha) / (sv * alpha));
}

double nearfield_k1_volume(double v, double s, int room_kind) {
    double r = v / s;
    // The limits are strict, so a ratio of exactly 50 already gives 2 dB here, while the other
    // room kind still gives 3.
    if (room_kind == 0) return r < 50 ? 3 : r < 90 ? 2 : r < 3000 ? 1 : 0;
    return r < 100 ? 3 : r < 200 ? 2 : r < 600 ? 1 : 0;
}

double nearfield_k2(double s, double s0) {
    double r = s / s0;
    return r < 1.1 ? 3 : r < 1.4 ? 2 : r < 2.5 ? 1 : 0;
}

double nearfield_level(double lp, double s, double k1, double k2, double rho_c) {
    // Same sign of the impedance term as the two-surface method, so that rule 1 without
    // correction term 2 gives that method's result on the same data.
    return lp + 10.0 * lg(s) - k1 - k2 - impedance_term(rho_c);
}

double vibration_level(double v, double s, double sigma) {
    return 10.0 * lg(v * v) + 10.0 * lg(s) + 10.0 * lg(sigma) + 146.0;
}

double average_level(const float *levels, int n) {
    // An empty average has no value, whereas level_sum of no levels gives minus infinity.
    if (n < 1) return std::nan("");
    double e = 0;
    for (int i = 0; i < n; ++i)
        e += std::pow(10.0, levels[i] / 10.0);
    return 10.0 * lg(e / n);
}

double surface_level(double l, double s) { return l + 10.0 * lg(s); }

double compact_element_power(double f, double v, double s, double rho, double c) {
    // One factor f goes into q, so q * q carries the f^2 left after w^2 / (2 pi) is reduced to 2
    // pi f^2.
    double q = f * v * s;
    return 2.0 * kPi * rho * q * q / c;
}

double power_level(double w) { return 10.0 * lg(w) + 120.0; }

double level_sum(const double *levels, int n) {
    double e = 0;
    for (int i = 0; i < n; ++i)
        e += std::pow(10.0, levels[i] / 10.0);
    return 10.0 * lg(e);
}

} // namespace power
