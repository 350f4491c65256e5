/*
 * Turns band levels into sones and phons. Each band goes through band_loudness, which shifts the
 * level with equivalent_level and reads loudness_index; total_loudness then adds the bands up and
 * one of the phons functions converts the total. The saturated flag is set per band, so the caller
 * has to carry it to saturation_mark.
 */
#include "app/fundamentals/core/stevens_core.h"

#include <cmath>

namespace stevens_core {

const float loudness_index[INDEX_COUNT] = {
    0.1f,  0.14f, 0.18f, 0.22f, 0.26f, 0.3f,  0.35f, 0.4f,  0.45f, 0.5f,   // 18
    0.55f, 0.61f, 0.67f, 0.73f, 0.8f,  0.87f, 0.94f, 1.02f, 1.1f,  1.18f,  // 28
    1.27f, 1.35f, 1.44f, 1.54f, 1.64f, 1.75f, 1.87f, 1.99f, 2.11f, 2.24f,  // 38
    2.38f, 2.53f, 2.68f, 2.84f, 3.0f,  3.2f,  3.4f,  3.6f,  3.8f,  4.1f,   // 48
    4.3f,  4.6f,  4.9f,  5.2f,  5.5f,  5.8f,  6.2f,  6.6f,  7.0f,  7.4f,   // 58
    7.8f,  8.3f,  8.8f,  9.3f,  9.9f,  10.5f, 11.1f, 11.8f, 12.6f, 13.5f,  // 68
    14.4f, 15.3f, 16.4f, 17.5f, 18.7f, 20.0f, 21.4f, 23.0f, 24.7f, 26.5f,  // 78
    28.5f, 30.5f, 33.0f, 35.3f, 38.0f, 41.0f, 44.0f, 48.0f, 52.0f, 56.0f,  // 88
    61.0f, 66.0f, 71.0f, 77.0f, 83.0f, 90.0f, 97.0f, 105.0f, 113.0f, 121.0f,  // 98
    130.0f, 139.0f, 149.0f, 160.0f, 171.0f, 184.0f, 197.0f, 211.0f, 226.0f, 242.0f,  // 108
    260.0f, 278.0f, 298.0f};  // 118

double equivalent_level(double level, int n) {
    if (n >= 40) return level + 9.5097 - 4.0 * (n - 39.5097);
    if (n >= 30) return level + n - 30;
    double limit = 10.0 + 7.0 * (30 - n);
    // The two lines meet at the limit: for band 20 it is 80 dB, and both 80 - 10 and 96 + 48 - 74
    // give 70.
    return level >= limit ? level + n - 30 : 1.2 * level + 2.4 * n - 74.0;
}

BandLoudness band_loudness(double level, int n) {
    double eq = equivalent_level(level, n);
    // Plus infinity counts as saturated, minus infinity and NaN as 0 sones; none of them may reach
    // the cast to int.
    if (!std::isfinite(eq)) return {eq > 0 ? INDEX_TOP : 0.0, eq > 0};
    double j = std::trunc(eq);
    int last = INDEX_FIRST + INDEX_COUNT - 1;  // 120 dB
    if (j < INDEX_FIRST) return {0.0, false};
    if (j > last) return {INDEX_TOP, true};
    // Must come before the interpolation, which reads entry i + 1 and would run past the table.
    // Levels from 120 to just under 121 dB thus give the top value without being saturated.
    if (j == last) return {INDEX_TOP, false};
    int i = static_cast<int>(j) - INDEX_FIRST;
    double s = loudness_index[i] + (eq - j) * (loudness_index[i + 1] - loudness_index[i]);
    return {s, false};
}

double total_loudness(const double* sones, int n, double f) {
    double max = 0.0, sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (sones[i] > max) max = sones[i];
        sum += sones[i];
    }
    // Sones of 10, 4 and 2 with f = 0.3 give 10 + 0.3 * 6 = 11.8.
    return max + f * (sum - max);
}

double phons_of_sones(double sones) {
    if (sones >= 1.0) return 40.0 + 33.22 * std::log10(sones);
    return 40.0 * std::pow(sones + 0.00005, 0.35);
}

double phons_of_sones_third(double sones) {
    if (!(sones > 0.0)) return phons_of_sones(0.0);
    return 40.0 + 10.0 * std::log10(sones) / std::log10(2.0);
}

const char* saturation_mark(bool saturated) { return saturated ? "G298" : " "; }

const char* phon_range_mark(double phons) { return phons < 40.0 || phons > 100.0 ? "P.E." : " "; }

}  // namespace stevens_core
