#pragma once

// Sound power of a source from measured levels: the laboratory, field, near-field and
// surface-vibration methods of calculator 23, and the compact-element Rayleigh integral of
// calculator 26. Pure functions of their arguments; levels in dB (power re 1e-12 W,
// pressure re 20 uPa). `rho_c` is the characteristic impedance of air (Pa s/m), `c` the
// sound speed (m/s).

namespace power {

// 10 lg(rho c / 400): the impedance correction between a pressure and a power level.
double impedance_term(double rho_c);

// Reverberation room or field substitution: the test source raises the room level by
// what its power exceeds the reference source's.
double substitution(double lwr, double lpr, double lpt);

// Reverberation room, absolute method, from the decay time t60 (s), room volume v (m^3),
// room surface s (m^2) and the band centre f (Hz), with the Waterhouse term.
double reverberation_absolute(double lpt, double t60, double v, double s, double f, double c, double rho_c);

// Lowest frequency at which the room is diffuse enough: criterion 1 and 2 from the room's
// modal density (c (1.3/V)^(1/3), c (4.6/V)^(1/3)), 3 Schroeder's 2000 sqrt(T/V).
double lowest_frequency(int criterion, double v, double t60, double c);

// Free field over a reflecting plane: the distance term 20 lg r and the environment
// correction k (10 lg 4 pi / Q).
double free_field(double lpt, double r, double k);

struct ReferenceResult {
    double lw;
    bool ref_too_small; // the reference source's level lies below its own free-field level
};
// Reference source of known power lwr at r1 on the floor, test source at r2 with the
// directivity choice 0..3 (Q 1, 2, 4, 8); the room term 4/R from the reference source.
ReferenceResult reference_source(double lwr, double lpr, double lpt, double r1, double r2, int directivity,
                                 double rho_c);
double directivity_factor(int choice);

struct TwoSurfaceResult {
    double lw;
    bool levels_bad;  // Lp1 not above Lp2
    bool areas_bad;   // S2 not above S1
};
// Two test surfaces around the source: p1^2 - p2^2 = rho c W (1/S1 - 1/S2).
TwoSurfaceResult two_surfaces(double s1, double lp1, double s2, double lp2, double rho_c);

// Near field: correction term 1 by rule 1 (two surfaces), 2 (room absorption) or 3 (room
// volume, room kind 0 or other), correction term 2 by the ratio of test to source surface.
double nearfield_k1_two_surfaces(double lp, double lp2, double s, double s2);
double nearfield_k1_absorption(double s, double alpha, double sv);
double nearfield_k1_volume(double v, double s, int room_kind);
double nearfield_k2(double s, double s0);
double nearfield_level(double lp, double s, double k1, double k2, double rho_c);

// Surface vibration: the power of a surface s (m^2) moving with the RMS velocity v (m/s)
// at the radiation efficiency sigma.
double vibration_level(double v, double s, double sigma);

// Energy average of the first n levels.
double average_level(const float *levels, int n);

// Power level of a surface s (m^2) whose mean level over it is l.
double surface_level(double l, double s);

// Power (W) a compact element of area s (m^2) radiates into a baffled half space when its
// surface moves with the RMS velocity v (m/s) in a band of centre f (Hz): rho w^2 (vS)^2 / (2 pi c).
double compact_element_power(double f, double v, double s, double rho, double c);

// 10 lg of a power in watts re 1e-12 W.
double power_level(double w);

// Energy sum of levels in dB.
double level_sum(const double *levels, int n);

} // namespace power
