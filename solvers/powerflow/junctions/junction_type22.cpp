// Two plates meeting at right angles along a line (a corner).
#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

void junction_type22(Model& m, int j) {
  const double length = m.jn_mass_or_length[j];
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
    const LineWave w1 = keep_wave(m, s1, in1), w2 = keep_wave(m, s2, in2);
    if (user_clf_given(m.grp_user_clf[j][g])) {
      line_pair_user(m, s1, s2, m.grp_user_clf[j][g], w1, length);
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
    if (c == 3 && m.jn_pinned[j] != 0) {
      line_pair(m, s1, s2, 0, w1, w2, length);
      continue;
    }
    // At the corner each plate in bending meets the other's in-plane stiffness: its edge
    // turns but does not move (c = 3), or carries its force into the other's plane.
    auto edge = [&](bool in) { return in ? Edge::InPlane : c == 3 ? Edge::PinnedMoment : Edge::Force; };
    const Complex z10 = in1 ? plate_in_plane_impedance(m, s1) : c == 3 ? plate_bending_moment_impedance(m, s1)
                                                                        : plate_bending_force_impedance(m, s1);
    const Complex z20 = in2 ? plate_in_plane_impedance(m, s2) : c == 3 ? plate_bending_moment_impedance(m, s2)
                                                                        : plate_bending_force_impedance(m, s2);
    double tau = direction_average(faster_wavenumber(m, s1, s2), [&](double ky) {
      Complex a = oblique(m, s1, edge(in1), z10, ky), b = oblique(m, s2, edge(in2), z20, ky);
      spring_at(m, j, g, 1, a, c == 3);
      spring_at(m, j, g, 2, b, c == 3);
      return pair_term(a, b, 0);
    });
    line_pair(m, s1, s2, tau, w1, w2, length);
  }
}

}  // namespace powerflow
