/*
 * Turns levels into energies with 10^(L/10), averages them over time and converts back to
 * decibels, and adds a population ratio, a band mean and a power-law flow formula. The functions
 * share no mutable state and can be called in any order. Failed divisions and logarithms become
 * NaN, which later steps pass on or test for.
 */
#include "app/fundamentals/core/descriptors_core.h"

#include <cmath>
#include <limits>

namespace descriptors_core {

namespace {

constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();

double finite_or_none(double v) { return std::isfinite(v) ? v : NO_VALUE; }

double level(double energy) { return energy > 0 ? finite_or_none(10.0 * std::log10(energy)) : NO_VALUE; }

double weighted_day(const float levels[HOURS], double evening) {
    double s = 0;
    for (int h = 0; h < HOURS; ++h) {
        // Nights (22 to 6) weigh 10, which equals a 10 dB penalty. A steady 60 dB with evening
        // weight 1 sums to 105 hour-weights, and 105/24 adds 6.4 dB.
        double w = h <= 6 || h >= 22 ? 10.0 : h >= 19 ? evening : 1.0;
        s += w * std::pow(10.0, levels[h] / 10.0);
    }
    return level(s / 24.0);
}

}  // namespace

Exposure exposure(const float levels[PERIODS], const float hours[PERIODS]) {
    double e = 0, t = 0;
    for (int i = 0; i < PERIODS; ++i) {
        e += std::pow(10.0, levels[i] / 10.0) * hours[i];
        t += hours[i];
    }
    Exposure x;
    x.laeq = t > 0 ? level(e / t) : NO_VALUE;
    x.lex8h = level(e / 8.0);
    // One hour at 100 dB gives 4 Pa2 h, the square of 2 Pa.
    x.ea = std::isfinite(x.laeq) ? 4.0 * t * std::pow(10.0, (x.laeq - 100.0) / 10.0) : NO_VALUE;
    // 3600 turns hours into seconds and 4e-10 is 20 uPa squared, so 4 Pa2 h gives 135.6 dB.
    x.lae = std::isfinite(x.ea) ? level(3600.0 * x.ea / 4e-10) : NO_VALUE;
    return x;
}

double ldn(const float levels[HOURS]) { return weighted_day(levels, 1.0); }
// The evening penalty is 5 dB: a weight of 10^0.5, not 3.
double lden(const float levels[HOURS]) { return weighted_day(levels, std::sqrt(10.0)); }

const float impact_weights[RANGES] = {0.01f, 0.02f, 0.05f, 0.09f, 0.18f, 0.32f, 0.54f, 0.83f, 1.2f, 1.7f, 2.31f};

Impact impact(const float population[RANGES]) {
    double w = 0, p = 0;
    for (int r = 0; r < RANGES; ++r) {
        w += population[r] * impact_weights[r];
        p += population[r];
    }
    return {w, p != 0 ? finite_or_none(w / p) : NO_VALUE};
}

double privacy_q(const float tl[PRIVACY_BANDS], float background) {
    double s = 0;
    for (int i = 0; i < PRIVACY_BANDS; ++i) s += tl[i];
    // The losses are averaged as plain decibels, not as energies.
    return s / PRIVACY_BANDS + background;
}

const char* privacy_class(double q) {
    if (q < 70) return "Intelligible";
    if (q < 80) return "Ranging between intelligible and unintelligible";
    if (q < 90) return "Audible but not obtrusive (unintelligible)";
    return "Inaudible";
}

Airflow airflow(double bulk_density, double fibre_density, double fibre_diameter, double thickness, double mu) {
    if (fibre_density == 0 || fibre_diameter == 0) return {NO_VALUE, NO_VALUE};
    double r = finite_or_none(27.3 * std::pow(bulk_density / fibre_density, 1.53) * mu /
                              (fibre_diameter * fibre_diameter));
    return {r, finite_or_none(r * thickness)};
}

}  // namespace descriptors_core
