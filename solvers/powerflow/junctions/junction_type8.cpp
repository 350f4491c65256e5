// Beams running through a point on the edge of a plate; each group on its own.
#include <algorithm>
#include <cmath>

#include "junction_types.h"
#include "plate_sets.h"
#include "point_rules.h"

namespace powerflow {

void junction_type8(Model& m, int j) {
  const double w = omega(m), f = m.band_freq, mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    // Each group has its own sums, so its result does not depend on the groups before it.
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    clear_positions_from(m, j, g, 3);
    if (!group_positions_ok(m, j, g, 2)) continue;
    int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2];
    refresh_wavenumbers(m, s1);
    refresh_wavenumbers(m, s2);
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (!(axial_beam(t1) || bending_beam(t1)) || !bending_plate(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    int c = axial_beam(t1) ? 1 : !bending_beam(t1) ? 0 : in_plane_plate_type(t2) ? 2 : bending_plate(t2) ? 3 : 0;
    if (c == 0) continue;
    m.grp_subtype[j][g] = c;
    m.grp_result_type[j][g] = 8;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_user_point_clf(m, s1, s2, m.grp_user_clf[j][g]);
      continue;
    }
    double rho_a = double(m.sub_density[s1]) * m.sub_area[s1];
    Complex zf[3], zm[3];
    double tau;
    if (c == 1) {
      zf[1] = {2 * rho_a * m.sub_long_speed[s1], 0};
      zf[2] = thick_plate_force_impedance(m, s2, plate_thickness(m, s2), std::sqrt(double(m.sub_area[s1])), 1.0,
                                          plate_point_force_impedance(m, s2, 3.5));
    } else if (c == 2) {
      float& b = m.grp_beam_dimension[j][g];
      if (b < 1e-10f) {
        m.grp_error_code[j][g] = kGrpBeamDimension;
        b = 0.005f;
      }
      double v = 2 * rho_a * m.sub_bend_speed[s1];
      zf[1] = {v, v};
      zf[2] = plate_in_plane_point_impedance(m, s2, b, kPiD * f, m.sub_surface_mass[s2]);
    } else {
      double v = 2 * rho_a * m.sub_bend_speed[s1], kb1 = m.sub_bend_wavenumber[s1];
      zf[1] = {v, v};
      double vm = kb1 > 0 ? v / (kb1 * kb1) : 0;
      zm[1] = {vm, -vm};
      zf[2] = plate_point_force_impedance(m, s2, 3.5);
      zm[2] = plate_edge_moment_impedance(m, s2, plate_thickness(m, s2));
    }
    apply_flexible_connector(m, j, g, 2, zf, zm, c == 3);
    int s[3] = {0, s1, s2};
    for (int p = 1; p <= 2; ++p) {
      m.jn_force_imp_re[j][s[p]] = static_cast<float>(zf[p].real());
      m.jn_force_imp_im[j][s[p]] = static_cast<float>(zf[p].imag());
      if (c == 3) {
        m.jn_moment_imp_re[j][s[p]] = static_cast<float>(zm[p].real());
        m.jn_moment_imp_im[j][s[p]] = static_cast<float>(zm[p].imag());
      }
    }
    Complex sf = zf[1] + zf[2];
    m.jn_force_imp_sum_re[j] = static_cast<float>(sf.real());
    m.jn_force_imp_sum_im[j] = static_cast<float>(sf.imag());
    tau = pair_term(zf[1], zf[2], w * mass);
    if (c == 3) {
      Complex sm = zm[1] + zm[2];
      m.jn_moment_imp_sum_re[j] = static_cast<float>(sm.real());
      m.jn_moment_imp_sum_im[j] = static_cast<float>(sm.imag());
      if (m.jn_pinned[j] == 0) tau += pair_term(zm[1], zm[2], w * mass * r * r);
      tau = std::min(tau, 1.0);
    }
    set_tau(m, s1, s2, tau);
    point_clf_from_tau(m, s1, s2);
  }
}

}  // namespace powerflow
