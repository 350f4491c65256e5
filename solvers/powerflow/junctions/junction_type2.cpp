// Two beams joined at a point at right angles.
#include "junction_types.h"
#include "point_rules.h"

namespace powerflow {

void junction_type2(Model& m, int j) {
  const double w = omega(m), mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  int p1[kG] = {}, p2[kG] = {};
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    clear_positions_from(m, j, g, 3);
    if (!group_positions_ok(m, j, g, 2)) continue;
    int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2];
    p1[g] = s1;
    p2[g] = s2;
    refresh_wavenumbers(m, s1);
    refresh_wavenumbers(m, s2);
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (t1 >= 7 || t2 >= 7 || !(t1 == 5 || t1 == 6)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 2;
    bool user = user_clf_given(m.grp_user_clf[j][g]);
    double eta_tau = m.grp_user_clf[j][g] * w * m.sub_modal_density[s1];
    auto store = [&](Complex z1, Complex z2) {
      m.jn_force_imp_re[j][s1] = static_cast<float>(z1.real());
      m.jn_force_imp_im[j][s1] = static_cast<float>(z1.imag());
      m.jn_force_imp_re[j][s2] = static_cast<float>(z2.real());
      m.jn_force_imp_im[j][s2] = static_cast<float>(z2.imag());
      Complex sum = z1 + z2;
      m.jn_force_imp_sum_re[j] = static_cast<float>(sum.real());
      m.jn_force_imp_sum_im[j] = static_cast<float>(sum.imag());
    };
    // Cases run in order; a later one that applies overwrites the earlier.
    if (t2 == 1 || t2 == 2) {
      m.grp_subtype[j][g] = 1;
      double tau = eta_tau;
      if (!user) {
        Complex z1 = beam_bending_force_impedance(m, s1), z2 = beam_axial_force_impedance(m, s2);
        spring_at(m, j, g, 1, z1, false);
        spring_at(m, j, g, 2, z2, false);
        store(z1, z2);
        tau = pair_term(z1, z2, w * mass);
      }
      set_tau(m, s1, s2, tau);
    }
    if (t1 == 1 || t1 == 2) {
      m.grp_subtype[j][g] = 2;
      double tau = eta_tau;
      if (!user) {
        Complex z1 = beam_axial_force_impedance(m, s1), z2 = beam_bending_force_impedance(m, s2);
        spring_at(m, j, g, 1, z1, false);
        spring_at(m, j, g, 2, z2, false);
        store(z1, z2);
        tau = pair_term(z1, z2, w * mass);
      }
      set_tau(m, s1, s2, tau);
    }
    if ((t1 == 5 || t1 == 6) && (t2 == 5 || t2 == 6)) {
      m.grp_subtype[j][g] = 3;
      double tau = eta_tau;
      if (!user && m.jn_pinned[j] != 0) {
        tau = 0;
      } else if (!user) {
        Complex z1 = beam_bending_moment_impedance(m, s1), z2 = beam_bending_moment_impedance(m, s2);
        spring_at(m, j, g, 1, z1, true);
        spring_at(m, j, g, 2, z2, true);
        store(z1, z2);
        tau = pair_term(z1, z2, w * mass * r * r);
      }
      set_tau(m, s1, s2, tau);
    }
  }
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    if (user_clf_given(m.grp_user_clf[j][g])) set_user_point_clf(m, p1[g], p2[g], m.grp_user_clf[j][g]);
    else point_clf_from_tau(m, p1[g], p2[g]);
  }
}

}  // namespace powerflow
