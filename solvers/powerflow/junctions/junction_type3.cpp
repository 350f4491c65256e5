// Point junction of three beams: positions 1 and 3 in line, 2 at right angles.
#include "junction_types.h"
#include "point_rules.h"

namespace powerflow {

namespace {

// Sorts each group by the wave types of its beams, builds the impedances that case needs, and
// stores a transmission coefficient for the three pairs. A last loop turns the coefficients into
// coupling factors, using the positions saved in pos. User factors take the same route: they
// become a coefficient first and are converted back at the end.
bool axial(int t) { return t == 1 || t == 2; }
bool bending(int t) { return t == 5 || t == 6; }

}  // namespace

void junction_type3(Model& m, int j) {
  const double w = omega(m);
  const double mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  const bool pinned = m.jn_pinned[j] != 0;
  int pos[kG][4] = {};
  int used = 0;
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    m.jn_moment_imp_sum_re[j] = m.jn_moment_imp_sum_im[j] = 0;
    // Counted before the group is checked, so used stays equal to g and a rejected group keeps its
    // own row of zeros in pos.
    ++used;
    int s[4];
    if (!open_group(m, j, g, 3, s)) continue;
    for (int p = 1; p <= 3; ++p) pos[used][p] = s[p];

    int t1 = m.sub_type[s[1]], t2 = m.sub_type[s[2]], t3 = m.sub_type[s[3]];
    bool bad = t1 >= 7 || t2 >= 7 || t3 >= 7 || t1 != t3 || !(axial(t1) || bending(t1)) ||
               !(axial(t2) || bending(t2)) || (axial(t1) && axial(t2));
    if (bad) m.grp_error_code[j][g] = kGrpWrongSubsystem;

    // Case 1 is an axial through beam, case 2 a bending through beam with an axial branch, case 3
    // bending in all three. A group marked wrong still gets a case when its types fit one, for
    // example when only t3 differs.
    int wave_case = axial(t1) ? 1 : (bending(t1) && axial(t2)) ? 2 : (bending(t1) && bending(t2)) ? 3 : 0;
    m.grp_result_type[j][g] = 3;
    if (wave_case == 0) continue;
    m.grp_subtype[j][g] = wave_case;

    Complex zf[4], zm[4];
    bool moments = wave_case != 1;
    // Along the through beam's axis the branch answers in bending, so only forces count. In the
    // other cases the branch answers the through beam's force axially, and all three beams also
    // share a moment.
    if (wave_case == 1) {
      zf[1] = beam_axial_force_impedance(m, s[1]);
      zf[3] = beam_axial_force_impedance(m, s[3]);
      zf[2] = beam_bending_force_impedance(m, s[2]);
    } else {
      for (int p : {1, 3}) {
        zf[p] = beam_bending_force_impedance(m, s[p]);
        zm[p] = beam_bending_moment_impedance(m, s[p]);
      }
      zf[2] = beam_axial_force_impedance(m, s[2]);
      zm[2] = beam_bending_moment_impedance(m, s[2]);
    }
    apply_flexible_connector(m, j, g, 3, zf, zm, moments);
    keep_impedances(m, j, s, 3, zf, zm, moments);

    TeeTau t;
    bool user = user_clf_given(m.grp_user_clf[j][g]);
    double x_user = m.grp_user_clf[j][g] * w * m.sub_modal_density[s[1]];
    if (user && wave_case == 1) {
      // The pairs differ only by the real parts of their impedances, so the others follow from the
      // user's pair by ratio. With x_user = 0.2 and real parts 1 for position 2 and 4 for position
      // 3, t12 is 0.05.
      t.t13 = x_user;
      t.t12 = zf[3].real() != 0 ? x_user * zf[2].real() / zf[3].real() : 0;
      t.t23 = zf[1].real() != 0 ? x_user * zf[2].real() / zf[1].real() : 0;
    } else {
      t = tee_tau(m, j, zf, zm, wave_case, pinned, w * mass, w * mass * r * r);
      // The user value fixes the pair of positions 1 and 3; the others keep
      // their computed ratio to it.
      if (user) fix_in_line_pair(t, x_user);
    }
    set_tau(m, s[1], s[2], t.t12);
    set_tau(m, s[1], s[3], t.t13);
    set_tau(m, s[2], s[3], t.t23);
  }
  for (int k = 1; k <= used; ++k) {
    point_clf_from_tau(m, pos[k][1], pos[k][2]);
    point_clf_from_tau(m, pos[k][1], pos[k][3]);
    point_clf_from_tau(m, pos[k][2], pos[k][3]);
  }
}

}  // namespace powerflow
