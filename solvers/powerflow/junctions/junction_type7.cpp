// Beams ending at one point in the interior of a plate: the groups share the
// point, so the plate enters each sum once and the beams of a case add up.
#include <cmath>

#include "junction_types.h"
#include "plate_sets.h"
#include "point_rules.h"

namespace powerflow {

void junction_type7(Model& m, int j) {
  const double w = omega(m);
  SharedPoint sp;
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    int s[3];
    if (!open_group(m, j, g, 2, s)) continue;
    int s1 = s[1], s2 = s[2];
    sp.beam[g] = s1;
    sp.plate[g] = s2;
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (!beam_on_plate_ok(t1, t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    int c = beam_on_plate_case(t1, t2);
    if (c == 0) continue;
    m.grp_subtype[j][g] = c;
    m.grp_result_type[j][g] = 7;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_tau(m, s1, s2, m.grp_user_clf[j][g] * w * m.sub_modal_density[s1]);
      continue;
    }
    const float& b = m.grp_beam_dimension[j][g];
    if (c != 1) default_beam_dimension(m, j, g, 0.005f);
    Complex z1, z2;
    if (c == 1) {
      z1 = beam_axial_force_impedance(m, s1);
      // Contact dimension of the thick-plate value: the beam's cross-section.
      z2 = thick_plate_force_impedance(m, s2, plate_thickness(m, s2), std::sqrt(double(m.sub_area[s1])), 1.0,
                                       plate_point_force_impedance(m, s2, 8.0));
    } else if (c == 2) {
      z1 = beam_bending_force_impedance(m, s1);
      z2 = plate_in_plane_point_impedance(m, s2, b, w, m.sub_surface_mass[s2]);
    } else {
      z1 = beam_bending_moment_impedance(m, s1);
      double kb = m.sub_bend_wavenumber[s2];
      double l7 = std::log(0.89 * kb * b / 2);
      double re = 16 * w * m.sub_surface_mass[s2] / (std::pow(kb, 4) * (1 + std::pow(1.27 * l7, 2)));
      z2 = Complex(re, re * 1.27 * l7);
    }
    spring_at(m, j, g, 1, z1, c == 3);
    spring_at(m, j, g, 2, z2, c == 3);
    keep_force_impedance(m, j, s1, z1);
    keep_force_impedance(m, j, s2, z2);
    sp.add(c, z1, z2);
  }
  couple_shared_point(m, j, sp);
}

}  // namespace powerflow
