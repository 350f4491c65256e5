/*
 * Reads the barrier program's text output into a path table, writes that program's input text, and
 * turns the table into a barrier's insertion loss per one-third octave and octave. Data runs from
 * parse_barrier_out through the table to barrier_nr_others or barrier_nr_iso. These give each path
 * a diffraction loss plus a ground-reflection loss, add the paths as energies and compare the sum
 * with the unscreened field. Row 0 of the table holds the unscreened reflection, rows 1 to 8 the
 * screened paths. Losses are positive decibels, so a path of loss L adds 10^(-L/10). Nothing is
 * kept between calls.
 */
#include "app/enclosures/core/barrier_core.h"

#include "app/enclosures/core/ground_core.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace barrier_core {

namespace {

constexpr double kPi = 3.141592653589793;

// ---- reading "barrier.out" ------------------------------------------------------------------

class Cursor {
  public:
    // Keeps a reference and no copy, so the text must outlive the cursor.
    explicit Cursor(const std::string &text) : s_(text) {}

    void skip_space() {
        while (pos_ < s_.size() && is_space(s_[pos_]))
            ++pos_;
    }
    // Leaves v alone on failure. The number must end at white space or at the end of the text, so
    // "1.5abc" is refused instead of being read as 1.5; strtod also accepts "nan" and "inf", which
    // the isfinite test turns away.
    bool real(double &v) {
        skip_space();
        const char *b = s_.c_str() + pos_;
        char *e = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would refuse a good number.
        errno = 0;
        double x = std::strtod(b, &e);
        if (e == b || errno == ERANGE || !std::isfinite(x) || !ends_token(e))
            return false;
        pos_ += static_cast<std::size_t>(e - b);
        v = x;
        return true;
    }
    bool integer(int &v) {
        skip_space();
        const char *b = s_.c_str() + pos_;
        char *e = nullptr;
        errno = 0;
        long x = std::strtol(b, &e, 10);
        // Where long is wider than int, the bounds keep the cast below from changing the value.
        if (e == b || errno == ERANGE || x < -2147483647L || x > 2147483647L || !ends_token(e))
            return false;
        pos_ += static_cast<std::size_t>(e - b);
        v = static_cast<int>(x);
        return true;
    }
    // Passes blanks and tabs up to and including the end of the line; false when anything
    // else stands before it.
    bool end_of_line() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r'))
            ++pos_;
        if (pos_ < s_.size() && s_[pos_] != '\n')
            return false;
        // The last line may lack its newline; then there is nothing to step over and the line
        // still counts as ended.
        if (pos_ < s_.size())
            ++pos_;
        return true;
    }
    // The rest of the line after the blanks and tabs that follow a number.
    std::string rest_of_line() {
        // A newline is not skipped here, so an empty description stays empty and does not swallow
        // the next row.
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
            ++pos_;
        std::size_t nl = s_.find('\n', pos_);
        std::size_t end = nl == std::string::npos ? s_.size() : nl;
        std::string text = s_.substr(pos_, end - pos_);
        pos_ = nl == std::string::npos ? s_.size() : nl + 1;
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        return text;
    }

  private:
    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Reading *e is valid at the very end as well, because c_str() closes the text with a NUL.
    static bool ends_token(const char *e) { return *e == '\0' || is_space(*e); }
    const std::string &s_;
    std::size_t pos_ = 0;
};

// ---- the methods ----------------------------------------------------------------------------

const float kChartN[18] = {-0.3f, -0.2f, -0.1f, -0.05f, -0.01f, 0.0f, 0.01f, 0.05f, 0.1f,
                           0.2f,  0.3f,  0.4f,  0.5f,   0.6f,   0.7f, 0.8f, 0.9f,  1.0f};
// The three chart arrays are matched by index and kChartN must stay ascending for the interval
// search. Index 5, for example, is N = 0 with 5 dB for the point source and 2.5 dB for the line
// source.
const float kChartPoint[18] = {0.0f, 1.0f,  2.0f,  3.0f,  4.0f,  5.0f,  6.0f,  7.0f,  8.0f,
                               9.0f, 9.8f, 10.3f, 11.0f, 11.7f, 12.0f, 12.3f, 12.7f, 13.0f};
const float kChartLine[18] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.8f, 4.2f,
                              5.1f, 5.8f, 6.3f, 7.0f, 7.4f, 7.8f, 8.1f, 8.4f, 8.7f};

float db(double x) {
    return static_cast<float>(10.0 * std::log10(x));
}

// The values go through as doubles, so a format given here may hold floating conversions only;
// values beyond those the format uses are ignored. Text past 199 characters is cut.
std::string format(const char *f, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0) {
    char line[200];
    std::snprintf(line, sizeof line, f, a, b, c, d, e);
    return line;
}

// The caller builds the text before this test runs, so a switched-off trace still costs the
// formatting unless the call itself stands inside a test.
void add(std::vector<std::string> *trace, bool on, const std::string &line) {
    if (trace && on)
        trace->push_back(line);
}

// Which paths the options sum: index 1 to 8.
bool selected(int path, int ends, int ground_paths) {
    // Path 1 counts under all options, so the sum has at least one term. With ends 1 and
    // ground_paths 0, paths 1, 5 and 6 count; with both 1, all eight do.
    bool top = path == 1;
    bool reflected_top = path >= 2 && path <= 4;
    bool end = path == 5 || path == 6;
    bool reflected_end = path == 7 || path == 8;
    if (top)
        return true;
    if (reflected_top)
        return ground_paths == 1;
    if (end)
        return ends == 1;
    if (reflected_end)
        return ends == 1 && ground_paths == 1;
    return false;
}

// Indexed by path number; slot 0 is a filler because the path loops start at 1.
const char *const kHeadings[9] = {"",
                                  "****** Path1: top path",
                                  "****** Path2: reflection source + top path",
                                  "****** Path3: top path + reflection receiver part",
                                  "****** Path4: top path + reflection both sides",
                                  "****** Path5: END B1",
                                  "****** Path6: END B2",
                                  "****** Path7: END B1 + Ground Reflection",
                                  "****** Path8: END B2 + Ground Reflection"};

const char *unscreened_format(int side, bool with_total) {
    static const char *const plain[3] = {
        "****** Original paths: nr_direct=%5.2f, nr_reflect=%5.2f, **** source side reflection **** ",
        "****** Original paths: nr_direct=%5.2f, nr_reflect=%5.2f, **** receiver side reflection **** ",
        ("****** Original paths: nr_direct=%5.2f, nr_reflect=%5.2f, **** between barrier location "
         "reflection **** ")};
    if (with_total)
        return "****** Original paths: nr_direct=%5.2f, nr_reflect=%5.2f";
    // A side other than 1 or 2 falls back to the first text, which keeps the index inside the
    // array.
    return plain[side == 1 || side == 2 ? side : 0];
}

double col(const PathTable &t, int c, int r) {
    return t.cols[c][r];
}

// The side code of a reflection, its integer part; a value far outside the codes is no code.
int side_code(double v) {
    // The range test must come before the cast, since converting a double that does not fit an int
    // is undefined. 2.9 gives 2, and 12.0 gives 0.
    return v > -10.0 && v < 10.0 ? static_cast<int>(v) : 0;
}

// Exact comparison works because 9999 has an exact double: "9999" and "9999.000" both parse to it,
// while 9999.01 stays an ordinary Fresnel number.
bool absent(const PathTable &t, int r) {
    return col(t, FRESNEL_1K, r) == ABSENT;
}

// Loss of one reflection; a side code the program should not give reflects nothing.
float reflection(const ReflectionLoss &loss, double angle_deg, int band, int side, double r1, double r2) {
    if (side < 1 || side > 3)
        return no_reflection_loss();
    return loss(static_cast<float>(angle_deg * kPi / 180.0), band, side, static_cast<float>(r1),
                static_cast<float>(r2));
}

// The reflection part of path `row` (2, 3, 4, 7 or 8) in `band`.
float path_reflection(const PathTable &t, int row, int band, const ReflectionLoss &loss) {
    switch (row) {
    case 2:
        return reflection(loss, col(t, REFL_ANGLE, 2), band, 1, col(t, SRC_REFL_LEG1, 2), col(t, SRC_REFL_LEG2, 2));
    case 3:
        return reflection(loss, col(t, REFL_ANGLE, 3), band, 2, col(t, REC_REFL_LEG1, 3), col(t, REC_REFL_LEG2, 3));
    case 4:
        // Path 4 is reflected once on each side, so the two losses in decibels add. The source
        // side uses REFL_ANGLE with the source legs, the receiver side REFL_ANGLE2 with the
        // receiver legs.
        return reflection(loss, col(t, REFL_ANGLE, 4), band, 1, col(t, SRC_REFL_LEG1, 4), col(t, SRC_REFL_LEG2, 4)) +
               reflection(loss, col(t, REFL_ANGLE2, 4), band, 2, col(t, REC_REFL_LEG1, 4), col(t, REC_REFL_LEG2, 4));
    // In rows 0, 7 and 8 the REFL_ANGLE2 cell holds the side code, not a second angle, and the
    // legs are in the source columns whichever side reflects.
    case 7:
    case 8:
    case 0:
        return reflection(loss, col(t, REFL_ANGLE, row), band, side_code(col(t, REFL_ANGLE2, row)),
                          col(t, SRC_REFL_LEG1, row), col(t, SRC_REFL_LEG2, row));
    // Paths 1, 5 and 6 have no ground reflection.
    default:
        return 0.0f;
    }
}

// Octave j covers thirds 3j to 3j + 2, so octave 5 is built from bands 15, 16 and 17, with 1 kHz
// in the middle.
void octaves(const float third[THIRDS], float oct[9]) {
    for (int j = 0; j < 9; ++j)
        oct[j] = octave_of_thirds(third[3 * j], third[3 * j + 1], third[3 * j + 2]);
}

} // namespace

// Everything is read into a local table that is copied to t only at the end, so a failed read
// leaves t as it was. Numbers may be spread over lines freely, since integer and real skip
// newlines; only the end of the 34 integers and the end of each row are tied to a line.
bool parse_barrier_out(const std::string &text, PathTable &t, std::string &what) {
    Cursor c(text);
    PathTable out;
    if (!c.integer(out.flag)) {
        what = "its output \"barrier.out\" is missing or empty";
        return false;
    }
    for (double &v : out.vals)
        if (!c.real(v)) {
            what = "the second line of \"barrier.out\" does not hold three numbers";
            return false;
        }
    for (int &v : out.ints)
        if (!c.integer(v)) {
            what = "the third line of \"barrier.out\" does not hold 34 integers";
            return false;
        }
    // Without this test a 35th integer would be taken as the code of path row 0 and shift every
    // number after it.
    if (!c.end_of_line()) {
        what = "the third line of \"barrier.out\" holds more than 34 integers";
        return false;
    }
    for (int r = 0; r < ROWS; ++r) {
        std::string row = "path row " + std::to_string(r) + " of \"barrier.out\"";
        if (!c.integer(out.row_code[r])) {
            what = row + " is missing";
            return false;
        }
        // The text runs along a row while the table is stored column first, hence the swapped
        // indices.
        for (int k = 0; k < COLUMNS; ++k)
            if (!c.real(out.cols[k][r])) {
                what = row + " does not hold its eleven numbers";
                return false;
            }
        // The description is only checked for its presence and length; the table does not keep it.
        // Reading it also moves the cursor to the start of the next row.
        std::string description = c.rest_of_line();
        if (description.empty() || description.size() > 255) {
            what = row + " has no description text";
            return false;
        }
    }
    t = out;
    return true;
}

std::string barrier_inp_text(const ProgramInput &in) {
    // One line of options, six of points and one of air data. %f keeps six decimals, so a
    // roughness of 0.0000001 would be written as 0.000000.
    char line[256];
    std::snprintf(line, sizeof line, "%d\t%d\t%d\t%f\n", in.bar_type, in.option, in.ray_code, in.roughness);
    std::string s = line;
    for (const auto &p : in.points) {
        std::snprintf(line, sizeof line, "%f\t%f\t%f\t%f\n", p[0], p[1], p[2], p[3]);
        s += line;
    }
    std::snprintf(line, sizeof line, "%f\t%f\t%f\t%f\t%f\t%f\n", in.c_air, in.temp_c, in.dtdz, in.wind,
                  in.exponent, in.ref_height);
    return s + line;
}

float delta_b_cal_Maekawa(float n, int source_type) {
    const float *row = source_type == 2 ? kChartLine : kChartPoint;
    if (n < -0.3f)
        return 0.0f;
    // Beyond the chart the curve goes on logarithmically and joins the last entry at N = 1. N = 10
    // gives 13 + 10 = 23 dB for a point source and 8.7 + 9 = 17.7 dB for a line source.
    if (n > 1.0f)
        return source_type == 2 ? static_cast<float>(8.7 + 9.0 * std::log10(n)) : 13.0f + db(n);
    for (int k = 0; k < 17; ++k)
        if (n >= kChartN[k] && n <= kChartN[k + 1]) {
            if (n == kChartN[k])
                return row[k];
            if (n == kChartN[k + 1])
                return row[k + 1];
            // Linear between neighbouring entries: a point source at N = 0.15 lies halfway between
            // 8 dB at 0.1 and 9 dB at 0.2 and gets 8.5 dB.
            return row[k] + (row[k + 1] - row[k]) * (n - kChartN[k]) / (kChartN[k + 1] - kChartN[k]);
        }
    // The chart intervals cover -0.3 to 1 without a gap, so only a NaN, which fails every
    // comparison, comes this far.
    return 0.0f;
}

float delta_b_cal_Kurze(float n) {
    if (n > 0.0f) {
        // For N = 1, x is 2.507 and tanh(x) 0.987, which gives 5 + 8.1 = 13.1 dB.
        double x = std::sqrt(2.0 * kPi * n);
        return static_cast<float>(5.0 + 20.0 * std::log10(x / (std::tanh(x) + 1e-30)));
    }
    // The bright zone (Kurze and Anderson, Applied Acoustics 4, 1971): tan in place of tanh
    // with |N|, 5 dB on the line of sight falling to 0 near N = -0.2.
    if (!(n > kKurzeBrightLimit))
        return 0.0f;
    // With N above -0.2, x stays below 1.13 and so below pi/2, where tan would blow up and then
    // change sign. A lower kKurzeBrightLimit must respect that.
    double x = std::sqrt(2.0 * kPi * -static_cast<double>(n));
    // At N = 0 the quotient would be 0/0; its limit is 1, hence the plain 5 dB. At N = -0.1, x is
    // 0.793 and the result about 2.9 dB.
    double d = x < 1e-6 ? 5.0 : 5.0 + 20.0 * std::log10(x / std::tan(x));
    // Just above the limit of -0.2 the formula dips to about -0.3 dB, which is held at 0.
    return static_cast<float>(std::max(d, 0.0));
}

float delta_b_cal_Menounou(float path_length, float path_direct, float n1, float n2, int wave_type) {
    double a = n1 <= 0.0f ? 1e-20 : n1;
    double x = std::sqrt(2.0 * kPi * a);
    double barrier = 20.0 * std::log10(x / (std::tanh(x) + 1e-40)) - 1.0;
    double image = 20.0 * std::log10(1.0 + std::tanh(0.6 * std::log10(n2 / a)));
    // The bracket fades as n1 grows: at n1 = 1 only about 0.4 % of it is left. As n1 nears 0 the
    // factor nears 1 and the image term inside cancels the one in the final sum, leaving 6
    // tanh(sqrt(n2)) - 2.
    double shadow = (6.0 * std::tanh(std::sqrt(static_cast<double>(n2))) - 2.0 - image) *
                    (1.0 - std::tanh(std::sqrt(10.0 * a)));
    double ratio = static_cast<double>(path_length) / path_direct;
    // All three forms give about 3 dB when both lengths are equal. At a ratio of 1.5, type 1 gives
    // 4.0 dB and the last form 5.7 dB.
    double spreading = wave_type == 0   ? 3.0
                       : wave_type == 1 ? 10.0 * std::log10(1.0 + ratio)
                                        : 10.0 * std::log10(ratio + ratio * ratio);
    return static_cast<float>(barrier + image + shadow + spreading);
}

float Attenuation_barrier(int method, float path_length, float path_direct, float n, float n2, int mode) {
    // Extra spherical spreading over the longer path, 0.83 dB for 11 m against 10 m. It is added
    // to the Maekawa and Kurze results only, because the Menounou sum has its own spreading term.
    float spread = static_cast<float>(20.0 * std::log10(static_cast<double>(path_length) / path_direct));
    float a = 0.0f;
    switch (method) {
    case MAEKAWA:
        a = n < -0.3f ? 0.0f : delta_b_cal_Maekawa(n, mode) + spread;
        break;
    case MENOUNOU:
        a = n <= 0.0f ? 0.0f : delta_b_cal_Menounou(path_length, path_direct, n, n2, mode);
        break;
    case KURZE_ANDERSON:
        a = n <= kKurzeBrightLimit ? 0.0f : delta_b_cal_Kurze(n) + spread;
        break;
    default:
        break;
    }
    // A direct length of zero makes the spreading infinite; such a result counts as no
    // attenuation.
    return a < 0.0f || !std::isfinite(a) ? 0.0f : a;
}

float iso9613_screening(float n, float c2, float c3, float kmet, bool double_diffraction) {
    if (!(n > 0.0f))
        return 0.0f;
    // Just above N = 0 the loss starts at 10 lg 3 = 4.8 dB. With C2 = 20 and C3 = Kmet = 1, N = 1
    // gives 10 lg 13 = 11.1 dB, and the 20 dB cap is reached at N = 9.7.
    float dz = db(3.0 + (c2 / 2.0) * n * c3 * kmet);
    float cap = double_diffraction ? 25.0f : 20.0f;
    return std::clamp(dz, 0.0f, cap);
}

float iso9613_c3(float lambda, float e) {
    if (!(e > 0.0f))
        return 1.0f;
    // C3 runs from 1, for an edge distance small against the wavelength, towards 3 for a large
    // one. With lambda = 0.343 m and e = 0.4 m, w is 4.29 and C3 is 1.036.
    double w = 5.0 * lambda / e;
    return static_cast<float>((1.0 + w * w) / (1.0 / 3.0 + w * w));
}

float iso9613_kmet(float a, float b, float d, float diff, float n) {
    if (!(d > 100.0f) || n < 0.0f || !(diff > 0.0f))
        return 1.0f;
    // The test above keeps diff positive, so the division is defined. For A = B = 100 m, d = 199 m
    // and diff = 1 m the root is 997.5 and Kmet 0.61.
    double arg = static_cast<double>(a) * b * d / (2.0 * diff);
    return static_cast<float>(std::exp(-std::sqrt(arg) / 2000.0));
}

float octave_of_thirds(float l1, float l2, float l3) {
    // The mean is taken over energies, so the weakest band rules: losses of 0, 20 and 20 dB give
    // -10 lg(1.02 / 3) = 4.7 dB, not the 13.3 dB of a plain average.
    float sum = static_cast<float>(std::pow(10.0, -l1 / 10.0)) + static_cast<float>(std::pow(10.0, -l2 / 10.0)) +
                static_cast<float>(std::pow(10.0, -l3 / 10.0));
    return static_cast<float>(-10.0 * std::log10(sum / 3.0));
}

bool fresnel_bad(const PathTable &t) {
    // Row 0 is tested along with the eight paths. The absent mark is positive and passes. The sums
    // do not call this function; they read the answer from SumOptions::fresnel_bad.
    for (int r = 0; r < ROWS; ++r)
        if (col(t, FRESNEL_1K, r) <= 0.0)
            return true;
    return false;
}

void barrier_nr_others(const PathTable &t, const SumOptions &o, const ReflectionLoss &loss,
                       const float centre[THIRDS], float third[THIRDS], float oct[9],
                       std::vector<std::string> *trace) {
    for (int i = 0; i < THIRDS; ++i) {
        float f = centre[i];
        // The trace lines and the paths that do not count are worked out for the traced band only:
        // the propagation calculators run this for every one of hundreds of pairs.
        bool traced = trace && i == o.trace_band;
        add(trace, traced, format("1/3 octave centre frequency (Hz): %8.1f", f));
        // Both energies start equal, so a band whose calculation is skipped below ends at 0 dB.
        double with = 1.0, without = 1.0;
        if (!(o.fresnel_bad == 1 && o.method == MENOUNOU)) {
            float total[ROWS] = {};
            if (o.flag_neg != 1) {
                // Path 1 has no reflection, so its SRC_REFL_LEG2 cell is free to carry the second
                // Fresnel number at 1 kHz. It is scaled by f / 1000 like the others and passed for
                // every path, though only Menounou uses it.
                float n2 = static_cast<float>(f * col(t, SRC_REFL_LEG2, 1) / 1000.0);
                for (int r = 1; r < ROWS; ++r) {
                    bool counts = selected(r, o.ends, o.ground_paths);
                    // In the traced band the uncounted paths are worked out for their trace lines;
                    // the summing loop tests selected again and leaves them out.
                    if (!counts && !traced)
                        continue;
                    double l = col(t, PATH_LENGTH, r), d = col(t, PATH_DIRECT, r), n1k = col(t, FRESNEL_1K, r);
                    float ni = static_cast<float>(f * n1k / 1000.0);
                    bool gone = absent(t, r);
                    // 1000 dB is an energy of 10^-100, which vanishes beside any real path.
                    float att_barr = gone ? 1000.0f
                                          : Attenuation_barrier(o.method, static_cast<float>(l), static_cast<float>(d),
                                                                ni, n2, o.mode);
                    float att_reflec = 0.0f;
                    if (r == 2 || r == 3 || r == 4 || ((r == 7 || r == 8) && !gone))
                        att_reflec = path_reflection(t, r, i, loss);
                    total[r] = att_barr + att_reflec;
                    if (traced) {
                        // The trace shows the path difference with the sign of the Fresnel number,
                        // which a difference of lengths alone does not carry.
                        double diff = n1k < 0 ? -(l - d) : l - d;
                        add(trace, traced, kHeadings[r]);
                        add(trace, traced, format("A+B=%f, d=%f, diff=%f, Ni=%8.2f", l, d, diff, ni));
                        add(trace, traced,
                            format("att_barr=%5.2f, att_reflec=%5.2f, att_total=%5.2f", att_barr, att_reflec,
                                   total[r]));
                    }
                }
                with = 0.0;
                for (int r = 1; r < ROWS; ++r)
                    if (selected(r, o.ends, o.ground_paths))
                        with += std::pow(10.0, -total[r] / 10.0);
            }
            float r0 = path_reflection(t, 0, i, loss);
            // The 1 is the direct sound. A reflection without loss adds another 1, so the
            // unscreened level is then 3 dB above the direct sound alone.
            without = 1.0 + std::pow(10.0, -r0 / 10.0);
            if (traced)
                add(trace, traced, format(unscreened_format(o.unscreened_side, false), 0.0, r0));
            // This must follow the line that works out `without`; equal energies then give an
            // insertion loss of 0 dB.
            if (o.flag_neg == 1)
                with = without;
        }
        // With `without` = 2 and `with` = 0.1 the loss is 3 + 10 = 13 dB. A NaN needs its own test
        // below because std::clamp passes it through.
        float il = db(without) - db(with);
        // A path table whose lengths give no number earns the barrier no credit.
        third[i] = std::isnan(il) ? 0.0f : std::clamp(il, 0.0f, 24.0f);
        if (traced)
            add(trace, traced,
                format("****** Total Barrier NR: NR_with=%5.2f, NR_without=%5.2f, NR_barrier=%5.2f", -db(with),
                       -db(without), third[i]));
    }
    octaves(third, oct);
}

void barrier_nr_iso(const PathTable &t, const SumOptions &o, const ReflectionLoss &loss,
                    const float centre[THIRDS], float third[THIRDS], float oct[9],
                    std::vector<std::string> *trace) {
    // Any positive edge distance counts as double diffraction and raises the cap per path from 20
    // to 25 dB.
    bool double_diffraction = o.edge_distance > 0.0f;
    for (int j = 0; j < THIRDS; ++j) {
        float f = centre[j];
        float lambda = o.c_air / f;
        // The traced band is fixed at 1 kHz here; trace_band is read by barrier_nr_others only.
        bool traced = j == 16;
        add(trace, traced, format("1/3 octave centre frequency (Hz): %8.1f", f));
        float c3 = iso9613_c3(lambda, o.edge_distance);
        float total[ROWS] = {};
        for (int k = 1; k < ROWS; ++k) {
            // The four top paths share A and B of row 1, paths 5 and 7 those of row 5, and paths 6
            // and 8 those of row 6. Paths 7 and 8 also borrow the length of 5 and 6, while d and
            // the Fresnel number come from each path's own row.
            int row_ab = k <= 4 ? 1 : (k == 5 || k == 7) ? 5 : 6;
            int row_l = k <= 6 ? k : k == 7 ? 5 : 6;
            double n1k = col(t, FRESNEL_1K, k);
            float ni = static_cast<float>(n1k * f / 1000.0);
            double a = col(t, DIST_SRC_EDGE, row_ab), b = col(t, DIST_EDGE_REC, row_ab), d = col(t, PATH_DIRECT, k);
            // e is what the path length leaves after A and B, so diff below equals length minus d.
            // A = 10, B = 20, length 30.5 and d = 29 give e = 0.5 and diff = 1.5.
            double e = col(t, PATH_LENGTH, row_l) - a - b;
            double diff = a + b + e - d;
            float kmet = k <= 4 ? iso9613_kmet(static_cast<float>(a), static_cast<float>(b), static_cast<float>(d),
                                               static_cast<float>(diff), ni)
                                : 1.0f;
            add(trace, traced, kHeadings[k]);
            add(trace, traced, format("A=%f, B=%f, d=%f, e=%f, diff=%f", a, b, d, e, diff));
            add(trace, traced, format("Fresnel number Ni=%8.2f, C3=%f, Kmet=%f", ni, c3, kmet));
            // When the ground paths are summed on their own, paths 2 to 8 take C2 = 40 while path
            // 1 keeps 20. At N = 1 with C3 = Kmet = 1 that is 13.6 dB instead of 11.1 dB.
            float c2 = k == 1 || o.ground_paths != 1 ? 20.0f : 40.0f;
            bool gone = absent(t, k);
            // A path the program marks absent adds nothing.
            float att_barr = gone ? 1000.0f : iso9613_screening(ni, c2, c3, kmet, double_diffraction);
            float att_reflec = 0.0f;
            if (k == 2 || k == 3 || k == 4 || ((k == 7 || k == 8) && !gone))
                att_reflec = path_reflection(t, k, j, loss);
            // Without ground paths the reflection loss still appears in the trace but stays out of
            // the total.
            total[k] = o.ground_paths == 1 ? att_barr + att_reflec : att_barr;
            // This line ends in an integer, which the doubles-only format helper cannot print.
            if (k == 7 || k == 8) {
                char line[200];
                std::snprintf(line, sizeof line, "att_barr=%5.2f, att_reflec=%5.2f, att_total=%5.2f, ground_type=%d",
                              att_barr, att_reflec, total[k], side_code(col(t, REFL_ANGLE2, k)));
                add(trace, traced, line);
            } else {
                add(trace, traced,
                    format("att_barr=%5.2f, att_reflec=%5.2f, att_total=%5.2f", att_barr, att_reflec, total[k]));
            }
        }
        float nr_reflect = path_reflection(t, 0, j, loss);
        double s0 = 1.0 + std::pow(10.0, -nr_reflect / 10.0);
        add(trace, traced, format(unscreened_format(0, true), 0.0, nr_reflect));
        double s1 = 0.0;
        for (int k = 1; k < ROWS; ++k)
            if (selected(k, o.ends, o.ground_paths))
                s1 += std::pow(10.0, -total[k] / 10.0);
        if (o.flag_neg == 1)
            s1 = s0;
        // No 24 dB limit applies here, unlike in barrier_nr_others; the caps in iso9613_screening
        // limit each path instead.
        float il = db(s0) - db(s1);
        third[j] = std::isfinite(il) ? std::max(0.0f, il) : 0.0f;
        add(trace, traced,
            format("****** Total Barrier NR: NR_with=%5.2f, NR_without=%5.2f, NR_barrier=%5.2f", -db(s1), -db(s0),
                   third[j]));
    }
    octaves(third, oct);
}

} // namespace barrier_core
