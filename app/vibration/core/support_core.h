#pragma once

// Calculator 63: the effectiveness of an isolator between a machine and a support that
// is not rigid, from point mobilities (m/(N s)): E = 20 lg |(Ym + Ys + Yi) / (Ym + Ys)|,
// the ratio of the support's velocity without and with the isolator.

#include <complex>

namespace support_core {

using Mobility = std::complex<double>;

constexpr int kCurvePoints = 41;
constexpr int kRows = 10;

// A rigid mass M (kg), a mass m on a spring K (N/m) and a massless spring k (N/m) at f (Hz).
Mobility mass_mobility(double mass, double f);
Mobility mass_spring_mobility(double mass, double stiffness, double f);
Mobility spring_mobility(double stiffness, double f);

// |T| = |(Ym + Ys) / (Ym + Ys + Yi)|, the support's velocity with the isolator over that
// without it; E = -20 lg |T| in dB (NaN or infinite where a quotient is undefined).
double transmissibility_ratio(Mobility machine, Mobility support, Mobility isolator);
double effectiveness_db(Mobility machine, Mobility support, Mobility isolator);

// A table row: frequency (Hz) and the mobilities as typed, m/(MN s).
struct Row {
    double f = 0;
    double machine_re = 0, machine_im = 0, support_re = 0, support_im = 0;
};

struct Inputs {
    bool machine_is_mass = true;
    double machine_mass = 100;             // kg
    double machine_re = 0, machine_im = 0; // m/(MN s)
    bool support_is_mass_spring = true;
    double support_mass = 1000;            // kg
    double support_stiffness = 100;        // MN/m
    double support_re = 0, support_im = 0; // m/(MN s)
    double isolator = 1;                   // MN/m, single frequency and curve
    double f = 50;                         // Hz, single frequency
    double f_lo = 1, f_hi = 100;           // Hz, curve
    double table_isolator = 1;             // MN/m, table
    Row rows[kRows];
};

struct Result {
    // One per computation: the single frequency, the curve and the table.
    const char *single_problem = nullptr, *curve_problem = nullptr, *table_problem = nullptr;
    double t = 0, e = 0;
    double curve_f[kCurvePoints] = {}, curve_e[kCurvePoints] = {};
    double row_e[kRows] = {};
};

Result flexible_support(const Inputs &in);

} // namespace support_core
