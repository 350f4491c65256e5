// Beams running through a point on the edge of a plate; each group on its own.
#include <cmath>

#include "junction_types.h"
#include "plate_sets.h"
#include "point_rules.h"

namespace powerflow {

// Couples a beam that continues past a plate edge point to that plate, group by group. The beam's
// impedances are built here from its mass per length and wave speed, doubled because it carries
// waves away on both sides of the point. Cases 1 and 2 couple by force alone, case 3 by force and
// moment together. The connector is applied before the impedances are kept and combined, and
// set_tau must precede point_clf_from_tau, which is not handed the coefficient.
void junction_type8(Model& m, int j) {
  const double w = omega(m), f = m.band_freq, mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    // Each group has its own sums, so its result does not depend on the groups before it.
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    int s[3];
    if (!open_group(m, j, g, 2, s)) continue;
    int s1 = s[1], s2 = s[2];
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (!beam_on_plate_ok(t1, t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    int c = beam_on_plate_case(t1, t2);
    if (c == 0) continue;
    m.grp_subtype[j][g] = c;
    m.grp_result_type[j][g] = 8;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_user_point_clf(m, s1, s2, m.grp_user_clf[j][g]);
      continue;
    }
    double rho_a = double(m.sub_density[s1]) * m.sub_area[s1];
    Complex zf[3], zm[3];
    if (c == 1) {
      zf[1] = {2 * rho_a * m.sub_long_speed[s1], 0};
      zf[2] = thick_plate_force_impedance(m, s2, plate_thickness(m, s2), std::sqrt(double(m.sub_area[s1])), 1.0,
                                          plate_point_force_impedance(m, s2, 3.5));
    } else if (c == 2) {
      default_beam_dimension(m, j, g, 0.005f);
      const float& b = m.grp_beam_dimension[j][g];
      double v = 2 * rho_a * m.sub_bend_speed[s1];
      zf[1] = {v, v};
      zf[2] = plate_in_plane_point_impedance(m, s2, b, kPiD * f, m.sub_surface_mass[s2]);
    } else {
      double v = 2 * rho_a * m.sub_bend_speed[s1], kb1 = m.sub_bend_wavenumber[s1];
      zf[1] = {v, v};
      // Force impedance over wavenumber squared: v = 200 and kb1 = 10 give 2 - 2j. A zero
      // wavenumber gives 0 instead of a division by zero.
      double vm = kb1 > 0 ? v / (kb1 * kb1) : 0;
      zm[1] = {vm, -vm};
      zf[2] = plate_point_force_impedance(m, s2, 3.5);
      zm[2] = plate_edge_moment_impedance(m, s2, plate_thickness(m, s2));
    }
    // The flag is true only in case 3, as the other cases leave zm at zero.
    apply_flexible_connector(m, j, g, 2, zf, zm, c == 3);
    keep_impedances(m, j, s, 2, zf, zm, c == 3);
    double tau;
    if (c == 3) {
      tau = force_moment_tau(m, j, zf, zm, w * mass, w * mass * r * r);
    } else {
      keep_force_sum(m, j, zf[1] + zf[2]);
      tau = pair_term(zf[1], zf[2], w * mass);
    }
    set_tau(m, s1, s2, tau);
    point_clf_from_tau(m, s1, s2);
  }
}

}  // namespace powerflow
