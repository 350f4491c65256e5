/*
 * Reduces a transmission-loss curve to single-number ratings. For STC and Rw a reference contour
 * slides down from kTop one decibel at a time, and the first position whose shortfalls stay within
 * the limits gives the rating, read at 500 Hz where the contours hold 16. The Rw functions pass
 * that rating to adaptation, which measures two energy-summed spectra against it to get C and Ctr.
 * OITC needs no search, as one energy sum gives it. Nothing is kept between calls.
 */
#include "app/partitions/core/ratings_core.h"

#include "app/shell/core/bands.h"

#include <algorithm>
#include <cmath>

float round_int(float x) {
    // The comparison in double keeps 0.49999997 at 0; adding 0.5 in single precision would carry
    // it to 1.
    double t = std::floor(double(x));
    return static_cast<float>(double(x) < t + 0.5 ? t : t + 1.0);
}

float round_01(float x) {
    return round_int(10.0f * x) / 10.0f;
}

namespace ratings_core {

// clang-format off
const float stc_contour[27] = {0, 0, 0, 0, 0, 0, 0,
    0, 3, 6, 9, 12, 15, 16, 17, 18, 19, 20, 20, 20, 20, 20, 20, 0, 0, 0, 0};
const float rw_reference[27] = {0, 0, 0, 0, 0, 0,
    -3, 0, 3, 6, 9, 12, 15, 16, 17, 18, 19, 20, 20, 20, 20, 20, 0, 0, 0, 0, 0};
const float spectrum_c[27] = {0, 0, 0,
    -41, -37, -34, -30, -27, -24, -22, -20, -18, -16, -14, -13, -12, -11, -10, -10, -10, -10,
    -10, -10, -10, 0, 0, 0};
const float spectrum_ctr[27] = {0, 0, 0,
    -25, -23, -21, -20, -20, -18, -16, -15, -14, -13, -12, -11, -9, -8, -9, -10, -11, -13, -15,
    -16, -18, 0, 0, 0};
const float oitc_source[27] = {0, 0, 0, 0, 0,
    103, 102, 101, 98, 97, 95, 94, 93, 93, 91, 90, 89, 89, 88, 88, 87, 85, 84, 0, 0, 0, 0};
const float stc_contour_oct[9] = {0, 0, 0, 9, 16, 19, 20, 0, 0};
const float rw_reference_oct[9] = {0, 0, 0, 9, 16, 19, 20, 0, 0};
const float spectrum_c_oct[9] = {0, -32, -22, -15, -9, -6, -5, -5, 0};
const float spectrum_ctr_oct[9] = {0, -18, -14, -10, -7, -4, -6, -11, 0};
// clang-format on

namespace {

// Limits of the contour shift n. The rating is n + 16, so the search runs from 188 down to -55.
constexpr int kTop = 172, kBottom = -71;

// Bands of C and Ctr for a range, and whether spectrum No. 1 is raised by 1 dB (ranges
// that end at 3150 Hz, octave 2 kHz).
struct Span {
    int first, last;
    bool raised;
};
Span third_span(int range) {
    switch (range) {
    case 1: return {3, 21, true};
    case 3: return {3, 23, false};
    case 4: return {6, 23, false};
    default: return {6, 21, true};
    }
}
Span octave_span(int range) {
    switch (range) {
    case 1: return {1, 6, true};
    case 3: return {1, 7, false};
    case 4: return {2, 7, false};
    default: return {2, 6, true};
    }
}

// Adaptation terms of a curve rated `rw` over `span`.
Rw adaptation(const float *tl, const float *c, const float *ctr, Span span, float rw) {
    // The raise applies to the C spectrum alone: at 100 Hz its -30 then counts as -29.
    double k = span.raised ? 1.0 : 0.0;
    double s1 = 0.0, s2 = 0.0;
    for (int i = span.first; i <= span.last; ++i) {
        s1 += std::pow(10.0, 0.1 * (c[i] + k - tl[i]));
        s2 += std::pow(10.0, 0.1 * (ctr[i] - tl[i]));
    }
    Rw r;
    r.rw = rw;
    r.c = round_int(static_cast<float>(-10.0 * std::log10(s1) - rw));
    r.ctr = round_int(static_cast<float>(-10.0 * std::log10(s2) - rw));
    return r;
}

} // namespace

// A flat 30 dB curve shows the search: at n = 15 the shortfalls add up to 40 and fail, at n = 14
// they add up to 30 with none above 4, so the STC is 14 + 16 = 30.
float stc_third(const float tl[27]) {
    for (int n = kTop; n >= kBottom; --n) {
        double deficiency = 0.0, plain = 0.0;
        bool pass = true;
        for (int i = 7; i <= 22 && pass; ++i) {
            double d = stc_contour[i] + n - round_int(tl[i]);
            plain += d;
            deficiency += std::max(d, 0.0);
            pass = d <= 8.0 && deficiency <= 32.0;
        }
        // The signed sum rejects a position lying 50 dB or more below the curve on average over
        // the 16 bands, so a curve far above the top position ends in -1 instead of 188.
        if (pass && plain > -800.0)
            return static_cast<float>(n + 16);
    }
    return -1.0f;
}

float stc_octave(const float tl[9]) {
    for (int n = kTop; n >= kBottom; --n) {
        double deficiency = 0.0, plain = 0.0;
        bool pass = true;
        for (int j = 2; j <= 6 && pass; ++j) {
            double d = stc_contour_oct[j] + n - round_int(tl[j]);
            plain += d;
            deficiency += std::max(d, 0.0);
            // Five octaves share a total of 10 dB, and unlike the one-third-octave search there is
            // no 8 dB cap on a single band.
            pass = deficiency <= 10.0;
        }
        if (pass && plain > -800.0)
            return static_cast<float>(n + 16);
    }
    return -1.0f;
}

// The deviations are counted in tenths of a decibel, whole numbers after rounding, so
// that a sum of exactly 32.0 dB passes whatever the binary fractions.
Rw rw_third(const float tl[27], int range) {
    float rw = -1.0f;
    for (int n = kTop; n >= kBottom; --n) {
        double unfavourable = 0.0;
        bool pass = true;
        for (int i = 6; i <= 21 && pass; ++i) {
            double d = 10.0 * (rw_reference[i] + n) - round_int(10.0f * tl[i]);
            unfavourable += std::max(d, 0.0);
            // 320 tenths are 32.0 dB over 16 bands. A flat 30 dB curve falls short by 35 dB at n =
            // 15 and by 26 dB at n = 14, giving Rw 30.
            pass = unfavourable <= 320.0;
        }
        if (pass) {
            rw = static_cast<float>(n + 16);
            break;
        }
    }
    return adaptation(tl, spectrum_c, spectrum_ctr, third_span(range), rw);
}

Rw rw_octave(const float tl[9], int range) {
    float rw = -1.0f;
    for (int n = kTop; n >= kBottom; --n) {
        double unfavourable = 0.0, plain = 0.0;
        bool pass = true;
        for (int j = 2; j <= 6 && pass; ++j) {
            double d = 10.0 * (rw_reference_oct[j] + n) - round_int(10.0f * tl[j]);
            plain += d;
            unfavourable += std::max(d, 0.0);
            pass = unfavourable <= 100.0;
        }
        // Both limits are in tenths too: 100 is 10.0 dB, and -8000 is a mean excess of 160 dB over
        // the five octaves.
        if (pass && plain > -8000.0) {
            rw = static_cast<float>(n + 16);
            break;
        }
    }
    return adaptation(tl, spectrum_c_oct, spectrum_ctr_oct, octave_span(range), rw);
}

float oitc_third(const float tl[27]) {
    double s = 0.0;
    // Bands 80 Hz to 4 kHz. The energies are summed, so the bands with the weakest insulation
    // dominate the result.
    for (int i = 5; i <= 22; ++i)
        s += std::pow(10.0, (oitc_source[i] + a_weight_third[i + 3] - tl[i]) / 10.0);
    return static_cast<float>(100.13 - 10.0 * std::log10(s));
}

} // namespace ratings_core
