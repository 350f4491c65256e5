/*
 * Computes the force and moment impedance of each subsystem at the band frequency and, from these,
 * the power its excitation feeds in. The impedance method selects the source: 1 copies user
 * values, 2 evaluates closed formulas by subsystem type and excitation, 3 (force only) derives a
 * value from mass or volume and modal density. impedance_option_check has to run before
 * detailed_impedances, and both impedance passes before input_power, which reads their results
 * from the model. Subsystem tables count from 1, while inpower counts from 0.
 */
#include <algorithm>
#include <cmath>
#include <complex>

#include "properties.h"

namespace powerflow {

namespace {

bool in(int t, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), t) != l.end(); }
float F(double v) { return static_cast<float>(v); }

// Point mobility of a beam carrying a force on a plate it stands on (the beam is
// the subsystem i, the plate p): the beam's own mass plus the plate's
// blocked-wave mass per unit length, bending stiffness from the beam's width.
std::complex<double> beam_on_plate_mobility(const Model& m, int i, int p, double m_line) {
  // With kr as the beam's bending wavenumber, the result is kr (1 - i)(1 + i eps) / (4 w m_line),
  // so its real part is kr (1 + eps) / (4 w m_line). eps is negative and stands for the plate's
  // share.
  double w = omega(m);
  double width = m.sub_excitation2[i];
  double A = m.sub_area[i], E = m.sub_modulus[i];
  double kbp = m.sub_bend_wavenumber[p];
  double eps = -double(m.sub_surface_mass[p]) / (2 * m_line * kbp);
  // A / width is the beam's height, and width * height^3 / 3 is the second moment of a rectangle
  // about its base rather than its centre. Width 0.1 and area 0.01 give height 0.1 and E *
  // 3.33e-5.
  double ei = E * width * std::pow(A / width, 3) / 3;
  double kr = std::pow(m_line / ei, 0.25) * std::sqrt(w);
  return std::complex<double>(1, -1) * std::complex<double>(kr, kr * eps) / (4 * w * m_line);
}

// Guards beam_on_plate_mobility, which indexes the tables with p and divides by the width and,
// through ei, by the area. Call it first.
bool beam_on_plate_ok(const Model& m, int i) {
  int p = m.sub_option41_int[i];
  return valid_sub(m, p) && m.sub_excitation2[i] > 0 && m.sub_area[i] > 0;
}

}  // namespace

// Method 3 is kept only for excitations 1, 3, 5 and 6; others fall back to method 2 and are
// flagged. If this ran after detailed_impedances, the changed entries would be filled by neither
// pass, since that one looks for method 2 and user_and_modal_impedances for 1 and 3.
void impedance_option_check(Model& m) {
  for (int i = 1; i <= m.n_subsystems; ++i) {
    if (m.sub_force_imp_method[i] == 3 && !in(m.sub_excitation_type[i], {1, 3, 5, 6})) {
      m.sub_force_imp_method[i] = 2;
      m.sub_error[i][23] = true;
    }
  }
}

// Fills in the method 2 entries only. A type and excitation pair that matches no branch stores
// zero, which input_power reports as a zero impedance when it has to divide by it.
void detailed_impedances(Model& m) {
  const double f = m.band_freq, w = omega(m), pi = kPiD;
  for (int i = 1; i <= m.n_subsystems; ++i) {
    int t = m.sub_type[i], x = m.sub_excitation_type[i];
    double rho = m.sub_density[i], A = m.sub_area[i], h = m.sub_thickness[i];
    double cl = m.sub_long_speed[i], cb = m.sub_bend_speed[i], ms = m.sub_surface_mass[i];
    double B = m.sub_bend_stiffness[i], M = m.sub_mass[i], kb = m.sub_bend_wavenumber[i];
    // The meaning of sub_excitation2 depends on the excitation: a contact diameter here (d / 2 is
    // the radius), the beam width for excitation 9, and a flow speed for excitation 7 in
    // input_power.
    double d = m.sub_excitation2[i];
    double G = m.sub_shear_modulus[i], cs = m.sub_shear_speed[i];
    double I = m.sub_second_moment[i];
    if (m.sub_force_imp_method[i] == 2) {
      double re = 0, im = 0;
      bool thick = false;
      // Within each pair, input_power divides the squared amplitude by the impedance for 1 and 11
      // and multiplies by it for 3 and 13; the impedance itself is the same for both.
      bool f13 = x == 1 || x == 3, l13 = x == 11 || x == 13;
      if (t == 1) re = 2 * rho * A * cl;
      else if (t == 2) re = rho * A * cl;
      else if (t == 5 && f13) re = im = 2 * rho * A * cb;
      else if (t == 6 && f13) re = im = 0.5 * rho * A * cb;
      else if ((t == 5 || t == 6) && x == 9) {
        if (beam_on_plate_ok(m, i)) {
          int p = m.sub_option41_int[i];
          double m1 = double(m.sub_density[p]) * m.sub_area[p] +
                      2 * double(m.sub_density[p]) * m.sub_thickness[p] / m.sub_bend_wavenumber[p];
          // Compares the square of a sixth of the bending wavelength with the cross-section. For
          // kb = 10 the limit is (0.628 / 6)^2 = 0.011, so a beam of area 0.01 takes the coupled
          // beam and plate formula and one of 0.02 the plain beam formula.
          if (std::pow(2 * pi / kb / 6, 2) > A) {
            std::complex<double> z = 1.0 / beam_on_plate_mobility(m, i, p, m1);
            re = z.real();
            im = z.imag();
          } else {
            re = im = 2 * rho * A * cb;
          }
        }
      } else if (in(t, {7, 19, 23}) && f13) {
        re = (d / 2) * (d / 2) * 8 * pi * f * ms;
        im = -4 * ms * (d / 2) * cl;
      } else if (in(t, {8, 20, 24}) && f13) {
        re = (d / 2) * (d / 2) * 4 * pi * f * M;
        im = -2 * M * (d / 2) * cl;
      } else if (t == 9 && f13) {
        // With kb^4 = w^2 m / B this equals 8 sqrt(B m), the point impedance of a thin infinite
        // plate.
        re = 16 * pi * f * rho * h / (kb * kb);
        thick = true;
      } else if (t == 10 && f13) {
        double k = w / cb;
        re = 7 * pi * f * M / (k * k);
      } else if ((t == 11 || t == 12) && f13) {
        re = 8 * std::pow(B * ms, 0.125);
        thick = true;
      } else if (in(t, {21, 22, 25}) && f13) {
        re = 3.5 * std::sqrt(B * ms);
      } else if (t == 13) {
        double xr = m.sub_ring_ratio[i], a = m.sub_radius[i];
        double zp = 2.3 * rho * cl * h * h;
        double zl = zp * std::sqrt(1 / xr) / 0.66;
        double xl = 0.77 * h / a;
        // The plate value zp is the default and stays for ring ratios above the last limit. The
        // tests below run in order and a later match replaces an earlier one, so their sequence
        // matters.
        re = zp;
        if (xl < xr && xr <= 0.600001) re = zl;
        if (0.6 < xr && xr <= 1.50001) re = zl + (zp - zl) * (xr - 0.6) / 1.4;
        if (xr <= xl) re = im = pi * a * rho * h * std::sqrt(w * cl * a / 1.4142135);
      } else if (in(t, {7, 19, 23}) && l13) re = 2 * rho * A * cl;
      else if (in(t, {8, 20, 24}) && l13) re = rho * A * cl;
      else if (in(t, {9, 11, 12}) && l13) re = im = 2 * ms * cb;
      else if (in(t, {10, 21, 22, 25}) && l13) re = im = ms * cb;
      else if (t == 14 && x == 5) re = 2 * rho * cl / A;
      else if (t == 15 && (x == 5 || x == 6)) re = rho * cl / A;
      else if ((t == 16 || t == 17) && x == 6) {
        re = rho * A * cl;
        im = rho * f / std::sqrt(I);
      } else if ((t == 16 || t == 17) && x == 10) {
        int nopt = m.sub_option41_int[i];
        // Each step of the option doubles both parts: 0 gives a factor of 1, 3 gives 8. At 0 the
        // real part is pi rho f^2 / cl, the radiation resistance of a small source in free space.
        double p2 = std::pow(2.0, nopt);
        re = p2 * pi * rho * f * f / cl;
        m.sub_acoustic_wavenumber[i] = F(w / cl);
        im = p2 * rho * f / std::sqrt(I);
        if (m.sub_shape[i] == 2) im /= 1.128;
      }
      // Replaces the thin-plate value once the thickness exceeds 0.8 of a shear wavelength; cs =
      // 3000 and f = 10000 put the limit at 0.24. Only the branches that set thick get here.
      if (thick && h > 0.8 * cs / f) {
        double e = w * h / (2 * cs);
        double X = 0.063 / (e * e) + std::pow(e / (e + 1.6), 2) / 8;
        double Y = 0.001 / std::pow(e, 1.3) + 0.06 * pi * cs / (d * pi * f);
        // X and Y are the scaled real and imaginary parts of a mobility; inverting it gives X and
        // -Y, each over the sum of squares.
        double den = w * w * (X * X + Y * Y);
        re = G * cs * X / den;
        im = -G * cs * Y / den;
      }
      m.sub_force_imp_re[i] = F(re);
      m.sub_force_imp_im[i] = F(im);
    }
    if (m.sub_moment_imp_method[i] == 2) {
      double re = 0, im = 0;
      double a4 = d / 2;
      bool m24 = x == 2 || x == 4, m1214 = x == 12 || x == 14;
      // Evaluates base / (1 - iq) and writes re and im through the captured references. For k = 10
      // and a4 = 0.01, lg is -2.42 and q is -3.08, so re is about base / 10.5 and im is negative.
      // The logarithm needs a positive k * a4.
      auto plate9 = [&](double mass, double k) {
        double lg = std::log(0.89 * k * a4);
        double q = 4 / pi * lg;
        double base = 32 * pi * f * mass / std::pow(k, 4);
        re = base / (1 + q * q);
        im = base * q / (1 + q * q);
      };
      // Unlike plate9, the two parts have separate masses and separate logarithmic terms: r
      // reduces the real part, q the imaginary one.
      auto plate10 = [&](double mass_re, double mass_im, double k) {
        double lg = std::log(0.89 * k * a4);
        double q = 4 / pi * lg;
        double r = 1.46 * std::log(0.9 * k * a4);
        re = 10.6 * pi * f * mass_re / (std::pow(k, 4) * (1 + r * r));
        im = (10.6 * pi * f * mass_im / std::pow(k, 4)) * 1.46 * lg / (1 + q * q);
      };
      if (t == 3) re = 2 * rho * I * cl;
      else if (t == 4) re = rho * I * cl;
      else if (t == 5 && m24) {
        // The force impedance of the same beam divided by kb^2, with an imaginary part of opposite
        // sign.
        re = 2 * rho * A * cb / (kb * kb);
        im = -re;
      } else if (t == 6 && m24) {
        re = 0.5 * rho * A * cb / (kb * kb);
        im = -re;
      } else if (t == 9 && m24) plate9(rho * h, kb);
      else if (t == 10 && m24) plate10(rho * h, rho * h, kb);
      else if (t == 11 && m24) plate9(ms, kb);
      else if ((t == 21 || t == 22) && m24) plate10(ms, m.sub_core_thickness[i], kb);
      else if (t == 12 && m24) {
        double k = std::pow(w * w * ms / B, 0.25);
        // Also updates the model, so later readers of the wavenumber see the new value, including
        // a beam further on in this loop that stands on this plate.
        m.sub_bend_wavenumber[i] = F(k);
        plate9(ms, k);
      } else if (t == 25 && m24) {
        double k = std::pow(w * w * ms / B, 0.25);
        m.sub_bend_wavenumber[i] = F(k);
        plate10(ms, ms, k);
      } else if (in(t, {9, 11, 12}) && m1214) {
        re = 2 * ms * cb / (kb * kb);
        im = -re;
      } else if (in(t, {10, 21, 22, 25}) && m1214) {
        re = ms * cb / (kb * kb);
        im = -re;
      }
      m.sub_moment_imp_re[i] = F(re);
      m.sub_moment_imp_im[i] = F(im);
    }
  }
}

// Completes what detailed_impedances leaves: method 1 copies user values, method 3 takes the modal
// estimate. It then fixes the imaginary part by type, so it has to come second.
void user_and_modal_impedances(Model& m) {
  const double pi = kPiD;
  for (int i = 1; i <= m.n_subsystems; ++i) {
    int t = m.sub_type[i];
    double n = m.sub_modal_density[i], M = m.sub_mass[i];
    if (m.sub_force_imp_method[i] == 1) {
      m.sub_force_imp_re[i] = m.sub_user_force_imp_re[i];
      m.sub_force_imp_im[i] = m.sub_user_force_imp_im[i];
    }
    if (m.sub_moment_imp_method[i] == 1) {
      m.sub_moment_imp_re[i] = m.sub_user_moment_imp_re[i];
      m.sub_moment_imp_im[i] = m.sub_user_moment_imp_im[i];
    }
    if (m.sub_force_imp_method[i] == 3) {
      // Mean point impedance from total mass and modal density: M = 10 and n = 0.05 give 800. n
      // must not be zero.
      if ((t >= 1 && t <= 11) || t == 13 || (t >= 19 && t <= 22)) m.sub_force_imp_re[i] = F(4 * M / n);
      else if (t == 12 || (t >= 23 && t <= 25))
        m.sub_force_imp_re[i] = F(4 * double(m.sub_surface_mass[i]) * m.sub_area[i] / n);
    }
    // Applies under every method, so for these types an imaginary part that was entered or
    // computed earlier is replaced; types 5 and 6 get one equal to the real part.
    if (in(t, {1, 2, 3, 4, 9, 10, 11, 21, 22})) m.sub_force_imp_im[i] = 0;
    if (t == 5 || t == 6) m.sub_force_imp_im[i] = m.sub_force_imp_re[i];
    if (m.sub_force_imp_method[i] == 3) {
      double c = m.sub_long_speed[i], rho = m.sub_density[i];
      bool set = true;
      if (t == 14 || t == 15) m.sub_force_imp_re[i] = F(c * c * rho * n / (4 * double(m.sub_area[i]) * m.sub_length[i]));
      else if (t == 16 || t == 17) m.sub_force_imp_re[i] = F(c * c * rho * pi * n / (4 * double(m.sub_volume[i])));
      else if (t == 18) m.sub_force_imp_re[i] = F(4 * M / n);
      else set = false;
      // Only types 14 to 18 are cleared here; the others keep the imaginary part they already had.
      if (set) m.sub_force_imp_im[i] = 0;
    }
  }
}

void input_power(Model& m) {
  const int n = m.n_subsystems;
  const double f = m.band_freq, w = omega(m), pi = kPiD;
  const double c0 = m.medium_sound_speed;
  m.inpower.assign(n, 0.0);
  // Sets the wavenumber of the surrounding fluid for all subsystems, replacing the w / cl that
  // detailed_impedances stores for types 16 and 17 under excitation 10.
  for (int i = 1; i <= n; ++i) m.sub_acoustic_wavenumber[i] = F(w / c0);
  for (int i = 1; i <= n; ++i) {
    int t = m.sub_type[i], x = m.sub_excitation_type[i], nopt = m.sub_option41_int[i];
    double x1 = m.sub_excitation1[i], x2 = m.sub_excitation2[i];
    double zf = m.sub_force_imp_re[i], zm = m.sub_moment_imp_re[i];
    // Reads x1 as a sound pressure level in dB re 20 micropascal and gives the mean square
    // pressure: 94 dB is about 1 Pa^2. Only excitations 5, 6 and 7 use it.
    double p2 = std::pow(10.0, x1 / 10) * 4e-10, k0 = w / c0;
    double ms = m.sub_surface_mass[i], A = m.sub_area[i], nd = m.sub_modal_density[i];
    double rho = m.sub_density[i], c = m.sub_long_speed[i], cb = m.sub_bend_speed[i];
    double power = 0;
    // An excitation that divides by an impedance of zero has no defined power.
    auto divide = [&](double num, double z, int line) {
      if (z == 0 || !std::isfinite(z)) {
        // The number is the input data line to point the user to: 23 holds the force impedance
        // method, 24 the moment impedance method.
        m.sub_zero_impedance[i] = line;
        return 0.0;
      }
      return num / z;
    };
    // With x1 = 2 and an impedance of 100, excitation 1 gives 4 / 100 = 0.04 and excitation 3
    // gives 4 * 100 = 400.
    if (x == 1 || x == 11) power = divide(x1 * x1, zf, 23);
    else if (x == 2 || x == 12) power = divide(x1 * x1, zm, 24);
    else if (x == 3 || x == 13) power = x1 * x1 * zf;
    else if (x == 4 || x == 14) power = x1 * x1 * zm;
    else if (x == 5 && in(t, {9, 10, 11, 12, 21, 22, 25})) {
      double sigma = nopt != 2 ? m.sub_rad_lyon_room[i] : m.sub_rad_fahy_room[i];
      m.sub_rad_used[i] = F(sigma);
      power = p2 * 2 * pi * pi * nd * sigma / (ms * k0 * k0);
    } else if (x == 5 && (t == 14 || t == 15)) power = divide(p2, zf, 23);
    else if (x == 6 && in(t, {14, 15, 16, 17})) {
      // For these types the sub_poisson entry serves as an absorption coefficient. It has to stay
      // below 1: 0.2 gives a factor of 0.2 / 0.8 = 0.25.
      double alpha = m.sub_poisson[i];
      double k = t == 17 ? pi : 4.0;
      power = p2 * A * alpha / (k * rho * c * (1 - alpha));
    } else if (x == 7 && in(t, {9, 10, 12, 25, 11, 21, 22})) {
      double uc = 0.75 * x2, cx, K, lf;
      if (in(t, {9, 10, 12, 25})) {
        cx = cb;
        K = 1;
        lf = nopt != 1 ? m.sub_short_side[i] : m.sub_long_side[i];
      } else if (nopt != 2) {
        cx = m.sub_bend_speed_across[i];
        K = 3;
        // Here sub_second_moment is used as one side length, so area over it is the other side: A
        // = 6 and 2 give 3 across, and 2 in the branch below.
        lf = A / m.sub_second_moment[i];
      } else {
        cx = m.sub_bend_speed_par[i];
        K = 1;
        lf = m.sub_second_moment[i];
      }
      // uc is three quarters of the flow speed: x2 = 200 gives 150, so a plate with cb = 100 takes
      // the first formula. Slower flow takes the second, where the cubed speed ratio cuts the
      // power quickly.
      if (cb < uc) power = p2 * 0.75 * A * x2 / (f * pi * pi * ms * cx);
      else power = std::pow(uc / cx, 3) * (p2 * A / (w * ms)) * K * (1.0 / 6 + std::pow(uc / (w * lf), 2));
    } else if (x == 8 && in(t, {14, 15, 16, 17})) {
      // x1 is a sound power level in dB re 1e-12 W, so 90 gives 0.001 W.
      power = std::pow(10.0, x1 / 10) * 1e-12;
    } else if (x == 9 && (t == 5 || t == 6)) {
      if (!beam_on_plate_ok(m, i)) {
        // The index is again a data line: 41 holds the plate number and is flagged when that is
        // invalid, otherwise 34, which holds the beam width.
        m.sub_error[i][valid_sub(m, nopt) ? 34 : 41] = true;
      } else {
        int p = nopt;
        // The plate term 2 ms / k is part of this line mass, which keeps eps in
        // beam_on_plate_mobility between -1/4 and 0 and the real part, hence the power, positive.
        double m2 = rho * A + 2 * double(m.sub_surface_mass[p]) / m.sub_bend_wavenumber[p];
        double kb = m.sub_bend_wavenumber[i];
        if (A < 1 / (kb * kb)) {
          // The force drives the beam's mobility: power = F^2 Re(Y).
          power = x1 * x1 * beam_on_plate_mobility(m, i, p, m2).real() ;
        } else {
          power = divide(x1 * x1, 2 * rho * A * cb, 23);
        }
      }
    } else if (x == 10 && (t == 16 || t == 17)) {
      power = x2 * x2 * x1 * zf;
    }
    // Excitations that matched no branch store zero power.
    m.inpower[i - 1] = power;
  }
}

}  // namespace powerflow
