/*
 * Solves the two coupled equations of motion in complex form and derives levels and natural
 * frequencies from them. The three vib2 functions each build the same stiffnesses and differ only
 * in the quotient they take. two_stage checks the masses, stiffnesses and damping ratios and finds
 * the undamped frequencies; two_stage_curve calls it first for those checks, then samples one vib2
 * function over the frequency range.
 */
#include "app/vibration/core/two_stage_core.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace two_stage_core {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
using Complex = std::complex<double>;

// The dynamic stiffnesses of the two equations of motion:
// Z1 X1 - K2 X2 = 0 (intermediate mass), -K2 X1 + Z2 X2 = F (machine).
struct Stiffnesses {
    Complex z1, z2, k1, k2, det;
};

Stiffnesses stiffnesses(float m1, float c1, float k1, float m2, float c2, float k2, float f) {
    // The angular frequency is rounded to float once; the products with it below are then formed
    // in double.
    double w = static_cast<float>(kTwoPi * f);
    Stiffnesses s;
    s.z1 = Complex(k1 + k2 - w * w * m1, w * (c1 + c2));
    s.z2 = Complex(k2 - w * w * m2, w * c2);
    s.k2 = Complex(k2, w * c2);
    s.k1 = Complex(k1, w * c1);
    s.det = s.z1 * s.z2 - s.k2 * s.k2;
    return s;
}

double static_deflection(double f) {
    double w = kTwoPi * f;
    // Gravity in mm/s2 over w squared gives millimetres: 5 Hz gives about 9.94 mm.
    return 9810 / (w * w);
}

} // namespace

float vib2_eq_10_21(float m1, float c1, float k1, float m2, float c2, float k2, float f) {
    Stiffnesses s = stiffnesses(m1, c1, k1, m2, c2, k2, f);
    // Cramer's rule with F = 1: X1 = K2 / det, and in the next function X2 = Z1 / det.
    return static_cast<float>(std::abs(s.k2 / s.det));
}

float vib2_eq_10_22(float m1, float c1, float k1, float m2, float c2, float k2, float f) {
    Stiffnesses s = stiffnesses(m1, c1, k1, m2, c2, k2, f);
    return static_cast<float>(std::abs(s.z1 / s.det));
}

float vib2_eq_10_24(float m1, float c1, float k1, float m2, float c2, float k2, float f) {
    Stiffnesses s = stiffnesses(m1, c1, k1, m2, c2, k2, f);
    // The foundation feels the lower isolator's force K1 X1. At f = 0 the determinant is k1 k2, so
    // the ratio is 1, or 0 dB.
    return static_cast<float>(std::abs(s.k1 * s.k2 / s.det));
}

Result two_stage(const Inputs &in) {
    Result r;
    if (!(in.m2 > 0) || !(in.m1 > 0))
        r.problem = "The machine mass and the intermediate mass must be greater than 0 kg.";
    else if (!(in.k2 > 0) || !(in.k1 > 0))
        r.problem = "The stiffnesses of both isolators must be greater than 0 MN/m.";
    else if (!(in.zeta2 >= 0) || !(in.zeta1 >= 0))
        r.problem = "The damping ratios must not be less than 0.";
    if (r.problem)
        return r;
    double k1 = 1e6 * in.k1, k2 = 1e6 * in.k2;
    r.upper_f = std::sqrt(k2 / in.m2) / kTwoPi;
    r.upper_deflection = static_deflection(r.upper_f);
    r.lower_f = std::sqrt(k1 / in.m1) / kTwoPi;
    r.lower_deflection = static_deflection(r.lower_f);
    // fa puts the machine on both springs in series; fb holds the machine and the foundation
    // still, so both springs act on m1.
    r.fa = std::sqrt(k1 * k2 / (in.m2 * (k1 + k2))) / kTwoPi;
    r.fb = std::sqrt((k1 + k2) / in.m1) / kTwoPi;
    // det(K - w^2 M) = 0 in (f/fa)^2: the roots add up to q^2 + 1 + k2/k1 and multiply to q^2.
    double q = r.fb / r.fa;
    // With both masses 100 kg and both stiffnesses 1 MN/m, fa is 11.25 Hz and q is 2, so s = 3,
    // root = 2.236 and the coupled frequencies are about 9.84 and 25.75 Hz.
    double s = (q * q + 1 + k2 / k1) / 2;
    // The difference cannot be negative in exact arithmetic; the clamp keeps rounding from turning
    // the root into NaN.
    double root = std::sqrt(std::max(s * s - q * q, 0.0));
    r.coupled_lower = r.fa * std::sqrt(s - root);
    r.coupled_upper = r.fa * std::sqrt(s + root);
    return r;
}

bool two_stage_curve(const Inputs &in, Curve &out) {
    Result r = two_stage(in);
    out.problem = r.problem;
    double F0 = in.force * in.factor;
    // Force transmissibility does not depend on the force, so F0 is checked only for the
    // displacement kinds, whose levels need a positive argument.
    if (!out.problem && (in.kind == 1 || in.kind == 2) && !(F0 > 0 && std::isfinite(F0)))
        out.problem = "The force amplitude times its factor must be greater than 0 N.";
    if (!out.problem && !(in.f_min >= 0 && in.f_max >= 0 && std::isfinite(in.f_min) && std::isfinite(in.f_max)))
        out.problem = "The lowest and highest frequencies must not be less than 0 Hz.";
    // An unknown kind returns false with problem still null, which lets a caller tell it from
    // refused inputs.
    if (out.problem || in.kind < 0 || in.kind > 2)
        return false;
    float m1 = static_cast<float>(in.m1), m2 = static_cast<float>(in.m2);
    float k1 = static_cast<float>(1e6 * in.k1), k2 = static_cast<float>(1e6 * in.k2);
    // Each damper is c = 2 zeta sqrt(k m), with every stage's ratio referred to its own mass and
    // spring as if it stood alone.
    float c1 = static_cast<float>(2 * in.zeta1 * std::sqrt(1e6 * in.k1 * in.m1));
    float c2 = static_cast<float>(2 * in.zeta2 * std::sqrt(1e6 * in.k2 * in.m2));
    for (int i = 0; i < kCurvePoints; ++i) {
        float f = static_cast<float>(in.f_min + i * (in.f_max - in.f_min) / (kCurvePoints - 1));
        out.f[i] = f;
        double v;
        if (in.kind == 0)
            v = 20 * std::log10(vib2_eq_10_24(m1, c1, k1, m2, c2, k2, f));
        else if (in.kind == 1)
            v = 20 * std::log10(vib2_eq_10_22(m1, c1, k1, m2, c2, k2, f) * F0 / 1e-12);
        else
            v = 20 * std::log10(vib2_eq_10_21(m1, c1, k1, m2, c2, k2, f) * F0 / 1e-12);
        out.db[i] = static_cast<float>(v);
    }
    return true;
}

} // namespace two_stage_core
