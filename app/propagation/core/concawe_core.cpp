/*
 * Computes the octave-band levels that one source causes at one receiver, and the energy total of
 * many such pairs. pair() drives the work: it derives the distances and effective heights, takes
 * ground and meteorology terms, feeds their sum to k5(), and subtracts the switched terms from
 * power plus directivity. totals() comes later, on A-weighted and linear pair levels that the
 * caller supplies. Nothing is kept between calls; the only shared data are constant tables.
 */
#include "app/propagation/core/concawe_core.h"

#include "app/propagation/core/propagation_core.h"

#include <algorithm>
#include <cmath>

namespace concawe {

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kCentre[BANDS] = {63, 125, 250, 500, 1000, 2000, 4000};
const double kK3Rows[5] = {100, 200, 500, 1000, 2000};
const double kK3[5][BANDS] = {{-3.0, -4.0, 0.0, 5.5, 1.0, 0.0, -3.5},
                              {-3.0, 0.0, 5.0, 7.4, 3.0, 1.1, -1.5},
                              {-1.6, 4.9, 10.0, 8.5, 4.4, 2.5, 1.2},
                              {1.0, 7.9, 13.0, 8.6, 4.5, 3.6, 3.2},
                              {4.8, 10.4, 15.5, 8.6, 4.5, 4.6, 5.3}};

}  // namespace

double path_length(const PairInput &in) {
    double dx = in.sx - in.rx, dy = in.sy - in.ry, dz = (in.sz + in.sh) - (in.rz + in.rh);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double pair_d0(const PairInput &in) {
    double dx = in.sx - in.rx, dy = in.sy - in.ry, dz = in.sz - in.rz;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Bands k3_table(double d) {
    Bands k{};
    if (d < 100.0) {
        std::copy(kK3[0], kK3[0] + BANDS, k.begin());
        return k;
    }
    if (d >= 2000.0) {
        std::copy(kK3[4], kK3[4] + BANDS, k.begin());
        return k;
    }
    int r = d < 200.0 ? 0 : d < 500.0 ? 1 : d < 1000.0 ? 2 : 3;
    // Linear in ln d. At 1414 m, between the 1000 m and 2000 m rows, t is 0.5, so 63 Hz gives 1.0
    // + 0.5 * 3.8 = 2.9 dB.
    double t = (std::log(d) - std::log(kK3Rows[r])) / (std::log(kK3Rows[r + 1]) - std::log(kK3Rows[r]));
    for (int b = 0; b < BANDS; ++b)
        k[b] = kK3[r][b] + t * (kK3[r + 1][b] - kK3[r][b]);
    return k;
}

Bands k5(double hs, double hr, double d0, const Bands &k3_plus_k4) {
    Bands k{};
    if (!(hs > 2.0))
        return k;
    double psi = std::atan2(hs + hr, d0) * 180.0 / kPi;
    // With hs + hr = 8.75 m and d0 = 100 m, psi is 5 degrees and gamma 0.03; K3 + K4 = 5 dB then
    // gives K5 = -7.8 dB. At psi = 0 the polynomial gives 1.08, clamped to 1, which means no
    // correction.
    double gamma = 1.08 - 0.478 * psi + 0.068 * psi * psi - 0.0029 * psi * psi * psi;
    gamma = std::clamp(gamma, 0.0, 1.0);
    for (int b = 0; b < BANDS; ++b) {
        // K5 only removes what lies above -3 dB, so it cannot push K3 + K4 + K5 below that floor.
        if (k3_plus_k4[b] <= -3.0)
            continue;
        double v = (k3_plus_k4[b] + 3.0) * (gamma - 1.0);
        k[b] = v < 0.0 ? v : 0.0;
    }
    return k;
}

double sigma(double src_tol, double common_tol) {
    return std::sqrt((src_tol * src_tol + common_tol * common_tol) / 3.0);
}

Totals totals(const PairLevels *pairs, int n) {
    Totals t;
    double s1 = 0, s2 = 0, s3 = 0;
    for (int i = 0; i < n; ++i) {
        double e = std::pow(10.0, pairs[i].a / 10.0);
        s1 += std::pow(10.0, pairs[i].lin / 10.0);
        s2 += e;
        s3 += (e * pairs[i].sigma) * (e * pairs[i].sigma);
    }
    // Leaves any false, and avoids log10 of zero and a division by zero.
    if (n <= 0 || !(s1 > 0.0) || !(s2 > 0.0))
        return t;
    t.any = true;
    t.lin = 10.0 * std::log10(s1);
    t.a = 10.0 * std::log10(s2);
    t.half_width = 1.96 * std::sqrt(s3) / s2;
    return t;
}

PairResult pair(const PairInput &in) {
    PairResult r;
    r.ci = 10.0 * std::log10(in.rho_c / 400.0);
    r.d = path_length(in);
    r.d0 = pair_d0(in);
    // The slope of the ground between the two can be no steeper than vertical.
    double ratio = r.d0 > 0.0 ? std::min(std::fabs(in.sh - in.rh) / r.d0, 1.0) : 1.0;
    double a = std::asin(ratio);
    r.hs = in.sz * std::cos(a);
    r.hr = in.rz * std::cos(a);
    double k1 = 20.0 * std::log10(r.d) + 10.0 * std::log10(4.0 * kPi);
    Bands k3{};
    if (in.ground_choice == 1)
        k3 = k3_table(r.d);
    else if (in.ground_choice == 2)
        k3.fill(-3.0);
    prop::Oct k4 = prop::concawe_k4(in.category, r.d);
    Bands k34{};
    for (int b = 0; b < BANDS; ++b) {
        double f = kCentre[b];
        r.k[K1][b] = k1;
        r.k[K2][b] = r.d * in.alpha[b] / 1000.0;
        r.k[K3][b] = k3[b];
        r.k[K4][b] = k4[b + 1];
        // Summed before the switches apply, so K5 depends on K3 and K4 even when those are
        // switched off. The k4 index is one ahead of the band.
        k34[b] = k3[b] + k4[b + 1];
        r.k[K6][b] = in.k6[b];
        r.k[USER][b] = in.user[b];
        r.k[K7][b] = in.k7_choice == 1 ? 0.01 * std::pow(f, 0.333333) * in.k7_path
                                       : (0.18 * std::log10(f) - 0.31) * in.k7_path;
    }
    Bands k5v = k5(r.hs, r.hr, r.d0, k34);
    for (int b = 0; b < BANDS; ++b) {
        r.k[K5][b] = k5v[b];
        double sum = 0;
        for (int t = 0; t < TERMS; ++t)
            sum += in.on[t] * r.k[t][b];
        r.lp[b] = in.lw[b] + in.dir[b] - sum + r.ci;
    }
    r.sigma = sigma(in.src_tol, in.common_tol);
    return r;
}

}  // namespace concawe
