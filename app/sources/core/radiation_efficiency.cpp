#include "app/sources/core/radiation_efficiency.h"

#include "app/shell/core/plates.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The radiating plate: area, perimeter, first mode and the values it shares at f.
struct Plate {
    double S, U, f11, fc, a, b, c, edge;
};

// Efficiency below coincidence (Maidanik's corner and edge terms).
double below(const Plate &p, double x) {
    double lc = p.c / p.fc;
    double mu = std::sqrt(x / p.fc);
    double m2 = mu * mu;
    double d1 = ((1.0 - m2) * std::log((1.0 + mu) / (1.0 - mu)) + 2.0 * mu) /
                (4.0 * kPi * kPi * std::pow(1.0 - m2, 1.5));
    double d2 = 0.0;
    if (x < p.fc / 2.0)
        d2 = (4.0 / std::pow(kPi, 4)) * (1.0 - 2.0 * m2) / (mu * std::sqrt(1.0 - m2));
    return p.edge * (p.U * lc * d1 / p.S + 2.0 * lc * lc * d2 / p.S);
}

double piston(const Plate &p, double f) {
    return 4.0 * p.S * f * f / (p.c * p.c);
}

double coincidence(const Plate &p) {
    return std::sqrt(p.a * p.fc / p.c) + std::sqrt(p.b * p.fc / p.c);
}

double efficiency(const Plate &p, double f) {
    double s = 0.0;
    if (f > 1.01 * p.fc)
        s = 1.0 / std::sqrt(1.0 - p.fc / f);
    else if (f >= 0.99 * p.fc)
        s = coincidence(p);
    else if (p.f11 >= p.fc / 2.0 && p.f11 < 0.99 * p.fc)
        // The transition would end at or above fc, where the series is undefined: such a
        // plate radiates as a piston up to coincidence, never more than at coincidence.
        s = std::min(piston(p, f), coincidence(p));
    else if (f < p.f11)
        s = piston(p, f);
    else if (f <= 2.0 * p.f11) {
        // log-log line from the piston value at f11 to the edge-and-corner value at 2 f11
        double x1 = std::log10(p.f11), y1 = std::log10(piston(p, p.f11));
        double x2 = std::log10(2.0 * p.f11), y2 = std::log10(below(p, 2.0 * p.f11));
        s = std::pow(10.0, y1 + (y2 - y1) / (x2 - x1) * (std::log10(f) - x1));
    } else
        s = below(p, f);
    return std::min(s, 2.0);
}

} // namespace

double clamped_mode_factor(double r) {
    static const double kR[7] = {1, 1.5, 2, 3, 6, 8, 10};
    static const double kF[7] = {1.83, 1.89, 1.99, 2.11, 2.23, 2.25, 2.26};
    if (r < 1.0)
        r = 1.0;
    if (r >= kR[6])
        return kF[6];
    int k = 0;
    while (r > kR[k + 1])
        ++k;
    return kF[k] + (kF[k + 1] - kF[k]) * (r - kR[k]) / (kR[k + 1] - kR[k]);
}

float sigma_cal(float f, float fc, float cL, float a, float b, float h, int mode, int edge,
                float c) {
    (void)mode;
    Plate p{};
    p.a = a;
    p.b = b;
    p.S = p.a * p.b;
    p.U = 2.0 * (p.a + p.b);
    p.fc = fc;
    p.c = c;
    p.edge = edge;
    p.f11 = plates::first_mode_simply_supported(double(cL) * double(h), p.a, p.b);
    if (edge != 1) {
        double r = p.b / p.a;
        if (r < 1.0)
            r = p.a / p.b;
        p.f11 *= clamped_mode_factor(r);
    }
    return static_cast<float>(efficiency(p, f));
}

float sigma_cal_plus_stud(float f, float fc, float a, float b, float d, float c) {
    Plate p{};
    p.a = a;
    p.b = b;
    p.S = p.a * p.b;
    p.U = 2.0 * (p.a + p.b) + 2.0 * p.a * p.b / double(d);
    p.fc = fc;
    p.c = c;
    p.edge = 1.0;
    // The leaf is a homogeneous plate of critical frequency fc, so that its first mode is
    // c^2 / (4 fc) (1/a^2 + 1/b^2).
    p.f11 = plates::first_mode_simply_supported(plates::cl_h_of_critical(p.c, p.fc), p.a, p.b);
    return static_cast<float>(efficiency(p, f));
}
