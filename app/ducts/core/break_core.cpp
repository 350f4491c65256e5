/*
 * Computes how much sound passes through the duct wall in each direction, without shared state.
 * For break-out, duct_break feeds the wall loss from tl_out into decay_correction and combines
 * both with the area term. For break-in it calls tl_out again at that direction's frequency and
 * adapts the result around f_c.
 */
#include "app/ducts/core/break_core.h"

#include "app/shell/core/decay.h"

#include <algorithm>
#include <cmath>

namespace break_core {

namespace {

double lg(double x) { return std::log10(x); }

double perimeter_term(float a, float b, float length) {
    // For sides 0.3 and 0.6 m and length 10 m, P is 1.8 and S 0.18, which gives 10 lg 100 = 20 dB.
    double P = 2.0 * (a + b), S = static_cast<double>(a) * b;
    return 10 * lg(P * length / S);
}

} // namespace

float tl_out(float f, float mass, float a, float b, float length) {
    double S = static_cast<double>(a) * b;
    double f_l = 612 / std::sqrt(S);
    double tl = f < f_l ? 10 * lg(f * static_cast<double>(mass) * mass / (a + b)) - 13 : 20 * lg(f * mass) - 45;
    double a_pl = perimeter_term(a, b, length);
    // The floor is applied before the cap, so 45 dB wins even where the area term is larger.
    if (a_pl > tl)
        tl = a_pl;
    return static_cast<float>(std::min(tl, 45.0));
}

float decay_correction(float tl, float perimeter, float area, float attenuation, float length) {
    // x is the wall leakage per metre; the attenuation is converted from dB to nepers so the two
    // can be added.
    double x = std::pow(10.0, -tl / 10.0) * perimeter / area;
    double y = (x + attenuation / decay::kDbPerNeper) * length;
    // (1 - e^-Y) / Y tends to 1 as Y goes to 0.
    if (y == 0)
        return 0;
    // expm1 keeps the digits that 1 - e^-y would lose for small y.
    return static_cast<float>(10 * lg(-std::expm1(-y) / y));
}

BreakResult duct_break(const BreakInputs &in) {
    BreakResult r;
    double P = 2.0 * (in.a + in.b), S = static_cast<double>(in.a) * in.b;
    r.a_pl = static_cast<float>(perimeter_term(in.a, in.b, in.length));
    r.f_l = static_cast<float>(612 / std::sqrt(S));
    for (int k = 0; k < kBands; ++k) {
        float alpha = in.use_attenuation ? in.attenuation[k] : 0.1f;
        r.tl_out[k] = tl_out(in.freq_out[k], in.mass, in.a, in.b, in.length);
        r.correction[k] = decay_correction(r.tl_out[k], static_cast<float>(P), static_cast<float>(S), alpha, in.length);
        r.lw_radiated[k] = in.lw_inside[k] - r.tl_out[k] + r.a_pl + r.correction[k];
    }
    float big = std::max(in.a, in.b), small = std::min(in.a, in.b);
    r.f_c = in.c / (2 * big);
    for (int k = 0; k < kBands; ++k) {
        float f = in.freq_in[k];
        // TLout at this direction's own frequency (band 9 has its own extra frequency).
        double out = tl_out(f, in.mass, in.a, in.b, in.length);
        double tl;
        // With c = 342.9 and a longer side of 0.6 m, f_c is 285.75 Hz. Below it the larger of the
        // two estimates counts.
        if (f >= r.f_c) {
            tl = out - 3;
        } else {
            double low = 10 * lg(in.length / big + in.length / small);
            double shifted = out - 4 - 10 * lg(big / small) + 20 * lg(f / r.f_c);
            tl = std::max(low, shifted);
        }
        r.tl_in[k] = static_cast<float>(tl);
        r.lw_entering[k] = static_cast<float>(in.lw_outside[k] - tl - 3);
    }
    return r;
}

} // namespace break_core
