// Perforated elements: two- and three-duct sections solved by eigen-decomposition.
#include <algorithm>
#include <cmath>
#include <limits>

#include "transfermat.h"

#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>

namespace transfermat {

namespace {

constexpr cplx I{0.0, 1.0};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double sp(float v) {
    return static_cast<double>(v);
}

double area(double d) {
    return kPi * d * d / 4.0;
}

double mach(const Ref &r, double S, double c, double rho) {
    return r.mach0 * (area(r.d0) / S) * (r.c0 / c) * (r.rho0 / rho);
}

double wavenumber(double f, double c) {
    return (kPi + kPi) * f / c;
}

cplx impedance_no_flow(double k, double sigma, double tw, double dh) {
    return cplx(sp(0.006f), k * (tw + 0.75 * dh)) / sigma;
}

cplx impedance_grazing(double f, double M, double sigma, double tw, double dh) {
    return cplx(0.007337 * (1.0 + sp(72.23f) * M),
                2.2245e-5 * (1.0 + 51.0 * tw) * (1.0 + 204.0 * dh) * f) /
           sigma;
}

cplx impedance_cross(double k, double M, double sigma, double tw, double dh, double d, double l) {
    return 0.514 * d * M / (l * sigma * sigma) + I * k * (tw + 0.75 * dh) / sigma;
}

// Rigid-ended cavities that close a duct: rho c u = Z p. A dead end holds no mean flow, whatever
// flows past its mouth, so it acts with its own length.
cplx cavity_upstream(double k, double L) {
    return -I * std::tan(k * L);
}
cplx cavity_downstream(double k, double L) {
    return I * std::tan(k * L);
}

// Straight-duct piece of a perforated element, with its own continuity Mach number.
Mat2 duct(double f, const Ref &r, const Params &p, double d, double L) {
    return ntype1(f, r, p[1], p[2], d, L);
}

template <size_t N> bool all_finite(const std::array<cplx, N> &a) {
    return std::all_of(a.begin(), a.end(),
                       [](cplx z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); });
}

} // namespace

Fault invert(int n, cplx *a) {
    if (n < 1 || n > 6)
        return {"zgetrf", -1};
    lapack_int ipiv[6];
    cplx work[1000];
    lapack_int info = LAPACKE_zgetrf_work(LAPACK_COL_MAJOR, n, n, a, n, ipiv);
    if (info != 0)
        return {"zgetrf", static_cast<int>(info)};
    info = LAPACKE_zgetri_work(LAPACK_COL_MAJOR, n, a, n, ipiv, work, 1000);
    if (info != 0)
        return {"zgetri", static_cast<int>(info)};
    return {};
}

namespace {

// Section of `Ducts` coupled ducts over length L: y' = A y with y = (p', p), the
// result relates q = (p, rho c u) at z = 0 to q at z = L.
template <int Ducts>
Fault modal_section(const std::array<cplx, 4 * Ducts * Ducts> &A,
                    const std::array<double, Ducts> &M, double k, double L,
                    std::array<cplx, 4 * Ducts * Ducts> &T) {
    constexpr int n = 2 * Ducts;
    if (!all_finite(A) || !std::isfinite(L)) {
        // Degenerate geometry: let the non-finite value reach the losses.
        T.fill(cplx(kNaN, kNaN));
        return {};
    }
    std::array<cplx, n *n> a = A, vr{}, B0{}, BL{};
    std::array<cplx, n> beta{};
    cplx vl[1];
    cplx work[1000];
    double rwork[2 * n];
    lapack_int info = LAPACKE_zgeev_work(LAPACK_COL_MAJOR, 'N', 'V', n, a.data(), n, beta.data(),
                                         vl, 1, vr.data(), n, work, 1000, rwork);
    if (info != 0)
        return {"zgeev", static_cast<int>(info)};
    for (int i = 0; i < n; ++i) {
        const cplx *v = &vr[i * n];
        const cplx v0 = v[0];
        const cplx growth = std::exp(beta[i] * L);
        for (int j = 0; j < Ducts; ++j) {
            B0[i * n + j] = v[Ducts + j] / v0;
            B0[i * n + Ducts + j] = -(v[j] / v0) / (I * k + M[j] * beta[i]);
        }
        for (int j = 0; j < n; ++j)
            BL[i * n + j] = B0[i * n + j] * growth;
    }
    if (!all_finite(BL)) {
        T.fill(cplx(kNaN, kNaN));
        return {};
    }
    if (Fault fault = invert(n, BL.data()))
        return fault;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            cplx s = 0.0;
            for (int j = 0; j < n; ++j)
                s += B0[j * n + r] * BL[c * n + j];
            T[c * n + r] = s;
        }
    return {};
}

using M4 = std::array<cplx, 16>;
using M6 = std::array<cplx, 36>;

// Three-duct system matrix (inlet pipe, cavity, outlet pipe); the cavity carries Ma.
M6 three_duct_system(double k, double M1, double Ma, double M2, cplx ka2, cplx kb12, cplx kb22,
                     cplx kc2) {
    M6 A{};
    auto a = [&A](int r, int c) -> cplx & { return A[(c - 1) * 6 + (r - 1)]; };
    const double k2 = k * k;
    const double q1 = 1.0 - M1 * M1, qa = 1.0 - Ma * Ma, q2 = 1.0 - M2 * M2;
    const double w1 = M1 / q1, wa = Ma / qa, w2 = M2 / q2;
    a(1, 1) = I * w1 * (ka2 + k2) / k;
    a(1, 2) = -I * w1 * (ka2 - k2) / k;
    a(1, 4) = -ka2 / q1;
    a(1, 5) = (ka2 - k2) / q1;
    a(2, 1) = -I * wa * (kb12 - k2) / k;
    a(2, 2) = I * wa * (kb12 + kb22) / k;
    a(2, 3) = -I * wa * (kb22 - k2) / k;
    a(2, 4) = (kb12 - k2) / qa;
    a(2, 5) = -(kb12 + kb22 - k2) / qa;
    a(2, 6) = (kb22 - k2) / qa;
    a(3, 2) = -I * w2 * (kc2 - k2) / k;
    a(3, 3) = I * w2 * (kc2 + k2) / k;
    a(3, 5) = (kc2 - k2) / q2;
    a(3, 6) = -kc2 / q2;
    a(4, 1) = a(5, 2) = a(6, 3) = 1.0;
    return A;
}

// Shared front part of types 13 and 14.
struct ThreeDuct {
    double k, Lp, S1, S2, S3, M1, M2, Y1, Y2, sigma;
    cplx ka2, kb12, kb22, kc2;
    cplx zeta1, zeta2; // perforate impedances of the inlet and the outlet pipe
};

ThreeDuct three_duct(double f, const Ref &r, const Params &p, bool grazing) {
    const double rho = p[1], c = p[2], D = p[4], L = p[5], d1 = p[6], l1 = p[7], l2 = p[8];
    const double d2 = p[9], dh = p[10], b = p[11], pattern = p[12], tw = p[13];
    ThreeDuct t{};
    t.k = wavenumber(f, c);
    t.Lp = L - l1 - l2;
    t.S1 = area(d1), t.S2 = area(d2), t.S3 = kPi * (D * D - d1 * d1 - d2 * d2) / 4.0;
    t.M1 = mach(r, t.S1, c, rho), t.M2 = mach(r, t.S2, c, rho);
    t.Y1 = rho * c / t.S1, t.Y2 = rho * c / t.S2;
    t.sigma = porosity(pattern, dh, b);
    cplx z1, z2;
    if (std::fabs(t.M1) < 1e-8) {
        z1 = impedance_no_flow(t.k, t.sigma, tw, dh);
        z2 = (t.S1 / t.S2) * z1;
    } else if (grazing) {
        z1 = impedance_grazing(f, t.M1, t.sigma, tw, dh);
        z2 = impedance_grazing(f, t.M2, t.sigma, tw, dh);
    } else {
        z1 = impedance_cross(t.k, t.M1, t.sigma, tw, dh, d1, t.Lp);
        z2 = impedance_cross(t.k, t.M2, t.sigma, tw, dh, d2, t.Lp);
    }
    t.zeta1 = z1, t.zeta2 = z2;
    const double k = t.k, k2 = k * k, cav = D * D - d1 * d1 - d2 * d2;
    t.ka2 = k2 - I * 4.0 * k / (d1 * z1);
    t.kb12 = k2 - I * 4.0 * k * d1 / (cav * z1);
    t.kb22 = k2 - I * 4.0 * k * d2 / (cav * z2);
    t.kc2 = k2 - I * 4.0 * k / (d2 * z2);
    return t;
}

// 2 x 2 block of rows (a, a+3) and columns (b, b+3) of a 6 x 6 matrix.
Mat2 block(const M6 &T, int a, int b) {
    auto t = [&T](int r, int c) { return T[(c - 1) * 6 + (r - 1)]; };
    return {t(a, b), t(a + 3, b), t(a, b + 3), t(a + 3, b + 3)};
}

Mat2 operator+(const Mat2 &a, const Mat2 &b) {
    return {a.t11 + b.t11, a.t21 + b.t21, a.t12 + b.t12, a.t22 + b.t22};
}
Mat2 operator-(const Mat2 &a, const Mat2 &b) {
    return {a.t11 - b.t11, a.t21 - b.t21, a.t12 - b.t12, a.t22 - b.t22};
}

} // namespace

double porosity(double pattern, double dh, double b) {
    const double cp = std::round(pattern) == 1.0 ? 0.7854 : 0.9069;
    return cp * (dh / b) * (dh / b);
}

double length_correction_a(double sigma, double tw, double dx, double dh, double D, double L,
                           double M) {
    return 0.000673 * (1.0 + 0.5864 * std::pow(sigma, -sp(0.6402f))) *
           (1.0 + 50.24 * std::pow(tw, sp(0.7902f))) * (1.0 + 79.22 * std::pow(dx, sp(0.8513f))) *
           (1.0 + 56.603 * dh) * (1.0 - 0.723 * std::pow(D / dx, -sp(1.478f))) *
           (1.0 + 0.00344 * std::pow(L, -sp(1.952f))) * (1.0 - M * M);
}

double length_correction_b(double sigma, double tw, double dx, double dh, double D, double L,
                           double M) {
    return 1e-5 * (1.0 - 4.278 * std::pow(sigma, -sp(0.5454f))) *
           (1.0 + 59.89 * std::pow(tw, sp(0.6891f))) * (1.0 - 306.61 * std::pow(dx, sp(0.497f))) *
           (1.0 + 75.98 * dh) * (1.0 - 1.124 * std::pow(D / dx, -sp(2.95f))) *
           (1.0 + 0.0001623 * std::pow(L, -sp(3.197f))) * (1.0 - M * M);
}

Fault perforated_section(double M1, double M2, double k, cplx ka2, cplx kb2, double L, M4 &T4) {
    M4 A{};
    auto a = [&A](int r, int c) -> cplx & { return A[(c - 1) * 4 + (r - 1)]; };
    const double k2 = k * k, q1 = 1.0 - M1 * M1, q2 = 1.0 - M2 * M2;
    a(1, 1) = I * M1 * (k2 + ka2) / (k * q1);
    a(1, 2) = -I * M1 * (ka2 - k2) / (k * q1);
    a(1, 3) = -ka2 / q1;
    a(1, 4) = (ka2 - k2) / q1;
    a(2, 1) = -I * M2 * (kb2 - k2) / (k * q2);
    a(2, 2) = I * M2 * (k2 + kb2) / (k * q2);
    a(2, 3) = (kb2 - k2) / q2;
    a(2, 4) = -kb2 / q2;
    a(3, 1) = a(4, 2) = 1.0;
    return modal_section<2>(A, {M1, M2}, k, L, T4);
}

Fault singperf(double M, double k, cplx ka2, cplx kb2, double L, M4 &T4) {
    return perforated_section(M, 0.0, k, ka2, kb2, L, T4);
}

Mat2 reduce_section(const M4 &T4, int s, int t, int in, int out, cplx Zu, cplx Zd, double Yin,
                    double Yout) {
    auto T = [&T4](int r, int c) { return T4[(c - 1) * 4 + (r - 1)]; };
    const cplx X = T(s, t) + Zd * T(s, t + 2);
    const cplx Dn = T(s + 2, t) + Zd * T(s + 2, t + 2) - Zu * X;
    const cplx a1 = (Zu * T(s, out) - T(s + 2, out)) / Dn;
    const cplx a2 = (Zu * T(s, out + 2) - T(s + 2, out + 2)) / Dn;
    const cplx G1 = T(in, t) + Zd * T(in, t + 2);
    const cplx G3 = T(in + 2, t) + Zd * T(in + 2, t + 2);
    Mat2 c;
    c.t11 = T(in, out) + G1 * a1;
    c.t12 = (T(in, out + 2) + G1 * a2) * Yout;
    c.t21 = (T(in + 2, out) + G3 * a1) / Yin;
    c.t22 = (T(in + 2, out + 2) + G3 * a2) * Yout / Yin;
    return c;
}

Mat2 flow_conversion(double M, double Y) {
    return {1.0, M / Y, M * Y, 1.0};
}

namespace {

// Inverse of a flow conversion matrix, as the adjugate over 1 - M^2.
Mat2 flow_conversion_inverse(double M, double Y) {
    const double det = 1.0 - M * M;
    return {1.0 / det, -(M / Y) / det, -(M * Y) / det, 1.0 / det};
}

// Concentric-tube resonator core shared by types 10 and 15. The perforated tube
// has the inlet's diameter di; volume velocity carries on unchanged into an outlet
// pipe of another diameter. The section is solved in the acoustic variables of the
// tube; the chain takes the convective ones at both ends, which a step into another
// pipe carries on unchanged (it keeps the mass flow and the stagnation pressure).
Fault concentric(double f, const Ref &r, const Params &p, double k, double M, double di, double D,
                 cplx zeta_c, double La, double Lb, double Lp, double Yi, double d_out, Mat2 &T) {
    const cplx ka2 = k * k - I * 4.0 * k / (zeta_c * di);
    const cplx kb2 = k * k - I * 4.0 * k * di / (zeta_c * (D * D - di * di));
    M4 T4{};
    if (Fault fault = perforated_section(M, 0.0, k, ka2, kb2, Lp, T4))
        return fault;
    const Mat2 core = reduce_section(T4, 2, 2, 1, 1, cavity_upstream(k, La),
                                     cavity_downstream(k, Lb), Yi, Yi);
    T = duct(f, r, p, di, La) * flow_conversion(M, Yi) * core * flow_conversion_inverse(M, Yi) *
        duct(f, r, p, d_out, Lb);
    return {};
}

} // namespace

Fault ntype10(double f, const Ref &r, const Params &p, Mat2 &T) {
    const double rho = p[1], c = p[2], D = p[4], d = p[6], dh = p[7], b = p[8];
    const double pattern = p[9], tw = p[10];
    const double k = wavenumber(f, c), S = area(d), M = mach(r, S, c, rho), Y = rho * c / S;
    const double sigma = porosity(pattern, dh, b);
    const auto [La, Lb, Lp] = ntype10_lengths(r, p);
    const cplx zeta = std::fabs(M) < 1e-8 ? impedance_no_flow(k, sigma, tw, dh)
                                          : impedance_grazing(f, M, sigma, tw, dh);
    return concentric(f, r, p, k, M, d, D, zeta, La, Lb, Lp, Y, d, T);
}

// The lengths the matrix of type 10 uses.
std::array<double, 3> ntype10_lengths(const Ref &r, const Params &p) {
    const double rho = p[1], c = p[2], D = p[4], L = p[5], d = p[6], dh = p[7], b = p[8];
    const double pattern = p[9], tw = p[10];
    const double M = mach(r, area(d), c, rho);
    const double dB = length_correction_b(porosity(pattern, dh, b), tw, d, dh, D, L, M);
    const double La = std::max(0.0, L / 2.0 - dB + p[11]);
    const double Lb = std::max(0.0, L / 4.0 - dB + p[12]);
    return {La, Lb, L - La - Lb};
}

std::array<double, 3> ntype15_lengths(const Params &p) {
    return {p[12], p[13], p[5] - p[12] - p[13]};
}

Fault ntype15(double f, const Ref &r, const Params &p, Mat2 &T) {
    const double rho = p[1], c = p[2], D = p[4], L = p[5], di = p[6], dout = p[7], dh = p[8];
    const double b = p[9], pattern = p[10], tw = p[11], La0 = p[12], Lb0 = p[13];
    const double k = wavenumber(f, c), dm = (di + dout) / 2.0;
    const double Si = area(di), Sm = area(dm);
    const double M = mach(r, Si, c, rho), Yi = rho * c / Si;
    const double sigma = porosity(pattern, dh, b);
    const double dBm = length_correction_b(sigma, tw, dm, dh, D, L, M);
    double La = La0 - dBm + length_correction_a(sigma, tw, di, dh, D, L, M);
    double Lb = Lb0 - dBm + length_correction_a(sigma, tw, dout, dh, D, L, M);
    double Lp = L - La - Lb;
    if (Lp < 0.0) {
        const double sum = La + Lb;
        La = L * La / sum;
        Lb = L * Lb / sum;
    }
    La = std::max(0.0, La);
    Lb = std::max(0.0, Lb);
    Lp = L - La - Lb;
    const cplx zeta = std::fabs(M) < 1e-8 ? impedance_no_flow(k, sigma, tw, dh)
                                          : impedance_grazing(f, M, sigma, tw, dh);
    return concentric(f, r, p, k, M, di, D, zeta * Si / Sm, La, Lb, Lp, Yi, dout, T);
}

namespace {

// Cross-flow elements; the tube carries the flow in (type 11) or out (type 12).
Fault cross_flow(double f, const Ref &r, const Params &p, bool tube_inlet, Mat2 &T) {
    const double rho = p[1], c = p[2], D = p[4], L = p[5], L7 = p[7], d = p[8];
    const double dh = p[9], b = p[10], pattern = p[11], tw = p[12];
    double l = p[6];
    const double k = wavenumber(f, c);
    const double S1 = area(d), S2 = kPi * (D * D - d * d) / 4.0;
    const double M1 = mach(r, S1, c, rho), M2 = mach(r, S2, c, rho);
    const double Y1 = rho * c / S1, Y2 = rho * c / S2;
    const double sigma = porosity(pattern, dh, b);
    const double dA = length_correction_a(sigma, tw, d, dh, D, L, 0.0);
    double Lu = (L - l - L7) + dA, Ld = L7 + dA;
    if (l < 0.0 || Lu < 0.0 || Ld < 0.0)
        l = Lu = Ld = sp(0.1f);
    const cplx zeta = std::fabs(M1) < 1e-8 ? impedance_no_flow(k, sigma, tw, dh)
                                           : impedance_cross(k, M1, sigma, tw, dh, d, l);
    const cplx ka2 = k * k - I * 4.0 * k / (zeta * d);
    const cplx kb2 = k * k - I * 4.0 * k * d / (zeta * (D * D - d * d));
    M4 T4{};
    if (Fault fault = perforated_section(M1, M2, k, ka2, kb2, l, T4))
        return fault;
    const cplx Zu = cavity_upstream(k, Lu), Zd = cavity_downstream(k, Ld);
    Mat2 core;
    if (tube_inlet) {
        core = flow_conversion(M1, Y1) * reduce_section(T4, 2, 1, 1, 2, Zu, Zd, Y1, Y2) *
               flow_conversion_inverse(M2, Y2);
    } else {
        core = flow_conversion(M2, Y2) * reduce_section(T4, 1, 2, 2, 1, Zu, Zd, Y2, Y1) *
               flow_conversion_inverse(M1, Y1);
    }
    T = duct(f, r, p, d, Lu) * core * duct(f, r, p, d, Ld);
    return {};
}

} // namespace

Fault ntype11(double f, const Ref &r, const Params &p, Mat2 &T) {
    return cross_flow(f, r, p, true, T);
}

Fault ntype12(double f, const Ref &r, const Params &p, Mat2 &T) {
    return cross_flow(f, r, p, false, T);
}

// The end lengths la and lb of types 13 and 14 are 0: the perforation ends at rigid
// walls and there are no end ducts.
Fault ntype13(double f, const Ref &r, const Params &p, Mat2 &T) {
    const ThreeDuct t = three_duct(f, r, p, false);
    M6 T6{};
    const M6 A = three_duct_system(t.k, t.M1, 0.0, t.M2, t.ka2, t.kb12, t.kb22, t.kc2);
    if (Fault fault = modal_section<3>(A, {t.M1, 0.0, t.M2}, t.k, t.Lp, T6))
        return fault;
    auto Tm = [&T6](int r, int c) { return T6[(c - 1) * 6 + (r - 1)]; };
    const cplx Zu = 0.0, Zd = 0.0; // closed-cavity impedances of zero end lengths
    // Eliminate p1(Lp), then p2(Lp), with the closed-end conditions.
    cplx E[7], Q[7], F[7][7], G[7];
    for (int rr = 1; rr <= 6; ++rr)
        E[rr] = Tm(rr, 1) + Zd * Tm(rr, 4);
    const cplx D1 = E[6] - Zu * E[3];
    for (int cc : {2, 3, 5, 6})
        Q[cc] = (Zu * Tm(3, cc) - Tm(6, cc)) / D1;
    for (int rr : {1, 2, 4, 5})
        for (int cc : {2, 3, 5, 6})
            F[rr][cc] = Tm(rr, cc) + E[rr] * Q[cc];
    for (int rr : {1, 2, 4, 5})
        G[rr] = F[rr][2] + Zd * F[rr][5];
    const cplx D2 = G[5] - Zu * G[2];
    const cplx R3 = (Zu * F[2][3] - F[5][3]) / D2;
    const cplx R6 = (Zu * F[2][6] - F[5][6]) / D2;
    Mat2 core;
    core.t11 = F[1][3] + R3 * G[1];
    core.t12 = (F[1][6] + R6 * G[1]) * t.Y2;
    core.t21 = (F[4][3] + R3 * G[4]) / t.Y1;
    core.t22 = (F[4][6] + R6 * G[4]) * t.Y2 / t.Y1;
    T = flow_conversion(t.M1, t.Y1) * core * flow_conversion_inverse(t.M2, t.Y2);
    return {};
}

Fault ntype14(double f, const Ref &r, const Params &p, Mat2 &T) {
    const double rho = p[1], c = p[2], D = p[4], L = p[5], d1 = p[6], l1 = p[7], l2 = p[8];
    const double d2 = p[9], dh = p[10], tw = p[13];
    const ThreeDuct t = three_duct(f, r, p, true);
    const double Ma = mach(r, t.S3, c, rho);
    const double Yc = rho * c / (kPi * (D * D - d1 * d1) / 4.0);
    const double Yb = rho * c / (kPi * (D * D - d2 * d2) / 4.0);
    const double delta1 = length_correction_a(t.sigma, tw, d1, dh, D, L, t.M1) -
                          length_correction_b(t.sigma, tw, d1, dh, D, L, t.M1);
    const double delta2 = length_correction_a(t.sigma, tw, d2, dh, D, L, t.M2) -
                          length_correction_b(t.sigma, tw, d2, dh, D, L, t.M2);
    double LA = t.Lp - 2.0 * delta1, LB = t.Lp - 2.0 * delta2;
    if (LA < 0.0 || l1 + delta1 < 0.0 || l2 + delta1 < 0.0)
        LA = sp(0.1f);
    if (LB < 0.0 || l1 + delta2 < 0.0 || l2 + delta2 < 0.0)
        LB = sp(0.1f);

    // The end sections meet the three-duct section in its own variables, p and rho c u,
    // where the cavity has the area S3; volume velocity carries on across the meeting.
    // In an end section the cavity surrounds one pipe only and couples to it as such.
    const double Y3 = rho * c / t.S3, k2 = t.k * t.k;
    const cplx kA2 = k2 - I * 4.0 * t.k * d1 / ((D * D - d1 * d1) * t.zeta1);
    const cplx kB2 = k2 - I * 4.0 * t.k * d2 / ((D * D - d2 * d2) * t.zeta2);

    // Inlet end section: the inlet pipe and the cavity around it over LA, closed where
    // the pipe opens into the end of the chamber (an extended-tube inlet end). Both
    // ducts flow into that end: (p1, U1) = N4 (p2, -U2) in volume velocities.
    Params e{};
    e[1] = rho, e[2] = c, e[3] = 2.0, e[4] = d1, e[5] = D, e[6] = l1, e[7] = tw;
    const Mat2 N4 = end_section4(f, r, e);
    const Mat2 EA{N4.t11, t.Y1 * N4.t21, -N4.t12 / Yc, -(t.Y1 / Yc) * N4.t22};
    M4 SA{};
    if (Fault fault = singperf(t.M1, t.k, t.ka2, kA2, LA, SA))
        return fault;
    auto sa = [&SA](int rr, int cc) { return SA[(cc - 1) * 4 + (rr - 1)]; };
    auto row = [&](int rr) {
        return std::array<cplx, 2>{sa(rr, 2) + sa(rr, 1) * EA.t11 + sa(rr, 3) * EA.t21,
                                   sa(rr, 4) + sa(rr, 1) * EA.t12 + sa(rr, 3) * EA.t22};
    };
    const auto x1 = row(1), x2 = row(3), y1 = row(2), y2 = row(4);
    const Mat2 X{x1[0], x2[0], x1[1], x2[1]}, Y{y1[0], y2[0], y1[1], y2[1]};
    const Mat2 RA = X * inverse(Y);
    const Mat2 WA{RA.t11, RA.t21 / t.Y1, Yc * RA.t12, (Yc / t.Y1) * RA.t22};
    const Mat2 ZAv = flow_conversion(t.M1, t.Y1) * WA * flow_conversion_inverse(Ma, Yc);
    const Mat2 ZA{ZAv.t11, t.Y1 * ZAv.t21, ZAv.t12 / Y3, (t.Y1 / Y3) * ZAv.t22};

    // Outlet end section: the outlet pipe and the cavity around it over LB, closed where
    // the pipe starts from the end of the chamber (an extended-tube outlet end):
    // (p2, -U2) = N5 (p3, U3).
    e[4] = D, e[5] = d2, e[6] = l2;
    const Mat2 N5 = end_section5(f, r, e);
    const Mat2 EB{N5.t11, -Yb * N5.t21, N5.t12 / t.Y2, -(Yb / t.Y2) * N5.t22};
    M4 SB{};
    if (Fault fault = singperf(t.M2, t.k, t.kc2, kB2, LB, SB))
        return fault;
    if (all_finite(SB)) {
        if (Fault fault = invert(4, SB.data()))
            return fault;
    }
    auto v = [&SB](int rr, int cc) { return SB[(cc - 1) * 4 + (rr - 1)]; };
    const Mat2 V11{v(1, 1), v(3, 1), v(1, 3), v(3, 3)}, V12{v(1, 2), v(3, 2), v(1, 4), v(3, 4)};
    const Mat2 V21{v(2, 1), v(4, 1), v(2, 3), v(4, 3)}, V22{v(2, 2), v(4, 2), v(2, 4), v(4, 4)};
    const Mat2 P = V11 + V12 * EB, Q = V21 + V22 * EB;
    const Mat2 RB = Q * inverse(P);
    const Mat2 WB{RB.t11, RB.t21 / Yb, t.Y2 * RB.t12, (t.Y2 / Yb) * RB.t22};
    const Mat2 ZBv = flow_conversion(Ma, Yb) * WB * flow_conversion_inverse(t.M2, t.Y2);
    const Mat2 ZB{ZBv.t11, Y3 * ZBv.t21, ZBv.t12 / t.Y2, (Y3 / t.Y2) * ZBv.t22};

    // Three-duct section over the perforated length, its cavity with flow.
    M6 T6{};
    const M6 A = three_duct_system(t.k, t.M1, Ma, t.M2, t.ka2, t.kb12, t.kb22, t.kc2);
    if (Fault fault = modal_section<3>(A, {t.M1, Ma, t.M2}, t.k, t.Lp, T6))
        return fault;
    const Mat2 T11 = block(T6, 1, 1), T12 = block(T6, 1, 2), T13 = block(T6, 1, 3);
    const Mat2 T21 = block(T6, 2, 1), T22 = block(T6, 2, 2), T23 = block(T6, 2, 3);
    const Mat2 T31 = block(T6, 3, 1), T32 = block(T6, 3, 2), T33 = block(T6, 3, 3);
    const Mat2 K = T22 + T21 * ZA - ZB * (T31 * ZA + T32);
    const Mat2 G = (T11 * ZA + T12) * inverse(K) * (ZB * T33 - T23) + T13;
    const Mat2 Gv{G.t11, G.t21 / t.Y1, t.Y2 * G.t12, (t.Y2 / t.Y1) * G.t22};
    T = flow_conversion(t.M1, t.Y1) * Gv * flow_conversion_inverse(t.M2, t.Y2);
    return {};
}

} // namespace transfermat
