#include "app/sources/core/line_source_core.h"

#include <cmath>

namespace sources {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

namespace {

// The monopole power q^2 k^2 rho c / (4 pi) of one source on its own (per metre of a
// continuous line): what the sources of an incoherent or finite line radiate.
double monopole_power_factor(const LineSource &s) { return s.k * s.k * s.rho * s.c / (4.0 * kPi); }

// A coherent line of volume velocity q/D per metre radiates the cylindrical wave
// p = (w rho q / (4 D)) H0(kr) (e^{jwt}, second-kind Hankel function), mean square
// p^2 = rho^2 c^2 k^2 q^2 |H0(kr)|^2 / (16 D^2), and the power rho c k q^2 / (4 D) per source
// (per metre of a continuous line), which the far field 2/(pi k r) of |H0|^2 carries over a
// cylinder of radius r.
double coherent_power_factor(const LineSource &s) { return s.rho * s.c * s.k / (4.0 * s.D); }

double hankel0_norm2(double x) {
    double j = std::cyl_bessel_j(0.0, x), y = std::cyl_neumann(0.0, x);
    return j * j + y * y;
}

// p^2 of the coherent line per unit of q^2.
double coherent_p2_per_q2(const LineSource &s) {
    double rc = s.rho * s.c;
    return rc * rc * s.k * s.k * hankel0_norm2(s.k * s.r) / (16.0 * s.D * s.D);
}

double power_factor(const LineSource &s) {
    return s.type == LINE_COHERENT ? coherent_power_factor(s) : monopole_power_factor(s);
}

} // namespace

double line_power(const LineSource &s, double q) { return q * q * power_factor(s); }

double line_strength(const LineSource &s, double W) { return std::sqrt(W / power_factor(s)); }

double line_pressure_factor(const LineSource &s) {
    double rc = s.rho * s.c;
    // The coherent line's own radiation, per watt of the source power of its type.
    double coherent = coherent_p2_per_q2(s) / power_factor(s);
    double finite = rc * (s.a1 - s.a2) / (4.0 * kPi * s.D * s.r);
    switch (s.type) {
    case LINE_INCOHERENT:
        return rc / (4.0 * s.D * s.r);
    case LINE_COHERENT:
        return coherent;
    case LINE_FINITE:
        return finite;
    case LINE_BLENDED:
        if (s.r > 0.5 * s.L)
            return finite;
        if (s.r < 0.1 * s.L)
            return coherent;
        return coherent + (finite - coherent) * (s.r - 0.1 * s.L) / (0.4 * s.L);
    }
    return NAN;
}

double line_total_power(const LineSource &s, double W) { return s.discrete ? W * (s.L / s.D + 1.0) : W * s.L; }

double line_source_power(const LineSource &s, double Wt) {
    return s.discrete ? Wt / (s.L / s.D + 1.0) : Wt / s.L;
}

double line_angle_below(double r, double L, double a1_deg) {
    double a1 = a1_deg * kPi / 180.0;
    return std::atan2(r * std::tan(a1) - L, r) * 180.0 / kPi;
}

double line_angle_above(double r, double L, double a2_deg) {
    double a2 = a2_deg * kPi / 180.0;
    return std::atan2(r * std::tan(a2) + L, r) * 180.0 / kPi;
}

int field_rule(double X, double Y) {
    // A zero or infinite size or distance classifies nothing.
    if (!(X >= 0 && Y > 0 && std::isfinite(X) && std::isfinite(Y)))
        return 0;
    double XY = X * Y, XoY = X / Y;
    int rule = 0;
    if (Y < 0.5 && XY > 3) rule = 1;
    if (X > 6 && Y >= 0.5 && Y <= 2) rule = 2;
    if (XoY > 3 && Y > 2) rule = 3;
    if (XY < 1) rule = 4;
    if (Y > 2 && XY > 3 && XoY < 1) rule = 5;
    if (XY >= 1 && XY <= 3 && X <= 2) rule = 6;
    if (XoY >= 1 && XoY <= 3 && X >= 2) rule = 7;
    if (XY >= 1 && XY <= 3 && Y <= 0.5) rule = 8;
    if (X >= 2 && X <= 6 && Y >= 0.5 && Y <= 2) rule = 9;
    return rule;
}

const char *field_text(int rule) {
    switch (rule) {
    case 1:
    case 2:
    case 3:
        return "FAR FIELD";
    case 4:
        return "HYDRODYNANIC NEAR FIELD";
    case 5:
        return "GEOMETRIC NEAR FIELD";
    case 6:
        return "TRANSITION: hydrodynamic/geometric";
    case 7:
        return "TRANSITION: geometric/far field";
    case 8:
    case 9:
        return "TRANSITION: hydrodynamic/far field";
    }
    return "";
}

} // namespace sources
