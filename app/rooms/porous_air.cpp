/*
 * Supplies the ambient air record as the last argument of the porous and facing-sheet models, so
 * callers can leave the air out and still get the current conditions.
 */
#include "app/rooms/porous_air.h"

#include "app/shell/shell.h"

// The members are filled by position, so this order must follow the field order of PorousAir.
PorousAir ambient_porous_air() {
    return {ambient.c_air, ambient.rho_c, ambient.rho_air, ambient.gamma_air};
}

void Cx_Flow(float f, float sigma, double* z_re, double* z_im, double* k_re, double* k_im) {
    Cx_Flow(f, sigma, z_re, z_im, k_re, k_im, ambient_porous_air());
}

void Cx_Flow_v(float f, float sigma, double* a_re, double* a_im, double* b_re, double* b_im) {
    Cx_Flow_v(f, sigma, a_re, a_im, b_re, b_im, ambient_porous_air());
}

void Zs_sheet(float gamma, float M, float mu, float rho, float c, float f, float m, float open, float le, float d,
              float t, float* zs_re, float* zs_im, float* r_hole) {
    Zs_sheet(gamma, M, mu, rho, c, f, m, open, le, d, t, zs_re, zs_im, r_hole, ambient_porous_air());
}
