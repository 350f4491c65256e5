// A reference for the direction average of line junctions that shares no code with the
// solver, for 1 kHz (w = kW).
#pragma once

#include <cmath>
#include <complex>

namespace ref {

constexpr double kW = 2 * 3.1415927 * 1000;

// The edge impedances of semi-infinite plates for a wave whose trace along the line has the
// wavenumber ky (e^{jwt}), and tau_bar = int_0^{pi/2} tau(k sin t) cos t dt by the
// midpoint rule.
using cd = std::complex<double>;
inline const cd J(0, 1);

inline cd kx_of(double k, double ky) {
  double d = k * k - ky * ky;
  return d >= 0 ? cd(std::sqrt(d), 0) : cd(0, -std::sqrt(-d));
}
// in-plane edge, m'' w / kx
inline cd in_plane(double mpp, double cl, double ky) { return mpp * kW / kx_of(kW / cl, ky); }
// transverse force on an edge free of moment, D kx^2 kappa^2 (j kx - kappa) / (2 j w kB^2)
inline cd free_force(double mpp, double cb, double ky) {
  double kb = kW / cb, D = mpp * kW * kW / std::pow(kb, 4), kap = std::sqrt(kb * kb + ky * ky);
  cd kx = kx_of(kb, ky);
  return D * kx * kx * kap * kap * (J * kx - kap) / (2.0 * J * kW * kb * kb);
}
// moment on an edge held against translation, (D / w)(kx - j kappa)
inline cd pinned_moment(double mpp, double cb, double ky) {
  double kb = kW / cb, D = mpp * kW * kW / std::pow(kb, 4), kap = std::sqrt(kb * kb + ky * ky);
  return D / kW * (kx_of(kb, ky) - J * kap);
}
// line force inside a plate that goes on on both sides, (2 D / w) kx kappa (kappa + j kx)
inline cd infinite_force(double mpp, double cb, double ky) {
  double kb = kW / cb, D = mpp * kW * kW / std::pow(kb, 4), kap = std::sqrt(kb * kb + ky * ky);
  cd kx = kx_of(kb, ky);
  return 2 * D / kW * kx * kap * (kap + J * kx);
}
inline double share(cd a, cd b, cd sum) { return 4 * a.real() * b.real() / std::norm(sum); }
template <class F> double mean_over_directions(double k, F tau) {
  const int n = 20000;
  const double h = 3.14159265358979 / 2 / n;
  double s = 0;
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) * h;
    s += tau(k * std::sin(t)) * std::cos(t) * h;
  }
  return s;
}

// The corner of two bending plates held against translation, solved as waves: plate 1
// carries e^{j kx1 x} + r e^{-j kx1 x} + a e^{-kappa1 x}, plate 2 t e^{-j kx2 x} + b e^{-kappa2 x},
// both edges still (1 + r + a = 0, t + b = 0), one rotation and one moment at the corner;
// tau = D2 kB2^2 kx2 |t|^2 / (D1 kB1^2 kx1), the bending power fluxes normal to the line.
inline double corner_tau(double m1, double cb1, double m2, double cb2, double ky) {
  double kb1 = kW / cb1, kb2 = kW / cb2;
  double D1 = m1 * kW * kW / std::pow(kb1, 4), D2 = m2 * kW * kW / std::pow(kb2, 4);
  cd kx1 = kx_of(kb1, ky), kx2 = kx_of(kb2, ky);
  if (kx1.real() <= 0) return 0;
  double k1 = std::sqrt(kb1 * kb1 + ky * ky), k2 = std::sqrt(kb2 * kb2 + ky * ky);
  // moments: D1 2kB1^2 (1 + r) = D2 2kB2^2 t; rotations: j kx1 (1 - r) + k1 (1 + r) = -t (k2 - j kx2)
  cd q = D1 * kb1 * kb1 / (D2 * kb2 * kb2);  // t = q (1 + r)
  // j kx1 - j kx1 r + k1 + k1 r + q (1 + r)(k2 - j kx2) = 0
  cd c0 = J * kx1 + k1 + q * (k2 - J * kx2), c1 = -J * kx1 + k1 + q * (k2 - J * kx2);
  cd r = -c0 / c1, t = q * (1.0 + r);
  return D2 * kb2 * kb2 * kx2.real() * std::norm(t) / (D1 * kb1 * kb1 * kx1.real());
}

}  // namespace ref
