/*
 * Computes road and rail traffic noise by four independent methods: CNOSSOS-EU, CoRTN, FHWA and
 * CRN. cnossos and rail run a whole calculation from one input structure, while the CoRTN and FHWA
 * parts are small steps for the caller to combine, with corrections passed on as decibels. Outside
 * cnossos, a flow or train count of zero or less gives NaN, and the averages over hours skip such
 * entries. cnossos marks an absent flow with a very low finite level instead, so that its energy
 * sums still work.
 */
#include "app/equipment/core/traffic_core.h"

#include "app/equipment/core/overall.h"

#include <algorithm>
#include <cmath>

namespace traffic_core {

namespace {

constexpr double kPi = 3.141592653589793;

double lg(double x) {
    return std::log10(x);
}

// Adds two levels as energies, so equal levels give 3 dB more and a far lower one changes almost
// nothing.
double esum(double a, double b) {
    return 10 * lg(std::pow(10.0, a / 10) + std::pow(10.0, b / 10));
}

// ---- CNOSSOS-EU coefficients (Directive (EU) 2015/996), 63 Hz to 8 kHz ----
constexpr double kAP[5][8] = {
    {94.5, 89.2, 88.0, 85.9, 84.2, 86.9, 83.3, 76.1},   {101.0, 96.5, 98.8, 96.8, 98.6, 95.2, 88.8, 82.7},
    {104.4, 100.6, 101.7, 101.0, 100.1, 95.9, 91.3, 85.3}, {88.0, 87.5, 89.5, 93.7, 96.6, 98.8, 93.9, 88.7},
    {95.0, 97.2, 92.7, 92.9, 94.7, 93.2, 90.1, 86.5},
};
constexpr double kBP[5][8] = {
    {-1.3, 7.2, 7.7, 8.0, 8.0, 8.0, 8.0, 8.0},   {-1.9, 4.7, 6.4, 6.5, 6.5, 6.5, 6.5, 6.5},
    {0.0, 3.0, 4.6, 5.0, 5.0, 5.0, 5.0, 5.0},    {4.2, 7.4, 9.8, 11.6, 15.7, 18.9, 20.3, 20.6},
    {3.2, 5.9, 11.9, 11.6, 11.5, 12.6, 11.1, 12.0},
};
constexpr double kAR[3][8] = {{79.7, 85.7, 84.5, 90.2, 97.3, 93.9, 84.1, 74.3},
                              {84.0, 88.7, 91.5, 96.7, 97.4, 90.9, 83.8, 80.5},
                              {87.0, 91.7, 94.1, 100.7, 100.8, 94.3, 87.1, 82.5}};
constexpr double kBR[3][8] = {{30.0, 41.5, 38.9, 25.7, 32.5, 37.2, 39.0, 40.0},
                              {30.0, 35.8, 32.6, 23.8, 30.1, 36.2, 38.3, 40.1},
                              {30.0, 33.5, 31.3, 25.4, 31.8, 37.1, 38.6, 40.6}};
// crossings [category 1 to 3][lights, roundabout]
constexpr double kCP[3][2] = {{5.5, 3.1}, {9.0, 6.7}, {9.0, 6.7}};
constexpr double kCR[3][2] = {{-4.5, -4.4}, {-4.0, -2.3}, {-4.0, -2.3}};
// The first three bands have zero coefficients, so studs leave them unchanged whatever the share.
constexpr double kStudA[8] = {0, 0, 0, 2.6, 2.9, 1.5, 2.3, 9.2};
constexpr double kStudB[8] = {0, 0, 0, -3.1, -6.4, -14.0, -22.4, -11.4};
constexpr double kTempK[kCategories] = {0.08, 0.04, 0.04, 0, 0, 0.08};

struct SurfaceRow {
    double alpha[8];
    double beta;
};
// Stands in for a surface without effect and for categories that take no surface correction.
constexpr SurfaceRow kZero = {{0, 0, 0, 0, 0, 0, 0, 0}, 0};
// Row 3 s + category (0 to 2) of surface s.
constexpr SurfaceRow kSurface[3 * kSurfaces] = {
    {{0.5, 3.3, 2.4, 3.2, -1.3, -3.5, -2.6, 0.5}, -6.5},
    {{0.9, 1.4, 1.8, -0.4, -5.2, -4.6, -3.0, -1.4}, 0.2},
    {{0.9, 1.4, 1.8, -0.4, -5.2, -4.6, -3.0, -1.4}, 0.2},
    {{0.4, 2.4, 0.2, -3.1, -4.2, -6.3, -4.8, -2.0}, -3.0},
    {{0.4, 0.2, -0.7, -5.4, -6.3, -6.3, -4.7, -3.7}, 4.7},
    {{0.4, 0.2, -0.7, -5.4, -6.3, -6.3, -4.7, -3.7}, 4.7},
    {{-1.0, 1.7, -1.5, -5.3, -6.3, -8.5, -5.3, -2.4}, -0.1},
    {{1.0, 0.1, -1.8, -5.9, -6.1, -6.7, -4.8, -3.8}, -0.8},
    {{1.0, 0.1, -1.8, -5.9, -6.1, -6.7, -4.8, -3.8}, -0.8},
    {{1.1, -1.0, 0.2, 1.3, -1.9, -2.8, -2.1, -1.4}, -1.0},
    kZero,
    kZero,
    {{0.3, 0, 0, -0.1, -0.7, -1.3, -0.8, -0.8}, -1.0},
    kZero,
    kZero,
    {{1.1, -0.4, 1.3, 2.2, 2.5, 0.8, -0.2, -0.1}, 1.4},
    {{0, 1.1, 0.4, -0.3, -0.2, -0.7, -1.1, -1.0}, 4.4},
    {{0, 1.1, 0.4, -0.3, -0.2, -0.7, -1.1, -1.0}, 4.4},
    {{-0.2, -0.7, 0.6, 1.0, 1.0, -1.5, -2.0, -1.8}, 1.0},
    {{-0.3, 1.0, -1.7, -1.2, -1.6, -2.4, -1.7, -1.7}, -6.6},
    {{-0.3, 1.0, -1.7, -1.2, -1.6, -2.4, -1.7, -1.7}, -6.6},
    {{1.1, -0.5, 2.7, 2.1, 1.6, 2.7, 1.3, -0.4}, 7.7},
    {{0, 3.3, 2.4, 1.9, 2.0, 1.2, 0.1, 0}, 3.7},
    {{0, 3.3, 2.4, 1.9, 2.0, 1.2, 0.1, 0}, 3.7},
    {{1.1, 1.0, 2.6, 4.0, 4.0, 0.1, -1.0, -0.8}, -0.2},
    {{0, 2.0, 1.8, 1.0, -0.7, -2.1, -1.9, -1.7}, 1.7},
    {{0, 2.0, 1.8, 1.0, -0.7, -2.1, -1.9, -1.7}, 1.7},
    {{8.3, 8.7, 7.8, 5.0, 3.0, -0.7, 0.8, 1.8}, 2.5},
    {{8.3, 8.7, 7.8, 5.0, 3.0, -0.7, 0.8, 1.8}, 2.5},
    {{8.3, 8.7, 7.8, 5.0, 3.0, -0.7, 0.8, 1.8}, 2.5},
    {{12.3, 11.9, 9.7, 7.1, 7.1, 2.8, 4.7, 4.5}, 2.9},
    {{12.3, 11.9, 9.7, 7.1, 7.1, 2.8, 4.7, 4.5}, 2.9},
    {{12.3, 11.9, 9.7, 7.1, 7.1, 2.8, 4.7, 4.5}, 2.9},
    {{7.8, 6.3, 5.2, 2.8, -1.9, -6.0, -3.0, -0.1}, -1.7},
    {{0.2, 0.7, 0.7, 1.1, 1.8, 1.2, 1.1, 0.2}, 0},
    {{0.2, 0.7, 0.7, 1.1, 1.8, 1.2, 1.1, 0.2}, 0},
    {{1.1, 0.1, -0.7, -1.3, -3.1, -4.9, -3.5, -1.5}, -2.5},
    {{1.6, 1.3, 0.9, -0.4, -1.8, -2.1, -0.7, -0.2}, 0.5},
    {{1.6, 1.3, 0.9, -0.4, -1.8, -2.1, -0.7, -0.2}, 0.5},
    {{0.4, -1.3, -1.3, -0.4, -5.0, -7.1, -4.9, -3.3}, -1.5},
    {{1.6, 1.3, 0.9, -0.4, -1.8, -2.1, -0.7, -0.2}, 0.5},
    {{1.6, 1.3, 0.9, -0.4, -1.8, -2.1, -0.7, -0.2}, 0.5},
};

}  // namespace

double cnossos_gradient(int category, double s, double v) {
    switch (category) {
    // Slopes from -6 to 2 percent add nothing. A 5 percent climb at 100 km/h adds (5 - 2) / 1.5 =
    // 2 dB, while a descent of 8 percent adds 2 dB at any speed.
    case 0:
        if (s < -6)
            return min_zol(12, static_cast<float>(-s)) - 6;
        if (s <= 2)
            return 0;
        return (min_zol(12, static_cast<float>(s)) - 2) / 1.5 * v / 100;
    // Here any climb counts from zero on, and a descent counts beyond 4 percent with a speed term
    // that is zero at 20 km/h. Category 2 has the same limits with steeper factors and 10 km/h in
    // place of 20.
    case 1:
        if (s < -4)
            return (min_zol(12, static_cast<float>(-s)) - 4) / 0.7 * (v - 20) / 100;
        if (s <= 0)
            return 0;
        return min_zol(12, static_cast<float>(s)) * v / 100;
    case 2:
        if (s < -4)
            return (min_zol(12, static_cast<float>(-s)) - 4) / 0.5 * (v - 10) / 100;
        if (s <= 0)
            return 0;
        return min_zol(12, static_cast<float>(s)) / 0.8 * v / 100;
    default:
        return 0;
    }
}

CnossosResult cnossos(const CnossosInput& in) {
    CnossosResult r;
    const int s = std::clamp(in.surface, 0, kSurfaces - 1);
    // The crossing weight falls linearly from 1 at the crossing to 0 at 100 m. The absolute value
    // makes both sides of the crossing equal, and the lower limit stops distant crossings from
    // reversing the correction.
    const double g1 = in.lights ? std::max(1 - std::fabs(in.lights_distance) / 100, 0.0) : 0;
    const double g2 = in.roundabout ? std::max(1 - std::fabs(in.roundabout_distance) / 100, 0.0) : 0;
    double total_e[8] = {};
    for (int c = 0; c < kCategories; ++c) {
        const double v = in.speed[c], q = in.flow[c];
        // Vehicles per metre of road as a level: 1000 an hour at 50 km/h give 10 lg(0.02) = -17
        // dB. The -1000 removes an empty category from the energy sum yet stays finite.
        r.flow_term[c] = q > 0 && v > 0 ? 10 * lg(q / (1000 * v)) : -1000;
        const int like = c == 5 ? 0 : c;  // the sixth category rolls like category 1
        const SurfaceRow& row = like <= 2 ? kSurface[3 * s + like] : kZero;
        double stud[8] = {};
        if (c == 0 || c == 5) {
            // Share of studded vehicles averaged over a year: 0.3 during 4 of 12 months gives p =
            // 0.1.
            double p = in.stud_a[c] * in.stud_b[c] / 12;
            // The stud formula is held at its end values outside 50 to 90 km/h; the other speed
            // terms use v itself.
            double vs = std::clamp(v, 50.0, 90.0);
            for (int i = 0; i < 8; ++i) {
                double dl = kStudA[i] + kStudB[i] * lg(vs / 70);
                // Mixes vehicles with and without studs by energy. In the last band at 70 km/h dl
                // is 9.2 dB, so p = 0.1 raises the mean by 2.4 dB.
                stud[i] = 10 * lg((1 - p) + p * std::pow(10.0, dl / 10));
            }
        }
        for (int i = 0; i < 8; ++i) {
            double lp = 0, lr = 0;  // a category without such noise keeps 0 dB
            if (c <= 4) {
                lp = kAP[c][i] + kBP[c][i] * (v - 70) / 70;
                if (c <= 2)
                    lp += std::min(row.alpha[i], 0.0) + kCP[c][0] * g1 + kCP[c][1] * g2 +
                          cnossos_gradient(c, in.gradient, v);
            }
            if (like <= 2 && c != 3 && c != 4) {
                // Both speed terms vanish at the 70 km/h reference. Air colder than 20 degrees
                // raises the level, by 0.8 dB at 10 degrees for the first category.
                lr = kAR[like][i] + kBR[like][i] * lg(v / 70) + row.alpha[i] + row.beta * lg(v / 70) + stud[i] +
                     kCR[like][0] * g1 + kCR[like][1] * g2 + kTempK[c] * (20 - in.temperature);
            }
            r.propulsion[c][i] = lp;
            r.rolling[c][i] = lr;
            r.vehicle[c][i] = esum(lp, lr);
            r.line[c][i] = r.vehicle[c][i] + r.flow_term[c];
            // A speed of 0 makes lg(v/70) infinite and can leave NaN in the band. Skipping it
            // keeps one category from spoiling the total of the others.
            if (std::isfinite(r.line[c][i]))
                total_e[i] += std::pow(10.0, r.line[c][i] / 10);
        }
    }
    float t[8];
    for (int i = 0; i < 8; ++i) {
        r.total[i] = 10 * lg(total_e[i]);
        t[i] = static_cast<float>(r.total[i]);
    }
    r.total_a = splest_overall_63_8k(t);
    return r;
}

// ---- CoRTN ----

double cortn_barrier(double delta, bool shadow) {
    // delta must be positive, which cortn_corrections ensures. In the shadow zone the polynomial
    // covers path differences from 1 mm to about 15.8 m, with -5 and -30 dB beyond. In the lit
    // zone the effect ends at 1 m.
    double x = lg(delta);
    if (shadow) {
        if (x < -3)
            return -5;
        if (x > 1.2)
            return -30;
        return -15.4 - 8.26 * x - 2.787 * x * x - 0.831 * std::pow(x, 3) - 0.198 * std::pow(x, 4) +
               0.1539 * std::pow(x, 5) + 0.12248 * std::pow(x, 6) + 0.02175 * std::pow(x, 7);
    }
    if (x < -4)
        return -5;
    if (x > 0)
        return 0;
    return 0.109 * x - 0.815 * x * x + 0.479 * std::pow(x, 3) + 0.3284 * std::pow(x, 4) + 0.04385 * std::pow(x, 5);
}

CortnCorrections cortn_corrections(const CortnInput& in) {
    CortnCorrections c;
    c.gradient = in.gradient_factor * in.gradient;
    // 999999 is a marker that selects the formula; any other value is taken as the correction in
    // dB.
    c.surface = in.surface == 999999 ? 4 - 0.03 * in.heavy / 100 : in.surface;
    const double d = in.distance, h = in.height, fraction = in.ground / 100;
    // The source line lies 3.5 m beyond the measured distance and 0.5 m above the ground. At 10 m
    // and a height of 0.5 m the slant is 13.5 m, so the distance term is 0 dB.
    c.slant = std::sqrt((d + 3.5) * (d + 3.5) + (h - 0.5) * (h - 0.5));
    c.distance = -10 * lg(c.slant / 13.5);
    // The mean propagation height (h + 0.5)/2 reaches (d + 5)/6 where the ground ceases to count.
    if (h >= (d + 5) / 3 - 0.5)
        c.ground = 0;
    else if (h <= 1)
        c.ground = 5.2 * fraction * lg(3 / (d + 3.5));
    else
        c.ground = 5.2 * fraction * lg(3 * h / (d + 3.5));
    // A detour no longer than the direct path would put zero or less into the logarithm, so a
    // difference of 0.1 mm is the minimum.
    c.over = in.over <= in.direct ? in.direct + 0.0001 : in.over;
    c.barrier = cortn_barrier(c.over - in.direct, in.shadow);
    c.view = 10 * lg(in.view / 180);
    c.reflection = 2.5 * in.reflections[0] + 2.5 * in.reflections[1] + 1.5 * in.reflections[2];
    // Ground and barrier do not add up; the more negative of the two is used.
    double screen = c.barrier < c.ground ? c.barrier : c.ground;
    c.total = c.gradient + c.surface + c.distance + screen + c.view + c.reflection;
    return c;
}

double cortn_speed_heavy(double v, double p) {
    // Close to zero at 75 km/h without heavy vehicles: 33 lg(121.67) = 68.8. Both fractions need v
    // above 0.
    return 33 * lg(v + 40 + 500 / v) + 10 * lg(1 + 5 * p / v) - 68.8;
}

double cortn_l10_18h(double flow, double v, double p, double c) {
    return flow > 0 ? 29.1 + 10 * lg(flow) + cortn_speed_heavy(v, p) + c : std::nan("");
}

double cortn_l10_hour(double flow, double v, double p, double c) {
    return flow > 0 ? 42.2 + 10 * lg(flow) + cortn_speed_heavy(v, p) + c : std::nan("");
}

double cortn_mean(const double* l10, int n) {
    double e = 0;
    for (int i = 0; i < n; ++i)
        if (std::isfinite(l10[i]))
            e += std::pow(10.0, l10[i] / 10);
    // The divisor is n, not the number of finite entries, so a missing hour counts as silent: 70
    // dB and NaN average to 67 dB.
    return e > 0 ? 10 * lg(e / n) : std::nan("");
}

// ---- FHWA ----

FhwaDistance fhwa_distance(double distance, double angle, double d1, double d2) {
    FhwaDistance r;
    // Nearly in line with the road both the distance and the angle approach zero, and the ordinary
    // formula breaks down. This branch works from the distances to the segment's two ends.
    r.end_on = distance < 0.3 && angle < 20;
    if (r.end_on) {
        // Zero or equal ends would give a division by zero or lg(0), so they are moved apart
        // slightly. The values actually used are returned in the result.
        if (d1 == 0)
            d1 = 0.01;
        if (d2 == 0)
            d2 = 0.01;
        if (d2 == d1)
            d2 = d1 + 0.001;
        r.d1 = d1;
        r.d2 = d2;
        // The limit of the finite-segment adjustment 10 lg((15/D)(phi/pi)) as D goes to 0
        // with the segment's ends at d1 and d2: phi D -> |d1 - d2| D^2 / (d1 d2).
        r.adjustment = 10 * lg((15 / kPi) * std::fabs(d1 - d2) / (d1 * d2));
    } else {
        // Zero for 15 m and a full 180 degrees; half the angle costs 3 dB.
        r.adjustment = 10 * lg((15 / distance) * (angle / 180));
    }
    return r;
}

// 10 lg(N pi D0 / (S T)) with D0 = 15 m, N vehicles an hour, S in km/h and T = 1 h:
// 10 lg(N/S) - 13.27, not the round 13.2.
double fhwa_flow(double volume, double speed) {
    return volume > 0 ? 10 * lg(volume * kPi * 15 / (1000 * speed)) : std::nan("");
}

FhwaDay fhwa_day(const double* h) {
    double ldn = 0, cnel = 0, all = 0;
    for (int i = 0; i < 24; ++i) {
        if (!std::isfinite(h[i]))
            continue;
        double e = std::pow(10.0, h[i] / 10);
        // Index 0 is the hour from midnight, so night covers nine hours, 22 to 6. The factor 10 is
        // a penalty of 10 dB.
        bool night = i <= 6 || i >= 22;
        ldn += night ? 10 * e : e;
        // Hours 19 to 21 count threefold, or 4.8 dB, in CNEL alone. A constant level all day
        // yields 6.4 dB more for Ldn and 6.7 dB more for CNEL.
        cnel += night ? 10 * e : (i >= 19 ? 3 * e : e);
        all += e;
    }
    FhwaDay d;
    // Skipped hours still count in the divisor of 24, so they act as silence. NaN appears when no
    // hour is finite.
    d.ldn = all > 0 ? 10 * lg(ldn / 24) : std::nan("");
    d.cnel = all > 0 ? 10 * lg(cnel / 24) : std::nan("");
    d.l24 = all > 0 ? 10 * lg(all / 24) : std::nan("");
    return d;
}

// ---- CRN ----

bool rail_type_correction(bool locomotive, int type, double& c) {
    static const double kCoaches[13] = {0, 10.8, 14.8, 11.3, 8.4, 7.0, 6.0, 15.8, 14.9, 12.0, 15.0, 8.0, 7.5};
    static const double kLocomotives[9] = {0, 14.8, 16.6, 18.0, 0, -5.0, 14.8, 17.2, -7.4};
    // Entry 0 is a placeholder, so types start at 1. On false `c` keeps its previous value.
    if (type < 1 || type > (locomotive ? 8 : 12))
        return false;
    c = locomotive ? kLocomotives[type] : kCoaches[type];
    return true;
}

bool rail_rolling(bool locomotive, int type) {
    if (!locomotive)
        return true;
    // Steady-speed diesels, electric locomotives and Eurostar rolling noise rise with speed;
    // diesels under full power, Eurostar fans and self-defined locomotives keep the
    // traction form.
    return type == 1 || type == 2 || type == 3 || type == 6 || type == 7;
}

double rail_ground(double h, double d, double p) {
    if (d >= 10 && d <= 25)
        return 0;
    if (h <= 1)
        return -3 * p * lg(d / 25);
    // The factor 0.6 (6 - h) is 3 at h = 1 and 0 at h = 6, so the correction runs into its
    // neighbours without a jump.
    if (h <= 6)
        return -0.6 * p * (6 - h) * lg(d / 25);
    return 0;
}

double rail_screening(double delta, bool shadow) {
    // The zones meet at about -5.5 dB when delta is 0. The shadow curve reaches -21 dB at 2.5 m
    // and the lit one about 0 at 0.4 m, where the constants take over.
    if (shadow)
        return delta <= 2.5 ? -7.75 * lg(203 * delta + 5.2) : -21;
    return delta <= 0.4 ? 2.14 * lg(delta + 0.001) + 0.88 : 0;
}

RailResult rail(const RailInput& in) {
    RailResult r;
    const double v = in.speed;
    // Rolling noise rises by 20 lg v and traction noise falls by 10 lg v. At 100 km/h they give
    // 71.2 and 92.6 dB before the correction.
    r.vehicle_sel = rail_rolling(in.locomotive, in.type) ? 31.2 + 20 * lg(v) + in.correction
                                                         : 112.6 - 10 * lg(v) + in.correction;
    r.train_sel = r.vehicle_sel + 10 * lg(in.vehicles) + in.track;
    r.mean_height = (in.height1 + in.height2) / 2;
    const double dh = in.height1 - in.height2;
    r.slant = std::sqrt(in.distance * in.distance + dh * dh);
    r.distance = -10 * lg(r.slant / 25);
    // Zero at a slant of 25 m, like the distance term, so both are relative to that reference.
    r.air = 0.2 - 0.008 * r.slant;
    r.ground = rail_ground(r.mean_height, in.distance, in.absorbent);
    r.over = in.over <= in.direct ? in.direct + 0.0001 : in.over;
    r.screening = rail_screening(r.over - in.direct, in.shadow);
    const double phi = in.track_angle * kPi / 180, theta = in.view * kPi / 180;
    // Locomotive type 8 also takes the traction form in rail_rolling but keeps the general view
    // formula.
    bool full_power = in.locomotive && (in.type == 4 || in.type == 5);
    // With phi at 90 degrees and a view of 180 both forms come to about 0 dB: sin 90 * sin 90 = 1,
    // and 10 lg(pi) - 5 = -0.03.
    r.view = full_power ? 10 * lg(std::sin(phi) * std::sin(theta / 2))
                        : 10 * lg(theta - std::sin(theta) * std::cos(2 * phi)) - 5;
    r.reflections = 2.5 * in.reflections[0] + 2.5 * in.reflections[1] + 1.5 * in.reflections[2];
    r.screens = -1.5 * in.screens;
    // CRN uses whichever of the ground and the screening correction attenuates more; they do
    // not add, and a barrier must be able to reach the total.
    r.total = r.distance + r.air + std::min(r.ground, r.screening) + r.view + r.reflections + r.screens;
    r.receiver_sel = r.train_sel + r.total;
    // 43.3 is 10 lg of the 21600 seconds in six hours, and 48.1 below that of the 64800 in
    // eighteen, so event levels become period averages.
    r.night = in.night_trains > 0 ? r.receiver_sel + 10 * lg(in.night_trains) - 43.3 : std::nan("");
    r.day = in.day_trains > 0 ? r.receiver_sel + 10 * lg(in.day_trains) - 48.1 : std::nan("");
    return r;
}

}  // namespace traffic_core
