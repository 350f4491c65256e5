#include "app/partitions/core/impact_core.h"

#include "app/shell/core/decay.h"

#include <algorithm>
#include <cmath>

namespace impact_core {

// clang-format off
const float contour_third[27] = {0, 0, 0, 0, 0, 0,
    62, 62, 62, 62, 62, 62, 61, 60, 59, 58, 57, 54, 51, 48, 45, 42, 0, 0, 0, 0, 0};
// ISO 717-2's octave reference values; the octave rating is the shifted value at 500 Hz
// less 5 dB.
const float contour_octave[9] = {0, 0, 67, 67, 65, 62, 49, 0, 0};
// clang-format on

namespace {

double round_tenth(double x) {
    return round_even(10.0 * x) / 10.0;
}

// Energy sum of the levels of bands first..last, each rounded to 0.1 dB.
double level_sum(const float *l, int first, int last) {
    double s = 0.0;
    for (int i = first; i <= last; ++i)
        s += std::pow(10.0, round_tenth(l[i]) / 10.0);
    return 10.0 * std::log10(s);
}

// The lowest whole shift of a reference contour that `passes`, searched as far as the levels
// require, so that very quiet and very loud floors are rated too. The rules of both methods
// pass more easily as the contour rises: they pass once it lies on or above every level
// (`highest`, the largest level over the unshifted contour, dB) and fail while it lies more
// than `limit` dB below every level (`lowest`, the smallest); between the two the answer is
// found by bisection, a few dozen steps for any finite levels.
template <class Passes>
double lowest_passing_shift(double lowest, double highest, double limit, Passes passes) {
    double fail = std::floor(lowest - limit) - 1.0, pass = std::ceil(highest);
    while (pass - fail > 1.0) {
        const double mid = std::floor(fail + (pass - fail) / 2.0);
        if (!(mid > fail && mid < pass))
            break; // beyond the integers a double holds exactly
        (passes(mid) ? pass : fail) = mid;
    }
    return pass;
}

// Smallest and largest of `level(i)` - contour[i] over bands first..last; false when one is
// no finite number.
template <class Level>
bool deviation_range(const float *contour, int first, int last, Level level, double &lowest,
                     double &highest) {
    lowest = HUGE_VAL, highest = -HUGE_VAL;
    for (int i = first; i <= last; ++i) {
        const double d = level(i) - contour[i];
        if (!std::isfinite(d))
            return false;
        lowest = std::min(lowest, d), highest = std::max(highest, d);
    }
    return true;
}

// The lowest shift whose unfavourable deviations (in tenths, so that the limit is exact)
// sum to no more than `limit` dB; the weighted level is the shifted contour at 500 Hz
// (`at500` + shift) less `reduction`. A level that is no finite number gives no rating.
float weighted_level(const float *l, const float *contour, int first, int last, double limit,
                     int at500, int reduction) {
    auto tenths = [&](int i) { return round_even(10.0 * l[i]); };
    double lowest, highest;
    if (!deviation_range(contour, first, last, [&](int i) { return tenths(i) / 10.0; }, lowest,
                         highest))
        return 111.0f;
    const double s = lowest_passing_shift(lowest, highest, limit, [&](double shift) {
        double sum = 0.0;
        for (int i = first; i <= last; ++i)
            sum += std::max(0.0, tenths(i) - 10.0 * (contour[i] + shift));
        return sum <= 10.0 * limit;
    });
    return static_cast<float>(at500 + s - reduction);
}

} // namespace

double round_even(double x) {
    // The default rounding mode rounds halves to even.
    return std::nearbyint(x);
}

float iic_third(const float ln[27]) {
    // No band more than 8 dB above the shifted contour, and no more than 32 dB in all.
    double lowest, highest;
    if (!deviation_range(contour_third, 6, 21, [&](int k) { return round_even(ln[k]); }, lowest,
                         highest))
        return -1.0f;
    const double s = lowest_passing_shift(lowest, highest, 32.0, [&](double shift) {
        double sum = 0.0;
        for (int k = 6; k <= 21; ++k) {
            const double d = round_even(ln[k]) - (contour_third[k] + shift);
            if (d > 8.0)
                return false;
            sum += std::max(d, 0.0);
        }
        return sum <= 32.0;
    });
    return static_cast<float>(50 - s);
}

Weighted weighted_third(const float ln[27], int lowest) {
    Weighted w;
    w.level = weighted_level(ln, contour_third, 6, 21, 32.0, 60, 0);
    w.ci = static_cast<float>(level_sum(ln, lowest + 2, 20) - w.level - 15.0);
    return w;
}

Weighted weighted_octave(const float ln[9], int lowest) {
    Weighted w;
    w.level = weighted_level(ln, contour_octave, 2, 6, 10.0, 65, 5);
    w.ci = static_cast<float>(level_sum(ln, lowest, 6) - w.level - 15.0);
    return w;
}

double sabine_alpha(double V, double T60, double S, double c) {
    return decay::sabine_area(V, T60, c) / S;
}

double normalised_level(double Lp, double alpha, double S) {
    return Lp + 10.0 * std::log10(0.1 * alpha * S);
}

double standardised_level(double Lp, double T60) {
    return Lp - 10.0 * std::log10(2.0 * T60);
}

// The receiving room's equivalent absorption area A = alpha S, as the field and laboratory
// measurement standards define it and as Ln above uses it; the room constant
// alpha S / (1 - alpha) would rate a partition about 1 dB low at alpha = 0.2.
double airborne_tl(double NR, double alpha, double S, double Sw) {
    return NR + 10.0 * std::log10(Sw / (alpha * S));
}

} // namespace impact_core
