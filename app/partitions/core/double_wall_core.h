#pragma once

// Numeric core of the double-wall calculator (calculator 2): two leaves over an air
// cavity, optionally joined by studs, by Sharp's design curve, Davy's model with stud
// compliance and stud-path transmission, and the EN 12354-1 increase in Rw. Inputs are
// the single-precision values of the controls; the arithmetic is double.

#include "app/partitions/core/partition_core.h"

#include <string>

namespace double_wall_core {

using partition_core::Leaf;
using partition_core::PanelProps;

enum Method { SHARP = 1, DAVY = 2, EN12354 = 3 };

struct DoubleWallInput {
    Leaf leaf[2];             // leaf 1, leaf 2 as entered
    float a = 10, b = 10;     // panel length and width, m
    float cavity = 100;       // cavity depth, mm
    float stud_spacing = 600; // mm
    float stud_size = 90;     // stud dimension of the compliance regression
    float f_bending = 1000;   // frequency of the reported bending-wave speed, Hz
    float compliance_value = 0; // typed stud compliance, m2/N (type 2)
    int compliance_type = 0;    // 0 rigid, 1 1e-8, 2 typed, 3 to 7 regression x factor
    int connection_type = 0;    // Sharp: 0 to 7; Davy: support type 0 to 3
    int cavity_option = 1;      // 1: absorbent in the cavity
    double c = 342.9, rho = 1.206, rho_c = 415;
};

// The message refusing inputs the method cannot compute, or "".
std::string refusal(const DoubleWallInput &in, int method);

// Leaf properties of both leaves as entered (before any exchange).
struct Leaves {
    PanelProps p[2];
};
Leaves leaves(const DoubleWallInput &in);

struct SharpResult {
    Leaves leaves;
    double f0 = 0, fl = 0;
    double tl1 = 0, tl2 = 0; // TL at the lower and the upper critical frequency
    float tl[27] = {};
    float curve_x[30] = {}, curve_y[30] = {}; // bands and corners A, B, D, sorted
};
SharpResult sharp(const DoubleWallInput &in);

struct DavyResult {
    Leaves leaves;
    double f0 = 0, fl = 0;
    double tl1 = 0, tl2 = 0;
    float tl[27] = {};
    float compliance[27] = {}; // stud compliance of each band, m2/N
};
DavyResult davy(const DoubleWallInput &in);

// Transmission coefficient of the stud path (support type 0, 2 line; 1, 3 point).
double stud_path(double f, double m1, double m2, double fc1, double fc2, double C, double s1,
                 double s2, double eta1, double eta2, double s, int type, double c, double rho,
                 double area);

// Mass-air-mass resonance of two leaves over the stud bays (Davy); tends to the classical
// one as the spacing grows.
double davy_resonance(const PanelProps &p1, const PanelProps &p2, double cavity_m, double s,
                      float stud_size, double c, double rho);

struct En12354Result {
    Leaves leaves;
    double f0 = 0;
    float curve[2][27] = {}; // single-leaf curves
    float rw1 = 0, rw2 = 0, rws = 0, delta = 0, rw = 0;
};
En12354Result en12354(const DoubleWallInput &in);

// The increase in Rw of a double wall over its heavier leaf (rated rws) for a
// mass-air-mass resonance f0, rounded.
float rw_increase(double f0, float rws);

} // namespace double_wall_core
