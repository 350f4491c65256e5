// Two beams joined at a point at right angles.
#include "junction_types.h"
#include "point_rules.h"

namespace powerflow {

// Makes two passes over the groups: the first stores a transmission coefficient for each accepted
// pair of beams, the second turns it into coupling factors or writes the user's factor directly.
// The ids in p1 and p2 link the passes. Forces couple an axial beam to a bending one; moments
// couple two bending beams.
void junction_type2(Model& m, int j) {
  const double w = omega(m), mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  int p1[kG] = {}, p2[kG] = {};
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    int s[3];
    if (!open_group(m, j, g, 2, s)) continue;
    int s1 = s[1], s2 = s[2];
    p1[g] = s1;
    p2[g] = s2;
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (t1 >= 7 || t2 >= 7 || !(t1 == 5 || t1 == 6)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 2;
    bool user = user_clf_given(m.grp_user_clf[j][g]);
    // The user's factor restated as a coefficient through the modal density of s1: a factor of
    // 0.002 at w = 1000 with a density of 0.05 gives 0.1.
    double eta_tau = m.grp_user_clf[j][g] * w * m.sub_modal_density[s1];
    // The computed coefficient of one case: forces, or moments when rotational.
    auto computed = [&](Complex z1, Complex z2, bool rotational) {
      spring_at(m, j, g, 1, z1, rotational);
      spring_at(m, j, g, 2, z2, rotational);
      keep_force_impedance(m, j, s1, z1);
      keep_force_impedance(m, j, s2, z2);
      keep_force_sum(m, j, z1 + z2);
      return pair_term(z1, z2, rotational ? w * mass * r * r : w * mass);
    };
    // Cases run in order; a later one that applies overwrites the earlier.
    if (t2 == 1 || t2 == 2) {
      m.grp_subtype[j][g] = 1;
      double tau = eta_tau;
      if (!user) tau = computed(beam_bending_force_impedance(m, s1), beam_axial_force_impedance(m, s2), false);
      set_tau(m, s1, s2, tau);
    }
    if (t1 == 1 || t1 == 2) {
      m.grp_subtype[j][g] = 2;
      double tau = eta_tau;
      if (!user) tau = computed(beam_axial_force_impedance(m, s1), beam_bending_force_impedance(m, s2), false);
      set_tau(m, s1, s2, tau);
    }
    if ((t1 == 5 || t1 == 6) && (t2 == 5 || t2 == 6)) {
      m.grp_subtype[j][g] = 3;
      double tau = eta_tau;
      // Two bending beams pass their waves on by moment alone here, and a pin carries none, so the
      // coefficient is zero. A user factor takes precedence over the pin.
      if (!user && m.jn_pinned[j] != 0) {
        tau = 0;
      } else if (!user) {
        tau = computed(beam_bending_moment_impedance(m, s1), beam_bending_moment_impedance(m, s2), true);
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
