/*
 * Computes the terms that take a sound power to a level at a receiver: spreading, housing, site
 * and foliage losses, weather corrections and ground reflection, plus the text exchanged with a
 * ray program. For CONCAWE, concawe_group picks the column for concawe_category, whose category
 * selects the table block in concawe_k4. For the ground, plane_band and sphere_band average
 * caller-supplied coefficients over a band, and sphere_term chooses between their results. The
 * functions keep no state between calls. source_geometry_error and barrier_geometry_refusal return
 * an empty text when the input is accepted and belong before the formulas.
 */
#include "app/propagation/core/propagation_core.h"

#include "app/shell/core/input_check.h"
#include "app/shell/core/levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace prop {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A straight line in lg x: 141.4 lies halfway between 100 and 200. Outside x1 to x2 it
// extrapolates, which the callers correct below 100 m. x must be above 0.
double lerp_lg(double x, double x1, double x2, double y1, double y2) {
    return y1 + (std::log10(x) - std::log10(x1)) * (y2 - y1) / (std::log10(x2) - std::log10(x1));
}

// Linear interpolation through a table of (x, y) points; x must rise.
double lerp_table(const double *x, const double *y, int n, double at) {
    // The search stops at the last segment, so a value past the table is extrapolated from its
    // last two points.
    int k = 0;
    while (k < n - 2 && at >= x[k + 1])
        ++k;
    return y[k] + (at - x[k]) * (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
}

// Solid angle of an x by y rectangle seen from distance d straight off one corner. Its sign
// changes with that of x or y, which lets spreading_factor add and subtract pieces.
double solid_angle(double x, double y, double d) {
    return std::atan(x * y / (d * std::sqrt(x * x + y * y + d * d)));
}

}  // namespace

// ---- source and distance ------------------------------------------------------------------

std::string source_geometry_error(const SourceGeometry &g) {
    // Written as a negation so that NaN is refused too.
    auto bad = [](double v) { return !(v > 0) || !std::isfinite(v); };
    if (bad(g.r))
        return "The source-receiver distance r must be greater than 0 m: the source and the receiver coincide";
    if (g.type == LINE) {
        if (bad(g.length))
            return "The length of the line source must be greater than 0 m";
        // An end seen at 90 degrees lies at infinity: no line of a length has one.
        if (!(std::fabs(g.alpha1_deg) < 90.0) || !(std::fabs(g.alpha2_deg) < 90.0))
            return "The end angles of the line source must lie above -90 and below 90 degrees";
        if (g.alpha1_deg == g.alpha2_deg)
            return "The two end angles of the line source must differ (alpha1 = alpha2 sees no line)";
    } else if (g.type == AREA) {
        if (bad(g.area_h))
            return "The height H of the area source must be greater than 0 m";
        if (bad(g.area_l))
            return "The length L of the area source must be greater than 0 m";
    }
    return "";
}

const char *const barrier_end_names[6] = {"the source",
                                          "the receiver",
                                          "end A of the first barrier",
                                          "end B of the first barrier",
                                          "end C of the second barrier",
                                          "end D of the second barrier"};

// Rows of points are the source, the receiver and the ends A to D; columns are x, y, z and ground
// z. The first rule broken returns its sentence, and an empty text means the geometry is accepted.
std::string barrier_geometry_refusal(const float points[6][4], bool two, const char *const names[6]) {
    using input_check::number;
    auto capital = [](std::string t) {
        if (!t.empty() && t[0] >= 'a' && t[0] <= 'z')
            t[0] = static_cast<char>(t[0] - 'a' + 'A');
        return t;
    };
    // With one barrier, rows 4 and 5 are not read.
    const int ends = two ? 6 : 4;
    for (int i = 2; i < ends; ++i)
        if (!(points[i][2] > points[i][3]))
            return std::string("The top of ") + names[i] + " at z " + number(points[i][2]) +
                   " m must be above its ground at z " + number(points[i][3]) + " m.";
    if (points[2][1] == points[3][1])
        return capital(names[2]) + " and " + names[3] + " must not have the same y: the barrier would have no length.";
    if (two && points[4][1] == points[5][1])
        return capital(names[4]) + " and " + names[5] +
               " must not have the same y: the second barrier would have no length.";
    // With one barrier its ends stand for B3 and B4 too.
    const float b1 = points[2][0], b3 = two ? points[4][0] : b1;
    // x runs from the source over the barriers to the receiver; only the first end of each barrier
    // is compared.
    if (points[0][0] > b1 || points[0][0] > b3)
        return "x-coordinate of source must be less than x coordinate of receiver and barrier B1 and B3";
    if (points[1][0] < b1 || points[1][0] < b3)
        return "x-coordinate of receiver must be greater than x coordinate of source and barrier B1 and B3";
    return "";
}

// Mean square pressure per watt, the factor g of level_from_power and power_from_level. The
// divisors are not tested here, so source_geometry_error has to come first.
double spreading_factor(const SourceGeometry &g, double rho_c) {
    switch (g.type) {
    case POINT:
        return rho_c / (4.0 * kPi * g.r * g.r);
    case LINE: {
        // Positive when alpha1 is the larger angle, which is the order line_alpha1 and line_alpha2
        // produce for a positive length.
        double da = (g.alpha1_deg - g.alpha2_deg) * kPi / 180.0;
        return rho_c * da / (4.0 * kPi * g.length * g.r);
    }
    case AREA: {
        // All lengths are divided by H, so the source is 1 high and spans e - 0.5 to e + 0.5. Four
        // corner rectangles make up its solid angle, and a negative side reverses its piece by
        // itself. Far away the sum tends to L H / r^2 and the result to rho_c / (2 pi r^2), twice
        // that of the point source.
        double a = g.area_l / g.area_h, b = g.area_b / g.area_h, d = g.r / g.area_h, e = g.area_e / g.area_h;
        double sum = solid_angle(a - b, e + 0.5, d) + solid_angle(b, e + 0.5, d) - solid_angle(a - b, e - 0.5, d) -
                     solid_angle(b, e - 0.5, d);
        return rho_c * sum / (2.0 * kPi * g.area_l * g.area_h);
    }
    default:
        return std::nan("");
    }
}

double level_from_power(double lw, double g) {
    // 120 dB corresponds to 1 W, so w is in watts.
    double w = std::pow(10.0, (lw - 120.0) / 10.0);
    return levels::spl_of_p2(w * g);
}

// Undoes level_from_power for the same g, which must be above 0.
double power_from_level(double level, double g) {
    double p2 = levels::p2_of_spl(level);
    return 10.0 * std::log10(p2 / g) + 120.0;
}

// tan(alpha1) r is where one end lies along the line, and stepping back by l gives the other. With
// r = 10, l = 20 and 45 degrees: 10 - 20 = -10, so -45 degrees.
double line_alpha2(double r, double l, double alpha1_deg) {
    return std::atan2(std::tan(alpha1_deg * kPi / 180.0) * r - l, r) * 180.0 / kPi;
}

// The same step the other way: -45 degrees with r = 10 and l = 20 gives back 45.
double line_alpha1(double r, double l, double alpha2_deg) {
    return std::atan2(std::tan(alpha2_deg * kPi / 180.0) * r + l, r) * 180.0 / kPi;
}

// n counts for kinds 0 and 2 only: n = 2 gives 6 or 12. Any other kind gives 0.
int directivity_rule(int kind, int n) {
    switch (kind) {
    case 0:
        return 3 * n;
    case 2:
        return 6 * n;
    default:
        return 0;
    }
}

// ---- housing, site, foliage -----------------------------------------------------------------

const double asite_coef[OCT] = {0, 0, 0.015, 0.025, 0.025, 0.02, 0.02, 0.015, 0.015};
// Whole attenuations in dB, not multiplied by the length, unlike the next table in dB per metre.
const double afol_short[OCT] = {0, 0, 0, 1, 1, 1, 1, 2, 3};
const double afol_per_m[OCT] = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.09, 0.12};

// To be asked before housing_term, whose logarithm needs p below 100 %.
std::string housing_p_refusal(double p) {
    return input_check::between(p, 0, housing_p_max, "The percentage p of the housing term", " %");
}

// Example: b = 50 % and d1 + d2 = 40 m give 2 dB, and p = 90 % adds 10 dB.
double housing_term(double b_percent, double d1, double d2, double p_percent) {
    return 0.1 * (b_percent / 100.0) * (d1 + d2) - 10.0 * std::log10(1.0 - p_percent / 100.0);
}

// Grows with ds up to 10 dB in a band: a coefficient of 0.025 gets there at 400 m.
Oct site_term(double ds) {
    Oct a{};
    for (int i = 0; i < OCT; ++i)
        a[i] = std::min(asite_coef[i] * ds, 10.0);
    return a;
}

// Past 200 m the loss no longer grows. At 1 kHz, 20 m gives 1.2 dB and 250 m gives 12 dB.
Oct foliage_term(double df) {
    Oct a{};
    for (int i = 0; i < OCT; ++i) {
        if (df < 10.0)
            a[i] = 0.0;
        else if (df < 20.0)
            a[i] = afol_short[i];
        else
            a[i] = afol_per_m[i] * std::min(df, 200.0);
    }
    return a;
}

// ---- meteorology ---------------------------------------------------------------------------

namespace {

// Sonic-gradient rows: s = +0.075 and -0.075 1/s at 110 m and at 616 m.
const double G0[OCT] = {-2, -2, -0.5, 3, -2, -5, -2, -2, -2};
const double G1[OCT] = {1, 1, 2.5, 0, 2, 6, 10, 6, 6};
const double G2[OCT] = {-5, -5, -2, 0, -9, -9, -6, -7, -7};
const double G3[OCT] = {5, 5, 6, 4, 7, 7, 7, 6, 6};

// Distances in metres of the rows of both tables below; the three must stay in step.
const double kDistRows[4] = {100, 200, 500, 1000};
const double kDown[4][OCT] = {{-1, -1, -1, -1, -1, -1, -3, -1, -1},
                              {-2, -2, -2, -3, -3, -3, -4, -4, -4},
                              {-2, -2, -4, -5, -5, -5, -5, -6, -6},
                              {-2, -2, -4, -6, -7, -5, -5, -7, -7}};
const double kUp[4][OCT] = {{1, 1, 1, 3, 3, 7, 2, 2, 2},
                            {4, 4, 4, 5, 6, 11, 5, 6, 6},
                            {7, 7, 6, 6, 7, 12, 7, 8, 8},
                            {8, 8, 7, 7, 9, 12, 7, 9, 9}};

const double kShadowAngle[5] = {0, 65, 75, 80, 90};
const double kShadowA[5] = {25.88, 20, 14.41, 10, 6.47};
const double kLimitPhi[10] = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180};
const double kLimitB[10] = {10, 17, 23, 25.7, 26.5, 27.3, 28.1, 28.8, 29.4, 30};

}  // namespace

// The first term is the slope of c = 20 sqrt(T) times the temperature gradient: 16 degrees C gives
// sqrt(289) = 17, and 0.17 degrees per metre then adds 0.1 1/s. hw must not be 0.
double sonic_gradient(double dtdz, double temp_c, double xi, double u, double hw) {
    return 10.0 * dtdz / std::sqrt(temp_c + 273.0) + xi * u / hw;
}

Oct gradient_method(double s, double r) {
    // The rows end at +0.075; larger gradients are extrapolated, but no further than 0.15.
    if (s >= 0.15)
        s = 0.15;
    Oct m{};
    for (int i = 0; i < OCT; ++i) {
        // Interpolates in s first, at 110 m (a) and 616 m (b), then in distance between the two.
        // At s = 0 the 1 kHz band has a = 0.5 and b = -1.
        double a = G1[i] + (s + 0.075) * (G0[i] - G1[i]) / 0.15;
        double b = G3[i] + (s + 0.075) * (G2[i] - G3[i]) / 0.15;
        double v = r < 616.0 ? a + (r - 110.0) * (b - a) / 506.0 : b;
        // Below 110 m the line is extended back and can pass through zero; a result with the same
        // sign as s is set to 0.
        if (r < 110.0 && ((v > 0 && s > 0) || (v < 0 && s < 0)))
            v = 0.0;
        m[i] = v;
    }
    return m;
}

// Picks the two rows around r and interpolates in lg r; from 1000 m on the last row holds. r must
// be above 0.
Oct distance_method(bool downwind, double r) {
    const double(*rows)[OCT] = downwind ? kDown : kUp;
    Oct m{};
    int k = r < 200.0 ? 0 : r < 500.0 ? 1 : 2;
    for (int i = 0; i < OCT; ++i) {
        double v = r >= 1000.0 ? rows[3][i] : lerp_lg(r, kDistRows[k], kDistRows[k + 1], rows[k][i], rows[k + 1][i]);
        // The downwind table is all negative and the upwind one all positive, so a changed sign
        // below 100 m comes from extrapolation alone. Upwind at 31.5 Hz, 50 m gives 1 - 3 = -2,
        // which becomes 0.
        if (r < 100.0 && ((downwind && v > 0) || (!downwind && v < 0)))
            v = 0.0;
        m[i] = v;
    }
    return m;
}

// The sign of the angle does not matter. 70 degrees lies midway between 20 and 14.41 and gives
// 17.2.
double shadow_angle_a(double theta_deg) {
    double t = std::fabs(theta_deg);
    if (t >= 90.0)
        return kShadowA[4];
    return lerp_table(kShadowAngle, kShadowA, 5, t);
}

// A negative phi is a direction beyond the critical angle; the limit of 0 there switches the
// result of shadow_zone off.
double shadow_limit_b(double phi_deg) {
    if (phi_deg < 0.0)
        return 0.0;
    if (phi_deg >= 180.0)
        return 30.0;
    return lerp_table(kLimitPhi, kLimitB, 10, phi_deg);
}

Shadow shadow_zone(double rc, double hs, double hr, double d, double theta_deg, double critical_deg) {
    Shadow s;
    // Only a negative rc forms a shadow; zero, positive and NaN return the default result.
    if (!(rc < 0.0))
        return s;
    if (d <= 0.0)
        d = 1e-30;
    // Distance at which the shadow begins: rc = -5000, hs = 1 and hr = 4 give 100 (1 + 2) = 300 m.
    // Negative heights count as 0.
    s.ds = std::sqrt(-2.0 * rc) * (std::sqrt(std::max(hs, 0.0)) + std::sqrt(std::max(hr, 0.0)));
    s.a = shadow_angle_a(theta_deg);
    double as;
    // With both heights at 0 the shadow starts at once, and 30 dB avoids a division by 0.
    if (s.ds <= 0.0)
        as = 30.0;
    else if (d / s.ds > 1.0)
        as = s.a * std::log2(d / s.ds);
    else
        as = 0.0;
    // Beyond ds the loss grows by s.a per doubling of distance, so d = 600 m with ds = 300 m gives
    // s.a itself. The angle left to the critical one then limits it.
    s.b = shadow_limit_b(critical_deg - std::fabs(theta_deg));
    s.value = std::min(as, s.b);
    return s;
}

// Zero up to dp = 10 (hs + hr), then rising towards c0: c0 = 2 dB, heights of 5 m together and dp
// = 100 m give 1 dB.
double cmet(double c0, double hs, double hr, double dp) {
    if (!(dp > 0.0))
        return 0.0;
    return std::max(0.0, c0 * (1.0 - 10.0 * (hs + hr) / dp));
}

// ---- CONCAWE -----------------------------------------------------------------------------------

namespace {

// Distances of the middle index of kK4. Category 4 has no block there, as concawe_k4 returns zeros
// for it.
const double kK4Rows[5] = {100, 200, 500, 1000, 2000};
// Categories 1, 2, 3, 5 and 6; rows at 100, 200, 500, 1000 and 2000 m; 31.5 Hz to 8 kHz.
const double kK4[5][5][OCT] = {
    {{0, 1.0, 1.0, -1.0, 1.0, 2.5, 1.5, 2.5, 2.5},
     {0, 4.0, 4.5, 3.0, 4.0, 6.5, 4.5, 6.5, 6.5},
     {0, 7.0, 7.0, 4.8, 8.0, 10.5, 7.0, 8.5, 8.5},
     {0, 9.0, 7.0, 5.0, 9.0, 12.0, 7.4, 9.0, 9.0},
     {0, 9.0, 7.0, 5.0, 10.0, 12.5, 7.4, 9.0, 9.0}},
    {{0, 0.0, 0.0, 3.0, 3.0, 7.5, 0.5, 1.0, 1.0},
     {0, 2.0, 1.5, 5.0, 6.0, 11.0, 4.8, 5.0, 5.0},
     {0, 3.0, 2.0, 5.5, 7.0, 12.0, 7.2, 7.5, 7.5},
     {0, 4.0, 3.0, 5.5, 7.0, 11.5, 7.5, 8.0, 8.0},
     {0, 4.0, 3.0, 5.5, 7.0, 11.5, 7.4, 8.0, 8.0}},
    {{0, 0.0, 0.0, 0.0, 1.0, 2.5, 1.0, 1.5, 1.5},
     {0, 0.8, 0.5, 3.0, 3.5, 5.5, 4.0, 3.5, 3.5},
     {0, 1.6, 1.0, 4.8, 4.0, 6.5, 5.0, 5.0, 5.0},
     {0, 2.4, 1.5, 4.9, 3.8, 6.0, 5.0, 4.8, 4.8},
     {0, 3.0, 2.0, 4.9, 3.7, 5.8, 5.0, 4.5, 4.5}},
    {{0, 0.0, 0.0, -1.0, -1.5, -0.5, -1.5, 0.0, 0.0},
     {0, -0.4, -1.0, -2.0, -2.0, -3.5, -2.5, -2.0, -2.0},
     {0, -0.8, -2.0, -4.0, -4.0, -5.0, -3.0, -4.0, -4.0},
     {0, -1.2, -3.0, -5.5, -5.0, -5.0, -3.0, -5.0, -5.0},
     {0, -1.5, -4.0, -6.5, -6.5, -5.0, -2.9, -5.0, -5.0}},
    {{0, 0.0, -0.5, -0.5, -0.5, -1.0, -2.5, -1.0, -1.0},
     {0, -0.5, -2.5, -3.0, -3.0, -3.5, -4.2, -4.5, -4.5},
     {0, -1.0, -3.5, -4.0, -6.0, -5.0, -4.8, -6.5, -6.5},
     {0, -1.5, -4.0, -6.0, -6.5, -5.0, -4.7, -7.0, -7.0},
     {0, -2.0, -4.0, -6.5, -7.0, -5.0, -4.5, -7.5, -7.5}}};

}  // namespace

// Returns the column, 0 to 2, of the table in concawe_category. Mode 0 reads the day class, mode 2
// the night class and mode 1 neither. Only the size of v counts here; its sign counts in
// concawe_category. An unknown mode or class returns previous, so the earlier group stands.
int concawe_group(int mode, int day_class, int night_class, double v, int previous) {
    double a = std::fabs(v);
    switch (mode) {
    case 0:
        switch (day_class) {
        case 0:
        case 1:
            return a < 5.0 ? 0 : 1;
        case 2:
            return a < 2.0 ? 0 : 1;
        case 3:
            return 1;
        default:
            return previous;
        }
    case 1:
        return 1;
    case 2:
        switch (night_class) {
        case 0:
            return a < 3.0 ? 2 : 1;
        case 1:
            return a < 2.0 ? 2 : 1;
        case 2:
            return 1;
        default:
            return previous;
        }
    default:
        return previous;
    }
}

int concawe_category(int group, double v, int previous) {
    static const int table[5][3] = {{1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 6}, {5, 6, 6}};
    if (group < 0 || group > 2)
        return previous;
    // Each bound belongs to the row above it: v = 0.5 falls in row 3, which with group 1 gives
    // category 5.
    int row = v < -3.0 ? 0 : v < -0.5 ? 1 : v < 0.5 ? 2 : v < 3.0 ? 3 : 4;
    return table[row][group];
}

Oct concawe_k4(int category, double d) {
    Oct k{};
    int c = category == 1 ? 0 : category == 2 ? 1 : category == 3 ? 2 : category == 5 ? 3 : category == 6 ? 4 : -1;
    if (c < 0)
        return k;
    // From 1000 m on the last two rows serve, past 2000 m by extrapolation.
    int row = d < 200.0 ? 0 : d < 500.0 ? 1 : d < 1000.0 ? 2 : 3;
    for (int i = 0; i < OCT; ++i) {
        double v = lerp_lg(d, kK4Rows[row], kK4Rows[row + 1], kK4[c][row][i], kK4[c][row + 1][i]);
        // Extrapolation towards the source can cross zero, so categories 1 to 3 are kept from
        // going negative and 5 and 6 from going positive.
        if (d < 100.0) {
            if (category <= 3 && v < 0)
                v = 0.0;
            if (category >= 5 && v > 0)
                v = 0.0;
        }
        k[i] = v;
    }
    // At 250 Hz category 1 is already -1.0 at 100 m. The sign rule above would turn that into 0,
    // so the table value is put back.
    if (d < 100.0 && category == 1)
        k[3] = -1.0;
    return k;
}

// ---- ground ------------------------------------------------------------------------------------

double ground_loss(double v) {
    // v is the mean square pressure relative to the direct field, less 1: v = 0 gives 0 dB and v =
    // 1 gives -3 dB.
    double y = 1.0 + v;
    // The floor holds the loss at 30 dB, and the negated test catches NaN as well.
    if (!(y >= 0.001))
        y = 0.001;
    return -10.0 * std::log10(y);
}

namespace {

double band_frequency(double f_lo, double f_hi, int n, int j) {
    // Both band edges are sampled, hence n - 1; the callers raise n to at least 2 to keep it from
    // being 0.
    return f_lo + j * (f_hi - f_lo) / (n - 1);
}

}  // namespace

// The losses add direct and reflected energy without phase: a coefficient of size 1 throughout
// gives -3.01 dB. extended only picks the coefficient behind alpha_mean; the other results come
// back in both versions.
PlaneBand plane_band(const PlaneCoefFn &coef, double theta, double f_lo, double f_hi, int n, bool extended) {
    n = std::max(n, 2);
    double s1 = 0, s2 = 0, sa = 0;
    for (int j = 0; j < n; ++j) {
        PlaneCoef c = coef(band_frequency(f_lo, f_hi, n, j));
        double r1 = std::norm(c.r_local), r2 = std::norm(c.r_ext);
        s1 += r1;
        s2 += r2;
        sa += std::cos(theta) * (1.0 - (extended ? r2 : r1)) / c.x_abs;
    }
    PlaneBand b;
    b.rms_local = std::sqrt(s1 / n);
    b.rms_ext = std::sqrt(s2 / n);
    b.loss_local = -10.0 * std::log10(s1 / n + 1.0);
    b.loss_ext = -10.0 * std::log10(s2 / n + 1.0);
    b.alpha_mean = sa / n;
    return b;
}

double turbulence_tb(double d, double f, double c) {
    double lambda = c / f;
    return 0.001 * 1.1 * d / (lambda * lambda);
}

// Even entries use the local coefficient, odd ones the extended. Entries 0 and 1 add energy only,
// 2 and 3 include interference, and 4 and 5 include it weakened by big_f, which falls from 1
// towards 0 as turbulence grows.
std::array<double, 6> sphere_variants(const SphereCoef &q, const SphereGeometry &g, double f) {
    double big_f = std::exp(-0.17 * turbulence_tb(g.d, f, g.c));
    std::array<double, 6> v{};
    const std::complex<double> *qs[2] = {&q.q_local, &q.q_ext};
    for (int m = 0; m < 2; ++m) {
        double a = std::abs(*qs[m]);
        // The phase turns with frequency, so the cosine can swing within one band; sphere_band
        // therefore averages over frequencies.
        double phi = std::arg(*qs[m]) - 2.0 * kPi * f * g.dt;
        double inc = g.g * g.g * a * a;
        v[m] = inc;
        v[2 + m] = 2.0 * g.g * a * std::cos(phi) + inc;
        v[4 + m] = 2.0 * g.g * a * big_f * std::cos(phi) + inc;
    }
    return v;
}

SphereBand sphere_band(const SphereCoefFn &coef, const SphereGeometry &g, double f_lo, double f_hi, int n) {
    n = std::max(n, 2);
    SphereBand b;
    double s1 = 0, s2 = 0;
    for (int j = 0; j < n; ++j) {
        double f = band_frequency(f_lo, f_hi, n, j);
        SphereCoef q = coef(f);
        s1 += std::norm(q.q_local);
        s2 += std::norm(q.q_ext);
        std::array<double, 6> v = sphere_variants(q, g, f);
        for (int k = 0; k < 6; ++k)
            b.value[k] += v[k];
    }
    b.rms_local = std::sqrt(s1 / n);
    b.rms_ext = std::sqrt(s2 / n);
    // The band's mean square pressure relative to the direct field is 1 + the mean of v.
    for (double &v : b.value)
        v /= n;
    return b;
}

double sphere_term(const SphereBand &band, int variant, double tb_centre, double plane_loss_local,
                   double plane_loss_ext) {
    variant = std::clamp(variant, 0, 5);
    // In strong turbulence the interference variants give way to the phase-free plane loss;
    // variants 0 and 1 carry no phase and stay.
    if (variant >= 2 && tb_centre > 1.0)
        return variant % 2 == 0 ? plane_loss_local : plane_loss_ext;
    return ground_loss(band.value[static_cast<std::size_t>(variant)]);
}

// ---- ray program exchange ----------------------------------------------------------------------

std::string ray_input_text(const RayInput &in) {
    // The values carry no labels, so their order is the format. %f keeps six decimals: a roughness
    // below 0.0000005 is written as 0.
    char buf[512];
    std::string s;
    std::snprintf(buf, sizeof buf, "%d\n", in.curved);
    s += buf;
    std::snprintf(buf, sizeof buf, "%f\t%f\t%f\n", in.sx, in.sy, in.sz);
    s += buf;
    std::snprintf(buf, sizeof buf, "%f\t%f\t%f\t%f\n", in.rx, in.ry, in.rz, in.rground);
    s += buf;
    std::snprintf(buf, sizeof buf, "%d\t%f\t%f\t%f\t%f\t%f\t%f\t%f\n", in.power_law, in.c, in.temp_c, in.dtdz, in.wind,
                  in.exponent, in.ref_height, in.roughness);
    s += buf;
    return s;
}

namespace {

// The numbers of one line; false when anything else stands on it.
bool numbers_of(const std::string &line, std::vector<double> &out) {
    out.clear();
    const char *p = line.c_str();
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r')
            ++p;
        if (*p == '\0')
            return true;
        char *end = nullptr;
        double v = std::strtod(p, &end);
        // An end that has not moved means text that is no number; the size test stops overlong
        // lines.
        if (end == p || !std::isfinite(v) || out.size() > 64)
            return false;
        out.push_back(v);
        p = end;
    }
}

}  // namespace

// One line holds a straight ray alone; three lines hold the straight values, the curved values and
// six flags. Any other count is refused. what is set on failure, and out is written only on
// success.
bool parse_ray_output(const std::string &text, RayOutput &out, std::string &what) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    // Trailing blank lines would upset the line count that decides between the two forms.
    while (!lines.empty() && lines.back().find_first_not_of(" \t\r") == std::string::npos)
        lines.pop_back();
    std::vector<double> v;
    if (lines.empty()) {
        what = "its output \"reflect_path.out\" is empty";
        return false;
    }
    if (!numbers_of(lines[0], v) || v.size() != 15) {
        what = "the first line of \"reflect_path.out\" does not hold 15 numbers";
        return false;
    }
    RayOutput r;
    std::copy(v.begin(), v.end(), r.straight.begin());
    if (lines.size() == 1) {
        // The straight ray also fills curved, with the last three entries set to the fixed radius,
        // so curved holds values in both forms.
        r.curved = r.straight;
        r.curved[12] = r.curved[13] = r.curved[14] = ray_straight_radius;
        out = r;
        return true;
    }
    if (lines.size() != 3 || !numbers_of(lines[1], v) || v.size() != 15) {
        what = "the curved-ray line of \"reflect_path.out\" does not hold 15 numbers";
        return false;
    }
    std::copy(v.begin(), v.end(), r.curved.begin());
    if (!numbers_of(lines[2], v) || v.size() != 6) {
        what = "the flag line of \"reflect_path.out\" does not hold six integers";
        return false;
    }
    for (int k = 0; k < 6; ++k) {
        // Flags are read as reals so that 2.5 is refused rather than cut to 2; the bound keeps the
        // conversion to int in range.
        if (v[k] != std::floor(v[k]) || std::fabs(v[k]) > 1e6) {
            what = "the flag line of \"reflect_path.out\" does not hold six integers";
            return false;
        }
        r.flags[k] = static_cast<int>(v[k]);
    }
    r.has_curved = true;
    out = r;
    return true;
}

}  // namespace prop
