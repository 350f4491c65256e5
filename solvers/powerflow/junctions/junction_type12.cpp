// Two plates joined in line along their edges (positions 1 and 3).
#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

void junction_type12(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double length = m.jn_mass_or_length[j];
  clear_positions_from(m, j, g, 4);
  m.grp_result_type[j][g] = 12;
  m.grp_subtype[j][g] = 0;
  int s1 = m.grp_sub[j][g][1], s3 = m.grp_sub[j][g][3];
  if (!valid_sub(m, s1) || !valid_sub(m, s3)) {
    m.grp_error_code[j][g] = kGrpWrongSubsystem;
    return;
  }
  refresh_wavenumbers(m, s1);
  refresh_wavenumbers(m, s3);
  auto plate = [](int t) { return t == 9 || t == 10 || t == 11 || t == 21 || t == 22 || t == 12 || t == 25; };
  if (!plate(m.sub_type[s1]) || !plate(m.sub_type[s3])) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  const LineWave w1 = plate_wave(m, s1, false), w3 = plate_wave(m, s3, false);
  if (user_clf_given(m.grp_user_clf[j][g])) {
    line_pair_user(m, s1, s3, m.grp_user_clf[j][g], w1, length);
    return;
  }
  const Complex z10 = plate_bending_force_impedance(m, s1), z30 = plate_bending_force_impedance(m, s3);
  Complex z1 = z10, z3 = z30;
  spring_at(m, j, g, 1, z1, false);
  spring_at(m, j, g, 2, z3, false);
  keep_force_impedance(m, j, s1, z1);
  keep_force_impedance(m, j, s3, z3);
  // The edges share their shear force and turn freely, like a hinge; they share their
  // displacement too unless a connector's spring sits between them. The waves of both plates
  // solve it, from the faster plate, whose waves of every direction reach the other.
  InLineJoint hinge;
  hinge.pinned = true;
  const int at = m.grp_flex_subsystem[j][g];
  if ((at == 1 || at == 2) && m.grp_lin_stiffness[j][g] > 1e-5) hinge.K = m.grp_lin_stiffness[j][g];
  const bool from1 = line_factor_from_a(w1.phase, w3.phase);
  const BendingEdge e1 = bending_edge(m, s1), e3 = bending_edge(m, s3);
  const double faster = from1 ? w1.phase : w3.phase;
  double tau = direction_average(faster > 0 ? omega(m) / faster : 0.0, [&](double ky) {
    return in_line_bending(from1 ? e1 : e3, from1 ? e3 : e1, hinge, ky).transmitted;
  });
  line_pair(m, s1, s3, tau, w1, w3, length);
}

}  // namespace powerflow
