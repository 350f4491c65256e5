#include "app/rooms/core/porous_models.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using cd = std::complex<double>;

// Garai and Pompoli, and Dunn and Davern, print their propagation constant as
// alpha + j beta, attenuation first: the attenuation pair goes to C7, C8 and the phase
// pair to C5, C6 (taken the other way round the medium amplifies sound).
const float porous_coef_sets[4][8] = {
    {0.0571f, 0.754f, 0.087f, 0.732f, 0.0978f, 0.700f, 0.189f, 0.595f},
    {0.078f, 0.623f, 0.074f, 0.660f, 0.121f, 0.530f, 0.159f, 0.571f},
    {0.114f, 0.369f, 0.0985f, 0.758f, 0.136f, 0.491f, 0.168f, 0.715f},
    {0.212f, 0.455f, 0.105f, 0.607f, 0.163f, 0.592f, 0.188f, 0.544f},
};

const float porous_fit_range[4][2] = {
    {0.01f, 1.0f},
    {0.01f, 1.0f},
    {0.01f, 1.0f},
    {0.01f, 1.0f},
};

bool porous_model_range(int model, float& x_lo, float& x_hi) {
    if (model < 1 || model > 4) return false;
    x_lo = porous_fit_range[model - 1][0];
    x_hi = porous_fit_range[model - 1][1];
    return true;
}

namespace {

constexpr double kPi = std::numbers::pi;

// The pair E(x), F(x) of the rational model, in single precision.
void rational_ef(float x, float& e, float& f) {
    float p = 1.0f + 9.66f * x;
    float q = x * (1.0f + 0.0966f * x);
    float r = 2.537f + 9.66f * x;
    float s = 0.159f * (1.0f + 0.7024f * x);
    float d = r * r * q * q + s * s * p * p;
    e = (r * (p - r) * q * q - s * s * p * p) / d;
    f = p * p * q * s / d;
}

void rational_factors(float f, float sigma, const PorousAir& air, cd& a, cd& b) {
    // Without flow resistance the material is air: E and F vanish as X grows.
    if (!(sigma > 0.0f)) {
        a = b = 1.0;
        return;
    }
    float x = air.rho0 * f / sigma;
    if (std::isinf(x)) {
        a = b = 1.0;
        return;
    }
    float e = 0, g = 0;
    rational_ef(x, e, g);
    a = 1.0 / cd(1.0 + e, g);
    rational_ef(0.856f * x, e, g);
    b = 1.0 / (1.0 + (1.0 - static_cast<double>(air.gamma)) * cd(0.592 * e, g));
}

cd to_cd(double re, double im) { return {re, im}; }

void from_cd(cd z, double* re, double* im) {
    *re = z.real();
    *im = z.imag();
}

}  // namespace

void porous_material(int model, float f, float sigma, const PorousAir& air, cd& zc, cd& k) {
    double zr = 0, zi = 0, kr = 0, ki = 0;
    if (model <= 0)
        Cx_Flow(f, sigma, &zr, &zi, &kr, &ki, air);
    else
        Cx_Flow_Delaney(f, model, sigma, &zr, &zi, &kr, &ki, air);
    zc = to_cd(zr, zi);
    k = to_cd(kr, ki);
}

void Cx_Tan(double re, double im, double* out_re, double* out_im) {
    // tan z = -j (e^{jz} - e^{-jz}) / (e^{jz} + e^{-jz}); the library form keeps its limit
    // -j or +j where the exponentials of a lossy argument overflow.
    from_cd(std::tan(cd(re, im)), out_re, out_im);
}

void Cx_Flow_v(float f, float sigma, double* a_re, double* a_im, double* b_re, double* b_im,
               const PorousAir& air) {
    cd a, b;
    rational_factors(f, sigma, air, a, b);
    from_cd(a, a_re, a_im);
    from_cd(b, b_re, b_im);
}

void Cx_Flow(float f, float sigma, double* z_re, double* z_im, double* k_re, double* k_im,
             const PorousAir& air) {
    cd a, b;
    rational_factors(f, sigma, air, a, b);
    from_cd(static_cast<double>(air.rho_c) * std::sqrt(a * b), z_re, z_im);
    double k0 = 2.0 * kPi * f / air.c0;
    from_cd(k0 * std::sqrt(a / b), k_re, k_im);
}

void Cx_Flow_Delaney(float f, int set, float sigma, double* z_re, double* z_im, double* k_re,
                     double* k_im, const PorousAir& air) {
    const float* c = porous_coef_sets[std::clamp(set, 1, 4) - 1];
    double x = static_cast<double>(air.rho0) * f / sigma;
    double rc = air.rho_c;
    double k0 = 2.0 * kPi * f / air.c0;
    *z_re = rc * (1.0 + c[0] * std::pow(x, -c[1]));
    *z_im = -rc * c[2] * std::pow(x, -c[3]);
    *k_re = k0 * (1.0 + c[4] * std::pow(x, -c[5]));
    *k_im = -k0 * c[6] * std::pow(x, -c[7]);
}

void ZN_transfer(int model, float f, float sigma, float d, double zb_re, double zb_im, double* zn_re,
                 double* zn_im, const PorousAir& air, std::complex<double>* km) {
    cd zc, k;
    porous_material(model, f, sigma, air, zc, k);
    if (km) *km = k;
    double tr = 0, ti = 0;
    Cx_Tan(k.real() * d, k.imag() * d, &tr, &ti);
    cd t(tr, ti);
    const cd j(0.0, 1.0);
    cd zn;
    if (std::fabs(zb_im) < kRigidBacking) {
        cd zb(zb_re, zb_im);
        zn = ((j * (t * zc)) + zb) * zc / ((j * (t * zb)) + zc);
    } else {
        zn = -j * zc / t;
    }
    from_cd(zn, zn_re, zn_im);
}

void Zs_sheet(float gamma, float M, float mu, float rho, float c, float f, float m, float open, float le,
              float d, float t, float* zs_re, float* zs_im, float* r_hole, const PorousAir& air) {
    const float pi = static_cast<float>(kPi);
    float s = pi * d * d / 4.0f;
    float perimeter = pi * d;
    float k = 2.0f * pi * f / c;
    float delta = std::sqrt(2.0f * mu / (2.0f * pi * f * rho));
    float h = std::max(t / 2.0f, delta);
    float r1 = (1.0f + (gamma - 1.0f) * std::sqrt(5.0f / (3.0f * gamma))) * k * delta * perimeter * t / (2.0f * s);
    float r2 = 0.288f * k * delta * std::log10(4.0f * s / (pi * h * h));
    float r3 = 0.5f * s * k * k / (2.0f * pi);
    // The radiation and flow terms are referred to the ambient air, not to the gas arguments.
    float rho_c0 = air.rho0 * air.c0;
    float r = (rho_c0 / s) * (r1 + r2 + r3 + M);
    *r_hole = r * s;
    cd z1(100.0 * r * s / open, 100.0 * rho * c * std::tan(k * le * (1.0f - M)) / open);
    cd zs;
    if (m == 0.0f) {
        zs = 0.0;  // a sheet of no mass in parallel with the holes: the limit of Z1 / (1 + q)
    } else {
        cd q = z1 / cd(0.0, 2.0 * kPi * f * m);
        zs = z1 / (1.0 + q);
    }
    *zs_re = static_cast<float>(zs.real());
    *zs_im = static_cast<float>(zs.imag());
}

float x_tgx(float x0, int* status) {
    if (status) *status = XTGX_OK;
    float a = 0.0f, b = 1.5550884f;  // 0.99 pi/2
    if (a * std::tan(a) - x0 > 0.0f) return 0.0f;
    if (b * std::tan(b) - x0 < 0.0f) {
        // Above the bracket the root lies between 0.99 pi/2 and pi/2, where x tan x climbs
        // too steeply for single precision: bisect in double until the bracket closes.
        double lo = b, hi = kPi / 2.0;
        for (int i = 0; i < 200 && hi - lo > 1e-12 * hi; ++i) {
            double mid = 0.5 * (lo + hi);
            if (mid * std::tan(mid) - x0 < 0.0)
                lo = mid;
            else
                hi = mid;
        }
        return static_cast<float>(lo);
    }
    float residual = 1.0f;
    int steps = 1;
    while (std::fabs(residual) > 0.0001f) {
        ++steps;
        float m = (a + b) / 2.0f;
        residual = m * std::tan(m) - x0;
        if (residual == 0.0f) return m;
        if (residual > 0.0f)
            b = m;
        else
            a = m;
        if (steps > 1000) {
            if (status) *status = XTGX_NO_ROOT;
            return a;
        }
    }
    return a;
}
