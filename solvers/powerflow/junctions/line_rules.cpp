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

BendingEdge bending_edge(const Model& m, int s) {
  BendingEdge e;
  const double cb = m.sub_bend_speed[s], w = omega(m);
  if (!(cb > 0) || !(w > 0)) return e;
  e.kB = w / cb;
  e.D = double(m.sub_surface_mass[s]) * w * w / std::pow(e.kB, 4);
  e.nu = std::clamp(double(m.sub_poisson[s]), 0.0, 0.5);
  return e;
}

namespace {

// Solves a x = b for a complex 4 x 4 system by elimination with row pivoting; false when
// it is singular.
bool solve4(Complex (&a)[4][4], Complex (&b)[4], Complex (&x)[4]) {
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::abs(a[r][c]) > std::abs(a[p][c])) p = r;
    if (!(std::abs(a[p][c]) > 0)) return false;
    if (p != c) {
      for (int k = 0; k < 4; ++k) std::swap(a[c][k], a[p][k]);
      std::swap(b[c], b[p]);
    }
    for (int r = c + 1; r < 4; ++r) {
      Complex f = a[r][c] / a[c][c];
      for (int k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (int r = 3; r >= 0; --r) {
    Complex v = b[r];
    for (int k = r + 1; k < 4; ++k) v -= a[r][k] * x[k];
    x[r] = v / a[r][r];
  }
  return true;
}

}  // namespace

WaveShares in_line_bending(const BendingEdge& a, const BendingEdge& b, const InLineJoint& joint, double ky) {
  if (!(a.D > 0 && a.kB > 0 && b.D > 0 && b.kB > 0) || !(std::abs(ky) < a.kB)) return {};
  const Complex j(0, 1);
  // Lengths in 1 / kB of plate a and forces in D kB^3 of plate a keep the equations of one
  // order of magnitude.
  const double q = ky / a.kB, kb = b.kB / a.kB, d = b.D / a.D;
  const double kx1 = std::sqrt(1 - q * q), g1 = std::sqrt(1 + q * q), g2 = std::sqrt(kb * kb + q * q);
  const Complex kx2 = normal_wavenumber(kb, q);
  // Plate a (x < 0) carries e^{-j kx1 x} + r e^{j kx1 x} + n1 e^{g1 x}, plate b (x > 0)
  // t e^{-j kx2 x} + n2 e^{-g2 x}, all times e^{-j ky y}; each wave is e^{p x}.
  struct Wave {
    Complex p;
    double D, nu;
    Complex w() const { return 1.0; }
    Complex slope() const { return p; }
    // M = -D (w_xx + nu w_yy), V = -D (w_xxx + (2 - nu) w_xyy).
    Complex moment(double qq) const { return -D * (p * p - nu * qq); }
    Complex shear(double qq) const { return -D * (p * p * p - (2 - nu) * qq * p); }
  };
  const double qq = q * q;
  const Wave incident{-j * kx1, 1, a.nu};
  const Wave waves[4] = {{j * kx1, 1, a.nu}, {g1, 1, a.nu}, {-j * kx2, d, b.nu}, {-g2, d, b.nu}};
  const double side[4] = {1, 1, -1, -1};  // plate a's terms enter as they are, plate b's negated
  const double scale = a.D * std::pow(a.kB, 3);
  const double K = joint.K / scale, Kr = joint.Kr / (a.D * a.kB);
  Complex A[4][4], rhs[4], x[4];
  auto row = [&](int r, auto f) {
    for (int k = 0; k < 4; ++k) A[r][k] = f(waves[k], side[k]);
    rhs[r] = -f(incident, 1.0);
  };
  // The shear force passes the joint (through the interlayer's spring too).
  row(0, [&](const Wave& w, double s) { return s * w.shear(qq); });
  // Displacement: the same on both sides, or the spring's force V = K (w_b - w_a).
  if (K > 0)
    row(1, [&](const Wave& w, double s) { return s > 0 ? w.shear(qq) + K * w.w() : -K * w.w(); });
  else
    row(1, [&](const Wave& w, double s) { return s * w.w(); });
  if (joint.pinned) {
    // A hinge: no moment on either edge.
    row(2, [&](const Wave& w, double s) { return s > 0 ? w.moment(qq) : Complex(0); });
    row(3, [&](const Wave& w, double s) { return s < 0 ? w.moment(qq) : Complex(0); });
  } else {
    row(2, [&](const Wave& w, double s) { return s * w.moment(qq); });
    // Slope: the same on both sides, or the spring's moment M = -Kr (w'_b - w'_a): a positive
    // stiffness resists the edges' turning against each other.
    if (Kr > 0)
      row(3, [&](const Wave& w, double s) { return s > 0 ? w.moment(qq) - Kr * w.slope() : Kr * w.slope(); });
    else
      row(3, [&](const Wave& w, double s) { return s * w.slope(); });
  }
  if (!solve4(A, rhs, x)) return {};
  // Power normal to the line: D kB^2 Re(kx) |amplitude|^2 per wave.
  WaveShares out;
  out.reflected = std::norm(x[0]);
  out.transmitted = d * kb * kb * kx2.real() * std::norm(x[2]) / kx1;
  return out;
}

double faster_wavenumber(const Model& m, int a, int b) {
  double c = std::max(double(m.sub_phase_speed[a]), double(m.sub_phase_speed[b]));
  return c > 0 ? omega(m) / c : 0.0;
}

}  // namespace powerflow
