// Beams ending at one point of a plate edge: the groups share the point, so the
// plate enters each sum once and the beams of a case add up.
#include <cmath>

#include "junction_types.h"
#include "plate_sets.h"
#include "point_rules.h"

namespace powerflow {

void junction_type6(Model& m, int j) {
  const double w = omega(m), f = m.band_freq, mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  Complex force_sum, moment_sum, in_plane_sum;
  bool plate_added[4] = {};
  int p1[kG] = {}, p2[kG] = {};
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    clear_positions_from(m, j, g, 3);
    if (!group_positions_ok(m, j, g, 2)) continue;
    int s1 = m.grp_sub[j][g][1], s2 = m.grp_sub[j][g][2];
    p1[g] = s1;
    p2[g] = s2;
    refresh_wavenumbers(m, s1);
    refresh_wavenumbers(m, s2);
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (!(axial_beam(t1) || bending_beam(t1)) || !bending_plate(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 6;
    int c = axial_beam(t1) ? 1 : !bending_beam(t1) ? 0 : in_plane_plate_type(t2) ? 2 : bending_plate(t2) ? 3 : 0;
    if (c == 0) continue;
    m.grp_subtype[j][g] = c;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_tau(m, s1, s2, m.grp_user_clf[j][g] * w * m.sub_modal_density[s1]);
      continue;
    }
    float& b = m.grp_beam_dimension[j][g];
    Complex z1, z2;
    bool rotational = c == 3;
    if (c == 1) {
      z1 = beam_axial_force_impedance(m, s1);
      // Contact dimension of the thick-plate value: the beam's cross-section.
      double d = std::sqrt(double(m.sub_area[s1]));
      z2 = thick_plate_force_impedance(m, s2, plate_thickness(m, s2), d, 2.0, plate_point_force_impedance(m, s2, 3.5));
    } else {
      if (b < 1e-10f) {
        m.grp_error_code[j][g] = kGrpBeamDimension;
        b = 0.005f;
      }
      if (c == 2) {
        z1 = beam_bending_force_impedance(m, s1);
        z2 = plate_in_plane_point_impedance(m, s2, b, kPiD * f, m.sub_surface_mass[s2]);
      } else {
        z1 = beam_bending_moment_impedance(m, s1);
        z2 = plate_edge_moment_impedance(m, s2, b);
      }
    }
    spring_at(m, j, g, 1, z1, rotational);
    spring_at(m, j, g, 2, z2, rotational);
    m.jn_force_imp_re[j][s1] = static_cast<float>(z1.real());
    m.jn_force_imp_im[j][s1] = static_cast<float>(z1.imag());
    m.jn_force_imp_re[j][s2] = static_cast<float>(z2.real());
    m.jn_force_imp_im[j][s2] = static_cast<float>(z2.imag());
    Complex& sum = c == 1 ? force_sum : c == 2 ? in_plane_sum : moment_sum;
    sum += z1;
    if (!plate_added[c]) {
      sum += z2;
      plate_added[c] = true;
    }
  }
  m.jn_force_imp_sum_re[j] = static_cast<float>(force_sum.real());
  m.jn_force_imp_sum_im[j] = static_cast<float>(force_sum.imag());
  m.jn_moment_imp_sum_re[j] = static_cast<float>(moment_sum.real());
  m.jn_moment_imp_sum_im[j] = static_cast<float>(moment_sum.imag());
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    int a = p1[g], b = p2[g];
    if (!a || !b) continue;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_user_point_clf(m, a, b, m.grp_user_clf[j][g]);
      continue;
    }
    // Every group without a user value in force gets its computed coefficient.
    double za = m.jn_force_imp_re[j][a], zb = m.jn_force_imp_re[j][b], tau;
    if (axial_beam(m.sub_type[a]))
      tau = transmission_term(za, zb, force_sum.real(), force_sum.imag() + w * mass);
    else if (!in_plane_plate_type(m.sub_type[b]))
      tau = transmission_term(za, zb, moment_sum.real(), moment_sum.imag() + w * mass * r * r);
    else
      tau = transmission_term(za, zb, in_plane_sum.real(), in_plane_sum.imag() + w * mass);
    set_tau(m, a, b, tau);
    point_clf_from_tau(m, a, b);
  }
}

}  // namespace powerflow
