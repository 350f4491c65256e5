// Two like beams joined end to end at a point.
#include "junction_types.h"
#include "point_rules.h"

namespace powerflow {

void junction_type1(Model& m, int j) {
  const double w = omega(m), mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    // The sums are held per junction, so they are reset for each group and a skipped group does
    // not show those of the one before.
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    m.jn_moment_imp_sum_re[j] = m.jn_moment_imp_sum_im[j] = 0;
    int s[3];
    if (!open_group(m, j, g, 2, s)) continue;
    int s1 = s[1], s2 = s[2];
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    // These codes mark the group without stopping it, and the second replaces the first.
    if (t1 >= 7) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    if (t1 != t2) m.grp_error_code[j][g] = kGrpNotIdentical;
    m.grp_result_type[j][g] = 1;
    bool user = user_clf_given(m.grp_user_clf[j][g]);
    // The first beam's type picks the wave: 1 and 2 axial, 3 and 4 torsion, 5 and 6 bending. Other
    // types end with no coupling.
    int c = (t1 == 1 || t1 == 2) ? 1 : (t1 == 3 || t1 == 4) ? 2 : (t1 == 5 || t1 == 6) ? 3 : 0;
    if (c == 0) continue;
    m.grp_subtype[j][g] = c;
    if (user) {
      set_user_point_clf(m, s1, s2, m.grp_user_clf[j][g]);
      continue;
    }
    double tau = 0;
    if (c == 1 || c == 2) {
      if (c == 1 && !(t2 == 1 || t2 == 2)) m.grp_error_code[j][g] = kGrpNotIdentical;
      Complex z[3];
      for (int p = 1; p <= 2; ++p) {
        z[p] = c == 1 ? beam_axial_force_impedance(m, s[p]) : beam_torsion_impedance(m, s[p]);
        spring_at(m, j, g, p, z[p], c == 2);
        keep_force_impedance(m, j, s[p], z[p]);
      }
      // The joint's inertia opposes axial motion through its mass and twisting through mass times
      // radius squared.
      tau = pair_term(z[1], z[2], c == 1 ? w * mass : w * mass * r * r);
    } else {
      Complex zf[3], zm[3];
      for (int p = 1; p <= 2; ++p) {
        zf[p] = beam_bending_force_impedance(m, s[p]);
        zm[p] = beam_bending_moment_impedance(m, s[p]);
      }
      // The spring must act before the impedances are stored and used for tau.
      apply_flexible_connector(m, j, g, 2, zf, zm, true);
      keep_impedances(m, j, s, 2, zf, zm, true);
      tau = force_moment_tau(m, j, zf, zm, w * mass, w * mass * r * r);
    }
    // Must come first: point_clf_from_tau is handed no coefficient of its own.
    set_tau(m, s1, s2, tau);
    point_clf_from_tau(m, s1, s2);
  }
}

}  // namespace powerflow
