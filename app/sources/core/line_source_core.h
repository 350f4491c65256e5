#pragma once

// Line sources at one frequency and the near/far-field classification of a receiver.
// Pure functions; impossible inputs (zero distance, spacing or length, equal angles)
// give non-finite values that the caller does not show.

namespace sources {

enum LineType {
    LINE_INCOHERENT = 0, // infinite line of incoherent sources
    LINE_COHERENT = 1,   // infinite coherent line
    LINE_FINITE = 2,     // finite line between the angles α1 and α2
    LINE_BLENDED = 3,    // finite line, coherent near it and finite far from it
};

struct LineSource {
    double rho = 1.206, c = 342.9, k = 1.832;
    double r = 10;           // distance from the line, m
    double D = 1;            // spacing of the discrete sources, m (1 for a continuous line)
    double L = 10;           // length of a finite line, m
    double a1 = 0, a2 = 0;   // angles to the two ends from the perpendicular, radians
    int type = LINE_INCOHERENT;
    bool discrete = false;   // discrete sources at spacing D, else a continuous line
};

// Power of one source (per metre of a continuous line) from its r.m.s. volume velocity
// q, and back: in a coherent line (type 1) the power it radiates there, rho c k q^2 / (4 D);
// otherwise the power of the source on its own, q^2 k^2 rho c / (4 pi).
double line_power(const LineSource &s, double q);
double line_strength(const LineSource &s, double W);

// p² = W · line_pressure_factor: the mean-square pressure at the receiver per watt of one
// source. The coherent line radiates the cylindrical wave (w rho q / (4 D)) H0(kr) of its
// own, so its p² tends to rho c W / (2 pi D r) far from the line. The blended line follows
// the coherent line of the same q up to r = 0.1 L, the finite line from r = 0.5 L, and moves
// between them linearly in r/L, so the pressure is continuous.
double line_pressure_factor(const LineSource &s);

// Total power of a finite line from the power of one source, and back.
double line_total_power(const LineSource &s, double W);
double line_source_power(const LineSource &s, double Wt);

// The other end's angle (degrees) of a line of length L seen from distance r: from α1,
// α2 = atan(tan α1 − L/r); from α2, α1 = atan(tan α2 + L/r).
double line_angle_below(double r, double L, double a1_deg);
double line_angle_above(double r, double L, double a2_deg);

// Field region of a receiver at distance r from a source of dimension l at wavelength λ,
// with X = 2r/l and Y = πl/λ: the rule (1 to 9) that decides the text, the last that holds,
// or 0 when none holds. Rules 1 to 3 are the far field.
int field_rule(double X, double Y);
// The text of a rule (1 to 9).
const char *field_text(int rule);

} // namespace sources
