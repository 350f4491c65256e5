/*
 * Computes the insertion or transmission loss of side branches, chambers, a low-pass filter and an
 * engine muffler on a fixed frequency axis. Each element function calls get_gas_properties_tl,
 * which fills the Frame with duct states, frequencies and the source and tail impedances. The side
 * branches and the chamber then write z_branch and leave the loss to one of the calculate
 * functions; the filter and the engine muffler form the loss themselves. Two further slots hold
 * the requested frequency kFx and the resonance kFr. band_values and octave_values average a
 * finished loss array by position.
 */
#include "app/reactive/core/muffler_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reactive {

// Each row of seven is one one-third octave with its centre fourth, from 3.15 Hz to 1250 Hz, and
// three rows make an octave. The averaging functions rely on this layout, so inserting or removing
// a value would shift every later band.
const float reactive_freq_axis[kAxisPoints] = {
    2.8755f, 2.972f, 3.0717f, 3.15f, 3.2813f, 3.3915f, 3.5053f,
    3.6229f, 3.7445f, 3.8701f, 4.0f, 4.1342f, 4.273f, 4.4164f,
    4.5646f, 4.7177f, 4.8761f, 5.0f, 5.2088f, 5.3836f, 5.5643f,
    5.751f, 5.944f, 6.1434f, 6.3f, 6.5627f, 6.7829f, 7.0105f,
    7.2458f, 7.4889f, 7.7403f, 8.0f, 8.2685f, 8.5459f, 8.8327f,
    9.1291f, 9.4355f, 9.7521f, 10.0f, 10.418f, 10.767f, 11.129f,
    11.502f, 11.888f, 12.287f, 12.5f, 13.125f, 13.566f, 14.021f,
    14.492f, 14.978f, 15.481f, 16.0f, 16.537f, 17.092f, 17.665f,
    18.258f, 18.871f, 19.504f, 20.0f, 20.835f, 21.534f, 22.257f,
    22.645f, 23.404f, 24.19f, 25.0f, 25.841f, 26.708f, 27.604f,
    28.53f, 29.488f, 30.477f, 31.5f, 32.557f, 33.65f, 34.779f,
    35.946f, 37.152f, 38.399f, 40.0f, 41.019f, 42.396f, 43.819f,
    45.289f, 46.809f, 48.38f, 50.0f, 51.681f, 53.415f, 55.208f,
    57.061f, 58.975f, 60.955f, 63.0f, 65.114f, 67.299f, 69.558f,
    71.892f, 74.304f, 76.798f, 80.0f, 82.039f, 84.792f, 87.637f,
    89.859f, 92.875f, 95.991f, 100.0f, 102.54f, 105.98f, 109.54f,
    113.22f, 117.01f, 120.94f, 125.0f, 129.19f, 133.53f, 138.01f,
    142.64f, 147.43f, 152.38f, 160.0f, 162.78f, 168.24f, 173.88f,
    179.72f, 185.75f, 191.98f, 200.0f, 205.08f, 211.97f, 219.08f,
    226.43f, 234.03f, 241.88f, 250.0f, 258.39f, 267.06f, 276.02f,
    285.29f, 294.86f, 304.75f, 315.0f, 325.55f, 336.48f, 347.77f,
    359.44f, 371.5f, 383.97f, 400.0f, 410.17f, 423.93f, 438.16f,
    452.86f, 468.06f, 483.77f, 500.0f, 516.78f, 534.12f, 552.04f,
    570.57f, 589.72f, 609.51f, 630.0f, 651.1f, 672.95f, 695.53f,
    718.87f, 743.0f, 767.93f, 800.0f, 820.34f, 847.86f, 876.32f,
    905.72f, 936.12f, 967.53f, 1000.0f, 1033.6f, 1068.2f, 1104.1f,
    1141.1f, 1179.4f, 1219.0f, 1250.0f, 1302.2f, 1345.9f, 1391.1f,
};

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float sq(float x) { return x * x; }

void section(bool circular, const DuctIn& d, DuctState& s) {
    if (circular) {
        s.a = d.d / 2.0f;
        s.S = kPi * s.a * s.a;
        s.P = 2.0f * kPi * s.a;
    } else {
        s.S = d.S;
        s.P = d.P;
        s.a = 2.0f * s.S / s.P;
    }
}

// End correction of a duct end of radius a opening into an outside tube of diameter D
// (extended) or in a baffle of diameter D, without flow.
float duct_end_correction(float a, float& D, bool extended, Messages& m, const char* baffle_text) {
    return extended ? end_into_tube(a, D, m, "Duct diameter should not be more than 0.6 times outside tube diameter")
                    : end_in_baffle(a, D, m, "Warning", baffle_text);
}

// Resistance of a tube with mean flow M: the opening resistance of the shared relations.
float tube_resistance(const Gas& g, float M, float f, float S, float P, float L, float h) {
    // The copy keeps the caller's gas unchanged while the flow speed is set to the section at
    // hand, which can differ from the one stored in g.
    Gas gm = g;
    gm.flow_speed = M * g.c;
    return opening_resistance(gm, f, S, P, L, h);
}

float edge_length(const Gas& g, float f, float L, float edge) {
    // A tube under 1 mm is treated as an orifice whose edge is half its thickness; the boundary
    // layer is the lower bound in either case.
    float h = L >= 0.001f ? edge : L / 2.0f;
    return std::max(h, boundary_layer(g, f));
}

// Diameter of a duct (4S/P when it is not circular).
float duct_diameter(const DuctState& s) { return 4.0f * s.S / s.P; }

float first_minimum(const Frame& fr) {
    float lo = 3000.0f, f = 1.0f;
    for (int i = 0; i < kAxisPoints; ++i) {
        // The negated test stops at the first rise and also at a NaN. Losses of 5, 3, 2 and 4 dB
        // return the frequency of the third point; if the first loss is NaN or above 3000 dB, the
        // result is 1 Hz.
        if (!(fr.loss[i] <= lo)) break;
        lo = fr.loss[i];
        f = fr.freq[i];
    }
    return f;
}

float db(cfloat x) { return 10.0f * std::log10(std::norm(x)); }

// Losses are averaged as transmitted energy, which lets the weakest point dominate: 10 dB and 20
// dB average to -10 log10(0.055) = 12.6 dB. Points that are not finite are left out of the sum and
// the count, and with none left the result is NaN.
float energy_mean(const float* loss, int n) {
    double sum = 0;
    int count = 0;
    for (int j = 0; j < n; ++j)
        if (std::isfinite(loss[j])) {
            sum += std::pow(10.0, -loss[j] / 10.0);
            ++count;
        }
    if (count == 0) return kNaN;
    return static_cast<float>(-10.0 * std::log10(sum / count));
}

}  // namespace

void band_values(const float* loss, float third[27]) {
    for (int b = 0; b < 27; ++b) third[b] = energy_mean(loss + 7 * b, 7);
}

void octave_values(const float* loss, float oct[9]) {
    for (int o = 0; o < 9; ++o) oct[o] = energy_mean(loss + 21 * o, 21);
}

// Has to run before an element writes freq[kFr] or changes a tail impedance, because it resets the
// frequency axis and both impedance arrays. With one_end, le holds a single end correction per
// duct; le_both holds two either way.
void get_gas_properties_tl(const MufflerIn& in, float f_x, float f_r, bool one_end, Frame& fr, Messages& m) {
    const float c = in.gas.c, rho = in.gas.rho;
    fr.gas = in.gas;
    DuctState& s = fr.source;
    DuctState& t = fr.tail;
    section(in.circular, in.source, s);
    section(in.circular, in.tail, t);
    s.M = in.volume_flow / (s.S * c);
    t.M = in.volume_flow / (t.S * c);
    // The gas stored in the frame takes the source duct's speed, so g.mach() in the side branches
    // is the Mach number of the source duct.
    fr.gas.flow_speed = in.volume_flow / s.S;
    s.D1 = in.source.D1, s.D2 = in.source.D2, t.D1 = in.tail.D1, t.D2 = in.tail.D2;
    auto corr = [&](DuctState& d, float& D, bool extended, const char* text) {
        return sq(1.0f - d.M) * duct_end_correction(d.a, D, extended, m, text);
    };
    float s1 = corr(s, s.D1, in.source.ext1, "Baffle diameter cannot be smaller than duct diameter (end 1)");
    float s2 = corr(s, s.D2, in.source.ext2, "Baffle diameter cannot be smaller than duct diameter (end 2)");
    float t1 = corr(t, t.D1, in.tail.ext1, "Baffle diameter cannot be smaller than duct diameter (end 1)");
    float t2 = corr(t, t.D2, in.tail.ext2, "Baffle diameter cannot be smaller than duct diameter (end 2)");
    s.le = in.source.length + s1 + (one_end ? 0.0f : s2);
    t.le = in.tail.length + t2 + (one_end ? 0.0f : t1);
    s.le_both = in.source.length + s1 + s2;
    t.le_both = in.tail.length + t1 + t2;
    for (int i = 0; i < kAxisPoints; ++i) fr.freq[i] = reactive_freq_axis[i];
    fr.freq[kFx] = f_x;
    fr.freq[kFr] = f_r;
    auto impedance = [&](const DuctIn& d, const DuctState& st, float f) {
        float k = 2.0f * kPi * f / c;
        float R = tube_resistance(in.gas, st.M, f, st.S, st.P, d.length, edge_length(in.gas, f, d.length, d.edge));
        float X = rho * c / st.S * std::tan((1.0f - st.M) * k * st.le);
        return cfloat(R, X);
    };
    for (int i = 0; i < kWorkPoints; ++i) {
        float f = fr.freq[i];
        float k = 2.0f * kPi * f / c;
        cfloat zs = impedance(in.source, s, f);
        if (in.source.anechoic) zs = cfloat(rho * c / s.S, 0.0f);
        // The order matters: closed is tested last and overrides the reactance of an anechoic
        // source while keeping its resistance. The cotangent uses the plain duct length, without
        // end corrections.
        if (in.source.closed) zs = cfloat(zs.real(), -(rho * c / s.S) / std::tan((1.0f - s.M) * k * in.source.length));
        cfloat zt = in.tail.anechoic ? cfloat(rho * c / t.S, 0.0f) : impedance(in.tail, t, f);
        fr.z_source[i] = zs;
        fr.z_tail[i] = zt;
    }
}

float calculate_il(Frame& fr, bool use_source) {
    for (int i = 0; i <= kFx; ++i) {
        cfloat zt = fr.z_tail[i], zb = fr.z_branch[i], zs = fr.z_source[i];
        // With a source impedance the branch is compared with source and tail in parallel,
        // otherwise with the tail alone, as for a source of fixed volume flow. Three equal
        // impedances give a ratio of 1.5, or 3.5 dB, with the source and 2, or 6 dB, without.
        fr.loss[i] = use_source ? db(1.0f + zt * zs / (zb * (zt + zs))) : db(1.0f + zt / zb);
    }
    fr.loss_at_fx = fr.loss[kFx];
    return first_minimum(fr);
}

float calculate_tl(Frame& fr, float rho, float c, float S) {
    // A branch impedance equal to rho c / (2 S) makes the ratio 2 and gives 6 dB; a very large one
    // gives 0 dB.
    for (int i = 0; i <= kFx; ++i) fr.loss[i] = db(1.0f + (rho * c / (2.0f * S)) / fr.z_branch[i]);
    fr.loss_at_fx = fr.loss[kFx];
    return first_minimum(fr);
}

float calculate_expassion_tl(Frame& fr, float L, float Sc, float S, float c) {
    float m = Sc / S;
    for (int i = 0; i <= kFx; ++i) {
        float k = 2.0f * kPi * fr.freq[i] / c;
        // The loss peaks where L is an odd number of quarter wavelengths and falls to 0 where it
        // is a multiple of half a wavelength. An area ratio of 4 peaks at x = 1.875, which is
        // about 6.5 dB.
        float x = (m - 1.0f / m) * std::sin(k * L) / 2.0f;
        fr.loss[i] = 10.0f * std::log10(1.0f + x * x);
    }
    fr.loss_at_fx = fr.loss[kFx];
    return first_minimum(fr);
}

// ---- side branches -----------------------------------------------------------------------

void helmholtz_tl(const MufflerIn& in, const HelmTlIn& h, Frame& fr, HelmTlOut& out, Messages& m) {
    // The resonance is not solved yet, so f_x fills its slot for now; freq[kFr] is replaced before
    // the branch loop, which reads q_res at that slot.
    get_gas_properties_tl(in, h.f_x, h.f_x, true, fr, m);
    const Gas& g = fr.gas;
    const float c = g.c, rho = g.rho, M = g.mach();
    float a = 0, d = h.d, Sn = h.Sn, Pn = h.Pn;
    out.neck_circular = h.neck_circular;
    if (h.neck_circular) {
        a = d / 2.0f;
        Sn = kPi * a * a;
        Pn = 2.0f * kPi * a;
    } else {
        a = 2.0f * Sn / Pn;
        d = 2.0f * a;
    }
    float L = h.L, f0 = h.f0, V = h.V;
    const float Sc = kPi * sq(h.Dc / 2.0f);
    float Lc = V / Sc;
    float largest = d;
    if (!h.closed_tube) largest = std::max({largest, L, Lc});
    if (h.cavity_circular) {
        largest = std::max(largest, h.Dc);
        out.f_lim = 0.586f * c / largest;
    } else {
        largest = std::max(largest, 2.0f * std::sqrt(h.popup_A * h.popup_q / kPi));
        out.f_lim = 0.5f * c / largest;
    }
    // The duct that carries the resonator holds plane waves only below its own cut-on.
    out.f_lim = std::min(out.f_lim, 0.586f * c / std::max(duct_diameter(fr.tail), duct_diameter(fr.source)));
    int mode = h.model > 0 ? 2 : h.mode;
    const float dd = sq(1.0f - M) * end_into_duct_side(a, h.Dd);
    const float dc = sq(1.0f - M) * 0.82f * a * (1.0f - 1.33f * 2.0f * a / h.Dc);
    float le = L + dd + dc;
    float k0 = 2.0f * kPi * f0 / c;
    // Modes 1, 3 and 4 solve k0^2 = Sn / (le V) for one unknown. A 50 Hz target with Sn = 0.002 m2
    // and le = 0.125 m at c = 343 m/s has k0 = 0.916 per metre and needs V = 0.0191 m3. Lc follows
    // a new V, because the closed-tube reactance uses it.
    switch (mode) {
    case 1:
        V = Sn / (k0 * k0 * le);
        Lc = V / Sc;
        break;
    case 3:
        L = Sn / (k0 * k0 * V) - dd - dc;
        le = L + dd + dc;
        if (L < 0.0f) m.push_back({"Warning", "The neck length is less than 0!"});
        break;
    case 4:
        Sn = k0 * k0 * V * le;
        a = std::sqrt(Sn / kPi);
        d = 2.0f * a;
        Pn = 2.0f * kPi * a;
        out.neck_circular = true;
        break;
    default:
        mode = 2;
        f0 = helmholtz_omega0(h.model, c, Sn, le, V, Lc, Sc) / (2.0f * kPi);
        k0 = 2.0f * kPi * f0 / c;
        break;
    }
    out.mode = mode;
    out.d = d, out.Sn = Sn, out.Pn = Pn, out.L = L, out.f0 = f0, out.V = V, out.Lc = Lc;
    const float w0 = 2.0f * kPi * f0;
    float F = 1.0f;
    if (h.q_on) {
        float R0 = tube_resistance(g, M, f0, Sn, Pn, L, std::max(h.edge, boundary_layer(g, f0)));
        float Xn0 = rho * c / Sn * std::tan((1.0f - M) * k0 * le);
        float Xc0 = -rho * c * c / (V * w0);
        // F scales the computed resistance so that sqrt(|Xn Xc|) / R equals Qt at f0. It is one
        // constant for all frequencies, so the resistance keeps its variation with frequency.
        F = std::sqrt(std::fabs(Xn0 * Xc0)) / h.Qt / R0;
    }
    fr.freq[kFr] = f0;
    for (int i = 0; i < kWorkPoints; ++i) {
        float f = fr.freq[i], k = 2.0f * kPi * f / c, w = 2.0f * kPi * f;
        float R = F * tube_resistance(g, M, f, Sn, Pn, L, std::max(h.edge, boundary_layer(g, f)));
        float Tn = std::tan((1.0f - M) * k * le);
        float Xn = rho * c / Sn * Tn, Xc = -rho * c * c / (V * w);
        float X = Xn + Xc;
        if (h.closed_tube) {
            float Tc = std::tan(k * Lc), r = Sc / Sn;
            // This couples the neck and cavity tangents; X crosses zero where r Tn Tc = 1. Only X
            // changes: q_res still uses the lumped Xn and Xc.
            X = rho * c / Sn * (r * Tn * Tc - 1.0f) / (r * Tc + Tn);
        }
        fr.z_branch[i] = cfloat(R, X);
        if (i == kFr) out.q_res = std::sqrt(std::fabs(Xn * Xc)) / R;
    }
    if (h.tl)
        calculate_tl(fr, rho, c, fr.source.S);
    else
        calculate_il(fr, in.use_source);
}

void qtube_tl(const MufflerIn& in, const QtubeTlIn& q, Frame& fr, QtubeTlOut& out, Messages& m) {
    get_gas_properties_tl(in, q.f_x, q.f_x, true, fr, m);
    const Gas& g = fr.gas;
    const float c = g.c, rho = g.rho, M = g.mach();
    const float a = q.d / 2.0f, S = kPi * a * a, P = 2.0f * kPi * a;
    const float dd = sq(1.0f - M) * end_into_duct_side(a, q.Dd);
    float L = q.L, f0 = q.f0, le = 0;
    if (q.mode == 1) {
        le = c / (4.0f * f0);
        L = le - dd;
    } else {
        le = L + dd;
        f0 = c / (4.0f * le);
    }
    out.L = L, out.f0 = f0;
    const float Vt = L * S;
    float F = 1.0f;
    if (q.q_on) {
        float R0 = tube_resistance(g, M, f0, S, P, L, std::max(q.edge, boundary_layer(g, f0)));
        // The numerator is the resistance that gives the factor Qt, the inverse of the q_res
        // formula below, so q_res returns Qt at f0.
        F = (rho * c * kPi / (6.0f * S * q.Qt)) / R0;
    }
    fr.freq[kFr] = f0;
    for (int i = 0; i < kWorkPoints; ++i) {
        float f = fr.freq[i], k = 2.0f * kPi * f / c;
        float R = F * tube_resistance(g, M, f, S, P, L, std::max(q.edge, boundary_layer(g, f)));
        float X = q.distributed ? -(rho * c / S) / std::tan((1.0f - M) * k * le) : -rho * c / (k * Vt);
        fr.z_branch[i] = cfloat(R, X);
        if (i == kFr) out.q_res = rho * c * kPi / (6.0f * S * R);
    }
    if (q.tl)
        calculate_tl(fr, rho, c, fr.source.S);
    else
        calculate_il(fr, in.use_source);
    float dmax = std::max({duct_diameter(fr.tail), duct_diameter(fr.source), q.d});
    out.f_lim = q.distributed ? 0.586f * c / dmax : c / (4.0f * dmax);
}

// ---- expansion chamber ---------------------------------------------------------------------

void volume_tl(const MufflerIn& in, const ChamberIn& ch, Frame& fr, ChamberOut& out, Messages& m) {
    get_gas_properties_tl(in, ch.f_x, ch.f_x, false, fr, m);
    const Gas& g = fr.gas;
    const float c = g.c, rho = g.rho;
    const float V = ch.L * ch.S_ch;
    out.V = V;
    out.D = ch.D;
    const float S_tail = fr.tail.S, le_tail = fr.tail.le_both;
    float a = 0, St = 0, Pt = 0, Mt = 0, le = 0, Vt = 0;
    // A lumped chamber is a spring against the air mass in the tail pipe: S = 0.002 m2, le = 0.5 m
    // and V = 0.01 m3 give about 34.5 Hz at c = 343 m/s. Otherwise the branch is a closed tube
    // with a resonance of its own.
    if (ch.lumped) {
        out.f_r = c / (2.0f * kPi) * std::sqrt(S_tail / (le_tail * V));
    } else {
        a = ch.dt / 2.0f;
        St = kPi * a * a;
        Pt = 2.0f * kPi * a;
        Vt = ch.lt * St;
        Mt = in.volume_flow / (St * c);
        const float dl = end_into_tube(a, ch.D, m, "Tube diameter should not be more than 0.6 times duct diameter");
        if (ch.D < 2.0f * a) {
            m.push_back({"Warning", "baffle diameter cannot be smaller than tube diameter"});
            out.D = 2.0f * a;
        }
        le = ch.lt + sq(1.0f - Mt) * dl;
        out.f_r = c / (2.0f * kPi) * std::sqrt(St / (le * Vt));
    }
    const float R_set = ch.lumped ? rho * c / ch.Qt * std::sqrt(le_tail / (V * S_tail))
                                  : rho * c * kPi / (6.0f * St * ch.Qt);
    fr.freq[kFr] = out.f_r;
    for (int i = 0; i < kWorkPoints; ++i) {
        float f = fr.freq[i], k = 2.0f * kPi * f / c, w = 2.0f * kPi * f;
        if (ch.lumped) {
            fr.z_branch[i] = cfloat(0.0f, -rho * c * c / (V * w));
            // The spring has no resistance of its own; the requested damping is put on the tail
            // pipe, which keeps its reactance.
            if (ch.q_on) fr.z_tail[i] = cfloat(R_set, fr.z_tail[i].imag());
        } else {
            float R = ch.q_on ? R_set : tube_resistance(g, Mt, f, St, Pt, ch.lt, std::max(ch.edge, boundary_layer(g, f)));
            fr.z_branch[i] = cfloat(R, -(rho * c / St) / std::tan((1.0f - Mt) * k * le));
            if (i == kFr) out.q = rho * c * kPi / (6.0f * St * R);
        }
    }
    out.f_min = ch.tl ? calculate_expassion_tl(fr, ch.L, ch.S_ch, fr.source.S, c) : calculate_il(fr, in.use_source);
    out.f_lim = 0.586f * c / std::max(duct_diameter(fr.tail), duct_diameter(fr.source));
    // The chamber is the widest section of the chamber formula and of the lumped volume: plane
    // waves alone fill it up to its first cut-on, 1.8412 c / (pi D), D the diameter of a circle
    // of its area.
    if (ch.tl || ch.lumped)
        out.f_lim = std::min(out.f_lim, 1.8412f * c / (kPi * std::sqrt(4.0f * ch.S_ch / kPi)));
    if (!ch.tl) out.f_lim = std::min(out.f_lim, c / (4.0f * std::cbrt(V)));
    if (ch.lumped) {
        // f_min exists only after the loss is computed, so the duct impedances are formed a second
        // time with it in the kFr slot. The work is done on a copy, and only the impedances and
        // that frequency go back into fr.
        Frame again = fr;
        get_gas_properties_tl(in, ch.f_x, out.f_min, false, again, m);
        float Rt = ch.q_on ? R_set : again.z_tail[kFr].real();
        out.q = rho * c / Rt * std::sqrt(le_tail / (V * S_tail));
        for (int i = 0; i < kWorkPoints; ++i) {
            fr.z_source[i] = again.z_source[i];
            fr.z_tail[i] = again.z_tail[i];
        }
        fr.freq[kFr] = out.f_min;
    }
}

// ---- low-pass filter -------------------------------------------------------------------------

void lpfilter_tl(const MufflerIn& in, const LowPassIn& l, Frame& fr, LowPassOut& out, Messages& m) {
    const float c = in.gas.c, rho = in.gas.rho, Q = in.volume_flow;
    // The two volumes push on the air in the tube from both ends, so their stiffnesses add: two of
    // 0.01 m3 give 200 per m3.
    const float inv = 1.0f / l.V1 + 1.0f / l.V2;
    float d = 0, f0 = 0;
    // With the area given, the resonance follows from it and the cut-off is f0 / 0.65; otherwise a
    // cut-off of 100 Hz sets f0 to 65 Hz and d follows. That second path uses the plain length,
    // since the end correction depends on the d being sought.
    if (l.area_given) {
        out.St = l.St;
        d = std::sqrt(4.0f * l.St / kPi);
        float Mt = 4.0f * Q / (kPi * d * d) / c;
        float le = l.L + sq(1.0f - Mt) * 2.0f * end_free(d / 2.0f);
        f0 = c * d / (2.0f * kPi) * std::sqrt(inv * kPi / (4.0f * le));
        out.fc = f0 / 0.65f;
    } else {
        out.fc = l.fc;
        f0 = 0.65f * l.fc;
        d = (2.0f * kPi * f0 / c) / std::sqrt(inv * kPi / (4.0f * l.L));
        out.St = kPi * d * d / 4.0f;
    }
    out.f0 = f0;
    if (f0 > 1391.0f)
        m.push_back({"Warning", "The resonance frequency is greater than 1391Hz, out of range of QEX algorithm."});
    // This call has to wait until f0 is known, because f0 goes into the kFr slot that q_res is
    // read at.
    get_gas_properties_tl(in, l.f_x, f0, false, fr, m);
    const Gas& g = fr.gas;
    const float Din = duct_diameter(fr.source), Dout = duct_diameter(fr.tail);
    const float Ut = 4.0f * Q / (kPi * d * d), Uin = 4.0f * Q / (kPi * Din * Din), Uout = 4.0f * Q / (kPi * Dout * Dout);
    // Losses are counted in dynamic pressures: two for the tube, half for the outlet and one for
    // the inlet. At rho = 1.2 and Ut = 10 m/s the tube alone gives 120 Pa.
    out.dp = rho / 2.0f * (2.0f * Ut * Ut + 0.5f * Uout * Uout + Uin * Uin);
    const float a = d / 2.0f, S = kPi * a * a, P = 2.0f * kPi * a, Mt = Ut / c;
    const float le = l.L + sq(1.0f - Mt) * 2.0f * end_free(a);
    out.le = le;
    auto volume_x = [&](float V, float w) { return -rho * c * c / (V * w); };
    float F = 1.0f;
    if (l.q_on) {
        float k0 = 2.0f * kPi * f0 / c, w0 = 2.0f * kPi * f0;
        float R0 = tube_resistance(g, Mt, f0, S, P, l.L, edge_length(g, f0, l.L, l.edge));
        float Xt0 = rho * c / S * std::tan((1.0f - Mt) * k0 * le);
        F = std::sqrt(std::fabs(Xt0 * (volume_x(l.V1, w0) + volume_x(l.V2, w0)))) / l.Qt / R0;
    }
    for (int i = 0; i < kWorkPoints; ++i) {
        float f = fr.freq[i], k = 2.0f * kPi * f / c, w = 2.0f * kPi * f;
        float R = F * tube_resistance(g, Mt, f, S, P, l.L, edge_length(g, f, l.L, l.edge));
        float Xt = rho * c / S * std::tan((1.0f - Mt) * k * le);
        float X1 = volume_x(l.V1, w), X2 = volume_x(l.V2, w);
        cfloat Zt(R, Xt), Z1(0.0f, X1), Z2(0.0f, X2), Zd = fr.z_tail[i], Zs = fr.z_source[i];
        if (i == kFr) out.q_res = std::sqrt(std::fabs(Xt * (X1 + X2))) / R;
        cfloat ratio;
        if (in.use_source)
            // Against the same source and tail pipe without the filter: 1 + Zs/Zd.
            ratio = ((1.0f + Zt / Z2 + Zt / Zd) * (1.0f + Zs / Z1) + Zs / Zd + Zs / Z2) / (1.0f + Zs / Zd);
        else
            ratio = 1.0f + Zt / Z1 + Zd / Z1 + Zd / Z2 + Zt * Zd / (Z1 * Z2);
        fr.loss[i] = db(ratio);
    }
    // Unlike first_minimum this search passes over small ripples: a rise ends it only once a dip
    // of -3 dB or lower has been found. Without such a dip it returns the lowest point of the
    // axis.
    float lo = 3000.0f, f_dip = 1.0f;
    for (int i = 0; i < kAxisPoints; ++i) {
        if (fr.loss[i] <= lo) {
            lo = fr.loss[i];
            f_dip = fr.freq[i];
        } else if (lo <= -3.0f) {
            break;
        }
    }
    fr.loss_at_fx = fr.loss[kFx];
    out.shown_f0 = std::min(f0, f_dip);
    out.f_lim = std::min({0.586f * c / std::max(Din, Dout), c / (4.0f * std::cbrt(l.V1)), c / (4.0f * std::cbrt(l.V2)),
                          0.586f * c / d});
}

// ---- small engine exhaust ----------------------------------------------------------------------

void small_ex_tl(const MufflerIn& in, const EngineIn& e, Frame& fr, EngineOut& out, Messages& m) {
    get_gas_properties_tl(in, e.f_x, e.f_x, false, fr, m);
    const Gas& g = fr.gas;
    const float c = g.c, rho = g.rho, Q = in.volume_flow, V = e.V;
    // This is the firing frequency: 4 cylinders at 3000 rpm fire 200 times a second, or 100 times
    // with four strokes, where a cylinder fires every second turn.
    float w = e.cylinders * e.rpm * 2.0f * kPi / 60.0f;
    if (e.strokes == 4) w /= 2.0f;
    // Above resonance the loss ratio is (w / w0)^2 - 1; setting it to 10^(IL/20) gives this. 20 dB
    // at 100 Hz asks for a resonance at 100 / sqrt(11) = 30 Hz.
    const float w0 = w / std::sqrt(1.0f + std::pow(10.0f, e.il_req / 20.0f));
    out.f_r = w0 / (2.0f * kPi);
    float S = 1e-8f;
    bool done = false;
    // S doubles from 2e-8 m2 until the product reaches 1. Past 0.03 m2 the search gives up with a
    // warning, at the latest on the 22nd doubling, 0.042 m2, and that area is carried on.
    for (int step = 0; step < 100 && !done; ++step) {
        S *= 2.0f;
        float gg = 1.0f / g.gamma - 18.0f * Q / (V * w) - 2.0f * Q * Q / (c * c * S * S);
        float z = V * std::pow(S, 1.5f) * w0 * w0 / (Q * Q * 0.008f * 10.0f * std::sqrt(kPi));
        if (S > 0.03f) {
            m.push_back({"Warning", "too much back pressure - muffler not feasible, change volume"});
            done = true;
        } else if (z * gg >= 1.0f) {
            done = true;
        }
    }
    if (!done) m.push_back({"Warning", "The tail-pipe area search stopped after 100 steps; the last area is used"});
    // The loop below doubles S on entry, so halving it here makes its first pass use the area just
    // found.
    S /= 2.0f;
    float d = 0, M = 0, Le = 0, L = 0;
    int steps = 0;
    // L rises about in step with S while d grows with its root, so doubling the area lengthens the
    // pipe relative to its width until it reaches 10 diameters.
    do {
        S *= 2.0f;
        d = std::sqrt(4.0f * S / kPi);
        M = Q / (S * c);
        Le = sq(c / w0) * S / V;
        L = Le - sq(1.0f - M) * 0.315f * d;
        ++steps;
    } while (L < 10.0f * d && steps < 200);
    if (L < 10.0f * d)
        m.push_back({"Warning", "The tail-pipe length search stopped after 200 steps; the last length is used"});
    out.S = S, out.d = d, out.L = L;
    const float P = kPi * d, edge = in.tail.edge;
    fr.freq[kFr] = out.f_r;
    for (int i = 0; i < kWorkPoints; ++i) {
        float f = fr.freq[i], k = 2.0f * kPi * f / c, wf = 2.0f * kPi * f;
        float R = tube_resistance(g, M, f, S, P, L, std::max(edge, boundary_layer(g, f)));
        float Xt = rho * c / S * std::tan((1.0f - M) * k * Le);
        float Xv = -rho * c * c / (V * wf);
        // The pipe is set against the chamber's spring alone, so the tail and source impedances in
        // the frame play no part.
        float il = db(1.0f + cfloat(R, Xt) / cfloat(0.0f, Xv));
        if (i < kAxisPoints) fr.loss[i] = il;
        if (i == kFx) out.il_fx = il;
        if (i == kFr) out.q_res = std::sqrt(std::fabs(Xv * Xt)) / R;
    }
    fr.loss[kFx] = out.il_fx;
    fr.loss_at_fx = out.il_fx;
    out.f_lim = std::min(0.586f * c / d, c / (4.0f * std::cbrt(V)));
}

}  // namespace reactive
