// Two plates continuing each other in one plane along a line.
#include <algorithm>

#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

void junction_type21(Model& m, int j) {
  const double length = m.jn_mass_or_length[j];
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    m.jn_moment_imp_sum_re[j] = m.jn_moment_imp_sum_im[j] = 0;
    clear_positions_from(m, j, g, 3);
    if (!group_positions_ok(m, j, g, 2)) continue;
    int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2];
    refresh_wavenumbers(m, s1);
    refresh_wavenumbers(m, s2);
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    auto bad = [](int t) { return t < 7 || (t >= 13 && t <= 18); };
    if (bad(t1) || bad(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 21;
    bool in_plane = in_plane_plate(t2);
    bool bend = t2 == 9 || t2 == 10 || t2 == 11 || t2 == 12 || t2 == 21 || t2 == 22 || t2 == 25;
    if (!in_plane && !bend) continue;
    int c = in_plane ? 1 : 2;
    m.grp_subtype[j][g] = c;
    if (c == 1 && !in_plane_plate(t1)) m.grp_error_code[j][g] = kGrpNotIdentical;
    if (c == 2 && in_plane_plate(t1)) m.grp_error_code[j][g] = kGrpNotIdentical;
    if (c == 2 && !(t1 == 9 || t1 == 10 || t1 == 11 || t1 == 12 || t1 == 21 || t1 == 22 || t1 == 25))
      m.grp_error_code[j][g] = kGrpNotIdentical;
    double c1 = plate_group_speed(m, s1, c == 1), c2 = plate_group_speed(m, s2, c == 1);
    m.sub_group_speed[s1] = static_cast<float>(c1);
    m.sub_group_speed[s2] = static_cast<float>(c2);
    if (user_clf_given(m.grp_user_clf[j][g])) {
      line_pair_user(m, s1, s2, m.grp_user_clf[j][g], c1, c2, length);
      continue;
    }
    Complex zf[3], zm[3];
    int s[3] = {0, s1, s2};
    for (int p = 1; p <= 2; ++p) {
      zf[p] = c == 1 ? plate_in_plane_impedance(m, s[p]) : plate_bending_force_impedance(m, s[p]);
      if (c == 2) zm[p] = plate_bending_moment_impedance(m, s[p]);
    }
    apply_flexible_connector(m, j, g, 2, zf, zm, c == 2);
    for (int p = 1; p <= 2; ++p) {
      m.jn_force_imp_re[j][s[p]] = static_cast<float>(zf[p].real());
      m.jn_force_imp_im[j][s[p]] = static_cast<float>(zf[p].imag());
      if (c == 2) {
        m.jn_moment_imp_re[j][s[p]] = static_cast<float>(zm[p].real());
        m.jn_moment_imp_im[j][s[p]] = static_cast<float>(zm[p].imag());
      }
    }
    double tau = pair_term(zf[1], zf[2], 0);
    if (c == 2) {
      Complex sf = zf[1] + zf[2], sm = zm[1] + zm[2];
      m.jn_force_imp_sum_re[j] = static_cast<float>(sf.real());
      m.jn_force_imp_sum_im[j] = static_cast<float>(sf.imag());
      m.jn_moment_imp_sum_re[j] = static_cast<float>(sm.real());
      m.jn_moment_imp_sum_im[j] = static_cast<float>(sm.imag());
      if (m.jn_pinned[j] == 0) tau += pair_term(zm[1], zm[2], 0);
      tau = std::min(tau, 1.0);
    }
    line_pair(m, s1, s2, tau, c1, c2, length);
  }
}

}  // namespace powerflow
