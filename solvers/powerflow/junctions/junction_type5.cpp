// A beam ending on a plate edge.
#include <algorithm>

#include "junction_types.h"
#include "plate_sets.h"
#include "point_rules.h"

namespace powerflow {

void junction_type5(Model& m, int j) {
  const double w = omega(m), f = m.band_freq, mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    clear_positions_from(m, j, g, 3);
    if (!group_positions_ok(m, j, g, 2)) continue;
    int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2];
    refresh_wavenumbers(m, s1);
    refresh_wavenumbers(m, s2);
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (t1 >= 7 || t2 <= 6 || (t2 >= 13 && t2 <= 18)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 5;
    int c = axial_beam(t1) ? 1 : torsion_beam(t1) ? 2 : bending_beam(t1) ? 3 : 0;
    if (c == 0) continue;
    m.grp_subtype[j][g] = c;
    if (c == 1 ? !in_plane_plate_type(t2) : !bending_plate(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_user_point_clf(m, s1, s2, m.grp_user_clf[j][g]);
      continue;
    }
    float& b = m.grp_beam_dimension[j][g];
    double tau = 0;
    auto keep = [&](int s, Complex z) {
      m.jn_force_imp_re[j][s] = static_cast<float>(z.real());
      m.jn_force_imp_im[j][s] = static_cast<float>(z.imag());
    };
    if (c == 1) {
      if (b < 1e-10f) {
        m.grp_error_code[j][g] = kGrpBeamDimension;
        b = 0.01f;
      }
      if (t2 == 19 || t2 == 20) b = std::max(b, m.sub_volume[s2]);
      double m2 = (t2 == 23 || t2 == 24) ? m.sub_skin_surface_mass[s2] : m.sub_surface_mass[s2];
      Complex z1 = beam_axial_force_impedance(m, s1);
      Complex z2 = plate_in_plane_point_impedance(m, s2, b, kPiD * f, m2);
      spring_at(m, j, g, 1, z1, false);
      spring_at(m, j, g, 2, z2, false);
      keep(s1, z1);
      keep(s2, z2);
      tau = pair_term(z1, z2, w * mass);
    } else {
      double th = plate_thickness(m, s2);
      if (c == 2 && (t2 == 19 || t2 == 20)) th = m.sub_volume[s2];
      if (c == 3 && (t2 == 11 || t2 == 21 || t2 == 22)) th = m.sub_volume[s2];
      if (c == 2 && b < 1e-10f) {
        m.grp_error_code[j][g] = kGrpBeamDimension;
        b = 0.001f;
      }
      b = std::max(b, static_cast<float>(th));
      Complex zm2 = plate_edge_moment_impedance(m, s2, b);
      if (c == 2) {
        Complex z1 = beam_torsion_impedance(m, s1), z2 = zm2;
        spring_at(m, j, g, 1, z1, true);
        spring_at(m, j, g, 2, z2, true);
        keep(s1, z1);
        keep(s2, z2);
        tau = pair_term(z1, z2, w * mass * r * r);
      } else {
        Complex zf[3] = {{}, beam_bending_force_impedance(m, s1), plate_point_force_impedance(m, s2, 3.5)};
        Complex zm[3] = {{}, beam_bending_moment_impedance(m, s1), zm2};
        apply_flexible_connector(m, j, g, 2, zf, zm, true);
        int s[3] = {0, s1, s2};
        for (int p = 1; p <= 2; ++p) {
          keep(s[p], zf[p]);
          m.jn_moment_imp_re[j][s[p]] = static_cast<float>(zm[p].real());
          m.jn_moment_imp_im[j][s[p]] = static_cast<float>(zm[p].imag());
        }
        Complex sf = zf[1] + zf[2], sm = zm[1] + zm[2];
        m.jn_force_imp_sum_re[j] = static_cast<float>(sf.real());
        m.jn_force_imp_sum_im[j] = static_cast<float>(sf.imag());
        m.jn_moment_imp_sum_re[j] = static_cast<float>(sm.real());
        m.jn_moment_imp_sum_im[j] = static_cast<float>(sm.imag());
        tau = pair_term(zf[1], zf[2], w * mass);
        if (m.jn_pinned[j] == 0) tau += pair_term(zm[1], zm[2], w * mass * r * r);
        tau = std::min(tau, 1.0);
      }
    }
    set_tau(m, s1, s2, tau);
    point_clf_from_tau(m, s1, s2);
  }
}

}  // namespace powerflow
