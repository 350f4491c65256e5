/*
 * Turns an octave or one-third-octave spectrum into noise ratings, loudness, speech distances,
 * room targets and a community reaction class. The input routines fill a Spectrum with A-weighted
 * and linear levels. The rating functions then read linear octave levels by band index (0 is 16
 * Hz, 9 is 8 kHz) and compare them with the curve tables or with straight reference lines. Each
 * rating returns a number plus a text, which names the governing band, lists spectrum letters or
 * says that the result is out of range. Band order is the contract between the tables, the weights
 * and the loops, so columns cannot be moved on their own. Apart from the constant tables the
 * functions share no state.
 */
#include "app/fundamentals/core/criteria_core.h"

#include "app/fundamentals/core/stevens_core.h"
#include "app/shell/core/bands.h"

#include <cmath>

namespace criteria_core {

// Indexed like the octave arrays. The ratings return these strings as their text, so the order
// must follow oct_freq.
const char* const band_text[N_OCT] = {"16 Hz",  "31.5 Hz", "63 Hz", "125 Hz", "250 Hz",
                                      "500 Hz", "1 kHz",   "2 kHz", "4 kHz",  "8 kHz"};
const float oct_freq[N_OCT] = {16, 31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000};
// Three entries per octave, with the octave centre in the middle: entries 3k to 3k + 2 belong to
// octave k. The summing in third_input and the weight lookup in octave_a_weight both depend on
// this grouping.
const float third_freq[N_THIRD] = {12.5f, 16,   20,   25,   31.5f, 40,   50,   63,   80,   100,
                                   125,   160,  200,  250,  315,   400,  500,  630,  800,  1000,
                                   1250,  1600, 2000, 2500, 3150,  4000, 5000, 6300, 8000, 10000};

float third_a_weight(int i) { return a_weight_third[i]; }
// An octave takes the weight of its middle third. For k = 6 the index is 19, which is 1000 Hz in
// third_freq.
float octave_a_weight(int k) { return a_weight_third[3 * k + 1]; }

// Rows are NC-15 to NC-65 in steps of 5; columns are 63 Hz to 8 kHz, so column i belongs to octave
// index i + 2. Levels rise strictly down each column, which keeps the divisions in rate_nc away
// from zero.
const float nc_curves[11][8] = {
    {47, 36, 29, 22, 17, 14, 12, 11}, {51, 40, 33, 26, 22, 19, 17, 16}, {54, 44, 37, 31, 27, 24, 22, 21},
    {57, 48, 41, 35, 31, 29, 28, 27}, {60, 52, 45, 40, 36, 34, 33, 32}, {64, 56, 50, 45, 41, 39, 38, 37},
    {67, 60, 54, 49, 46, 44, 43, 42}, {71, 64, 58, 54, 51, 49, 48, 47}, {74, 67, 62, 58, 56, 54, 53, 52},
    {77, 71, 67, 63, 61, 59, 58, 57}, {80, 75, 71, 68, 66, 64, 63, 62}};
// a at 31.5 Hz is 55.5 as the curves have always been drawn (55.4 in some prints).
const float nr_curve_a[9] = {55.5f, 35.5f, 22, 12, 4.8f, 0, -3.5f, -6.1f, -8};
// Slope of the straight line L = a + b * NR, with a from nr_curve_a. Column j of both arrays is
// octave index j + 1, 31.5 Hz to 8 kHz; 16 Hz has no NR curve.
const float nr_curve_b[9] = {0.681f, 0.79f, 0.87f, 0.93f, 0.974f, 1, 1.015f, 1.025f, 1.03f};
// Rows are RC-25 to RC-50 in steps of 5, columns 16 Hz to 4 kHz. Levels fall 5 dB per octave and
// equal the row's rating at 1 kHz; the 16 Hz entry of the last row stays at 75.
const float rc_curves[6][9] = {{55, 50, 45, 40, 35, 30, 25, 20, 15}, {60, 55, 50, 45, 40, 35, 30, 25, 20},
                               {65, 60, 55, 50, 45, 40, 35, 30, 25}, {70, 65, 60, 55, 50, 45, 40, 35, 30},
                               {75, 70, 65, 60, 55, 50, 45, 40, 35}, {75, 75, 70, 65, 60, 55, 50, 45, 40}};
// Rows are RNC-10 to RNC-50 in steps of 5, one column per octave from 16 Hz. rate_rnc derives the
// rating from the row number, so a row cannot be added or removed without changing its loop limits
// and constants.
const float rnc_curves[9][10] = {{67.5f, 55.5f, 44, 32.5f, 21, 16, 12, 8, 4, 0},
                                 {69.2f, 59, 48, 37, 26, 21, 17, 13, 9, 5},
                                 {71, 61, 51, 41, 31, 26, 22, 18, 14, 10},
                                 {72.5f, 63.6f, 54.4f, 45.2f, 36, 31, 27, 23, 19, 15},
                                 {74.5f, 66, 57.6f, 49.3f, 41, 36, 32, 28, 24, 20},
                                 {76, 68.5f, 61, 53.5f, 46, 41, 37, 33, 29, 25},
                                 {77.5f, 71, 64.3f, 57.8f, 51, 46, 42, 38, 34, 30},
                                 {80, 73.7f, 67.8f, 61.9f, 56, 51, 47, 43, 39, 35},
                                 {81.5f, 76.5f, 71, 66, 61, 56, 52, 48, 44, 40}};
// One level per octave band from 16 Hz. rate_rnc applies only the first two, to decide whether a
// very low band can be heard at all.
const float rnc_threshold[10] = {75, 55, 36, 23, 13.5f, 8.5f, 5.5f, 2.5f, 1, 0.9f};
// One row per whole rating: row h is NCB-(h + 10), with columns from 16 Hz to 8 kHz. Values do not
// fall down a column, so the first row that reaches a level is the lowest such curve.
const float ncb_curves[56][10] = {
    {81, 61, 43, 31, 21, 15, 12, 8, 5, 2},  // NCB-10
    {81, 61, 43, 32, 22, 16, 13, 9, 6, 3},  // NCB-11
    {81, 62, 44, 32, 23, 17, 14, 10, 7, 4},  // NCB-12
    {81, 62, 44, 33, 24, 18, 15, 11, 8, 5},  // NCB-13
    {81, 62, 44, 34, 25, 19, 16, 12, 9, 6},  // NCB-14
    {81, 62, 45, 35, 26, 20, 17, 13, 10, 7},  // NCB-15
    {81, 62, 45, 35, 26, 21, 18, 14, 11, 8},  // NCB-16
    {81, 63, 46, 36, 27, 22, 19, 15, 12, 9},  // NCB-17
    {81, 63, 47, 37, 28, 23, 20, 16, 13, 10},  // NCB-18
    {81, 63, 47, 38, 29, 24, 21, 17, 14, 11},  // NCB-19
    {81, 64, 48, 38, 30, 25, 22, 18, 15, 12},  // NCB-20
    {81, 64, 48, 39, 31, 26, 23, 19, 16, 13},  // NCB-21
    {81, 64, 49, 40, 32, 27, 24, 20, 17, 14},  // NCB-22
    {81, 65, 50, 41, 33, 28, 25, 21, 18, 15},  // NCB-23
    {81, 65, 50, 42, 34, 29, 26, 22, 19, 16},  // NCB-24
    {81, 66, 51, 43, 35, 30, 27, 23, 20, 17},  // NCB-25
    {81, 66, 52, 43, 36, 31, 28, 24, 21, 18},  // NCB-26
    {81, 67, 52, 44, 37, 32, 29, 25, 22, 19},  // NCB-27
    {82, 67, 53, 45, 38, 33, 30, 26, 23, 20},  // NCB-28
    {82, 68, 54, 46, 38, 34, 31, 27, 24, 21},  // NCB-29
    {82, 68, 54, 47, 39, 35, 32, 28, 25, 22},  // NCB-30
    {82, 69, 55, 47, 40, 36, 33, 29, 26, 23},  // NCB-31
    {82, 69, 56, 48, 41, 37, 34, 30, 27, 24},  // NCB-32
    {83, 70, 57, 49, 42, 38, 35, 31, 28, 25},  // NCB-33
    {83, 71, 57, 50, 43, 39, 36, 32, 29, 26},  // NCB-34
    {83, 71, 58, 51, 44, 40, 37, 33, 30, 27},  // NCB-35
    {83, 72, 59, 51, 45, 41, 38, 34, 31, 28},  // NCB-36
    {84, 72, 59, 52, 46, 42, 39, 35, 32, 29},  // NCB-37
    {84, 73, 60, 53, 47, 43, 40, 36, 33, 30},  // NCB-38
    {84, 73, 61, 54, 48, 44, 41, 37, 34, 31},  // NCB-39
    {85, 74, 61, 55, 49, 45, 42, 38, 35, 32},  // NCB-40
    {85, 75, 62, 55, 50, 46, 43, 39, 36, 33},  // NCB-41
    {86, 75, 63, 56, 50, 47, 44, 40, 37, 34},  // NCB-42
    {86, 76, 63, 57, 51, 48, 45, 41, 38, 35},  // NCB-43
    {87, 76, 64, 58, 52, 49, 46, 42, 39, 36},  // NCB-44
    {87, 77, 65, 59, 53, 50, 47, 43, 40, 37},  // NCB-45
    {87, 77, 66, 59, 54, 51, 48, 44, 41, 38},  // NCB-46
    {88, 78, 66, 60, 55, 52, 49, 45, 42, 39},  // NCB-47
    {88, 79, 67, 61, 56, 53, 50, 46, 43, 40},  // NCB-48
    {89, 79, 68, 62, 57, 54, 51, 47, 44, 41},  // NCB-49
    {89, 80, 68, 63, 58, 55, 52, 48, 45, 42},  // NCB-50
    {90, 80, 69, 63, 59, 56, 53, 49, 46, 43},  // NCB-51
    {90, 81, 70, 64, 60, 57, 54, 50, 47, 44},  // NCB-52
    {91, 81, 70, 65, 61, 58, 55, 51, 48, 45},  // NCB-53
    {91, 82, 71, 66, 62, 59, 56, 52, 49, 46},  // NCB-54
    {92, 83, 72, 67, 62, 60, 57, 53, 50, 47},  // NCB-55
    {92, 83, 72, 68, 63, 61, 58, 54, 51, 48},  // NCB-56
    {92, 84, 73, 68, 64, 62, 59, 55, 52, 49},  // NCB-57
    {93, 84, 74, 69, 65, 63, 60, 56, 53, 50},  // NCB-58
    {93, 85, 75, 70, 66, 64, 61, 57, 54, 51},  // NCB-59
    {94, 86, 75, 71, 67, 65, 62, 58, 55, 52},  // NCB-60
    {94, 86, 76, 72, 68, 66, 63, 59, 56, 53},  // NCB-61
    {95, 87, 77, 72, 69, 67, 64, 60, 57, 54},  // NCB-62
    {95, 87, 77, 73, 70, 68, 65, 61, 58, 55},  // NCB-63
    {96, 88, 78, 74, 71, 69, 66, 62, 59, 56},  // NCB-64
    {96, 88, 79, 75, 72, 70, 67, 63, 60, 57},  // NCB-65
};

// Level of curve NR 5i in NR column j. For i = 6 and j = 5 (1 kHz) it is 0 + 1 * 30 = 30 dB.
float nr_level(int i, int j) { return nr_curve_a[j] + nr_curve_b[j] * 5.0f * i; }

// ---- input step ----------------------------------------------------------------------------

double energy_sum(const float* levels, int n) {
    // Adds energies, not decibels: 60 and 60 give 63.0. A level of 0 dB still counts as energy 1,
    // so thirty bands at 0 dB total 14.8 dB. With n = 0 the logarithm of zero gives minus
    // infinity.
    double e = 0;
    for (int i = 0; i < n; ++i) e += std::pow(10.0, levels[i] / 10.0);
    return 10.0 * std::log10(e);
}

// Accepts linear or A-weighted entries and fills both forms. Whichever was entered, the A-weighted
// value is formed first and the linear one is derived from it, so the two differ by exactly the
// octave weight, up to float rounding.
void octave_input(const float entries[N_OCT], bool linear, Spectrum& s) {
    double e_a = 0, e_lin = 0;
    for (int k = 0; k < N_OCT; ++k) {
        float value = linear ? entries[k] + octave_a_weight(k) : entries[k];
        s.dba[k] = value;
        e_a += std::pow(10.0, value / 10.0);
        s.oct[k] = value - octave_a_weight(k);
        e_lin += std::pow(10.0, s.oct[k] / 10.0);
    }
    s.lin_total = 10.0 * std::log10(e_lin);
    s.dba_total = 10.0 * std::log10(e_a);
}

// Here the octave levels are energy sums of their three thirds, each weighted on its own. The
// A-weighted and linear octave values therefore need not differ by the single weight that
// octave_input uses.
void third_input(const float entries[N_THIRD], bool linear, Spectrum& s) {
    double e_a = 0, e_lin = 0;
    for (int i = 0; i < N_THIRD; ++i) s.third_dba[i] = linear ? entries[i] + third_a_weight(i) : entries[i];
    for (int k = 0; k < N_OCT; ++k) s.dba[k] = static_cast<float>(energy_sum(s.third_dba + 3 * k, 3));
    for (int i = 0; i < N_THIRD; ++i) {
        e_a += std::pow(10.0, s.third_dba[i] / 10.0);
        s.third_lin[i] = s.third_dba[i] - third_a_weight(i);
        e_lin += std::pow(10.0, s.third_lin[i] / 10.0);
    }
    // Has to follow the loop above, which fills third_lin. The A-weighted octaves could be summed
    // earlier because third_dba was complete by then.
    for (int k = 0; k < N_OCT; ++k) s.oct[k] = static_cast<float>(energy_sum(s.third_lin + 3 * k, 3));
    s.lin_total = 10.0 * std::log10(e_lin);
    s.dba_total = 10.0 * std::log10(e_a);
}

// ---- ratings ----------------------------------------------------------------------------------

int round_half_up(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Tangent method: each band from 63 Hz to 8 kHz gets its own interpolated NC value, and the
// highest one is the rating.
Rating rate_nc(const float oct[N_OCT]) {
    float band[8];
    for (int i = 0; i < 8; ++i) {
        float l = oct[i + 2];
        int pair = -1;
        // The search does not stop at the first match, so a level lying on a curve takes the upper
        // interval. The value is the same either way: 51 dB at 63 Hz gives NC-20 from both sides.
        for (int c = 0; c < 10; ++c)
            if (nc_curves[c][i] <= l && l <= nc_curves[c + 1][i]) pair = c;
        if (pair >= 0) {
            // Linear between two curves 5 NC apart. At 63 Hz, 49 dB lies between 47 and 51, giving
            // 15 + 5 * 2 / 4 = 17.5.
            band[i] = 15.0f + 5.0f * pair +
                      5.0f * (l - nc_curves[pair][i]) / (nc_curves[pair + 1][i] - nc_curves[pair][i]);
        } else if (nc_curves[0][i] > l) {
            // Below NC-15 the slope of the lowest interval is continued: the first four bands have
            // curves 4 dB apart there (5 / 4 = 1.25), the others 5 dB apart.
            band[i] = 15.0f + (i <= 3 ? 1.25f : 1.0f) * (l - nc_curves[0][i]);
        } else {
            // Above NC-65 the slope of the top interval is continued. The spacing there is 3 dB at
            // 63 Hz (5 / 3), 4 dB at 125 and 250 Hz, and 5 dB higher up.
            float s = i == 0 ? 1.6666666f : i <= 2 ? 1.25f : 1.0f;
            band[i] = 65.0f + s * (l - nc_curves[10][i]);
        }
    }
    Rating r;
    // Starting from 0 means that a spectrum whose band values are all negative reports 0, which
    // the range check below turns into "O".
    r.value = 0;
    for (float b : band)
        if (b > r.value) r.value = b;
    if (r.value < 15 || r.value > 65) {
        r.text = "O";
    } else {
        // Among equal values the highest band is named.
        for (int i = 0; i < 8; ++i)
            if (band[i] == r.value) r.text = band_text[i + 2];
    }
    return r;
}

// Inverts the NR line in each band and keeps the highest result. The value is not rounded to a
// curve, and it is kept even when the text is "O".
Rating rate_nr(const float oct[N_OCT]) {
    Rating r;
    int setter = -1;
    for (int j = 0; j < 9; ++j) {
        float nr = (oct[j + 1] - nr_curve_a[j]) / nr_curve_b[j];
        // The strict comparison keeps the earlier band on a tie, so the lowest of equal bands is
        // named, unlike in rate_nc.
        if (nr > r.value) {
            r.value = nr;
            setter = j + 1;
        }
    }
    // No band above NR 0 sets the rating: it is out of the curves' range as well.
    r.text = r.value < 0 || r.value > 105 || setter < 0 ? "O" : band_text[setter];
    return r;
}

namespace {

// Steps common to the NCB and RC texts: the vibration check and the neutral text.
void vibration_and_neutral(const float oct[N_OCT], bool neutral, std::string& text) {
    // Any one of these linear levels at 16, 31.5 or 63 Hz is enough for the vibration mark. It is
    // added after an R or H already present, for example "R RV".
    if (oct[0] > 65 || oct[1] > 65 || oct[2] > 69) {
        text += "RV";
        neutral = false;
    }
    // Callers clear neutral whenever they append a letter, so this assignment does not overwrite
    // an R or H mark.
    if (neutral) text = "N";
}

}  // namespace

// The rating is the mean of 500 Hz to 4 kHz. Its rounded form n picks the rumble curve, while the
// hiss curve comes from the low bands instead, and r.value itself stays unrounded.
Rating rate_ncb(const float oct[N_OCT]) {
    Rating r;
    r.value = (oct[5] + oct[6] + oct[7] + oct[8]) / 4.0f;
    int n = round_half_up(r.value);
    if (n < 10 || n > 65) {
        r.text = "O";
        return r;
    }
    bool neutral = true;
    // Row n - 7 is the curve 3 above the rating: n = 40 reads row 33, NCB-43. The condition keeps
    // the row inside the table; ratings from 62 up get no rumble test.
    if (n + 3 <= 64) {
        for (int k = 0; k <= 5; ++k)
            if (oct[k] > ncb_curves[n - 7][k]) {
                r.text += "R ";
                neutral = false;
                break;
            }
    }
    int sum = 0;
    // Finds the lowest curve that reaches the level at 125, 250 and 500 Hz, then averages the
    // three. Levels of 45, 40 and 36 dB give 28, 31 and 31, so m is 30 and the high bands are held
    // against NCB-30. The integer division drops any fraction.
    for (int k = 3; k <= 5; ++k) {
        int v = 0;
        for (int h = 0; h < 56; ++h)
            if (ncb_curves[h][k] >= oct[k]) {
                v = h + 10;
                break;
            }
        sum += v;
    }
    int m = sum / 3;
    // A low band above NCB-65 counts 0 and can leave m below the table's first curve,
    // which has no row to compare with: the hiss test is skipped then.
    if (m >= 10 && m <= 64) {
        for (int k = 6; k <= 9; ++k)
            if (oct[k] > ncb_curves[m - 10][k]) {
                r.text += "H ";
                neutral = false;
                break;
            }
    }
    vibration_and_neutral(oct, neutral, r.text);
    return r;
}

// The rating is the mean of 500 Hz, 1 kHz and 2 kHz. Rounding serves only the range check; the
// spectrum tests use the unrounded value.
Rating rate_rc(const float oct[N_OCT]) {
    Rating r;
    r.value = (oct[5] + oct[6] + oct[7]) / 3.0f;
    int n = round_half_up(r.value);
    if (n < 25 || n > 50) {
        r.text = "O";
        return r;
    }
    bool neutral = true;
    // Reference line through the rating at 1 kHz (k = 6), 5 dB higher for each octave down. A
    // rating of 35 gives 65 dB at 16 Hz and 25 dB at 4 kHz.
    auto reference = [&](int k) { return r.value + 5.0f * (6 - k); };
    // Rumble needs more than 5 dB above the line at 16 to 250 Hz, whereas the hiss test at 1 to 4
    // kHz allows only 3 dB. One offending band is enough, and stopping there avoids repeating the
    // letter.
    for (int k = 0; k <= 4; ++k)
        if (oct[k] > reference(k) + 5.0f) {
            r.text += "R ";
            neutral = false;
            break;
        }
    for (int k = 6; k <= 8; ++k)
        if (oct[k] > reference(k) + 3.0f) {
            r.text += "H ";
            neutral = false;
            break;
        }
    vibration_and_neutral(oct, neutral, r.text);
    return r;
}

// Rates every octave band against the RNC curves and keeps the highest. The three corrections are
// added to a copy of the 31.5, 63 and 125 Hz levels, so the caller's spectrum is untouched.
Rating rate_rnc(const float oct[N_OCT], float c31, float c63, float c125) {
    float w[N_OCT];
    for (int k = 0; k < N_OCT; ++k) w[k] = oct[k];
    w[1] += c31;
    w[2] += c63;
    w[3] += c125;
    bool above_50 = false, rumbly = false;
    Rating r;
    // Lower than the -10 given to inaudible bands, so the first band with a real level always
    // replaces it.
    r.value = -1000;
    int setter = 0;
    for (int k = 0; k < N_OCT; ++k) {
        const float(&R)[9][10] = rnc_curves;
        float rating = 0;
        // Below RNC-10 the first interval is extended downwards, which can give ratings under 10
        // or below zero.
        if (w[k] <= R[0][k]) rating = 10 + 5 * (w[k] - R[0][k]) / (R[1][k] - R[0][k]);
        // The intervals exclude their lower curve and include the upper one, so a level matches at
        // most one. At 500 Hz, 28 dB lies between 26 and 31 (j = 3), giving 10 + 10 + 5 * 2 / 5 =
        // 22.
        for (int j = 1; j <= 8; ++j)
            if (R[j - 1][k] < w[k] && w[k] <= R[j][k])
                rating = 10 + 5 * (j - 1) + 5 * (w[k] - R[j - 1][k]) / (R[j][k] - R[j - 1][k]);
        if (w[k] > R[8][k]) {
            // Extends the interval from RNC-45 to RNC-50 upwards: 58 dB at 500 Hz gives 45 + 5 * 7
            // / 5 = 52. The number is still returned although the text says ">50".
            rating = 45 + 5 * (w[k] - R[7][k]) / (R[8][k] - R[7][k]);
            above_50 = true;
        }
        // Must come after the interpolation, whose result it overrides, and before the comparison
        // with the running maximum.
        if (k <= 1 && w[k] <= rnc_threshold[k]) rating = -10;  // inaudible: cannot set the rating
        if (k <= 1 && w[k] > 75) rumbly = true;
        if (rating > r.value) {
            r.value = rating;
            setter = k;
        }
    }
    // The order sets the priority: being off the top of the curves hides a rumbly mark, and so
    // does a rating below 10. The band is named only when none of these applies.
    if (above_50) r.text = "NA: >50";
    else if (r.value < 10) r.text = "NA: <10";
    else if (rumbly) r.text = "NA: rumbly";
    else r.text = band_text[setter];
    return r;
}

// ---- loudness ---------------------------------------------------------------------------------

void octave_loudness(const float oct[N_OCT], OctaveLoudness& out) {
    double s[N_OCT];
    out.saturated = false;
    for (int k = 0; k < N_OCT; ++k) {
        stevens_core::BandLoudness b = stevens_core::band_loudness(oct[k], stevens_core::octave_band_number(k));
        s[k] = b.sones;
        out.saturated = out.saturated || b.saturated;
        out.sones[k] = static_cast<float>(b.sones);
        out.phons[k] = static_cast<float>(stevens_core::phons_of_sones(b.sones));
    }
    out.total = stevens_core::total_loudness(s, N_OCT, stevens_core::OCTAVE_FACTOR);
    out.level = stevens_core::phons_of_sones(out.total);
}

// Takes linear levels and adds the A-weights only for dba_total; the loudness itself works on the
// unweighted bands. The level uses the third-octave conversion, not the one that octave_loudness
// calls.
ThirdLoudness third_loudness(const float third_lin[N_THIRD]) {
    ThirdLoudness t;
    float a[N_THIRD];
    double s[N_THIRD];
    for (int i = 0; i < N_THIRD; ++i) {
        a[i] = third_lin[i] + third_a_weight(i);
        stevens_core::BandLoudness b = stevens_core::band_loudness(third_lin[i], stevens_core::third_band_number(i));
        s[i] = b.sones;
        t.saturated = t.saturated || b.saturated;
    }
    t.lin_total = energy_sum(third_lin, N_THIRD);
    t.dba_total = energy_sum(a, N_THIRD);
    t.total = stevens_core::total_loudness(s, N_THIRD, stevens_core::THIRD_FACTOR);
    t.level = stevens_core::phons_of_sones_third(t.total);
    return t;
}

// ---- speech -----------------------------------------------------------------------------------

double speech_interference_level(const float oct[N_OCT]) { return (oct[5] + oct[6] + oct[7] + oct[8]) / 4.0; }

// Each limit is the greatest distance for one vocal effort at the given interference level. All
// four fall by half for about 6 dB more noise; at sil = 58 the normal limit is exactly 10^0 = 1.
// The distance must be in the unit these formulas give.
Speech speech(double sil, double distance) {
    Speech s;
    s.sil = sil;
    s.normal = std::pow(10.0, 2.9 - 0.05 * sil);
    s.raised = std::pow(10.0, 3.25 - 0.05 * sil);
    s.very_loud = std::pow(10.0, 3.5 - 0.05 * sil);
    s.shout = std::pow(10.0, 3.8 - 0.05 * sil);
    // The limits grow from normal to shout, so the first one not exceeded is the least effort that
    // suffices. A distance equal to a limit still counts as within it.
    if (distance <= s.normal) s.effort = "NORMAL";
    else if (distance <= s.raised) s.effort = "RAISED";
    else if (distance <= s.very_loud) s.effort = "VERY LOUD";
    else if (distance <= s.shout) s.effort = "SHOUT";
    else s.effort = "NOT possible to communicate";
    // The voice is taken to rise 3 or 5 dB for every 10 dB of noise above 40. At sil = 55 the
    // rises are 4.5 and 7.5, so the two results are "RAISED" and "VERY LOUD".
    auto effort = [](double rise) { return rise < 6 ? "RAISED" : rise < 12 ? "VERY LOUD" : "SHOUT"; };
    if (sil < 40) {
        s.induced1 = s.induced2 = "NORMAL";
    } else {
        s.induced1 = effort(3.0 * (sil - 40) / 10.0);
        s.induced2 = effort(5.0 * (sil - 40) / 10.0);
    }
    return s;
}

// ---- room criteria -------------------------------------------------------------------------

const char* const room_types[ROOM_TYPES] = {"Lecture rooms, assembly halls, tutorial rooms",
                                            "Audio-visual areas",
                                            "Churches (250 or less people)",
                                            "Computer rooms (teaching)",
                                            "Computer rooms (working)",
                                            "Conference rooms, seminar rooms, tutorial rooms",
                                            "Corridors and lobbies",
                                            "Drama studios",
                                            "Libraries (reading)",
                                            "Libraries (stack area)",
                                            "Music studios and concert halls",
                                            "Professional and admin. offices",
                                            "Design offices, drafting offices",
                                            "Private offices",
                                            "Reception areas",
                                            "Hospitals, Doctors surgeries",
                                            "Airport terminals",
                                            "Restaurants",
                                            "Hotel bar",
                                            "Private house (sleeping)",
                                            "Private house (recreation)"};
// Same order as room_types; the case numbers in room_criteria are also positions in that list.
// Inserting a room type means changing all three.
const int room_design_level[ROOM_TYPES] = {30, 40, 30, 40, 45, 30, 45, 30, 40, 45, 30,
                                           35, 40, 35, 40, 40, 45, 40, 45, 25, 30};

// Constant at both ends and linear in the logarithm of the volume between them: 3000 gives about
// 0.96. The first test also keeps zero and negative volumes away from the logarithm.
double reverberation_t(double v) {
    if (v <= 300) return 0.6;
    if (v >= 50000) return 1.4;
    return 0.6 + 0.8 * std::log10(v / 300) / std::log10(166.0);
}

// Same shape as reverberation_t with higher end values; 4000 gives about 1.47.
double reverberation_t10(double v) {
    if (v <= 400) return 0.8;
    if (v >= 50000) return 2.2;
    return 0.8 + 1.4 * std::log10(v / 400) / std::log10(125.0);
}

// An index outside the list returns the Room as constructed. Room types without a case below get a
// design level only.
Room room_criteria(int type, double v) {
    Room r;
    if (type < 0 || type >= ROOM_TYPES) return r;
    r.design_level = room_design_level[type];
    auto range = [&](double lo, double hi) {
        r.show_16 = r.show_lower = r.show_upper = r.show_13 = true;
        r.lower = lo;
        r.upper = hi;
    };
    switch (type) {
    case 0:
        // A single value that depends on the volume, so the volume is shown but no lower limit.
        r.show_volume = r.show_16 = r.show_upper = true;
        r.upper = reverberation_t(v);
        break;
    case 1:
    case 11:
    case 13: range(0.6, 0.8); break;
    case 3:
    case 4:
    case 15: range(0.4, 0.6); break;
    case 5: range(0.6, 0.7); break;
    case 12:
        r.show_16 = r.show_upper = true;
        r.upper = 0.4;
        break;
    case 7:
    case 8:
    case 9:
        // The range is 10 to 20 percent above the volume-based time: about 1.06 to 1.15 for a
        // volume of 3000.
        range(1.1 * reverberation_t(v), 1.2 * reverberation_t(v));
        r.show_volume = true;
        break;
    case 10:
        r.show_volume = r.show_16 = r.show_upper = true;
        r.upper = reverberation_t10(v);
        break;
    default: break;
    }
    return r;
}

// ---- community reaction --------------------------------------------------------------------

Community community(double level, double background, double c_district, double c_time, double c_character) {
    static const struct {
        double limit;
        const char *cls, *reaction;
    } kRows[] = {{5, "Marginal", "From no observed reaction to sporadic complaints"},
                 {10, "Little", "From sporadic complaints to widespread complaints"},
                 {15, "Medium", "From sporadic complaints to threats of community action"},
                 {20, "Strong", "From widespread complaints to threats of community action"},
                 {25, "Very strong", "From threats of community action to vigorous community action"}};
    Community c;
    c.difference = level - background;
    c.above_background = c.difference > 5;
    c.corrected = level - c_district - c_time - c_character;
    c.e = c.corrected - 40;
    c.reaction_class = "Extreme";
    c.reaction = "Immediate direct community and personal action";
    // Rows are in rising order and the first limit not exceeded wins, so a negative e is
    // "Marginal" too. A level of 58 with corrections totalling 5 gives e = 13 and "Medium"; above
    // 25 the "Extreme" preset remains.
    for (const auto& r : kRows)
        if (c.e <= r.limit) {
            c.reaction_class = r.cls;
            c.reaction = r.reaction;
            break;
        }
    return c;
}

}  // namespace criteria_core
