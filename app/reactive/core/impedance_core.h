#pragma once

// Acoustic impedance of muffler elements (calculator 51): a short tube or orifice, a
// quarter-wave tube, an enclosed volume, a Helmholtz resonator and a perforated plate,
// each on the 27 one-third-octave bands (25 Hz to 10 kHz), at a spot frequency, at its
// resonance where it has one, and on a 10000-point narrow band.

#include "app/reactive/core/relations.h"
#include "app/rooms/core/porous_models.h"

namespace reactive {

constexpr int kNarrowPoints = 10000;

// What every element computation fills (the calculator's result arrays).
struct ZArrays {
    float abs_third[27] = {}, re_third[27] = {}, im_third[27] = {};
    float freq[kNarrowPoints] = {}, abs_narrow[kNarrowPoints] = {}, re_narrow[kNarrowPoints] = {},
          im_narrow[kNarrowPoints] = {};
    // The narrow-band axis: lowest and highest frequency and step.
    float f_lo = 0, f_hi = 0, step = 0;
    // Spot-frequency values and the quality factor at resonance (when the element has one).
    float spot_abs = 0, spot_re = 0, spot_im = 0;
    float q_res = 0;
    bool has_q = false;
};

// The narrow band f_lo .. f_hi in 10000 points; a highest frequency at or below the
// lowest is taken as f_lo + 10 Hz.
void narrow_axis(float f_lo, float f_hi, ZArrays& z);

// ---- tube (short tube, neck or orifice open at both ends) ----
struct TubeIn {
    bool circular = true;
    float L = 0.1f, h0 = 0.001f, d = 0.05f, S = 0.002f, P = 0.18f, AR = 1, spot = 500;
    bool end1_tube = false, end1_baffle = true, end2_tube = false, end2_baffle = true;
    float D1 = 0.2f, Db1 = 1, D2 = 0.2f, Db2 = 1;
};
struct TubeOut {
    float f_lim = 0, L_eff = 0, Db1 = 0, Db2 = 0;
    float t1 = 0, t2 = 0;  // resistance terms at the spot frequency
};
void tube_z(const Gas& g, const TubeIn& in, ZArrays& z, TubeOut& out, Messages& m);

// ---- quarter-wave tube (side branch closed at its far end) ----
struct QtubeIn {
    float d = 0.05f, L = 0.5f, f0 = 100, h0 = 0.001f, Db = 1, Dd = 0.2f, spot = 100, Qw = 10;
    int select = 2;        // 1 solve for length, 2 solve for resonance frequency
    bool baffle = false;   // opening into a baffle (else into the side of a duct)
    bool distributed = true;
    bool q_on = false;
};
struct QtubeOut {
    float f_lim = 0, L_eff = 0, L = 0, f0 = 0, Db = 0;
};
void qtube_z(const Gas& g, const QtubeIn& in, ZArrays& z, QtubeOut& out, Messages& m);

// ---- enclosed volume ----
struct VolumeIn {
    bool direct = true;  // volume entered directly with two openings (else a closed tube)
    float spot = 100;
    float V = 0.01f, d1 = 0.05f, h1 = 0.001f, d2 = 0.05f, h2 = 0.001f;
    float Lv = 0.5f, D = 0.1f, Db = 1, Dd = 0.3f, h0 = 0.001f;
    bool baffle = true;
    bool q_on = false;
    float Qw = 10;
};
struct VolumeOut {
    float f_lim = 0, L_eff = 0, f_r = 0, Db = 0;
};
void volume_z(const Gas& g, const VolumeIn& in, ZArrays& z, VolumeOut& out, Messages& m);

// ---- Helmholtz resonator ----
struct HelmIn {
    int select = 2;  // 1 volume, 2 resonance frequency, 3 neck length, 4 neck diameter
    bool neck_circular = true;
    float dn = 0.05f, Sn = 0.002f, Pn = 0.16f, Ln = 0.1f, f0 = 100, V = 0.01f, h0 = 0.001f;
    bool baffle = false;  // outer end of the neck in a baffle (else into a duct)
    float Db = 1, Dd = 0.2f, Dc = 0.2f;
    bool cavity_circular = true;
    int model = 0;  // resonance model 0 to 3
    bool distributed = false;
    float spot = 100;
    bool q_on = false;
    float Qw = 10;
    float popup_A = 0.01f, popup_q = 1;  // a rectangular cavity's area and side ratio
};
struct HelmOut {
    int select = 2;
    bool model_forced = false;  // a model above 0 switched the solve mode to frequency
    bool neck_circular = true;
    float dn = 0, Sn = 0, Pn = 0, Ln = 0, f0 = 0, V = 0, Lc = 0, f_lim = 0, L_eff = 0, Db = 0;
};
// Lumped resonance: omega0 = c sqrt(Sn / (L_eff V)) and the distributed variants 1 to 3.
float helmholtz_omega0(int model, float c, float Sn, float L_eff, float V, float Lc, float Sc);
void helmholtz_z(const Gas& g, const HelmIn& in, ZArrays& z, HelmOut& out, Messages& m);

// ---- perforated plate ----
struct PlateIn {
    bool circular = true;
    float d_mm = 1, S = 1e-6f, P = 0.004f, AR = 1;
    bool square = true;
    float open_pct = 1, t_mm = 1, density = 7800;
    bool cavity = true;
    float D = 0.05f, divisor = 1, spot = 1000;
};
struct PlateOut {
    float f_lim = 0, d_mm = 0, holes = 0, spacing_mm = 0, L_eff = 0;
    float alpha_third[27] = {};
    float alpha_spot = 0;
};
// The sheet impedance comes from the facing-sheet model with the ambient ratio of
// specific heats; the diffuse-field absorption refers to the ambient characteristic
// impedance `rho_c`.
void plate_z(const Gas& g, const PlateIn& in, float ambient_gamma, float rho_c, const PorousAir& air,
             ZArrays& z, PlateOut& out, Messages& m);

// Diffuse-field absorption of a surface of specific impedance zs against air of
// characteristic impedance rho_c: 1 - 2 int_0^1 x |R(x)|^2 dx. Not finite when the
// impedance is 0 or not finite.
float diffuse_absorption(float zs_re, float zs_im, float rho_c);

}  // namespace reactive
