#pragma once

// The CONCAWE single source-receiver model in the seven octaves 63 Hz to 4 kHz: spreading K1,
// air K2, ground K3, meteorology K4, source height K5, barrier K6 (given), the user term and
// K7, each switched by an integer 0 or 1.

#include <array>

namespace concawe {

constexpr int BANDS = 7;  // 63 Hz to 4 kHz
using Bands = std::array<double, BANDS>;

enum Term { K1 = 0, K2, K3, K4, K5, K6, USER, K7, TERMS };

struct PairInput {
    // Z is the height above the ground beneath, H the z of that ground.
    double sx = 0, sy = 0, sz = 0, sh = 0;
    double rx = 0, ry = 0, rz = 0, rh = 0;
    Bands lw{}, dir{};
    double src_tol = 0, common_tol = 0;
    double rho_c = 415;
    Bands alpha{};              // air absorption (dB/km) per band
    int ground_choice = 1;      // 1 table, 2 -3 dB, 3 none
    int k7_choice = 1;          // 1: 0.01 f^(1/3) p, otherwise (0.18 lg f - 0.31) p
    double k7_path = 0;
    int category = 4;           // meteorological category 1 to 6
    Bands k6{};                 // barrier attenuation, already limited to >= 0
    Bands user{};
    std::array<int, TERMS> on{};
};

struct PairResult {
    double d = 0, d0 = 0, hs = 0, hr = 0;
    std::array<Bands, TERMS> k{};
    Bands lp{};
    double ci = 0;
    double sigma = 0;
};

// Path length d from the absolute heights Z + H, d0 from the heights above ground.
double path_length(const PairInput &in);
double pair_d0(const PairInput &in);
// K3 of ground choice 1 at d: the 100 m row below 100 m, the 2000 m row beyond 2000 m, ln-linear
// between the rows.
Bands k3_table(double d);
// K5 per band from the effective heights, d0 and K3 + K4.
Bands k5(double hs, double hr, double d0, const Bands &k3_plus_k4);
// The pair's terms and band levels; d must be greater than 0.
PairResult pair(const PairInput &in);
// sqrt((tol^2 + common^2) / 3)
double sigma(double src_tol, double common_tol);

// The energy total of the included pairs at one receiver and the 95 % half-width of its
// A-weighted level, 1.96 sqrt(sum (10^(LA/10) sigma)^2) / sum 10^(LA/10). With no pair there is
// no total (`any` false).
struct Totals {
    bool any = false;
    double lin = 0, a = 0, half_width = 0;
};
struct PairLevels {
    double lin = 0, a = 0, sigma = 0;
};
Totals totals(const PairLevels *pairs, int n);

}  // namespace concawe
