/*
 * Computes the sound radiated by a circular piston, both in a baffle and as an open pipe end, and
 * the levels from a rectangular plate and a facade. piston() drives the piston part: axial
 * pressure and phase, then the two impedances with their powers, then the far field at one angle
 * and the field region. Piston_baffle_R serves twice, as the resistance at 2ka and, subtracted
 * from 1, as the directivity at ka sin θ. The functions share no changing state, and zero
 * distances or sizes are not caught, so they can come out as infinities or NaN.
 */
#include "app/sources/core/piston_core.h"

#include "app/sources/core/line_source_core.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Large-argument form of 1 − 2J1(x)/x.
double resistance_asymptote(double x) {
    // Uses J1(x) ≈ sqrt(2/(πx)) sin(x − π/4), so the result swings around 1 with a shrinking
    // amplitude.
    return 1.0 - (2.0 / x) * std::sqrt(2.0 / (kPi * x)) * std::sin(x - kPi / 4.0);
}

// The open end of an unbaffled pipe: ka, normalised resistance, normalised reactance.
constexpr float kPipe[30][3] = {
    {0.01f, 0.000025f, 0.0062f}, {0.02f, 0.000095f, 0.012f}, {0.1f, 0.0023f, 0.058f}, {0.2f, 0.01f, 0.11f},
    {0.3f, 0.021f, 0.17f},       {0.4f, 0.039f, 0.22f},      {0.5f, 0.06f, 0.28f},    {0.6f, 0.089f, 0.33f},
    {0.7f, 0.12f, 0.38f},        {0.8f, 0.16f, 0.44f},       {0.9f, 0.2f, 0.5f},      {1.0f, 0.25f, 0.55f},
    {1.2f, 0.35f, 0.62f},        {1.5f, 0.56f, 0.7f},        {2.0f, 0.78f, 0.68f},    {2.5f, 0.99f, 0.5f},
    {3.0f, 1.05f, 0.34f},        {3.5f, 1.02f, 0.24f},       {4.0f, 0.92f, 0.15f},    {4.5f, 0.91f, 0.16f},
    {5.0f, 0.95f, 0.14f},        {5.5f, 1.0f, 0.14f},        {6.0f, 1.05f, 0.093f},   {7.0f, 0.95f, 0.066f},
    {8.0f, 0.98f, 0.1f},         {9.0f, 1.02f, 0.085f},      {10.0f, 1.0f, 0.056f},   {12.0f, 0.98f, 0.063f},
    {15.0f, 1.0f, 0.042f},       {20.0f, 1.0f, 0.03f},
};

// Column 1 is the resistance and column 2 the reactance. The value follows a power law between
// neighbouring rows: for ka = 0.15 the resistance rows 0.0023 and 0.01 give the exponent 2.12, and
// 0.0023 · 1.5^2.12 is about 0.0054. At ka = 0 the logarithm is minus infinity and the result is
// 0.
double pipe_table(float ka, int column) {
    // The last interval is the default and serves ka above 20, where the search finds nothing. The
    // resistance then stays at 1, as both end rows hold 1, while the reactance keeps falling.
    int i = 28;
    if (ka <= kPipe[0][0])
        i = 0;
    else
        for (int j = 0; j < 29; ++j)
            if (ka > kPipe[j][0] && ka <= kPipe[j + 1][0]) {
                i = j;
                break;
            }
    double k0 = kPipe[i][0], k1 = kPipe[i + 1][0];
    double v0 = kPipe[i][column], v1 = kPipe[i + 1][column];
    double m = std::log(v1 / v0) / std::log(k1 / k0);
    return std::exp(std::log(double(ka) / k0) * m + std::log(v0));
}

} // namespace

double Piston_baffle_R(float xf) {
    // Even in x: the series and its large-argument form are taken at |x|.
    double x = std::fabs(double(xf));
    if (x == 0.0)
        return 0.0;
    if (x >= 35.0)
        return resistance_asymptote(x);
    double sum = 0.0, previous = 0.0, term = -1.0;
    for (int n = 1; n <= 500; ++n) {
        // Each term comes from the one before, and the start value of −1 makes the first +x²/8.
        // For x = 1 the terms 0.125, −0.00521 and 0.00011 add up to 0.1199.
        term = -term * x * x / ((2.0 * n) * (2.0 * n + 2.0));
        sum += term;
        // Cancellation can settle the sum on a value far from the function: such a sum
        // is not taken and the large-argument form ends the loop instead.
        if (std::fabs((sum - previous) / sum) < 1e-5 && std::fabs(sum) < 2.0)
            return sum;
        previous = sum;
        if (n == 500)
            sum = resistance_asymptote(x);
    }
    return sum;
}

// Odd in x, unlike the resistance, so the sign is kept. The loop sums x/3 − x³/45 + ..., and the
// factor 4/π is applied once at the end, to the series and to the large-argument form 1/x alike.
// For x = 1 the sum 0.3117 gives 0.397.
double Piston_baffle_X(float xf) {
    double x = xf;
    double s = 0.0;
    if (x == 0.0)
        s = 0.0;
    else if (std::fabs(x) >= 35.0)
        s = 1.0 / x;
    else {
        double sum = x / 3.0, previous = sum, term = sum;
        for (int n = 1; n <= 500; ++n) {
            term = -term * x * x / ((2.0 * n + 1.0) * (2.0 * n + 3.0));
            sum += term;
            if (std::fabs((sum - previous) / sum) < 1e-5 && std::fabs(sum) < 2.0) {
                s = sum;
                break;
            }
            previous = sum;
            if (n == 500)
                s = 1.0 / x;
        }
    }
    return 4.0 * s / kPi;
}

double Piston_wobaffle_R(float ka) { return pipe_table(ka, 1); }
double Piston_wobaffle_X(float ka) { return pipe_table(ka, 2); }

namespace sources {

double wrap_phase(double deg) {
    if (!std::isfinite(deg))
        return deg;
    if (deg > 180.0 || deg < -180.0) {
        // fmod keeps the sign and leaves less than a full turn, so one correction is enough: −550
        // becomes −190 and then 170.
        deg = std::fmod(deg, 360.0);
        if (deg > 180.0)
            deg -= 360.0;
        if (deg < -180.0)
            deg += 360.0;
    }
    return deg;
}

double piston_axis_pressure(const PistonInput &in, double k) {
    double rc = in.rho * in.c;
    double R1 = std::sqrt(in.r * in.r + in.a * in.a);
    // The sine depends on the path difference between rim and centre, and the pressure vanishes
    // where that is a whole number of wavelengths. With the default input the difference is
    // 0.00499 m and the pressure about 0.0038 Pa.
    return 2.0 * rc * in.u * std::sin((R1 - in.r) * k / 2.0);
}

namespace {

struct Far {
    double x, D, G, p, Lp, I, LI;
};

Far far_field(const PistonInput &in, double theta_deg) {
    Far f{};
    double rc = in.rho * in.c;
    f.x = std::sin(kPi * theta_deg / 180.0) * in.k * in.a;
    // This is 2J1(x)/x. On the axis x is 0, the resistance is 0 and the directivity is exactly 1.
    f.D = 1.0 - Piston_baffle_R(static_cast<float>(f.x));
    // The directivity is negative in some side lobes; the absolute value keeps the amplitude fit
    // for the logarithm below.
    f.G = std::fabs(f.D * kPi * in.a * in.a * in.u);
    f.p = in.rho * in.k * in.c * f.G / (2.0 * kPi * in.r);
    f.Lp = 20.0 * std::log10(f.p / std::sqrt(2.0) / 2e-5);
    f.I = rc * in.k * in.k * f.G * f.G / (8.0 * kPi * kPi * in.r * in.r);
    f.LI = 10.0 * std::log10(f.I / 1e-12);
    return f;
}

} // namespace

double piston_far_level(const PistonInput &in, double theta_deg) { return far_field(in, theta_deg).Lp; }

// `k` and `f` must describe the same frequency and sound speed: `f` enters the field region alone,
// and the rest works from `k`.
PistonResult piston(const PistonInput &in) {
    PistonResult out;
    double rc = in.rho * in.c;
    double R1 = std::sqrt(in.r * in.r + in.a * in.a);
    out.p_axis = piston_axis_pressure(in, in.k);
    out.Lp_axis = 20.0 * std::log10(std::fabs(out.p_axis) / std::sqrt(2.0) / 2e-5);
    out.phase = wrap_phase((kPi / 2.0 - (R1 + in.r) * in.k / 2.0) * 180.0 / kPi);

    double area = kPi * in.a * in.a;
    double ka = in.k * in.a;
    double R = Piston_wobaffle_R(static_cast<float>(ka)), X = Piston_wobaffle_X(static_cast<float>(ka));
    out.R_pipe = rc * area * R;
    out.X_pipe = rc * area * X;
    out.W_pipe = 0.5 * rc * R * area * in.u * in.u;
    out.Lw_pipe = 10.0 * std::log10(out.W_pipe / 1e-12);
    // The baffled pair takes 2ka where the pipe table took ka. `R` and `X` are reused here, so the
    // pipe results must be stored first.
    R = Piston_baffle_R(static_cast<float>(2.0 * ka));
    X = Piston_baffle_X(static_cast<float>(2.0 * ka));
    out.R_baffle = rc * area * R;
    out.X_baffle = rc * area * X;
    out.W_baffle = 0.5 * rc * R * area * in.u * in.u;
    out.Lw_baffle = 10.0 * std::log10(out.W_baffle / 1e-12);

    Far f = far_field(in, in.theta);
    out.ka_sin = f.x;
    out.D = f.D;
    out.G = f.G;
    out.p_far = f.p;
    out.Lp_far = f.Lp;
    out.I_far = f.I;
    out.LI_far = f.LI;

    // Field region with n = r/a and q = 2πa/λ = ka: the rules of a source of dimension 2a.
    double lambda = in.c / in.f;
    double n = in.r / in.a, q = 2.0 * kPi * in.a / lambda;
    // With the default input n = 10 and q = 0.183, so n·q = 1.83 and rule 8 holds: a transition,
    // not the far field.
    out.region_rule = field_rule(n, q);
    out.far_field = out.region_rule >= 1 && out.region_rule <= 3;
    return out;
}

double plate_pressure_factor(const Plate &p, double rho_c) {
    double Ln = p.L / p.H, xn = p.x / p.H, dn = p.d / p.H, yn = p.y / p.H;
    double X1 = Ln - xn, X2 = xn, Y1 = yn + 0.5, Y2 = yn - 0.5;
    auto T = [dn](double X, double Y) { return std::atan(X * Y / (dn * std::sqrt(X * X + Y * Y + dn * dn))); };
    // T is odd in Y, so beside the plate's own height, where Y2 is negative, the subtracted
    // corners add. The default plate gives four equal corners of 0.1087 and F = 0.435.
    double F = T(X1, Y1) + T(X2, Y1) - T(X1, Y2) - T(X2, Y2);
    return rho_c / (2.0 * kPi * p.L * p.H) * F;
}

double facade_level(double L15, double r, double rho_c) {
    // L15 + 7 is the power level, spread here over a hemisphere of area 2πr². At r = 10 and ρc =
    // 400 the level is L15 − 21 dB.
    return L15 + 7.0 - 10.0 * std::log10(2.0 * kPi * r * r) + 10.0 * std::log10(rho_c / 400.0);
}

double facade_power_level(double Lp, double r, double rho_c) {
    return Lp + 10.0 * std::log10(2.0 * kPi * r * r) - 10.0 * std::log10(rho_c / 400.0);
}

} // namespace sources
