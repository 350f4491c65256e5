// A reference for the direction average of line junctions that shares no code with the
// solver, for 1 kHz (w = kW).
#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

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


// n plates (m'' and cB each) meeting at a line that turns but does not move: every edge still,
// each turning with the line. Plate `from` carries e^{j kx x} + t e^{-j kx x} + b e^{-kappa x},
// every other t e^{-j kx x} + b e^{-kappa x}, x running away from the line on each plate; the
// unknowns are the t and b of each plate and the line's rotation, bound by the still edges, the
// common slope and the balance of the edge moments D (w'' + nu w_yy) (w_yy = 0 on a still
// edge). Returns the power share of each plate, index by index (0 for none).
struct Plate {
  double mpp, cb;
};
inline std::vector<double> still_line_shares(const std::vector<Plate>& p, int from, double ky) {
  const int n = static_cast<int>(p.size()), N = 2 * n + 1;
  std::vector<double> D(n), kb(n), kap(n);
  std::vector<cd> kx(n);
  for (int i = 0; i < n; ++i) {
    kb[i] = kW / p[i].cb;
    D[i] = p[i].mpp * kW * kW / std::pow(kb[i], 4);
    kx[i] = kx_of(kb[i], ky);
    kap[i] = std::sqrt(kb[i] * kb[i] + ky * ky);
  }
  std::vector<double> out(n, 0.0);
  if (kx[from].real() <= 0) return out;
  // rows: n still edges, n slopes equal to the rotation, 1 moment balance; unknowns
  // t_0, b_0, ..., t_{n-1}, b_{n-1}, rotation
  std::vector<std::vector<cd>> A(N, std::vector<cd>(N + 1, 0.0));
  for (int i = 0; i < n; ++i) {
    A[i][2 * i] = 1.0;
    A[i][2 * i + 1] = 1.0;
    A[n + i][2 * i] = -J * kx[i];
    A[n + i][2 * i + 1] = -kap[i];
    A[n + i][N - 1] = -1.0;
    A[2 * n][2 * i] = -D[i] * kx[i] * kx[i];
    A[2 * n][2 * i + 1] = D[i] * kap[i] * kap[i];
  }
  // the incident wave's terms, moved to the right-hand side
  A[from][N] = -1.0;
  A[n + from][N] = -(J * kx[from]);
  A[2 * n][N] = -(-D[from] * kx[from] * kx[from]);
  for (int c = 0; c < N; ++c) {
    int piv = c;
    for (int r = c + 1; r < N; ++r)
      if (std::abs(A[r][c]) > std::abs(A[piv][c])) piv = r;
    std::swap(A[c], A[piv]);
    for (int r = 0; r < N; ++r) {
      if (r == c) continue;
      cd f = A[r][c] / A[c][c];
      for (int k = c; k <= N; ++k) A[r][k] -= f * A[c][k];
    }
  }
  const double in = D[from] * kb[from] * kb[from] * kx[from].real();
  for (int i = 0; i < n; ++i) {
    if (i == from) continue;
    cd t = A[2 * i][N] / A[2 * i][2 * i];
    out[i] = D[i] * kb[i] * kb[i] * kx[i].real() * std::norm(t) / in;
  }
  return out;
}

// Two plates in line, each with its Poisson's ratio: plate 1 (x < 0) carries
// e^{-j kx1 x} + r e^{j kx1 x} + a e^{kappa1 x}, plate 2 t e^{-j kx2 x} + b e^{-kappa2 x}. With the
// moment M = -D (w_xx + nu w_yy) and the effective shear V = -D (w_xxx + (2 - nu) w_xyy), the
// joint holds V1 = V2 and either M1 = M2 with w'1 = w'2 (rigid) or M1 = M2 = -Kr (w'2 - w'1)
// (an interlayer), or M1 = M2 = 0 (a hinge); and w1 = w2, or V = K (w2 - w1). Kirchhoff's
// boundary terms, a static cantilever on springs gives their signs: a tip load P lifts
// the spring's end by P / K, and turns it by P l / Kr. Returns {tau, |r|^2}.
struct Joint {
  bool hinge = false;
  double K = 0, Kr = 0;  // 0: rigid contact
};
inline std::pair<double, double> in_line(double m1, double cb1, double nu1, double m2, double cb2, double nu2,
                                         Joint jt, double ky) {
  const double k1 = kW / cb1, k2 = kW / cb2;
  const double D1 = m1 * kW * kW / std::pow(k1, 4), D2 = m2 * kW * kW / std::pow(k2, 4);
  const cd kx1 = kx_of(k1, ky), kx2 = kx_of(k2, ky);
  if (kx1.real() <= 0) return {0, 0};
  const double g1 = std::sqrt(k1 * k1 + ky * ky), g2 = std::sqrt(k2 * k2 + ky * ky), q = ky * ky;
  // each wave as (exponent, plate): incident, r, a, t, b
  const cd e[5] = {-J * kx1, J * kx1, g1, -J * kx2, -g2};
  auto D = [&](int i) { return i < 3 ? D1 : D2; };
  auto nu = [&](int i) { return i < 3 ? nu1 : nu2; };
  auto M = [&](int i) { return -D(i) * (e[i] * e[i] - nu(i) * q); };
  auto V = [&](int i) { return -D(i) * (e[i] * e[i] * e[i] - (2 - nu(i)) * q * e[i]); };
  // unknowns r, a, t, b in columns 0..3; the incident wave's term in column 4 (moved over)
  cd A[4][5];
  for (int i = 1; i < 5; ++i) {
    const double side = i < 3 ? 1 : -1;  // plate 1's term as it is, plate 2's subtracted
    auto put = [&](int row, cd v) { A[row][i - 1] = v; };
    put(0, side * V(i));
    put(1, jt.K > 0 ? (i < 3 ? V(i) + jt.K : cd(-jt.K)) : cd(side));
    if (jt.hinge) {
      put(2, i < 3 ? M(i) : cd(0));
      put(3, i < 3 ? cd(0) : M(i));
    } else {
      put(2, side * M(i));
      put(3, jt.Kr > 0 ? (i < 3 ? M(i) - jt.Kr * e[i] : jt.Kr * e[i]) : side * e[i]);
    }
  }
  A[0][4] = -V(0);
  A[1][4] = jt.K > 0 ? -(V(0) + jt.K) : cd(-1);
  A[2][4] = -M(0);
  A[3][4] = jt.hinge ? cd(0) : jt.Kr > 0 ? -(M(0) - jt.Kr * e[0]) : -e[0];
  // Cramer's rule on the 4 x 4 determinants
  auto det = [](cd m[4][4]) {
    cd d = 0;
    for (int c = 0; c < 4; ++c) {
      cd sub[3][3];
      for (int r = 1; r < 4; ++r)
        for (int k = 0, kk = 0; k < 4; ++k)
          if (k != c) sub[r - 1][kk++] = m[r][k];
      cd d3 = sub[0][0] * (sub[1][1] * sub[2][2] - sub[1][2] * sub[2][1]) -
              sub[0][1] * (sub[1][0] * sub[2][2] - sub[1][2] * sub[2][0]) +
              sub[0][2] * (sub[1][0] * sub[2][1] - sub[1][1] * sub[2][0]);
      d += (c % 2 ? -1.0 : 1.0) * m[0][c] * d3;
    }
    return d;
  };
  cd base[4][4], cr[4][4], ct[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) base[r][c] = cr[r][c] = ct[r][c] = A[r][c];
  for (int r = 0; r < 4; ++r) cr[r][0] = A[r][4], ct[r][2] = A[r][4];
  const cd d0 = det(base), r = det(cr) / d0, t = det(ct) / d0;
  return {D2 * k2 * k2 * kx2.real() * std::norm(t) / (D1 * k1 * k1 * kx1.real()), std::norm(r)};
}

}  // namespace ref
