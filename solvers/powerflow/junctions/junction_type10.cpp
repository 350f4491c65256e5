// A beam fixed along its length to a plate that continues on both sides.
#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

void junction_type10(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double w = omega(m), length = m.jn_mass_or_length[j];
  m.grp_result_type[j][g] = 10;
  m.grp_subtype[j][g] = 0;
  int s[3];
  if (!open_group(m, j, g, 2, s)) return;
  int s1 = s[1], s2 = s[2];
  int t1 = m.sub_type[s1], t2 = m.sub_type[s2];
  if (!(t1 == 5 || t1 == 6)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  if (!(t2 == 9 || t2 == 10 || t2 == 12 || t2 == 25)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  if (t2 == 11 || t2 == 21 || t2 == 22) m.grp_error_code[j][g] = kGrpCorrugated;
  // The plate's diffuse field meets the stiffener along its length: the factor is
  // the plate's, by the line rule with the plate's area; the beam's follows by
  // reciprocity of the modal densities.
  const LineWave plate = plate_wave(m, s2, false);
  if (user_clf_given(m.grp_user_clf[j][g])) {
    set_reciprocal_clf(m, s1, s2, m.grp_user_clf[j][g]);
    set_tau(m, s1, s2, line_tau(m, s2, m.clf[s2][s1], plate.group, length));
    return;
  }
  // The beam moves as a line mass; the plate is driven along a line.
  const Complex z10(0, w * m.sub_density[s1] * m.sub_area[s1]);
  double v = 2.0 * m.sub_surface_mass[s2] * m.sub_bend_speed[s2];
  const Complex z20(v, v);
  Complex z1 = z10, z2 = z20;
  spring_at(m, j, g, 1, z1, false);
  spring_at(m, j, g, 2, z2, false);
  keep_force_impedance(m, j, s1, z1);
  keep_force_impedance(m, j, s2, z2);
  // Averaged over the directions of the plate's diffuse field; the line mass is the
  // same for every trace.
  double tau = direction_average(plate.phase > 0 ? w / plate.phase : 0.0, [&](double ky) {
    Complex a = z10, b = oblique(m, s2, Edge::InfiniteForce, z20, ky);
    spring_at(m, j, g, 1, a, false);
    spring_at(m, j, g, 2, b, false);
    Complex sum = a + b;
    return transmission_term(a.imag(), b.real(), sum.real(), sum.imag());
  });
  set_tau(m, s1, s2, tau);
  set_reciprocal_clf(m, s2, s1, line_clf(m, s2, tau, plate.group, length));
}

}  // namespace powerflow
