/*
 * Estimates octave spectra and overall levels of fans, compressors, cooling towers and pumps from
 * rating formulas and constant tables. The usual path is to compute an overall level, spread it
 * over the bands with a peaked, anchored or tabulated shape, lower the bands if they sum above
 * that level, and only then A-weight them. Fans stop at the unweighted spectra, and the compressor
 * classes and close-in towers take their band levels straight from tables. No state is kept
 * between calls.
 */
#include "app/equipment/core/machines_core.h"

#include "app/equipment/core/overall.h"
#include "app/shell/core/bands.h"

#include <cmath>
#include <cstdlib>

namespace machines_core {

namespace {

double lg(double x) {
    return std::log10(x);
}

// Reuses splest_overall for its linear sum and discards the A-weighted results. It reads nine
// bands, so the tenth value of AirResult never counts.
float sum_of(const float* bands) {
    float la[9], lin = 0, a = 0;
    splest_overall(bands, la, &lin, &a);
    return lin;
}

void weigh(const float* bands, float* a_bands, float& lin, float& a) {
    splest_overall(bands, a_bands, &lin, &a);
}

// Duct-wall correction of a fan's radiated power.
constexpr float kFanDuctWall[9] = {0, 0, 0, 5, 10, 15, 20, 22, 25};

constexpr float kClassLevels[5][9] = {
    {79, 83, 84, 85, 86, 84, 82, 78, 72}, {81, 86, 87, 90, 91, 90, 87, 83, 78},
    {70, 76, 80, 92, 89, 85, 80, 75, 73}, {92, 93, 94, 95, 91, 91, 87, 80, 78},
    {92, 93, 94, 95, 93, 98, 98, 93, 87},
};

constexpr float kSmallCompressor[3][9] = {{82, 81, 81, 80, 83, 86, 86, 84, 81},
                                          {87, 84, 84, 83, 86, 89, 89, 87, 84},
                                          {92, 87, 87, 86, 89, 92, 92, 90, 87}};
// This table and the two after it hold drops in dB below the overall level, which minus_table
// subtracts; they are not levels themselves.
constexpr float kCentrifugalCasing[9] = {10, 10, 11, 13, 13, 11, 7, 8, 12};
constexpr float kCentrifugalInlet[9] = {18, 16, 14, 10, 8, 6, 5, 10, 16};
constexpr float kRotaryMethodII[9] = {11, 15, 10, 11, 13, 10, 5, 8, 15};

// The band holding f, 0 when none does.
int band_or_zero(double f) {
    // octave_band_of gives -1 outside the octaves, while peaked and peak_band need a real index.
    int k = octave_band_of(f);
    return k < 0 ? 0 : k;
}

// Peaked spectrum: L - 4.5 at band k, 3 dB less per band away from it.
void peaked(float* bands, double level, int k) {
    // With the peak in the middle band the shape sums to about 0.1 dB above the level, which
    // lower_to removes later. With the peak at band 0 it sums to about 1.5 dB below, and that
    // stays, since lower_to never raises.
    for (int i = 0; i < 9; ++i)
        bands[i] = static_cast<float>(level - 4.5 - 3.0 * std::abs(i - k));
}

// Pipe-wall transmission loss of the exit pipe, 17 lg(w f) - 48.
void subtract_pipe_wall(float* bands, double weight) {
    // A wall of 20 kg/m2 at 500 Hz takes off 17 lg(10000) - 48 = 20 dB.
    for (int i = 0; i < 9; ++i)
        bands[i] = static_cast<float>(bands[i] - (17 * lg(weight * oct_centre[i]) - 48));
}

void minus_table(float* bands, double level, const float* table) {
    for (int i = 0; i < 9; ++i)
        bands[i] = static_cast<float>(level - table[i]);
}

// Rotary and axial machines: anchors at the rotor frequency, its square over 400, 63 Hz
// and 500 Hz, joined by straight lines in band index.
void rotary_shape(AirResult& r, double power, double fm) {
    // For 100 kW and fm = 1600 Hz, f2 is 6400 Hz, so k = 6 (2 kHz) and j = 8 (8 kHz). The anchors
    // are 96.5 dB at 63 Hz, 99 at 500 Hz, 106.5 at 2 kHz and 99 at 8 kHz; the 1 and 4 kHz bands
    // between them become 102.75.
    double f2 = fm * fm / 400;
    float* b = r.bands;
    for (int i = 0; i < 10; ++i)
        b[i] = 0;
    int k = 0, j = 9;
    float high = static_cast<float>(13.5 * lg(power) + 72);
    for (int i = 0; i < 9; ++i) {
        if (oct_edge[i] <= fm && fm < oct_edge[i + 1]) {
            b[i] = static_cast<float>(20 * lg(power) + 66.5);
            k = i;
        }
        if (oct_edge[i] <= f2 && f2 < oct_edge[i + 1]) {
            b[i] = high;
            j = i;
        }
    }
    // Below 400 Hz f2 is smaller than fm, so j may not lie above k. Forcing it there keeps the
    // divisor j - k in line from being zero; with k = 8 it uses the tenth slot.
    if (j <= k)
        j = k + 1;
    b[j] = high;
    // The 63 Hz and 500 Hz anchors are written last and so win when k or j falls on the same band.
    b[1] = static_cast<float>(10 * lg(power) + 76.5);
    b[4] = high;
    // The lines read this copy because the loop below overwrites b, and with k under 4 it replaces
    // the anchor at k itself before the last branch needs it.
    float a[10];
    for (int i = 0; i < 10; ++i)
        a[i] = b[i];
    auto line = [&](int p, int q, int i) {
        return static_cast<float>(a[p] + (static_cast<double>(a[q]) - a[p]) * (i - p) / (q - p));
    };
    for (int i = 0; i < 9; ++i) {
        // Band 0 is extrapolated backwards from the 63 Hz to 500 Hz line.
        if (i < 4)
            b[i] = line(1, 4, i);
        else if (i < k)
            b[i] = line(4, k, i);
        else if (i != k)
            b[i] = line(k, j, i);
    }
    r.peak_band = k;
    r.second_band = j;
}

}  // namespace

void lower_to(float* bands, float limit) {
    float total = sum_of(bands);
    // Bands that sum to 103 dB under a limit of 100 lose 3 dB each, which keeps their shape.
    if (total > limit) {
        float excess = total - limit;
        for (int i = 0; i < 9; ++i)
            bands[i] -= excess;
    }
}

FanResult fan(int kind, float speed_rpm, float blades, float flow_m3s, float pressure_pa) {
    FanResult r;
    double n = speed_rpm;
    r.blade_frequency = static_cast<float>(n * blades / 60);
    // Any kind other than forward or axial gets the backward constant of 34.
    double c = kind == FAN_FORWARD ? 36 : kind == FAN_AXIAL ? 42 : 34;
    double k = 10 * lg(flow_m3s) + 20 * lg(pressure_pa) + c;
    double speed = (n - 400) / 3000 - 0.6;
    r.base_level = static_cast<float>(k);
    r.speed_term = static_cast<float>(speed);
    int tone = kind == FAN_AXIAL ? octave_band_of(r.blade_frequency) : -1;
    for (int i = 0; i < 9; ++i) {
        // The spectrum falls 5 dB per decade of frequency. A backward fan at 1500 rpm with 10 m3/s
        // and 1000 Pa has k = 104; at 500 Hz the bracket is 0.804 + 1 - 0.233, giving about 96.1
        // dB.
        double l = k - 5 * (lg(oct_centre[i] / (M_PI * n / 60)) + 1 + speed);
        // Only axial fans get the blade tone; the -1 of the other kinds, or of a frequency outside
        // the octaves, matches no band.
        if (i == tone)
            l += 4;
        r.internal[i] = static_cast<float>(l);
        r.external[i] = static_cast<float>(l - kFanDuctWall[i]);
    }
    return r;
}

const float* compressor_class_levels(int cls) {
    // Points into the constant table, so the result stays valid for the whole run and must not be
    // freed.
    return cls >= 0 && cls < 5 ? kClassLevels[cls] : nullptr;
}

// The counts have to agree with the method values that air_compressor tests, which start at 0.
int air_method_count(int kind) {
    switch (kind) {
    case AIR_SMALL: return 3;
    case AIR_CENTRIFUGAL: return 4;
    case AIR_ROTARY:
    case AIR_RECIPROCATING: return 3;
    case AIR_AXIAL: return 2;
    default: return 0;
    }
}

AirResult air_compressor(const AirInput& in) {
    AirResult r;
    double p = in.power_kw;
    double level = 0;
    int m = in.method;
    switch (in.kind) {
    case AIR_SMALL: {
        const float* row = kSmallCompressor[m >= 0 && m < 3 ? m : 0];
        for (int i = 0; i < 9; ++i)
            r.bands[i] = row[i];
        // The rows are finished band levels, so the overall level comes from them and lower_to
        // changes nothing.
        level = sum_of(r.bands);
        break;
    }
    case AIR_CENTRIFUGAL: {
        double fm = 4.1 * in.tip_speed;
        r.peak_frequency = static_cast<float>(fm);
        if (m == 0 || m == 1) {
            // 100 kW at a tip speed of 100 m/s gives 40 + 100 - 46 = 94 dB, peaking at 410 Hz in
            // the 500 Hz band.
            level = 20 * lg(p) + 50 * lg(in.tip_speed) - 46;
            r.peak_band = band_or_zero(fm);
            peaked(r.bands, level, r.peak_band);
            if (m == 1) {
                subtract_pipe_wall(r.bands, in.pipe_weight);
                // The wall loss differs from band to band, so the formula level no longer fits and
                // the sum replaces it.
                level = sum_of(r.bands);
            }
        } else if (m == 2) {
            level = 10 * lg(p) + 79;
            minus_table(r.bands, level, kCentrifugalCasing);
        } else {
            level = 10 * lg(p) + 80;
            minus_table(r.bands, level, kCentrifugalInlet);
        }
        break;
    }
    case AIR_ROTARY:
    case AIR_AXIAL:
    case AIR_RECIPROCATING: {
        bool recip = in.kind == AIR_RECIPROCATING;
        // Reciprocating machines use the cylinder rate, the others twice the blade rate: 32 blades
        // at 1500 rpm give 1600 Hz.
        double fm = static_cast<double>(in.count) * in.speed_rpm / (recip ? 60 : 30);
        r.peak_frequency = static_cast<float>(fm);
        if (recip) {
            level = 10 * lg(p) + 106.5;
            r.peak_band = band_or_zero(fm);
            peaked(r.bands, level, r.peak_band);
        } else {
            level = 20 * lg(p) + 68.5;
            rotary_shape(r, p, fm);
        }
        if (m == 1) {
            subtract_pipe_wall(r.bands, in.pipe_weight);
            level = sum_of(r.bands);
        } else if (m == 2) {
            // Replaces both level and bands, but the peak frequency and band indices set above
            // remain.
            level = 10 * lg(p) + 90;
            minus_table(r.bands, level, kRotaryMethodII);
        }
        break;
    }
    default:
        break;
    }
    r.has_peak = in.kind != AIR_SMALL;
    r.level = static_cast<float>(level);
    // Must follow the final choice of level and precede the weighting. The 100 kW rotary example
    // with its peak at 1600 Hz sums to about 110.7 dB against a level of 108.5, so each band drops
    // by 2.2 dB.
    lower_to(r.bands, r.level);
    float lin = 0;
    weigh(r.bands, r.a_bands, lin, r.level_a);
    return r;
}

namespace {

// Drops below the power level: the first row serves kinds 0 to 2, the second kind 3.
constexpr float kTowerShape[2][9] = {{8, 5, 5, 8, 11, 15, 18, 21, 29}, {6, 6, 8, 10, 11, 13, 12, 18, 25}};
// [kind 0..3][front, side, rear, top]
constexpr float kTowerDirectivity[4][4][9] = {
    {{2, 2, 4, 6, 6, 5, 5, 5, 5},
     {1, 1, 1, -2, -5, -5, -5, -5, -4},
     {-3, -3, -4, -7, -7, -7, -8, -11, -3},
     {-5, -5, -5, -5, -2, 0, 0, 2, 4}},
    {{0, 0, 0, 1, 2, 2, 2, 3, 3},
     {-2, -2, -2, -3, -4, -4, -5, -6, -6},
     {-2, -2, -2, -3, -4, -4, -5, -6, -6},
     {3, 3, 3, 3, 2, 2, 2, 1, 1}},
    {{-1, -1, -1, -2, -2, -3, -3, -4, -4},
     {-1, -1, -1, -2, -2, -3, -3, -4, -4},
     {-1, -1, -1, -2, -2, -3, -3, -4, -4},
     {2, 2, 2, 3, 3, 4, 4, 5, 5}},
    {{3, 3, 2, 3, 4, 3, 3, 4, 4},
     {0, 0, 0, -2, -3, -4, -5, -5, -5},
     {0, 0, -1, -2, -3, -4, -5, -6, -6},
     {-3, -3, -2, 0, 1, 2, 3, 4, 5}},
};
// [kind 4..6][intake, discharge]
constexpr float kCloseIn[3][2][9] = {
    {{85, 85, 85, 83, 81, 79, 76, 73, 68}, {80, 80, 80, 79, 78, 77, 76, 75, 74}},
    {{97, 100, 98, 95, 91, 86, 81, 76, 71}, {88, 88, 88, 86, 84, 82, 80, 78, 76}},
    {{97, 98, 97, 94, 90, 85, 80, 75, 70}, {102, 107, 103, 98, 93, 88, 83, 78, 73}},
};
constexpr float kPumpShape[9] = {13, 12, 11, 9, 9, 6, 9, 13, 19};

}  // namespace

TowerResult cooling_tower(int kind, int direction, float power_kw) {
    TowerResult r;
    // These kinds are fixed pressure levels: direction and power are ignored, and the sound power
    // fields keep their zeros.
    if (kind >= 4 && kind <= 6) {
        r.close_in = true;
        float scratch[9];
        for (int i = 0; i < 9; ++i) {
            r.intake[i] = kCloseIn[kind - 4][0][i];
            r.discharge[i] = kCloseIn[kind - 4][1][i];
        }
        splest_overall(r.intake, scratch, &r.intake_lin, &r.intake_a);
        splest_overall(r.discharge, scratch, &r.discharge_lin, &r.discharge_a);
        return r;
    }
    // Both indices are forced into range before they select a formula or a table row.
    if (kind < 0 || kind > 3)
        kind = 0;
    if (direction < 0 || direction > 3)
        direction = 0;
    double w = power_kw;
    bool centrifugal = kind == 3;
    // At 100 kW kind 3 gives 14 + 93 = 107 dB and the other kinds 20 + 96 = 116 dB.
    double lw = centrifugal ? (w <= 60 ? 11 * lg(w) + 85 : 7 * lg(w) + 93)
                            : (w <= 75 ? 8 * lg(w) + 100 : 10 * lg(w) + 96);
    r.power_level = static_cast<float>(lw);
    minus_table(r.bands, lw, kTowerShape[centrifugal ? 1 : 0]);
    lower_to(r.bands, r.power_level);
    float lin = 0;
    weigh(r.bands, r.a_bands, lin, r.power_level_a);
    // The directivity is returned beside the sound power and is not added to the bands.
    for (int i = 0; i < 9; ++i)
        r.directivity[i] = kTowerDirectivity[kind][direction][i];
    return r;
}

PumpResult pump(int speed_range, float power_kw) {
    static const double kLow[4] = {72, 75, 70, 68}, kHigh[4] = {86, 89, 84, 82};
    if (speed_range < 0 || speed_range > 3)
        speed_range = 0;
    double w = power_kw;
    // The slope flattens from 75 kW on: in range 0, 50 kW gives 89 dB and 100 kW gives 92 dB.
    double level = w < 75 ? 10 * lg(w) + kLow[speed_range] : 3 * lg(w) + kHigh[speed_range];
    PumpResult r;
    r.level = static_cast<float>(level);
    minus_table(r.bands, level, kPumpShape);
    lower_to(r.bands, r.level);
    float lin = 0;
    weigh(r.bands, r.a_bands, lin, r.level_a);
    return r;
}

}  // namespace machines_core
