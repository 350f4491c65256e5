#include "app/reactive/core/ductmodes_core.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace reactive {

namespace {

constexpr double kPiD = 3.14159265358979;

// Zeros of J'_m to four decimals (Abramowitz and Stegun, table 9.5); row m, column =
// radial index (0 is the plane wave).
constexpr float kBesselZeros[9][5] = {
    {0.0000f, 3.8317f, 7.0156f, 10.1735f, 13.3237f},  {1.8412f, 5.3314f, 8.5363f, 11.7060f, 14.8636f},
    {3.0542f, 6.7061f, 9.9695f, 13.1704f, 16.3475f},  {4.2012f, 8.0152f, 11.3459f, 14.5858f, 17.7887f},
    {5.3176f, 9.2824f, 12.6819f, 15.9641f, 19.1960f}, {6.4156f, 10.5199f, 13.9872f, 17.3128f, 20.5755f},
    {7.5013f, 11.7349f, 15.2682f, 18.6374f, 21.9317f}, {8.5778f, 12.9324f, 16.5294f, 19.9419f, 23.2681f},
    {9.6474f, 14.1155f, 17.7740f, 21.2291f, 24.5872f},
};

// Above this value of k0 a (a the radius) the circular count is Weyl's asymptotic one:
// the exact count costs a time that grows as its square.
constexpr double kExactCircularLimit = 1000.0;

// J_0(x) ... J_M(x) by Miller's backward recurrence, normalised by J_0 + 2 (J_2 + J_4 + ...) = 1.
void bessel_j_orders(double x, int M, std::vector<double>& j) {
    j.assign(static_cast<size_t>(M) + 2, 0.0);
    int top = static_cast<int>(std::max<double>(M, x)) + 30 + static_cast<int>(std::sqrt(40.0 * std::max<double>(M, x)));
    top += top % 2;
    double next = 0.0, cur = 1e-300, norm = 0.0;
    for (int k = top; k > 0; --k) {
        double prev = 2.0 * k / x * cur - next;  // J_{k-1}
        next = cur;
        cur = prev;
        if (std::fabs(cur) > 1e250) {  // rescale what is kept so far
            next *= 1e-250;
            cur *= 1e-250;
            norm *= 1e-250;
            for (double& v : j) v *= 1e-250;
        }
        if (k - 1 <= M + 1) j[static_cast<size_t>(k - 1)] = cur;
        if ((k - 1) % 2 == 0 && k - 1 > 0) norm += 2.0 * cur;
    }
    norm += cur;  // J_0
    for (double& v : j) v /= norm;
}

// Modes of a rigid circular duct cut on below k0 a = lim: the plane wave, and for every
// zero of J'_m below lim the mode (m, n), twice for m > 0 (its cos and sin orientations).
double circular_mode_count(double lim) {
    if (!(lim > 0.0)) return 1.0;
    if (lim > kExactCircularLimit) return std::floor(lim * lim / 4.0 + lim / 2.0);
    const int M = static_cast<int>(std::ceil(lim)) + 1;  // j'_m1 > m: no order from lim on
    std::vector<double> j, prev_d(static_cast<size_t>(M) + 1, 0.0);
    std::vector<double> zeros(static_cast<size_t>(M) + 1, 0.0);
    // Zeros of J'_m lie more than 1.7 apart: a step of 0.25 finds every one by its sign change.
    const double step = 0.25;
    int steps = static_cast<int>(std::ceil(lim / step));
    for (int i = 1; i <= steps; ++i) {
        double x = i == steps ? lim : i * step;
        bessel_j_orders(x, M, j);
        for (int m = 0; m <= M; ++m) {
            double d = m == 0 ? -j[1] : 0.5 * (j[static_cast<size_t>(m) - 1] - j[static_cast<size_t>(m) + 1]);
            if (i > 1 && ((prev_d[static_cast<size_t>(m)] < 0.0) != (d < 0.0)) && d != 0.0)
                zeros[static_cast<size_t>(m)] += 1.0;
            prev_d[static_cast<size_t>(m)] = d;
        }
    }
    double count = 1.0;  // the plane wave, the zero of J'_0 at 0
    for (int m = 0; m <= M; ++m) count += (m == 0 ? 1.0 : 2.0) * zeros[static_cast<size_t>(m)];
    return count;
}

// Modes (m, n) of a rigid rectangular duct a x b whose cut-on (c/2) sqrt((m/a)^2 + (n/b)^2)
// lies below f, the plane wave (0, 0) among them.
double rectangular_mode_count(double f, double c, double a, double b) {
    double q = 2.0 * f / c;  // (m/a)^2 + (n/b)^2 < q^2
    double count = 0.0;
    for (long long m = 0; static_cast<double>(m) < q * a; ++m) {
        double r = q * q - (m / a) * (m / a);
        if (!(r > 0.0)) break;
        double nmax = b * std::sqrt(r);  // n < nmax
        double n = std::ceil(nmax);      // n = 0 .. ceil(nmax) - 1
        count += n;
    }
    return std::max(count, 1.0);
}

// Attenuation (dB/m) of unlined rectangular ducts, octave bands 1 to 4, rows anchored at
// the perimeter-to-area ratios 26, 13, 10, 7, 3 and 2 (1/m).
constexpr float kUnlined[6][4] = {
    {0.98f, 0.66f, 0.33f, 0.33f}, {1.15f, 0.66f, 0.33f, 0.20f}, {1.31f, 0.66f, 0.33f, 0.16f},
    {0.82f, 0.66f, 0.33f, 0.10f}, {0.49f, 0.33f, 0.23f, 0.07f}, {0.33f, 0.33f, 0.16f, 0.07f},
};

float unlined_rate(float q, int j) {
    auto r = [j](int row) { return kUnlined[row][j]; };
    if (q < 3.0f) return r(4) + (r(5) - r(4)) / -1.0f * (q - 3.0f);
    if (q < 7.0f) return r(3) + (r(4) - r(3)) / -4.0f * (q - 7.0f);
    if (q < 10.0f) return r(2) + (r(3) - r(2)) / -3.0f * (q - 10.0f);
    if (q < 13.0f) return r(1) + (r(2) - r(1)) / -3.0f * (q - 13.0f);
    if (q == 13.0f) return r(1);
    return r(1) + (r(0) - r(1)) / 13.0f * (q - 13.0f);
}

}  // namespace

float bessel_zero(int order, int radial) {
    return kBesselZeros[std::clamp(order, 0, 8)][std::clamp(radial, 0, 4)];
}

void duct_modal_properties(const DuctModeIn& in, DuctModeOut& out) {
    const double c = in.c, f = in.f, w = 2.0 * kPiD * f;
    out.count_rect = rectangular_mode_count(f, c, in.a, in.b);
    out.count_circ = circular_mode_count(kPiD * f * in.d / c);

    double m = in.m, n = in.n;
    out.cuton_rect = static_cast<float>(c / 2.0 * std::sqrt((m / in.a) * (m / in.a) + (n / in.b) * (n / in.b)));
    double rad = (w / c) * (w / c) - (kPiD * m / in.a) * (kPiD * m / in.a) - (kPiD * n / in.b) * (kPiD * n / in.b);
    out.phase_rect_real = rad > 0.0;
    out.phase_rect = rad > 0.0 ? static_cast<float>(w / std::sqrt(rad)) : 0.0f;

    double z = bessel_zero(in.order, in.radial);
    out.cuton_circ = static_cast<float>(z * c / (kPiD * in.d));
    double ratio = 2.0 * c * z / (in.d * w);
    double rc = 1.0 - ratio * ratio;
    out.phase_circ_real = rc > 0.0;
    out.phase_circ = rc > 0.0 ? static_cast<float>(c / std::sqrt(rc)) : 0.0f;

    float P = 2.0f * (in.a + in.b), S = in.a * in.b, q = P / S;
    float factor = in.L * (in.doubled ? 2.0f : 1.0f);
    for (int j = 0; j < 4; ++j) out.att_rect[j] = unlined_rate(q, j) * factor;
    for (int j = 4; j < 8; ++j) out.att_rect[j] = out.att_rect[3];
    for (int j = 0; j < 8; ++j) out.att_circ[j] = 0.03f * in.L;
    if (in.d < 0.18f)
        for (int j = 4; j < 8; ++j) out.att_circ[j] = 0.1f * in.L;
}

void gas_speed(float gamma, float p_kpa, float t_c, float molar, float& c, float& rho) {
    const double R = 8.314, T = t_c + 273.0, p = 1000.0 * p_kpa;
    c = static_cast<float>(std::sqrt(gamma * R * T / molar));
    rho = static_cast<float>(p * molar / (R * T));
}

void liquid_speed(float B, float rho, float E, float D, float t, float& c_free, float& B_eff, float& c_pipe) {
    c_free = static_cast<float>(std::sqrt(1e9 * B / rho));
    B_eff = static_cast<float>(B / ((static_cast<double>(D) / t) * (static_cast<double>(B) / E) + 1.0));
    c_pipe = static_cast<float>(std::sqrt(1e9 * B_eff / rho));
}

void solid_speed(float E, float rho, float nu, float& c_bar, float& c_plate, float& c_bulk) {
    const double e = 1e9 * static_cast<double>(E), v = nu;
    c_bar = static_cast<float>(std::sqrt(e / rho));
    c_plate = static_cast<float>(std::sqrt(e / (rho * (1.0 - v * v))));
    c_bulk = static_cast<float>(std::sqrt(e * (1.0 - v) / (rho * (1.0 + v) * (1.0 - 2.0 * v))));
}

}  // namespace reactive
