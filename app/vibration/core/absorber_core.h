#pragma once

// Calculator 64: a machine (M, K, zeta1) driven by a harmonic force, with a vibration
// absorber (m, k, zeta2) on it: natural frequencies, coupled frequencies, Den Hartog's
// optimum absorber for a chosen mass, and the response curves of machine and absorber.

namespace absorber_core {

constexpr int kCurvePoints = 121;

// Displacement amplitude (m) at f (Hz) of the machine (which = 1) or of the absorber
// (any other value) under the force amplitude F0 (N); c1, c2 are the viscous damping
// coefficients (N s/m) of machine and absorber, K and k their stiffnesses (N/m). The two
// equations of motion are solved by Cramer's rule; without absorber spring and damper
// the machine moves alone and the absorber not at all.
float viba_amplitude(float F0, float f, float M, float K, float c1, float m, float k, float c2, int which);

// Coupled undamped natural frequencies (upper, lower) of a machine of natural frequency
// f1 carrying an absorber of natural frequency f2 and mass ratio mu.
void coupled_frequencies(double f1, double f2, double mu, double &upper, double &lower);

struct Inputs {
    bool machine_by_stiffness = true; // otherwise by its natural frequency
    double machine_mass = 1000;       // kg
    double machine_stiffness = 4;     // MN/m
    double machine_f = 10;            // Hz
    double machine_zeta = 0;
    bool absorber_by_stiffness = false;
    double absorber_mass = 100;
    double absorber_stiffness = 0.4;  // MN/m
    double absorber_f = 10;           // Hz
    double absorber_zeta = 0.1;
    double force = 1000, factor = 1;  // F0 = force x factor, N
    double optimum_mass = 100;        // kg
};

struct Result {
    const char *problem = nullptr;
    double machine_stiffness = 0, machine_f = 0;   // MN/m, Hz (one given, one computed)
    double absorber_stiffness = 0, absorber_f = 0; // MN/m, Hz
    double static_deflection = 0;                  // mm
    double absorber_amplitude = 0;                 // mm at f = f1
    double coupled_upper = 0, coupled_lower = 0;   // Hz
    double optimum_stiffness = 0, optimum_zeta = 0, optimum_f = 0; // MN/m, -, Hz
    double optimum_upper = 0, optimum_lower = 0;   // Hz
};
Result absorber(const Inputs &in);

struct Curves {
    const char *problem = nullptr;
    float f[kCurvePoints] = {};
    // Levels 20 lg X + 240 (dB re 1e-12 m): machine without absorber, machine and absorber
    // with the given absorber, machine and absorber with the optimum absorber.
    float level[5][kCurvePoints] = {};
};
// The five curves from f_lo to f_hi in 120 steps; the optimum curves use the mass of the
// optimum design with its stiffness and damping ratio. The levels are of the displacement
// amplitude F0/|Z| (of the kind of F0: peak-to-peak for a peak-to-peak force).
Curves absorber_curves(const Inputs &in, double f_lo, double f_hi);

// The curve ring 40 plots: 0 to 4 a curve as it is, 5 and 6 the machine's reduction by
// the given and by the optimum absorber (dB). False for any other choice.
bool plotted_curve(const Curves &c, int choice, float *out);

} // namespace absorber_core
