#include "iso532.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

namespace iso532 {
namespace {

// Upper limits of the level ranges of the low-frequency correction (dB).
constexpr std::array<double, 8> kRap = {45, 55, 65, 71, 80, 90, 100, 120};

// Level corrections of the eleven bands 25 Hz to 250 Hz after the equal-loudness
// contours, one row per range of kRap.
constexpr double kDll[8][11] = {
    {-32, -24, -16, -10, -5, 0, -7, -3, 0, -2, 0},
    {-29, -22, -15, -10, -4, 0, -7, -2, 0, -2, 0},
    {-27, -19, -14, -9, -4, 0, -6, -2, 0, -2, 0},
    {-25, -17, -12, -9, -3, 0, -5, -2, 0, -2, 0},
    {-23, -16, -11, -7, -3, 0, -4, -1, 0, -1, 0},
    {-20, -14, -10, -6, -3, 0, -4, -1, 0, -1, 0},
    {-18, -12, -9, -6, -2, 0, -3, -1, 0, -1, 0},
    {-15, -10, -8, -4, -2, 0, -3, -1, 0, -1, 0},
};

// Critical-band level at the threshold in quiet, without the ear's transmission.
constexpr std::array<double, kCriticalBands> kLtq = {30, 18, 12, 8, 7, 6, 5, 4, 3, 3,
                                                     3,  3,  3,  3, 3, 3, 3, 3, 3, 3};

// Transmission through the outer and middle ear.
constexpr std::array<double, kCriticalBands> kA0 = {0,    0,    0,    0,    0,    0,  0,
                                                    0,    0,    0,    -0.5, -1.6, -3.2, -5.4,
                                                    -5.6, -4.0, -1.5, 2.0,  5.0,  12.0};

// Diffuse-field minus free-field level difference.
constexpr std::array<double, kCriticalBands> kDdf = {0,    0,    0.5, 0.9, 1.2, 1.6,  2.3,
                                                     2.8,  3.0,  2.0, 0,   -1.4, -2.0, -1.9,
                                                     -1.0, 0.5,  3.0, 4.0, 4.3,  4.0};

// Third-octave level minus critical-band level.
constexpr std::array<double, kCriticalBands> kDcb = {-0.25, -0.6, -0.8, -0.8, -0.5, 0,   0.5,
                                                     1.1,   1.5,  1.7,  1.8,  1.8,  1.7, 1.6,
                                                     1.4,   1.2,  0.8,  0.5,  0,    -0.5};

// Upper edges (Bark) of the approximated critical bands; the last one carries
// no main loudness, only the slope that runs out towards 24 Bark.
constexpr std::array<double, kCriticalBands + 1> kZup = {
    0.9,  1.8,  2.8,  3.5,  4.4,  5.4,  6.6,  7.9,  9.2,  10.6, 12.3,
    13.8, 15.2, 16.7, 18.1, 19.3, 20.6, 21.8, 22.7, 23.6, 24.0};

// Lower ends of the specific-loudness ranges (sone/Bark) of the slope table.
constexpr int kSlopeRows = 18;
constexpr std::array<double, kSlopeRows> kRns = {21.5, 18.0, 15.1, 11.5, 9.0,  6.1,
                                                 4.4,  3.1,  2.13, 1.36, 0.82, 0.42,
                                                 0.30, 0.22, 0.15, 0.10, 0.035, 0.0};

// Steepness (sone/Bark per Bark) of the upper slopes, per range of kRns and per
// critical band in which the slope runs (the last column serves 800 Hz and up).
constexpr double kUsl[kSlopeRows][8] = {
    {13.00, 8.20, 5.70, 5.00, 5.00, 5.00, 5.00, 5.00},
    {9.00, 7.50, 6.00, 5.10, 4.50, 4.50, 4.50, 4.50},
    {7.80, 6.70, 5.60, 4.90, 4.40, 3.90, 3.90, 3.90},
    {6.20, 5.40, 4.60, 4.00, 3.50, 3.20, 3.20, 3.20},
    {4.50, 3.80, 3.60, 3.20, 2.90, 2.70, 2.70, 2.70},
    {3.70, 3.00, 2.80, 2.35, 2.20, 2.20, 2.20, 2.20},
    {2.90, 2.30, 2.10, 1.90, 1.80, 1.70, 1.70, 1.70},
    {2.40, 1.70, 1.50, 1.35, 1.30, 1.30, 1.30, 1.30},
    {1.95, 1.45, 1.30, 1.15, 1.10, 1.10, 1.10, 1.10},
    {1.50, 1.20, 0.94, 0.86, 0.82, 0.82, 0.82, 0.82},
    {0.72, 0.68, 0.64, 0.63, 0.62, 0.62, 0.62, 0.62},
    {0.59, 0.53, 0.51, 0.50, 0.42, 0.42, 0.42, 0.42},
    {0.40, 0.33, 0.26, 0.24, 0.24, 0.22, 0.22, 0.22},
    {0.27, 0.21, 0.20, 0.18, 0.17, 0.17, 0.17, 0.17},
    {0.16, 0.15, 0.14, 0.12, 0.11, 0.11, 0.11, 0.11},
    {0.12, 0.11, 0.10, 0.08, 0.08, 0.08, 0.08, 0.08},
    {0.09, 0.08, 0.07, 0.06, 0.06, 0.06, 0.06, 0.05},
    {0.06, 0.05, 0.03, 0.02, 0.02, 0.02, 0.02, 0.02},
};

// Row of the slope table for a specific loudness n: the first range whose lower
// end lies below n.
int slope_row(double n) {
    int j = 0;
    while (j < kSlopeRows - 1 && !(kRns[j] < n)) ++j;
    return j;
}

constexpr const char* kOutputName = "Loudness.csv";

std::string field_name(Field field) { return field == Field::free ? "free field" : "diffuse field"; }

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// One real number filling the whole of s (an optional leading '+' allowed).
bool parse_number(std::string_view s, double& value) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
    }
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string shortest(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string fixed(double v, int decimals) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A number too long for the buffer is still a number: write it the short way.
    return ec == std::errc() ? std::string(buf, end) : shortest(v);
}

// A level as a user reads it: one decimal, or the exponent form for an absurd size.
std::string level_text(double v) { return std::fabs(v) < 1e6 ? fixed(v, 1) : shortest(v); }

bool read_file(const std::filesystem::path& path, std::string& text, std::string& error) {
    // The caller's file is about a kilobyte; anything far larger is not a level file.
    constexpr std::uintmax_t kMaxBytes = 1 << 20;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot open the level file \"" + path.string() + "\"";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) {
        error = "the level file \"" + path.string() + "\" is too large to be a list of band levels";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the level file \"" + path.string() + "\"";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the level file \"" + path.string() + "\"";
        return false;
    }
    text = std::move(ss).str();
    return true;
}

// Writes beside the target and renames, so that a failure never leaves a
// half-written result under the name the caller reads.
bool write_atomically(const std::filesystem::path& target, const std::string& text, std::string& error) {
    auto temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            out << text;
            out.flush();
        }
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            error = "cannot write \"" + target.string() + "\"";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot write \"" + target.string() + "\"";
        return false;
    }
    return true;
}

constexpr const char* kUsage =
    "usage: ISO_532-1 Stationary_Levels F|D <level file>\n"
    "  F: free field (frontal incidence), D: diffuse field\n"
    "  the level file holds the 28 one-third-octave levels 25 Hz to 12.5 kHz in dB,\n"
    "  one a line as the number right of a ':'; lines starting with # are ignored\n";

}  // namespace

std::array<double, kCriticalBands> main_loudness(const ThirdLevels& levels, Field field) {
    // The eleven lowest bands are corrected after the equal-loudness contours
    // and summed in intensity into the first three critical bands.
    std::array<double, 3> group{};
    for (int i = 0; i < 11; ++i) {
        int j = 0;
        while (j < 7 && levels[i] > kRap[j] - kDll[j][i]) ++j;
        const double intensity = std::pow(10.0, (levels[i] + kDll[j][i]) / 10.0);
        group[i < 6 ? 0 : (i < 9 ? 1 : 2)] += intensity;
    }

    std::array<double, kCriticalBands> main{};
    for (int i = 0; i < kCriticalBands; ++i) {
        double le;
        if (i < 3) {
            if (!(group[i] > 0.0)) continue;  // silent group: no loudness
            le = 10.0 * std::log10(group[i]);
        } else {
            le = levels[i + 8];
        }
        le -= kA0[i];
        if (field == Field::diffuse) le += kDdf[i];
        if (!(le > kLtq[i])) continue;
        le -= kDcb[i];
        constexpr double s = 0.25;  // threshold factor
        const double n = 0.0635 * std::pow(10.0, 0.025 * kLtq[i]) *
                         (std::pow(1.0 - s + s * std::pow(10.0, (le - kLtq[i]) / 10.0), 0.25) - 1.0);
        main[i] = std::max(n, 0.0);
    }
    // The threshold in quiet changes steeply within the lowest critical band;
    // its main loudness is scaled down accordingly.
    main[0] *= std::min(1.0, 0.4 + 0.32 * std::pow(main[0], 0.2));
    return main;
}

double total_loudness(const std::array<double, kCriticalBands>& main) {
    double total = 0.0;
    double z1 = 0.0;  // critical-band rate reached so far
    double n1 = 0.0;  // specific loudness there
    int j = kSlopeRows - 1;
    for (int i = 0; i <= kCriticalBands; ++i) {
        const double nm = i < kCriticalBands ? main[i] : 0.0;
        const double zup = kZup[i];
        const int column = std::clamp(i - 1, 0, 7);
        // Each pass either finishes the band or reaches the next slope range, so
        // the loop ends within kSlopeRows + 1 passes.
        for (int pass = 0; pass <= kSlopeRows + 1 && z1 < zup; ++pass) {
            if (n1 <= nm) {
                // The band's own loudness rises above (or meets) the slope.
                total += nm * (zup - z1);
                z1 = zup;
                n1 = nm;
                j = slope_row(nm);
            } else {
                // Upper slope of a louder band below, down to the next range
                // limit or this band's own loudness, whichever comes first.
                double n2 = std::max(kRns[j], nm);
                const double steep = kUsl[j][column];
                double z2 = z1 + (n1 - n2) / steep;
                if (z2 > zup) {
                    z2 = zup;
                    n2 = n1 - (z2 - z1) * steep;
                }
                total += (z2 - z1) * (n1 + n2) / 2.0;
                z1 = z2;
                n1 = n2;
                if (n2 <= kRns[j] && j < kSlopeRows - 1) ++j;
            }
        }
    }
    return std::max(total, 0.0);
}

double loudness_level(double sone) {
    if (sone >= 1.0) return 40.0 + 33.22 * std::log10(sone);
    return 40.0 * std::pow(std::max(sone, 0.0) + 0.0005, 0.35);
}

double rounded_loudness(double sone) {
    return sone <= 16.0 ? std::round(sone * 1000.0) / 1000.0 : std::round(sone * 100.0) / 100.0;
}

double rounded_level(double phon) { return std::round(phon * 10.0) / 10.0; }

Loudness stationary_loudness(const ThirdLevels& levels, Field field) {
    Loudness r;
    r.sone = rounded_loudness(total_loudness(main_loudness(levels, field)));
    r.phon = rounded_level(loudness_level(r.sone));
    return r;
}

bool parse_levels(std::string_view text, ThirdLevels& levels, std::string& error) {
    int count = 0;
    int line_no = 0;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++line_no;

        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        const auto colon = line.find(':');
        const std::string_view field = trim(colon == std::string_view::npos ? line : line.substr(colon + 1));
        const std::string where = "line " + std::to_string(line_no) + ": ";
        if (count == kThirdBands) {
            error = where + "more than 28 band levels (25 Hz to 12.5 kHz)";
            return false;
        }
        double value = 0.0;
        if (!parse_number(field, value)) {
            error = where + "\"" + std::string(field.substr(0, 40)) + "\" is not a level in dB";
            return false;
        }
        if (!std::isfinite(value)) {
            error = where + "the level is not a finite number";
            return false;
        }
        if (value > kMaxLevel) {
            error = where + "the level " + level_text(value) + " dB of the " + shortest(kThirdCentre[count]) +
                    " Hz band is above 120 dB, where the method ends";
            return false;
        }
        levels[count++] = value;
    }
    if (count < kThirdBands) {
        error = "only " + std::to_string(count) + " of the 28 band levels (25 Hz to 12.5 kHz) found";
        return false;
    }
    return true;
}

std::string format_result(const Loudness& result, Field field) {
    std::string out;
    out += "ISO 532-1:2017 stationary loudness from one-third-octave levels, " + field_name(field) + "\n";
    out += "Quantity;N (sone);LN (phon)\n";
    out += "Total loudness;" + fixed(result.sone, result.sone <= 16.0 ? 3 : 2) + ";" + fixed(result.phon, 1) + "\n";
    return out;
}

int run(const std::vector<std::string>& args, const std::filesystem::path& dir, std::ostream& err) {
    const auto output = dir / kOutputName;
    const auto fail = [&](const std::string& message) {
        err << "ISO_532-1: " << message << "\n";
        return 1;
    };

    if (args.size() != 3) {
        err << kUsage;
        return 2;
    }
    // From here on the call asks for a fresh result: a stale one must not be
    // taken for it if this run fails.
    std::error_code ec;
    std::filesystem::remove(output, ec);
    if (ec) return fail("cannot remove the old \"" + output.string() + "\"");

    if (args[0] != "Stationary_Levels")
        return fail("unknown method \"" + args[0] + "\"; only Stationary_Levels is provided");
    Field field;
    if (args[1] == "F")
        field = Field::free;
    else if (args[1] == "D")
        field = Field::diffuse;
    else
        return fail("unknown sound field \"" + args[1] + "\"; use F (free field) or D (diffuse field)");

    std::filesystem::path input(args[2]);
    if (input.is_relative()) input = dir / input;
    std::string text;
    std::string error;
    if (!read_file(input, text, error)) return fail(error);
    ThirdLevels levels{};
    if (!parse_levels(text, levels, error)) return fail(input.filename().string() + ", " + error);

    const Loudness result = stationary_loudness(levels, field);
    if (!write_atomically(output, format_result(result, field), error)) return fail(error);
    return 0;
}

}  // namespace iso532
