#include "app/reactive/core/ductmodes_core.h"

#include <algorithm>
#include <cmath>

namespace reactive {

namespace {

constexpr double kPiD = 3.14159265358979;

// Zeros of J'_m to two decimals; row m, column = radial index (0.00 is the plane wave).
constexpr float kBesselZeros[9][5] = {
    {0.00f, 3.83f, 7.02f, 10.17f, 13.32f},  {1.84f, 5.33f, 8.53f, 11.71f, 14.86f},
    {3.05f, 6.71f, 9.97f, 13.17f, 16.35f},  {4.20f, 8.02f, 11.35f, 14.59f, 17.79f},
    {5.32f, 9.28f, 12.68f, 15.96f, 19.20f}, {6.42f, 10.52f, 13.99f, 17.31f, 20.58f},
    {7.50f, 11.73f, 15.27f, 18.64f, 21.93f}, {8.58f, 12.93f, 16.53f, 19.94f, 23.27f},
    {9.65f, 14.12f, 17.77f, 21.23f, 24.59f},
};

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
    double s = std::sqrt(static_cast<double>(in.a) * in.b);
    double xr = f * s / c;
    out.count_rect = static_cast<int>(std::trunc(2.57 * xr * xr + 2.46 * xr));
    double xc = f * in.d / c;
    out.count_circ = static_cast<int>(std::trunc(xc * xc + 1.5 * xc));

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
