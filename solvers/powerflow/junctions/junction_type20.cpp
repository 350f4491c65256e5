// Two one-dimensional ducts joined end to end (a change of cross-section).
#include "junction_types.h"
#include "point_rules.h"

namespace powerflow {

// Treats each duct as an admittance, area over density times sound speed, and gets the
// transmission from how well the two match. A user factor is written at once and skips the
// admittances and the coefficient.
void junction_type20(Model& m, int j) {
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    clear_positions_from(m, j, g, 3);
    m.grp_result_type[j][g] = 20;
    if (!group_positions_ok(m, j, g, 2)) continue;
    int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2];
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (!(t1 == 14 || t1 == 15) || !(t2 == 14 || t2 == 15)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    bool both_semi = t1 == 15 && t2 == 15;
    m.grp_subtype[j][g] = both_semi ? 1 : 2;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_user_point_clf(m, s1, s2, m.grp_user_clf[j][g]);
      continue;
    }
    auto admittance = [&](int s) {
      double rc = double(m.sub_density[s]) * m.sub_long_speed[s];
      double y = rc > 0 ? m.sub_area[s] / rc : 0;
      // An infinite duct continues on both sides of the joint.
      if (!both_semi && m.sub_type[s] == 14) y /= 2;
      return y;
    };
    double y1 = admittance(s1), y2 = admittance(s2);
    // The force impedance fields hold admittances for this junction, so their values do not
    // compare with those of the beam and plate junctions.
    m.jn_force_imp_re[j][s1] = static_cast<float>(y1);
    m.jn_force_imp_re[j][s2] = static_cast<float>(y2);
    m.jn_force_imp_im[j][s1] = m.jn_force_imp_im[j][s2] = 0;
    m.jn_force_imp_sum_re[j] = static_cast<float>(y1 + y2);
    // Equal admittances give 1, full transmission; 1 and 3 give 12 / 16 = 0.75. Two zero
    // admittances give 0 instead of a division by zero.
    double tau = (y1 + y2) > 0 ? 4 * y1 * y2 / ((y1 + y2) * (y1 + y2)) : 0;
    set_tau(m, s1, s2, tau);
    point_clf_from_tau(m, s1, s2);
  }
}

}  // namespace powerflow
