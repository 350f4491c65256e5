// A coupling loss factor entered by the user.
#include "junction.h"
#include "junction_types.h"
#include "plate_sets.h"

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
  const double eta = m.grp_user_clf[j][g], f = m.band_freq, L = m.jn_mass_or_length[j], pi = kPiD;
  const double n1 = m.sub_modal_density[s1], n2 = m.sub_modal_density[s2];
  const double cb1 = m.sub_bend_speed[s1], cb2 = m.sub_bend_speed[s2];
  const double cl1 = m.sub_long_speed[s1], cl2 = m.sub_long_speed[s2], S1 = m.sub_area[s1];
  const int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
  auto point_like = [](int t) { return (t >= 1 && t <= 6) || t == 13 || t == 14 || t == 15 || t == 18; };
  auto room = [](int t) { return t == 16 || t == 17; };
  auto div = [](double a, double b) { return b != 0 ? a / b : 0.0; };
  m.clf[s1][s2] = static_cast<float>(eta);
  // Without a rule for the pair, the reverse factor follows from reciprocity.
  double reverse = div(eta * n1, n2);
  bool has_tau = false;
  double tau = 0;
  if (point_like(t1)) {
    tau = eta * omega(m) * n1;
    has_tau = true;
  } else if (bending_plate(t1) && bending_plate(t2)) {
    reverse = div(eta * n1 * cb1, n2 * cb2);
    tau = div(4 * pi * f * S1 * eta, 2 * L * cb1);
    has_tau = true;
  } else if (bending_plate(t1) && in_plane_plate_type(t2)) {
    reverse = div(eta * n1 * cb1, n2 * cl2);
    tau = div(4 * pi * f * S1 * eta, 2 * L * cb1);
    has_tau = true;
  } else if (in_plane_plate_type(t1) && bending_plate(t2)) {
    reverse = div(eta * n1 * cl1, n2 * cb2);
    tau = div(4 * pi * f * S1 * eta, L * cl1);
    has_tau = true;
  } else if (in_plane_plate_type(t1) && in_plane_plate_type(t2)) {
    reverse = div(eta * n1 * cl1, n2 * cl2);
    tau = div(4 * pi * f * S1 * eta, L * cl1);
    has_tau = true;
  } else if (room(t1) && bending_plate(t2)) {
    reverse = div(cl1 * cl1, cb2 * cb2) * div(eta * n1, n2);
  } else if (room(t1) && room(t2)) {
    reverse = div(cl1 * cl1, cl2 * cl2) * div(eta * n1, n2);
  }
  m.clf[s2][s1] = static_cast<float>(reverse);
  if (has_tau) m.trans_coeff[s1][s2] = static_cast<float>(tau);
  m.trans_coeff[s2][s1] = m.trans_coeff[s1][s2];
}

}  // namespace powerflow
