/*
 * Estimates the absorption of panel absorbers in two independent ways, keeping no state beyond
 * constant tables. On the empirical path a required peak absorption selects two neighbouring
 * design curves; working_curve blends them into a caller-owned array, which must be filled before
 * empirical_alpha reads it. On the analytical path plate_properties derives the
 * frequency-independent plate data once, and coupled_band combines them with room data and
 * reverberation times for each frequency. Its raw coefficient can leave the range 0 to 1, which
 * presentable_alpha sorts out for display.
 */
#include "app/rooms/core/panel_core.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/decay.h"
#include "app/shell/core/plates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace panel {

// Rows are curves, columns the frequencies in curve_nodes. The column at F = 1 equals curve_peak,
// so a blended curve peaks at the requested x.
const float panel_curves[kCurves][kNodes] = {
    {0.05f, 0.28f, 0.70f, 0.99f, 1.10f, 1.00f, 0.65f, 0.28f, 0.18f, 0.12f},
    {0.01f, 0.18f, 0.56f, 0.88f, 1.00f, 0.88f, 0.55f, 0.22f, 0.17f, 0.11f},
    {0.009f, 0.10f, 0.40f, 0.72f, 0.90f, 0.70f, 0.42f, 0.20f, 0.10f, 0.10f},
    {0.005f, 0.05f, 0.22f, 0.60f, 0.80f, 0.60f, 0.35f, 0.18f, 0.10f, 0.10f},
    {0.0005f, 0.005f, 0.15f, 0.46f, 0.70f, 0.42f, 0.24f, 0.16f, 0.10f, 0.10f},
    {0.0005f, 0.005f, 0.10f, 0.32f, 0.60f, 0.35f, 0.22f, 0.08f, 0.04f, 0.04f},
    {0.0005f, 0.005f, 0.08f, 0.22f, 0.50f, 0.24f, 0.18f, 0.08f, 0.04f, 0.03f},
    {0.0005f, 0.005f, 0.05f, 0.18f, 0.40f, 0.19f, 0.15f, 0.06f, 0.04f, 0.03f},
    {0.0005f, 0.005f, 0.02f, 0.12f, 0.30f, 0.15f, 0.11f, 0.05f, 0.03f, 0.02f},
    {0.00005f, 0.0005f, 0.01f, 0.08f, 0.20f, 0.11f, 0.08f, 0.04f, 0.03f, 0.02f},
};
const float curve_nodes[kNodes] = {0.15f, 0.3f, 0.5f, 0.7f, 1.0f, 1.7f, 2.0f, 4.0f, 6.0f, 8.0f};
const float curve_peak[kCurves] = {1.1f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f};
// K falls from A to F, then starts again at G (12 to 65), which is why design_bracket keeps the
// two groups apart.
const float curve_constant[kCurves] = {830, 310, 125, 51, 24, 12, 65, 31, 13, 7.7f};

namespace {

constexpr double kPi = std::numbers::pi;
// The order must match the rows of the tables above.
enum { A, B, C, D, E, F, G, H, I, J };

// base is the peak of the lower curve, repeated from curve_peak. Callers divide by a fixed 0.1, so
// paired curves must have peaks 0.1 apart.
struct Bracket {
    int upper, lower;
    float base;
};

// P and Q pair the curves of one family only: F and G are never paired.
Bracket design_bracket(float x) {
    if (x >= 1.0f) return {A, B, 1.0f};
    if (x >= 0.9f) return {B, C, 0.9f};
    if (x >= 0.8f) return {C, D, 0.8f};
    if (x >= 0.7f) return {D, E, 0.7f};
    // From 0.55 to 0.6 this extends the E-F line below F, and the next case extends G-H above G up
    // to 0.55.
    if (x >= 0.55f) return {E, F, 0.6f};
    if (x >= 0.4f) return {G, H, 0.4f};
    if (x >= 0.3f) return {H, I, 0.3f};
    return {I, J, 0.2f};
}

// Absorption values, unlike K, run on smoothly from F to G, so here that pair is allowed.
Bracket curve_bracket(float x) {
    if (x >= 1.0f) return {A, B, 1.0f};
    if (x >= 0.9f) return {B, C, 0.9f};
    if (x >= 0.8f) return {C, D, 0.8f};
    if (x >= 0.7f) return {D, E, 0.7f};
    if (x >= 0.6f) return {E, F, 0.6f};
    if (x >= 0.5f) return {F, G, 0.5f};
    if (x >= 0.4f) return {G, H, 0.4f};
    if (x >= 0.3f) return {H, I, 0.3f};
    return {I, J, 0.2f};
}

const double kRatio[7] = {1, 1.5, 2, 3, 6, 8, 10};
const double kFactor[7] = {1.83, 1.89, 1.99, 2.11, 2.23, 2.25, 2.26};

}  // namespace

// Names the nearest curve, switching halfway between peaks: x = 0.97 gives Curve B.
const char* curve_name(float x) {
    if (x >= 1.05f) return "                      Curve A";
    if (x >= 0.95f) return "                      Curve B";
    if (x >= 0.85f) return "                      Curve C";
    if (x >= 0.75f) return "                      Curve D";
    if (x >= 0.65f) return "                      Curve E";
    if (x >= 0.55f) return "                      Curve F";
    if (x >= 0.45f) return "Curve G, No absorption in cavity";
    if (x >= 0.35f) return "Curve H, No absorption in cavity";
    if (x >= 0.25f) return "Curve I, No absorption in cavity";
    return "Curve J, No absorption in cavity";
}

void design_quantities(float f0, float x, double& p, double& q) {
    double md = std::pow(1870.0 / f0, 2.0);
    Bracket br = design_bracket(x);
    // P and Q are interpolated themselves, not K. With f0 = 187, md is 100; x = 1.05 then gives Q
    // midway between 176 (B) and 288 (A), about 232.
    auto pk = [&](int k) { return std::sqrt(md / curve_constant[k]); };
    auto qk = [&](int k) { return std::sqrt(md * curve_constant[k]); };
    p = pk(br.lower) + (x - br.base) * (pk(br.upper) - pk(br.lower)) / 0.1;
    q = qk(br.lower) + (x - br.base) * (qk(br.upper) - qk(br.lower)) / 0.1;
}

void working_curve(float x, float a[kNodes]) {
    Bracket br = curve_bracket(x);
    for (int j = 0; j < kNodes; ++j)
        a[j] = panel_curves[br.lower][j] +
               (x - br.base) * (panel_curves[br.upper][j] - panel_curves[br.lower][j]) / 0.1f;
}

float empirical_alpha(const float a[kNodes], float F) {
    // F above 6 matches no entry below and keeps this last segment, 6 to 8, which also serves
    // beyond 8.
    int s = 8;
    // These are curve_nodes[1] to [8] and must change with them.
    const float ends[8] = {0.3f, 0.5f, 0.7f, 1.0f, 1.7f, 2.0f, 4.0f, 6.0f};
    for (int k = 0; k < 8; ++k)
        if (F <= ends[k]) {
            s = k;
            break;
        }
    float alpha = a[s] + (a[s + 1] - a[s]) / (curve_nodes[s + 1] - curve_nodes[s]) * (F - curve_nodes[s]);
    // Extending the first segment can go negative: curve A at F = 0.1 gives about -0.027, returned
    // as 0.
    return std::max(alpha, 0.0f);
}

float sigma_cal_davy(float f, float a, float b, float c) {
    double k = 2.0 * kPi * f / c;
    double lambda = static_cast<double>(c) / f;
    // Half the side of the square with the panel's area, so only the product a b matters, not the
    // aspect ratio.
    double h = 0.5 * std::sqrt(static_cast<double>(a) * b);
    double q = kPi / (2.0 * k * k * h * h);
    double p = 1.3 * std::sqrt(kPi / (2.0 * k * h));
    double r = 1.0 / (1.5 * std::sqrt(4.0 * h / lambda) - 0.124);
    double s1 = std::log((1.0 + std::sqrt(1.0 + q * q)) / (p + std::sqrt(p * p + q * q)));
    double w = r / p - 1.0;
    // At r = p the quotient would be 0/0; the other arm is its limit.
    double s2 = w != 0.0 ? std::log((r + std::sqrt(r * r + q * q)) / (p + std::sqrt(p * p + q * q))) / w
                         : p / std::sqrt(r * r + q * q);
    return static_cast<float>(s1 + s2);
}

double resonant_radiation_efficiency(double f, double a, double b, double fc, double c) {
    const double pi = kPi;
    // Infinity at and below fc is deliberate: at f = fc it passes through to the cap of 2 at the
    // end.
    double s1 = f > fc ? 1.0 / std::sqrt(1.0 - fc / f) : std::numeric_limits<double>::infinity();
    double s2 = 4.0 * a * b * (f / c) * (f / c);                        // the panel as a small piston
    double s3 = std::sqrt(2.0 * pi * f * (a + b) / (16.0 * c));         // near coincidence
    double f11 = c * c / (4.0 * fc) * (1.0 / (a * a) + 1.0 / (b * b));  // first mode, simply supported
    double s = 0;
    if (f11 <= fc / 2.0) {
        if (f >= fc) {
            s = s1;
        } else {
            // Edge modes (d1) and, below half the critical frequency, corner modes (d2).
            double l = std::sqrt(f / fc);
            double l2 = l * l;
            double d1 = ((1.0 - l2) * std::log((1.0 + l) / (1.0 - l)) + 2.0 * l) /
                        (4.0 * pi * pi * std::pow(1.0 - l2, 1.5));
            // The factor 1 - 2 l2 reaches 0 at fc/2, so the corner term ends without a jump.
            double d2 = f < fc / 2.0 ? 8.0 * c * c * (1.0 - 2.0 * l2) /
                                           (fc * fc * std::pow(pi, 4) * a * b * l * std::sqrt(1.0 - l2))
                                     : 0.0;
            s = 2.0 * (a + b) / (a * b) * (c / fc) * d1 + d2;
            // Below the first mode the efficiency may not exceed that of the small piston.
            if (f < f11 && s > s2) s = s2;
        }
    } else if (f < fc && s2 < s3) {
        s = s2;
    } else if (f > fc && s1 < s3) {
        s = s1;
    } else {
        // Also taken at f = fc exactly, where both tests above fail.
        s = s3;
    }
    // Above coincidence the cap acts until f = 4/3 fc, where 1/sqrt(1 - fc/f) falls to 2.
    return std::min(s, 2.0);
}

double clamped_factor(double ratio) {
    // Makes the order of the sides irrelevant: 0.25 becomes 4, giving 2.11 + 0.12/3 = 2.15.
    if (ratio < 1.0) ratio = 1.0 / ratio;
    if (ratio >= kRatio[6]) return kFactor[6];
    for (int i = 0; i < 6; ++i)
        if (ratio <= kRatio[i + 1])
            return kFactor[i] + (kFactor[i + 1] - kFactor[i]) * (ratio - kRatio[i]) / (kRatio[i + 1] - kRatio[i]);
    return kFactor[6];
}

PlateProperties plate_properties(const Plate& p, double c) {
    PlateProperties pp;
    pp.surface_mass = p.density * p.h;
    pp.cl = std::sqrt(p.modulus / (p.density * (1.0 - p.poisson * p.poisson)));
    pp.fc = plates::critical_frequency_thin(c, pp.cl, p.h);
    // Modes per Hz of all count plates together, the same at every frequency.
    pp.modal_density = std::sqrt(3.0) * p.a * p.b * p.count / (pp.cl * p.h);
    pp.f11 = plates::first_mode_simply_supported(pp.cl * p.h, p.a, p.b);
    // Clamping alters f11 alone; coupled_band works from surface_mass, fc and modal_density.
    if (p.clamped) pp.f11 *= clamped_factor(p.b / p.a);
    return pp;
}

BandResult coupled_band(double f, double tr, double tp, const Plate& p, const PlateProperties& pp,
                        const RoomData& room, double c, double rho_c) {
    BandResult r;
    // The room's diffuse field couples to the plates' resonant modes, which radiate with their
    // own efficiency: below coincidence a few per cent of that of the panel moving as a whole
    // (Davy's), which made the plates absorb two to four times their area.
    r.sigma = resonant_radiation_efficiency(f, p.a, p.b, pp.fc, c);
    r.eta_room = decay::loss_factor_of_t60(f, tr);
    r.eta_plate = decay::loss_factor_of_t60(f, tp);
    r.eta_rad = rho_c * r.sigma / (2.0 * kPi * f * pp.surface_mass);
    // Derivative of the room's mode count, in modes per Hz like the plates' density, so their
    // ratio is dimensionless.
    r.room_density = 4.0 * kPi * f * f * room.volume / (c * c * c) + kPi * f * room.area / (2.0 * c * c) +
                     room.edges / (8.0 * c);
    double ratio = pp.modal_density / r.room_density;
    // x is the sum and y the difference of the total losses of room and plates, ratio * eta_rad
    // being the room's loss to the plates. Then (x - d)/2 is the smaller eigenvalue of the coupled
    // pair, the loss factor of the slower decay.
    double x = r.eta_room + (1.0 + ratio) * r.eta_rad + r.eta_plate;
    double y = r.eta_room + (ratio - 1.0) * r.eta_rad - r.eta_plate;
    double d = std::sqrt(y * y + 4.0 * ratio * r.eta_rad * r.eta_rad);
    double plate_area = p.count * p.a * p.b;
    // What the plates add to eta_room, turned into Sabine absorption per plate area. Without
    // radiation, eta_room 0.01 and eta_plate 0.03 give x = 0.04, d = 0.02 and alpha = 0.
    r.alpha = (std::fabs(x - d) - 2.0 * r.eta_room) * 4.0 * kPi * room.volume * f / (c * plate_area);
    return r;
}

double presentable_alpha(double alpha) {
    constexpr double kRounding = 1e-4;
    if (alpha >= -kRounding && alpha <= 0.0) return 0.0;
    if (alpha >= 1.0 && alpha <= 1.0 + kRounding) return 1.0;
    if (alpha > 0.0 && alpha < 1.0) return alpha;
    // A NaN input fails every comparison and also ends here.
    return std::numeric_limits<double>::quiet_NaN();
}

int octave_of(double f) {
    int best = 0;
    double best_d = 1e300;
    for (int i = 0; i < 9; ++i) {
        double d = std::fabs(std::log(f / oct_centre[i]));
        // The strict test gives a tie to the lower index. Frequencies beyond the end centres fall
        // to the end octaves, and f = 0, at infinite distance, leaves index 0.
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

}  // namespace panel
