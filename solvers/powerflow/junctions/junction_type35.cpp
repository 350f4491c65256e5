// The direct, mass-controlled path through a double wall (its leaves and studs
// moving as one mass) between the spaces on either side.
#include <algorithm>

#include "double_wall.h"
#include "junction.h"
#include "junction_types.h"
#include "radiation_rules.h"

namespace powerflow {

// Lumps both leaves and the studs into one surface mass and couples the outer spaces, positions 1
// and 5, as if through a single wall. A computed coefficient gives the factor, or a user's factor
// gives the coefficient. The wavenumber of position 1 is read, not computed, so it must be set
// beforehand.
void junction_type35(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double f = m.band_freq, pi = kPiD, c0 = m.medium_sound_speed;
  m.grp_result_type[j][g] = 35;
  m.grp_subtype[j][g] = 0;
  if (!group_positions_ok(m, j, g, 5)) return;
  if (!double_wall_ok(m, j, g)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  const int* s = m.grp_sub[j][g];
  int s1 = s[1], s2 = s[2], s4 = s[4], s5 = s[5];
  m.nonresonant_path[s1][s5] = m.nonresonant_path[s5][s1] = 1;
  double ae = effective_wall_area(m, s2, m.grp_lin_stiffness[j][g]);
  double v1 = m.sub_volume[s1], c1 = m.sub_long_speed[s1];
  double tau, c15;
  if (!user_clf_given(m.grp_user_clf[j][g])) {
    // The two leaves give one frequency range: the higher first mode bounds it below and the lower
    // critical frequency above. Leaves critical at 2500 and 3200 give fc = 2500.
    double f1 = std::max(m.sub_first_mode_freq[s2], m.sub_first_mode_freq[s4]);
    double fc = std::min(m.sub_crit_freq[s2], m.sub_crit_freq[s4]);
    double M = double(m.sub_surface_mass[s2]) + m.sub_surface_mass[s4] +
               double(m.grp_beam_dimension[j][g]) * m.grp_point_count[j][g];
    tau = nonresonant_tau(m, M, ae, m.sub_density[s1], c1, m.sub_acoustic_wavenumber[s1], f1, fc, m.jn_clf_method[j]);
    if (m.sub_type[s1] == 14 || m.sub_type[s1] == 15) tau /= pi;
    // The computed path ends just below the critical frequency: with fc = 2500 it is zero from
    // 2375 upwards, and so is c15. A user factor has no such cut-off.
    if (f >= 0.95 * fc) tau = 0;
    c15 = v1 > 0 ? tau * ae * c0 / (8 * pi * f * v1) : 0;
  } else {
    c15 = m.grp_user_clf[j][g];
    // Uses c0 like the computed branch, so the two conversions stay exact inverses; change them
    // together.
    tau = c0 * ae > 0 ? c15 * 8 * pi * f * v1 / (c0 * ae) : 0;
  }
  set_tau(m, s1, s5, tau);
  set_reciprocal_clf(m, s1, s5, c15);
}

}  // namespace powerflow
