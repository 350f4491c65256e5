// Two plates joined along their edges by discrete point connections.
#include <cmath>

#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

// Handles the first group only. Type codes mark the group but do not stop the calculation, and a
// later code replaces an earlier one.
void junction_type11(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double f = m.band_freq, length = m.jn_mass_or_length[j];
  m.grp_result_type[j][g] = 11;
  m.grp_subtype[j][g] = 0;
  int s[3];
  if (!open_group(m, j, g, 2, s)) return;
  int s1 = s[1], s2 = s[2];
  int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
  auto plain = [](int t) { return t == 9 || t == 10 || t == 11 || t == 21 || t == 22; };
  if (t2 == 11 || t2 == 12 || t2 == 21 || t2 == 22 || t2 == 25) m.grp_error_code[j][g] = kGrpCorrOrSandwich;
  if (!plain(t1)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  if (t1 == 12 || t1 == 25 || t2 == 12 || t2 == 25) m.grp_error_code[j][g] = kGrpSandwich;
  if (!plain(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  const LineWave w1 = plate_wave(m, s1, false), w2 = plate_wave(m, s2, false);
  // A user factor bypasses the impedances and the choice of formula below.
  if (user_clf_given(m.grp_user_clf[j][g])) {
    line_pair_user(m, s1, s2, m.grp_user_clf[j][g], w1, length);
    return;
  }
  Complex z1 = plate_bending_moment_impedance(m, s1), z2 = plate_bending_moment_impedance(m, s2);
  spring_at(m, j, g, 1, z1, true);
  spring_at(m, j, g, 2, z2, true);
  // The edges turn rather than shift, so these are moment impedances, kept in the junction's force
  // fields.
  keep_force_impedance(m, j, s1, z1);
  keep_force_impedance(m, j, s2, z2);
  double tau = pair_term(z1, z2, 0);
  double kb1 = m.sub_bend_wavenumber[s1];
  // At a wavenumber of 10 the wavelength is 0.628, so a joint of length 2 takes the point formula
  // and one of 0.5 the line rule.
  if (kb1 > 0 && length > 2 * kPiD / kb1) {
    // Longer than a bending wavelength: the point-connection formula.
    if (m.grp_point_count[j][g] == 0) m.grp_point_count[j][g] = 1;
    // A count of 0 has been written back to the model as 1. The factor grows in proportion to this
    // number.
    double N = m.grp_point_count[j][g];
    double h1 = m.sub_thickness[s1], h2 = m.sub_thickness[s2];
    double cl1 = m.sub_long_speed[s1], cl2 = m.sub_long_speed[s2];
    double r1 = m.sub_density[s1], r2 = m.sub_density[s2], a1 = m.sub_area[s1];
    double den = kPiD * 3.4641016 * f * a1 * std::pow(r1 * h1 * h1 * h1 * cl1 * cl1 + r2 * h2 * h2 * h2 * cl2 * cl2, 2);
    double eta12 = den > 0 ? 4 * N * std::pow(h1, 4) * std::pow(h2, 3) * std::pow(cl1, 3) * cl2 * cl2 * r1 * r2 / den : 0;
    // Here the factor comes first and tau is derived back from it, the reverse of the line rule
    // branch.
    set_tau(m, s1, s2, line_tau(m, s1, eta12, w1.group, length));
    set_reciprocal_clf(m, s1, s2, eta12);
  } else {
    line_pair(m, s1, s2, tau, w1, w2, length);
  }
}

}  // namespace powerflow
