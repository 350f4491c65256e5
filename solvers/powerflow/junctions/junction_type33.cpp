// The direct, mass-controlled path through a single partition between two spaces.
#include <cmath>

#include "junction.h"
#include "junction_types.h"
#include "radiation_coupling.h"
#include "radiation_rules.h"

namespace powerflow {

// Links the spaces at positions 1 and 3 directly, with the plate at position 2 supplying only its
// mass, area and frequency limits. The coefficient and the coupling factor are two forms of one
// quantity: a computed group goes from tau to c13, a user group from c13 back to tau. Only group 1
// is handled.
void junction_type33(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double w = omega(m), f = m.band_freq, pi = kPiD;
  clear_positions_from(m, j, g, 4);
  m.grp_result_type[j][g] = 33;
  m.grp_subtype[j][g] = 0;
  if (!group_positions_ok(m, j, g, 3)) return;
  int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2], s3 = m.grp_sub[j][g][3];
  int t1 = m.sub_type[s1], t3 = m.sub_type[s3];
  bool duct1 = t1 == 14 || t1 == 15, duct3 = t3 == 14 || t3 == 15;
  if (!(duct1 || t1 == 16) || !radiating_plate_type(m.sub_type[s2]) || (duct1 && t3 == 16) || (duct3 && t1 == 16))
    m.grp_error_code[j][g] = kGrpWrongSubsystem;
  m.nonresonant_path[s1][s3] = m.nonresonant_path[s3][s1] = 1;
  // The stiffness field goes into the wall area here, while junction_type12 reads it as a
  // connector's spring.
  double ae = effective_wall_area(m, s2, m.grp_lin_stiffness[j][g]);
  double c1 = m.sub_long_speed[s1], rho1 = m.sub_density[s1];
  double v1 = m.sub_volume[s1];
  double tau, c13;
  if (!user_clf_given(m.grp_user_clf[j][g])) {
    double k1 = w / c1;
    m.sub_acoustic_wavenumber[s1] = static_cast<float>(k1);
    tau = nonresonant_tau(m, m.sub_surface_mass[s2], ae, rho1, c1, k1, m.sub_first_mode_freq[s2],
                          m.sub_crit_freq[s2], m.jn_clf_method[j]);
    if (duct1) tau /= pi;
    // A diffuse field meets the wall with the power E c A / (4 V).
    c13 = v1 > 0 ? tau * ae * c1 / (8 * pi * f * v1) : 0;
  } else {
    // The same relation solved for tau. The duct's division by pi is not applied to a user's
    // value.
    c13 = m.grp_user_clf[j][g];
    tau = c1 * ae > 0 ? c13 * 8 * pi * f * v1 / (c1 * ae) : 0;
  }
  set_tau(m, s1, s3, tau);
  set_reciprocal_clf(m, s1, s3, c13);
}

}  // namespace powerflow
