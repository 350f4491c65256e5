/*
 * Builds the attenuation spectrum of a lined duct from library runs and adds the losses of the
 * elements around it. liner_runs says which runs a duct needs, rduct_input_text writes the request
 * for one of them and parse_rduct_output reads its curve. combine_runs then scales the curves to
 * the lined length and joins them into narrow-band and one-third-octave values. terms_at takes a
 * lined value at one frequency, adds inlet, exit, expansion and bend losses and caps the sum. No
 * function keeps state, so results depend on the arguments and the constant tables alone.
 */
#include "app/ducts/core/muffler_core.h"

#include "app/shell/core/bands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace muffler_core {

// ---- the library exchange ------------------------------------------------------------------

std::string rduct_input_text(const LinerRunInput& in) {
    // The values carry no labels, so a reader knows them by position alone: the order of the calls
    // below is the format.
    std::string s = "3\n";
    auto line = [&s](double v) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%f\n", v);
        s += buf;
    };
    line(in.mach);
    line(in.c);
    line(in.rho);
    line(in.h);
    line(in.thickness);
    line(in.r1);
    line(in.r2);
    line(in.facing);
    line(in.open_area);
    line(in.sheet);
    line(in.hole);
    line(1.4142);
    return s;
}

// Points are stored as they are read, so after a false return out holds a mix of new and earlier
// values and must not be used.
bool parse_rduct_output(std::string_view text, LinerCurve& out) {
    std::string copy(text);
    const char* p = copy.c_str();
    float* columns[3] = {out.eta, out.freq, out.atten};
    for (int i = 0; i < kPoints; ++i) {
        for (float* column : columns) {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // No progress means the text ran out or holds no number here; the range test keeps the
            // cast to float below from overflowing.
            if (end == p || !std::isfinite(v) || std::fabs(v) > 3.0e38)
                return false;
            // A value runs up to white space: "12x" is not a number.
            if (*end != '\0' && !std::isspace(static_cast<unsigned char>(*end)))
                return false;
            column[i] = static_cast<float>(v);
            p = end;
        }
    }
    return true;
}

// ---- the lined term -----------------------------------------------------------------------

LinerRuns liner_runs(const LinerSetup& s) {
    LinerRuns r;
    auto use = [](LinerRun& run, float h) {
        run.used = true;
        run.h = h;
        run.half = h / 2;
    };
    if (s.circular) {
        use(r.height, s.height);
        return r;
    }
    switch (s.config) {
    case 2:
        use(r.height, s.height);
        break;
    case 3:
        use(r.width, s.width);
        break;
    // For a height of 0.3 m this gives h = 0.6 and half = 0.3, so the curve is later scaled by the
    // real height.
    case 4:
        // One lined wall acts as half of a passage lined on both sides.
        use(r.height, 2 * s.height);
        break;
    case 5:
        use(r.width, 2 * s.width);
        break;
    default:
        use(r.height, s.height);
        use(r.width, s.width);
        break;
    }
    return r;
}

float interp_rudel_lined_atten(float f, const float x[kPoints], const float y[kPoints]) {
    auto line = [&](int a, int b) { return y[a] + (y[b] - y[a]) / (x[b] - x[a]) * (f - x[a]); };
    float v = 0;
    if (f <= x[0]) {
        v = line(0, 1);
    } else if (f >= x[kPoints - 1]) {
        v = line(kPoints - 2, kPoints - 1);
    } else {
        // The last interval [x[339], x[340]) belongs to the search too.
        int i = 0;
        // Stopping at kPoints - 2 keeps i + 1 on the grid; a NaN f also ends there and comes out
        // as 0.
        while (i < kPoints - 2 && !(x[i] <= f && f < x[i + 1]))
            ++i;
        v = line(i, i + 1);
    }
    // A falling end segment can run below zero: 2 dB at 100 Hz and 1 dB at 110 Hz would give -1 dB
    // at 130 Hz, returned as 0.
    return v < 0 || !std::isfinite(v) ? 0.0f : v;
}

namespace {

// The energy mean -10 lg(mean of 10^(-a/10)) of the attenuations a[i] with freq[i] in
// (lo, hi] (or [lo, hi] when `closed`), 0 when there is none. Taken relative to the
// smallest of them, so that the powers of a long lining's thousands of decibels neither
// vanish (which gave 0 dB) nor leave a sum too small to divide (which gave "inf").
float energy_mean(const float freq[kPoints], const float att[kPoints], double lo, double hi, bool closed) {
    auto inside = [&](int i) { return (closed ? freq[i] >= lo : freq[i] > lo) && freq[i] <= hi; };
    double least = HUGE_VAL;
    int n = 0;
    for (int i = 0; i < kPoints; ++i)
        if (inside(i) && std::isfinite(att[i])) {
            least = std::min(least, static_cast<double>(att[i]));
            ++n;
        }
    if (n == 0)
        return 0.0f;
    double sum = 0;
    for (int i = 0; i < kPoints; ++i)
        if (inside(i) && std::isfinite(att[i]))
            sum += std::pow(10.0, -(att[i] - least) / 10.0);
    // The smallest value contributes exactly 1, so the sum is at least 1. For 10 and 20 dB the sum
    // is 1.1, its half 0.55 gives 2.6 dB, and adding the 10 back gives 12.6 dB.
    return static_cast<float>(least - 10.0 * std::log10(sum / n));
}

}  // namespace

void band_values(const float freq[kPoints], const float att[kPoints], float out[kBands]) {
    for (int k = 0; k < kBands; ++k)
        out[k] = energy_mean(freq, att, third_edge[k], third_edge[k + 1], false);
}

// The window around 1000 Hz runs from 707.9 to 1412.5 Hz, edges included; near the ends of the
// grid it just holds fewer points.
void running_mean(const float freq[kPoints], const float att[kPoints], float out[kPoints]) {
    for (int i = 0; i < kPoints; ++i)
        out[i] = energy_mean(freq, att, 0.7079 * freq[i], 1.4125 * freq[i], true);
}

LinerResult combine_runs(const LinerSetup& s, const LinerCurve* height, const LinerCurve* width, float f_x,
                         float c) {
    LinerResult r;
    LinerRuns runs = liner_runs(s);
    float limit_1 = 0, limit_2 = 0;
    auto take = [&](const LinerRun& run, const LinerCurve* curve, float* freq, float* att, float& limit,
                    float* freq_other, float* att_other) {
        if (!run.used || !curve)
            return;
        for (int i = 0; i < kPoints; ++i) {
            // limit keeps the first point with eta above 2, which is the lowest on an ascending
            // grid: eta 2.1, c 342.9 and h 0.3 give 2400 Hz, halved later to 1200.
            if (curve->eta[i] > 2 && limit == 0)
                limit = c * curve->eta[i] / run.h;
            freq[i] = curve->freq[i];
            // The library's values cover a length of half, so 1 dB with half = 0.15 m and a 1.5 m
            // lining makes 10 dB.
            att[i] = curve->atten[i] * s.length / run.half;
            // A lone run fills both pairs of columns, so the steps below find a valid frequency
            // grid in each.
            if (freq_other) {
                freq_other[i] = freq[i];
                att_other[i] = att[i];
            }
        }
    };
    bool both = runs.height.used && runs.width.used;
    take(runs.height, height, r.freq_1, r.att_1, limit_1, both ? nullptr : r.freq_2,
         both ? nullptr : r.att_2);
    take(runs.width, width, r.freq_2, r.att_2, limit_2, both ? nullptr : r.freq_1, both ? nullptr : r.att_1);

    // One circular run stands for both columns, so the sums below count it twice: 5 dB becomes 10
    // dB.
    if (s.circular) {
        std::copy(r.att_1, r.att_1 + kPoints, r.att_2);
    } else if (s.config == 2 || s.config == 4) {
        std::fill(r.att_2, r.att_2 + kPoints, 0.0f);
    } else if (s.config == 3 || s.config == 5) {
        // Only the attenuation is cleared. freq_1 keeps the width run's grid, on which the total
        // and the running mean are formed.
        std::fill(r.att_1, r.att_1 + kPoints, 0.0f);
    }

    // 0 means that no point passed eta 2, so it must not win as the smaller limit: 0 and 1800 Hz
    // give 1800, not 0.
    float limit = limit_1;
    if (limit == 0)
        limit = limit_2;
    if (limit_2 != 0 && limit_2 < limit)
        limit = limit_2;
    r.half_limit = limit / 2;

    // Two runs on different grids: the width run is read on the height run's grid.
    bool same_grid = std::equal(r.freq_1, r.freq_1 + kPoints, r.freq_2);
    for (int i = 0; i < kPoints; ++i)
        r.total_nb[i] = r.att_1[i] + (same_grid ? r.att_2[i] : interp_rudel_lined_atten(r.freq_1[i], r.freq_2, r.att_2));
    running_mean(r.freq_1, r.total_nb, r.smooth_nb);

    // Each run is averaged over a band on its own grid, and the two band values add in decibels.
    // The result can differ from the band mean of total_nb: runs of 0 and 20 dB against 20 and 0
    // dB give about 3 + 3 = 6 dB here, while their total is 20 dB throughout.
    float b1[kBands], b2[kBands];
    band_values(r.freq_1, r.att_1, b1);
    band_values(r.freq_2, r.att_2, b2);
    for (int k = 0; k < kBands; ++k)
        r.band[k] = b1[k] + b2[k];
    r.band[kBands] = interp_rudel_lined_atten(f_x, r.freq_1, r.att_1) + interp_rudel_lined_atten(f_x, r.freq_2, r.att_2);
    return r;
}

// ---- duct element terms -------------------------------------------------------------------

namespace {

// Octave column of the unlined-duct tables: 63, 125, 250, 500 and 1000 Hz and above.
int unlined_column(float f) {
    if (f < 100)
        return 0;
    if (f < 200)
        return 1;
    if (f < 400)
        return 2;
    if (f < 800)
        return 3;
    return 4;
}

// dB/m (from ASHRAE's dB/ft and VDI 2081-1's dB/m).
constexpr float kAshraeSides[5] = {0.15f, 0.305f, 0.61f, 1.22f, 1.83f};
constexpr float kAshraeRect[5][5] = {{0.98f, 0.66f, 0.33f, 0.33f, 0.33f},
                                     {1.15f, 0.66f, 0.33f, 0.2f, 0.2f},
                                     {0.82f, 0.66f, 0.33f, 0.1f, 0.1f},
                                     {0.49f, 0.33f, 0.23f, 0.07f, 0.07f},
                                     {0.33f, 0.33f, 0.16f, 0.07f, 0.07f}};
constexpr float kVdiSides[6] = {0.15f, 0.305f, 0.61f, 1.22f, 1.83f, 2.44f};
constexpr float kVdiRect[6][5] = {{0.6f, 0.6f, 0.45f, 0.3f, 0.3f},   {0.6f, 0.6f, 0.45f, 0.3f, 0.2f},
                                  {0.6f, 0.6f, 0.3f, 0.15f, 0.15f},  {0.45f, 0.3f, 0.15f, 0.1f, 0.05f},
                                  {0.3f, 0.3f, 0.15f, 0.07f, 0.05f}, {0.3f, 0.25f, 0.1f, 0.05f, 0.04f}};
constexpr float kAshraeRound[4][5] = {{0.1f, 0.1f, 0.16f, 0.16f, 0.33f},
                                      {0.1f, 0.1f, 0.1f, 0.16f, 0.23f},
                                      {0.07f, 0.07f, 0.07f, 0.1f, 0.16f},
                                      {0.03f, 0.03f, 0.03f, 0.07f, 0.07f}};
constexpr float kVdiRound[4][5] = {{0.1f, 0.1f, 0.15f, 0.15f, 0.3f},
                                   {0.05f, 0.1f, 0.1f, 0.15f, 0.2f},
                                   {0.0f, 0.05f, 0.05f, 0.01f, 0.15f},
                                   {0.0f, 0.0f, 0.0f, 0.05f, 0.05f}};

// n must be the length of both sides and rows. Ducts smaller or larger than the table take the end
// rows unchanged, so nothing is extrapolated.
float rectangular(float f, float S, const float* sides, const float (*rows)[5], int n) {
    int col = unlined_column(f);
    float s = std::sqrt(std::max(S, 0.0f));
    if (s < sides[0])
        return rows[0][col];
    for (int i = 0; i + 1 < n; ++i)
        if (s < sides[i + 1]) {
            // The blend is linear in area, not in side length. S = 0.0578 m2 lies halfway between
            // 0.0225 and 0.0930, so at 63 Hz the ASHRAE rows 0.98 and 1.15 give 1.065 dB/m.
            float a0 = sides[i] * sides[i], a1 = sides[i + 1] * sides[i + 1];
            return rows[i][col] + (rows[i + 1][col] - rows[i][col]) * (S - a0) / (a1 - a0);
        }
    return rows[n - 1][col];
}

float circular(float f, float S, const float (*rows)[5]) {
    float D = 2 * std::sqrt(std::max(S, 0.0f) / 3.14159265f);
    int row = D < 0.2f ? 0 : D < 0.4f ? 1 : D < 0.8f ? 2 : 3;
    return rows[row][unlined_column(f)];
}

// Duct end reflection, dB: table A (duct ending in free space) and B (flush with a wall).
constexpr int kExitRows = 17;
constexpr float kExitD[kExitRows] = {0.0375f, 0.075f, 0.15f, 0.2f,  0.25f, 0.3f, 0.4f,  0.51f, 0.61f,
                                     0.71f,   0.81f,  0.91f, 1.22f, 1.83f, 3.66f, 7.32f, 14.64f};
constexpr float kExitF[9] = {31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000};
constexpr float kExitA[kExitRows][9] = {
    {37, 31, 25, 20, 14, 9, 5, 2, 1}, {31, 25, 20, 14, 9, 5, 2, 1, 0}, {25, 20, 14, 9, 5, 2, 1, 0, 0},
    {23, 18, 12, 7, 3, 1, 0, 0, 0},   {21, 16, 11, 6, 2, 1, 0, 0, 0},  {19, 14, 9, 5, 2, 1, 0, 0, 0},
    {17, 12, 7, 3, 1, 0, 0, 0, 0},    {16, 10, 6, 2, 1, 0, 0, 0, 0},   {14, 9, 5, 2, 1, 0, 0, 0, 0},
    {13, 8, 4, 1, 0, 0, 0, 0, 0},     {12, 7, 3, 1, 0, 0, 0, 0, 0},    {10, 6, 3, 1, 0, 0, 0, 0, 0},
    {9, 5, 2, 1, 0, 0, 0, 0, 0},      {6, 3, 1, 0, 0, 0, 0, 0, 0},     {3, 1, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr float kExitB[kExitRows][9] = {
    {35, 29, 23, 18, 13, 8, 4, 1, 0}, {29, 23, 18, 13, 8, 4, 1, 0, 0}, {23, 18, 13, 8, 4, 1, 0, 0, 0},
    {21, 16, 11, 6, 2, 1, 0, 0, 0},   {19, 14, 9, 5, 2, 1, 0, 0, 0},   {18, 13, 8, 4, 1, 0, 0, 0, 0},
    {15, 10, 6, 2, 1, 0, 0, 0, 0},    {14, 9, 5, 2, 1, 0, 0, 0, 0},    {13, 8, 4, 1, 0, 0, 0, 0, 0},
    {12, 7, 3, 1, 0, 0, 0, 0, 0},     {10, 6, 2, 1, 0, 0, 0, 0, 0},    {9, 5, 2, 1, 0, 0, 0, 0, 0},
    {8, 4, 1, 0, 0, 0, 0, 0, 0},      {5, 2, 1, 0, 0, 0, 0, 0, 0},     {2, 1, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0, 0}};

// The pair of nodes used at v: the first two below the second node, the last two from the
// last but one node on, otherwise the enclosing pair (lower <= v < upper).
int node_pair(float v, const float* nodes, int n) {
    if (v < nodes[1])
        return 0;
    if (v >= nodes[n - 2])
        return n - 2;
    int i = 1;
    while (i < n - 2 && !(v < nodes[i + 1]))
        ++i;
    return i;
}

float along(float v, float v0, float v1, float y0, float y1) { return y0 + (y1 - y0) * (v - v0) / (v1 - v0); }

// Expansion chamber chart: ratios 1, 2, 3, 4, 6, 9; phase 0 and 0.5; L = 0 ... 18 dB.
constexpr float kRatios[6] = {1, 2, 3, 4, 6, 9};
constexpr float kLining[7] = {0, 2, 4, 6, 10, 14, 18};
// Indexed by area ratio, phase and lining loss. Entries include the lining's own loss, so the row
// for ratio 1 repeats kLining and the chamber adds nothing there.
constexpr float kChart[6][2][7] = {
    {{0, 2, 4, 6, 10, 14, 18}, {0, 2, 4, 6, 10, 14, 18}},
    {{0, 2.5f, 5, 7, 11.5f, 15.5f, 19.5f}, {2.5f, 3.5f, 5.5f, 7, 11.5f, 15.5f, 19.5f}},
    {{0, 2.6f, 5.5f, 7.6f, 12.6f, 16.6f, 21.2f}, {4.5f, 5.5f, 7, 8.5f, 12.6f, 16.6f, 21.2f}},
    {{0, 3.7f, 7, 8.9f, 14, 17.7f, 22.2f}, {5.6f, 7.5f, 8.2f, 10.1f, 14, 17.7f, 22.2f}},
    {{0, 5.5f, 8, 11, 15.5f, 19.6f, 24}, {8.9f, 10, 11.5f, 12.4f, 15.5f, 19.6f, 24}},
    {{0, 6.5f, 10.8f, 13.5f, 18.2f, 22.5f, 26.8f}, {12.4f, 13.2f, 14, 15.8f, 19, 22.5f, 26.8f}}};

} // namespace

float table_8_11_ashrae(float f, float S) { return rectangular(f, S, kAshraeSides, kAshraeRect, 5); }
float table_8_11_vdi2081(float f, float S) { return rectangular(f, S, kVdiSides, kVdiRect, 6); }
float table_8_12_ashrae(float f, float S) { return circular(f, S, kAshraeRound); }
float table_8_12_vdi2081(float f, float S) { return circular(f, S, kVdiRound); }

float inlet_atten(float f, float c, float S) {
    float x = std::sqrt(std::max(S, 0.0f)) * f / c;
    if (!(x > 0.1f))
        return 0;
    if (x >= 1)
        return 10;
    // Linear in the logarithm of x, with joints that meet at 0.2 and 0.4: x = 0.1414 is halfway
    // from 0.1 to 0.2 on that scale and gives 1.25 dB.
    auto seg = [x](float x0, float y0, float x1, float y1) {
        return y0 + (y1 - y0) * std::log(x / x0) / std::log(x1 / x0);
    };
    if (x <= 0.2f)
        return seg(0.1f, 0, 0.2f, 2.5f);
    if (x <= 0.4f)
        return seg(0.2f, 2.5f, 0.4f, 7);
    return seg(0.4f, 7, 1.0f, 10);
}

float exit_atten(float f, float D, bool table_a) {
    const float (*t)[9] = table_a ? kExitA : kExitB;
    int r = node_pair(D, kExitD, kExitRows);
    int k = node_pair(f, kExitF, 9);
    // Blends over the diameter first, then over frequency. For table A, D = 0.175 m at 125 Hz lies
    // between 14 and 12 dB and gives 13 dB.
    auto row_at = [&](int col) { return along(D, kExitD[r], kExitD[r + 1], t[r][col], t[r + 1][col]); };
    float v = along(f, kExitF[k], kExitF[k + 1], row_at(k), row_at(k + 1));
    return v < 0 || !std::isfinite(v) ? 0.0f : v;
}

float expansion_atten(float f, float c, float L, float ratio, float Le) {
    float m = ratio;
    if (!(m > 0) || !std::isfinite(m))
        m = 1;
    if (m < 1)
        m = 1 / m;
    float curve[2][7];
    if (m == 1) {
        std::copy(&kChart[0][0][0], &kChart[0][0][0] + 14, &curve[0][0]);
    } else {
        int j = 4;
        for (int i = 0; i < 4; ++i)
            if (m <= kRatios[i + 1]) {
                j = i;
                break;
            }
        for (int p = 0; p < 2; ++p)
            for (int q = 0; q < 7; ++q)
                curve[p][q] = along(m, kRatios[j], kRatios[j + 1], kChart[j][p][q], kChart[j + 1][p][q]);
    }
    // Chamber length in half wavelengths: 100 Hz, 1 m and c = 342.9 give 0.583, which the folding
    // below turns into 0.417.
    float phi = 2 * f * Le / c;
    if (!std::isfinite(phi))
        phi = 0;
    phi = phi - std::floor(phi); // the chart repeats every half wavelength
    if (phi > 0.5f)
        phi = 1 - phi;
    float at[7];
    for (int q = 0; q < 7; ++q)
        at[q] = curve[0][q] + (curve[1][q] - curve[0][q]) * phi / 0.5f;
    int s = 0;
    if (L == 0)
        return at[0] - L;
    if (L <= 2)
        s = 0;
    else if (L > 14)
        s = 5;
    else
        for (s = 1; s < 5; ++s)
            if (L <= kLining[s + 1])
                break;
    // The lining's own loss is taken off, leaving the chamber's gain: ratio 2, phase 0 and L = 5
    // read 6 dB between 5 and 7, so the result is 1 dB.
    return along(L, kLining[s], kLining[s + 1], at[s], at[s + 1]) - L;
}

float bend_atten(float f, float c, float w, bool round, int method, int variant) {
    static const float steps[5] = {0.14f, 0.28f, 0.55f, 1.11f, 2.22f};
    static const float table[5][6] = {{0, 1, 2, 3, 3, 3},
                                      {0, 1, 6, 11, 10, 10},
                                      {0, 1, 5, 8, 4, 3},
                                      {0, 1, 4, 7, 7, 7},
                                      {0, 1, 4, 6, 4, 4}};
    float x = f * w / c;
    int col = 0;
    // A value on a step belongs to the next column. 500 Hz, 0.3 m and c = 342.9 give x = 0.437 and
    // column 2, which is 6 dB for method 1, variant 1.
    while (col < 5 && x >= steps[col])
        ++col;
    int row = round ? 0 : method == 2 ? (variant == 1 ? 3 : 4) : (variant == 1 ? 1 : 2);
    return table[row][col];
}

float muffler_pressure_drop(float U, float P, float S, float L) {
    // A negative base with a fractional exponent would give NaN, so the sign of U is dropped and
    // reversed flow gives the same result.
    return static_cast<float>(0.00248 * std::pow(std::fabs(U), 1.93) * std::pow(P / S, 1.28) * L);
}

float flow_resistivity_at(float r0, float t0, float t) {
    // 273 turns Celsius into kelvin: 10000 measured at 20 degrees becomes about 11280 at 100.
    return static_cast<float>(r0 * std::sqrt((t + 273.0) / (t0 + 273.0)));
}

float octave_of_three(float t0, float t1, float t2) {
    // The weakest band dominates: 0, 20 and 20 dB give about 4.7 dB, far below their plain average
    // of 13.3.
    double sum = std::pow(10.0, -t0 / 10.0) + std::pow(10.0, -t1 / 10.0) + std::pow(10.0, -t2 / 10.0);
    // + 0 turns the -0 of three zero bands into 0.
    return static_cast<float>(-10.0 * std::log10(sum / 3.0) + 0.0);
}

Terms terms_at(const ElementInputs& in, float f, float lined) {
    Terms t;
    t.lined = std::min(lined, in.limit_lined);
    t.inlet = inlet_atten(f, in.c, in.S);
    t.exit = exit_atten(f, in.exit_diameter, in.exit_free);
    // Takes the limited lined value even when include leaves the lined term out, so it must follow
    // t.lined.
    t.expansion = expansion_atten(f, in.c, t.lined, in.ratio, in.chamber);
    t.bend = bend_atten(f, in.c, in.bend_width, in.round_bend, in.bend_method, in.bend_variant);
    // The order must match include. A term left out still appears in the result and is missing
    // from the total alone.
    const float parts[5] = {t.lined, t.inlet, t.exit, t.expansion, t.bend};
    float total = 0;
    for (int i = 0; i < 5; ++i)
        if (in.include[i] == 1)
            total += parts[i];
    t.total = std::min(total, in.limit_total);
    return t;
}

} // namespace muffler_core
