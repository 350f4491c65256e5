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

constexpr int kFirstShift = -72, kLastShift = 171;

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

// The lowest shift whose unfavourable deviations (in tenths, so that the limit is exact)
// sum to no more than `limit` dB; the weighted level is the shifted contour at 500 Hz
// (`at500` + shift) less `reduction`. The search spans what the levels require, so very
// quiet or very loud floors are rated too: the sum falls as the shift grows, it is 0 once
// the contour lies on or above every level, and above `limit` while the contour lies more
// than `limit` below every level; between the two the lowest passing shift is found by
// bisection, a few dozen steps for any finite levels. A level that is no finite number gives
// no rating.
float weighted_level(const float *l, const float *contour, int first, int last, double limit,
                     int at500, int reduction) {
    double lowest = HUGE_VAL, highest = -HUGE_VAL; // level over contour, tenths
    for (int i = first; i <= last; ++i) {
        const double d = round_even(10.0 * l[i]) - 10.0 * contour[i];
        if (!std::isfinite(d))
            return 111.0f;
        lowest = std::min(lowest, d), highest = std::max(highest, d);
    }
    auto passes = [&](double s) {
        double sum = 0.0;
        for (int i = first; i <= last; ++i)
            sum += std::max(0.0, round_even(10.0 * l[i]) - 10.0 * (contour[i] + s));
        return sum <= 10.0 * limit;
    };
    double fail = std::floor((lowest - 10.0 * limit) / 10.0) - 1.0; // every band above limit
    double pass = std::ceil(highest / 10.0);                         // no band above the contour
    while (pass - fail > 1.0) {
        const double mid = std::floor(fail + (pass - fail) / 2.0);
        if (!(mid > fail && mid < pass))
            break; // beyond the integers a double holds exactly
        (passes(mid) ? pass : fail) = mid;
    }
    return static_cast<float>(at500 + pass - reduction);
}

} // namespace

double round_even(double x) {
    // The default rounding mode rounds halves to even.
    return std::nearbyint(x);
}

float iic_third(const float ln[27]) {
    for (int s = kFirstShift; s <= kLastShift; ++s) {
        double sum = 0.0;
        bool pass = true;
        for (int k = 6; k <= 21 && pass; ++k) {
            double d = round_even(ln[k]) - (contour_third[k] + s);
            sum += std::max(d, 0.0);
            pass = d <= 8.0 && sum <= 32.0;
        }
        if (pass)
            return static_cast<float>(50 - s);
    }
    return -1.0f;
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
