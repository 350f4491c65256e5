// Line impedances of plate edges and the conversions of the line junctions.
#pragma once

#include <cmath>

#include "junction.h"
#include "plate_sets.h"

namespace powerflow {

// Line impedances of a semi-infinite plate edge on the junction line.
Complex plate_in_plane_impedance(const Model& m, int s);
Complex plate_bending_force_impedance(const Model& m, int s);
Complex plate_bending_moment_impedance(const Model& m, int s);

// The waves by which a subsystem takes part in a line junction: in-plane waves
// travel at c_L, bending waves at c_B with the group speed 2 c_B.
struct LineWave {
  double group = 0, phase = 0;
};
LineWave plate_wave(const Model& m, int s, bool in_plane);

// The same, also kept as the subsystem's group and trace speeds.
LineWave keep_wave(Model& m, int s, bool in_plane);

// Coupling loss factor from subsystem a, of area S_a, through a line of length L
// with transmission coefficient tau: a diffuse field of energy density e meets
// the line with the power e c_g L / pi, so eta = tau c_g L / (pi w S_a).
double line_clf(const Model& m, int a, double tau, double group_speed, double length);
// The transmission coefficient that gives eta from a.
double line_tau(const Model& m, int a, double eta, double group_speed, double length);

// Which of a and b a line pair's factor is taken from: the side with the faster
// trace speed, where waves of every angle of incidence reach the other side and
// tau stands for the angular mean; a tie takes a.
bool line_factor_from_a(double phase_a, double phase_b);

// Both orders of trans_coeff and of clf for a line pair with transmission
// coefficient tau: the factor of the faster side by the line rule, the reverse
// by reciprocity of the modal densities.
void line_pair(Model& m, int a, int b, double tau, LineWave wa, LineWave wb, double length);

// A user factor eta from a to b: clf(a, b) = eta, the reverse by reciprocity, and
// the transmission coefficient that the line rule gives for it.
void line_pair_user(Model& m, int a, int b, double eta, LineWave wa, double length);

// line_pair with the speeds that the junction kept for a and b; `from_a` takes the
// factor from a whatever the speeds (the pair of a user value).
void line_clf_from_tau(Model& m, int a, int b, double length, bool from_a = false);

// The edge impedances of a plate for a wave that meets the line obliquely, its trace
// along the line having the wavenumber ky (ky = 0 at normal incidence):
//   InPlane       in-plane waves, m'' w / kx;
//   Force         transverse force on an edge free of moment, D kx^2 kappa^2 (j kx - kappa) / (2 j w kB^2);
//   PinnedMoment  moment on an edge held against translation, (D / w)(kx - j kappa);
//   InfiniteForce line force inside a plate that goes on on both sides, (2 D / w) kx kappa (kappa + j kx);
// with kx = sqrt(k^2 - ky^2) (-j sqrt(ky^2 - k^2) beyond k) and kappa = sqrt(kB^2 + ky^2).
// Each is z0 (the normal-incidence value the junction uses) times its ratio to its own
// value at ky = 0, so that z0 and its springs stay as they are.
enum class Edge { InPlane, Force, PinnedMoment, InfiniteForce };
Complex oblique(const Model& m, int s, Edge e, Complex z0, double ky);

// The direction average int_0^{pi/2} tau(k sin theta) cos theta d theta of a line
// junction's transmission coefficient over the angles of incidence theta of a diffuse
// field of wavenumber k, tau_at(ky) the coefficient for the trace wavenumber ky. The
// coupling loss factor of the line rule takes this mean, not the normal-incidence value.
template <class F> double direction_average(double k, F tau_at) {
  if (!(k > 0)) return tau_at(0.0);
  const int n = 256;  // Simpson panels over 0 .. pi/2
  const double h = kPiD / 2 / n;
  double s = 0;
  for (int i = 0; i <= n; ++i) {
    double th = i * h;
    double v = tau_at(k * std::sin(th)) * std::cos(th);
    s += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * v;
  }
  return s * h / 3;
}

// A plate's bending waves at a line: flexural rigidity D = m'' w^2 / kB^4 (N m), bending
// wavenumber kB and Poisson's ratio nu (the twisting moment along the edge).
struct BendingEdge {
  double D = 0, kB = 0, nu = 0;
};
BendingEdge bending_edge(const Model& m, int s);

// The joint of two plates in line: rigid, or a hinge that passes no moment (pinned); an
// interlayer of stiffness K (N/m per m) and rotational stiffness Kr (N m/rad per m) between
// the edges, 0 where the edges touch directly.
struct InLineJoint {
  bool pinned = false;
  double K = 0, Kr = 0;
};

// The shares of the power of a bending wave of plate a (trace wavenumber ky along the line)
// that plate b carries away and that plate a carries back, from the waves of both plates:
// each a travelling and a near-field wave, bound by the continuity of the effective shear
// force, the bending moment, the displacement and the slope at the joint (the interlayer's
// springs taking the last two; a hinge holds both moments at 0 in place of the slope). The
// two shares add up to 1: nothing at the joint takes power.
struct WaveShares {
  double transmitted = 0, reflected = 0;
};
WaveShares in_line_bending(const BendingEdge& a, const BendingEdge& b, const InLineJoint& joint, double ky);

// The wavenumber w / c of the faster of a and b by the trace speeds kept for them: the
// side whose waves of every direction reach the other, and the one the factor is taken from.
double faster_wavenumber(const Model& m, int a, int b);

}  // namespace powerflow
