#pragma once

// Calculator 65: a machine m2 on an upper isolator (k2, zeta2) on an intermediate mass m1
// on a lower isolator (k1, zeta1) on a rigid foundation, a harmonic force on the machine.

namespace two_stage_core {

constexpr int kCurvePoints = 121;

// Per unit force on the machine, at f (Hz): the displacement of the intermediate mass
// (10_21) and of the machine (10_22) in m/N, and the force on the foundation (10_24).
// Masses kg, viscous damping N s/m, stiffnesses N/m.
float vib2_eq_10_21(float m1, float c1, float k1, float m2, float c2, float k2, float f);
float vib2_eq_10_22(float m1, float c1, float k1, float m2, float c2, float k2, float f);
float vib2_eq_10_24(float m1, float c1, float k1, float m2, float c2, float k2, float f);

struct Inputs {
    double m2 = 100, k2 = 1, zeta2 = 0.05; // machine, upper isolator (MN/m)
    double m1 = 100, k1 = 1, zeta1 = 0.05; // intermediate mass, lower isolator
    double f_min = 1, f_max = 100;         // Hz
    int kind = 0; // 0 force transmissibility, 1 machine, 2 intermediate mass displacement
    double force = 1, factor = 1;          // F0 = force x factor, N
};

struct Result {
    const char *problem = nullptr;
    double upper_f = 0, upper_deflection = 0; // upper stage alone: Hz, mm
    double lower_f = 0, lower_deflection = 0;
    double fa = 0, fb = 0;                    // machine on both isolators; m1 between them
    double coupled_lower = 0, coupled_upper = 0;
};
Result two_stage(const Inputs &in);

struct Curve {
    const char *problem = nullptr;
    float f[kCurvePoints] = {};
    float db[kCurvePoints] = {};
};
// The curve of `kind` (force transmissibility in dB, or a displacement in dB re 1e-12 m);
// false for a kind that plots nothing.
bool two_stage_curve(const Inputs &in, Curve &out);

} // namespace two_stage_core
