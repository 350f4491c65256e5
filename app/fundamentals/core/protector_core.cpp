/*
 * Pure numeric functions: hearing-protector ratings first, then microphone, vent, accelerometer,
 * vibration and damping formulas. They share no mutable state. Failure travels as NaN: lg turns a
 * logarithm without a value into NaN, arithmetic carries it along, and finite_or_none turns a
 * remaining infinity into NaN on return. Where many inputs are possible one quantity is worked out
 * first, acceleration in vibration and the loss factor in damping, and the other measures are
 * derived from it.
 */
#include "app/fundamentals/core/protector_core.h"

#include "app/shell/core/decay.h"
#include "app/shell/core/levels.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();
constexpr double PI = std::numbers::pi;
double finite_or_none(double v) { return std::isfinite(v) ? v : NO_VALUE; }
double lg(double x) { return x > 0 ? std::log10(x) : NO_VALUE; }
}  // namespace

namespace protector_core {

double part_time_protection(double attenuation, double percent) {
    double f = percent / 100.0;
    // Energy average at an assumed outside level of 100 dB: the fraction f of the time at 100 -
    // attenuation, the rest at the full 100. With 30 dB worn 50 % of the time e is about 5.005e9
    // and the result only 3.0 dB.
    double e = f * std::pow(10.0, (100.0 - attenuation) / 10.0) + (1.0 - f) * std::pow(10.0, 10.0);
    return finite_or_none(100.0 - 10.0 * lg(e));
}

double derating(int type) {
    switch (type) {
    case 1:
    case 2: return 0.5;
    case 3: return 0.3;
    case 4: return 0.75;
    default: return 0.0;
    }
}

int rating_percentage(int selection) {
    static const int kPercent[6] = {98, 84, 80, 20, 80, 80};
    return selection >= 1 && selection <= 6 ? kPercent[selection - 1] : 0;
}

ProtectorClass protector_class(double lx, double lc) {
    static const struct {
        double below;
        const char* range;
        double upper, lower;
    } kClasses[4] = {{90, "10-13", 13, 10}, {95, "14-17", 17, 14}, {100, "18-21", 21, 18}, {105, "22-25", 25, 22}};
    // The first bound above lx wins, so the rows must stay in ascending order. With lx 97 and lc
    // 100 the third row is chosen: 100 - 21 = 79 and 100 - 18 = 82.
    for (int i = 0; i < 4; ++i)
        if (lx < kClasses[i].below) return {kClasses[i].range, i + 1, lc - kClasses[i].upper, lc - kClasses[i].lower};
    if (lx < 110) return {"26 or greater", 5, lc - 26, NO_VALUE};
    return {"not defined", 0, NO_VALUE, NO_VALUE};  // also an exposure level that is not a number
}

double derated_level(int type, double la, double n) {
    double d = derating(type);
    // Type 1 takes off the 7 dB before derating, the others after it: la 95 and n 27 give 95 - 0.5
    // * 20 = 85 for type 1 but 95 - (13.5 - 7) = 88.5 for type 2.
    return type == 1 ? la - d * (n - 7) : la - (d * n - 7);
}

double hml_reduction(double la, double lc, double h, double m, double l) {
    double delta = lc - la;
    // Both lines pass through m at a difference of 2 dB, so the result has no step there; the
    // first reaches h at -2 and the second l at 10.
    return delta <= 2 ? m - (h - m) / 4 * (delta - 2) : m - (m - l) / 8 * (delta - 2);
}

const char* verdict(double level) {
    // A NaN level fails both comparisons and so gets the last text.
    if (level < 70) return "Over Protected";
    if (level < 85) return "Marginally Over Protected";
    // At or above the 85 dB(A) action level the protector does not protect enough.
    return "Under Protected";
}

}  // namespace protector_core

namespace instrument_core {

// 20 lg(1 Pa / 20 uPa) = 93.979 dB: a level of 94 dB is 1.00237 Pa, not 1 Pa.
namespace {
const double kPascalLevel = -20.0 * std::log10(levels::kPressureRef);
}
double mic_voltage_mv(double s, double g) { return finite_or_none(1000.0 * std::pow(10.0, (s + g - kPascalLevel) / 20.0)); }
double mic_g(double v, double s) { return finite_or_none(20.0 * lg(v / 1000.0) + kPascalLevel - s); }
double mic_s(double v, double g) { return finite_or_none(20.0 * lg(v / 1000.0) + kPascalLevel - g); }

double vent_viscosity(double mu0, double temp_c) {
    return finite_or_none(mu0 * std::pow(temp_c + 273.15, 0.7) / std::pow(293.15, 0.7));
}

double vent_resistance(double mu, double length_mm, double radius_mm) {
    double r = radius_mm * 0.001;
    return finite_or_none(8.0 * mu * length_mm * 0.001 / (PI * r * r * r * r));
}

double cavity_compliance(double volume_mm3, double k1, double k2) { return finite_or_none(volume_mm3 * 1e-9 / (k1 * k2)); }
double series_compliance(double c2, double cv) { return finite_or_none(c2 * cv / (c2 + cv)); }
double vent_limit(double resistance, double compliance) {
    return finite_or_none(1.0 / (2.0 * PI * resistance * compliance));
}

Response accelerometer_response(double fr, double f, double zeta) {
    if (!(fr > 0)) return {NO_VALUE, NO_VALUE, NO_VALUE};
    double r = f / fr;
    double a = std::sqrt((1 - r * r) * (1 - r * r) + (2 * zeta * r) * (2 * zeta * r));
    return {finite_or_none(a), finite_or_none(1.0 / std::fabs(a) - 1.0), 0.6 * fr};
}

double plate_mounting(double e, double rho, double nu, double t, double f) {
    double cl = std::sqrt(1e9 * e / (rho * (1 - nu * nu)));
    return finite_or_none(0.00037 * rho * cl * t * t / f);
}

double solid_mounting(double e, double rho, double nu, double d, double f) {
    double c2 = 1e9 * e * (1 - nu) / (rho * (1 + nu) * (1 - 2 * nu));
    // c2 is already a squared wave speed, so no root would expose a negative value (nu between 0.5
    // and 1); the test rejects it.
    return c2 >= 0 ? finite_or_none(0.013 * rho * c2 * d / (f * f)) : NO_VALUE;
}

double level_of(double value, double reference) { return finite_or_none(20.0 * lg(value / reference)); }
double value_of(double level, double reference) { return finite_or_none(reference * std::pow(10.0, level / 20.0)); }

Vibration vibration(double f, int selection, const Vibration& in) {
    double w = 2 * PI * f;
    double a = 0;
    switch (selection) {
    case 12: a = 1e-6 * std::pow(10.0, in.la / 20); break;
    case 21: a = in.velocity * w; break;
    case 22: a = 1e-9 * std::pow(10.0, in.lv / 20) * w; break;
    // 2.828 is 2 sqrt 2, the ratio of peak to peak to r.m.s. for a sine.
    case 31: a = 1e-6 * in.displacement * w * w / 2.828; break;
    // A level is of the r.m.s. displacement, whatever the box shows (peak to peak).
    case 32: a = 1e-12 * std::pow(10.0, in.ld / 20) * w * w; break;
    default: a = in.acceleration; break;
    }
    // The results are recomputed from a, including the quantity that was typed. For 0.01 m/s at w
    // = 1000 a is 10, the displacement 28.28 um and the three levels 140 dB; w = 0 leaves velocity
    // and displacement NaN.
    Vibration out;
    out.acceleration = finite_or_none(a);
    out.velocity = finite_or_none(a / w);
    out.displacement = finite_or_none(1e6 * 2.828 * out.velocity / w);
    out.la = level_of(a, 1e-6);
    out.lv = level_of(out.velocity, 1e-9);
    out.ld = level_of(out.velocity / w, 1e-12);
    return out;
}

// Sabine's room of the same T60 as a decay of loss factor eta at f, 24 ln 10 V / (c S alpha)
// = ln(10^6) / (2 pi f eta), absorbs alpha = 8 pi f eta V / (c S).
namespace {
constexpr double kSabine = 8.0 * PI;
}  // namespace

double loss_factor(const DampingInput& in) {
    switch (in.selection) {
    case 2: return 1 / in.q;
    // Exact inverse of the zeta line in damping: 0.6 gives 1.2 / 0.8 = 1.5, and 1.5 gives
    // sqrt(2.25 / 6.25) = 0.6.
    case 3: return in.zeta < 1 ? 2 * in.zeta / std::sqrt(1 - in.zeta * in.zeta) : NO_VALUE;
    case 4: return in.delta / PI;
    case 5: return std::tan(in.phi);
    case 11: return decay::loss_factor_of_t60(in.f, in.t60);
    case 12: return in.dr / decay::decay_rate(in.f, 1.0);
    case 13: return in.df / in.f;
    case 14: return in.k59 * in.b / (PI * in.f);
    case 15: return in.c * in.s * in.alpha / (kSabine * in.f * in.v);
    case 21: return in.w / in.k56;
    default: return in.eta;
    }
}

Damping damping(const DampingInput& in) {
    // loss_factor may return infinity, for example 1 / q with q = 0; filtering here keeps that
    // from yielding a finite q or phi below.
    double eta = finite_or_none(loss_factor(in));
    Damping d;
    d.eta = eta;
    d.q = finite_or_none(1 / eta);
    d.zeta = finite_or_none(std::sqrt(eta * eta / (eta * eta + 4)));
    d.t60 = finite_or_none(decay::t60_of_loss_factor(in.f, eta));
    d.dr = finite_or_none(decay::decay_rate(in.f, eta));
    d.b = finite_or_none(eta * PI * in.f / in.k59);
    d.delta = finite_or_none(PI * eta);
    d.phi = finite_or_none(std::atan(eta));
    d.df = finite_or_none(eta * in.f);
    d.w = finite_or_none(eta * in.k56);
    d.alpha = finite_or_none(eta * kSabine * in.f * in.v / (in.c * in.s));
    return d;
}

double damping_capacity(double a1, double a2) { return finite_or_none(100.0 * (a1 * a1 - a2 * a2) / (a1 * a1)); }

}  // namespace instrument_core
