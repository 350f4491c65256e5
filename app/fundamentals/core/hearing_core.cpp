/*
 * Estimates the hearing threshold of a population fractile from noise and age, reduces work
 * periods to dose figures, and solves the impact and impulse laws for one unknown. hearing_shift
 * first forces fractile and indices into range, then works out the noise and age parts separately
 * before combining them. The solvers share the segment choice and factor, and write their output
 * only on success. There is no mutable state, so the order of calls is free.
 */
#include "app/fundamentals/core/hearing_core.h"

#include <climits>
#include <cmath>
#include <limits>

namespace hearing_core {

// ISO 1999:1990 Tables 1 to 3.
const float iso1999_u[FREQUENCIES] = {-0.033f, -0.020f, -0.045f, 0.012f, 0.025f, 0.019f};
const float iso1999_v[FREQUENCIES] = {0.110f, 0.070f, 0.066f, 0.037f, 0.025f, 0.024f};
const float iso1999_l0[FREQUENCIES] = {93, 89, 80, 77, 75, 77};
const float iso1999_xu[FREQUENCIES] = {0.044f, 0.022f, 0.031f, 0.007f, 0.005f, 0.013f};
const float iso1999_yu[FREQUENCIES] = {0.016f, 0.016f, -0.002f, 0.016f, 0.009f, 0.008f};
const float iso1999_xl[FREQUENCIES] = {0.033f, 0.020f, 0.016f, 0.029f, 0.016f, 0.028f};
const float iso1999_yl[FREQUENCIES] = {0.002f, 0.000f, 0.000f, -0.010f, -0.002f, -0.007f};
// ISO 7029: row 0 male, row 1 female.
const float iso7029_alpha[2][FREQUENCIES] = {{0.0035f, 0.004f, 0.007f, 0.0115f, 0.016f, 0.018f},
                                             {0.0035f, 0.004f, 0.006f, 0.0075f, 0.009f, 0.012f}};
const float iso7029_bu[2][FREQUENCIES] = {{6.12f, 6.12f, 7.23f, 7.78f, 8.34f, 9.45f},
                                          {6.12f, 6.12f, 6.67f, 7.23f, 7.78f, 8.90f}};
const float iso7029_bl[2][FREQUENCIES] = {{4.89f, 4.89f, 5.78f, 6.23f, 6.67f, 7.56f},
                                          {4.89f, 4.89f, 5.34f, 5.78f, 6.23f, 7.12f}};
// These are standard normal deviates in steps of 5 %, from the median at index 0 to the 5 % and 95
// % fractiles at index 9.
const float fractile_k[10] = {0, 0.126f, 0.253f, 0.385f, 0.524f, 0.675f, 0.842f, 1.036f, 1.282f, 1.645f};

namespace {
constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();
double finite_or_none(double v) { return std::isfinite(v) ? v : NO_VALUE; }
int clamp_index(int i, int n) { return i < 0 ? 0 : i >= n ? n - 1 : i; }
}  // namespace

float fractile_used(float q) {
    if (!(q >= FRACTILE_MIN)) return FRACTILE_MIN;  // also a fractile that is not a number
    return q > FRACTILE_MAX ? FRACTILE_MAX : q;
}

int fractile_index(float q) {
    // Both halves count steps away from the median: 5 and 95 give 9, 50 gives 0. Values between
    // steps truncate towards the median, so 12 gives trunc(7.6) = 7, the entry for 15 %.
    double j = q <= 50 ? std::trunc(10.0 - q / 5.0) : std::trunc(q / 5.0 - 10.0);
    return clamp_index(static_cast<int>(j), 10);
}

Shift hearing_shift(const ShiftInput& in) {
    Shift s;
    int f = clamp_index(in.freq, FREQUENCIES), sex = clamp_index(in.sex, 2);
    s.q = fractile_used(in.q);
    int j = fractile_index(s.q);
    double k = fractile_k[j];

    // Raising the level to L0 makes the difference 0 below it; otherwise the square would turn a
    // quiet level into a shift. At 4000 Hz, 85 dB over 10 years gives d2 = 100 and a median of
    // 0.05 * 100 = 5 dB.
    double level = in.lex_8h < iso1999_l0[f] ? iso1999_l0[f] : in.lex_8h;
    double d2 = (level - iso1999_l0[f]) * (level - iso1999_l0[f]);
    double theta = in.years;
    if (theta > 0) {
        // The relations hold from 10 years on; a shorter exposure takes the shift of 10 years
        // scaled by lg(theta + 1)/lg 11, the median and every other fractile alike (the spread
        // taken at lg theta would turn negative below a year and put the 10 % below the median).
        double scale = theta < 10 ? std::log10(theta + 1) / std::log10(11.0) : 1.0;
        double lg = std::log10(theta < 10 ? 10.0 : theta);
        s.n50 = scale * (iso1999_u[f] + iso1999_v[f] * lg) * d2;
        // Fractiles up to 50 add the upper spread and those above subtract the lower one. At 50
        // itself k is 0, so the two sides join at the median.
        if (s.q <= 50)
            s.nq = s.n50 + scale * k * (iso1999_xu[f] + iso1999_yu[f] * lg) * d2;
        else
            s.nq = s.n50 - scale * k * (iso1999_xl[f] + iso1999_yl[f] * lg) * d2;
    }  // no exposure: no noise-induced shift

    double y18 = in.age - 18.0;
    // A man of 58 at 4000 Hz gets 0.016 * 40^2 = 25.6 dB.
    s.h50 = iso7029_alpha[sex][f] * y18 * y18;
    if (s.q <= 50)
        s.hq = s.h50 + k * (iso7029_bu[sex][f] + 0.445 * s.h50);
    else
        s.hq = s.h50 - k * (iso7029_bl[sex][f] + 0.356 * s.h50);

    // The product term keeps the sum from growing fully: 30 dB by age and 20 dB by noise give 50 -
    // 5 = 45 dB.
    s.h_prime = s.hq + s.nq - s.hq * s.nq / 120.0;
    double a = std::pow(10.0, s.hq / 10.0);
    // a + b equals 10^((hq + nq - 0.0083 hq nq)/10), and 0.0083 is about 1/120. With no extra
    // years c is 0, so combined nearly equals h_prime.
    double b = a * (std::pow(10.0, (s.nq - 0.0083 * s.hq * s.nq) / 10.0) - 1.0);
    double c = 0.0208 * in.extra * (in.age - in.extra);
    double sum = a + b + c;
    s.combined = sum > 0 ? finite_or_none(10.0 * std::log10(sum)) : NO_VALUE;
    return s;
}

Dose daily_dose(const float levels[PERIODS], const float hours[PERIODS], float criterion, int exchange) {
    const float k = static_cast<float>(std::pow(10.0, 0.301));
    double e = 0, t = 0, weighted = 0;
    for (int i = 0; i < PERIODS; ++i) {
        e += std::pow(10.0, levels[i] / 10.0) * hours[i];
        t += hours[i];
        // At the 5 dB exchange a period below 90 dB adds nothing to the weighted sum, but its
        // hours still count in t. With criterion 90, 4 h at 95 and 4 h at 85 give weighted = 8, a
        // twa of 90 and a dose of 1.
        bool counted = !(exchange == 5 && levels[i] < 90.0f);
        if (counted) weighted += std::pow(static_cast<double>(k), (levels[i] - criterion) / exchange) * hours[i];
    }
    // NaN for an empty sum passes through the arithmetic below, so the times and the dose derived
    // from it are NaN as well.
    auto lg = [](double x) { return x > 0 ? std::log10(x) : NO_VALUE; };
    Dose d;
    d.lex_8h = finite_or_none(10.0 * lg(e / 8.0));
    d.leq = t > 0 ? finite_or_none(10.0 * lg(e / t)) : NO_VALUE;
    d.average = t > 0 ? finite_or_none(criterion + exchange / 0.301 * lg(weighted / t)) : NO_VALUE;
    d.twa = finite_or_none(criterion + exchange / 0.301 * lg(weighted / 8.0));
    // The reference time is 8 h, or the actual duration when the day is longer.
    double t0 = t <= 8 ? 8.0 : t;
    d.time_at_twa = finite_or_none(t0 / std::pow(2.0, (d.twa - criterion) / exchange));
    d.time_at_average = finite_or_none(t0 / std::pow(2.0, (d.average - criterion) / exchange));
    d.dose = finite_or_none(std::pow(2.0, (d.twa - criterion) / exchange));
    return d;
}

// ---- impact and impulse laws ----------------------------------------------------------------

namespace {
// s is the level change in dB per tenfold ratio: 9.9658 * lg 2 is 3 dB per doubling.
constexpr Segment IMPACT_LAW = {177.6387, 9.9658};
constexpr Segment IMPULSE_LOW = {227.1978, 16.6096};   // up to 144.15 dB, 5 dB per doubling
constexpr Segment IMPULSE_HIGH = {175.2128, 6.2126};   // above 144.15 dB
constexpr double IMPULSE_KNEE = 144.15;
// Both impulse segments give 10^5 at the knee, (227.1978 - 144.15)/16.6096 = 5 and (175.2128 -
// 144.15)/6.2126 = 5. A change to a segment or to the knee requires this ratio to be worked out
// again.
constexpr double KNEE_RATIO = 100000;

double factor(const Segment& s, double level) { return std::pow(10.0, (s.k - level) / s.s); }
}  // namespace

Segment segment_of_level(Law law, double level) {
    if (law == IMPACT) return IMPACT_LAW;
    return level <= IMPULSE_KNEE ? IMPULSE_LOW : IMPULSE_HIGH;
}

Segment segment_of_ratio(Law law, double r) {
    if (law == IMPACT) return IMPACT_LAW;
    // A larger ratio means a lower level, so the comparison runs opposite to segment_of_level. The
    // knee itself belongs to the low segment in both.
    return r < KNEE_RATIO ? IMPULSE_HIGH : IMPULSE_LOW;
}

bool solve_dose(Law law, double n, double b, double level, double& d) {
    double x = n * b / factor(segment_of_level(law, level), level);
    if (!std::isfinite(x)) return false;
    d = x;
    return true;
}

bool solve_count(Law law, double b, double d, double level, int& n) {
    if (b == 0) return false;
    // Truncation drops the fraction, so for positive input the count does not exceed the given
    // dose.
    double x = std::trunc(d * factor(segment_of_level(law, level), level) / b);
    // The range test must precede the cast, since converting a double outside the int range is
    // undefined.
    if (!std::isfinite(x) || x > INT_MAX || x < INT_MIN) return false;
    n = static_cast<int>(x);
    return true;
}

bool solve_level(Law law, double n, double b, double d, double& level) {
    if (d == 0) return false;
    double r = n * b / d;
    if (!(r > 0) || !std::isfinite(r)) return false;
    Segment s = segment_of_ratio(law, r);
    // This inverts factor: an impulse ratio of 10^6 takes the low segment and gives 227.1978 - 6 *
    // 16.6096, about 127.5 dB, which lies on that segment's side of the knee.
    double x = s.k - s.s * std::log10(r);
    if (!std::isfinite(x)) return false;
    level = x;
    return true;
}

bool solve_per_event(Law law, double n, double d, double level, double& b) {
    if (n == 0) return false;
    double x = d * factor(segment_of_level(law, level), level) / n;
    if (!std::isfinite(x)) return false;
    b = x;
    return true;
}

}  // namespace hearing_core
