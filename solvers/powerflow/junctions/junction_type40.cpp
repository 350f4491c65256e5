// A coupling loss factor entered by the user.
#include "junction.h"
#include "junction_types.h"
#include "line_rules.h"

namespace powerflow {

void junction_type40(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2];
  if (!valid_sub(m, s1) || !valid_sub(m, s2)) {
    m.grp_error_code[j][g] = kGrpWrongSubsystem;
    return;
  }
  if (s1 == s2) return;
  // The user gives the factor from position 1 to position 2; the reverse is what
  // reciprocity of the modal densities says, whatever kinds the two subsystems are.
  const double eta = m.grp_user_clf[j][g], L = m.jn_mass_or_length[j];
  set_reciprocal_clf(m, s1, s2, eta);
  const int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
  auto point_like = [](int t) { return (t >= 1 && t <= 6) || t == 13 || t == 14 || t == 15 || t == 18; };
  auto plate = [](int t) { return bending_plate(t) || in_plane_plate_type(t); };
  // The transmission coefficient shown for the pair: that of a point junction, or
  // of a line of length L between two plates.
  if (point_like(t1)) {
    set_tau(m, s1, s2, eta * omega(m) * m.sub_modal_density[s1]);
  } else if (plate(t1) && plate(t2)) {
    set_tau(m, s1, s2, line_tau(m, s1, eta, plate_wave(m, s1, in_plane_plate_type(t1)).group, L));
  } else {
    m.trans_coeff[s2][s1] = m.trans_coeff[s1][s2];
  }
}

}  // namespace powerflow
