/*
 * Turns the stored properties of beams and plates into point impedances at the band frequency, and
 * these into transmission coefficients and coupling loss factors. Impedances meeting at a joint
 * are added, the sums are kept on the junction, and each pair's share comes from its real parts
 * against the total. An attached mass enters as an addition to the imaginary part. Modal densities
 * must already be in the model, because the conversions between transmission and loss factor use
 * them.
 */
#include <algorithm>
#include <cmath>

#include "plate_sets.h"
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

// Dividing the force impedance by kb squared gives the moment impedance, and the imaginary part
// turns negative: spring-like, where an added mass counts as positive. Without a bending
// wavenumber the result is zero instead of a division by zero.
Complex beam_bending_moment_impedance(const Model& m, int s) {
  double kb = m.sub_bend_wavenumber[s];
  if (!(kb > 0)) return {0, 0};
  double v = 0.5 * m.sub_density[s] * double(m.sub_area[s]) * m.sub_bend_speed[s] / (kb * kb);
  return {v, -v};
}

// Reads trans_coeff[a][b], so the coefficient must be stored before the call. With tau = 0.1, w =
// 1000 and na = 0.01 the loss factor is 0.1 / 10 = 0.01. A pair without a positive modal density
// is left as it was.
void point_clf_from_tau(Model& m, int a, int b) {
  if (a == b || !valid_sub(m, a) || !valid_sub(m, b)) return;
  double na = m.sub_modal_density[a];
  if (!(na > 0)) return;
  set_reciprocal_clf(m, a, b, m.trans_coeff[a][b] / (omega(m) * na));
}

}  // namespace powerflow

namespace powerflow {

Complex beam_torsion_impedance(const Model& m, int s) {
  return {double(m.sub_density[s]) * m.sub_second_moment[s] * m.sub_long_speed[s], 0};
}

double plate_thickness(const Model& m, int s) {
  int t = m.sub_type[s];
  // For these two types the torsion constant and second moment fields carry the skin thicknesses,
  // not section constants.
  if (t == 12 || t == 25)
    return double(m.sub_torsion_const[s]) + m.sub_second_moment[s] + m.sub_core_thickness[s];
  return m.sub_thickness[s];
}

Complex plate_point_force_impedance(const Model& m, int s, double coef) {
  return {coef * std::sqrt(double(m.sub_surface_mass[s]) * m.sub_bend_stiffness[s]), 0};
}

Complex thick_plate_force_impedance(const Model& m, int s, double h, double d, double scale, Complex z) {
  double f = m.band_freq, w = omega(m), cs = m.sub_shear_speed[s], G = m.sub_shear_modulus[s];
  if (!(cs > 0) || !(h > 0.8 * cs / f) || !(d > 0)) return z;
  // The thickness test above means e is greater than 0.8 pi, about 2.5, whenever this point is
  // reached.
  double e = w * h / (2 * cs);
  double X = 0.063 / (e * e) + 0.125 * std::pow(e / (e + 1.6), 2);
  double Y = 0.001 / std::pow(e, 1.3) + 0.06 * cs / (d * f);
  return Complex(G * cs / (scale * w * w), 0) / Complex(X, Y);
}

Complex plate_edge_moment_impedance(const Model& m, int s, double b) {
  double f = m.band_freq, kb = m.sub_bend_wavenumber[s];
  // kb and b must be positive for the logarithm. With kb b = 1, lg is ln 0.445 = -0.81, so the
  // imaginary part is -1.18 times the real one.
  double lg = std::log(0.89 * kb * b / 2);
  double re = 10.6 * kPiD * f * m.sub_surface_mass[s] / (std::pow(kb, 4) * (1 + std::pow(1.46 * lg, 2)));
  return {re, re * 1.46 * lg};
}

Complex plate_in_plane_point_impedance(const Model& m, int s, double b, double k, double mass) {
  double re = b * b * k * mass;
  return {re, -re * m.sub_long_speed[s] / (kPiD * m.band_freq * b)};
}

void set_user_point_clf(Model& m, int a, int b, double eta) {
  set_tau(m, a, b, eta * omega(m) * m.sub_modal_density[a]);
  set_reciprocal_clf(m, a, b, eta);
}

double pair_term(Complex a, Complex b, double extra) {
  return transmission_term(a.real(), b.real(), a.real() + b.real(), a.imag() + b.imag() + extra);
}

void spring_at(const Model& m, int j, int g, int p, Complex& z, bool rotational) {
  if (m.grp_flex_subsystem[j][g] != p) return;
  double k = rotational ? m.grp_rot_stiffness[j][g] : m.grp_lin_stiffness[j][g];
  // A stiffness of 1e-5 or less means no spring, so the connection stays rigid and z is unchanged.
  if (k > 1e-5) z = series_spring(z, omega(m), k);
}

double force_moment_tau(Model& m, int j, const Complex* zf, const Complex* zm, double extra_f, double extra_m) {
  keep_force_sum(m, j, zf[1] + zf[2]);
  keep_moment_sum(m, j, zm[1] + zm[2]);
  // Entries 1 and 2 of the arrays are the two positions; entry 0 is not read. Force and moment
  // terms can add up to more than 1, for instance 0.7 + 0.5, hence the limit on return.
  double tau = pair_term(zf[1], zf[2], extra_f);
  if (m.jn_pinned[j] == 0) tau += pair_term(zm[1], zm[2], extra_m);
  return std::min(tau, 1.0);
}

void default_beam_dimension(Model& m, int j, int g, float fallback) {
  float& b = m.grp_beam_dimension[j][g];
  if (b < 1e-10f) {
    m.grp_error_code[j][g] = kGrpBeamDimension;
    b = fallback;
  }
}

void SharedPoint::add(int c, Complex z_beam, Complex z_plate) {
  Complex& sum = c == 1 ? force : c == 2 ? in_plane : moment;
  sum += z_beam;
  // Beams of 10 and 20 on a plate of 5 must sum to 35, not 40, so the flag lets the plate in with
  // the first beam of each case only.
  if (!plate_added[c]) {
    sum += z_plate;
    plate_added[c] = true;
  }
}

void couple_shared_point(Model& m, int j, const SharedPoint& sp) {
  const double w = omega(m), mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  keep_force_sum(m, j, sp.force);
  keep_moment_sum(m, j, sp.moment);
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    int a = sp.beam[g], b = sp.plate[g];
    if (!a || !b) continue;
    if (user_clf_given(m.grp_user_clf[j][g])) {
      set_user_point_clf(m, a, b, m.grp_user_clf[j][g]);
      continue;
    }
    // Every group without a user value in force gets its computed coefficient.
    double za = m.jn_force_imp_re[j][a], zb = m.jn_force_imp_re[j][b], tau;
    // The same order of tests as beam_on_plate_case, so each group is set against the sum its beam
    // was added to. In the moment case the mass acts through its rotary inertia, mass r^2.
    if (axial_beam(m.sub_type[a]))
      tau = transmission_term(za, zb, sp.force.real(), sp.force.imag() + w * mass);
    else if (in_plane_plate_type(m.sub_type[b]))
      tau = transmission_term(za, zb, sp.in_plane.real(), sp.in_plane.imag() + w * mass);
    else
      tau = transmission_term(za, zb, sp.moment.real(), sp.moment.imag() + w * mass * r * r);
    // The coefficient has to be stored first, since the next call reads it back from the model.
    set_tau(m, a, b, tau);
    point_clf_from_tau(m, a, b);
  }
}

}  // namespace powerflow
