// A beam ending on a plate edge.
#include <algorithm>

#include "junction_types.h"
#include "plate_sets.h"
#include "point_rules.h"

namespace powerflow {

// Finds how much power a beam passes to the plate edge it ends on, each group by itself. The beam
// type selects the case: an axial beam drives the plate in its plane, a torsional one turns the
// edge, and a bending one does so by both force and moment. Impedances are formed, adjusted for
// connector springs and recorded before they are combined into a coefficient, from which the loss
// factor follows. A mismatched plate is flagged yet still computed, while an unrecognised beam
// type is skipped; a user factor bypasses the impedances.
void junction_type5(Model& m, int j) {
  const double w = omega(m), f = m.band_freq, mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    int s[3];
    if (!open_group(m, j, g, 2, s)) continue;
    int s1 = s[1], s2 = s[2];
    int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
    if (t1 >= 7 || non_plate_type(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 5;
    int c = axial_beam(t1) ? 1 : torsion_beam(t1) ? 2 : bending_beam(t1) ? 3 : 0;
    if (c == 0) continue;
    m.grp_subtype[j][g] = c;
    if (c == 1 ? !in_plane_plate_type(t2) : !bending_plate(t2)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_user_point_clf(m, s1, s2, m.grp_user_clf[j][g]);
      continue;
    }
    // A reference into the model, so the default and the increases below are written back to the
    // group's data.
    float& b = m.grp_beam_dimension[j][g];
    double tau = 0;
    if (c == 1) {
      default_beam_dimension(m, j, g, 0.01f);
      if (t2 == 19 || t2 == 20) b = std::max(b, m.sub_volume[s2]);
      double m2 = (t2 == 23 || t2 == 24) ? m.sub_skin_surface_mass[s2] : m.sub_surface_mass[s2];
      Complex z1 = beam_axial_force_impedance(m, s1);
      // An edge point is given pi f, half of the angular frequency 2 pi f.
      Complex z2 = plate_in_plane_point_impedance(m, s2, b, kPiD * f, m2);
      spring_at(m, j, g, 1, z1, false);
      spring_at(m, j, g, 2, z2, false);
      keep_force_impedance(m, j, s1, z1);
      keep_force_impedance(m, j, s2, z2);
      tau = pair_term(z1, z2, w * mass);
    } else {
      double th = plate_thickness(m, s2);
      if (c == 2 && (t2 == 19 || t2 == 20)) th = m.sub_volume[s2];
      if (c == 3 && (t2 == 11 || t2 == 21 || t2 == 22)) th = m.sub_volume[s2];
      if (c == 2) default_beam_dimension(m, j, g, 0.001f);
      // Follows the default so that the contact is never narrower than th: 0.001 on a plate with
      // th = 0.012 becomes 0.012.
      b = std::max(b, static_cast<float>(th));
      Complex zm2 = plate_edge_moment_impedance(m, s2, b);
      if (c == 2) {
        Complex z1 = beam_torsion_impedance(m, s1), z2 = zm2;
        spring_at(m, j, g, 1, z1, true);
        spring_at(m, j, g, 2, z2, true);
        keep_force_impedance(m, j, s1, z1);
        keep_force_impedance(m, j, s2, z2);
        tau = pair_term(z1, z2, w * mass * r * r);
      } else {
        // Element 0 is a filler, so that the indices match positions 1 and 2.
        Complex zf[3] = {{}, beam_bending_force_impedance(m, s1), plate_point_force_impedance(m, s2, 3.5)};
        Complex zm[3] = {{}, beam_bending_moment_impedance(m, s1), zm2};
        apply_flexible_connector(m, j, g, 2, zf, zm, true);
        keep_impedances(m, j, s, 2, zf, zm, true);
        tau = force_moment_tau(m, j, zf, zm, w * mass, w * mass * r * r);
      }
    }
    set_tau(m, s1, s2, tau);
    point_clf_from_tau(m, s1, s2);
  }
}

}  // namespace powerflow
