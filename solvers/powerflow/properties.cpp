/*
 * Derives wave speeds, stiffnesses, masses and modal densities of the subsystems at the band
 * frequency and writes them back into the model. subsystem_properties is the entry point and fixes
 * the order, because later steps read what wave_properties stored. Input fields change meaning
 * with the type: a sandwich plate keeps its skin thicknesses in the torsion constant and second
 * moment, a corrugated plate its mass per area in the core thickness, and an acoustic space its
 * sound speed in the modulus. The cylinder mode counts draw on two curves tabulated here on first
 * use.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "properties.h"

namespace powerflow {

namespace {

bool rng(int t, int lo, int hi) { return t >= lo && t <= hi; }
float F(double v) { return static_cast<float>(v); }

bool is_corrugated(int t) { return t == 11 || rng(t, 19, 22); }
bool is_sandwich(int t) { return t == 12 || rng(t, 23, 25); }

// Monotone cubic through the anchors, sampled at x = 0.00, 0.01, ...
std::vector<double> tabulate(const std::vector<double>& x, const std::vector<double>& y, int n) {
  std::size_t k = x.size();
  // d holds the slope of each interval and s the slope at each anchor. At least two anchors with
  // strictly increasing x are needed, or the divisions fail.
  std::vector<double> d(k - 1), s(k);
  for (std::size_t i = 0; i + 1 < k; ++i) d[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  s[0] = d[0];
  s[k - 1] = d[k - 2];
  for (std::size_t i = 1; i + 1 < k; ++i) {
    // A change of direction or a flat neighbour gets slope zero, which keeps the curve from
    // overshooting its anchors.
    if (d[i - 1] * d[i] <= 0) {
      s[i] = 0;
    } else {
      double w1 = 2 * (x[i + 1] - x[i]) + (x[i] - x[i - 1]);
      double w2 = (x[i + 1] - x[i]) + 2 * (x[i] - x[i - 1]);
      // A weighted harmonic mean, which leans towards the gentler slope: with equal spacing,
      // slopes 1 and 3 give 1.5 rather than 2.
      s[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
    }
  }
  std::vector<double> out(n);
  for (int q = 0; q < n; ++q) {
    double xv = q * 0.01;
    std::size_t i = 0;
    while (i + 2 < k && xv > x[i + 1]) ++i;
    double h = x[i + 1] - x[i], t = (xv - x[i]) / h;
    // Cubic Hermite weights. The slopes are per unit of x while t runs from 0 to 1 over the
    // interval, hence the factor h on the slope terms.
    double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
    double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
    out[q] = h00 * y[i] + h10 * h * s[i] + h01 * y[i + 1] + h11 * h * s[i + 1];
  }
  return out;
}

const std::vector<double>& table_a() {
  // Anchored on the published values at 0.4, 1, 2, 3 and 4.09; the slope at the
  // end meets the continuation x - 0.5464.
  static const std::vector<double> t = tabulate({0, 0.1, 0.2, 0.4, 1.0, 2.0, 3.0, 4.09},
                                                {0, 0.0124, 0.0351, 0.0994, 0.4199, 1.4015, 2.4362, 3.5436},
                                                410);
  return t;
}

const std::vector<double>& table_b() {
  // The last two anchors are both 0.5, so the curve levels off at 1.42 and meets the constant that
  // langley_t2 returns beyond it.
  static const std::vector<double> t =
      tabulate({0, 0.2, 0.4, 1.0, 1.42, 1.49}, {0, 0.0126, 0.0506, 0.3108, 0.5, 0.5}, 150);
  return t;
}

double lookup(const std::vector<double>& t, double x) {
  int n = static_cast<int>(t.size());
  // Written as a negation so that a NaN also gives 0. The upper end is handled next because the
  // interpolation reads t[k + 1]. For x = 0.256, k is 25 and the result lies 0.6 of the way from
  // t[25] to t[26].
  if (!(x > 0)) return 0;
  if (x >= (n - 1) / 100.0) return t[n - 1];
  int k = static_cast<int>(100 * x);
  return t[k] + (t[k + 1] - t[k]) * (100 * x - k);
}

}  // namespace

// The table ends on 3.5436, which is 4.09 - 0.5464, so the two branches meet without a step.
double langley_t1(double x) { return x > 4.09 ? x - 0.5464 : lookup(table_a(), x); }
double langley_t2(double x) { return x > 1.42 ? 0.5 : lookup(table_b(), x); }

void wave_properties(Model& m) {
  const int n = m.n_subsystems;
  const double f = m.band_freq, w = omega(m);
  const double pi = kPiD;
  m.medium_wavenumber = F(w / m.medium_sound_speed);
  // 1. Medium, cylinder ring frequency and the Poisson cap.
  for (int i = 1; i <= n; ++i) {
    double E = m.sub_modulus[i], rho = m.sub_density[i], nu = m.sub_poisson[i];
    if (m.sub_type[i] == 13) {
      double a = m.sub_radius[i];
      // The wall's longitudinal wave goes once round the circumference in a period.
      m.sub_ring_freq[i] = F(std::sqrt(E / (rho * (1 - nu * nu))) / (2 * pi * a));
      // This is the square root of the frequency ratio, not the ratio itself: a band at 400 Hz and
      // a ring frequency of 100 Hz give 2.
      m.sub_ring_ratio[i] = F(std::sqrt(f / m.sub_ring_freq[i]));
    }
    // With the cap, 1 - nu^2 stays at 0.75 or more for non-negative ratios, and the wave formulas
    // of step 4 divide by it. The flag records that the input was changed.
    if (m.sub_poisson[i] > 0.5f) {
      m.sub_poisson[i] = 0.5f;
      m.sub_error[i][8] = true;
    }
  }
  // 2. Mass.
  for (int i = 1; i <= n; ++i) {
    // With any other method the mass already in the model is kept.
    if (m.sub_mass_method[i] != 2) continue;
    int t = m.sub_type[i];
    double rho = m.sub_density[i], L = m.sub_length[i], A = m.sub_area[i], h = m.sub_thickness[i];
    // The area is the cross-section for beams and the surface for plates. For type 13 the
    // circumference is recovered from the enclosed area: 2 sqrt(pi A) is 2 pi a when A = pi a^2.
    if (rng(t, 1, 6)) m.sub_mass[i] = F(rho * L * A);
    else if (rng(t, 7, 10)) m.sub_mass[i] = F(rho * h * A);
    else if (is_corrugated(t)) m.sub_mass[i] = F(m.sub_core_thickness[i] * A);
    else if (is_sandwich(t))
      m.sub_mass[i] = F(rho * (m.sub_torsion_const[i] + m.sub_second_moment[i]) * A +
                        m.sub_core_density[i] * A * m.sub_core_thickness[i]);
    else if (t == 13) m.sub_mass[i] = F(rho * L * 2 * std::sqrt(pi * A) * h);
    else if (t == 14 || t == 15) m.sub_mass[i] = F(rho * A * L);
    else if (t == 16 || t == 17) m.sub_mass[i] = F(rho * m.sub_volume[i]);
  }
  // 3. Plate dimensions.
  for (int i = 1; i <= n; ++i) {
    // Copied ahead of the plate test, so every subsystem gets it; for a plate the length field is
    // therefore its perimeter.
    m.sub_perimeter[i] = m.sub_length[i];
    int t = m.sub_type[i];
    if (!(rng(t, 7, 12) || rng(t, 19, 25))) continue;
    if (m.sub_shape[i] != 2) {
      // Sides with the given ratio and area: ratio 4 and area 1 give 2 and 0.5. Both must be
      // positive, as the short side divides by the long one.
      m.sub_long_side[i] = F(std::sqrt(double(m.sub_aspect_ratio[i]) * m.sub_area[i]));
      m.sub_short_side[i] = F(double(m.sub_area[i]) / m.sub_long_side[i]);
    } else {
      m.sub_aspect_ratio[i] = 1;
      // A circular plate is treated as a square of side 1.8 a, whose area 3.24 a^2 is close to pi
      // a^2.
      m.sub_long_side[i] = m.sub_short_side[i] = F(1.8 * m.sub_radius[i]);
    }
  }
  // 4. Wave properties.
  for (int i = 1; i <= n; ++i) {
    int t = m.sub_type[i];
    double E = m.sub_modulus[i], rho = m.sub_density[i], nu = m.sub_poisson[i];
    double I = m.sub_second_moment[i], A = m.sub_area[i], J = m.sub_torsion_const[i];
    double h = m.sub_thickness[i];
    // Evaluated for every type, but meaningful only in the branches that use it; for an acoustic
    // space E is not a modulus.
    double plate_cl = std::sqrt(E / (rho * (1 - nu * nu)));
    double plate_b = E * h * h * h / (12 * (1 - nu * nu));
    if (t == 1 || t == 2) {
      m.sub_long_speed[i] = F(std::sqrt(E / rho));
      m.sub_long_wavenumber[i] = F(w / m.sub_long_speed[i]);
      m.sub_bend_speed[i] = F(std::pow(w * w * E * I / (rho * A), 0.25));
      m.sub_bend_stiffness[i] = F(E * I);
    } else if (t == 3 || t == 4) {
      // The shear wave speed times sqrt(J / I). It goes into the longitudinal speed field, where
      // beam_torsion_impedance and the modal density of torsional beams expect it.
      m.sub_long_speed[i] = F(std::sqrt(E / (2 * (1 + nu) * rho) * J / I));
      m.sub_long_wavenumber[i] = F(w / m.sub_long_speed[i]);
    } else if (t == 5 || t == 6) {
      m.sub_bend_speed[i] = F(std::pow(w * w * E * I / (rho * A), 0.25));
      m.sub_bend_wavenumber[i] = F(w / m.sub_bend_speed[i]);
      m.sub_bend_stiffness[i] = F(E * I);
    } else if (t == 7 || t == 8) {
      m.sub_long_speed[i] = F(plate_cl);
      m.sub_surface_mass[i] = F(rho * h);
      m.sub_long_wavenumber[i] = F(w / m.sub_long_speed[i]);
      m.sub_bend_speed[i] = F(std::pow(w * w * h * h * E / (12 * rho * (1 - nu * nu)), 0.25));
      m.sub_bend_stiffness[i] = F(plate_b);
    } else if (t == 9 || t == 10) {
      m.sub_bend_speed[i] = F(std::pow(w * w * h * h * E / (12 * rho * (1 - nu * nu)), 0.25));
      m.sub_shear_modulus[i] = F(E / (2 * (1 + nu)));
      m.sub_bend_wavenumber[i] = F(w / m.sub_bend_speed[i]);
      m.sub_surface_mass[i] = F(rho * h);
      m.sub_shear_speed[i] = F(std::sqrt(E / (2 * rho * (1 + nu))));
      m.sub_long_speed[i] = F(plate_cl);
      m.sub_bend_stiffness[i] = F(plate_b);
    } else if (is_corrugated(t)) {
      double s = m.sub_volume[i], mc = m.sub_core_thickness[i];
      // The stiffness along the corrugations is estimated from the profile unless method 2
      // supplies it directly in the torsion constant field.
      double bp = m.sub_profile_method[i] != 2 ? 0.13 * s * s * h * E / (1 - nu * nu) : J;
      double bf = plate_b;
      m.sub_corr_stiffness[i] = F(bp);
      m.sub_flat_stiffness[i] = F(bf);
      m.sub_surface_mass[i] = F(mc);
      // m1 and m2 are the masses per area behind the two direction speeds. Types 11 and 19 use the
      // corrugated mass in both, type 20 the flat sheet's mass across, and types 21 and 22 the
      // flat sheet's mass in both.
      double m1 = mc, m2 = mc;
      if (t == 20) m2 = rho * h;
      if (t == 21 || t == 22) m1 = m2 = rho * h;
      m.sub_bend_speed_par[i] = F(std::pow(w * w * bp / m1, 0.25));
      m.sub_bend_speed_across[i] = F(std::pow(w * w * bf / m2, 0.25));
      double cl = plate_cl;
      m.sub_long_speed[i] = F(cl);
      if (t == 19 || t == 20) {
        m.sub_long_wavenumber[i] = F(w / cl);
        m.sub_bend_speed[i] = F(std::sqrt(double(m.sub_bend_speed_par[i]) * m.sub_bend_speed_across[i]));
        m.sub_bend_stiffness[i] = F(std::sqrt(bf * bp));
      } else {
        m.sub_shear_modulus[i] = F(E / (2 * (1 + nu)));
        m.sub_shear_speed[i] = F(std::sqrt(E / (2 * rho * (1 + nu))));
        if (t == 11) {
          m.sub_bend_speed[i] = F(std::sqrt(double(m.sub_bend_speed_par[i]) * m.sub_bend_speed_across[i]));
          m.sub_bend_stiffness[i] = F(std::sqrt(bf * bp));
          // This is w divided by the mean bending speed set above, written out: for type 11 both
          // directions carry the mass mc.
          m.sub_bend_wavenumber[i] = F(std::pow(w * w * w * w * mc * mc / (bf * bp), 0.125));
        } else if (t == 21) {
          // Type 21 takes the properties along the corrugations alone, the last branch those
          // across them, where type 11 uses the geometric mean of both.
          m.sub_bend_stiffness[i] = F(bp);
          m.sub_bend_speed[i] = m.sub_bend_speed_par[i];
          m.sub_bend_wavenumber[i] = F(w / m.sub_bend_speed[i]);
        } else {
          m.sub_bend_stiffness[i] = F(bf);
          m.sub_bend_speed[i] = F(std::pow(w * w * bf / (rho * h), 0.25));
          m.sub_bend_wavenumber[i] = F(w / m.sub_bend_speed[i]);
        }
      }
    } else if (is_sandwich(t)) {
      // t1 and t2 are the skins and tc the core. dp below is the stiffness of the whole panel
      // bending as one, dk that of the first skin alone.
      double t1 = J, t2 = I, ts = t1 + t2, tc = m.sub_core_thickness[i];
      double gx = m.sub_core_shear_x[i], gy = m.sub_core_shear_y[i], rc = m.sub_core_density[i];
      m.sub_long_speed[i] = F(plate_cl);
      m.sub_shear_speed[i] = F(std::sqrt(gx * tc / (ts * rho + rc * tc)));
      m.sub_long_wavenumber[i] = F(w / m.sub_long_speed[i]);
      m.sub_shear_modulus[i] = F(E / (2 * (1 + nu)));
      double ms = rho * ts + tc * rc;
      m.sub_skin_surface_mass[i] = F(rho * ts);
      double mh = rho * ts / 2 + tc * rc / 6;
      double dp = (ts / 2 + tc) * (ts / 2 + tc) * E * (ts / 2) / (2 * (1 - nu * nu));
      m.sub_flat_stiffness[i] = F(dp);
      // A stiffness that falls with frequency, chosen so that the usual bending speed (w^2 B /
      // ms)^0.25 comes out as sqrt(g tc / ms), the speed used between the two transition
      // frequencies.
      m.sub_corr_stiffness[i] = F(tc * tc * gx * gy / (w * w * ms));
      double dk = E * t1 * t1 * t1 / (12 * (1 - nu * nu));
      m.sub_skin_stiffness[i] = F(dk);
      double g = std::sqrt(gx * gy);
      m.sub_sandwich_f1[i] = F(g * tc / (2 * pi * std::sqrt(dp * mh)));
      m.sub_sandwich_f2[i] = F(g * tc / (2 * pi * std::sqrt(dk * mh)));
      // The transition frequencies are in hertz, like the band frequency.
      double f1 = m.sub_sandwich_f1[i], f2 = m.sub_sandwich_f2[i];
      // Three regimes: below f1 the panel bends as a whole, between f1 and f2 core shear sets a
      // speed independent of frequency, and above f2 the skins bend on their own with the reduced
      // mass mh. With f1 = 200 and f2 = 5000 a 1000 Hz band falls in the middle. The tests are
      // separate, so if f2 were below f1 a later one would overwrite an earlier one.
      if (f1 > f) {
        m.sub_surface_mass[i] = F(ms);
        m.sub_bend_stiffness[i] = F(dp);
        m.sub_bend_speed[i] = F(std::pow(dp / ms, 0.25) * std::sqrt(w));
      }
      if (f1 <= f && f2 >= f) {
        m.sub_surface_mass[i] = F(ms);
        m.sub_bend_stiffness[i] = m.sub_corr_stiffness[i];
        m.sub_bend_speed[i] = F(std::sqrt(g * tc / ms));
      }
      if (f2 < f) {
        m.sub_surface_mass[i] = F(mh);
        m.sub_bend_stiffness[i] = F(dk);
        m.sub_bend_speed[i] = F(std::pow(dk / mh, 0.25) * std::sqrt(w));
      }
      m.sub_bend_wavenumber[i] = F(w / m.sub_bend_speed[i]);
      m.sub_long_speed[i] = F(plate_cl);
      // In-plane waves move the full mass at any frequency, so ms is put back in case the regime
      // above f2 replaced it with mh.
      if (t == 23 || t == 24) {
        m.sub_skin_surface_mass[i] = F(rho * ts);
        m.sub_surface_mass[i] = F(ms);
      }
    } else if (t == 13) {
      // For type 13 this field receives the longitudinal speed of a plate, not a bending speed,
      // while sub_long_speed takes the bar value without the Poisson term.
      m.sub_bend_speed[i] = F(plate_cl);
      m.sub_long_speed[i] = F(std::sqrt(E / rho));
      m.sub_shear_speed[i] = F(std::sqrt(E / (2 * rho * (1 + nu))));
      m.sub_bend_stiffness[i] = F(plate_b);
      // The wall's mass per unit area, for its radiation loss and critical frequency.
      m.sub_surface_mass[i] = F(rho * h);
    } else if (rng(t, 14, 17)) {
      m.sub_long_speed[i] = F(E);
      m.sub_acoustic_wavenumber[i] = F(w / m.sub_long_speed[i]);
    }
  }
}

void modal_densities(Model& m) {
  const int n = m.n_subsystems;
  const double f = m.band_freq, w = omega(m), pi = kPiD;
  for (int i = 1; i <= n; ++i) {
    int t = m.sub_type[i], meth = m.sub_modal_method[i];
    double E = m.sub_modulus[i], rho = m.sub_density[i], nu = m.sub_poisson[i];
    double L = m.sub_length[i], A = m.sub_area[i], h = m.sub_thickness[i];
    double cl = m.sub_long_speed[i], cb = m.sub_bend_speed[i], ms = m.sub_surface_mass[i];
    // Starts from the value already in the model, so a method or type that no branch handles keeps
    // the density it was given. Densities are in modes per hertz.
    double nd = m.sub_modal_density[i];
    if (meth == 1) {
      if (rng(t, 1, 4) || t == 14 || t == 15) nd = 2 * L / cl;
      else if (t == 5 || t == 6) nd = L / cb;
      else if (t == 7 || t == 8) nd = A * w / (cl * cl);
      else if (t == 9 || t == 10) nd = A * w / (2 * cb * cb);
      else if (t == 19 || t == 20) nd = A * w * m.sub_core_thickness[i] / (cl * cl * rho * h);
      else if (t == 23 || t == 24) nd = 2 * A * w / (cl * cl);
      else if (t == 11 || t == 21 || t == 22) {
        double s = m.sub_volume[i];
        // The second moment per unit width, either estimated from the profile or recovered from
        // the supplied stiffness by undoing E / (1 - nu^2).
        double ic = m.sub_profile_method[i] != 2 ? 0.13 * s * s * h : m.sub_torsion_const[i] * (1 - nu * nu) / E;
        nd = (0.93 * A / cl) * std::pow(A * ms / (rho * h * h * h * ic), 0.25);
      } else if (t == 12 || t == 25) {
        double dp = m.sub_flat_stiffness[i], dk = m.sub_skin_stiffness[i];
        double gx = m.sub_core_shear_x[i], gy = m.sub_core_shear_y[i], tc = m.sub_core_thickness[i];
        double t1 = m.sub_torsion_const[i], t2 = m.sub_second_moment[i], ts = t1 + t2;
        if (m.sub_profile_method[i] == 2) {
          double f1 = m.sub_sandwich_f1[i], f2 = m.sub_sandwich_f2[i];
          // The same three regimes as the bending speed. This line is the result below f1, and the
          // next two replace it when the band lies higher.
          nd = 2 * pi * (A / (4 * pi)) * std::sqrt(ms / dp);
          if (f1 <= f && f <= f2) nd = A * f2 * ms / (std::sqrt(gx * gy) * tc);
          if (f2 < f) nd = 2 * pi * (A / (4 * pi)) * std::sqrt(ms / dk);
        } else {
          // The distance between the mid-planes of the skins: the core plus half of each skin.
          double a = tc + ts / 2;
          double ds = a * a * E * t1 * t2 / ts;
          double g = std::sqrt(gx * gy) / (E * tc) * (1 / t1 + 1 / t2);
          double w2 = w * w;
          nd = (A * ms * pi * f / (g * ds)) *
               (1 + ms * (w2 * ms + 2 * g * g * ds * (1 - nu * nu)) /
                        std::sqrt(w2 * w2 * ms * ms + 4 * ms * w2 * g * g * ds * (1 - nu * nu)));
        }
      } else if (t == 16 || t == 17) {
        // The volume term grows with f^2 and soon dominates: 50 m^3 at 1000 Hz and 340 m/s gives
        // about 16 modes per hertz.
        double c = cl, V = m.sub_volume[i];
        if (m.sub_shape[i] != 1) nd = 4 * pi * f * f * V / (c * c * c) + L / (2 * c);
        else nd = 4 * pi * f * f * V / (c * c * c) + pi * f * A / (2 * c * c) + L / (8 * c);
      }
    } else if (meth == 2 && (t == 11 || t == 21 || t == 22)) {
      // The formula of a uniform plate, A w / (2 cb^2), with the product of the two direction
      // speeds in place of cb^2.
      nd = A * pi * f / (double(m.sub_bend_speed_par[i]) * m.sub_bend_speed_across[i]);
    }
    if (t == 13 && meth >= 1 && meth <= 4) {
      double a = m.sub_radius[i];
      double S = 2 * pi * a * L;
      // A relative bandwidth below 0.7 is taken as a third octave, otherwise as an octave. Around
      // 1000 Hz the edges are about 891 and 1122 Hz, or 707 and 1414 Hz.
      bool third = m.bandwidth < 0.7f;
      double fl = third ? f / 1.122462 : f / 1.4142135;
      double fu = third ? fl * 1.259921 : 2 * fl;
      double B = m.sub_bend_stiffness[i];
      if (meth == 1) {
        double fr = std::sqrt(E / rho) / (2 * pi * a);
        // Counts the modes up to x times the ring frequency; the density is the difference between
        // the band edges divided by the bandwidth.
        auto ncum = [&](double x) {
          return (S / 2) * std::sqrt(rho * h / B) * fr * (langley_t1(x) + langley_t2(x));
        };
        nd = (ncum(fu / fr) - ncum(fl / fr)) / m.bandwidth_hz;
      } else if (meth == 2) {
        double fr = std::sqrt(E / rho) / (2 * pi * a);
        double beta = third ? 1.122 : 1.414;
        double x = f / fr;
        if (x <= 0.48) nd = 5 * S * std::sqrt(x) / (h * pi * cl);
        else if (x <= 0.83)
          nd = (7.2 * S / (h * pi * cl)) *
               (2 + (0.596 / (beta - 1 / beta)) *
                        (beta * std::cos(1.745 / (beta * beta * x * x)) - std::cos(1.745 * beta * beta / (x * x)) / beta));
        else nd = 2 * S * std::sqrt(x) / (h * pi * cl);
      } else if (meth == 3) {
        double fr = std::sqrt(E / (rho * (1 - nu * nu))) / (2 * pi * a);
        auto ncum = [&](double x) {
          return (1.7320508 * L * x / h) *
                 std::pow(1 + std::pow((pi / 2) / (0.5 * std::pow(x, 3.5) + std::sqrt(x)), 4), -0.25);
        };
        nd = (ncum(fu / fr) - ncum(fl / fr)) / (fu - fl);
      } else {
        double fr = std::sqrt(E / rho) / (2 * pi * a);
        double x = f / fr;
        nd = x <= 1 ? 1.25 * L * a * std::sqrt(x) / (h * cl) : 1.7320508 * L * a / (h * cl);
      }
    }
    m.sub_modal_density[i] = F(nd);
  }
  // 7. Modes in band and the floor that keeps every modal density positive.
  for (int i = 1; i <= n; ++i) {
    m.sub_modes_in_band[i] = F(double(m.sub_modal_density[i]) * m.bandwidth_hz);
    // The negated comparisons also catch a NaN count. With 0.0005 modes per hertz over 100 Hz the
    // count is 0.05, so both flags are set and the density rises to 0.001. The stored count keeps
    // its low value.
    if (!(m.sub_modes_in_band[i] >= 2)) m.sub_error[i][1] = true;
    if (!(m.sub_modes_in_band[i] >= 0.1f)) {
      m.sub_error[i][2] = true;
      m.sub_modal_density[i] = F(0.1 / m.bandwidth_hz);
    }
  }
}

// The order matters: modal_densities divides by the speeds and reads the stiffnesses and
// transition frequencies that wave_properties stores, so running it earlier would use zeros or
// values from a previous band.
void subsystem_properties(Model& m) {
  wave_properties(m);
  impedance_option_check(m);
  detailed_impedances(m);
  modal_densities(m);
  user_and_modal_impedances(m);
  first_mode_and_critical(m);
  radiation_efficiencies(m);
  input_power(m);
  loss_factors(m);
}

}  // namespace powerflow
