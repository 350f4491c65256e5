/*
 * Turns plate and cylinder data into first-mode and critical frequencies, then into radiation
 * efficiencies at the band frequency, and finally combines these with the damping input into loss
 * factors. Results go into per-subsystem arrays of the shared Model, indexed from 1, and the type
 * code picks the formulas. Order matters: radiation_efficiencies reads the frequencies stored by
 * first_mode_and_critical, and loss_factors reads the efficiencies. Geometry, surface mass,
 * stiffness and wave speeds must already be in the Model.
 */
#include <algorithm>
#include <cmath>

#include "properties.h"

namespace powerflow {

namespace {

bool in(int t, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), t) != l.end(); }
float F(double v) { return static_cast<float>(v); }
// Ceiling of 3 for efficiencies, whose formulas grow without limit near coincidence. A NaN passes
// through, because std::min returns its first argument when the comparison is false.
float cap3(double v) { return F(std::min(v, 3.0)); }
double lg(double v) { return 10 * std::log10(v); }

// Clamped-edge factor of a rectangular plate's first mode, by aspect ratio.
double clamped_factor(double ar) {
  static const double X[] = {1.0, 1.5, 2.0, 3.0, 6.0, 8.0, 10.0};
  static const double Y[] = {1.83, 1.89, 1.99, 2.11, 2.23, 2.25, 2.26};
  double v = 1.83;
  // Each segment that starts below ar overwrites v, so the last one reached wins. For ar = 4 that
  // is the segment from 3 to 6: 2.11 + 1 * 0.12 / 3 = 2.15. Ratios of 1 or less keep 1.83.
  for (int k = 0; k < 6; ++k)
    if (ar > X[k]) v = Y[k] + (ar - X[k]) * (Y[k + 1] - Y[k]) / (X[k + 1] - X[k]);
  if (ar >= 10) v = 2.26;
  return v;
}

}  // namespace

double clamped_plate_factor(double ar) { return clamped_factor(ar); }

// The first-mode frequency is cleared for every subsystem, so types without a formula here, the
// cylinder among them, end with 0. The critical frequency is not cleared and keeps its earlier
// value where no branch sets it.
void first_mode_and_critical(Model& m) {
  const double pi = kPiD, c0 = m.medium_sound_speed;
  for (int i = 1; i <= m.n_subsystems; ++i) {
    m.sub_first_mode_freq[i] = 0;
    int t = m.sub_type[i];
    double B = m.sub_bend_stiffness[i], ms = m.sub_surface_mass[i], a = m.sub_radius[i];
    bool rect = m.sub_shape[i] != 2, clamped = m.sub_rad_option[i] == 2;
    if (in(t, {9, 10, 12, 25})) {
      double lx = m.sub_long_side[i], ly = m.sub_short_side[i];
      double f11;
      if (rect) {
        f11 = (pi / 2) * std::sqrt(B / ms) * (1 / (ly * ly) + 1 / (lx * lx));
        if (clamped) f11 *= clamped_factor(m.sub_aspect_ratio[i]);
      } else {
        f11 = (clamped ? 10.22 : 4.977) / (2 * pi * a * a) * std::sqrt(B / ms);
      }
      m.sub_first_mode_freq[i] = F(f11);
      m.sub_crit_freq[i] = F(c0 * c0 / (2 * pi) * std::sqrt(ms / B));
    } else if (in(t, {11, 21, 22})) {
      double bf = m.sub_flat_stiffness[i], bp = m.sub_corr_stiffness[i];
      double I = m.sub_second_moment[i], wd = m.sub_area[i] / I;
      double E = m.sub_modulus[i], nu = m.sub_poisson[i], h = m.sub_thickness[i];
      double H = 0.5 * (nu * bf + h * h * h * E * nu * bp / (6 * (1 + nu)));
      if (rect)
        m.sub_first_mode_freq[i] = F(pi / (2 * std::sqrt(ms)) *
                                     std::sqrt(bf / std::pow(wd, 4) + bp / std::pow(I, 4) + 2 * H / (I * I * wd * wd)));
      else
        m.sub_first_mode_freq[i] = F(4.977 / (2 * pi * a * a) * std::sqrt(std::sqrt(bf * bp) / ms));
      // The geometric mean of the two stiffnesses takes the place of B in the flat-plate formula.
      m.sub_crit_freq[i] = F(c0 * c0 / (2 * pi) * std::sqrt(ms / std::sqrt(bf * bp)));
    } else if (t == 13 && ms > 0 && B > 0) {
      // The cylinder wall's flat-plate coincidence frequency.
      m.sub_crit_freq[i] = F(c0 * c0 / (2 * pi) * std::sqrt(ms / B));
    }
  }
}

void radiation_efficiencies(Model& m) {
  const double f = m.band_freq, w = omega(m), pi = kPiD, c0 = m.medium_sound_speed;
  for (int i = 1; i <= m.n_subsystems; ++i) {
    int t = m.sub_type[i];
    if (in(t, {9, 10, 11, 12, 21, 22, 25})) {
      double fc = m.sub_crit_freq[i], r = f / fc;
      double lx = m.sub_long_side[i], ly = m.sub_short_side[i], a = m.sub_radius[i];
      double P = m.sub_length[i], A = m.sub_area[i], h = m.sub_thickness[i];
      double f11 = m.sub_first_mode_freq[i];
      bool rect = m.sub_shape[i] != 2;
      // Narrow cavity.
      m.sub_rad_maidanik_cavity[i] =
          cap3(rect ? std::sqrt(ly * f / c0) + std::sqrt(lx * f / c0) : 2 * std::sqrt(1.8 * a * f / c0));
      m.sub_rad_craik_cavity[i] = cap3(0.45 * std::sqrt(P * f / c0));
      m.sub_rad_leppington_cavity[i] = cap3(0.5 * std::sqrt(2 * pi * ly * f / c0));
      // Resonant, free space.
      double maid, lepp;
      if (m.sub_rad_option[i] == 0) {
        maid = lepp = m.sub_user_rad_eff[i];
      } else if ((t == 9 || t == 10) && h > 0.8 * m.sub_shear_speed[i] / f) {
        // Thick plates use s1 up to fp, 1 from 3 * fp, and a straight line in decibels against log
        // frequency between. 4.77 is 10 * log10(3), the width of that span, so f = 2 * fp lies
        // 3.01 / 4.77 = 63 % of the way along.
        double fp = fc + 5 * c0 / P, s1 = 0.45 * std::sqrt(P * f / c0), s2 = 1;
        if (f <= fp) maid = s1;
        else if (f >= 3 * fp) maid = 1;
        else maid = std::pow(10.0, (lg(s1) + (lg(s2) - lg(s1)) * (lg(f) - lg(fp)) / 4.77) / 10);
        lepp = maid;
      } else {
        // The option number doubles as the multiplier of the edge and corner terms, so the clamped
        // option, 2, gives twice the result of option 1.
        double K = m.sub_rad_option[i];
        double g1 = 0, g2 = 0;
        // The edge term g1 has real roots and logarithm only below fc. The corner term g2 reaches
        // 0 at fc / 2 through its factor 1 - 2 * r, so cutting it off there causes no jump.
        if (r < 1) {
          double sr = std::sqrt(r);
          g1 = (1 / (4 * pi * pi)) * ((1 - r) * std::log((1 + sr) / (1 - sr)) + 2 * sr) / std::pow(1 - r, 1.5);
          if (f <= fc / 2) g2 = (4 / std::pow(pi, 4)) * (1 - 2 * r) / (sr * std::sqrt(1 - r));
        }
        // Just above fc this is about 10 and the cap of 3 takes over; the formula drops below 3
        // from f = 1.125 * fc, and at 2 * fc it gives 1.41.
        if (f > 1.01 * fc) {
          maid = lepp = 1 / std::sqrt(1 - fc / f);
        } else if (f >= 0.99 * fc) {
          // The formulas on either side diverge at f = fc, so within 1 % of it finite expressions
          // in the plate size, evaluated at fc, are used.
          if (m.sub_shape[i] == 1) {
            maid = std::sqrt(ly * fc / c0) + std::sqrt(lx * fc / c0);
            lepp = 0.5 * std::sqrt(2 * pi * fc * ly / c0);
          } else {
            maid = 2 * std::sqrt(1.8 * a * fc / c0);
            lepp = 0.5 * std::sqrt(3.6 * pi * fc * a / c0);
          }
        } else if (f < f11) {
          maid = lepp = 4 * A * f * f / (c0 * c0);
        } else if (f <= 2 * f11) {
          // Between f11 and 2 * f11 the low-frequency value sa is blended into the modal value sb
          // in decibels; the divisor 3 is the octave's width, 10 * log10(2), rounded.
          double sa = 4 * A * f * f / (c0 * c0);
          double sb = K * (P * c0 * g1 / (fc * A) + 2 * c0 * c0 * g2 / (fc * fc * A));
          maid = lepp = std::pow(10.0, (lg(sa) + (lg(sb) - lg(sa)) * (lg(f) - lg(f11)) / 3) / 10);
        } else {
          maid = K * (P * c0 * g1 / (fc * A) + 2 * c0 * c0 * g2 / (fc * fc * A));
          // Leppington keeps the edge term alone, while Maidanik above also adds the corner term.
          lepp = K * P * c0 * g1 / (fc * A);
        }
      }
      m.sub_rad_maidanik[i] = cap3(maid);
      m.sub_rad_leppington[i] = cap3(lepp);
      // Forced radiation.
      double k0 = w / c0, a4 = 4 * A / P;
      double T = 1 / (0.67 * std::sqrt(k0 * a4 / pi) - 0.124);
      double q = pi / (2 * k0 * k0 * (a4 / 2) * (a4 / 2));
      double W = 1.3 * std::sqrt(pi / (k0 * a4));
      double u = T / W - 1;
      double ww = W + std::sqrt(W * W + q * q);
      m.sub_rad_davy_diffuse[i] = cap3(std::log((1 + std::sqrt(1 + q * q)) / ww) +
                                       (1 / u) * std::log((T + std::sqrt(T * T + q * q)) / ww));
      // The two forms meet at W = 1: there u = T - 1, so T - u = 1 and both give 1 / sqrt(1 + q *
      // q).
      m.sub_rad_davy_plane[i] =
          cap3(W <= 1 ? 1 / std::sqrt(1 + q * q) : 1 / std::sqrt((T - u) * (T - u) + q * q));
      // The last term, 2 * pi * sqrt(r) / (k0 * sqrt(A)), keeps the second fraction finite at r =
      // 1, where 1 / r - 1 vanishes.
      m.sub_rad_lyon_room[i] =
          cap3(2 * P * std::pow(r, 1.5) / (pi * k0 * A * (1 + pi * r / 2)) +
               1 / (std::pow(1 / r - 1, 2) * std::pow(1 + pi / (r * r), 2) + 2 * pi * std::sqrt(r) / (k0 * std::sqrt(A))));
      bool sandwich = t == 12 || t == 25;
      // For sandwich types three stored fields are summed to act as the total thickness that h
      // gives for the others.
      double tt = sandwich ? double(m.sub_torsion_const[i]) + m.sub_second_moment[i] + m.sub_core_thickness[i] : h;
      double cb = m.sub_bend_speed[i];
      auto fahy = [&](double x) {
        double as = std::asin(std::sqrt(x));
        return 32 * tt * cb * P / (std::pow(pi, 5) * c0 * A) * (std::tan(as) + as / (1 - x));
      };
      double fahy_v;
      if (f < 0.9 * fc) fahy_v = fahy(r);
      else if (f > 1.1 * fc) fahy_v = 0.51 / std::sqrt(1 - fc / f);
      else if (sandwich) fahy_v = 1.0;
      else {
        // Bridges 0.9 * fc to 1.1 * fc in decibels, since fahy() diverges at x = 1. The end value
        // 1.691 is the upper formula at 1.1 * fc: 0.51 / sqrt(1 - 1 / 1.1).
        double f09 = fahy(0.9);
        fahy_v = std::pow(10.0, (lg(f09) + (lg(1.691) - lg(f09)) * (lg(f) - lg(0.9 * fc)) /
                                               (lg(1.1 * fc) - lg(0.9 * fc))) / 10);
      }
      m.sub_rad_fahy_room[i] = cap3(fahy_v);
    } else if (t == 13) {
      double fr = m.sub_ring_freq[i], r = f / m.sub_crit_freq[i];
      // Cylinders radiate with efficiency 1 from 0.8 of the ring frequency upwards; the two lower
      // ranges scale with r instead.
      double s = 1;
      if (0.5 * fr < f && f < 0.8 * fr) s = 0.241 * m.sub_ring_ratio[i] * r;
      if (f <= 0.5 * fr) s = 0.346 * r;
      m.sub_rad_maidanik[i] = cap3(s);
    }
  }
}

// Works in three passes: damping from the user's data, then radiation loss, then plate size. The
// last must follow the second, which can raise the loss factor that it divides by.
void loss_factors(Model& m) {
  const double f = m.band_freq, w = omega(m), pi = kPiD;
  for (int i = 1; i <= m.n_subsystems; ++i) {
    int t = m.sub_type[i], meth = m.sub_loss_method[i];
    double d1 = m.sub_loss_data[i], d2 = m.sub_loss_data2[i];
    double c = m.sub_long_speed[i], V = m.sub_volume[i], L = m.sub_length[i], M = m.sub_mass[i];
    double A = m.sub_area[i], rho = m.sub_density[i];
    bool room = t == 16 || t == 17, duct = t == 14 || t == 15;
    double eta = 0;
    bool fits = true;
    switch (meth) {
      case 1: case 8: eta = d1; break;
      // For T = 0.5 s at 1000 Hz this gives 2.2 / 500 = 0.0044.
      case 2: eta = 6 * std::log(10.0) / (2 * pi * d1 * f); break;  // 60 dB in T = d1
      case 3: eta = d1 / f; break;
      case 4: eta = std::tan(d1 * pi / 180); break;
      case 5: eta = 1 / d1; break;
      case 6: eta = d2 / (d1 * d1 * w * M); break;
      case 7:
        if (room) eta = c * c * d2 * rho / (d1 * d1 * w * V);
        else if (duct) eta = c * c * d2 * rho / (d1 * d1 * w * L * A);
        else fits = false;
        break;
      case 9:
        if (room) eta = c * A * d1 / (8 * pi * f * V);
        else if (duct) eta = c * d1 / (2 * pi * f * L);
        else fits = false;
        break;
      default: fits = false;
    }
    if (!fits) m.sub_error[i][19] = true;
    // Zero input data can make the divisions above infinite or NaN; such a result is flagged and
    // replaced by 0 so that it does not spread.
    if (!std::isfinite(eta)) {
      m.sub_error[i][30] = true;
      eta = 0;
    }
    m.sub_loss_factor[i] = F(eta);
  }
  for (int i = 1; i <= m.n_subsystems; ++i) {
    m.sub_rad_used[i] = 1;
    m.sub_rad_loss_factor[i] = 0;
    int t = m.sub_type[i], opt = m.sub_radloss_method[i], res = m.sub_rad_option[i];
    int forced = m.sub_forced_rad_method[i];
    if (opt == 0 || !((t >= 9 && t <= 13) || (t >= 19 && t <= 25))) continue;
    // The first matching case wins, and a combination that matches none keeps an efficiency of 1.
    double sigma = 1;
    if (opt == 1 && res == 0) sigma = m.sub_user_rad_eff[i];
    else if (opt == 4 && forced == 4) sigma = m.sub_user_forced_rad_eff[i];
    else if (forced == 1) sigma = m.sub_rad_lyon_room[i];
    else if (opt == 4 && forced == 2) sigma = m.sub_rad_davy_diffuse[i];
    else if (opt == 4 && forced == 3) sigma = double(m.sub_rad_lyon_room[i]) + m.sub_rad_davy_diffuse[i];
    else if (opt == 1) sigma = m.sub_rad_maidanik[i];
    // The sum of the Lyon and Davy values can reach 6 although each is capped at 3, and user
    // values have no cap of their own.
    sigma = std::min(sigma, 3.0);
    m.sub_rad_used[i] = F(sigma);
    double ms = m.sub_surface_mass[i];
    if (!(ms > 0)) continue;  // flagged as a missing density or thickness
    m.sub_rad_loss_factor[i] = F(m.medium_density * double(m.medium_sound_speed) * sigma / (w * ms));
    // Under the other methods the radiation loss is stored but not added to the damping.
    if (m.sub_loss_method[i] == 1 || m.sub_loss_method[i] == 8)
      m.sub_loss_factor[i] = F(double(m.sub_loss_factor[i]) + m.sub_rad_loss_factor[i]);
  }
  for (int i = 1; i <= m.n_subsystems; ++i) {
    int t = m.sub_type[i];
    if ((t >= 9 && t <= 12) || t == 21 || t == 22 || t == 25)
      m.sub_max_plate_dim[i] = F(m.sub_bend_speed[i] / (f * pi * m.sub_loss_factor[i]));
  }
}

}  // namespace powerflow
