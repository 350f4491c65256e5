/*
 * Evaluates several radiation efficiency formulas for the exposed part of a plate, and the
 * transmission of a partition by forced waves. plate_radiation fills all its results at once and
 * leaves the choice to the caller. It relies on the critical frequency, bending speed and plate
 * dimensions already being in the model.
 */
#include "radiation_rules.h"

#include <algorithm>
#include <cmath>

#include "point_rules.h"

namespace powerflow {

namespace {

double cap3(double v) { return std::min(v, 3.0); }
double lg(double v) { return 10 * std::log10(v); }

}  // namespace

double effective_wall_area(const Model& m, int plate, double wall) {
  double s = m.sub_area[plate];
  return wall > 1e-6 ? std::min(wall, s) : s;
}

PlateRadiation plate_radiation(const Model& m, int s, double ae, double c1) {
  PlateRadiation r;
  const double f = m.band_freq, w = omega(m), pi = kPiD, c0 = m.medium_sound_speed;
  double S = m.sub_area[s];
  // Lengths scale with the square root of the area ratio, so the exposed part keeps the plate's
  // shape: a quarter of the area gives k = 0.5 and halves sides, perimeter and radius.
  double k = S > 0 ? std::sqrt(ae / S) : 0;
  double pe = m.sub_perimeter[s] * k, re = m.sub_radius[s] * k;
  double a_e = m.sub_long_side[s] * k, b_e = m.sub_short_side[s] * k;
  double fc = m.sub_crit_freq[s], fr = f / fc, u = fc / f;
  double k0 = w / c0, d = pe > 0 ? 4 * ae / pe : 0;
  double Q = 1 / (0.67 * std::sqrt(k0 * d / pi) - 0.124);
  double R = 2 * pi / (k0 * k0 * d * d);
  double Tp = 1.3 * std::sqrt(pi / (k0 * d));
  double T = Q / Tp - 1;
  r.plane = cap3(Tp <= 1 ? 1 / std::sqrt(R * R + 1) : 1 / std::sqrt((Q - T) * (Q - T) + R * R));
  r.lyon = cap3(2 * pe * std::pow(fr, 1.5) / (pi * k0 * ae * (1 + pi * fr / 2)) +
                1 / ((u - 1) * (u - 1) * std::pow(1 + pi * u * u, 2) + 2 * pi * std::sqrt(fr) / (std::sqrt(ae) * k0)));
  double hp = plate_thickness(m, s), cb = m.sub_bend_speed[s];
  // Valid only for x below 1, where the tangent and 1 / (1 - x) stay finite; it is called with at
  // most 0.9.
  auto first = [&](double x) {
    double th = std::asin(std::sqrt(x));
    return (32 * hp * cb * pe / (std::pow(pi, 5) * c0 * ae)) * (std::tan(th) + th / (1 - x));
  };
  int t = m.sub_type[s];
  if (f < 0.9 * fc) r.fahy = first(fr);
  else if (f > 1.1 * fc) r.fahy = 0.51 / std::sqrt(1 - u);
  else if (t == 12 || t == 25) r.fahy = 1;
  else {
    // Around the critical frequency the value is interpolated in decibels over log frequency. The
    // upper anchor 1.691 is 0.51 / sqrt(1 - 1/1.1), so the curve joins the branch above 1.1 fc
    // without a jump.
    double sa = first(0.9), sb = 1.691;
    r.fahy = std::pow(10.0, (lg(sa) + (lg(sb) - lg(sa)) * (lg(f) - lg(0.9 * fc)) / (lg(1.1 * fc) - lg(0.9 * fc))) / 10);
  }
  r.fahy = cap3(r.fahy);
  bool circular = m.sub_shape[s] == 2;
  r.maidanik = cap3(circular ? 2 * std::sqrt(1.8 * re * f / c1) : std::sqrt(f * b_e / c1) + std::sqrt(f * a_e / c1));
  r.leppington = cap3(circular ? 0.5 * std::sqrt(3.6 * pi * re * f / c1) : 0.5 * std::sqrt(2 * pi * f * b_e / c1));
  r.craik = cap3(0.45 * std::sqrt(f * pe / c1));
  return r;
}

double nonresonant_tau(const Model& m, double M, double A, double rho1, double c1, double k1, double f1, double fc,
                       int method) {
  const double f = m.band_freq, pi = kPiD;
  double fr = f / fc, u = fc / f;
  double mass_law = pi / (std::pow(pi * f * M / (rho1 * c1), 2) + 1);
  if (method == 1) {
    if (f1 < f && f < fc / 2)
      return pi / ((std::pow(pi, 9) * M * M / (8192 * rho1 * rho1 * A)) * (1 - std::pow(10 * fr, 2)) + 1 +
                   std::pow(pi * f * M / (rho1 * c1), 2));
    if (f >= fc / 2) return mass_law;
    // At or below the first mode a tiny positive value stands in for no transmission.
    return 1e-6;
  }
  // The expression below takes log(u - 1), so it needs f below fc; the mass law takes over from
  // 0.95 fc.
  if (f >= 0.95 * fc) return mass_law;
  double lead = std::pow(2 * rho1 / (M * k1 * (1 - 1 / (u * u))), 2);
  double bracket = std::log(k1 * std::sqrt(A)) + 0.16 +
                   ((2 * u + 1) * (u - 1) * (u - 1) * std::log(u + 1) + (2 * u - 1) * (u + 1) * (u + 1) * std::log(u - 1) -
                    4 * u - 8 * u * u * u * std::log(std::sqrt(u))) /
                       (4 * u * u * u);
  return lead * bracket;
}

}  // namespace powerflow
