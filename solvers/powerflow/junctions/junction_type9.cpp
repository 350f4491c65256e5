// The end of an axial beam on the wall of a thin-walled cylinder (group 1 only).
#include <cmath>

#include "junction_types.h"
#include "point_rules.h"

namespace powerflow {

// Couples the end of an axial beam to a cylinder wall by force alone. The wall impedance is built
// here from thickness, radius and ring ratio x, starting from a flat value zh that later range
// tests may replace. Both impedances pass through their springs before being recorded and combined
// with the junction's mass; a user factor skips all of this.
void junction_type9(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double w = omega(m), mass = m.jn_mass_or_length[j];
  m.grp_result_type[j][g] = 9;
  m.grp_subtype[j][g] = 0;
  int s[3];
  if (!open_group(m, j, g, 2, s)) return;
  int s1 = s[1], s2 = s[2];
  if (!(m.sub_type[s1] == 1 || m.sub_type[s1] == 2) || m.sub_type[s2] != 13)
    m.grp_error_code[j][g] = kGrpWrongSubsystem;
  if (user_clf_given(m.grp_user_clf[j][g])) {
    set_user_point_clf(m, s1, s2, m.grp_user_clf[j][g]);
    return;
  }
  Complex z1 = beam_axial_force_impedance(m, s1);
  spring_at(m, j, g, 1, z1, false);
  double h = m.sub_thickness[s2], a = m.sub_radius[s2], cl = m.sub_long_speed[s2], rho = m.sub_density[s2];
  double x = m.sub_ring_ratio[s2];
  double t = a > 0 ? 0.77 * h / a : 0;
  // At x = 0.25, zl is zh * 2 / 0.66, about 3 zh; the guard avoids dividing by a zero x.
  double zh = 2.3 * rho * cl * h * h, zl = x > 0 ? zh * std::sqrt(1 / x) / 0.66 : zh;
  Complex z2(zh, 0);
  if (x > 1.5) z2 = {zh, 0};
  if (t < x && x <= 0.600001) z2 = {zl, 0};
  if (0.6 < x && x <= 1.50001) z2 = {zl + (zh - zl) * (x - 0.6) / 1.4, 0};
  if (x <= t) {
    double v = 2 * kPiD * a * rho * h * std::sqrt(w * cl * a / 1.4142135);
    z2 = {v, v};
  }
  spring_at(m, j, g, 2, z2, false);
  keep_force_impedance(m, j, s1, z1);
  keep_force_impedance(m, j, s2, z2);
  set_tau(m, s1, s2, pair_term(z1, z2, w * mass));
  point_clf_from_tau(m, s1, s2);
}

}  // namespace powerflow
