#pragma once

// Numeric core of the outdoor propagation model (calculator 22) and the excess-attenuation
// tables that the CONCAWE and ISO 9613-2 calculators share with it. Octave band k = 0..8 is
// 31.5 Hz..8 kHz. Every term is an attenuation in dB: positive lowers the level.

#include <array>
#include <complex>
#include <functional>
#include <string>

namespace prop {

constexpr int OCT = 9;
using Oct = std::array<double, OCT>;

// ---- source and distance ------------------------------------------------------------------
enum SourceType { POINT = 0, LINE = 1, AREA = 2 };

struct SourceGeometry {
    int type = POINT;
    double r = 1;                              // direct path length (m)
    double length = 20;                        // line source length l (m)
    double alpha1_deg = 45, alpha2_deg = -45;  // line source end angles at the receiver
    double area_h = 5, area_l = 10;            // area source height H and length L (m)
    double area_b = 5, area_e = 0;             // receiver foot along L from one end, offset from mid-height
};

// What makes the geometry unusable ("" when it is usable): a distance, length or height of
// 0 or less, or equal end angles of a line source.
std::string source_geometry_error(const SourceGeometry &g);

// The barrier geometry the barrier program takes, as the propagation calculators hand it
// over: points[0] the source, [1] the receiver, [2] to [5] the ends B1 to B4 of the
// barriers (x, y, z, ground z); `two` when B3 and B4 stand as a second barrier. The first
// sentence of what no barrier can be ("" when it is usable): an end whose top is not above
// its ground, a barrier of no length, or a source or receiver beyond a barrier (the
// program wants the source on the small-x side, the receiver on the other). `names` are
// the six points as the calculator's panel calls them.
std::string barrier_geometry_refusal(const float points[6][4], bool two, const char *const names[6]);
// The six points as the barrier panels of CONCAWE and ISO 9613-2 call them ("the source",
// "the receiver", "end A of the first barrier" ... "end D of the second barrier").
extern const char *const barrier_end_names[6];

// G with p^2 = W G (Pa^2 per W): rho c / (4 pi r^2), rho c (a1 - a2) / (4 pi l r), or the
// solid-angle sum of the rectangle over 2 pi L H.
double spreading_factor(const SourceGeometry &g, double rho_c);

// Free-field level without directivity from Lw (dB re 1e-12 W), 94 dB taken for 20 uPa.
double level_from_power(double lw, double g);
double power_from_level(double level, double g);

// The other end angle of a line source (degrees) from one end angle, r and l.
double line_alpha2(double r, double l, double alpha1_deg);
double line_alpha1(double r, double l, double alpha2_deg);

// Directivity index of the rule: kind 0 gives 3n, 1 gives 0, 2 gives 6n dB.
int directivity_rule(int kind, int n);

// ---- housing, industrial site, foliage (ISO 9613-2 Annex A) ------------------------------
extern const double asite_coef[OCT];  // dB/m
extern const double afol_short[OCT];  // dB, 10 m <= df < 20 m
extern const double afol_per_m[OCT];  // dB/m, 20 m <= df

// p of the second housing term is held within 0 to 90 %.
constexpr double housing_p_max = 90.0;
// "The percentage p of the housing term must lie between 0 and 90 %." unless
// 0 <= p <= housing_p_max (a NaN is refused too); "" otherwise.
std::string housing_p_refusal(double p);
// 0.1 (B/100)(d1 + d2) - 10 lg(1 - p/100); p must already lie within 0 to 90 %.
double housing_term(double b_percent, double d1, double d2, double p_percent);
// asite_coef x ds, held at 10 dB.
Oct site_term(double ds);
// Table A.1 of ISO 9613-2: 0 below 10 m, the short-path row below 20 m, per metre up to 200 m.
Oct foliage_term(double df);

// ---- meteorology --------------------------------------------------------------------------
// Effective sonic gradient s (1/s) of a temperature gradient (K/m), air temperature (C),
// wind-profile exponent, wind speed (m/s) and wind reference height (m).
double sonic_gradient(double dtdz, double temp_c, double xi, double u, double hw);
// Method 1: the sonic-gradient table at path length r.
Oct gradient_method(double s, double r);
// Methods 3 (downwind) and 4 (upwind): the distance tables at path length r.
Oct distance_method(bool downwind, double r);

// Method 5: the shadow zone of an upward-refracting atmosphere.
struct Shadow {
    double ds = 0;     // distance to the shadow boundary (m)
    double a = 0;      // attenuation per doubling of distance at the wind angle
    double b = 0;      // limit at the angle phi = critical - |theta|
    double value = 0;  // As, held at b
};
// A(theta): 25.88 dB at 0 down to 6.47 dB at 90 degrees, held there beyond.
double shadow_angle_a(double theta_deg);
// B(phi): 0 below 0, 10 to 30 dB over 0 to 180 degrees, 30 beyond.
double shadow_limit_b(double phi_deg);
Shadow shadow_zone(double rc, double hs, double hr, double d, double theta_deg, double critical_deg);
// ISO 9613-2 Cmet = C0 (1 - 10 (hs + hr)/dp), never negative; 0 for dp <= 0.
double cmet(double c0, double hs, double hr, double dp);

// ---- CONCAWE meteorological category and K4 -----------------------------------------------
// Stability group 0 (Pasquill A, B), 1 (C, D, E) or 2 (F, G) from the input mode (0 day,
// 1 neutral, 2 night), the day radiation class or night cloud class and |v|; `previous` when the
// inputs hold none of the listed values.
int concawe_group(int mode, int day_class, int night_class, double v, int previous);
// Category 1 to 6 of a group and the signed vector wind speed v (each boundary in the upper
// interval); `previous` for a group outside 0 to 2.
int concawe_category(int group, double v, int previous);
// K4 per octave (entry 0, 31.5 Hz, always 0) at path length d (m).
Oct concawe_k4(int category, double d);

// ---- ground -------------------------------------------------------------------------------
// -10 lg(1 + v), 1 + v held at 0.001 or more (at most 30 dB).
double ground_loss(double v);

// Reflection coefficients at one frequency.
struct PlaneCoef {
    std::complex<double> r_local, r_ext;
    double x_abs = 1;  // |X'| of the extended-reaction ground
};
using PlaneCoefFn = std::function<PlaneCoef(double f)>;
struct PlaneBand {
    double rms_local = 0, rms_ext = 0;
    double loss_local = 0, loss_ext = 0;
    double alpha_mean = 0;  // band mean of cos(theta)(1 - |R|^2)/|X'| of the chosen model
};
// n frequencies from f_lo to f_hi, both edges included.
PlaneBand plane_band(const PlaneCoefFn &coef, double theta, double f_lo, double f_hi, int n, bool extended);

// Spherical-wave coefficients at one frequency (as the reflection routine returns them).
struct SphereCoef {
    std::complex<double> q_local, q_ext;
};
using SphereCoefFn = std::function<SphereCoef(double f)>;
struct SphereGeometry {
    double g = 1;   // amplitude ratio r / (Rs + Rr)
    double dt = 0;  // reflected minus direct travel time (s)
    double d = 0;   // horizontal distance (m)
    double c = 342.9;
};
// Turbulence parameter Tb = 0.0011 d / lambda^2 and coherence F = exp(-0.17 Tb).
double turbulence_tb(double d, double f, double c);
// The six variant values at one frequency: 0/1 incoherent, 2/3 coherent, 4/5 turbulence-weighted,
// of the locally reacting (even) and extended (odd) coefficient. The phase of Q is its argument.
std::array<double, 6> sphere_variants(const SphereCoef &q, const SphereGeometry &g, double f);
struct SphereBand {
    double rms_local = 0, rms_ext = 0;
    std::array<double, 6> value{};  // band means of the six variants
};
SphereBand sphere_band(const SphereCoefFn &coef, const SphereGeometry &g, double f_lo, double f_hi, int n);
// The spherical-wave term of a band: the loss of the variant's band value; a coherent variant
// (2 to 5) with Tb > 1 at the band centre takes the plane-wave loss of its model instead.
double sphere_term(const SphereBand &band, int variant, double tb_centre, double plane_loss_local,
                   double plane_loss_ext);

// ---- the ray program's exchange ----------------------------------------------------------
constexpr double ray_absent = 9999.0;   // reflected length and angle of a reflection outside the span
constexpr double ray_straight_radius = 1e10;

struct RayInput {
    int curved = 0;
    float sx = 0, sy = 0, sz = 0;
    float rx = 0, ry = 0, rz = 0, rground = 0;
    int power_law = 0;
    float c = 342.9f, temp_c = 20, dtdz = 0, wind = 0, exponent = 0.134f, ref_height = 10, roughness = 0.03f;
};
// The four lines of "reflectpath.inp".
std::string ray_input_text(const RayInput &in);

struct RayOutput {
    std::array<double, 15> straight{};
    std::array<double, 15> curved{};
    std::array<int, 6> flags{};
    bool has_curved = false;
};
// Reads "reflect_path.out": a first line of 15 finite numbers; a second of 15 and a third of six
// integers, or neither. Without them the curved row is the straight row with the three radii
// 1e10 m and the flags 0. False with the reason in `what` otherwise.
bool parse_ray_output(const std::string &text, RayOutput &out, std::string &what);

}  // namespace prop
