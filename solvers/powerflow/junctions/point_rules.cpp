#include <cmath>

#include "point_rules.h"

namespace powerflow {

Complex beam_axial_force_impedance(const Model& m, int s) {
  double cl = m.sub_long_speed[s];
  // A bending-beam subsystem carries no longitudinal speed of its own; its
  // axial impedance follows from its material.
  if (!(cl > 0) && m.sub_density[s] > 0) cl = std::sqrt(double(m.sub_modulus[s]) / m.sub_density[s]);
  return {double(m.sub_density[s]) * m.sub_area[s] * cl, 0};
}

Complex beam_bending_force_impedance(const Model& m, int s) {
  double v = 0.5 * m.sub_density[s] * double(m.sub_area[s]) * m.sub_bend_speed[s];
  return {v, v};
}

Complex beam_bending_moment_impedance(const Model& m, int s) {
  double kb = m.sub_bend_wavenumber[s];
  if (!(kb > 0)) return {0, 0};
  double v = 0.5 * m.sub_density[s] * double(m.sub_area[s]) * m.sub_bend_speed[s] / (kb * kb);
  return {v, -v};
}

void point_clf_from_tau(Model& m, int a, int b) {
  if (a == b || !valid_sub(m, a) || !valid_sub(m, b)) return;
  double w = omega(m);
  double na = m.sub_modal_density[a], nb = m.sub_modal_density[b];
  if (!(na > 0) || !(nb > 0)) return;
  m.clf[a][b] = static_cast<float>(m.trans_coeff[a][b] / (w * na));
  m.clf[b][a] = static_cast<float>(double(m.clf[a][b]) * na / nb);
}

}  // namespace powerflow
