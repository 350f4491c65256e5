/*
 * Converts between membrane position, frequency, critical-band rate, loudness and sound pressure
 * level, and exchanges text with two outside loudness programs. The two contour conversions both
 * draw on contour_at and are inverses of each other, so their constants belong together. Octave
 * loudness and the step from sones to phons are delegated to stevens_core. The text builders print
 * plain numbers in a fixed order, while the parsers walk a position through the reply and hand
 * over results only when both numbers were read. Apart from constant tables there is no shared
 * state.
 */
#include "app/fundamentals/core/ear_core.h"

#include "app/fundamentals/core/stevens_core.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ear_core {

namespace {
constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();
double finite_or_none(double v) { return std::isfinite(v) ? v : NO_VALUE; }
}  // namespace

// ---- basilar membrane ----------------------------------------------------------------------

double basilar_relative(double x) { return x / 35.0; }
// The frequency falls from about 20.7 kHz at x = 0 to about 20 Hz at x = 35.
double basilar_frequency(double x) { return 165.4 * (std::pow(10.0, 2.1 * (1.0 - x / 35.0)) - 0.88); }

// ---- critical bands ----------------------------------------------------------------------

const float critical_band_table[CRITICAL_BANDS][5] = {
    {0.5f, 50, 0, 100, 100},          {1, 100, 50, 150, 100},          {1.5f, 150, 100, 200, 100},
    {2, 200, 150, 250, 100},          {2.5f, 250, 200, 300, 100},      {3, 300, 250, 350, 100},
    {3.5f, 350, 300, 400, 100},       {4, 400, 350, 450, 100},         {4.5f, 450, 400, 510, 110},
    {5, 510, 450, 570, 120},          {5.5f, 570, 510, 630, 120},      {6, 630, 570, 700, 130},
    {6.5f, 700, 630, 770, 140},       {7, 770, 700, 840, 140},         {7.5f, 840, 770, 920, 150},
    {8, 920, 840, 1000, 160},         {8.5f, 1000, 920, 1080, 160},    {9, 1080, 1000, 1170, 170},
    {9.5f, 1170, 1080, 1270, 190},    {10, 1270, 1170, 1370, 200},     {10.5f, 1370, 1270, 1480, 210},
    {11, 1480, 1370, 1600, 230},      {11.5f, 1600, 1480, 1720, 240},  {12, 1720, 1600, 1850, 250},
    {12.5f, 1850, 1720, 2000, 280},   {13, 2000, 1850, 2150, 300},     {13.5f, 2150, 2000, 2320, 320},
    {14, 2320, 2150, 2500, 350},      {14.5f, 2500, 2320, 2700, 380},  {15, 2700, 2500, 2900, 400},
    {15.5f, 2900, 2700, 3150, 450},   {16, 3150, 2900, 3400, 500},     {16.5f, 3400, 3150, 3700, 550},
    {17, 3700, 3400, 4000, 600},      {17.5f, 4000, 3700, 4400, 700},  {18, 4400, 4000, 4800, 800},
    {18.5f, 4800, 4400, 5300, 900},   {19, 5300, 4800, 5800, 1000},    {19.5f, 5800, 5300, 6400, 1100},
    {20, 6400, 5800, 7000, 1200},     {20.5f, 7000, 6400, 7700, 1300}, {21, 7700, 7000, 8500, 1500},
    {21.5f, 8500, 7700, 9500, 1800},  {22, 9500, 8500, 10500, 2000},   {22.5f, 10500, 9500, 12000, 2500},
    {23, 12000, 10500, 13500, 3000},  {23.5f, 13500, 12000, 15500, 3500}, {24, 15500, 13500, 17500, 4000}};

int critical_band_row(double z) {
    if (!(z >= 0.5)) z = 0.5;  // also a rate that is not a number
    if (z > 24) z = 24;
    // The rows start at 0.5 and rise by a half, so z = 8.7 gives trunc(17.4) - 1 = 16, the row of
    // 8.5. The two limits above keep the index within 0 .. 47, and they must come before the cast,
    // since converting NaN to an integer is undefined.
    return static_cast<int>(std::trunc(2 * z)) - 1;
}

// ---- sones and phons --------------------------------------------------------------------

double phons_from_sones(double s) { return stevens_core::phons_of_sones(s); }

// From 40 phons up the loudness doubles every 10 phons, so 60 phons are 4 sones. Below 40 a
// steeper power law takes over: 20 phons give 0.5^(1/0.35) - 0.0005, about 0.1375 sones. The
// branches meet at 40 to within 0.0005 sones.
double sones_from_phons(double p) {
    if (p >= 40) return std::pow(2.0, (p - 40) / 10);
    if (!(p > 0)) return NO_VALUE;  // no logarithm
    return std::pow(10.0, std::log10(p / 40) / 0.35) - 0.0005;
}

const char* estimate_mark(double p) { return p < 40 || p > 100 ? "Poor Estimate" : " "; }

// ---- ISO 226:2003 ---------------------------------------------------------------------------

const float equal_loudness_table[CONTOUR_ROWS][4] = {
    // below 20 Hz: the program's own extension of the contours
    {1, 0.97f, -96.85f, 129},
    {1.25f, 0.93f, -92.9f, 127},
    {1.6f, 0.9f, -88.7f, 124.5f},
    {2, 0.86f, -84, 122},
    {2.5f, 0.82f, -79.1f, 119},
    {3.15f, 0.78f, -74, 115.5f},
    {4, 0.75f, -68.6f, 112},
    {5, 0.72f, -63.2f, 109},
    {6.3f, 0.68f, -57.7f, 105},
    {8, 0.65f, -52.3f, 100},
    {10, 0.62f, -46.8f, 96.5f},
    {12.5f, 0.59f, -41.6f, 92},
    {16, 0.56f, -36.5f, 86},
    // ISO 226:2003 Table 1
    {20, 0.532f, -31.6f, 78.5f},
    {25, 0.506f, -27.2f, 68.7f},
    {31.5f, 0.480f, -23.0f, 59.5f},
    {40, 0.455f, -19.1f, 51.1f},
    {50, 0.432f, -15.9f, 44.0f},
    {63, 0.409f, -13.0f, 37.5f},
    {80, 0.387f, -10.3f, 31.5f},
    {100, 0.367f, -8.1f, 26.5f},
    {125, 0.349f, -6.2f, 22.1f},
    {160, 0.330f, -4.5f, 17.9f},
    {200, 0.315f, -3.1f, 14.4f},
    {250, 0.301f, -2.0f, 11.4f},
    {315, 0.288f, -1.1f, 8.6f},
    {400, 0.276f, -0.4f, 6.2f},
    {500, 0.267f, 0.0f, 4.4f},
    {630, 0.259f, 0.3f, 3.0f},
    {800, 0.253f, 0.5f, 2.2f},
    {1000, 0.250f, 0.0f, 2.4f},
    {1250, 0.246f, -2.7f, 3.5f},
    {1600, 0.244f, -4.1f, 1.7f},
    {2000, 0.243f, -1.0f, -1.3f},
    {2500, 0.243f, 1.7f, -4.2f},
    {3150, 0.243f, 2.5f, -6.0f},
    {4000, 0.242f, 1.2f, -5.4f},
    {5000, 0.242f, -2.1f, -1.5f},
    {6300, 0.245f, -7.1f, 6.0f},
    {8000, 0.254f, -11.2f, 12.6f},
    {10000, 0.271f, -10.7f, 13.9f},
    {12500, 0.301f, -3.1f, 12.3f}};

ContourValues contour_at(double f) {
    int i = 0;
    if (f >= equal_loudness_table[CONTOUR_ROWS - 1][0]) {
        // From the last frequency on, the last two rows are used, so t is 1 or more and the line
        // is extended beyond the table. Below 1 Hz, i stays 0 and the first two rows are extended
        // downwards in the same way.
        i = CONTOUR_ROWS - 2;
    } else {
        for (int r = 0; r < CONTOUR_ROWS - 1; ++r)
            if (equal_loudness_table[r][0] <= f && f < equal_loudness_table[r + 1][0]) i = r;
    }
    const float* a = equal_loudness_table[i];
    const float* b = equal_loudness_table[i + 1];
    double t = (std::log10(f) - std::log10(a[0])) / (std::log10(b[0]) - std::log10(a[0]));
    return {a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t};
}

double spl_to_phons(double f, double spl) {
    ContourValues c = contour_at(f);
    // At the threshold itself the two powers cancel and 0.005135 remains, which gives about 2.4
    // phons at every frequency. Far enough below the threshold bf can reach 0 or less, where no
    // logarithm exists and the result is NaN.
    double bf = std::pow(0.4 * std::pow(10.0, (spl + c.lu) / 10 - 9), c.alpha) -
                std::pow(0.4 * std::pow(10.0, (c.tf + c.lu) / 10 - 9), c.alpha) + 0.005135;
    return bf > 0 ? finite_or_none(40 * std::log10(bf) + 94) : NO_VALUE;
}

double phons_to_spl(double f, double phons) {
    ContourValues c = contour_at(f);
    // This is the relation of spl_to_phons solved for the level: 0.00447 is about 10^(-94/40), and
    // 0.00447 * 1.15 is about 0.00514, the constant added there. At 1000 Hz, 40 phons give about
    // 40 dB. Changing a constant in one function alone breaks the round trip.
    double af = 0.00447 * (std::pow(10.0, 0.025 * phons) - 1.15) +
                std::pow(0.4 * std::pow(10.0, (c.tf + c.lu) / 10 - 9), c.alpha);
    return af > 0 ? finite_or_none(10 / c.alpha * std::log10(af) - c.lu + 94) : NO_VALUE;
}

double hearing_threshold(double f) { return finite_or_none(contour_at(f).tf); }

// ---- 1975 method ------------------------------------------------------------------------------

Loudness1975 loudness_1975(const float octaves[10]) {
    // The zeroed start matters because saturated is only ever OR-ed in the loop: one saturated
    // band marks the whole result.
    Loudness1975 l{};
    double s[10];
    for (int i = 0; i < 10; ++i) {
        stevens_core::BandLoudness b = stevens_core::band_loudness(octaves[i], stevens_core::octave_band_number(i));
        // The total is formed from these double values; the float copies in the result are not
        // used for it.
        s[i] = b.sones;
        l.sones[i] = static_cast<float>(b.sones);
        l.saturated = l.saturated || b.saturated;
    }
    l.total = stevens_core::total_loudness(s, 10, stevens_core::OCTAVE_FACTOR);
    l.level = stevens_core::phons_of_sones(l.total);
    return l;
}

// ---- exchange files ---------------------------------------------------------------------------

namespace {

// These centres label the lines of iso532_input, which prints the first 28 of them.
const float kThirdCentre[SPECTRUM_BANDS] = {25,   31.5f, 40,   50,   63,   80,   100,  125,  160,  200,
                                            250,  315,   400,  500,  630,  800,  1000, 1250, 1600, 2000,
                                            2500, 3150,  4000, 5000, 6300, 8000, 10000, 12500, 16000};

// The format must take exactly one double, because a mismatch with the argument is undefined.
// Longer output would be cut to 63 characters.
std::string format(const char* fmt, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string number(double v) { return format("%7.1f\n", v); }

// Skips characters up to and including `stop` within at most 256 of them.
bool skip_past(const std::string& text, std::size_t& pos, char stop) {
    // The position advances even when the search fails, so the parsers give up at the first
    // failure and do not retry from pos.
    for (std::size_t n = 0; n < 256 && pos < text.size(); ++n)
        if (text[pos++] == stop) return true;
    return false;
}

// A number as "%f" reads it: leading white space, then a finite number.
bool read_number(const std::string& text, std::size_t& pos, double& v) {
    // The position never passes the end of the text, so at worst strtod starts at the terminating
    // null, reads nothing and the function returns false. The finite test is needed because strtod
    // also accepts "inf" and "nan".
    const char* s = text.c_str() + pos;
    char* end = nullptr;
    double x = std::strtod(s, &end);
    if (end == s || !std::isfinite(x)) return false;
    pos += static_cast<std::size_t>(end - s);
    v = x;
    return true;
}

}  // namespace

void thirds_from_octaves(const float o[10], float t[SPECTRUM_BANDS]) {
    // 4.8 dB is about 10 lg 3, so three equal thirds add up to the octave again: 60 dB becomes
    // three times 55.2 dB.
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 3; ++i) t[3 * j + i] = o[j] - 4.8f;
    t[27] = t[28] = o[9] - 4.8f;
}

void octaves_from_thirds(const float t[SPECTRUM_BANDS], float o[10]) {
    o[0] = -200;  // no 16 Hz band
    // Bands 0 .. 26 fill octaves 1 .. 9, and the top two thirds are not used. The output starts
    // one octave lower than the input of thirds_from_octaves, so o[j] there corresponds to o[j +
    // 1] here.
    for (int j = 0; j < 9; ++j) {
        double e = 0;
        for (int i = 0; i < 3; ++i) e += std::pow(10.0, t[3 * j + i] / 10.0);
        o[j + 1] = static_cast<float>(10.0 * std::log10(e));
    }
}

std::string iso532_input(const float t[SPECTRUM_BANDS]) {
    std::string s = "# 28 third octave levels from 25 Hz to 12500 Hz\n"
                    "# Only the numbers to the right of the colon are interpreted. \n"
                    "# Lines starting with # are ignored.\n"
                    "#\n";
    char buf[64];
    for (int i = 0; i < 28; ++i) {
        std::snprintf(buf, sizeof buf, "%7.1f\t:%6.1f\n", kThirdCentre[i], t[i]);
        s += buf;
    }
    return s;
}

std::string binaural_spectrum_script(const float t[SPECTRUM_BANDS]) {
    std::string s;
    // Both channels receive the same 29 levels, and the closing "f" comes once, after the second:
    // 61 lines in all.
    for (int channel = 0; channel < 2; ++channel) {
        s += "o\n";
        for (int i = 0; i < SPECTRUM_BANDS; ++i) s += number(t[i]);
    }
    return s + "f\n";
}

// Ten is the length of the ToneBand arrays, so a held count cannot index past them.
int count_held(int n) { return n < 0 ? 0 : n > 10 ? 10 : n; }

float frequency_held(float f) {
    if (!(f >= 20)) return 20;  // also a frequency that is not a number
    return f > 18000 ? 18000 : f;
}

std::string binaural_tone_script(const ToneBand& tb) {
    // The held counts serve both the printed number and the loops, so the count announced in the
    // script matches the lines that follow it.
    int nt = count_held(tb.tones), nb = count_held(tb.bands);
    std::string s;
    for (int channel = 0; channel < 2; ++channel) {
        s += "m\ni\n" + std::to_string(nt) + "\n";
        // All tone frequencies come first and then all tone levels, whereas each noise band is
        // written as a group of low edge, high edge and level.
        for (int i = 0; i < nt; ++i) s += number(frequency_held(tb.tone_freq[i]));
        for (int i = 0; i < nt; ++i) s += number(tb.tone_level[i]);
        // Without bands the whole "w" block is left out; without tones a count of 0 is still
        // written.
        if (nb > 0) {
            s += "w\n" + std::to_string(nb) + "\n";
            for (int i = 0; i < nb; ++i)
                s += number(frequency_held(tb.band_low[i])) + number(frequency_held(tb.band_high[i])) +
                     number(tb.band_level[i]);
        }
        s += "e\n";
    }
    return s + "f\n";
}

bool parse_iso532_output(const std::string& text, double& sones, double& phons) {
    std::size_t pos = 0;
    double n = 0, ln = 0;
    // Two lines are passed over, then the numbers after the next two semicolons are taken: "a;
    // 4.0; 60.0" as third line gives 4 sones and 60 phons.
    if (!skip_past(text, pos, '\n') || !skip_past(text, pos, '\n')) return false;
    if (!skip_past(text, pos, ';') || !read_number(text, pos, n)) return false;
    if (!skip_past(text, pos, ';') || !read_number(text, pos, ln)) return false;
    // The caller's variables change only here, once both numbers have been read; on failure they
    // keep their old values.
    sones = n;
    phons = ln;
    return true;
}

bool parse_binaural_output(const std::string& text, double& sones, double& phons) {
    std::size_t pos = 0;
    double s = 0, p = 0;
    if (!skip_past(text, pos, '=') || !read_number(text, pos, s)) return false;
    // The rest of the first result's line is skipped before the next "=" is sought, so another "="
    // on that line is not taken for the second result.
    if (!skip_past(text, pos, '\n') || !skip_past(text, pos, '=') || !read_number(text, pos, p)) return false;
    sones = s;
    phons = p;
    return true;
}

}  // namespace ear_core
