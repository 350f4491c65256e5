#pragma once

// Calculator 31: modes and modal properties of a rectangular and a cylindrical room.

#include <string>
#include <vector>

namespace modes {

// Zeros of J'm divided by pi: row m the circumferential order, column n the radial index.
extern const float cyl_mode_roots[30][30];

constexpr int kIndices = 30;
constexpr int kModes = kIndices * kIndices * kIndices;

enum BandType { THIRD_OCTAVE = 0, OCTAVE = 1, GIVEN_WIDTH = 2 };
enum Criterion { MODE_COUNT = 0, MODAL_OVERLAP = 1 };

struct Geometry {
    double volume = 0, area = 0, edges = 0;  // m3, m2, total edge length m
    double mean_free_path() const { return 4.0 * volume / area; }
};
Geometry rectangular(double lx, double ly, double lz);
Geometry cylindrical(double radius, double length);

// Proportions that allow a diffuse-field treatment: every ratio within 0.33 to 3.
bool sabine_rectangular(double lx, double ly, double lz);
bool sabine_cylindrical(double radius, double length);

// Limits of the band of centre f: one-third octave, octave, or width b (lower limit >= 0).
void band_limits(int type, double f, double b, double& f1, double& f2);
// Modes below x, N(x) = 4 pi x^3 V/(3 c^3) + pi x^2 S/(4 c^2) + x Le/(8 c), and dN/df.
double mode_count(double x, const Geometry& g, double c);
double modal_density(double f, const Geometry& g, double c);
double modal_overlap(double f, double t60, const Geometry& g, double c);
// Spatial standard deviation of the level in a band of width b (Lubman), dB.
double spatial_deviation(double b, double t60);

struct Mode {
    double f = 0;
    int i = 0, j = 0, k = 0;
    int packed() const { return k * 10000 + j * 100 + i; }
};
// The 27000 modes with indices 0 to 29 in enumeration order (i outermost, k innermost).
void rectangular_modes(double lx, double ly, double lz, double c, std::vector<Mode>& out);
void cylindrical_modes(double radius, double length, double c, std::vector<Mode>& out);

// The listed modes: the modes at sorted positions 0 to 99, exactly equal frequencies
// grouped in enumeration order, numbered from 0.
struct Row {
    int number = 0;
    Mode mode;
};
std::vector<Row> mode_rows(const std::vector<Mode>& modes);
// "axial", "tangential", "oblique", or "" for the zero mode.
const char* mode_type(const Mode& m);
// The row as the panel's list shows it.
std::string row_text(const Row& r);

// Diffuse-field limit: the first whole frequency below 4000 Hz whose band holds at least
// n_min modes (criterion 0) or whose modal overlap reaches 3 (criterion 1); 0 when none.
int diffuse_limit(int criterion, int type, double b, int n_min, double t60, const Geometry& g, double c);

}  // namespace modes
