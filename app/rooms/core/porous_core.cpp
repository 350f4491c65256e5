#include "app/rooms/core/porous_core.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/numerics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

namespace porous {

namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// End-correction factor of slit-like holes against their aspect ratio.
constexpr float kEndCorrRatio[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 50, 70, 100};
constexpr float kEndCorrFactor[15] = {1.0f, 0.96f, 0.92f, 0.89f, 0.85f, 0.82f, 0.80f, 0.78f,
                                      0.75f, 0.74f, 0.61f, 0.55f, 0.47f, 0.42f, 0.39f};

// One layer of the construction crossed at oblique incidence: with the trace wavenumber kx
// of the incident wave conserved, the normal wavenumber is kz = sqrt(k^2 - kx^2) and the
// wave impedance normal to the layer Zc k / kz. Air layers are layers of Zc = rho c, k = k0.
struct ObliqueLayer {
    cd zk;  // Zc k
    cd k2;  // k^2
    double d = 0;
};

// The construction at one frequency as the oblique transfer sees it, from the wall forwards.
struct ObliqueStack {
    cd backing;  // behind the first layer: the rigid wall or a partitioned cavity
    int n = 0;
    ObliqueLayer layers[kMaxLayers + 1];
    cd front;     // the film's mass and the sheet in series, the same at every angle
    double k0sq = 0;
};

// What the incidence integrand reads: qtrap takes a function of one variable only.
struct IntegrandState {
    double zs_re = 0, zs_im = 0;
    double rho_c = 415;
    const ObliqueStack* stack = nullptr;  // extended reaction
};
// One per thread: the narrow-band pass integrates on several threads at once.
thread_local IntegrandState g_integrand;
thread_local unsigned long long g_evaluations = 0;

// Impedance at the front of a layer of normal wave impedance zw and normal wavenumber kz
// on a backing zb (marked rigid when |Im| >= kRigidBacking), by the reflection of the
// backing, G = (zb - zw)/(zb + zw): Zn = zw (1 + G E)/(1 - G E), E = exp(-2j kz d), the same
// as zw (zb + j zw tan kz d)/(zw + j zb tan kz d) with one exponential in place of the
// tangent and no overflow (|E| <= 1 in a layer that absorbs). Where the front is infinite
// (an air layer a whole number of half waves deep on the wall) it is marked rigid in turn.
cd oblique_transfer(cd zw, cd kz, double d, cd zb) {
    cd g = std::fabs(zb.imag()) >= kRigidBacking ? cd(1.0) : (zb - zw) / (zb + zw);
    // A layer that gives energy back (Im kz > 0, a fit beyond its range) takes the form
    // with exp(+2j kz d) instead, which stays bounded there.
    bool growing = kz.imag() > 0.0;
    cd e = std::exp(cd(0.0, growing ? 2.0 : -2.0) * kz * d);
    cd num = growing ? e + g : 1.0 + g * e;
    cd den = growing ? e - g : 1.0 - g * e;
    if (std::abs(den) < 1e-12 * std::abs(num)) return {0.0, -kRigidBacking};
    return zw * num / den;
}

// Surface impedance (pressure over normal velocity) at incidence cos(theta) = x.
cd oblique_impedance(const ObliqueStack& s, double x) {
    double kx2 = s.k0sq * (1.0 - x * x);
    cd z = s.backing;
    for (int i = 0; i < s.n; ++i) {
        const ObliqueLayer& l = s.layers[i];
        // The principal root keeps Im kz <= 0: the wave decays into each lossy layer.
        cd kz = std::sqrt(l.k2 - kx2);
        z = oblique_transfer(l.zk / kz, kz, l.d, z);
    }
    return z + s.front;
}

// x |R(x)|^2 with R = (x zs - rho c) / (x zs + rho c), so that zs = 0 (a pressure-release
// surface) reflects fully instead of giving 0/0; at grazing incidence x = 0 it is 0 whatever
// zs is. Locally reacting, zs is the normal-incidence impedance at every angle.
// Written out in real arithmetic: it runs a few hundred times per frequency.
float func_d_9_zm(float x) {
    ++g_evaluations;
    const IntegrandState& s = g_integrand;
    double xd = x;
    double ar = xd * s.zs_re - s.rho_c, ai = xd * s.zs_im;
    double br = xd * s.zs_re + s.rho_c, bi = xd * s.zs_im;
    return static_cast<float>(xd * (ar * ar + ai * ai) / (br * br + bi * bi));
}

// The same with extended reaction, where zs is the construction's impedance at the angle,
// taken over u in [0, 1] with x = u - sin(2 pi u)/(2 pi), dx = (1 - cos 2 pi u) du: the
// integrand and its first derivatives vanish at both ends, so the trapezoid sums settle
// within the first stages that qtrap compares (every evaluation here crosses every layer;
// in x they took 65 to 2049 of them).
float func_extended(float u) {
    ++g_evaluations;
    const IntegrandState& s = g_integrand;
    const double two_pi = 2.0 * kPi;
    double ud = u;
    double x = ud - std::sin(two_pi * ud) / two_pi;
    double w = 1.0 - std::cos(two_pi * ud);
    if (!(x > 0.0) || w == 0.0) return 0.0f;
    cd z = oblique_impedance(*s.stack, std::min(x, 1.0));
    if (std::fabs(z.imag()) >= kRigidBacking) return static_cast<float>(w * x);  // reflects everything
    cd zx = z * x;
    return static_cast<float>(w * x * std::norm((zx - s.rho_c) / (zx + s.rho_c)));
}

}  // namespace

float equivalent_hole_diameter(float area, float perimeter, float ratio) {
    float a = 0;
    if (ratio < 1.5f) {
        a = 2.0f * area / perimeter;
    } else {
        // Beyond the table's last ratio the factor stays at its last value.
        float g = kEndCorrFactor[14];
        for (int i = 0; i < 14; ++i) {
            if (kEndCorrRatio[i + 1] > ratio) {
                float u = (ratio - kEndCorrRatio[i]) / (kEndCorrRatio[i + 1] - kEndCorrRatio[i]);
                g = kEndCorrFactor[i] + u * (kEndCorrFactor[i + 1] - kEndCorrFactor[i]);
                break;
            }
        }
        a = g * std::sqrt(area / static_cast<float>(kPi));
    }
    return 2000.0f * a;
}

Facing facing_values(const Inputs& in, const PorousAir& air) {
    Facing fc;
    fc.porous_layer = in.porous && !(in.several && in.layer_count <= 0);
    fc.reaction = fc.porous_layer ? in.reaction : 1;
    // The sheet resonates over what lies behind it: the porous layers in the construction
    // and the cavity.
    float porous_depth = 0;
    if (fc.porous_layer) {
        if (in.several) {
            for (int j = 0; j < std::min(in.layer_count, kMaxLayers); ++j) porous_depth += in.layers[j].thickness;
        } else {
            porous_depth = in.thickness;
        }
    }
    fc.total_depth = in.cavity ? porous_depth + in.cavity_depth : porous_depth;
    fc.m_film = 0.001f * in.film_density * in.film_thickness_mm;
    fc.m_sheet = 0.001f * in.sheet_density * in.sheet_thickness_mm;
    float d = in.hole_d_mm, open = in.open_area, t = in.sheet_thickness_mm;
    const float pi = static_cast<float>(kPi);
    if (in.square) {
        fc.spacing = 0.001f * d * std::sqrt(pi / (4.0f * 0.01f * open));
        fc.holes_per_m2 = 1.0f / (fc.spacing * fc.spacing);
    } else {
        fc.spacing = 0.001f * d * std::sqrt(pi / (2.0f * std::sqrt(3.0f) * 0.01f * open));
        fc.holes_per_m2 = 1.0f / (fc.spacing * fc.spacing * std::sqrt(3.0f) / 2.0f);
    }
    float b = fc.spacing;
    float le1 = 0.001f * t + 0.001f * 0.85f * d * (1.0f - 0.001f * 0.22f * d / b);
    float x0 = 0.01f * open * fc.total_depth / le1;
    float x = x_tgx(x0, &fc.root_status);
    fc.resonance = air.c0 * x / (2.0f * pi * fc.total_depth);
    fc.m_series = in.film ? fc.m_film : 0.0f;
    float e = (8.0f * d / (3.0f * pi)) * (1.0f - 0.43f * 0.001f * d / (2.0f * b));
    fc.le = 0.001f * (t + e);
    return fc;
}

std::complex<double> backing_impedance(const Inputs& in, float f, const PorousAir& air) {
    if (!in.cavity) return {0.0, -kRigidBacking};
    double k0 = 2.0 * kPi * f / air.c0;
    double L = in.cavity_depth;
    double rc = air.rho_c;
    double kz = k0, zw = rc;
    if (!in.partitioned) {
        // Without partitions the wave crosses the cavity at the angle of incidence: its
        // normal wavenumber is k0 cos(theta) and its normal wave impedance rho c / cos(theta).
        double c = std::cos(in.angle_deg * kPi / 180.0);
        kz = k0 * c;
        zw = rc / c;
    }
    double t = std::tan(kz * L);
    if (std::fabs(t) < 1e-10) return {0.0, -kRigidBacking};
    return {0.0, -zw / t};
}

unsigned long long integrand_evaluations() { return g_evaluations; }

float statistical_absorption(float zs_re, float zs_im, const PorousAir& air) {
    IntegrandState& s = g_integrand;
    s.zs_re = zs_re;
    s.zs_im = zs_im;
    s.rho_c = air.rho_c;
    s.stack = nullptr;
    return 1.0f - 2.0f * qtrap(func_d_9_zm, 0.0f, 1.0f);
}

namespace {

// The construction of in at frequency f for the oblique transfer. A partitioned cavity
// stays locally reacting behind the layers (its cells carry only the normal wave); one
// without partitions is an oblique air layer on the wall.
ObliqueStack oblique_stack(const Inputs& in, const Facing& fc, float f, const Point& pt, const PorousAir& air) {
    ObliqueStack s;
    double k0 = 2.0 * kPi * f / air.c0;
    s.k0sq = k0 * k0;
    s.backing = {0.0, -kRigidBacking};
    if (in.cavity && in.partitioned) {
        s.backing = backing_impedance(in, f, air);
    } else if (in.cavity) {
        s.layers[s.n++] = {static_cast<double>(air.rho_c) * k0, s.k0sq, in.cavity_depth};
    }
    auto add = [&](float sigma, float d) {
        cd zc, k;
        porous_material(in.model, f, sigma, air, zc, k);
        s.layers[s.n++] = {zc * k, k * k, d};
    };
    if (fc.porous_layer) {
        if (in.several) {
            for (int j = 0; j < std::min(in.layer_count, kMaxLayers); ++j) add(in.layers[j].sigma, in.layers[j].thickness);
        } else {
            add(in.sigma, in.thickness);
        }
    }
    s.front = cd(pt.sheet_re, 2.0 * kPi * f * fc.m_series + pt.sheet_im);
    return s;
}

}  // namespace

float extended_statistical_absorption(const Inputs& in, const Facing& fc, float f, const Point& pt,
                                      const PorousAir& air) {
    ObliqueStack stack = oblique_stack(in, fc, f, pt, air);
    IntegrandState& s = g_integrand;
    s.rho_c = air.rho_c;
    s.stack = &stack;
    float alpha = 1.0f - 2.0f * qtrap(func_extended, 0.0f, 1.0f);
    s.stack = nullptr;
    return alpha;
}

cd oblique_surface_impedance(const Inputs& in, const Facing& fc, float f, double cos_theta, const PorousAir& air) {
    Point pt = porous_point(in, fc, f, air);
    return oblique_impedance(oblique_stack(in, fc, f, pt, air), cos_theta);
}

Point porous_point(const Inputs& in, const Facing& fc, float f, const PorousAir& air) {
    Point pt;
    cd zb = backing_impedance(in, f, air);
    pt.zb_re = zb.real();
    pt.zb_im = zb.imag();
    double zr = zb.real(), zi = zb.imag();
    if (fc.porous_layer) {
        if (in.several) {
            int n = std::min(in.layer_count, kMaxLayers);
            for (int j = 0; j < n; ++j)
                ZN_transfer(in.model, f, in.layers[j].sigma, in.layers[j].thickness, zr, zi, &zr, &zi, air);
        } else {
            ZN_transfer(in.model, f, in.sigma, in.thickness, zr, zi, &zr, &zi, air);
        }
    }
    pt.zn_re = zr;
    pt.zn_im = zi;
    if (in.sheet) {
        Zs_sheet(air.gamma, in.mach, in.mu, air.rho0, air.c0, f, fc.m_sheet, in.open_area, fc.le,
                 0.001f * in.hole_d_mm, 0.001f * in.sheet_thickness_mm, &pt.sheet_re, &pt.sheet_im, &pt.r_hole,
                 air);
    }
    pt.z_re = static_cast<float>(zr + pt.sheet_re);
    pt.z_im = static_cast<float>(zi + 2.0 * kPi * f * fc.m_series + pt.sheet_im);
    pt.alpha_st = fc.reaction == 1 ? statistical_absorption(pt.z_re, pt.z_im, air)
                                   : extended_statistical_absorption(in, fc, f, pt, air);
    pt.modulus = std::sqrt(pt.z_re * pt.z_re + pt.z_im * pt.z_im);
    cd zs(pt.z_re, pt.z_im);
    cd r0 = (zs - static_cast<double>(air.rho_c)) / (zs + static_cast<double>(air.rho_c));
    pt.alpha_n = static_cast<float>(1.0 - std::norm(r0));
    return pt;
}

bool within_fit_range(const Inputs& in, const Facing& fc, float f, const PorousAir& air) {
    float lo = 0, hi = 0;
    if (!fc.porous_layer || !porous_model_range(in.model, lo, hi)) return true;
    auto inside = [&](float sigma) {
        double x = static_cast<double>(air.rho0) * f / sigma;
        return x >= lo && x <= hi;
    };
    if (!in.several) return inside(in.sigma);
    for (int j = 0; j < std::min(in.layer_count, kMaxLayers); ++j)
        if (!inside(in.layers[j].sigma)) return false;
    return true;
}

float presentable_absorption(float alpha) {
    constexpr float kRounding = 1e-4f;
    if (alpha >= -kRounding && alpha <= 0.0f) return 0.0f;
    if (alpha >= 1.0f && alpha <= 1.0f + kRounding) return 1.0f;
    if (alpha > 0.0f && alpha < 1.0f) return alpha;
    return kNaN;
}

const char* porous_input_problem(const Inputs& in) {
    if (!(in.single_f > 0)) return "The single frequency must be greater than 0 Hz.";
    if (in.porous && !in.several) {
        if (!(in.sigma > 0)) return "The flow resistivity σ must be greater than 0 Pa s/m².";
        if (!(in.thickness > 0)) return "The layer thickness must be greater than 0 m.";
    }
    if (in.porous && in.several) {
        static char text[120];
        if (in.layer_count < 1) return "The number of layers must be at least 1 (at most 10 are used).";
        for (int j = 0; j < std::min(in.layer_count, kMaxLayers); ++j) {
            if (!(in.layers[j].sigma > 0)) {
                std::snprintf(text, sizeof text, "The flow resistivity σ of layer %d must be greater than 0 Pa s/m².", j + 1);
                return text;
            }
            if (!(in.layers[j].thickness > 0)) {
                std::snprintf(text, sizeof text, "The thickness of layer %d must be greater than 0 m.", j + 1);
                return text;
            }
        }
    }
    if (in.cavity && !(in.cavity_depth > 0)) return "The cavity depth must be greater than 0 m.";
    if (in.cavity && !in.partitioned && !(in.angle_deg >= 0 && in.angle_deg < 90))
        return "The angle of incidence must be from 0 to below 90 degrees.";
    if (in.film) {
        if (!(in.film_density > 0)) return "The film density must be greater than 0 kg/m³.";
        if (!(in.film_thickness_mm > 0)) return "The film thickness must be greater than 0 mm.";
    }
    if (in.sheet) {
        if (!(in.sheet_density > 0)) return "The sheet density must be greater than 0 kg/m³.";
        if (!(in.sheet_thickness_mm > 0)) return "The sheet thickness must be greater than 0 mm.";
        if (!(in.open_area > 0 && in.open_area <= 100))
            return "The open area must be greater than 0 % and at most 100 %.";
        if (in.circular && !(in.hole_d_mm > 0)) return "The hole diameter must be greater than 0 mm.";
        if (!in.circular) {
            if (!(in.hole_area > 0)) return "The hole area must be greater than 0 m².";
            if (!(in.hole_perimeter > 0)) return "The hole perimeter must be greater than 0 m.";
            if (!(in.hole_ratio >= 1)) return "The hole aspect ratio must be at least 1.";
        }
        if (!(in.mach > -1 && in.mach < 1)) return "The flow Mach number must lie between -1 and 1.";
    }
    return nullptr;
}

namespace {

template <int N> void store(float (&series)[kSeries][N], int i, const Point& p) {
    series[ALPHA_ST][i] = p.alpha_st;
    series[MODULUS][i] = p.modulus;
    series[Z_RE][i] = p.z_re;
    series[Z_IM][i] = p.z_im;
    series[ALPHA_N][i] = p.alpha_n;
}

}  // namespace

void porous_run(const Inputs& in, const PorousAir& air, Results& out) {
    out.facing = facing_values(in, air);
    const Facing& fc = out.facing;
    for (int i = 0; i < 9; ++i) {
        store(out.oct, i, porous_point(in, fc, oct_centre[i], air));
        out.oct_in_range[i] = within_fit_range(in, fc, oct_centre[i], air);
    }
    out.single = porous_point(in, fc, in.single_f, air);
    out.single_in_range = within_fit_range(in, fc, in.single_f, air);
    for (int i = 0; i < 27; ++i) store(out.third, i, porous_point(in, fc, third_centre[i], air));
    // The narrow-band points are independent: they are shared out over the machine's
    // cores, point i to thread i mod n, which gives each the same mix of slow low and
    // fast high frequencies. Every point is computed exactly as on one thread.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    auto work = [&](unsigned t) {
        for (int i = static_cast<int>(t); i < kNarrowPoints; i += static_cast<int>(n))
            store(out.narrow, i, porous_point(in, fc, static_cast<float>(10 + i), air));
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(work, t);
    work(0);
    for (std::thread& th : threads) th.join();
}

TubeBand tube_band(float l0, float d1, float f, const PorousAir& air, bool with_statistical) {
    TubeBand t;
    if (l0 < 0.0f) {
        t.valid = false;
        t.alpha_n = t.r = t.modulus = t.z_re = t.z_im = t.alpha_st = kNaN;
        return t;
    }
    float rc = air.rho_c;
    float s = std::pow(10.0f, l0 / 20.0f);
    t.r = (s - 1.0f) / (s + 1.0f);
    t.alpha_n = 1.0f - t.r * t.r;
    if (t.r == 0.0f) {
        // No standing wave: the sample matches the tube, Z = rho c.
        t.z_re = rc;
        t.z_im = 0.0f;
    } else {
        float phi = static_cast<float>(kPi) + 4.0f * static_cast<float>(kPi) * f * d1 / air.c0;
        float inv = 1.0f / t.r;
        float den = 1.0f + inv * inv - 2.0f * inv * std::cos(phi);
        t.z_re = rc * (inv * inv - 1.0f) / den;
        t.z_im = rc * 2.0f * inv * std::sin(phi) / den;
    }
    t.modulus = std::sqrt(t.z_re * t.z_re + t.z_im * t.z_im);
    if (with_statistical) t.alpha_st = statistical_absorption(t.z_re, t.z_im, air);
    return t;
}

std::complex<double> rigid_layer_impedance(int model, float f, float sigma, float d, const PorousAir& air) {
    double re = 0, im = 0;
    ZN_transfer(model, f, sigma, d, 0.0, -kRigidBacking, &re, &im, air);
    return {re, im};
}

float fibre_flow_resistivity(float diameter_um, float bulk_density) {
    if (diameter_um > 15.0f) return 25.989f * std::pow(bulk_density, 1.404f);
    return 1000.0f * 3.18f * std::pow(bulk_density, 1.53f) / (diameter_um * diameter_um);
}

}  // namespace porous
