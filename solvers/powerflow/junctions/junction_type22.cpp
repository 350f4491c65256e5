// Two plates meeting at right angles along a line (a corner).
#include <cmath>

#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

void junction_type22(Model& m, int j) {
  const double length = m.jn_mass_or_length[j], f = m.band_freq;
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    int s[3];
    if (!open_group(m, j, g, 2, s)) continue;
    int s1 = s[1], s2 = s[2];
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (non_plate_type(t1) || non_plate_type(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 22;
    int c = in_plane_plate_type(t2) ? 1 : in_plane_plate_type(t1) ? 2 : 3;
    m.grp_subtype[j][g] = c;
    // The plate in bending at the corner carries its transverse force in the
    // other plate's plane.
    bool in1 = c == 2, in2 = c == 1;
    double c1 = keep_group_speed(m, s1, in1), c2 = keep_group_speed(m, s2, in2);
    if (user_clf_given(m.grp_user_clf[j][g])) {
      line_pair_user(m, s1, s2, m.grp_user_clf[j][g], c1, c2, length);
      continue;
    }
    Complex z1, z2;
    if (c == 3) {
      z1 = plate_bending_moment_impedance(m, s1);
      z2 = plate_bending_moment_impedance(m, s2);
      spring_at(m, j, g, 1, z1, true);
      spring_at(m, j, g, 2, z2, true);
    } else {
      z1 = in1 ? plate_in_plane_impedance(m, s1) : plate_bending_force_impedance(m, s1);
      z2 = in2 ? plate_in_plane_impedance(m, s2) : plate_bending_force_impedance(m, s2);
      spring_at(m, j, g, 1, z1, false);
      spring_at(m, j, g, 2, z2, false);
    }
    keep_force_impedance(m, j, s1, z1);
    keep_force_impedance(m, j, s2, z2);
    keep_force_sum(m, j, z1 + z2);
    double tau = (c == 3 && m.jn_pinned[j] != 0) ? 0 : pair_term(z1, z2, 0);
    if (c != 3) {
      line_pair(m, s1, s2, tau, c1, c2, length);
      continue;
    }
    // Moment-only corner: the effective coupling length of the two wavefields.
    set_tau(m, s1, s2, tau);
    double k1 = std::pow(double(m.sub_bend_wavenumber[s1]), 4), k2 = std::pow(double(m.sub_bend_wavenumber[s2]), 4);
    double phi = (k1 + k2) > 0 ? (length / 4) * std::pow(k1 * k2 / (k1 + k2), 0.25) : 0;
    double n1 = m.sub_modal_density[s1], n2 = m.sub_modal_density[s2];
    double sa = m.sub_area[s1], sb = m.sub_area[s2];
    if (s1 == s2) continue;
    if (n1 > 0 && sa > 0) m.clf[s1][s2] = static_cast<float>(tau * phi / (2 * kPiD * n1) * length / (4 * kPiD * f * sa));
    if (n2 > 0 && sb > 0) m.clf[s2][s1] = static_cast<float>(tau * phi / (2 * kPiD * n2) * length / (4 * kPiD * f * sb));
  }
}

}  // namespace powerflow
