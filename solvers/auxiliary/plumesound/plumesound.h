// Gas-jet noise: turbulent-mixing and shock-associated noise of a circular nozzle,
// by the QEX method (jtype 0) or the Baumann & Coney method (any other jtype).
#pragma once

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace plumesound {

inline constexpr int n_bands = 30;   // one-third octaves 25 Hz to 20 kHz
inline constexpr int n_written = 27; // bands written to the result file (25 Hz to 10 kHz)
inline constexpr int n_oct = 9;      // octaves 31.5 Hz to 8 kHz
inline constexpr double pi = 3.14159265;
inline constexpr double r_gas = 8.314;

extern const double third[n_bands];
extern const double thirda[n_bands];

// The input file's values; temperatures in degrees C as read.
struct JetInput {
    int jtype = 0;
    double pu = 0, p0 = 0, tu = 0, t0 = 0, uu = 0, dj = 0, theta = 0, rdist = 0, gamma = 0, mw = 0;
};

// Jet state derived from the input; temperatures in K.
struct JetState {
    double tu = 0, t0 = 0;
    double c0 = 0, cu = 0, rho0 = 0, mu = 0, put = 0, tut = 0, tj = 0, trat = 0, rhoj = 0;
    double uj = 0, mj = 0, m0 = 0, prat = 0, pcrit = 0, wm = 0, etash = 0;
};

// The 13 result records in file order. One-third-octave records carry all 30 bands
// (only the first 27 are written); octave records 9 values; record 1 twelve scalars.
using Records = std::array<std::vector<double>, 13>;

// Parses the input file's text. Returns false with a message naming the faulty value.
bool parse_input(std::string_view text, JetInput &in, std::string &error);

JetState jet_state(const JetInput &in);

// Acoustic efficiency of shock-associated noise from the nozzle and critical pressure ratios.
double shock_efficiency(double prat, double pcrit);

// Energy sum of levels in dB.
double energy_sum(const double *levels, int n);

// Extends a spectrum below frat = 1/32 by the straight line (in lg frat) through the four
// bands above. `y` and `frat` have n_bands entries and must already hold every band.
void low_frequency_continuation(const double *frat, double *y);

// QEX method.
double qex_directivity(double theta); // turbulent mixing, dB
double qex_shock_directivity(double theta);
double qex_shape(double frat); // relative one-third-octave shape, dB
Records qex_method(const JetInput &in, const JetState &s);

// Baumann & Coney method.
double bc_strouhal(double trat, double theta);
double bc_delta(double trat, double theta);
double bc_polynomial(double x); // spectrum shape in x = lg(f / fpturb), dB
double bc_turbulent_overall(const JetInput &in, const JetState &s); // oalpturbtheta, dB
Records baumann_coney(const JetInput &in, const JetState &s);

// Runs the selected method.
Records compute(const JetInput &in);

// The result file's text: 13 lines of E12.4 fields.
std::string format_records(const Records &r);

// One run in `dir`: replaces "plume_sound.OUT" from "plume_sound.INP". Failures go to
// `err` and give a non-zero status with no result file left behind.
int run(const std::filesystem::path &dir, std::ostream &err);

} // namespace plumesound
