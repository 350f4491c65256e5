#pragma once

// Rigid-frame porous materials and perforated facing sheets: characteristic impedance
// and wavenumber of a porous material from its flow resistivity (a rational model and
// four power-law fits), the impedance transfer through a layer, the impedance of a
// perforated sheet and the resonance root of x tan x = x0.
//
// Impedances are specific acoustic impedances in Pa s/m, not normalised; wavenumbers
// are in rad/m with a negative imaginary part (a rigid-backed layer has -j Zc cot kd).
// The air the models see is passed explicitly; `ambient_porous_air()` in
// app/rooms/porous_air.h builds it from the constants panel's record.

#include <complex>

struct PorousAir {
    float c0 = 342.9f;     // sound speed, m/s
    float rho_c = 415.0f;  // characteristic impedance of air, Pa s/m (a field of its own)
    float rho0 = 1.206f;   // density, kg/m3
    float gamma = 1.4f;    // ratio of specific heats
};

// Coefficients C1 ... C8 of the power-law models, sets 1 to 4: Delany and Bazley,
// Garai and Pompoli, Dunn and Davern, Qunli.
extern const float porous_coef_sets[4][8];
// The range of X = rho0 f / sigma over which each power-law set was fitted, (lowest,
// highest); outside it a set may describe a medium that gives energy back (Delany and
// Bazley below X = 0.013, for one).
extern const float porous_fit_range[4][2];
// The fit range of a model number (1 to 4); false for the rational model, which holds
// for every X.
bool porous_model_range(int model, float& x_lo, float& x_hi);

// tan(re + j im).
void Cx_Tan(double re, double im, double* out_re, double* out_im);

// Rational model: characteristic impedance Zc and wavenumber k of a material of flow
// resistivity sigma (Pa s/m2) at frequency f. A flow resistivity of 0 or less is air.
void Cx_Flow(float f, float sigma, double* z_re, double* z_im, double* k_re, double* k_im,
             const PorousAir& air);
// The two complex factors A (density) and B (compressibility) of the rational model:
// Zc = rho c sqrt(A B), k = (2 pi f / c) sqrt(A / B).
void Cx_Flow_v(float f, float sigma, double* a_re, double* a_im, double* b_re, double* b_im,
               const PorousAir& air);
// Power-law model of coefficient set `set` (1 to 4; others are held to that range).
void Cx_Flow_Delaney(float f, int set, float sigma, double* z_re, double* z_im, double* k_re,
                     double* k_im, const PorousAir& air);

// Characteristic impedance zc and wavenumber k of a material (model 0 or less: rational;
// 1 to 4: power-law set) of flow resistivity sigma at frequency f.
void porous_material(int model, float f, float sigma, const PorousAir& air, std::complex<double>& zc,
                     std::complex<double>& k);

// Backing impedances whose imaginary part reaches this magnitude stand for a rigid wall.
constexpr double kRigidBacking = 1e30;

// Impedance at the front face of a porous layer (model 0 or less: rational; 1 to 4:
// power-law set) of flow resistivity sigma and thickness d (m) lying on a backing of
// impedance zb. The layer's wavenumber goes to *km when km is given.
void ZN_transfer(int model, float f, float sigma, float d, double zb_re, double zb_im, double* zn_re,
                 double* zn_im, const PorousAir& air, std::complex<double>* km = nullptr);

// Impedance of a perforated sheet: ratio of specific heats gamma, flow Mach number M,
// dynamic viscosity mu (Pa s), density rho (kg/m3) and sound speed c (m/s) of the gas in
// the holes, frequency f, sheet surface density m (kg/m2), open area (percent),
// effective hole length le (m), hole diameter d (m) and sheet thickness t (m). Gives the
// sheet impedance and the hole resistance term R S. A sheet of no mass has impedance 0
// (its holes are shunted by a sheet that moves freely).
void Zs_sheet(float gamma, float M, float mu, float rho, float c, float f, float m, float open, float le,
              float d, float t, float* zs_re, float* zs_im, float* r_hole, const PorousAir& air);

enum XtgxStatus { XTGX_OK = 0, XTGX_NO_ROOT = 1 };
// Root x of x tan x = x0 in [0, pi/2): bisection of the bracket [0, 0.99 pi/2] in single
// precision, returning the lower end once the residual is within 1e-4; above the bracket
// (x0 > about 98.99) the root is found between 0.99 pi/2 and pi/2. A negative x0 gives 0.
// *status is XTGX_NO_ROOT when 1000 steps did not bring the residual within 1e-4
// (the lower end is returned then).
float x_tgx(float x0, int* status = nullptr);
