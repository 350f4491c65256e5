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

// Opens group (j, g) of a type that uses positions 1..npos: clears the others,
// checks the used ones (false: the group is skipped), copies their subsystems
// to s[1..npos] (s[0] = 0) and refreshes their wavenumbers.
bool open_group(Model& m, int j, int g, int npos, int* s);

// Both orders of trans_coeff.
void set_tau(Model& m, int a, int b, double tau);

// The factor from a to b and the reverse one that reciprocity gives it,
// n_a clf(a, b) = n_b clf(b, a): the power that the pair exchanges then depends
// only on the difference of their modal energies.
void set_reciprocal_clf(Model& m, int a, int b, double clf_ab);

// The reverse factor of eta from a subsystem of modal density na to one of nb.
inline double reciprocal_clf(double eta, double na, double nb) { return nb > 0 ? eta * na / nb : 0.0; }

using Complex = std::complex<double>;

// The junction's own copy of an impedance of subsystem s, and of the sums.
inline void keep_force_impedance(Model& m, int j, int s, Complex z) {
  m.jn_force_imp_re[j][s] = static_cast<float>(z.real());
  m.jn_force_imp_im[j][s] = static_cast<float>(z.imag());
}
inline void keep_moment_impedance(Model& m, int j, int s, Complex z) {
  m.jn_moment_imp_re[j][s] = static_cast<float>(z.real());
  m.jn_moment_imp_im[j][s] = static_cast<float>(z.imag());
}
inline void keep_force_sum(Model& m, int j, Complex z) {
  m.jn_force_imp_sum_re[j] = static_cast<float>(z.real());
  m.jn_force_imp_sum_im[j] = static_cast<float>(z.imag());
}
inline void keep_moment_sum(Model& m, int j, Complex z) {
  m.jn_moment_imp_sum_re[j] = static_cast<float>(z.real());
  m.jn_moment_imp_sum_im[j] = static_cast<float>(z.imag());
}

// The force impedances of positions 1..npos (subsystems s[p]), and their
// moment impedances when `moments` is set.
void keep_impedances(Model& m, int j, const int* s, int npos, const Complex* zf, const Complex* zm, bool moments);

// Series spring between a subsystem and the junction: 1 / (1/Z + i w / K).
Complex series_spring(Complex z, double w, double k);

// The flexible connector of group (j, g) applied to the impedances of the
// positions (index 1..npos); moments only when `moments` is set.
void apply_flexible_connector(const Model& m, int j, int g, int npos, Complex* zf, Complex* zm,
                              bool moments);

// 4 Re a Re b / |sum + i extra|^2, 0 when the denominator vanishes.
double transmission_term(double re_a, double re_b, double sum_re, double sum_im);

// Transmission coefficients of the pairs of a T: positions 1 and 3 in line,
// 2 across them.
struct TeeTau {
  double t12 = 0, t13 = 0, t23 = 0;
};

// The T of impedances zf, zm (index 1..3) in wave case 1 (forces only), 2 (the
// in-line pair also carries the moment) or 3 (moments, and the in-line force);
// a pinned joint passes no moment. extra_f and extra_m are added to the
// imaginary parts of the force and moment sums, which the junction keeps unless
// `keep` is false.
TeeTau tee_tau(Model& m, int j, const Complex* zf, const Complex* zm, int wave_case, bool pinned, double extra_f,
               double extra_m, bool keep = true);

// A user coefficient fixes the in-line pair; the others keep their ratio to it.
void fix_in_line_pair(TeeTau& t, double user_tau);

}  // namespace powerflow
