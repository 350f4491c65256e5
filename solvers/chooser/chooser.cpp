/*
 * Turns the text of a plenum description into transmission coefficients and losses over frequency.
 * parse_input lets the first value choose the field order, checks the values and fills an Input;
 * solve builds one Plenum from it and asks that for each frequency. The Plenum constructor does
 * the work that does not depend on frequency, the mode table and the direct-and-reverberant
 * coefficient, and its const methods only read the result. transmission uses the modal sum at low
 * frequencies and blends over one octave into the constant coefficient. format_output makes the
 * text, and no file is opened here.
 */
#include "chooser.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace chooser {

namespace {

constexpr double kPi = 3.141592653589793;
using cd = std::complex<double>;

// Splits on blanks, tabs, commas and line ends.
std::vector<std::string> tokens(std::string_view text) {
    // A run of separators yields no empty token, so "1,,2" gives two values, not three.
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v') {
            if (!cur.empty())
                out.push_back(std::move(cur));
            // A moved-from string has an unspecified value, so it is cleared before the next token
            // is collected.
            cur.clear();
        } else {
            cur.push_back(ch);
        }
    }
    if (!cur.empty())
        out.push_back(std::move(cur));
    return out;
}

// The whole token must be used up, so "1.5x" fails. strtod also accepts "inf" and "nan", which
// isfinite turns away. v is written even when the result is false.
bool to_real(const std::string &s, double &v) {
    errno = 0;
    char *end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && errno != ERANGE && std::isfinite(v);
}

// strtol stops at a point or an exponent, so "12.0" and "1e3" are refused rather than cut short.
bool to_int(const std::string &s, long &v) {
    errno = 0;
    char *end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return end != s.c_str() && *end == '\0' && errno != ERANGE;
}

// What each layout holds after the first value, in order.
enum Field {
    POINTS, LENGTH, HEIGHT, WIDTH, R_IN, R_OUT, W_IN, H_IN, W_OUT, H_OUT, X_IN, Z_IN, X_OUT, Z_OUT, F_LO, F_HI,
    RHO, C, RESISTANCE, REACTANCE, ORDERS_L, ORDERS_H
};

// Indexed by Field, so both lists must keep the same order; a new enumerator needs its name at the
// same place.
const char *const kFieldNames[] = {
    "number of points", "length",       "height",        "width",       "inlet radius",  "outlet radius",
    "inlet width",      "inlet height", "outlet width",  "outlet height", "inlet x",     "inlet z",
    "outlet x",         "outlet z",     "lowest frequency", "highest frequency", "air density", "sound speed",
    "wall resistance",  "wall reactance", "orders along the length", "orders along the height"};

// code must be 0 to 3 and is not checked here; parse_input does that first. Layouts 0 and 2 take
// radii, 1 and 3 widths and heights; 2 and 3 add positions but carry no wall impedance or orders.
const std::vector<Field> &layout(int code) {
    static const std::vector<Field> layouts[4] = {
        {POINTS, LENGTH, HEIGHT, WIDTH, R_IN, R_OUT, F_LO, F_HI, RHO, C, RESISTANCE, REACTANCE, ORDERS_L, ORDERS_H},
        {POINTS, LENGTH, HEIGHT, WIDTH, W_IN, H_IN, W_OUT, H_OUT, F_LO, F_HI, RHO, C, RESISTANCE, REACTANCE, ORDERS_L,
         ORDERS_H},
        {POINTS, LENGTH, HEIGHT, WIDTH, R_IN, R_OUT, X_IN, Z_IN, X_OUT, Z_OUT, F_LO, F_HI, RHO, C},
        {POINTS, LENGTH, HEIGHT, WIDTH, W_IN, H_IN, W_OUT, H_OUT, X_IN, Z_IN, X_OUT, Z_OUT, F_LO, F_HI, RHO, C},
    };
    return layouts[code];
}

bool is_integer_field(Field f) { return f == POINTS || f == ORDERS_L || f == ORDERS_H; }

// The opening lies on its wall (0..L by 0..H), allowing for the six decimals of the file.
bool fits(const Opening &o, double L, double H) {
    double hx = o.circular ? o.r : o.w / 2, hz = o.circular ? o.r : o.h / 2;
    // On a wall 1 long, a circle of radius 0.5 centred at 0.4999995 overhangs by 5e-7 and still
    // passes.
    const double tol = 1e-6;
    return o.x - hx >= -tol && o.x + hx <= L + tol && o.z - hz >= -tol && o.z + hz <= H + tol;
}

// Mean of cos(kx x) cos(kz z) over an opening.
double shape_mean(const Opening &o, double kx, double kz) {
    // The mean is the value at the centre times a factor for the shape: 2 J1(u)/u for a circle, a
    // product of two sin(u)/u for a rectangle.
    double m = std::cos(kx * o.x) * std::cos(kz * o.z);
    if (o.circular) {
        double u = std::hypot(kx, kz) * o.r;
        // Both factors tend to 1 as u goes to 0. The plane mode has kx = kz = 0, so without the
        // guard it would give 0/0.
        return u < 1e-8 ? m : m * 2.0 * std::cyl_bessel_j(1.0, u) / u;
    }
    auto sinc = [](double u) { return std::abs(u) < 1e-8 ? 1.0 : std::sin(u) / u; };
    return m * sinc(kx * o.w / 2) * sinc(kz * o.h / 2);
}

} // namespace

double Opening::area() const { return circular ? kPi * r * r : w * h; }

// Values gather in a local Input that is copied out at the very end, so a failure sets err and
// leaves in as it was.
bool parse_input(std::string_view text, Input &in, std::string &err) {
    std::vector<std::string> t = tokens(text);
    if (t.empty()) {
        err = "plenum.inp is empty";
        return false;
    }
    long code = 0;
    if (!to_int(t[0], code) || code < 0 || code > 3) {
        err = "the layout code must be 0, 1, 2 or 3";
        return false;
    }
    const std::vector<Field> &fields = layout(static_cast<int>(code));
    // One token is the code, the rest are fields; surplus tokens are ignored. Three tokens in
    // layout 0 are code, points and length, so fields[2], the height, is named as missing.
    if (t.size() < fields.size() + 1) {
        err = "plenum.inp ends before the " + std::string(kFieldNames[fields[t.size() - 1]]);
        return false;
    }
    // Fields the layout lacks keep the defaults of Input.
    Input r;
    r.code = static_cast<int>(code);
    r.in.circular = r.out.circular = code == 0 || code == 2;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Field f = fields[i];
        const std::string &s = t[i + 1];
        double v = 0;
        long n = 0;
        if (is_integer_field(f) ? !to_int(s, n) : !to_real(s, v)) {
            err = std::string("the ") + kFieldNames[f] + " \"" + s.substr(0, 40) + "\" is not " +
                  (is_integer_field(f) ? "a whole number" : "a number");
            return false;
        }
        switch (f) {
        case POINTS:
            if (n < 1 || n > kMaxPoints) {
                err = "the number of points must be from 1 to 1600";
                return false;
            }
            r.points = static_cast<int>(n);
            break;
        case ORDERS_L:
        case ORDERS_H:
            if (n < 0 || n > kMaxOrder) {
                err = std::string("the ") + kFieldNames[f] + " must be from 0 to 100";
                return false;
            }
            (f == ORDERS_L ? r.orders_l : r.orders_h) = static_cast<int>(n);
            break;
        case LENGTH: r.L = v; break;
        case HEIGHT: r.H = v; break;
        case WIDTH: r.W = v; break;
        case R_IN: r.in.r = v; break;
        case R_OUT: r.out.r = v; break;
        case W_IN: r.in.w = v; break;
        case H_IN: r.in.h = v; break;
        case W_OUT: r.out.w = v; break;
        case H_OUT: r.out.h = v; break;
        case X_IN: r.in.x = v; break;
        case Z_IN: r.in.z = v; break;
        case X_OUT: r.out.x = v; break;
        case Z_OUT: r.out.z = v; break;
        case F_LO: r.f_lo = v; break;
        case F_HI: r.f_hi = v; break;
        case RHO: r.rho = v; break;
        case C: r.c = v; break;
        case RESISTANCE: r.zeta.real(v); break;
        case REACTANCE: r.zeta.imag(v); break;
        }
        // Positions are left to fits below, and the two impedance parts are judged together once
        // both are known. Writing !(v > 0) after the store does no harm, since r is dropped on
        // failure.
        if (!is_integer_field(f) && f != RESISTANCE && f != REACTANCE && f != X_IN && f != Z_IN && f != X_OUT &&
            f != Z_OUT && !(v > 0)) {
            err = std::string("the ") + kFieldNames[f] + " must be above 0";
            return false;
        }
    }
    if (r.f_hi < r.f_lo) {
        err = "the highest frequency is below the lowest";
        return false;
    }
    // impedance divides by zeta, so 0 cannot pass. A purely imaginary zeta is allowed and stands
    // for walls that absorb nothing.
    if (std::abs(r.zeta) == 0 || r.zeta.real() < 0) {
        err = "the wall impedance must not be 0 nor have a negative real part";
        return false;
    }
    // Layouts 0 and 1 centre the openings on their walls.
    if (code < 2) {
        r.in.x = r.out.x = r.L / 2;
        r.in.z = r.out.z = r.H / 2;
    }
    if (!fits(r.in, r.L, r.H)) {
        err = "the inlet does not lie within its wall";
        return false;
    }
    if (!fits(r.out, r.L, r.H)) {
        err = "the outlet does not lie within its wall";
        return false;
    }
    in = r;
    return true;
}

// Needs Re(zeta) >= 0: the real part of zeta u + 1 is then at least 1, so the denominator cannot
// vanish.
double statistical_absorption(std::complex<double> zeta) {
    // alpha(theta) = 4 Re(zeta) cos(theta) / |zeta cos(theta) + 1|^2 integrated with weight
    // sin(2 theta): in u = cos(theta), the integral of 2 u alpha(u) over 0..1 (Simpson).
    const int n = 2000;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        double u = static_cast<double>(i) / n;
        double a = 4.0 * zeta.real() * u / std::norm(zeta * u + 1.0);
        // Simpson weights 1, 4, 2, ..., 4, 1, which need an even n; the step 1/n over 3 gives the
        // divisor below.
        double w = i == 0 || i == n ? 1 : (i % 2 ? 4 : 2);
        sum += w * 2.0 * u * a;
    }
    return sum / (3.0 * n);
}

Plenum::Plenum(const Input &in) : in_(in) {
    const double area = in.L * in.H;
    for (int l = 0; l <= in.orders_l; ++l)
        for (int n = 0; n <= in.orders_h; ++n) {
            double kx = l * kPi / in.L, kz = n * kPi / in.H;
            Mode m;
            m.kt2 = kx * kx + kz * kz;
            // First-order shift of the eigenvalue by the side walls: the mode's mean square
            // along the perimeter over its mean square in the section.
            m.wall = (l == 0 ? 2.0 : 4.0) / in.L + (n == 0 ? 2.0 : 4.0) / in.H;
            m.f1 = shape_mean(in.in, kx, kz);
            m.f2 = shape_mean(in.out, kx, kz);
            // The mean square of a cosine is 1/2, that of a constant 1, so mode (1, 0) gets area /
            // 2 and mode (0, 0) the full area.
            m.norm = area * (l == 0 ? 1.0 : 0.5) * (n == 0 ? 1.0 : 0.5);
            // Modes that neither opening drives (odd orders of centred openings) add nothing.
            if (std::abs(m.f1) < 1e-12 && std::abs(m.f2) < 1e-12)
                continue;
            modes_.push_back(m);
        }
    // Order m along a side L cuts on at c m / (2 L); the lower of the two directions counts. With
    // L = H = 1, c = 342.9 and orders up to 10 this is 11 * 342.9 / 2 = 1885.95 Hz.
    blend_start_ = in.c * std::min((in.orders_l + 1) / (2.0 * in.L), (in.orders_h + 1) / (2.0 * in.H));

    // Direct and reverberant: the openings absorb all that reaches them, so a rigid plenum
    // still has a finite reverberant field.
    double a_in = in.in.area(), a_out = in.out.area();
    double surface = 2.0 * (in.L * in.W + in.L * in.H + in.W * in.H);
    double walls = std::max(surface - a_in - a_out, 0.0);
    // Area-weighted mean in which the openings count with absorption 1.
    double mean = (statistical_absorption(in.zeta) * walls + a_in + a_out) / surface;
    double dx = in.out.x - in.in.x, dz = in.out.z - in.in.z;
    double d2 = dx * dx + dz * dz + in.W * in.W;
    double cos_theta = in.W / std::sqrt(d2);
    // Direct part: the outlet's projected area over a half sphere of radius sqrt(d2) around the
    // inlet centre. W is above 0, so d2 is too.
    double tau = a_out * cos_theta / (2.0 * kPi * d2);
    if (mean < 1)
        tau += a_out * (1 - mean) / (surface * mean);
    // A large outlet close to the inlet can push the direct term past 1, hence the cap.
    wells_ = std::min(tau, 1.0);
}

CavityImpedance Plenum::impedance(double f) const {
    const double k = 2 * kPi * f / in_.c;
    const cd j(0, 1);
    const cd g = j * k / in_.zeta;       // -dp/dn = g p on a wall
    const cd c0 = -j * k * in_.rho * in_.c; // -j omega rho
    const double W = in_.W;
    CavityImpedance z{};
    for (const Mode &m : modes_) {
        // Along the plenum each mode is a one-dimensional field with the wall impedance at
        // both ends: p = a e^(-j ky y) + b e^(-j ky (W - y)), Im ky <= 0, so nothing overflows.
        cd ky = std::sqrt(cd(k * k - m.kt2) - g * m.wall);
        // Only the square of ky is fixed by the equation, so either root may be taken; this one
        // decays away from its wall.
        if (ky.imag() > 0)
            ky = -ky;
        cd jk = j * ky;
        cd s, mutual;
        // Past this point |e| is below about 2e-9 and e2 is lost in rounding beside 1, so s equals
        // the full formula and the mutual term is negligible.
        if (ky.imag() * W < -20) {
            // The far wall is out of reach of an evanescent mode.
            s = c0 / (-(jk + g) * m.norm);
            mutual = 0;
        } else {
            cd e = std::exp(-j * ky * W);
            cd e2 = e * e;
            // d can reach 0 at a resonance of a lossless cavity; modal_transmission deals with the
            // result.
            cd d = -(jk + g) * (jk + g) + (jk - g) * (jk - g) * e2;
            cd p = c0 / (d * m.norm);
            s = p * ((jk + g) + e2 * (jk - g));
            mutual = p * 2.0 * jk * e;
        }
        // One factor of f1 is for driving the mode through the opening, the other for averaging
        // its pressure there.
        z.z11 += s * (m.f1 * m.f1);
        z.z22 += s * (m.f2 * m.f2);
        z.z12 += mutual * (m.f1 * m.f2);
    }
    return z;
}

double Plenum::modal_transmission(double f) const {
    const double s_in = in_.in.area(), s_out = in_.out.area();
    const double z1 = in_.rho * in_.c / s_in, z2 = in_.rho * in_.c / s_out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A lossless cavity exactly at one of its resonances divides by zero: the
        // frequency moves by a part in 10^9.
        double fa = f * (1 + attempt * 1e-9);
        CavityImpedance z = impedance(fa);
        // Impedance at the inlet with the outlet loaded by its duct, z2, from which no wave
        // returns.
        cd zin = z.z11 - z.z12 * z.z12 / (z2 + z.z22);
        // Incident over transmitted pressure; the squared magnitude and the area ratio turn it
        // into a power ratio.
        cd t = (z1 + zin) * (z2 + z.z22) / (2.0 * z.z12 * z2);
        double tau = s_out / (s_in * std::norm(t));
        if (std::isfinite(tau))
            return std::min(tau, 1.0);
    }
    return 0;
}

double Plenum::wells_transmission() const { return wells_; }

double Plenum::transmission(double f) const {
    // Weight in octaves above blend_start_: 0.5 at 1.414 times it, 1 from twice it on, where the
    // modal sum is skipped.
    double w = f <= blend_start_ ? 0.0 : std::min(std::log2(f / blend_start_), 1.0);
    double tau = 0;
    if (w < 1)
        tau += (1 - w) * modal_transmission(f);
    if (w > 0)
        tau += w * wells_;
    return tau;
}

std::vector<Point> solve(const Input &in) {
    Plenum p(in);
    std::vector<Point> out;
    out.reserve(in.points);
    for (int i = 0; i < in.points; ++i) {
        // A single point would divide by points - 1 = 0. Three points from 100 to 400 Hz give 100,
        // 200 and 400.
        double f = in.points == 1 ? in.f_lo
                                  : in.f_lo * std::pow(in.f_hi / in.f_lo, static_cast<double>(i) / (in.points - 1));
        double tau = p.transmission(f);
        // Sizes at the edge of double precision can leave nothing computable.
        if (!(tau >= 0))
            tau = 0;
        // The test above also turned NaN into 0, and 0 has no logarithm, so it takes the cap. A
        // tau of 0.01 gives 20 dB.
        double tl = tau > 0 ? std::min(-10.0 * std::log10(tau), kMaxLoss) : kMaxLoss;
        out.push_back({f, tau, tl});
    }
    return out;
}

std::string format_output(const std::vector<Point> &points) {
    std::string s;
    char buf[96];
    for (const Point &p : points) {
        std::snprintf(buf, sizeof buf, "%14.6f %14.6e %12.6f\n", p.f, p.tau, p.tl);
        s += buf;
    }
    return s;
}

} // namespace chooser
