// Beams ending at one point of a plate edge: the groups share the point, so the
// plate enters each sum once and the beams of a case add up.
#include <cmath>

#include "junction_types.h"
#include "plate_sets.h"
#include "point_rules.h"

namespace powerflow {

void junction_type6(Model& m, int j) {
  const double w = omega(m), f = m.band_freq;
  SharedPoint sp;
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    int s[3];
    if (!open_group(m, j, g, 2, s)) continue;
    int s1 = s[1], s2 = s[2];
    sp.beam[g] = s1;
    sp.plate[g] = s2;
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (!beam_on_plate_ok(t1, t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 6;
    int c = beam_on_plate_case(t1, t2);
    if (c == 0) continue;
    m.grp_subtype[j][g] = c;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_tau(m, s1, s2, m.grp_user_clf[j][g] * w * m.sub_modal_density[s1]);
      continue;
    }
    const float& b = m.grp_beam_dimension[j][g];
    Complex z1, z2;
    bool rotational = c == 3;
    if (c == 1) {
      z1 = beam_axial_force_impedance(m, s1);
      // Contact dimension of the thick-plate value: the beam's cross-section.
      double d = std::sqrt(double(m.sub_area[s1]));
      z2 = thick_plate_force_impedance(m, s2, plate_thickness(m, s2), d, 2.0, plate_point_force_impedance(m, s2, 3.5));
    } else {
      default_beam_dimension(m, j, g, 0.005f);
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
    keep_force_impedance(m, j, s1, z1);
    keep_force_impedance(m, j, s2, z2);
    sp.add(c, z1, z2);
  }
  couple_shared_point(m, j, sp);
}

}  // namespace powerflow
