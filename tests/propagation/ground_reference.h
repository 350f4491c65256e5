// An independent spherical-wave ground reflection for the tests, sharing no code with the
// program: the rational porous model written out from its formula, the Faddeeva function by
// quadrature, and the classical coefficient Q = Rp + (1 - Rp) F(w) of a locally reacting ground,
// all in the time convention exp(-i w t) (Attenborough; Salomons, Computational Atmospheric
// Acoustics): Zg has a positive imaginary part, a path longer by dR gains exp(+i k dR).
#pragma once

#include <cmath>
#include <complex>

namespace ground_ref {

using cd = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

struct Air {
    double c = 342.93, rho_c = 413.66, rho = 1.20625, gamma = 1.4;
};

// Characteristic impedance of the rational model (exp(+i w t) as the model is written:
// A = 1/(1 + E + jF)), conjugated into exp(-i w t).
inline cd ground_impedance(double f, double sigma, const Air &air) {
    auto ef = [](double x, double &e, double &g) {
        const double P = 1 + 9.66 * x, Q = x * (1 + 0.0966 * x), R = 2.537 + 9.66 * x;
        const double S = 0.159 * (1 + 0.7024 * x), D = R * R * Q * Q + S * S * P * P;
        e = (R * (P - R) * Q * Q - S * S * P * P) / D;
        g = P * P * Q * S / D;
    };
    const double X = air.rho * f / sigma;
    double e, g;
    ef(X, e, g);
    const cd A = 1.0 / cd(1 + e, g);
    ef(0.856 * X, e, g);
    const cd B = 1.0 / (1.0 + (1 - air.gamma) * cd(0.592 * e, g));
    return std::conj(air.rho_c * std::sqrt(A * B));
}

// W(z) = exp(-z^2) erfc(-iz): its Taylor series sum (iz)^n / Gamma(n/2 + 1) near the origin,
// Laplace's continued fraction (i / sqrt(pi)) / (z - (1/2) / (z - 1 / (z - (3/2) / ...))) farther
// out in the upper half-plane, and W(z) = 2 exp(-z^2) - W(-z) below the real axis.
inline cd faddeeva(cd z) {
    if (z.imag() < 0)
        return 2.0 * std::exp(-z * z) - faddeeva(-z);
    if (std::abs(z) < 4) {
        cd sum = 0, power = 1;
        const cd iz = cd(0, 1) * z;
        for (int n = 0; n < 160; ++n, power *= iz)
            sum += power / std::tgamma(n / 2.0 + 1);
        return sum;
    }
    cd t = z;
    for (int k = 200; k >= 1; --k)
        t = z - (k / 2.0) / t;
    return cd(0, 1) / std::sqrt(kPi) / t;
}

// Q over a ground of flow resistivity sigma at angle of incidence theta (from the normal) and
// reflected path length R: w = sqrt(i k R / 2) (cos theta + rho c / Zg).
inline cd q_local(double f, double sigma, double theta, double R, const Air &air) {
    const cd Zg = ground_impedance(f, sigma, air);
    const double k = 2 * kPi * f / air.c, ct = std::cos(theta);
    const cd beta = air.rho_c / Zg;
    const cd Rp = (ct - beta) / (ct + beta);
    const cd w = std::sqrt(cd(0, k * R / 2)) * (ct + beta);
    const cd F = 1.0 + cd(0, std::sqrt(kPi)) * w * faddeeva(w);
    return Rp + (1.0 - Rp) * F;
}

inline double plane_local_r2(double f, double sigma, double theta, const Air &air) {
    const cd beta = air.rho_c / ground_impedance(f, sigma, air);
    return std::norm((std::cos(theta) - beta) / (std::cos(theta) + beta));
}

// A source at height hs and a receiver at height hr, d apart over flat ground, straight rays.
struct Path {
    double r, R, theta, d;
    Path(double hs, double hr, double dist)
        : r(std::hypot(dist, hs - hr)), R(std::hypot(dist, hs + hr)),
          theta(kPi / 2 - std::atan2(hs + hr, dist)), d(dist) {}
};

// Ground term of an octave band [f_lo, f_hi] from n equally spaced frequencies (both edges):
// -10 lg of the band mean of |1 + Q (r/R) exp(i k (R - r))|^2, the coherent sum; where the
// turbulence parameter 0.0011 d / lambda^2 at the band centre exceeds 1 the phase is lost and
// the term is the plane-wave energy sum -10 lg(1 + mean |Rp|^2).
inline double band_term(const Path &p, double sigma, double f_lo, double f_hi, double f_centre,
                        int n, const Air &air, bool coherent_only = false) {
    const double lambda = air.c / f_centre;
    const bool incoherent = !coherent_only && 0.0011 * p.d / (lambda * lambda) > 1;
    double sum = 0;
    for (int j = 0; j < n; ++j) {
        const double f = f_lo + j * (f_hi - f_lo) / (n - 1);
        if (incoherent) {
            sum += 1 + plane_local_r2(f, sigma, p.theta, air);
        } else {
            const double k = 2 * kPi * f / air.c;
            sum += std::norm(1.0 + q_local(f, sigma, p.theta, p.R, air) * (p.r / p.R) *
                                       std::exp(cd(0, k * (p.R - p.r))));
        }
    }
    return -10 * std::log10(sum / n);
}

} // namespace ground_ref
