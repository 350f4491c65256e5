#pragma once

// Ground reflection over the ambient conditions of the constants panel: what the barrier
// paths and the propagation calculators call (the core forms with an explicit air are in
// app/enclosures/core/ground_core.h).

#include "app/enclosures/core/ground_core.h"

// The air and band sampling of the ambient record (n_refl_points frequencies a band).
ReflectionBands ambient_reflection_bands();

double extentive_reactive(float theta, float f, float sigma, double *Rre, double *Rim, double *Sabs);
void Spherical_wave_Rp(float theta, float f, float sigma, float r1, float r2, float *QLre, float *QLim,
                       float *QEre, float *QEim);
float relection_loss_prop_thirdoct(float theta, int i, float sigma);
float better_relection_loss_without_turbulence_thirdoct(float theta, int i, float sigma, float r1, float r2,
                                                        float *q_rms);
float relection_loss_with_type_zpm(float psi, int i, float sigma, float r1, float r2, int model);
