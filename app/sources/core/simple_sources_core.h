#pragma once

// Simple sources at one frequency: the pulsating sphere (monopole), the dipole, the
// oscillating sphere, the quadrupole and the force on a small body in a flow. Pure
// functions over plain values; a quantity that a formula cannot give (a zero distance,
// a directivity null, a zero strength in a level) comes out non-finite and the caller
// decides what to show.
//
// q is the r.m.s. volume velocity (m³/s), q0 = √2 q its amplitude, u0 a surface-velocity
// amplitude (m/s). h (and l) are half the separation of the elementary sources, centre to
// each source, so ρck⁴h²q²/3π is the classic ρck⁴(2h)²q²/12π. Levels: Lw = 10 lg W + 120,
// Lp = 10 lg(p² / (2e-5 Pa)²).

namespace sources {

enum Family { MONOPOLE = 0, DIPOLE = 1, OSCILLATING_SPHERE = 2, QUADRUPOLE = 3 };
// Which of the five equivalent quantities the user typed.
enum Typed { TYPED_Q = 0, TYPED_Q0 = 1, TYPED_U0 = 2, TYPED_LW = 3, TYPED_LP = 4 };

struct Medium {
    double c = 342.9;    // sound speed, m/s
    double rho = 1.206;  // density, kg/m³
    double f = 100;      // frequency, Hz
    double k = 0;        // wave number 2πf/c, 1/m
};
// The wave number of a frequency in a medium.
double wave_number(double f, double c);

// Angles in radians.
struct Geometry {
    double r = 1;      // distance of the receiver, m
    double a = 0.1;    // source radius, m
    double h = 0.1;    // half separation, m (dipole, oscillating sphere, quadrupole)
    double l = 0.1;    // second half separation, m (quadrupole)
    double theta = 0;  // angle from the axis
    double phi = 0;    // quadrupole azimuth
    double beta = 0;   // quadrupole: 0 longitudinal, π/2 lateral
};

struct SourceResult {
    double q = 0, q0 = 0, u0 = 0;
    double W = 0, p2 = 0;
    double Lw = 0, Lp = 0;
};

// All five quantities of a family from whichever was typed.
SourceResult simple_source(Family family, const Medium &m, const Geometry &g, Typed typed, double value);

// Forward steps of a family (exposed for the spectra).
double source_power(Family family, const Medium &m, const Geometry &g, double q);
double source_pressure2(Family family, const Medium &m, const Geometry &g, double W);

// Largest volume velocity a sphere of radius a can give at f when its surface moves by
// half its radius, (4√2/3)π² f a³, in single precision as the panel shows it.
float q_max(double f, double a);

// Specific acoustic impedance of the dipole's radial field at kr = x (Pa s/m).
struct Impedance {
    double re = 0, im = 0;
};
Impedance dipole_impedance(double rho_c, double x);

// Force F (N r.m.s.) on a body of dimension a in a flow: sound power with the divisor N,
// its level re 1e-12 W, and the force back from a power.
double vortex_power(const Medium &m, double F, double N, double a);
double vortex_force(const Medium &m, double W, double N, double a);

double power_level(double W);     // 10 lg W + 120
double pressure_level(double p2); // 10 lg(p² / (2e-5 Pa)²)
double power_from_level(double Lw);
double pressure2_from_level(double Lp);

} // namespace sources
