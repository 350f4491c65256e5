/*
 * Turns the dimensions of one muffler element into its complex acoustic impedance over frequency.
 * Each element function follows the same path: it fixes the geometry and end corrections, solves
 * any resonance or unknown dimension, then wraps the impedance at one frequency in a lambda and
 * hands it to sweep, which fills the result arrays. The narrow band is read from z.freq, so
 * narrow_axis has to run on the same ZArrays first. Warnings are appended to the message list and
 * do not stop a computation. The plate also derives a diffuse-field absorption from the impedance
 * of its surface.
 */
#include "app/reactive/core/impedance_core.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/numerics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace reactive {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One evaluation of an element: resistance, reactance and (where defined) quality factor.
struct Point {
    float R = 0, X = 0, Q = 0;
};

void store(float* a, float* r, float* i, int k, const Point& p) {
    r[k] = p.R;
    i[k] = p.X;
    a[k] = std::sqrt(p.R * p.R + p.X * p.X);
}

// Evaluates fn on the bands, the spot frequency, the resonance (when has_res) and the
// narrow band, in that order.
template <class F> void sweep(ZArrays& z, float spot, bool has_res, float f_res, F fn) {
    for (int i = 0; i < 27; ++i) store(z.abs_third, z.re_third, z.im_third, i, fn(third_centre[i]));
    Point s = fn(spot);
    z.spot_re = s.R;
    z.spot_im = s.X;
    z.spot_abs = std::sqrt(s.R * s.R + s.X * s.X);
    z.has_q = has_res;
    z.q_res = has_res ? fn(f_res).Q : 0.0f;
    for (int j = 0; j < kNarrowPoints; ++j) store(z.abs_narrow, z.re_narrow, z.im_narrow, j, fn(z.freq[j]));
}

float sq(float x) { return x * x; }

}  // namespace

void narrow_axis(float f_lo, float f_hi, ZArrays& z) {
    // The negated comparison also replaces a NaN upper limit, which a plain f_hi <= f_lo would let
    // through.
    if (!(f_hi > f_lo)) f_hi = f_lo + 10.0f;
    z.f_lo = f_lo;
    z.f_hi = f_hi;
    z.step = (f_hi - f_lo) / (kNarrowPoints - 1);
    for (int j = 0; j < kNarrowPoints; ++j) z.freq[j] = f_lo + static_cast<float>(j) * z.step;
    z.freq[kNarrowPoints - 1] = f_hi;
}

// ---- tube ----------------------------------------------------------------------------

namespace {
// The tube flag wins over the baffle flag, and with neither set the end counts as free. Db goes by
// reference so that a diameter changed by end_in_baffle reaches the caller's output.
float tube_end(float r, bool into_tube, bool baffle, float D, float& Db, Messages& m, const char* baffle_text) {
    if (into_tube)
        return end_into_tube(r, D, m, "Orifice diameter should not be more than 0.6 times tube diameter");
    if (baffle) return end_in_baffle(r, Db, m, "Warning", baffle_text);
    return end_free(r);
}
}  // namespace

void tube_z(const Gas& g, const TubeIn& in, ZArrays& z, TubeOut& out, Messages& m) {
    const float M = g.mach(), rho = g.rho, c = g.c;
    float r = 0, S = 0, P = 0;
    if (in.circular) {
        r = in.d / 2.0f;
        S = kPi * r * r;
        P = 2.0f * kPi * r;
        out.f_lim = 0.586f * c / in.d;
    } else {
        S = in.S;
        P = in.P;
        r = equivalent_radius(S, P, in.AR);
        out.f_lim = c / (2.0f * std::sqrt(in.AR * S));
    }
    out.Db1 = in.Db1;
    out.Db2 = in.Db2;
    float l1 = tube_end(r, in.end1_tube, in.end1_baffle, in.D1, out.Db1, m,
                        "baffle diameter cannot be smaller than orifice/tube diameter (end 1)");
    float l2 = tube_end(r, in.end2_tube, in.end2_baffle, in.D2, out.Db2, m,
                        "baffle diameter cannot be smaller than orifice/tube diameter (end 2)");
    const float L = in.L;
    // Mean flow shortens both end corrections by (1 - M)^2: at M = 0.1 they keep 81 % of their
    // length, while the tube itself is not scaled.
    const float L_eff = L + (l1 + l2) * sq(1.0f - M);
    out.L_eff = L_eff;
    // A very short tube (an orifice) takes half its length as edge length.
    const float h0 = L < 0.001f ? L / 2.0f : in.h0;
    auto fn = [&](float f) {
        float h = std::max(h0, boundary_layer(g, f));
        float k = 2.0f * kPi * f / c;
        // For a short tube tan(x) is close to x, and the reactance becomes that of a plain air
        // mass, 2 pi f rho L_eff / S without flow.
        return Point{opening_resistance(g, f, S, P, L, h), rho * c / S * std::tan(k * L_eff * (1.0f - M)), 0};
    };
    sweep(z, in.spot, false, 0, fn);
    resistance_terms(g, in.spot, S, P, L, std::max(h0, boundary_layer(g, in.spot)), out.t1, out.t2);
}

// ---- quarter-wave tube ------------------------------------------------------------------

void qtube_z(const Gas& g, const QtubeIn& in, ZArrays& z, QtubeOut& out, Messages& m) {
    const float M = g.mach(), rho = g.rho, c = g.c;
    const float r = in.d / 2.0f, S = kPi * r * r, P = 2.0f * kPi * r;
    out.f_lim = in.distributed ? 0.586f * c / in.d : c / (4.0f * in.d);
    out.Db = in.Db;
    float l = in.baffle
                  ? end_in_baffle(r, out.Db, m, "Warning", "baffle diameter cannot be smaller than tube diameter")
                  : end_into_duct_side(r, in.Dd);
    l *= sq(1.0f - M);
    float L = in.L, f0 = in.f0, L_eff = 0;
    // Mode 1 starts from a quarter wavelength, 343 / (4 * 100) = 0.8575 m for 100 Hz, and takes
    // the end correction off to get the tube length; any other value solves for the frequency.
    if (in.select == 1) {
        L_eff = c / (4.0f * f0);
        L = L_eff - l;
    } else {
        L_eff = L + l;
        f0 = c / (4.0f * L_eff);
    }
    out.L = L;
    out.f0 = f0;
    out.L_eff = L_eff;
    const float V = S * L;
    float F = 1.0f;
    // The resistance is scaled so that it equals Rt at f0. Rt is the quality factor formula of the
    // lambda solved for R, so q_res comes out as Qw, apart from rounding.
    if (in.q_on) {
        float Rt = kPi * rho * c / (6.0f * S * in.Qw);
        float R0 = opening_resistance(g, f0, S, P, L, std::max(in.h0, boundary_layer(g, f0)));
        F = Rt / R0;
    }
    auto fn = [&](float f) {
        float k = 2.0f * kPi * f / c;
        float R = F * opening_resistance(g, f, S, P, L, std::max(in.h0, boundary_layer(g, f)));
        // The first form crosses zero where k L_eff (1 - M) is pi / 2, which is f0 without flow.
        // The lumped form is the spring of the tube's volume and has no zero.
        float X = in.distributed ? -(rho * c / S) / std::tan(k * L_eff * (1.0f - M)) : -rho * c / (k * V);
        return Point{R, X, kPi * rho * c / (6.0f * R * S)};
    };
    sweep(z, in.spot, true, f0, fn);
}

// ---- volume -----------------------------------------------------------------------------

void volume_z(const Gas& g, const VolumeIn& in, ZArrays& z, VolumeOut& out, Messages& m) {
    const float M = g.mach(), rho = g.rho, c = g.c;
    out.Db = in.Db;
    if (in.direct) {
        const float V = in.V;
        out.f_lim = c / (4.0f * std::cbrt(V));
        const float S1 = kPi * in.d1 * in.d1 / 4.0f, S2 = kPi * in.d2 * in.d2 / 4.0f;
        auto opening = [&](float f, float S, float h) {
            float k = 2.0f * kPi * f / c;
            float delta = boundary_layer(g, f);
            float hh = std::max(h, delta);
            return rho * c / S * (0.288f * k * delta * std::log10(4.0f * S / (kPi * hh * hh)) + M);
        };
        auto fn = [&](float f) {
            float w = 2.0f * kPi * f;
            return Point{opening(f, S1, in.h1) + opening(f, S2, in.h2), -rho * c * c / (w * V), 0};
        };
        sweep(z, in.spot, false, 0, fn);
        return;
    }
    const float r = in.D / 2.0f, S = kPi * r * r, P = 2.0f * kPi * r, V = S * in.Lv;
    float corr = in.baffle
                     ? end_in_baffle(r, out.Db, m, "Warning", "baffle diameter cannot be smaller than tube diameter")
                     : end_into_tube(r, in.Dd, m, "Tube diameter should not be more than 0.6 times duct diameter");
    const float l = in.Lv + corr * sq(1.0f - M);
    out.L_eff = l;
    out.f_lim = 0.586f * c / (2.0f * r);
    // Because V is S times Lv, the area cancels and this is c / (2 pi sqrt(Lv l)); both lengths at
    // 0.5 m give about 109 Hz at c = 343 m/s.
    const float f_r = c / (2.0f * kPi) * std::sqrt(S / (V * l));
    out.f_r = f_r;
    // This is the reactance of the air mass, and of the spring, at f_r; dividing it by the
    // resistance gives the quality factor.
    const float stiff = std::sqrt(l / (S * V)) * rho * c;
    float F = 1.0f;
    if (in.q_on) {
        float Rr = opening_resistance(g, f_r, S, P, in.Lv, std::max(in.h0, boundary_layer(g, f_r)));
        F = stiff / (in.Qw * Rr);
    }
    auto fn = [&](float f) {
        float k = 2.0f * kPi * f / c;
        float R = F * opening_resistance(g, f, S, P, in.Lv, std::max(in.h0, boundary_layer(g, f)));
        return Point{R, -(rho * c / S) / std::tan(k * l * (1.0f - M)), stiff / R};
    };
    sweep(z, in.spot, true, f_r, fn);
}

// ---- Helmholtz resonator -------------------------------------------------------------------

float helmholtz_omega0(int model, float c, float Sn, float L_eff, float V, float Lc, float Sc) {
    // Each model returns an angular frequency; 0 and unknown numbers use the lumped formula. Sn =
    // 0.002 m2, L_eff = 0.125 m and V = 0.01 m3 give c sqrt(1.6), about 434 rad/s or 69 Hz at c =
    // 343 m/s.
    switch (model) {
    case 1:
        // Panton and Miller: the cavity's own mass adds a third of its length.
        return c * std::sqrt(Sn / (L_eff * V + Lc * Lc * Sn / 3.0f));
    case 2: {
        float A = (Lc * Sn - 3.0f * L_eff * Sc) / (2.0f * L_eff * L_eff * L_eff * Sc);
        return c * std::sqrt(A + std::sqrt(A * A + 3.0f * Sn / (L_eff * L_eff * L_eff * Sc * Lc)));
    }
    case 3: return c * eq9p75_of_4th_book(Sc, Sn, L_eff, Lc);
    default: return c * std::sqrt(Sn / (L_eff * V));
    }
}

void helmholtz_z(const Gas& g, const HelmIn& in, ZArrays& z, HelmOut& out, Messages& m) {
    const float M = g.mach(), rho = g.rho, c = g.c;
    float r = 0, dn = in.dn, Sn = in.Sn, Pn = in.Pn;
    out.neck_circular = in.neck_circular;
    if (in.neck_circular) {
        r = dn / 2.0f;
        Sn = kPi * r * r;
        Pn = 2.0f * kPi * r;
    } else {
        r = 2.0f * Sn / Pn;
        dn = 2.0f * r;
    }
    float Ln = in.Ln, f0 = in.f0, V = in.V;
    const float Sc = kPi * sq(in.Dc / 2.0f);
    float Lc = V / Sc;
    float largest = dn;
    // The distributed form models waves along neck and cavity, so their lengths no longer bound
    // the valid range; the lumped form needs them short against the wavelength.
    if (!in.distributed) largest = std::max({largest, Ln, Lc});
    if (in.cavity_circular) {
        largest = std::max(largest, in.Dc);
        out.f_lim = 0.586f * c / largest;
    } else {
        float De = 2.0f * std::sqrt(in.popup_A * in.popup_q / kPi);
        largest = std::max(largest, De);
        out.f_lim = 0.5f * c / largest;
    }
    int select = in.select;
    out.model_forced = in.model > 0;
    // The models above 0 give only a frequency, so the other solve modes have no formula to invert
    // and are overridden.
    if (in.model > 0) select = 2;
    out.Db = in.Db;
    float l1 = in.baffle
                   ? end_in_baffle(r, out.Db, m, "Warning", "baffle diameter cannot be smaller than neck diameter")
                   : end_into_duct_side(r, in.Dd);
    l1 *= sq(1.0f - M);
    // The inner end correction shrinks as the neck fills the cavity: r = 0.025 m in Dc = 0.2 m
    // gives 0.0205 * 0.6675 = 0.0137 m before the flow factor.
    const float l2 = 0.82f * r * (1.0f - 1.33f * 2.0f * r / in.Dc) * sq(1.0f - M);
    float L_eff = Ln + l1 + l2;
    float k0 = 2.0f * kPi * f0 / c;
    // Modes 1, 3 and 4 solve k0^2 = Sn / (L_eff V) for one unknown and keep f0 as entered. Modes
    // 1, 2 and 4 read the L_eff formed above, while mode 3 replaces it.
    switch (select) {
    case 1:
        V = Sn / (L_eff * k0 * k0);
        // The cavity length follows the volume just found.
        Lc = V / Sc;
        break;
    case 3:
        L_eff = Sn / (V * k0 * k0);
        Ln = L_eff - l1 - l2;
        if (Ln < 0.0f) m.push_back({"Warning", "The neck length is less than 0!"});
        break;
    case 4:
        Sn = L_eff * V * k0 * k0;
        r = std::sqrt(Sn / kPi);
        dn = 2.0f * r;
        Pn = 2.0f * kPi * r;
        out.neck_circular = true;
        break;
    default:
        select = 2;
        f0 = helmholtz_omega0(in.model, c, Sn, L_eff, V, Lc, Sc) / (2.0f * kPi);
        k0 = 2.0f * kPi * f0 / c;
        break;
    }
    out.select = select;
    out.dn = dn;
    out.Sn = Sn;
    out.Pn = Pn;
    out.Ln = Ln;
    out.f0 = f0;
    out.V = V;
    out.Lc = Lc;
    out.L_eff = L_eff;
    const float w0 = 2.0f * kPi * f0;
    float F = 1.0f;
    if (in.q_on) {
        float R0 = opening_resistance(g, f0, Sn, Pn, Ln, std::max(in.h0, boundary_layer(g, f0)));
        float Xn0 = rho * c / Sn * std::tan(k0 * L_eff * (1.0f - M));
        float Xc0 = -rho * c * c / (w0 * V);
        // Q in the lambda is sqrt(|Xn Xc|) / R; dividing that numerator by Qw and by R0 makes it
        // return Qw at f0.
        F = std::sqrt(std::fabs(Xn0 * Xc0)) / (in.Qw * R0);
    }
    const float ratio = Sc / Sn;
    auto fn = [&](float f) {
        float k = 2.0f * kPi * f / c, w = 2.0f * kPi * f;
        float R = F * opening_resistance(g, f, Sn, Pn, Ln, std::max(in.h0, boundary_layer(g, f)));
        float Tn = std::tan(k * L_eff * (1.0f - M));
        float Xn = rho * c / Sn * Tn;
        float Xc = -rho * c * c / (w * V);
        float X = Xn + Xc;
        float Q = std::sqrt(std::fabs(Xn * Xc)) / R;
        if (in.distributed) {
            float Tc = std::tan(k * Lc);
            // The tangents join neck and cavity as two ducts in series. With Tn = 0 this is -rho c
            // / (Sc Tc), the reactance of the closed cavity alone. Q keeps the lumped reactances.
            X = rho * c / Sn * (Tn * ratio * Tc - 1.0f) / (Tc * ratio + Tn);
        }
        return Point{R, X, Q};
    };
    sweep(z, in.spot, true, f0, fn);
}

// ---- perforated plate ---------------------------------------------------------------------

namespace {
// qtrap takes a plain function pointer that cannot carry beta, so it is passed through this
// variable; being per thread, parallel calls do not overwrite each other. It has to be set before
// the integration starts.
thread_local std::complex<float> g_beta;

// x |R|^2 at the cosine x of the angle of incidence.
float func_d_9_zm_reactive(float x) {
    std::complex<float> R = (x - g_beta) / (x + g_beta);
    return x * std::norm(R);
}
}  // namespace

float diffuse_absorption(float zs_re, float zs_im, float rho_c) {
    std::complex<float> zs(zs_re, zs_im);
    if (!std::isfinite(zs_re) || !std::isfinite(zs_im) || (zs_re == 0.0f && zs_im == 0.0f) || !std::isfinite(rho_c))
        return kNaN;
    g_beta = rho_c / zs;
    if (!std::isfinite(g_beta.real()) || !std::isfinite(g_beta.imag())) return kNaN;
    // A very large impedance makes beta vanish and |R| = 1; the integral is then 1/2 and the
    // absorption 0.
    return 1.0f - 2.0f * qtrap(&func_d_9_zm_reactive, 0.0f, 1.0f);
}

void plate_z(const Gas& g, const PlateIn& in, float ambient_gamma, float rho_c, const PorousAir& air,
             ZArrays& z, PlateOut& out, Messages& m) {
    const float M = g.mach(), rho = g.rho, c = g.c;
    float r = 0;
    if (in.circular) {
        r = 0.001f * in.d_mm / 2.0f;
        out.d_mm = in.d_mm;
    } else {
        r = equivalent_radius(in.S, in.P, in.AR);
        out.d_mm = 2000.0f * r;
    }
    const float d = 2.0f * r;
    out.f_lim = c / (8.0f * r);
    const float mass = 0.001f * in.density * in.t_mm;
    const float sigma = 0.01f * in.open_pct;
    float b = 0;
    if (in.square) {
        // The open fraction is the hole area over the cell b^2: 1 mm holes at 1 % need b = 8.86
        // mm, about 12700 holes per square metre.
        b = d * std::sqrt(kPi / (4.0f * sigma));
        out.holes = 1.0f / (b * b);
    } else {
        b = d * std::sqrt(kPi / (2.0f * std::sqrt(3.0f) * sigma));
        out.holes = 1.0f / (std::sqrt(3.0f) / 2.0f * b * b);
    }
    out.spacing_mm = 1000.0f * b;
    if (b <= 2.0f * r) m.push_back({"Warning", "The distance between holes must be greater than hole diameter"});
    const float t = 0.001f * in.t_mm;
    // Neighbouring holes share the air in front of the plate, which shortens the end correction as
    // r / b grows. L_eff adds it twice, once for each face.
    const float l = 8.0f * r / (3.0f * kPi) * (1.0f - 0.43f * r / b);
    const float L_eff = t + 2.0f * l * sq(1.0f - M);
    out.L_eff = L_eff;
    auto surface = [&](float f, float& zr, float& zi) {
        float z1 = 0, z2 = 0, z3 = 0;
        Zs_sheet(ambient_gamma, M, g.mu, rho, c, f, mass, in.open_pct, L_eff, d, t, &z1, &z2, &z3, air);
        float zb = 0.0f;
        if (in.cavity) {
            float tn = std::tan(2.0f * kPi * f / c * in.D);
            // The cotangent has a pole where tan is 0, as at f = 0; a large finite stiffness is
            // used there instead of a division by zero.
            zb = std::fabs(tn) < 1e-10f ? -1e30f : -rho * c / tn;
        }
        zr = z1;
        zi = z2 + zb;
    };
    auto fn = [&](float f) {
        float zr = 0, zi = 0;
        surface(f, zr, zi);
        // The divisor scales only the stored impedance; the absorption is computed from the
        // undivided surface value.
        return Point{zr / in.divisor, zi / in.divisor, 0};
    };
    for (int i = 0; i < 27; ++i) {
        float zr = 0, zi = 0;
        surface(third_centre[i], zr, zi);
        out.alpha_third[i] = diffuse_absorption(zr, zi, rho_c);
    }
    float zr = 0, zi = 0;
    surface(in.spot, zr, zi);
    out.alpha_spot = diffuse_absorption(zr, zi, rho_c);
    sweep(z, in.spot, false, 0, fn);
}

}  // namespace reactive
