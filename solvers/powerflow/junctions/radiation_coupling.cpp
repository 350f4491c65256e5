/*
 * Couples a plate to the acoustic space it faces. It picks one efficiency from plate_radiation by
 * space type and method, turns it into loss factors in both directions, and stores the matching
 * transmission coefficient. A wrong subsystem type sets an error code but does not stop the
 * calculation.
 */
#include "radiation_coupling.h"

#include <algorithm>

#include "junction.h"
#include "radiation_rules.h"

namespace powerflow {

bool radiating_plate_type(int t) {
  return !(t <= 8 || t == 19 || t == 20 || t == 23 || t == 24 || (t >= 13 && t <= 18));
}

void plate_to_space(Model& m, int j, int type) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double w = omega(m);
  clear_positions_from(m, j, g, 3);
  m.grp_result_type[j][g] = type;
  m.grp_subtype[j][g] = 0;
  if (!group_positions_ok(m, j, g, 2)) return;
  int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2];
  int t1 = m.sub_type[s1];
  bool space_ok = type == 31 ? (t1 == 14 || t1 == 15 || t1 == 16) : t1 == 17;
  if (!space_ok || !radiating_plate_type(m.sub_type[s2])) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  double rho1 = m.sub_density[s1], c1 = m.sub_long_speed[s1];
  double ae = effective_wall_area(m, s2, m.grp_lin_stiffness[j][g]);
  PlateRadiation r = plate_radiation(m, s2, ae, c1);
  int method = m.jn_clf_method[j];
  double sigma;
  if (type == 31) sigma = t1 != 16 ? r.plane : method == 2 ? r.fahy : r.lyon;
  else sigma = t1 != 17 ? r.plane : method == 1 ? r.maidanik : method == 2 ? r.leppington : r.craik;
  // A user efficiency replaces the computed one; the limit of 3 is applied to it for type 31 only.
  if (m.sub_forced_rad_method[s2] == 4) {
    sigma = m.sub_user_forced_rad_eff[s2];
    if (type == 31) sigma = std::min(sigma, 3.0);
  }
  double ms = m.sub_surface_mass[s2];
  if (s1 == s2) return;
  // The plate loses rho c sigma / (w m'') of its energy per radian into the space;
  // the space gives back what reciprocity of the modal densities says.
  if (!user_clf_given(m.grp_user_clf[j][g]))
    set_reciprocal_clf(m, s2, s1, ms > 0 ? rho1 * c1 * sigma / (w * ms) : 0);
  else
    set_reciprocal_clf(m, s1, s2, m.grp_user_clf[j][g]);
  // A user value runs from space to plate, a computed one from plate to space. Reading back the
  // plate-to-space factor serves both, and for a computed one it returns sigma.
  double tau = rho1 * c1 > 0 ? double(m.clf[s2][s1]) * w * ms / (rho1 * c1) : 0;
  set_tau(m, s1, s2, tau);
}

}  // namespace powerflow
