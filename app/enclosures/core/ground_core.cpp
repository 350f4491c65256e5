#include "app/enclosures/core/ground_core.h"

#include "app/shell/core/bands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <complex>
#include <functional>

using cd = std::complex<double>;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSqrtPi = 1.7724538509055159;

// The two- and three-term rational forms of W away from the origin.
void rational_w(double x, double y, const double (*terms)[2], int n, double &wr, double &wi) {
    wr = wi = 0.0;
    for (int k = 0; k < n; ++k) {
        double a = terms[k][0], b = terms[k][1];
        double d = x * x - y * y - b;
        double t = d * d + 4.0 * x * x * y * y;
        wr += a * (2.0 * x * x * y - y * d) / t;
        wi += a * (2.0 * x * y * y + x * d) / t;
    }
}

// 2/n for the series' coefficient recurrence, so that its loop does not divide.
struct TwoOverN {
    double v[257];
    TwoOverN() {
        v[0] = 0.0;
        for (int n = 1; n < 257; ++n)
            v[n] = 2.0 / n;
    }
};

// The power series sum (iz)^n / Gamma(n/2 + 1) near the origin, in real arithmetic: the
// coefficient of term n is rho^n / Gamma(n/2 + 1) = c(n - 2) rho^2 2/n, its phase (iz/rho)^n.
void series_w(double x, double y, double &wr, double &wi) {
    static const TwoOverN two_over;
    wr = 1.0;
    wi = 0.0;
    double rho = std::hypot(x, y);
    if (rho == 0.0)
        return;
    double ur = -y / rho, ui = x / rho; // iz / rho
    double pr = 1.0, pi = 0.0;
    // The coefficients of the even and the odd terms, each carried in a register.
    double even = 1.0, odd = 0.5641895835;
    auto next = [&](int n, double &own, double &other) {
        double t = pr * ur - pi * ui;
        pi = pr * ui + pi * ur;
        pr = t;
        own *= n < 257 ? two_over.v[n] : 2.0 / n;
        own *= rho;
        other *= rho;
        wr += pr * own;
        wi += pi * own;
        return own <= 1e-7;
    };
    // Within the region this series serves its terms fall below the limit long before
    // n = 400; the bound only keeps a wild argument from looping.
    for (int n = 1; n < 400; n += 2) {
        if (next(n, odd, even) || next(n + 1, even, odd))
            break;
    }
}

// F(w) = 1 + i sqrt(pi) w W(w), the boundary-loss factor of the numerical distance w.
cd boundary_loss(cd w) {
    double wr = 0, wi = 0;
    gw_c(w.real(), w.imag(), &wr, &wi);
    return 1.0 + cd(0.0, kSqrtPi) * w * cd(wr, wi);
}

cd ground_impedance(float f, float sigma, const PorousAir &air, cd &k_ground) {
    double zr = 0, zi = 0, kr = 0, ki = 0;
    Cx_Flow(f, sigma, &zr, &zi, &kr, &ki, air);
    k_ground = cd(kr, ki);
    return cd(zr, zi);
}

float band_mean(int i, const ReflectionBands &b, const std::function<float(float)> &square) {
    int band = std::clamp(i, 0, 26);
    int n = std::clamp(b.n_points, 2, 100000);
    float lo = third_edge[band], hi = third_edge[band + 1];
    float step = (hi - lo) / static_cast<float>(n - 1);
    float sum = 0.0f;
    for (int k = 0; k < n; ++k)
        sum += square(lo + static_cast<float>(k) * step);
    return sum / static_cast<float>(n);
}

} // namespace

void gw_c(double x, double y, double *Wre, double *Wim) {
    static const double two[2][2] = {{0.5124242, 0.2752551}, {0.05176536, 2.724745}};
    static const double three[3][2] = {
        {0.4613135, 0.1901635}, {0.09999216, 1.7844927}, {0.002883894, 5.5253437}};
    if (!std::isfinite(x) || !std::isfinite(y)) {
        *Wre = *Wim = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double ax = std::fabs(x), ay = std::fabs(y);
    double wr = 0, wi = 0;
    if (ax > 6.0 || ay > 6.0)
        rational_w(ax, ay, two, 2, wr, wi);
    else if (ax > 3.9 || ay > 3.0)
        rational_w(ax, ay, three, 3, wr, wi);
    else
        series_w(ax, ay, wr, wi);
    // From the first quadrant to the others: W(-conj z) = conj W(z), W(-z) = 2 exp(-z^2) - W(z).
    double e = std::exp(ay * ay - ax * ax);
    double c2 = std::cos(2.0 * ax * ay), s2 = std::sin(2.0 * ax * ay);
    if (x >= 0 && y >= 0) {
        *Wre = wr;
        *Wim = wi;
    } else if (x >= 0) {
        *Wre = 2.0 * e * c2 - wr;
        *Wim = 2.0 * e * s2 + wi;
    } else if (y >= 0) {
        *Wre = wr;
        *Wim = -wi;
    } else {
        *Wre = 2.0 * e * c2 - wr;
        *Wim = -2.0 * e * s2 - wi;
    }
}

double extentive_reactive(float theta, float f, float sigma, double *Rre, double *Rim,
                          double *Sabs, const PorousAir &air) {
    cd kc;
    cd zc = ground_impedance(f, sigma, air, kc);
    double k = 2.0 * kPi * f / air.c0;
    double s = std::sin(static_cast<double>(theta)), c = std::cos(static_cast<double>(theta));
    cd eta = (k / kc) * (k / kc);
    cd refr = std::sqrt(1.0 - eta * s * s);
    double rc = air.rho_c;
    cd r = (zc * c - rc * refr) / (zc * c + rc * refr);
    *Sabs = std::abs(refr);
    *Rre = r.real();
    *Rim = r.imag();
    return std::abs(r);
}

namespace {

// The coefficients YE (extended reaction) and, when asked, YL (locally reacting), both in the
// time convention exp(-i w t) of the boundary-loss factor F(w): the plane-wave coefficient, the
// numerical distance and F are all formed there, and the routine returns the conjugates, which
// belong to the convention exp(+i w t) of the porous model and of the callers' path phase.
void spherical_coefficients(float theta, float f, float sigma, float r1, float r2, const PorousAir &air,
                            cd &ye, cd *yl) {
    // One evaluation of the porous model gives both the ground's values and q1.
    double ar = 0, ai = 0, br = 0, bi = 0;
    Cx_Flow_v(f, sigma, &ar, &ai, &br, &bi, air);
    cd a(ar, ai), b(br, bi);
    double k = 2.0 * kPi * f / air.c0;
    double rc = air.rho_c;
    // The porous model's values are those of exp(+i w t); their conjugates those of exp(-i w t).
    cd z = std::conj(rc * std::sqrt(a * b)), kk = std::conj(k * std::sqrt(a / b)), m = std::conj(a);
    double s = std::sin(static_cast<double>(theta)), c = std::cos(static_cast<double>(theta));

    cd eta = (k / kk) * (k / kk);
    cd refr = std::sqrt(1.0 - eta * s * s);
    cd re = (z * c - rc * refr) / (z * c + rc * refr);
    ye = re;
    cd rl = (z * c - rc) / (z * c + rc);
    if (yl)
        *yl = rl;
    // At normal incidence the boundary-loss term has no value: Q is the plane-wave one.
    if (!(s > 0.0))
        return;
    double a_dist = std::sqrt(k * (static_cast<double>(r1) + r2)) / std::sqrt(2.0);
    cd g = std::sqrt(1.0 - eta) / z;
    cd d = z * c + rc * refr;
    cd p = std::sqrt(1.0 - 1.0 / (m * m));
    cd rcz = rc / z;
    cd h = 1.0 - rcz * rcz;
    cd e = c + rc * g / p;
    cd s2 = std::sqrt(1.0 - eta * s); // one factor sin(theta), as the model has it
    cd be = d * g * std::sqrt(h * s + rc * g * c + p) / (e * s2 * std::sqrt(2.0 * s) * std::sqrt(h) * p * p * p);
    cd u = std::sqrt(1.0 - rcz); // rho c / Z not squared here
    cd mm = (u * s + rc * g * c) / p;
    cd we = cd(a_dist, a_dist) * e / std::sqrt(1.0 + mm);
    ye += be * boundary_loss(we) * (1.0 - re);
    if (yl) {
        cd cc = c + rcz;
        double bl = std::sqrt((1.0 + s) / (2.0 * s));
        cd wl = cd(a_dist, a_dist) * cc / std::sqrt(1.0 + s);
        *yl += bl * boundary_loss(wl) * (1.0 - rl);
    }
}

} // namespace

void Spherical_wave_Rp(float theta, float f, float sigma, float r1, float r2, float *QLre,
                       float *QLim, float *QEre, float *QEim, const PorousAir &air) {
    cd ye, yl;
    spherical_coefficients(theta, f, sigma, r1, r2, air, ye, &yl);
    *QEre = static_cast<float>(ye.real());
    *QEim = static_cast<float>(-ye.imag());
    *QLre = static_cast<float>(yl.real());
    *QLim = static_cast<float>(-yl.imag());
}

float relection_loss_prop_thirdoct(float theta, int i, float sigma, const ReflectionBands &b) {
    float mean = band_mean(i, b, [&](float f) {
        double rr = 0, ri = 0, sa = 0;
        double r = extentive_reactive(theta, f, sigma, &rr, &ri, &sa, b.air);
        return static_cast<float>(r * r);
    });
    return static_cast<float>(-10.0 * std::log10(1.0 + mean));
}

float better_relection_loss_without_turbulence_thirdoct(float theta, int i, float sigma,
                                                        float r1, float r2, float *q_rms,
                                                        const ReflectionBands &b) {
    // Only the extended-reaction coefficient counts here.
    float mean = band_mean(i, b, [&](float f) {
        cd ye;
        spherical_coefficients(theta, f, sigma, r1, r2, b.air, ye, nullptr);
        float qer = static_cast<float>(ye.real()), qei = static_cast<float>(-ye.imag());
        return qer * qer + qei * qei;
    });
    if (q_rms)
        *q_rms = std::sqrt(mean);
    return static_cast<float>(-10.0 * std::log10(1.0 + mean));
}

namespace {

float loss_of_term(float g) {
    if (g >= 0.0f)
        g = -1e-10f;
    return static_cast<float>(-10.0 * std::log10(std::pow(10.0, -g / 10.0) - 1.0));
}

} // namespace

float no_reflection_loss() {
    return loss_of_term(-1e-10f);
}

float relection_loss_with_type_zpm(float psi, int i, float sigma, float r1, float r2, int model,
                                   const ReflectionBands &b) {
    float theta = static_cast<float>(kHalfPi - psi);
    float g = -1e-10f;
    switch (model) {
    case GROUND_PLANE:
        g = relection_loss_prop_thirdoct(theta, i, sigma, b);
        break;
    case GROUND_SPHERICAL:
    case GROUND_LOG_PROFILE:
    case GROUND_POWER_PROFILE:
        g = better_relection_loss_without_turbulence_thirdoct(theta, i, sigma, r1, r2, nullptr, b);
        break;
    case GROUND_HARD:
        g = -3.01f;
        break;
    default:
        break;
    }
    return loss_of_term(g);
}
