#include "line_rules.h"

#include <algorithm>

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

LineWave plate_wave(const Model& m, int s, bool in_plane) {
  if (in_plane) return {double(m.sub_long_speed[s]), double(m.sub_long_speed[s])};
  return {2.0 * m.sub_bend_speed[s], double(m.sub_bend_speed[s])};
}

LineWave keep_wave(Model& m, int s, bool in_plane) {
  LineWave w = plate_wave(m, s, in_plane);
  m.sub_group_speed[s] = static_cast<float>(w.group);
  m.sub_phase_speed[s] = static_cast<float>(w.phase);
  return w;
}

double line_clf(const Model& m, int a, double tau, double group_speed, double length) {
  double den = kPiD * omega(m) * m.sub_area[a];
  return den > 0 ? tau * group_speed * length / den : 0;
}

double line_tau(const Model& m, int a, double eta, double group_speed, double length) {
  double den = group_speed * length;
  return den > 0 ? kPiD * omega(m) * m.sub_area[a] * eta / den : 0;
}

bool line_factor_from_a(double phase_a, double phase_b) { return !(phase_b > phase_a); }

void line_pair(Model& m, int a, int b, double tau, LineWave wa, LineWave wb, double length) {
  set_tau(m, a, b, tau);
  if (line_factor_from_a(wa.phase, wb.phase))
    set_reciprocal_clf(m, a, b, line_clf(m, a, tau, wa.group, length));
  else
    set_reciprocal_clf(m, b, a, line_clf(m, b, tau, wb.group, length));
}

void line_pair_user(Model& m, int a, int b, double eta, LineWave wa, double length) {
  set_tau(m, a, b, line_tau(m, a, eta, wa.group, length));
  set_reciprocal_clf(m, a, b, eta);
}

void line_clf_from_tau(Model& m, int a, int b, double length, bool from_a) {
  if (!valid_sub(m, a) || !valid_sub(m, b)) return;
  LineWave wa{m.sub_group_speed[a], m.sub_phase_speed[a]}, wb{m.sub_group_speed[b], m.sub_phase_speed[b]};
  double tau = m.trans_coeff[a][b];
  if (from_a || line_factor_from_a(wa.phase, wb.phase))
    set_reciprocal_clf(m, a, b, line_clf(m, a, tau, wa.group, length));
  else
    set_reciprocal_clf(m, b, a, line_clf(m, b, tau, wb.group, length));
}

namespace {

// sqrt(k^2 - ky^2) of a wave that travels away from the line, -j sqrt(ky^2 - k^2) of one
// that decays away from it.
Complex normal_wavenumber(double k, double ky) {
  double d = k * k - ky * ky;
  return d >= 0 ? Complex(std::sqrt(d), 0) : Complex(0, -std::sqrt(-d));
}

}  // namespace

Complex oblique(const Model& m, int s, Edge e, Complex z0, double ky) {
  if (ky == 0) return z0;
  const Complex j(0, 1);
  if (e == Edge::InPlane) {
    double cl = m.sub_long_speed[s];
    if (!(cl > 0)) return z0;
    double kl = omega(m) / cl;
    return z0 * kl / normal_wavenumber(kl, ky);
  }
  double kb = m.sub_bend_wavenumber[s];
  if (!(kb > 0)) return z0;
  Complex kx = normal_wavenumber(kb, ky);
  double kappa = std::sqrt(kb * kb + ky * ky);
  Complex ratio;
  switch (e) {
    case Edge::Force:
      ratio = kx * kx * kappa * kappa * (j * kx - kappa) / (std::pow(kb, 5) * (j - 1.0));
      break;
    case Edge::Moment:
      ratio = kx * kappa * (j * kx - kappa) / (std::pow(kb, 3) * (j - 1.0));
      break;
    case Edge::PinnedMoment:
      ratio = (kx - j * kappa) / (kb * (1.0 - j));
      break;
    case Edge::InfiniteForce:
      ratio = kx * kappa * (kappa + j * kx) / (std::pow(kb, 3) * (1.0 + j));
      break;
    case Edge::InPlane:
      break;
  }
  return z0 * ratio;
}

double faster_wavenumber(const Model& m, int a, int b) {
  double c = std::max(double(m.sub_phase_speed[a]), double(m.sub_phase_speed[b]));
  return c > 0 ? omega(m) / c : 0.0;
}

}  // namespace powerflow
