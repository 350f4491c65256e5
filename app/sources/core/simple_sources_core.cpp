/*
 * Converts between the strength, surface velocity, power and pressure of a monopole, dipole,
 * oscillating sphere or quadrupole. simple_source() turns whichever quantity was typed into the
 * r.m.s. strength q, then goes from q to power and from power to the pressure at the receiver, so
 * power links source and field. Each step has an inverse with the same factors, and the two must
 * be changed together. The functions keep no state and do not guard their divisions, so a zero
 * distance or a pressure null shows up as a non-finite result.
 */
#include "app/sources/core/simple_sources_core.h"

#include "app/shell/core/levels.h"

#include <cmath>

namespace sources {

namespace {

constexpr double kPi = 3.14159265358979323846;

double sq(double x) { return x * x; }

// Sine and cosine of an angle typed in whole degrees are exact at the axes: cos 90° is
// 0, not 6e-17, so a pressure null divides by zero instead of giving a huge strength.
double cosine(double a) {
    double v = std::cos(a);
    return std::fabs(v) < 1e-12 ? 0.0 : v;
}
double sine(double a) {
    double v = std::sin(a);
    return std::fabs(v) < 1e-12 ? 0.0 : v;
}

// Quadrupole orientation: S weighs the power, T the pressure at (θ, φ).
double quad_s(const Geometry &g) { return sq(cosine(g.beta)) + sq(sine(g.beta)) / 3.0; }
// At β = 0 this is cos²θ and S is 1; at β = 90° it is sin θ sin φ cos θ and S is 1/3. In both
// cases 5T²/S averages 1 over the sphere, which is what lets the pressure be written from the
// total power.
double quad_t(const Geometry &g) {
    return (cosine(g.beta) * cosine(g.theta) + sine(g.beta) * sine(g.theta) * sine(g.phi)) * cosine(g.theta);
}

// Finite-size factor of the radiation from a sphere of radius a.
double size_factor(const Medium &m, const Geometry &g) { return 1.0 + sq(m.k) * sq(g.a); }

// q from the radiated power.
double strength_from_power(Family family, const Medium &m, const Geometry &g, double W) {
    // Inverse of source_power, family by family.
    double rc = m.rho * m.c;
    switch (family) {
    case MONOPOLE:
        return std::sqrt(4.0 * kPi * W * size_factor(m, g) / rc) / m.k;
    case DIPOLE:
    case OSCILLATING_SPHERE:
        return std::sqrt(3.0 * kPi * W * size_factor(m, g) / (rc * std::pow(m.k, 4) * sq(g.h)));
    case QUADRUPOLE: {
        // D stands for 2k³hlq, the same product that source_power builds, so the next line divides
        // it out to reach q.
        double D = std::sqrt(5.0 * kPi * W * size_factor(m, g) / (rc * quad_s(g)));
        return D / (2.0 * std::pow(m.k, 3) * g.h * g.l);
    }
    }
    return NAN;
}

// W from the mean-square pressure at the receiver.
double power_from_pressure2(Family family, const Medium &m, const Geometry &g, double p2) {
    // Inverse of source_pressure2. In a direction where the source radiates nothing the divisor is
    // exactly 0, and a positive pressure gives infinite power.
    double rc = m.rho * m.c;
    double area = 4.0 * kPi * sq(g.r);
    switch (family) {
    case MONOPOLE:
        return area * p2 / rc;
    case DIPOLE:
    case OSCILLATING_SPHERE:
        return area * p2 / (3.0 * rc * sq(cosine(g.theta)));
    case QUADRUPOLE:
        return area * quad_s(g) * p2 / (5.0 * rc * sq(quad_t(g)));
    }
    return NAN;
}

// Surface-velocity amplitude from the volume-velocity amplitude, and back.
double velocity_from_q0(Family family, const Geometry &g, double q0) {
    // The oscillating sphere relates velocity and strength through πa³/h; the other families, the
    // dipole included, use the surface area 4πa².
    if (family == OSCILLATING_SPHERE)
        return q0 * g.h / (kPi * g.a * g.a * g.a);
    return q0 / (4.0 * kPi * sq(g.a));
}
double q0_from_velocity(Family family, const Geometry &g, double u0) {
    if (family == OSCILLATING_SPHERE)
        return u0 * kPi * g.a * g.a * g.a / g.h;
    return u0 * 4.0 * kPi * sq(g.a);
}

} // namespace

double wave_number(double f, double c) { return 2.0 * kPi * f / c; }

// The added 120 dB is the reference of 1e-12 W: 0.01 W gives 100 dB, and zero power gives minus
// infinity.
double power_level(double W) { return 10.0 * std::log10(W) + 120.0; }
double pressure_level(double p2) { return levels::spl_of_p2(p2); }
double power_from_level(double Lw) { return std::pow(10.0, (Lw - 120.0) / 10.0); }
double pressure2_from_level(double Lp) { return levels::p2_of_spl(Lp); }

double source_power(Family family, const Medium &m, const Geometry &g, double q) {
    double rc = m.rho * m.c;
    switch (family) {
    case MONOPOLE:
        return rc * sq(m.k) * sq(q) / (4.0 * kPi * size_factor(m, g));
    case DIPOLE:
    case OSCILLATING_SPHERE:
        return rc * std::pow(m.k, 4) * sq(g.h) * sq(q) / (3.0 * kPi * size_factor(m, g));
    case QUADRUPOLE: {
        double D = 2.0 * std::pow(m.k, 3) * g.h * g.l * q;
        return rc * sq(D) * quad_s(g) / (5.0 * kPi * size_factor(m, g));
    }
    }
    return NAN;
}

double source_pressure2(Family family, const Medium &m, const Geometry &g, double W) {
    double rc = m.rho * m.c;
    double area = 4.0 * kPi * sq(g.r);
    switch (family) {
    case MONOPOLE:
        return W * rc / area;
    case DIPOLE:
    case OSCILLATING_SPHERE:
        // 3cos²θ averages 1 over the sphere, so this redistributes the monopole's pressure without
        // changing the total power.
        return 3.0 * W * rc * sq(cosine(g.theta)) / area;
    case QUADRUPOLE:
        return 5.0 * rc * W * sq(quad_t(g)) / (area * quad_s(g));
    }
    return NAN;
}

SourceResult simple_source(Family family, const Medium &m, const Geometry &g, Typed typed, double value) {
    SourceResult s;
    switch (typed) {
    case TYPED_Q:
        s.q = value;
        break;
    case TYPED_Q0:
        // `q` is r.m.s. while the typed q0 and u0 are amplitudes, hence the division by √2 here
        // and in the next case.
        s.q = value / std::sqrt(2.0);
        break;
    case TYPED_U0:
        s.q = q0_from_velocity(family, g, value) / std::sqrt(2.0);
        break;
    case TYPED_LW:
        s.q = strength_from_power(family, m, g, power_from_level(value));
        break;
    case TYPED_LP:
        // Works from the inside out: level to mean-square pressure, to power, to strength.
        s.q = strength_from_power(family, m, g, power_from_pressure2(family, m, g, pressure2_from_level(value)));
        break;
    }
    s.W = source_power(family, m, g, s.q);
    s.p2 = source_pressure2(family, m, g, s.W);
    // A typed level stands as typed: its power or pressure is not recomputed through q,
    // so the other level follows from it directly.
    if (typed == TYPED_LW) {
        s.W = power_from_level(value);
        s.p2 = source_pressure2(family, m, g, s.W);
    } else if (typed == TYPED_LP) {
        // In a pressure null the strength is infinite and the pressure recomputed from it is NaN;
        // setting the typed value again keeps the level the user entered.
        s.p2 = pressure2_from_level(value);
        s.W = power_from_pressure2(family, m, g, s.p2);
    }
    s.q0 = std::sqrt(2.0) * s.q;
    s.u0 = velocity_from_q0(family, g, s.q0);
    s.Lw = power_level(s.W);
    s.Lp = pressure_level(s.p2);
    return s;
}

float q_max(double f, double a) {
    const float pi = static_cast<float>(kPi);
    float ff = static_cast<float>(f), fa = static_cast<float>(a);
    // Evaluated in single precision throughout, as √2 · 4π² f a³ / 3. For f = 100 and a = 0.1 it
    // gives about 1.861.
    return std::sqrt(2.0f) * 2.0f * 2.0f * pi * ff * pi * fa * fa * fa / 3.0f;
}

Impedance dipole_impedance(double rho_c, double x) {
    Impedance z;
    z.re = rho_c / (sq(1.0 - 2.0 / sq(x)) + sq(2.0 / x));
    // Uses the real part just computed. At x = 2 the real part is 0.8 ρc and the imaginary part
    // 0.6 ρc; for large x they tend to ρc and 0. At x = 0 this line gives NaN.
    z.im = z.re * (1.0 / x + 2.0 / (x * x * x));
    return z;
}

double vortex_power(const Medium &m, double F, double N, double a) {
    return 3.0 * kPi * sq(m.f) * sq(F) / (2.0 * m.rho * std::pow(m.c, 3) * N * (1.0 + sq(m.k) * sq(a)));
}

// vortex_power solved for F, taking the positive root; `N` and `a` must be those used there for
// the two to agree.
double vortex_force(const Medium &m, double W, double N, double a) {
    return std::sqrt(W * 2.0 * m.rho * std::pow(m.c, 3) * N * (1.0 + sq(m.k) * sq(a)) / (3.0 * kPi * sq(m.f)));
}

} // namespace sources
