#include "line_rules.h"

namespace powerflow {

Complex plate_in_plane_impedance(const Model& m, int s) {
  return {double(m.sub_surface_mass[s]) * m.sub_long_speed[s], 0};
}

Complex plate_bending_force_impedance(const Model& m, int s) {
  double v = 0.5 * m.sub_surface_mass[s] * double(m.sub_bend_speed[s]);
  return {v, v};
}

Complex plate_bending_moment_impedance(const Model& m, int s) {
  double kb = m.sub_bend_wavenumber[s];
  if (!(kb > 0)) return {0, 0};
  double v = 0.5 * m.sub_surface_mass[s] * double(m.sub_bend_speed[s]) / (kb * kb);
  return {v, -v};
}

double plate_group_speed(const Model& m, int s, bool in_plane) {
  return in_plane ? double(m.sub_long_speed[s]) : 2.0 * m.sub_bend_speed[s];
}

double keep_group_speed(Model& m, int s, bool in_plane) {
  double c = plate_group_speed(m, s, in_plane);
  m.sub_group_speed[s] = static_cast<float>(c);
  return c;
}

void line_clf_from_tau(Model& m, int a, int b, double length) {
  if (a == b || !valid_sub(m, a) || !valid_sub(m, b)) return;
  double f = m.band_freq, tau = m.trans_coeff[a][b];
  double sa = m.sub_area[a], sb = m.sub_area[b];
  if (sa > 0) m.clf[a][b] = static_cast<float>(tau * m.sub_group_speed[a] * length / (4 * kPiD * f * sa));
  if (sb > 0) m.clf[b][a] = static_cast<float>(tau * m.sub_group_speed[b] * length / (4 * kPiD * f * sb));
}

double line_tau_from_clf(const Model& m, int a, double eta, double length) {
  double den = m.sub_group_speed[a] * length;
  if (!(den > 0)) return 0;
  return 4 * kPiD * m.band_freq * m.sub_area[a] * eta / den;
}

}  // namespace powerflow

namespace powerflow {

void line_pair(Model& m, int a, int b, double tau, double ca, double cb, double length) {
  if (!valid_sub(m, a) || !valid_sub(m, b)) return;
  m.trans_coeff[a][b] = m.trans_coeff[b][a] = static_cast<float>(tau);
  if (a == b) return;
  double f = m.band_freq, sa = m.sub_area[a], sb = m.sub_area[b];
  if (sa > 0) m.clf[a][b] = static_cast<float>(tau * ca * length / (4 * kPiD * f * sa));
  if (sb > 0) m.clf[b][a] = static_cast<float>(tau * cb * length / (4 * kPiD * f * sb));
}

void line_pair_user(Model& m, int a, int b, double eta, double ca, double cb, double length) {
  if (!valid_sub(m, a) || !valid_sub(m, b)) return;
  double den = ca * length;
  double tau = den > 0 ? 4 * kPiD * m.band_freq * m.sub_area[a] * eta / den : 0;
  line_pair(m, a, b, tau, ca, cb, length);
  if (a != b) m.clf[a][b] = static_cast<float>(eta);
}

}  // namespace powerflow
