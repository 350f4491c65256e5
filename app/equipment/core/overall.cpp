#include "app/equipment/core/overall.h"

#include "app/shell/core/bands.h"

#include <algorithm>
#include <cmath>

float overall_lin = 0;
float overall_a = 0;

namespace {

// One band's energy: the quotient is rounded to single precision before the power.
float band_energy(float level) {
    float q = level / 10.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(q)));
}

float level_of(float energy) {
    return static_cast<float>(10.0 * std::log10(static_cast<double>(energy)));
}

// The sum of levels beyond what single precision holds (near 385 dB, or far below 0 dB):
// the same energy sum in double precision, relative to the largest level.
float wide_level(const float* L, const float* weights, int n) {
    double top = -HUGE_VAL;
    for (int i = 0; i < n; ++i)
        top = std::max(top, static_cast<double>(L[i]) + (weights ? weights[i] : 0.0));
    if (!std::isfinite(top))
        return static_cast<float>(top);
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += std::pow(10.0, (static_cast<double>(L[i]) + (weights ? weights[i] : 0.0) - top) / 10.0);
    return static_cast<float>(top + 10.0 * std::log10(sum));
}

int overall(const float* L, float* LA, const float* weights, int n, float* lin, float* a) {
    float sum = 0, sum_a = 0;
    for (int i = 0; i < n; ++i) {
        LA[i] = L[i] + weights[i];
        sum += band_energy(L[i]);
        sum_a += band_energy(LA[i]);
    }
    *lin = level_of(sum);
    *a = level_of(sum_a);
    // Energies that overflow (or vanish) in single precision keep their level.
    if (!std::isfinite(*lin))
        *lin = wide_level(L, nullptr, n);
    if (!std::isfinite(*a))
        *a = wide_level(L, weights, n);
    return 1;
}

// Drop below the peak, dB, at whole octaves from fp: below (index k = fp / 2^k) and above.
constexpr double kBelow[6] = {5, 6.43, 10, 15, 20.9, 27.1};
constexpr double kAbove[6] = {5, 6.43, 10, 16.4, 22.9, 30};

double octaves(double f_hi, double f_lo) {
    return std::log10(f_hi / f_lo) / std::log10(2.0);
}

double drop(double f, double fp) {
    if (f < fp) {
        if (f < fp / 32)
            return 27.1 + 7.1 * octaves(fp / 32, f);
        // the first of fp/32 ... fp/2 that exceeds f bounds the interval from above
        for (int k = 5; k >= 1; --k) {
            double hi = fp / std::pow(2.0, k - 1), lo = fp / std::pow(2.0, k);
            if (f >= lo && (f < hi || k == 1)) {
                double t = octaves(f, lo);
                return kBelow[k] + (kBelow[k - 1] - kBelow[k]) * t;
            }
        }
        return kBelow[0];
    }
    if (f > 32 * fp)
        return 30 + 7.9 * octaves(f, 32 * fp);
    for (int k = 1; k <= 5; ++k) {
        double lo = fp * std::pow(2.0, k - 1), hi = fp * std::pow(2.0, k);
        if (f <= hi) {
            double t = octaves(f, lo);
            return kAbove[k - 1] + (kAbove[k] - kAbove[k - 1]) * t;
        }
    }
    return kAbove[5];
}

} // namespace

int splest_overall(const float* L, float* LA, float* lin, float* a) {
    return overall(L, LA, a_weight_oct, 9, lin, a);
}

int splest_overall_third(const float* L, float* LA, float* lin, float* a) {
    // a_weight_third starts at 12.5 Hz: 25 Hz is its entry 3.
    return overall(L, LA, a_weight_third + 3, 27, lin, a);
}

float splest_overall_63_8k(const float* L) {
    float sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += band_energy(L[i] + a_weight_oct[i + 1]);
    return level_of(sum);
}

float sum_db(const float* L, int n) {
    float sum = 0;
    for (int i = 0; i < n; ++i)
        sum += band_energy(L[i]);
    return level_of(sum / 10.0f);
}

float min_zol(float a, float b) {
    return b < a ? b : a;
}

int smooth_fig_11_2(float fp, float Lw, float* out) {
    for (int i = 0; i < 9; ++i) {
        double e0 = oct_edge[i], e1 = oct_edge[i + 1];
        float m[10];
        for (int q = 0; q < 10; ++q)
            m[q] = static_cast<float>(drop(e0 + q * (e1 - e0) / 10, fp));
        out[i] = Lw - sum_db(m, 10);
    }
    return 9;
}

int octave_band_of(double f) {
    for (int i = 0; i < 9; ++i)
        if (oct_edge[i] <= f && f < oct_edge[i + 1])
            return i;
    return -1;
}

double energy_sum(const double* L, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += std::pow(10.0, L[i] / 10);
    return 10 * std::log10(s);
}
