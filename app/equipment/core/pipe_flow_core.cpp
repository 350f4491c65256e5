/*
 * Estimates the noise of gas in pipes by several separate routes. gas_pipe runs pipe_jet_estimate
 * first, feeds its peak frequency and power level to the valve_core spectrum, and then takes the
 * wall loss off in octaves and in one-third octaves. pipe_wall_radiation instead starts from
 * internal band levels that the caller supplies. The reference, polynomial and pipe element
 * functions work without the jet estimate. Nothing is kept between calls, so results depend on the
 * arguments and the constant tables.
 */
#include "app/equipment/core/pipe_flow_core.h"

#include "app/equipment/core/valve_core.h"
#include "app/shell/core/bands.h"
#include "app/shell/core/levels.h"

#include <cmath>

namespace pipe_flow_core {

namespace {

constexpr double kPi = 3.141592653589793;

double lg(double x) {
    return std::log10(x);
}

}  // namespace

JetResult pipe_jet_estimate(const JetInput& in) {
    JetResult r;
    const double g = in.gamma, p1 = in.p1, p2 = in.p2, fl = kPipeFl, fd = kPipeFd;
    const double e = g / (g - 1), ei = (g - 1) / g;
    double rc = std::pow(2 / (g + 1), e);
    // With gamma 1.4 rc is 0.528, so P2C is 0.618 p1 and P2B comes to 0.360 p1. The default 0.72
    // MPa against 1 MPa is therefore regime 1. Gamma must exceed 1.
    r.p2c = p1 * (1 - fl * fl * (1 - rc));
    double big = std::pow((g + 1) / 2, e);
    double alpha_p = big - fl * fl * (big - 1);
    r.alpha = 1 / alpha_p;
    r.p2b = (p1 / r.alpha) * std::pow(1 / g, e);
    r.c1 = std::sqrt(g * p1 / in.rho1);
    r.uvcc = std::sqrt(2 / (g + 1)) * r.c1;
    // Mj is exactly 1 at P2C and sqrt 2 at P2B, which makes the three peak frequency formulas meet
    // at the regime limits. Regime 1 stores it without using it.
    r.mj = std::sqrt((2 / (g - 1)) * (std::pow(alpha_p * p1 / p2, ei) - 1));
    r.cv = 20000 * in.diameter * in.diameter;
    r.dj = 0.0046 * fd * std::sqrt(r.cv * fl);
    if (p2 >= r.p2c) {
        r.regime = 1;
        // At P2C this pressure has fallen to rc p1, where uvc equals uvcc; within the branch it
        // stays above zero, as the fractional power needs.
        double pvc = p1 - (p1 - p2) / (fl * fl);
        r.uvc = std::sqrt((2 * g / (g - 1)) * (1 - std::pow(pvc / p1, ei)) * p1 / in.rho1);
        r.fp = 0.2 * r.uvc / r.dj;
    } else if (p2 > r.p2b) {
        r.regime = 2;
        r.fp = 0.2 * r.mj * r.uvcc / r.dj;
    } else {
        r.regime = 3;
        // Mj is at least sqrt 2 here, so the root is at least 1. At P2B the factor 0.28 meets
        // regime 2's 0.2 * 1.414.
        r.fp = 0.28 * r.uvcc / (r.dj * std::sqrt(r.mj * r.mj - 1));
    }
    r.eta = 5e-5f * std::pow(in.mach, 5) * in.theta * in.theta * in.delta;
    const double d2 = in.diameter * in.diameter, u = in.speed;
    // Normal flow: eta times the stream power dP Q, Q = pi D^2 U / 4. A vacuum line: eta
    // times the kinetic power of the stream, rho U^3 (pi D^2 / 4) / 2.
    if (in.vacuum)
        r.power = kPi * (r.eta / 2) * in.rho1 * d2 * u * u * u / 4;
    else
        r.power = kPi * r.eta * (p1 - p2) * d2 * u / 4;
    // Adding 120 refers watts to 1e-12 W. Zero power gives minus infinity.
    r.lw = 10 * lg(r.power) + 120;
    return r;
}

GasPipeResult gas_pipe(const GasPipeInput& in) {
    GasPipeResult r;
    r.jet = pipe_jet_estimate(in.jet);
    const double fp = r.jet.fp, d = in.jet.diameter, t = in.wall;
    valve_core::polynomial_spectrum(fp, r.jet.lw, r.power);
    valve_core::octaves_of(r.power, r.power_oct);
    for (int k = 0; k < 9; ++k) {
        // An 8 mm wall weighs 62.4 kg/m2, so at 1000 Hz the loss is 17 lg(62400) - 48 = 33.5 dB. A
        // product below about 666 gives a negative loss, which is not clamped.
        r.mass_law[k] = static_cast<float>(17 * lg(7800 * t * oct_centre[k]) - 48);
        r.external_oct[k] = r.power_oct[k] - r.mass_law[k];
    }
    r.lp = 10 * lg(3.18e9 * r.jet.power * in.jet.rho1 * in.inside_sound_speed / (d * d));
    valve_core::polynomial_spectrum(fp, r.lp, r.pressure);
    double c1 = std::sqrt(in.jet.gamma * in.jet.p1 / in.jet.rho1);
    r.fr = 5150.0f / (kPi * d);
    r.f0 = (r.fr / 4) * (c1 / 343.0f);
    double ratio = 1.3e-5 * in.jet.p1 * r.jet.cv * kPipeFl / (d * d * in.jet.p2);
    // The diameter cancels because cv is 20000 d^2, leaving 0.234 p1/p2. The default pressures
    // give 0.325 and an outlet term of 2.7 dB; from 1 upwards the logarithm has no value.
    r.outlet_defined = ratio < 1;
    r.outlet = r.outlet_defined ? -16 * lg(1 - ratio) : std::nan("");
    double tl0 = 10 * lg(in.jet.gamma * t * t / (d * d * d) * (in.jet.p2 / in.outside_pressure + 1)) + 69.5;
    for (int j = 0; j < 27; ++j) {
        double f = third_centre[j];
        // The loss is least at f0 and rises to both sides. The 7 lg(fr/f0) term makes the last two
        // branches agree at fr, where both give 13 lg(fr/f0).
        double dtl = f < r.f0 ? -20 * lg(f / r.f0)
                              : (f < r.fr ? 13 * lg(f / r.f0) : 20 * lg(f / r.f0) - 7 * lg(r.fr / r.f0));
        double tl = tl0 + dtl;
        r.at_1m[j] = r.outlet_defined ? static_cast<float>(r.pressure[j] - tl + 5 + r.outlet) : std::nanf("");
    }
    return r;
}

WallResult pipe_wall_radiation(const WallInput& in, const float* lp) {
    WallResult r;
    const double d = in.diameter, t = in.wall, od = d + 2 * t;
    r.fr = in.wall_speed / (kPi * d);
    r.tl0 = 10 * lg(in.wall_speed * in.wall_density * t / (in.gas_density * in.gas_speed * in.impedance_diameter)) + 10;
    const double near = 10 * lg((od + 2) / od);
    const double ambient = 10 * lg(400.0f / in.rho_c);
    // Both forms are close to 10 lg(pi od length): halving the product costs 3 dB, and 8 - 3
    // matches the 5 of the other form within 0.01 dB.
    const double area = in.area == AREA_HALF_PERIMETER ? 10 * lg(od * in.length / 2) + 8
                                                        : 10 * lg(od) + 10 * lg(in.length) + 5;
    for (int j = 0; j < 27; ++j) {
        double f = third_centre[j];
        // At f = fr the bracket is 2 and adds 6 dB to tl0. Below fr the second term dominates,
        // above it the first, so the loss grows both ways.
        r.tl[j] = static_cast<float>(r.tl0 + 20 * lg(std::pow(f / r.fr, 1.5) + r.fr / f));
        r.outside[j] = lp[j] - r.tl[j];
        r.at_1m[j] = static_cast<float>(r.outside[j] - near);
        r.power[j] = static_cast<float>(r.outside[j] + area + ambient);
    }
    valve_core::loss_octaves_of(r.tl, r.tl_oct);
    return r;
}

namespace {

constexpr float kRefS[20] = {0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.6f, 0.8f, 0.9f, 1, 1.2f,
                             1.6f, 2,     8,    10,   20,   30,   40,   60,   80, 100};
constexpr float kRefLevel[20] = {25.6f, 26.8f, 27, 26.3f, 25.3f, 23.9f, 23, 22.8f, 22.7f, 22.7f,
                                 25,    25,    21.3f, 20.3f, 18, 14.3f, 12.1f, 8, 4, 0};

constexpr float kPipeFlowCoef[18] = {-5.637f,  -3.986f,  0.09584f, -2.06f,    0.7995f, 1.343f,
                                     -1.518f,  2.404f,   -1.194f,  -3.454f,   1.91f,   -0.2686f,
                                     0.1169f,  1.758f,   -0.7423f, -0.7393f,  0.2025f, 0.08368f};

}  // namespace

int reference_segment(double s) {
    // Values outside the table use the first or last segment, so reference_level extrapolates
    // along its slope instead of holding the end level. At S = 5 segment 11 gives 25 - 3.7 / 6 * 3
    // = 23.15.
    if (s <= kRefS[0])
        return 0;
    for (int i = 0; i < 19; ++i)
        if (kRefS[i] < s && s <= kRefS[i + 1])
            return i;
    return 18;
}

double reference_level(double s) {
    int i = reference_segment(s);
    double s0 = kRefS[i], s1 = kRefS[i + 1], l0 = kRefLevel[i], l1 = kRefLevel[i + 1];
    return l0 + (l1 - l0) / (s1 - s0) * (s - s0);
}

double polynomial_pipe_level(int kind, double f, double diameter, double speed, double density) {
    kind = kind == 1 ? 1 : 0;
    float x = static_cast<float>(lg(kPi * f * diameter / speed));
    float g = 0, xw = 1;
    for (int w = 0; w <= 8; ++w) {
        // The coefficients of the two kinds are interleaved: even entries belong to kind 0, odd
        // ones to kind 1, with the power of x rising by one per pair.
        g += kPipeFlowCoef[kind + 2 * w] * xw;
        xw *= x;
    }
    return 10.0 * g + levels::spl_of_p2(density * density * speed * speed * speed * diameter / 8);
}

// The pieces nearly meet: about 7 at x = 0.5 and x = 5, and 3.2 against 2.9 at x = 12.
double element_shape(double x) {
    if (x < 0.5)
        return 11.4 * lg(x) + 10.4;
    if (x < 5)
        return 7;
    if (x < 12)
        return 14 - 10 * lg(x);
    return 41.9 - 36.1 * lg(x);
}

ElementResult pipe_element(const ElementInput& in) {
    ElementResult r;
    r.fr = in.wall_speed / (kPi * (in.diameter + in.wall));
    r.fp = 0.2 * in.speed / in.diameter;
    r.fmax = 0.95 * r.fr;
    r.l0 = 40 * lg(in.speed) - 3.5 + 20 * lg(in.density) + 20 * lg(in.loss_factor) -
           10 * lg((in.wall / in.diameter) * (1 + 1.83 / in.diameter));
    for (int k = 0; k < 9; ++k) {
        double f = oct_centre[k];
        // Stopping at 0.95 fr keeps q(1 - q) positive for the logarithm. The default pipe has fr =
        // 8385 Hz and a limit near 7966 Hz. Bands above hold 0 as a filler, not a level, so read
        // `valid` first.
        if (f <= r.fmax) {
            double q = f / r.fr;
            r.bands[k] = static_cast<float>(r.l0 - 5 * lg(q * (1 - q)) + element_shape(f / r.fp));
            ++r.valid;
        } else {
            r.bands[k] = 0;
        }
    }
    return r;
}

}  // namespace pipe_flow_core
