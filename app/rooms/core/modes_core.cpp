/*
 * Computes the resonances of rectangular and cylindrical rooms and the frequency from which their
 * sound field counts as diffuse. A Geometry built from the dimensions feeds the statistical
 * formulas, and diffuse_limit searches upward through them. Separately, the two mode generators
 * fill a list that mode_rows sorts and numbers and row_text turns into display lines. Nothing is
 * kept between calls.
 */
#include "app/rooms/core/modes_core.h"

#include "app/shell/core/decay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace modes {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kLimitSearch = 4000;
constexpr int kListed = 100;

// Both 3:1 and 1:3 pass, since 1/3 lies just above 0.33, so a pair of dimensions needs testing in
// one order only.
bool outside(double ratio) { return ratio > 3.0 || ratio < 0.33; }

// The sum under the root is kept in single precision, as the mode table always was.
double frequency(double c, float radicand) { return c / 2.0 * std::sqrt(static_cast<double>(radicand)); }
}  // namespace

Geometry rectangular(double lx, double ly, double lz) {
    return {lx * ly * lz, 2.0 * (lx * ly + ly * lz + lz * lx), 4.0 * (lx + ly + lz)};
}

// The edge term counts the two rims, 4 pi r together, plus four times the length.
Geometry cylindrical(double radius, double length) {
    return {kPi * radius * radius * length, 2.0 * kPi * radius * (radius + length), 4.0 * (kPi * radius + length)};
}

bool sabine_rectangular(double lx, double ly, double lz) {
    return !(outside(lx / ly) || outside(lx / lz) || outside(ly / lz));
}

// Compares the diameter, not the radius, with the length.
bool sabine_cylindrical(double radius, double length) { return !outside(2.0 * radius / length); }

// The factors are rounded values of the sixth root of 2 and the square root of 2, so an octave at
// 100 Hz runs from 70.7 to 141.4 Hz. A given width is centred on f and cut at 0 Hz: f = 10 with b
// = 30 gives 0 to 25. Only that case uses b.
void band_limits(int type, double f, double b, double& f1, double& f2) {
    if (type == THIRD_OCTAVE) {
        f1 = f / 1.1225;
        f2 = f * 1.1225;
    } else if (type == OCTAVE) {
        f1 = f / 1.4142;
        f2 = f * 1.4142;
    } else {
        f1 = std::max(f - b / 2.0, 0.0);
        f2 = f + b / 2.0;
    }
}

// Cumulative estimate of the modes from 0 Hz up to x; the count in a band is the difference
// between its two limits.
double mode_count(double x, const Geometry& g, double c) {
    return 4.0 * kPi * x * x * x * g.volume / (3.0 * c * c * c) + kPi * x * x * g.area / (4.0 * c * c) +
           x * g.edges / (8.0 * c);
}

// This is the derivative of mode_count with respect to frequency, in modes per Hz, so a change to
// one formula needs the same change in the other.
double modal_density(double f, const Geometry& g, double c) {
    return 4.0 * kPi * f * f * g.volume / (c * c * c) + kPi * f * g.area / (2.0 * c * c) + g.edges / (8.0 * c);
}

double modal_overlap(double f, double t60, const Geometry& g, double c) {
    return decay::modal_bandwidth(t60) * modal_density(f, g, c);
}

// Tends to 5.57 dB as b x t60 goes to 0; a product of 100 gives 5.57 / 4.98, about 1.1 dB.
double spatial_deviation(double b, double t60) { return 5.57 / std::sqrt(1.0 + 0.238 * b * t60); }

// Entries are stored by running index, so kModes must not be smaller than kIndices cubed. The
// first entry is mode 0, 0, 0 at 0 Hz.
void rectangular_modes(double lx, double ly, double lz, double c, std::vector<Mode>& out) {
    out.resize(kModes);
    int n = 0;
    for (int i = 0; i < kIndices; ++i)
        for (int j = 0; j < kIndices; ++j)
            for (int k = 0; k < kIndices; ++k) {
                double u = i / lx, v = j / ly, w = k / lz;
                out[n++] = {frequency(c, static_cast<float>(u * u + v * v + w * w)), i, j, k};
            }
}

void cylindrical_modes(double radius, double length, double c, std::vector<Mode>& out) {
    out.resize(kModes);
    int n = 0;
    for (int i = 0; i < kIndices; ++i)
        for (int j = 0; j < kIndices; ++j)
            for (int k = 0; k < kIndices; ++k) {
                // The root depends on i and j together, so only two terms are summed, and the
                // table needs kIndices rows and columns.
                double u = cyl_mode_roots[i][j] / radius, w = k / length;
                out[n++] = {frequency(c, static_cast<float>(u * u + w * w)), i, j, k};
            }
}

// Modes of equal frequency are listed together with consecutive numbers. Sorted frequencies 0, 57,
// 57, 57, 81 give number 0 to the 0 Hz mode, 1 to 3 to the group and 4 to the next. The limit of
// 100 applies to the position where a group starts, so the last group is still listed whole and
// may pass it.
std::vector<Row> mode_rows(const std::vector<Mode>& modes) {
    std::vector<double> sorted(modes.size());
    for (size_t n = 0; n < modes.size(); ++n) sorted[n] = modes[n].f;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Row> rows;
    double previous = 1e6;
    for (int idx = 0; idx < kListed && idx < static_cast<int>(sorted.size()); ++idx) {
        if (sorted[idx] == previous) continue;  // listed with the first of its group
        previous = sorted[idx];
        int number = idx;
        // The exact comparison is sound because the sorted values are copies of these same
        // doubles.
        for (const Mode& m : modes)
            if (m.f == previous) rows.push_back({number++, m});
    }
    return rows;
}

const char* mode_type(const Mode& m) {
    int nonzero = (m.i != 0) + (m.j != 0) + (m.k != 0);
    switch (nonzero) {
    case 1: return "axial";
    case 2: return "tangential";
    case 3: return "oblique";
    }
    return "";
}

std::string row_text(const Row& r) {
    char line[256];
    // Each further digit in the number takes two spaces from the gap after it.
    const char* format = r.number < 10    ? "%d        %d       %d      %d                 %8.2f            "
                         : r.number < 100 ? "%d      %d       %d      %d                 %8.2f            "
                                          : "%d    %d       %d      %d                 %8.2f            ";
    std::snprintf(line, sizeof line, format, r.number, r.mode.i, r.mode.j, r.mode.k, r.mode.f);
    std::string s = line;
    const char* type = mode_type(r.mode);
    // The 0 Hz mode has no nonzero index and therefore no type, so nothing is appended.
    if (*type) s += std::string("                ") + type;
    return s;
}

// Returns the first whole frequency in Hz that meets the criterion, or 0 when none from 1 to 3999
// does.
int diffuse_limit(int criterion, int type, double b, int n_min, double t60, const Geometry& g, double c) {
    if (criterion == MODE_COUNT) {
        int f0 = 0;
        // Finds the lowest centre whose band stays at or above 0 Hz: b = 25 gives 13. It matters
        // only for a given width.
        for (int x = 1; x < kLimitSearch; ++x)
            if (x - b / 2.0 >= 0.0) {
                f0 = x;
                break;
            }
        for (int x = 1; x < kLimitSearch; ++x) {
            double x1 = 0, x2 = 0;
            band_limits(type, x, b, x1, x2);
            // A band that would reach below 0 Hz holds no mode.
            if (type == GIVEN_WIDTH && x < f0) x1 = x2;
            if (mode_count(x2, g, c) - mode_count(x1, g, c) >= n_min) return x;
        }
        return 0;
    }
    // Overlap grows with frequency through the modal density, so the first value to reach 3 marks
    // the limit.
    for (int x = 1; x < kLimitSearch; ++x)
        if (modal_overlap(x, t60, g, c) >= 3.0) return x;
    return 0;
}

}  // namespace modes
