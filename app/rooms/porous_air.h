#pragma once

// The porous-material and facing-sheet models over the ambient conditions of the
// constants panel, for the calculators that call them with the system's own air.

#include "app/rooms/core/porous_models.h"

// The ambient record's sound speed, characteristic impedance, density and ratio of
// specific heats.
PorousAir ambient_porous_air();

void Cx_Flow(float f, float sigma, double* z_re, double* z_im, double* k_re, double* k_im);
void Cx_Flow_v(float f, float sigma, double* a_re, double* a_im, double* b_re, double* b_im);
void Zs_sheet(float gamma, float M, float mu, float rho, float c, float f, float m, float open, float le, float d,
              float t, float* zs_re, float* zs_im, float* r_hole);
