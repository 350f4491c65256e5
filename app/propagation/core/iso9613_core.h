#pragma once

// Numeric core of the ISO 9613-2 calculator (calculator 83): pair geometry, ground attenuation
// with its ground-cover factors, the eight-path barrier sum, the directivity term, the exchange
// with the reflection program and the totals. Band arrays of nine entries run 31.5 Hz to 8 kHz
// (entry 0 is not computed by the calculator); arrays of eight run 63 Hz to 8 kHz.

#include "app/enclosures/core/barrier_core.h"

#include <array>
#include <string>
#include <vector>

namespace iso9613 {

constexpr int BANDS = 8;
using Band8 = std::array<double, BANDS>;
using Band9 = std::array<double, 9>;

// ---- geometry and the simple terms ---------------------------------------------------------
// Z is the height above the ground beneath, H the z of that ground.
struct Point {
    double x = 0, y = 0, z = 0, h = 0;
};
struct PairGeometry {
    double d = 0;   // source to receiver, absolute heights Z + H
    double dp = 0;  // ground-reference length, from the heights Z alone
    double hs = 0, hr = 0;
};
// theta = asin(|Hs - Hr| / dp) tilts the heights; dp = 0 or a slope ratio above 1 counts as
// level ground (theta = 0), where the sine has no value.
PairGeometry pair_geometry(const Point &s, const Point &r);
// 10 lg(4 pi) + 20 lg d.
double adiv(double d);
// 10 lg(rho c / 400).
double impedance_correction(double rho_c);
// sqrt((tol^2 + common^2) / 3): the half-widths of uniform distributions as a deviation.
double sigma(double tol, double common_tol);

// ---- ground ----------------------------------------------------------------------------------
extern const double g_class_2[2];
extern const double g_class_6[6];
extern const double g_class_8[8];
// Percentage-weighted mean of the class factors, held at 1; `sum` receives the percentages'
// sum. A region whose percentages add up to 0 (or less) has G = 0.
double ground_factor(const double *percent, const double *factor, int n, double *sum);

struct GroundFunctions {
    double a = 0, b = 0, c = 0, d = 0;  // a'(h), b'(h), c'(h), d'(h)
};
GroundFunctions ground_functions(double h, double dp);

struct GroundResult {
    double q = 0;
    GroundFunctions src, rec;
    Band9 as{}, am{}, ar{}, agr{}, refl{};
};
// As + Am + Ar of the general method. q = 0 whenever dp <= 30 (hs + hr), dp = 0 included.
GroundResult ground_attenuation(double hs, double hr, double dp, double gs, double gr, double gm);
// The level R by which a ground-reflected ray lies below the direct one for the pair to give
// the change agr: A = agr below 0, else -1e-10; R = -10 lg(10^(-A/10) - 1).
double reflection_loss(double agr);

// ---- directivity term ----------------------------------------------------------------------
struct Directivity {
    Band8 alpha{}, dc{};
    bool q_not_positive = false;  // choice 5 with Q <= 0: alpha taken as 0
};
// choice 0: typed alpha; 1 to 4: 0, 0.2, 0.6, 1; 5: alpha = 1 - P sin(pi - phi) / (2 Q) within
// 0 to 0.8. Dc = D + 10 lg(1 - alpha) below alpha 0.8, else D.
Directivity directivity(int choice, const Band8 &typed_alpha, double p, double phi_deg, double q, const Band8 &d);

// ---- barrier over eight paths ------------------------------------------------------------
struct BarrierOptions {
    bool image_sources = false;  // ground-reflected top and end paths by image sources (F = 2)
    bool ends = false;           // the paths around the ends count
    bool two_barriers = false;   // Dz held at 25 dB instead of 20
    double e = 0;                // distance between the two barriers (0 for one barrier)
    double c = 342.9;            // sound speed
    bool no_barrier = false;     // the program found no barrier effect
    int reflection_side = 0;     // 0 source side, 1 receiver side, 2 between the barriers
};
// Dz = 10 lg(3 + (C2/2) N C3 Kmet), a non-positive sum taken as 0.01, held at 20 or 25 dB.
double path_dz(double n, double c2, double c3, double kmet, bool two_barriers);
// Abar per band (never negative) from the barrier program's paths and the ground term Agr per
// band: over the top Abar = Dz - Agr, the ground-reflected paths lie R(Agr) below. A path the
// program marks absent adds nothing. `trace` receives the 27 lines of the 1 kHz band.
Band9 barrier_attenuation(const barrier_core::PathTable &t, const BarrierOptions &o, const Band9 &agr,
                          const double centre[9], std::vector<std::string> *trace);

// ---- the reflection program --------------------------------------------------------------
struct Reflector {
    int surface = 1;  // 1 plane, otherwise cylinder
    double c = 342.9;
    Band8 d{};        // source directivity towards the reflection
    Point src, rec;   // absolute z = Z + H; the receiver's ground is H
    Band8 alpha{};    // plane only
    double corner[3][3] = {};  // plane: the x, y, z of three corners
    double diameter = 1, xc = 0, yc = 0, top = 10;  // cylinder
};
// "facadeloss.inp": 8 lines for a plane, 5 for a cylinder.
std::string facadeloss_inp_text(const Reflector &r);

struct ReflectionOutput {
    int flags[4] = {};
    double first[3] = {}, second[3] = {};
    Band8 arefl{};
    Band8 alpha{};  // cylinder only
};
// Whitespace-separated: four integer flags, two triples, eight terms and, for a cylinder, eight
// absorption coefficients. False with the reason when anything is missing or not finite.
bool parse_facadeloss_out(const std::string &text, bool cylinder, ReflectionOutput &out, std::string &what);
// The four status lines of the list.
std::array<std::string, 4> reflection_status(const ReflectionOutput &out, bool plane);

// ---- totals ----------------------------------------------------------------------------------
struct PairLevels {
    double lin = 0, la = 0, sigma = 0;
};
struct Totals {
    bool any = false;  // at least one source counted
    double lin = 0, la = 0, u95 = 0;
};
// Energy sums; u95 = 1.96 sqrt(sum (sigma 10^(LA/10))^2) / sum 10^(LA/10).
Totals receiver_totals(const std::vector<PairLevels> &pairs);

}  // namespace iso9613
