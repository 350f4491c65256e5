// Ducts, orifices, extended-tube ends and chambers, side-branch resonators.
#include <algorithm>
#include <cmath>

#include "transfermat.h"

namespace transfermat {

namespace {

constexpr cplx I{0.0, 1.0};

// The correlations were fitted with single-precision constants.
constexpr double sp(float v) {
    return static_cast<double>(v);
}

double area(double d) {
    return kPi * d * d / 4.0;
}

// Mach number in area S of the element's gas, from the inlet pipe's mass flow.
double mach(const Ref &r, double S, double c, double rho) {
    return r.mach0 * (area(r.d0) / S) * (r.c0 / c) * (r.rho0 / rho);
}

// Extended-tube end correction of a pipe d with wall tw in a chamber D.
double end_correction(double D, double d, double tw, double M) {
    const double x = d / D, w = tw / D;
    return D *
           (0.005177 + 0.0909 * x + 0.537 * w - 0.008594 * x * x + 0.02616 * x * w -
            5.425 * w * w) *
           (1.0 - M * M);
}

double orifice_factor(double t, double l, double g, double x) {
    double h;
    if (t < 1e-6) {
        h = 1.0 - 1.25 * g;
    } else {
        h = sp(1.442f) + sp(3.516f) * l - sp(5.403f) * g - sp(0.068f) * x - sp(11.067f) * l * l +
            sp(10.462f) * g * g - sp(0.099f) * x * x + sp(2.517f) * l * g - sp(0.197f) * l * x +
            sp(1.024f) * g * x + sp(7.774f) * l * l * l - sp(8.15f) * g * g * g -
            sp(0.05f) * x * x * x - sp(0.841f) * l * l * g + sp(0.131f) * l * l * x -
            sp(3.378f) * l * g * g - sp(1.311f) * g * g * x + sp(0.141f) * l * x * x -
            sp(0.067f) * g * x * x - sp(0.031f) * l * g * x;
    }
    return h < 0.0 ? 0.0 : h;
}

Mat2 orifice(double f, const Ref &r, const Params &p, double d, double D, bool type2) {
    const double rho = p[1], c = p[2], t = p[6];
    const double k = 2.0 * kPi * f / c;
    const double h = orifice_factor(t, 2.0 * t / (D - d), d / D, k * d / 2.0);
    const double Sd = area(d), SD = area(D);
    double re;
    if (type2) {
        const double q = SD / Sd - 1.0;
        re = q * q * mach(r, SD, c, rho) * rho * c / SD;
    } else {
        re = 0.5 * (1.0 - Sd / SD) * mach(r, Sd, c, rho) * rho * c / Sd;
    }
    Mat2 T;
    T.t12 = cplx(re, sp(1.08f) * kPi * f * h / d);
    return T;
}

// Loss factor of an extended-tube end by the selector s (parameter 3). A loss coefficient
// takes energy out of the flow; diameters given the wrong way round must not turn the end
// into a source.
double end_loss(double Sa, double Sb, double s, bool inlet_side) {
    double K;
    if (inlet_side) {
        const double q = s < 1.1 ? Sb / Sa - 1.0 : std::fabs(Sb - Sa) / Sa;
        K = q * q;
    } else {
        K = s < 1.0 ? 0.5 * (1.0 - Sb / Sa) : 0.5;
    }
    return std::max(K, 0.0);
}

// Extended-tube end of a chamber, the mean flow running from D_a to D_b: an area change with
// an annular side cavity that acts with the length `cavity`. Type 4 is the inlet side (D_a the
// pipe, D_b the chamber), type 5 the outlet side (D_a the chamber, D_b the pipe).
//
// Like every element the end relates the convective variables p + M Z u and u + M p / Z, whose
// product carries the sound power with flow, 1/2 Re(p u*). The cavity is closed and holds no
// mean flow: its admittance is that of a closed tube, and mass carries on into it. On the inlet
// side the jet leaves the pipe at the pipe's static pressure, which the cavity around its exit
// shares, and mixes out in the chamber; with beta = 1 - sqrt(K) S_a / S_b the jet's head is
// p_a - p_b = m ((1 - 2 beta) u_a + beta^2 u_b), m = M_a Z_a, which for the sudden-expansion K
// is the momentum balance of the mixing and leaves the mean flow's loss K M_b Z_b without a
// cavity. On the outlet side the chamber's flow meets the cavity's mouth head on, so the cavity
// sees the stagnation pressure, and the contraction into the pipe loses K M_b Z_b u_b. The power
// the end takes out of the sound field is then 1/2 m |u_a - beta u_b|^2 (inlet side) or
// 1/2 K M_b Z_b |u_b|^2 (outlet side): never negative, so no end amplifies sound.
Mat2 tube_end(double f, const Ref &r, const Params &p, bool inlet_side, double cavity) {
    const double rho = p[1], c = p[2], s = p[3], Da = p[4], Db = p[5];
    const double Sa = area(Da), Sb = area(Db), Sc = std::fabs(Sb - Sa);
    const double k = 2.0 * kPi * f / c;
    const cplx Y3 = I * (Sc / (rho * c)) * std::tan(k * cavity);
    const double K = end_loss(Sa, Sb, s, inlet_side);
    Mat2 T;
    if (inlet_side) {
        const double m = std::fabs(mach(r, Sa, c, rho)) * rho * c / Sa;
        const double beta = 1.0 - std::sqrt(K) * Sa / Sb;
        const cplx den = 1.0 + 2.0 * m * beta * Y3;
        T.t21 = Y3 / den;
        T.t22 = (1.0 + m * beta * beta * Y3) / den;
        T.t11 = 1.0 + m * (1.0 - 2.0 * beta) * T.t21;
        T.t12 = m * beta * beta + m * (1.0 - 2.0 * beta) * T.t22;
    } else {
        const double n = K * std::fabs(mach(r, Sb, c, rho)) * rho * c / Sb;
        T.t11 = 1.0;
        T.t12 = n;
        T.t21 = Y3;
        T.t22 = 1.0 + n * Y3;
    }
    return T;
}

// The ends as the end sections of type 14 close its three-duct section, where both ducts
// flow into the closed end and the selector gives the signs of the flow terms.
Mat2 closing_end(double f, const Ref &r, const Params &p, bool inlet_side, double cavity) {
    const double rho = p[1], c = p[2], s = p[3], Da = p[4], Db = p[5];
    const double Sa = area(Da), Sb = area(Db), Sc = std::fabs(Sb - Sa);
    const double Ma = mach(r, Sa, c, rho), Mb = mach(r, Sb, c, rho), Mc = mach(r, Sc, c, rho);
    const double k = 2.0 * kPi * f / c;
    const double X = -(rho * c / Sc) / std::tan(k * cavity * (1.0 - Mc));
    double sa, sb;
    if (inlet_side)
        sa = s < 1.1 ? -1.0 : 1.0, sb = -sa;
    else
        sa = s < 1.0 ? -1.0 : 1.0, sb = -1.0;
    const double K = end_loss(Sa, Sb, s, inlet_side);
    const double Zb = rho * c / Sb;
    const cplx Q = rho * c * Ma + I * sb * Sc * X;
    Mat2 T;
    T.t11 = 1.0;
    T.t12 = K * Mb * Zb;
    T.t21 = sb * Sc / Q;
    T.t22 = (-Mb * Zb * (sa * Sb + K * Sa) + I * sb * Sc * X) / Q;
    return T;
}

// The cavity of an end acts longer than it is by the end correction of the pipe in the
// chamber.
double cavity_length(const Ref &r, const Params &p, bool inlet_side) {
    const double rho = p[1], c = p[2], Da = p[4], Db = p[5], Lc = p[6], tw = p[7];
    const double pipe = inlet_side ? Da : Db, chamber = inlet_side ? Db : Da;
    return Lc + end_correction(chamber, pipe, tw, mach(r, area(pipe), c, rho));
}

// Perforated facing of a resonator mouth.
cplx facing_impedance(double Z0, double k, double f, double M, double dh, double b, double pattern,
                      double tp) {
    if (tp <= 1e-8)
        return 0.0;
    const double cp = std::round(pattern) == 1.0 ? 0.7854 : 0.9069;
    const double sigma = dh <= 1e-10 ? 1.0 : cp * dh * dh / (b * b);
    if (std::fabs(M) < 1e-8)
        return Z0 * cplx(sp(0.006f), k * (tp + 0.75 * dh)) / sigma;
    return Z0 *
           cplx(0.007337 * (1.0 + sp(72.23f) * M),
                2.2245e-5 * (1.0 + 51.0 * tp) * (1.0 + 204.0 * dh) * f) /
           sigma;
}

// Porous filling of a resonator.
cplx filling_impedance(double Z0, double rho, double f, double Rf) {
    if (Rf <= 1e-8)
        return 0.0;
    const double x = rho * f / Rf;
    auto F = [](double q) {
        const double A = 1.0 + 9.66 * q, B = q * (1.0 + 0.0966 * q), C = 9.66 * q + 2.537;
        const double E = 0.159 * (1.0 + 0.7024 * q);
        return (B * B * C * (A - C) - A * A * E * E) / (B * B * C * C + A * A * E * E);
    };
    constexpr double gamma = 1.4;
    const double rho_r = 1.0 / (1.0 + F(x));
    const double K_r = 1.0 / (1.0 + (1.0 - gamma) * 0.592 * F(0.856 * x));
    return Z0 * std::sqrt(cplx(rho_r * K_r, 0.0));
}

Mat2 shunt(cplx Z) {
    Mat2 T;
    T.t21 = 1.0 / Z;
    return T;
}

} // namespace

Mat2 operator*(const Mat2 &a, const Mat2 &b) {
    Mat2 c;
    c.t11 = a.t11 * b.t11 + a.t12 * b.t21;
    c.t12 = a.t11 * b.t12 + a.t12 * b.t22;
    c.t21 = a.t21 * b.t11 + a.t22 * b.t21;
    c.t22 = a.t21 * b.t12 + a.t22 * b.t22;
    return c;
}

Mat2 inverse(const Mat2 &a) {
    const cplx det = a.t11 * a.t22 - a.t12 * a.t21;
    Mat2 r;
    r.t11 = a.t22 / det;
    r.t12 = -a.t12 / det;
    r.t21 = -a.t21 / det;
    r.t22 = a.t11 / det;
    return r;
}

Mat2 ntype1(double f, const Ref &r, double rho, double c, double D, double L,
            const DuctEnds *ends) {
    const double S = area(D), M = mach(r, S, c, rho);
    const double kc = 2.0 * kPi * f / c / (1.0 - M * M);
    double Leff = L;
    if (ends != nullptr && ends->on) {
        // This duct is the chamber; its neighbours' pipes reach into it.
        const double d_up = D / ends->ratio_up, d_dn = D / ends->ratio_dn;
        Leff = L - end_correction(D, d_up, ends->tw_up, ends->mach_up) -
               end_correction(D, d_dn, ends->tw_dn, ends->mach_dn);
        if (Leff < 0.0)
            Leff = 0.0;
    }
    const cplx e = std::exp(-I * (M * kc * Leff));
    const double Z = rho * c / S, cs = std::cos(kc * Leff), sn = std::sin(kc * Leff);
    Mat2 T;
    T.t11 = T.t22 = e * cs;
    T.t12 = I * e * sn * Z;
    T.t21 = I * e * sn / Z;
    return T;
}

Mat2 ntype2(double f, const Ref &r, const Params &p) {
    return orifice(f, r, p, p[4], p[5], true);
}
Mat2 ntype3(double f, const Ref &r, const Params &p) {
    return orifice(f, r, p, p[5], p[4], false);
}
Mat2 ntype4(double f, const Ref &r, const Params &p) {
    return tube_end(f, r, p, true, cavity_length(r, p, true));
}
Mat2 ntype5(double f, const Ref &r, const Params &p) {
    return tube_end(f, r, p, false, cavity_length(r, p, false));
}
Mat2 end_section4(double f, const Ref &r, const Params &p) {
    return closing_end(f, r, p, true, cavity_length(r, p, true));
}
Mat2 end_section5(double f, const Ref &r, const Params &p) {
    return closing_end(f, r, p, false, cavity_length(r, p, false));
}

Mat2 ntype6(double f, const Ref &r, const Params &p) {
    const double rho = p[1], c = p[2], mu = p[3], D = p[4], d = p[5], L = p[6];
    const double hmin = p[7], dh = p[8], b = p[9], pattern = p[10], tp = p[11], Rf = p[12];
    const double k = 2.0 * kPi * f / c, x = d / D;
    const double S = area(d), Z0 = rho * c / S;
    const double M = mach(r, area(D), c, rho);
    const double dv = std::sqrt(2.0 * mu / (2.0 * rho * kPi * f));
    const double h = std::max(dv, hmin);
    const double R = Z0 * (sp(0.288f) * k * dv * std::log10(4.0 * S / (kPi * h * h)) +
                           k * k * S / (2.0 * kPi) + 0.7 * std::fabs(M));
    const double le = 0.5 * d * (1.27 / (1.0 + sp(1.92f) * x) - 0.086) * (1.0 - M * M);
    const double Xr = -Z0 / std::tan(k * (L + le) * (1.0 - std::fabs(M)));
    const cplx Z = R + I * Xr + facing_impedance(Z0, k, f, M, dh, b, pattern, tp) +
                   filling_impedance(Z0, rho, f, Rf);
    return shunt(Z);
}

Mat2 ntype7(double f, const Ref &r, const Params &p) {
    const double rho = p[1], c = p[2], mu = p[3], D = p[4], d = p[5], Ln = p[6];
    const double Dv = p[7], V = p[8], dh = p[9], b = p[10], pattern = p[11], tp = p[12], Rf = p[13];
    const double k = 2.0 * kPi * f / c, x = d / D;
    const double S = area(d), Z0 = rho * c / S;
    const double M = mach(r, area(D), c, rho);
    const double dv = std::sqrt(2.0 * mu / (2.0 * rho * kPi * f));
    const double h = tp > 1e-8 ? dv : std::max(dv, dh);
    const double R = Z0 * (sp(0.288f) * k * dv * std::log10(4.0 * S / (kPi * h * h)) +
                           k * k * S / (2.0 * kPi) + 0.7 * std::fabs(M));
    const double P = x <= sp(0.4f) ? sp(0.826f) - sp(0.0644f) * x - sp(0.694f) * x * x
                                   : sp(0.9326f) - sp(0.6196f) * x;
    const double li = 0.5 * d * P * (1.0 - M * M);
    const double lo = 0.41 * d * (1.0 - 1.33 * d / Dv);
    const double Le = Ln + li + lo;
    const double Xr =
        Z0 * std::tan(k * Le * std::fabs(1.0 - M)) - rho * c * c / (2.0 * kPi * f * V);
    const cplx Z = R + I * Xr + facing_impedance(Z0, k, f, M, dh, b, pattern, tp) +
                   filling_impedance(Z0, rho, f, Rf);
    return shunt(Z);
}

// The inlet pipe reaches into the chamber and leaves a side cavity that acts with
// L/4 + a, the outlet pipe one that acts with L/2 + b; between the two pipe ends
// lies the chamber itself, L/4 - a - b once the end corrections are taken from it.
Mat2 ntype8(double f, const Ref &r, const Params &p) {
    const double rho = p[1], c = p[2], s = p[3], d = p[4], L = p[5], D = p[6], tw = p[7];
    const double a = p[8], b = p[9];
    Params e{};
    e[1] = rho, e[2] = c, e[3] = s, e[7] = tw;
    e[4] = d, e[5] = D;
    const Mat2 T4 = tube_end(f, r, e, true, L / 4.0 + a);
    e[4] = D, e[5] = d;
    const Mat2 T5 = tube_end(f, r, e, false, L / 2.0 + b);
    return T4 * ntype1(f, r, rho, c, D, L / 4.0 - a - b) * T5;
}

std::array<double, 3> ntype8_lengths(const Ref &r, const Params &p, bool type9) {
    const double rho = p[1], c = p[2], d = p[4], L = p[5], D = p[6], tw = p[7];
    const double a = p[8], b = p[9];
    if (type9)
        return {L / 4.0 + a, L / 2.0 + b, L / 4.0 - a - b};
    const double delta = end_correction(D, d, tw, mach(r, area(D), c, rho));
    return {L / 4.0 + a - delta, L / 2.0 + b - delta, L / 4.0 + 2.0 * delta - a - b};
}

int ntype8_negative_length(const Ref &r, const Params &p, double &value) {
    const std::array<double, 3> len = ntype8_lengths(r, p, false);
    const double lengths[] = {len[0], len[1], p[5] / 4.0 - p[8] - p[9]};
    for (int i = 0; i < 3; ++i)
        if (lengths[i] < 0.0) {
            value = lengths[i];
            return i + 1;
        }
    return 0;
}

} // namespace transfermat
