// Two plates continuing each other in one plane along a line.
#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

void junction_type21(Model& m, int j) {
  const double length = m.jn_mass_or_length[j];
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    m.jn_moment_imp_sum_re[j] = m.jn_moment_imp_sum_im[j] = 0;
    int s[3];
    if (!open_group(m, j, g, 2, s)) continue;
    int s1 = s[1], s2 = s[2];
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (non_plate_type(t1) || non_plate_type(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 21;
    bool in_plane = in_plane_plate_type(t2);
    bool bend = bending_plate(t2);
    if (!in_plane && !bend) continue;
    int c = in_plane ? 1 : 2;
    m.grp_subtype[j][g] = c;
    if (c == 1 && !in_plane_plate_type(t1)) m.grp_error_code[j][g] = kGrpNotIdentical;
    if (c == 2 && in_plane_plate_type(t1)) m.grp_error_code[j][g] = kGrpNotIdentical;
    if (c == 2 && !bending_plate(t1)) m.grp_error_code[j][g] = kGrpNotIdentical;
    const LineWave w1 = keep_wave(m, s1, c == 1), w2 = keep_wave(m, s2, c == 1);
    if (user_clf_given(m.grp_user_clf[j][g])) {
      line_pair_user(m, s1, s2, m.grp_user_clf[j][g], w1, length);
      continue;
    }
    Complex zf0[3], zm0[3];
    for (int p = 1; p <= 2; ++p) {
      zf0[p] = c == 1 ? plate_in_plane_impedance(m, s[p]) : plate_bending_force_impedance(m, s[p]);
      if (c == 2) zm0[p] = plate_bending_moment_impedance(m, s[p]);
    }
    // The impedances at normal incidence are the junction's own record.
    Complex zf[3] = {zf0[0], zf0[1], zf0[2]}, zm[3] = {zm0[0], zm0[1], zm0[2]};
    apply_flexible_connector(m, j, g, 2, zf, zm, c == 2);
    keep_impedances(m, j, s, 2, zf, zm, c == 2);
    if (c == 2) force_moment_tau(m, j, zf, zm, 0, 0);
    const bool pinned = m.jn_pinned[j] != 0;
    double tau;
    if (c == 1) {
      tau = direction_average(faster_wavenumber(m, s1, s2), [&](double ky) {
        Complex f[3], mo[3];
        for (int p = 1; p <= 2; ++p) f[p] = oblique(m, s[p], Edge::InPlane, zf0[p], ky);
        apply_flexible_connector(m, j, g, 2, f, mo, false);
        return pair_term(f[1], f[2], 0);
      });
    } else {
      // Bending waves meet the joint with their force and moment together: the waves of both
      // plates solve it, a connector being an interlayer between the edges. From the faster
      // plate, whose waves of every direction reach the other.
      InLineJoint joint;
      joint.pinned = pinned;
      const int at = m.grp_flex_subsystem[j][g];
      if (at == 1 || at == 2) {
        if (m.grp_lin_stiffness[j][g] > 1e-5) joint.K = m.grp_lin_stiffness[j][g];
        if (m.grp_rot_stiffness[j][g] > 1e-5) joint.Kr = m.grp_rot_stiffness[j][g];
      }
      const bool from1 = line_factor_from_a(w1.phase, w2.phase);
      const BendingEdge e1 = bending_edge(m, s1), e2 = bending_edge(m, s2);
      const BendingEdge& src = from1 ? e1 : e2;
      const BendingEdge& dst = from1 ? e2 : e1;
      tau = direction_average(faster_wavenumber(m, s1, s2),
                              [&](double ky) { return in_line_bending(src, dst, joint, ky).transmitted; });
    }
    line_pair(m, s1, s2, tau, w1, w2, length);
  }
}

}  // namespace powerflow
