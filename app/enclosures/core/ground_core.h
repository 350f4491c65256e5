#pragma once

// Reflection of sound by a porous ground of flow resistivity sigma: the Faddeeva function,
// the plane-wave coefficient of an extended-reaction ground, the spherical-wave coefficient
// Q = R + B F(w) (1 - R) in extended-reaction and locally reacting forms, and the band-averaged
// reflection loss of a ground-reflected barrier path. The air is passed explicitly;
// app/enclosures/ground_reflection.h gives the same functions over the ambient record.
//
// Angles of incidence theta are measured from the ground normal (radians); grazing angles
// psi from the ground plane.

#include "app/rooms/core/porous_models.h"

// W(x + iy) = exp(-z^2) erfc(-iz).
void gw_c(double x, double y, double *Wre, double *Wim);

// Plane-wave reflection coefficient R of an extended-reaction ground; returns |R| and writes
// R and |S|, S the cosine of the refraction angle in the ground.
double extentive_reactive(float theta, float f, float sigma, double *Rre, double *Rim,
                          double *Sabs, const PorousAir &air);

// Spherical-wave reflection coefficients for path legs r1, r2 (m): locally reacting (QL) and
// extended reaction (QE). At normal incidence (sin theta = 0) the boundary-loss term vanishes
// and Q equals the plane-wave coefficient.
void Spherical_wave_Rp(float theta, float f, float sigma, float r1, float r2, float *QLre,
                       float *QLim, float *QEre, float *QEim, const PorousAir &air);

// The band of one-third-octave index i (0 = 25 Hz ... 26 = 10 kHz) sampled at n points from
// edge to edge.
struct ReflectionBands {
    PorousAir air;
    int n_points = 20;
};

// Plane-wave ground term G = -10 lg(1 + mean |R|^2) of band i.
float relection_loss_prop_thirdoct(float theta, int i, float sigma, const ReflectionBands &b);

// Spherical-wave ground term G = -10 lg(1 + mean |QE|^2) of band i; `q_rms` (optional)
// receives sqrt(mean |QE|^2).
float better_relection_loss_without_turbulence_thirdoct(float theta, int i, float sigma,
                                                        float r1, float r2, float *q_rms,
                                                        const ReflectionBands &b);

// Ground and ray models of the barrier panel.
enum GroundModel {
    GROUND_PLANE = 1,
    GROUND_SPHERICAL = 2,
    GROUND_SOFT = 3,
    GROUND_HARD = 4,
    GROUND_LOG_PROFILE = 50,
    GROUND_POWER_PROFILE = 51,
};

// Reflection loss (dB) of one reflection at grazing angle psi (rad) in band i by `model`:
// -10 lg(10^(-G/10) - 1), G held below 0. A soft ground gives 106.4 dB, a hard one 0.0006 dB;
// a model outside the table reflects nothing (106.4 dB).
float relection_loss_with_type_zpm(float psi, int i, float sigma, float r1, float r2, int model,
                                   const ReflectionBands &b);

// The loss of a path whose reflection reflects nothing (106.4 dB).
float no_reflection_loss();
