// The mass-controlled path from a room or duct through a plate into a wall cavity.
#include <algorithm>

#include "junction.h"
#include "junction_types.h"
#include "radiation_coupling.h"
#include "radiation_rules.h"

namespace powerflow {

// Couples the space at position 1 to the cavity at position 3 through the plate's forced
// radiation, not its resonant motion. It picks a radiation efficiency, sets the factors between
// the two spaces, then derives the transmission coefficient from the stored factor, so that step
// must come last.
void junction_type34(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double w = omega(m), f = m.band_freq;
  clear_positions_from(m, j, g, 4);
  m.grp_result_type[j][g] = 34;
  m.grp_subtype[j][g] = 0;
  if (!group_positions_ok(m, j, g, 3)) return;
  int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2], s3 = m.grp_sub[j][g][3];
  int t1 = m.sub_type[s1];
  if (!(t1 == 14 || t1 == 15 || t1 == 16) || m.sub_type[s3] != 17 || !radiating_plate_type(m.sub_type[s2]))
    m.grp_error_code[j][g] = kGrpWrongSubsystem;
  double rho1 = m.sub_density[s1], c1 = m.sub_long_speed[s1];
  double ae = effective_wall_area(m, s2, m.grp_lin_stiffness[j][g]);
  PlateRadiation r = plate_radiation(m, s2, ae, c1);
  int method = m.jn_clf_method[j];
  double sigma = (t1 == 14 || t1 == 15) ? r.plane : method == 1 ? r.maidanik : method == 2 ? r.leppington : r.craik;
  // A user efficiency replaces the chosen one, for ducts too, and is capped: 5 becomes 3.
  if (m.sub_forced_rad_method[s2] == 4) sigma = std::min(double(m.sub_user_forced_rad_eff[s2]), 3.0);
  m.nonresonant_path[s1][s3] = m.nonresonant_path[s3][s1] = 1;
  // Position 1 must be type 14 to 16 and position 3 type 17, so equal ids occur only in a group
  // already marked wrong. Leaving here avoids coupling a subsystem to itself.
  if (s1 == s3) return;
  double ms = m.sub_surface_mass[s2], S2 = m.sub_area[s2], V3 = m.sub_volume[s3];
  if (!user_clf_given(m.grp_user_clf[j][g])) {
    double den = w * w * w * ms * ms * V3;
    // The computed factor runs from the cavity to the room, the user's from the room to the
    // cavity. At a fixed sigma, doubling the surface mass quarters it and doubling the frequency
    // divides it by eight.
    set_reciprocal_clf(m, s3, s1, den > 0 ? c1 * c1 * c1 * rho1 * rho1 * S2 * sigma / den : 0);
  } else {
    set_reciprocal_clf(m, s1, s3, m.grp_user_clf[j][g]);
  }
  double tau = S2 * c1 > 0 ? double(m.clf[s3][s1]) * 8 * kPiD * f * m.sub_volume[s1] / (S2 * c1) : 0;
  set_tau(m, s1, s3, tau);
}

}  // namespace powerflow
