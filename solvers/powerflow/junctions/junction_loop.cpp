/*
 * Runs the operation of each junction and supplies the group checks and impedance arithmetic that
 * operations share. The loop clears the factor matrix, then finds each operation by type in one
 * table. An operation can open a group, soften its impedances with a connector spring, turn them
 * into transmission coefficients and store factors with their reciprocal partners. Results travel
 * through the model, so a group must be opened before its positions are used.
 */
#include <cmath>

#include "junction.h"
#include "junction_types.h"

namespace powerflow {

namespace {

struct Entry {
  int type;
  JunctionOp op;
};

// One row per junction type that is built; the loop finds a type's operation here.
const Entry kOps[] = {
    {1, junction_type1},   {2, junction_type2},   {3, junction_type3},   {4, junction_type4},
    {5, junction_type5},   {6, junction_type6},   {7, junction_type7},   {8, junction_type8},
    {9, junction_type9},   {10, junction_type10}, {11, junction_type11}, {12, junction_type12},
    {20, junction_type20}, {21, junction_type21}, {22, junction_type22}, {23, junction_type23},
    {24, junction_type24}, {31, junction_type31}, {32, junction_type32}, {33, junction_type33},
    {34, junction_type34}, {35, junction_type35}, {36, junction_type36}, {40, junction_type40},
};

}  // namespace

JunctionOp junction_op(int type) {
  for (const Entry& e : kOps)
    if (e.type == type) return e.op;
  return nullptr;
}

bool junction_type_known(int t) {
  // Keep these ranges in step with the table above: the loop skips a type that is missing here
  // even if it has an operation.
  return (t >= 1 && t <= 12) || (t >= 20 && t <= 24) || (t >= 31 && t <= 36) || t == 40;
}

bool group_positions_ok(Model& m, int j, int g, int npos) {
  bool ok = true;
  for (int p = 1; p <= npos; ++p)
    if (!valid_sub(m, m.grp_sub[j][g][p])) ok = false;
  if (!ok) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  return ok;
}

void clear_positions_from(Model& m, int j, int g, int first) {
  for (int p = first; p <= 5; ++p) m.grp_sub[j][g][p] = 0;
}

void refresh_wavenumbers(Model& m, int s) {
  double w = omega(m);
  // A wave a subsystem does not carry has no speed and keeps no wavenumber.
  if (m.sub_bend_speed[s] > 0) m.sub_bend_wavenumber[s] = static_cast<float>(w / m.sub_bend_speed[s]);
  if (m.sub_long_speed[s] > 0) m.sub_long_wavenumber[s] = static_cast<float>(w / m.sub_long_speed[s]);
}

// Clearing comes first, so unused positions are zero even when the group is then rejected. The
// array s needs npos + 1 entries and is left unfilled on failure.
bool open_group(Model& m, int j, int g, int npos, int* s) {
  clear_positions_from(m, j, g, npos + 1);
  if (!group_positions_ok(m, j, g, npos)) return false;
  s[0] = 0;
  for (int p = 1; p <= npos; ++p) s[p] = m.grp_sub[j][g][p];
  for (int p = 1; p <= npos; ++p) refresh_wavenumbers(m, s[p]);
  return true;
}

void keep_impedances(Model& m, int j, const int* s, int npos, const Complex* zf, const Complex* zm, bool moments) {
  for (int p = 1; p <= npos; ++p) {
    keep_force_impedance(m, j, s[p], zf[p]);
    if (moments) keep_moment_impedance(m, j, s[p], zm[p]);
  }
}

void set_tau(Model& m, int a, int b, double tau) {
  if (!valid_sub(m, a) || !valid_sub(m, b)) return;
  m.trans_coeff[a][b] = m.trans_coeff[b][a] = static_cast<float>(tau);
}

void set_reciprocal_clf(Model& m, int a, int b, double clf_ab) {
  // A subsystem is not coupled to itself, so the diagonal stays untouched.
  if (a == b || !valid_sub(m, a) || !valid_sub(m, b)) return;
  m.clf[a][b] = static_cast<float>(clf_ab);
  // With a factor of 0.01 and modal densities 2 and 5, the reverse factor is 0.004; a receiving
  // density of 0 gives 0.
  m.clf[b][a] = static_cast<float>(reciprocal_clf(clf_ab, m.sub_modal_density[a], m.sub_modal_density[b]));
}

Complex series_spring(Complex z, double w, double k) {
  // Zero impedance stays zero and avoids dividing by it. Otherwise a stiff spring changes little
  // and a soft one dominates: z = 1 with w / k = 1 gives 0.5 - 0.5i.
  if (z == Complex(0, 0)) return z;
  return 1.0 / (1.0 / z + Complex(0, w / k));
}

void apply_flexible_connector(const Model& m, int j, int g, int npos, Complex* zf, Complex* zm,
                              bool moments) {
  double w = omega(m);
  double k = m.grp_lin_stiffness[j][g], kr = m.grp_rot_stiffness[j][g];
  int at = m.grp_flex_subsystem[j][g];
  for (int p = 1; p <= npos; ++p) {
    // The connector sits at one position; a number outside 1..npos leaves the impedances as they
    // are.
    if (at != p) continue;
    if (k > 1e-5) zf[p] = series_spring(zf[p], w, k);
    if (moments && kr > 1e-5) zm[p] = series_spring(zm[p], w, kr);
  }
}

double transmission_term(double re_a, double re_b, double sum_re, double sum_im) {
  double den = sum_re * sum_re + sum_im * sum_im;
  // Written as a negation so that a NaN denominator also gives 0. Two equal real impedances of 1
  // give 4 / 4 = 1, full transmission.
  if (!(den > 0)) return 0;
  return 4 * re_a * re_b / den;
}

void junction_loop(Model& m) {
  // Operations write just their own pairs, so factors left from an earlier run would otherwise
  // survive.
  for (int a = 0; a < kS; ++a)
    for (int b = 0; b < kS; ++b) m.clf[a][b] = 0;
  for (int j = 1; j <= m.n_junctions; ++j) {
    int t = m.jn_type[j];
    // Set before the dispatch, so it also applies to junctions whose type is skipped.
    if (t < 31) m.jn_clf_method[j] = 1;
    if (!junction_type_known(t)) continue;  // computes nothing and sets no code
    if (JunctionOp op = junction_op(t)) op(m, j);
  }
}

TeeTau tee_tau(Model& m, int j, const Complex* zf, const Complex* zm, int wave_case, bool pinned, double extra_f,
               double extra_m, bool keep) {
  const bool moments = wave_case != 1;
  Complex sf = zf[1] + zf[2] + zf[3], sm = zm[1] + zm[2] + zm[3];
  // The stored sums leave out extra_f and extra_m, which enter only the denominators below.
  if (keep) keep_force_sum(m, j, sf);
  if (keep && moments) keep_moment_sum(m, j, sm);
  auto Fo = [&](int a, int b) { return transmission_term(zf[a].real(), zf[b].real(), sf.real(), sf.imag() + extra_f); };
  auto Mo = [&](int a, int b) { return transmission_term(zm[a].real(), zm[b].real(), sm.real(), sm.imag() + extra_m); };
  TeeTau t;
  if (wave_case == 1) {
    t.t12 = Fo(1, 2);
    t.t13 = Fo(1, 3);
    t.t23 = Fo(2, 3);
  } else if (wave_case == 2) {
    t.t12 = Fo(1, 2);
    // Force and moment carry power side by side, so their coefficients add; pinning removes the
    // moment share.
    t.t13 = pinned ? Fo(1, 3) : Mo(1, 3) + Fo(1, 3);
    t.t23 = Fo(2, 3);
  } else {
    t.t12 = pinned ? 0 : Mo(1, 2);
    t.t13 = pinned ? Fo(1, 3) : Mo(1, 3) + Fo(1, 3);
    t.t23 = pinned ? 0 : Mo(2, 3);
  }
  return t;
}

void fix_in_line_pair(TeeTau& t, double user_tau) {
  if (t.t13 != 0) {
    t.t12 = t.t12 * user_tau / t.t13;
    t.t23 = t.t23 * user_tau / t.t13;
  }
  // Replaced last, since both ratios need the old value. With t12 = 0.1, t13 = 0.2 and a user
  // value of 0.4, t12 becomes 0.2.
  t.t13 = user_tau;
}

}  // namespace powerflow
