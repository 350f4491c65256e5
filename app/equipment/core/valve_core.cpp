/*
 * Turns valve operating data into sound levels inside and outside the downstream pipe, band by
 * band. For gas, gas_valve runs first; its sound power, peak frequency and downstream sound speed
 * then feed either pipe_at_peak or pipe_per_band, together with the same GasInput. Both place the
 * spectrum with peak_band and valve_shape before taking off the wall loss. liquid_valve and
 * simple_valve work alone, from their input to the outside levels. The functions share no changing
 * state, only the constant band tables.
 */
#include "app/equipment/core/valve_core.h"

#include "app/shell/core/bands.h"

#include <algorithm>
#include <cmath>

namespace valve_core {

namespace {

constexpr double kPi = 3.141592653589793;

double lg(double x) {
    return std::log10(x);
}

// Values are kept in single precision between the steps, as the calculator always has.
double sp(double x) {
    // The detour through float drops digits beyond about the seventh. Adding, merging or removing
    // sp calls changes later results slightly and can tip a regime comparison that sits on its
    // limit.
    return static_cast<double>(static_cast<float>(x));
}

struct Point {
    double x, y;
};

// Straight lines through the points, extended beyond the ends with the nearest slope; a
// point belongs to the segment above it.
template <std::size_t N> double line(const Point (&p)[N], double x) {
    std::size_t i = 0;
    // The bound i + 2 < N stops at the last segment, so p[i + 1] stays inside the table. With fd2,
    // x = 60 gives 0.28 + 10 * 0.0032 = 0.312, and x = 0 extends the first slope down to 0.06.
    while (i + 2 < N && x >= p[i + 1].x)
        ++i;
    double slope = (p[i + 1].y - p[i].y) / (p[i + 1].x - p[i].x);
    return p[i].y + slope * (x - p[i].x);
}

// Levels add as energies: two bands of 60 dB give 63 dB. With n = 0 the result is minus infinity.
double energy_sum(const float* l, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += std::pow(10.0, l[i] / 10.0);
    return 10 * lg(s);
}

const float* a_weights_27() {
    return a_weight_third + 3;  // 25 Hz is entry 3 of the table from 12.5 Hz
}

}  // namespace

Coefficients style_coefficients(int style, double x, double d) {
    static const Point fd2[] = {{10, 0.10}, {25, 0.16}, {50, 0.28}, {75, 0.36}, {100, 0.46}};
    static const Point fl3[] = {{50, 0.95}, {100, 0.92}};
    static const Point fd3[] = {{30, 0.41}, {50, 0.42}, {100, 0.50}};
    static const Point fd4[] = {{50, 0.36}, {100, 0.43}};
    static const Point fd5[] = {{50, 0.25}, {100, 0.32}};
    static const Point k6[] = {{30, 0.013}, {50, 0.020}}, fl6[] = {{30, 0.91}, {50, 0.85}}, fd6[] = {{30, 0.30}, {50, 0.42}};
    static const Point k7[] = {{30, 0.013}, {50, 0.021}}, fl7[] = {{30, 0.88}, {50, 0.68}}, fd7[] = {{30, 0.30}, {50, 0.45}};
    static const Point k8[] = {{30, 0.005}, {60, 0.018}}, fl8[] = {{30, 0.82}, {60, 0.66}}, fd8[] = {{30, 0.63}, {60, 0.75}};
    static const Point k9[] = {{30, 0.005}, {40, 0.010}, {50, 0.016}, {60, 0.030}, {90, 0.070}};
    static const Point fl9[] = {{30, 0.80}, {40, 0.78}, {50, 0.74}, {60, 0.67}, {90, 0.45}};
    static const Point fd9[] = {{30, 0.26}, {40, 0.34}, {50, 0.42}, {60, 0.50}, {90, 0.64}};
    static const Point k10[] = {{30, 0.007}, {50, 0.013}, {75, 0.040}};
    static const Point fl10[] = {{30, 0.82}, {50, 0.76}, {75, 0.70}};
    static const Point fd10[] = {{30, 0.08}, {50, 0.19}, {75, 0.30}};
    double k = 0;
    Coefficients c;
    c.rw = 0.25;
    switch (style) {
    case 1: k = 0.025; c.fl = 0.8f; c.fd = 1.0; break;
    case 2: k = 0.02 * x / 100; c.fl = 0.9f; c.fd = line(fd2, x); break;
    // FL is held at 0.95 below 50 %, because extending the line would raise it further, to 0.968
    // at 20 %. Fd has no such stop and follows its first slope.
    case 3: k = 0.016 * x / 100; c.fl = x < 50 ? 0.95f : line(fl3, x); c.fd = line(fd3, x); break;
    case 4: k = 0.025 * x / 100; c.fl = 0.9f; c.fd = line(fd4, x); break;
    case 5: k = 0.025 * x / 100; c.fl = 0.9f; c.fd = line(fd5, x); break;
    case 6: k = line(k6, x); c.fl = line(fl6, x); c.fd = line(fd6, x); break;
    case 7: k = line(k7, x); c.fl = line(fl7, x); c.fd = line(fd7, x); break;
    case 8: k = line(k8, x); c.fl = line(fl8, x); c.fd = line(fd8, x); break;
    case 9: k = line(k9, x); c.fl = line(fl9, x); c.fd = line(fd9, x); c.rw = 0.5; break;
    case 10: k = line(k10, x); c.fl = line(fl10, x); c.fd = line(fd10, x); c.rw = 0.5; break;
    // An unknown style returns early with Cv, FL and Fd at zero and rw at 0.25. Those zeros end up
    // as divisors in gas_valve, so the style has to be checked before the result is used there.
    default: return c;
    }
    // For style 2 at 50 % opening k is 0.01, so a 0.1 m pipe gives Cv = 1e6 * 0.01 * 0.01 = 100.
    c.cv = sp(1e6 * k * d * d);
    c.fl = sp(c.fl);
    c.fd = sp(c.fd);
    return c;
}

// Works out the limiting downstream pressures first, picks the regime from them, and then derives
// efficiency, jet diameter, peak frequency and sound power in that order. Gamma must be above 1,
// and p1 above p2; FL and the densities must not be zero.
GasResult gas_valve(const GasInput& in) {
    GasResult r;
    const double g = in.gamma, p1 = in.p1, p2 = in.p2, fl = in.fl;
    const double e = g / (g - 1), ei = (g - 1) / g;
    double rc = sp(std::pow(2 / (g + 1), e));
    r.pvcc = sp(p1 * rc);
    // With the default gamma of 1.22 the critical ratio is about 0.561, so FL = 0.8 and p1 = 1 MPa
    // give p2c of about 719 kPa. The default p2 of 720 kPa therefore falls just inside regime I.
    r.p2c = sp(p1 * (1 - fl * fl * (1 - rc)));
    double big = sp(std::pow((g + 1) / 2, e));
    // Since big is 1 / rc, alpha equals pvcc / p2c, and it becomes 1 when FL is 1.
    r.alpha = sp(1 / (big - fl * fl * (big - 1)));
    r.p2b = sp((p1 / r.alpha) * std::pow(1 / g, e));
    r.p2ce = sp(p1 / (22 * r.alpha));
    r.c1 = sp(std::sqrt(g * p1 / in.rho1));
    r.c2 = sp(std::sqrt(g * p2 / in.rho2));
    r.cvcc = sp(std::sqrt(2 / (g + 1)) * r.c1);
    // Mj is exactly 1 at p2 = p2c and grows as p2 falls, so it exceeds 1 beyond regime I. The peak
    // frequency formula below relies on this when it takes the root of Mj^2 - 1.
    r.mj = sp(std::sqrt((2 / (g - 1)) * (std::pow(p1 / (r.alpha * p2), ei) - 1)));
    if (in.variant == VALVE_PIPE)
        r.exit_mach = sp(4 * in.mass_flow / (kPi * in.outlet_diameter * in.outlet_diameter * in.rho2 * r.c2));

    const double fl2 = fl * fl;
    double ratio = 0;  // (Pvc / P1)^((gamma - 1) / gamma) of regime I
    // The tests run from the highest limit downwards, and each branch assumes that the earlier
    // ones failed, so their order matters. A p2 equal to a limit belongs to the lower regime
    // number.
    if (r.p2c <= p2) {
        r.regime = 1;
        double pvc = sp(p1 - (p1 - p2) / fl2);
        ratio = sp(std::pow(pvc / p1, ei));
        double mvc2 = sp((2 / (g - 1)) * (1 - ratio) / ratio);
        r.eta = sp(1e-4 * fl2 * std::pow(mvc2, 1.8));
        // Inverts the line above: mvc2 to the power 1.8 is the Mach number to the power 3.6, so
        // the root 1 / 3.6 gives back Mvc.
        r.mach = sp(std::pow(1e4 * r.eta / fl2, 1 / 3.6));
    } else if (r.pvcc <= p2) {
        r.regime = 2;
        r.eta = sp(1e-4 * ((p1 - p2) / (p1 - r.pvcc)) * std::pow(r.mj * r.mj, 3.3 * fl2));
    } else if (r.p2b <= p2) {
        r.regime = 3;
        r.eta = sp(1e-4 * std::pow(r.mj * r.mj, 3.3 * fl2));
    } else if (r.p2ce <= p2) {
        r.regime = 4;
        // The bracket is Mj^2 / 2. At p2b Mj^2 is 2, so the bracket is 1 and the efficiency
        // continues from regime III without a step.
        r.eta = sp(1e-4 * ((std::pow(p1 / (r.alpha * p2), ei) - 1) / (g - 1)) * std::pow(2.0, 3.3 * fl2));
    } else {
        r.regime = 5;
        // At p2ce the ratio p1 / (alpha p2) is 22, so using 22 here freezes the efficiency at the
        // value regime IV ends with. The pipe variant freezes Mj as well, while the fuel valve's
        // Mj keeps rising as p2 falls.
        double t = std::pow(22.0, ei) - 1;
        r.eta = sp(1e-4 * (t / (g - 1)) * std::pow(2.0, 3.3 * fl2));
        if (in.variant == VALVE_PIPE)
            r.mj = sp(std::sqrt(t * 2 / (g - 1)));
    }
    // Has to follow the regime V branch, which may replace mj.
    if (r.regime != 1)
        r.mach = r.mj;

    if (in.multihole && in.variant == VALVE_PIPE) {
        double dh = std::sqrt(4 * in.hole_area / kPi);
        // The length-to-diameter ratio is capped at 4, so the factor that replaces FL does not
        // drop below 0.9 - 0.24 = 0.66.
        double q = std::min(in.hole_length / dh, 4.0);
        r.dj = sp(0.0046 * in.fd * std::sqrt(in.cv * (0.9 - 0.06 * q)));
    } else {
        r.dj = sp(0.0046 * in.fd * std::sqrt(in.cv * fl));
    }

    if (r.regime == 1) {
        r.u = sp(std::sqrt((2 * g / (g - 1)) * (1 - ratio) * p1 / in.rho1));
        r.fp = sp(0.2 * r.u / r.dj);
    } else {
        r.u = r.cvcc;
        // The two tests part when p2 equals p2b: the fuel valve already takes the 0.28 formula,
        // while the pipe variant still uses 0.2 Mj.
        bool transonic = in.variant == FUEL_VALVE ? r.p2b >= p2 : r.regime >= 4;
        r.fp = transonic ? sp(0.28 * r.cvcc / (r.dj * std::sqrt(r.mj * r.mj - 1))) : sp(0.2 * r.mj * r.cvcc / r.dj);
    }
    r.wm = sp(in.mass_flow * r.u * r.u / 2);
    r.wa = sp(acoustic_power(r.eta, r.wm, in.rw, in.double_low_efficiency));
    // The 120 dB refer the power to 1e-12 W. Zero mass flow gives minus infinity, which carries on
    // into the spectra.
    r.lwi = sp(10 * lg(r.wa) + 120);
    return r;
}

// The doubling makes a step at the threshold: with Wm = 1000 W and rw = 0.25, eta = 0.004 gives 2
// W but eta = 0.005 only 1.25 W.
double acoustic_power(double eta, double wm, double rw, bool double_low_efficiency) {
    double wa = sp(eta * wm * rw);
    return double_low_efficiency && eta < 0.005 ? 2 * wa : wa;
}

int peak_band(double fp) {
    if (fp < third_edge[0])
        return 0;
    for (int i = 0; i < 27; ++i)
        if (third_edge[i] <= fp && fp < third_edge[i + 1])
            return i;
    // Also reached by a NaN, which fails every comparison. The value 27 lies one past the last
    // band, so use it as a peak position for valve_shape and not as an array index.
    return 27;
}

void valve_shape(double x, int k, float* out) {
    for (int i = 0; i < 27; ++i) {
        double l = 0;
        if (i < k - 6)
            l = x - 10 - (k - 6 - i);
        else if (i < k)
            l = x - 5.0 * (k - i) / 3;
        else
            l = x - 3.5 * (i - k) / 3;
        out[i] = static_cast<float>(l);
    }
    double s = energy_sum(out, 27);
    for (int i = 0; i < 27; ++i)
        out[i] = static_cast<float>(out[i] + (x - s));
}

void octaves_of(const float* thirds, float* oct) {
    for (int j = 0; j < 9; ++j)
        oct[j] = static_cast<float>(energy_sum(thirds + 3 * j, 3));
}

void loss_octaves_of(const float* tl, float* oct) {
    for (int j = 0; j < 9; ++j) {
        double s = 0;
        // Averages the transmitted energy fractions, so the weakest third dominates: losses of 10,
        // 20 and 30 dB give 14.3 dB, not 20.
        for (int i = 3 * j; i < 3 * j + 3; ++i)
            s += std::pow(10.0, -tl[i] / 10.0);
        oct[j] = static_cast<float>(-10 * lg(s / 3));
    }
}

bool pipe_at_peak(const GasResult& v, const GasInput& in, const PipeInput& pipe, PeakPipeResult& r) {
    const double di = pipe.di, ts = pipe.ts, fp = v.fp, c2 = v.c2, rho2 = in.rho2;
    r.pipe_mach = sp(4 * in.mass_flow / (kPi * di * di * rho2 * c2));
    // The negated comparison also rejects NaN. On false only pipe_mach has been written to the
    // result; going on would take the logarithm of zero or a negative number in the Mach
    // correction.
    if (!(r.pipe_mach < 1))
        return false;
    int k = peak_band(fp);
    valve_shape(v.lwi, k, r.internal_power);
    r.lpi = sp(10 * lg(3.18e9 * v.wa * rho2 * c2 / (di * di)));
    valve_shape(r.lpi, k, r.internal_pressure);
    r.fr = sp(pipe.cs / (kPi * di));
    r.f0 = sp((r.fr / 4) * (c2 / 343));
    r.fg = sp(64900 / (ts * pipe.cs));
    const double fr = r.fr, f0 = r.f0, fg = r.fg;
    // The branches meet at fp = f0, where both give (f0 / fr)^(2/3), and the factor reaches 1 at
    // fp = fr. Keep these joins when changing an exponent.
    if (f0 > fp)
        r.gx = std::pow(f0 / fr, 2.0 / 3) * std::pow(fp / f0, 4);
    else
        r.gx = fp < fr ? std::pow(fp / fr, 2.0 / 3) : 1;
    if (f0 > fp)
        r.gy = f0 < fg ? f0 / fg : 1;
    else
        r.gy = fp < fg ? fp / fg : 1;
    r.gx = sp(r.gx);
    r.gy = sp(r.gy);
    r.tl = sp(10 * lg(ts * ts * fp * fp / (c2 * c2) * (rho2 * c2 / (415 * r.gy) + 1) / (pipe.ambient_pressure * r.gx)) +
              111.2);
    r.lg = sp(-16 * lg(1 - r.pipe_mach));
    r.ls = sp(r.lpi - r.tl + 5 + r.lg);
    const double do_ = di + 2 * ts;
    // Spreading from the pipe surface to 1 m away, as a ratio of radii: an outside diameter of
    // 0.219 m gives about 10.1 dB.
    const double near = 10 * lg((do_ + 2) / do_);
    r.lpae_1m = sp(r.ls - near);

    // The starting level cancels in the normalisation below; only the slopes relative to b shape
    // the result.
    const double b = r.lpae_1m - 5;
    float l1[27];
    for (int i = 0; i < 27; ++i) {
        double f = third_centre[i];
        double l = 0;
        // The three cases order fp against f0 and fr, and f0 stays below fr while c2 is under 1372
        // m/s. Within a case the pieces meet at their corner frequencies, so a changed slope needs
        // the offsets of the pieces beyond it changed too.
        if (f0 > fp) {
            if (f <= fp)
                l = b - 40 * lg(fp / f);
            else if (f <= f0)
                l = b;
            else if (f < fr)
                l = b - 33 * lg(f / f0);
            else
                l = b - 33 * lg(fr / f0) - 40 * lg(f / fr);
        }
        if (f0 <= fp && fp <= fr) {
            if (f <= f0)
                l = b - 40 * lg(f0 / f) - 7 * lg(fp / f0);
            else if (f <= fp)
                l = b - 7 * lg(fp / f);
            else if (f < fr)
                l = b - 33 * lg(f / fp);
            else
                l = b - 33 * lg(fr / fp) - 40 * lg(f / fr);
        }
        if (fr < fp) {
            if (f <= f0)
                l = b - 40 * lg(f0 / f) - 7 * lg(fr / f0);
            else if (f <= fr)
                l = b - 7 * lg(fr / f);
            else if (f < fp)
                l = b;
            else
                l = b - 40 * lg(f / fp);
        }
        l1[i] = static_cast<float>(l);
    }
    // normalised so that the A-weighted sum is the level 1 m from the pipe
    const float* aw = a_weights_27();
    float weighted[27];
    for (int i = 0; i < 27; ++i)
        weighted[i] = l1[i] + aw[i];
    // The A-weights serve only to find the shift; the stored band levels remain unweighted.
    double shift = r.lpae_1m - energy_sum(weighted, 27);
    for (int i = 0; i < 27; ++i) {
        r.at_1m[i] = static_cast<float>(l1[i] + shift);
        r.at_surface[i] = static_cast<float>(r.at_1m[i] + near);
    }
    // The 8 dB stand for 10 lg(2 pi), which with do / 2 and the length makes the pipe's outer
    // surface area.
    r.lwae = sp(r.ls + 10 * lg((do_ / 2) * pipe.length) + 8 + 10 * lg(400.0f / pipe.rho_c));
    for (int i = 0; i < 27; ++i) {
        r.external_power[i] = static_cast<float>(r.at_1m[i] + (r.lwae - r.lpae_1m));
        weighted[i] = r.external_power[i] + aw[i];
    }
    // The bands already sum to lwae apart from rounding, so this second shift is close to zero.
    shift = r.lwae - energy_sum(weighted, 27);
    for (int i = 0; i < 27; ++i) {
        r.external_power[i] = static_cast<float>(r.external_power[i] + shift);
        r.tl_thirds[i] = r.internal_pressure[i] - r.at_surface[i];
    }
    return true;
}

// Unlike pipe_at_peak, this evaluates the wall loss in each band and applies no Mach correction or
// limit, so it has no failure result.
BandPipeResult pipe_per_band(const GasResult& v, const GasInput& in, const PipeInput& pipe, double wall_density) {
    BandPipeResult r;
    const double di = pipe.di, ts = pipe.ts, rho2 = in.rho2, c2 = v.c2;
    int k = peak_band(v.fp);
    valve_shape(v.lwi, k, r.internal_power);
    r.lpi = sp(10 * lg(3.18e9 * v.wa * rho2 * c2 / (di * di)));
    valve_shape(r.lpi, k, r.internal_pressure);
    r.fr = sp(pipe.cs / (kPi * di));
    r.f0 = sp((r.fr / 4) * (c2 / 343.0f));
    const double do_ = di + 2 * ts;
    const double tl0 = 10 + 10 * lg(pipe.cs * wall_density * ts / (do_ * rho2 * c2));
    const double near = 10 * lg((do_ + 2) / do_);
    const double power = 10 * lg(pipe.length * do_ / 2) + 8 + 10 * lg(400.0f / pipe.rho_c);
    for (int i = 0; i < 27; ++i) {
        double f = third_centre[i];
        // The loss is lowest near fr, where the bracket is 2 and adds 6 dB. It grows by about 6 dB
        // per octave far below fr and 9 dB per octave far above.
        r.tl[i] = static_cast<float>(tl0 + 20 * lg(std::pow(f / r.fr, 1.5) + r.fr / f));
        r.outside[i] = r.internal_pressure[i] - r.tl[i];
        r.at_1m[i] = static_cast<float>(r.outside[i] - near);
        r.external_power[i] = static_cast<float>(r.outside[i] + power);
    }
    return r;
}

SimpleResult simple_valve(const SimpleInput& in) {
    SimpleResult r;
    // Stream power is mass flow times pressure drop over density, and a fixed 1e-8 of it becomes
    // sound. The defaults give 50000 W, hence 0.0005 W or 87 dB.
    double wm = in.mass_flow * (in.p1 - in.p2) / in.rho2;
    double wa = 1e-8 * wm;
    r.lwi = sp(10 * lg(wa) + 120);
    r.fr = sp(in.cs / (kPi * in.di));
    const double do_ = in.di + 2 * in.ts;
    const double ratio = in.wall_density * in.cs * in.ts / (in.rho2 * in.c2 * do_);
    const double area = kPi * in.length * (in.di / do_ + 1);
    double sum_a = 0;
    for (int i = 0; i < 9; ++i) {
        double f = oct_centre[i];
        double lwi = r.lwi - 10 * lg(f / 500) - 2.9;
        double tl = 10 * lg(ratio) + 10 + 20 * lg(std::pow(f / r.fr, 1.5) + r.fr / f);
        double att = 17.37 * std::pow(10.0, -tl / 10) * in.length / (2 * do_);
        double lwe = lwi - tl - att + 10 * lg(4 * in.length / do_);
        r.internal[i] = static_cast<float>(lwi);
        r.tl[i] = static_cast<float>(tl);
        r.external[i] = static_cast<float>(lwe);
        // Index 4 is the 500 Hz octave. Lower octaves are left out of the A-weighted sum and get
        // NaN in spl, so readers of spl must test for it.
        if (i >= 4) {
            sum_a += std::pow(10.0, (r.external[i] + a_weight_oct[i]) / 10.0);
            r.spl[i] = static_cast<float>(lwe - 10 * lg(area));
        } else {
            r.spl[i] = std::nanf("");
        }
    }
    r.lwae = sp(10 * lg(sum_a));
    r.lpae = sp(r.lwae - 10 * lg(area));
    return r;
}

double polynomial_drop(double x) {
    double x2 = x * x, x3 = x2 * x, x4 = x3 * x;
    // At x = 0 the drop is -4.96 dB, and at ten times the peak frequency about -18.7 dB.
    return -4.9576 - 0.037858 * x - 15.1971 * x2 - 1.6748 * x3 + 3.2079 * x4 + 0.4899 * x4 * x -
           0.50016 * x4 * x2;
}

void polynomial_spectrum(double fp, double l, float* out) {
    float sum = 0;
    for (int i = 0; i < 27; ++i) {
        float x = static_cast<float>(lg(third_centre[i] / fp));
        out[i] = static_cast<float>(l + polynomial_drop(x));
        sum += static_cast<float>(std::pow(10.0, out[i] / 10.0));
    }
    // The band sum depends on where fp lies within the band range, so the shift is worked out anew
    // for each spectrum. fp must be above zero.
    double shift = l - 10 * lg(sum);
    for (int i = 0; i < 27; ++i)
        out[i] = static_cast<float>(out[i] + shift);
}

double water_vapour_pressure(double t) {
    // At 20 degrees the exponent is about 1.342, giving roughly 2338 Pa; at 0 degrees the result
    // is 611.21 Pa.
    float exponent = static_cast<float>((18.678 - t / 234.5) * t / (257.14 + t));
    return 611.21 * std::exp(static_cast<double>(exponent));
}

// Expects p1 above p2 and p2 above pv: xf reaches 1 at p2 = pv, where the cavitation term divides
// by zero. The onset ratio xfzp1 must come first, as the efficiency, the Strouhal number and both
// peak frequencies build on it.
LiquidResult liquid_valve(const LiquidInput& in) {
    LiquidResult r;
    const float* bands = in.bands ? in.bands : third_centre;
    // A caller's band set is cut at 33, the size of the result arrays; entries from n onwards stay
    // zero.
    const int n = in.bands ? std::min(in.band_count, 33) : 27;
    const double a_eta = in.globe ? -4.6f : -4.3f;
    const double fl = in.fl, p1 = in.p1, p2 = in.p2, pv = in.pv;
    if (in.multihole)
        r.xfz = std::pow(4.5 + 1650 * in.holes * in.hole_diameter * in.hole_diameter / fl, -0.5);
    else
        r.xfz = 0.9 * std::pow(1 + 3 * in.fd * std::sqrt(in.cv / (1.17 * fl)), -0.5);
    r.xfzp1 = r.xfz * std::pow(600000 / p1, 0.125);
    // The pressure drop that makes sound stops growing at the choked limit. The defaults have a
    // drop of 50000 Pa but use 0.64 * 52590, about 33658 Pa.
    r.dpc = std::min(p1 - p2, fl * fl * (p1 - pv));
    r.xf = (p1 - p2) / (p1 - pv);
    r.uvc = (1 / fl) * std::sqrt(2 * r.dpc / in.rho);
    r.eta_turb = std::pow(10.0, a_eta) * r.uvc / in.c;
    r.cavitating = r.xf > r.xfzp1;
    // The last factor is zero at onset, so cavitation noise sets in without a jump. Below onset it
    // would raise a negative number to the power 1.5 and give NaN, hence the guard.
    if (r.cavitating)
        r.eta_cav = 0.32 * r.eta_turb * std::sqrt((p1 - p2) / (r.dpc * r.xfzp1)) * std::exp(5 * r.xfzp1) *
                    std::sqrt((1 - r.xfzp1) / (1 - r.xf)) * std::pow(r.xf / r.xfzp1, 5) *
                    std::pow(r.xf - r.xfzp1, 1.5);
    r.eta = r.eta_turb + r.eta_cav;
    r.wa = r.eta * in.mass_flow * r.dpc / in.rho;
    r.lwi = 10 * lg(r.wa) + 120;
    r.lpi = 10 * lg(in.pressure_constant * r.wa * in.rho * in.c / (in.di * in.di));
    r.nstr = 0.036 * fl * fl * in.cv * std::pow(in.fd, 0.75) /
             (1.17 * std::pow(r.xfzp1, 1.5) * in.valve_size * in.orifice);
    r.dj = 0.0046 * in.fd * std::sqrt(in.cv * fl);
    r.fp_turb = r.nstr * std::pow(p1 - pv, -0.57) * r.uvc / r.dj;
    auto turb = [&](double f) { return -8 - 10 * lg(0.25 * std::pow(f / r.fp_turb, 3) + std::pow(f / r.fp_turb, -1)); };
    if (!r.cavitating) {
        r.fp = r.fp_turb;
        for (int j = 0; j < n; ++j)
            r.internal_pressure[j] = static_cast<float>(r.lpi + turb(bands[j]));
    } else {
        // At onset this is six times the turbulent peak, and it falls as xf rises towards 1.
        r.fp_cav = 6 * r.fp_turb * std::pow((1 - r.xf) / (1 - r.xfzp1), 2) * std::pow(r.xfzp1 / r.xf, 2.5);
        r.fp = r.fp_cav;
        auto cav = [&](double f) {
            return -9 - 10 * lg(0.25 * std::pow(f / r.fp_cav, 1.5) + std::pow(f / r.fp_cav, -1.5));
        };
        for (int j = 0; j < n; ++j) {
            double f = bands[j];
            r.internal_pressure[j] = static_cast<float>(
                r.lpi + 10 * lg(r.eta_turb / r.eta * std::pow(10.0, turb(f) / 10) +
                                r.eta_cav / r.eta * std::pow(10.0, cav(f) / 10)));
        }
        // Replaces the formula level with the actual band sum, so that internal_power below adds
        // up to lwi. It must stay ahead of that loop.
        r.lpi = energy_sum(r.internal_pressure, n);
    }
    r.fr = in.cs / (kPi * in.di);
    r.tl0 = 10 * lg(in.cs * in.wall_density * in.ts / (in.rho_c * in.di)) + 10;
    const double do_ = in.di + 2 * in.ts;
    for (int j = 0; j < n; ++j) {
        double f = bands[j];
        r.internal_power[j] = static_cast<float>(r.internal_pressure[j] - r.lpi + r.lwi);
        r.tl[j] = static_cast<float>(r.tl0 + 20 * lg(std::pow(f / r.fr, 1.5) + r.fr / f));
        // The 5 dB stand for 10 lg(pi), which with the outside diameter and the length gives the
        // radiating surface.
        r.external_power[j] =
            static_cast<float>(r.internal_pressure[j] - r.tl[j] + 10 * lg(do_) + 10 * lg(in.length) + 5);
        r.at_1m[j] = static_cast<float>(r.internal_pressure[j] - r.tl[j] - 10 * lg((do_ + 2) / do_));
    }
    return r;
}

}  // namespace valve_core
