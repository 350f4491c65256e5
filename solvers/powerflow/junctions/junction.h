// The junction loop and what every junction-type operation shares.
#pragma once

#include <complex>

#include "model.h"

namespace powerflow {

// One junction type: computes every group of junction j.
using JunctionOp = void (*)(Model& m, int j);

// The operation of a junction type; nullptr when the type computes nothing.
JunctionOp junction_op(int type);
// True for a type number the junction file may name (1-12, 20-24, 31-36, 40).
bool junction_type_known(int type);

void junction_loop(Model& m);

// A user coupling loss factor is in force above this value.
constexpr float kUserClfThreshold = 1.1e-10f;
inline bool user_clf_given(float v) { return v > kUserClfThreshold; }

// Checks that positions 1..npos of group (j, g) name subsystems of the model;
// otherwise marks the group with code 1 and returns false (the group is skipped).
bool group_positions_ok(Model& m, int j, int g, int npos);

// Clears the positions a type does not use.
void clear_positions_from(Model& m, int j, int g, int first);

// Recomputes the bending and longitudinal wavenumbers of subsystem s.
void refresh_wavenumbers(Model& m, int s);

using Complex = std::complex<double>;

// Series spring between a subsystem and the junction: 1 / (1/Z + i w / K).
Complex series_spring(Complex z, double w, double k);

// The flexible connector of group (j, g) applied to the impedances of the
// positions (index 1..npos); moments only when `moments` is set.
void apply_flexible_connector(const Model& m, int j, int g, int npos, Complex* zf, Complex* zm,
                              bool moments);

// 4 Re a Re b / |sum + i extra|^2, 0 when the denominator vanishes.
double transmission_term(double re_a, double re_b, double sum_re, double sum_im);

}  // namespace powerflow
