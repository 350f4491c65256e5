/*
 * Estimates the sound loss of plenum chambers by formulas and one-third-octave tables, and the
 * insertion loss of a barrier inside a plenum. tabulated_tl needs the result of plenum_geometry in
 * its inputs and chooses its tables by whether the band lies below the cutoff frequency.
 * Separately, program_input_text writes a text of one number per line, parse_program_output reads
 * a narrow-band curve, and band_losses and octave_loss reduce such curves to bands. barrier_il
 * relies on barrier_paths for the geometry and gives 0 dB in all bands when that finds no
 * screening.
 */
#include "app/ducts/core/plenum_core.h"

#include "app/enclosures/core/inbar_core.h"
#include "app/shell/core/bands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace plenum_core {

namespace {

constexpr double kPi = 3.141592653589793;

double safe_acos(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }

double dist(const Point3 &a, const Point3 &b) {
    double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y,
           dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Sum of the angles that the directions from m to a and to b make with n.
double angle_sum(const Point3 &a, const Point3 &b, const Point3 &m, double nx, double ny, double nz) {
    double ux = a.x - m.x, uy = a.y - m.y, uz = a.z - m.z;
    double vx = b.x - m.x, vy = b.y - m.y, vz = b.z - m.z;
    double lu = std::sqrt(ux * ux + uy * uy + uz * uz), lv = std::sqrt(vx * vx + vy * vy + vz * vz);
    // n must have unit length, since only the two legs are divided by theirs; a leg of zero length
    // would divide by zero, so callers test the legs first.
    return safe_acos((ux * nx + uy * ny + uz * nz) / lu) + safe_acos((vx * nx + vy * ny + vz * nz) / lv);
}

} // namespace

const float plenum_low_coef[BANDS][2] = {
    {1.4f, 0.3f}, {1.4f, 0.3f}, {1.4f, 0.3f}, {1.4f, 0.3f}, {1.0f, 0.3f}, {1.1f, 0.3f}, {2.3f, 0.3f},
    {2.4f, 0.4f}, {2.0f, 0.4f}, {1.0f, 0.3f}, {2.2f, 0.4f}, {0.7f, 0.3f}, {0.7f, 0.2f}, {1.1f, 0.2f},
    {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f},
    {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.2f}};

#define LOW_A {0, -1, -3, -4, -6}
#define LOW_B {1, 3, 6, 10, 15}
// Decibels at 15, 22.5, 30, 37.5 and 45 degrees, the nodes that angle_correction assumes.
const float plenum_low_angle[BANDS][5] = {
    LOW_A, LOW_A, LOW_A, LOW_A, LOW_A, LOW_A, {1, 0, -2, -3, -6}, {1, 0, -2, -4, -6}, {0, -1, -2, -3, -4},
    {0, -1, -2, -3, -5}, {1, 2, 3, 5, 7}, {4, 6, 8, 10, 14}, {2, 4, 6, 9, 13}, LOW_B, LOW_B, LOW_B, LOW_B,
    LOW_B, LOW_B, LOW_B, LOW_B, LOW_B, LOW_B, LOW_B, LOW_B, LOW_B, LOW_B};
#undef LOW_A
#undef LOW_B

#define HIGH_A {1, 4, 9, 14, 20}
#define HIGH_B {0, 3, 6, 10, 15}
const float plenum_high_angle[BANDS][5] = {
    HIGH_A, HIGH_A, HIGH_A, HIGH_A, HIGH_A, HIGH_A, HIGH_A, HIGH_A, HIGH_A, HIGH_A, {2, 4, 8, 13, 19},
    {1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {0, 1, 2, 4, 5}, {1, 2, 3, 5, 7}, {1, 2, 2, 3, 3}, {1, 2, 4, 6, 9},
    {0, 2, 4, 6, 9}, {1, 1, 1, 2, 3}, {1, 2, 4, 7, 10}, {1, 2, 3, 5, 8}, {0, 2, 4, 6, 9}, {0, 2, 5, 8, 12},
    HIGH_B, HIGH_B, HIGH_B, HIGH_B};
#undef HIGH_A
#undef HIGH_B

#define CFG_A {1, 1, 0, 1, 0}
#define CFG_B {9, 13, 12, 13, 0}
const float plenum_config_corr[BANDS][5] = {
    CFG_A, CFG_A, CFG_A, CFG_A, {1, 2, 3, 7, 3}, {2, 2, 3, 9, 7}, {2, 2, 4, 12, 6}, {2, 3, 6, 12, 4},
    {3, 4, 11, 11, 2}, {4, 10, 16, 15, 3}, {5, 9, 13, 12, 1}, {6, 12, 14, 14, 2}, {8, 13, 13, 14, 1},
    CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B, CFG_B};
#undef CFG_A
#undef CFG_B

Geometry plenum_geometry(float L, float W, float H, const Point3 &in, const Point3 &out) {
    Geometry g;
    g.surface = 2.0 * (static_cast<double>(L) * W + static_cast<double>(L) * H + static_cast<double>(W) * H);
    g.volume = static_cast<double>(L) * W * H;
    g.distance = dist(in, out);
    // The angle is taken from the y axis, and the absolute value makes the order of the points
    // irrelevant: a step of 1 in x and 1 in y gives 45 degrees. Equal points have no angle and
    // yield NaN.
    g.cos_theta = std::abs(static_cast<double>(out.y) - in.y) / g.distance;
    g.theta_deg = safe_acos(g.cos_theta) * 180.0 / kPi;
    return g;
}

int directivity_divisor(float L, float H, float x_in, float z_in) {
    bool near_wall = x_in <= L / 4 || x_in >= 3 * L / 4 || z_in <= H / 4 || z_in >= 3 * H / 4;
    return near_wall ? 1 : 2;
}

float cutoff_circular(float c, float d) { return 0.586f * c / d; }

float cutoff_rectangular(float c, float w, float h) { return 0.5f * c / (h > w ? h : w); }

double wells_tl(double a_out, double cos_theta, double k, double d, double surface, double alpha) {
    // Direct share first, then the reverberant share. With a_out 0.1, cosine 1, k 2, d 1, surface
    // 10 and alpha 0.5 they are 0.0159 and 0.01, which gives 15.9 dB.
    double t = a_out * cos_theta / (k * kPi * d * d);
    // An alpha above 1 would make this share negative, so it is dropped from 1 on; alpha must be
    // above 0.
    if (alpha < 1)
        t += a_out * (1 - alpha) / (surface * alpha);
    return -10.0 * std::log10(t);
}

double plenum_estimate(double d, double a_out, double surface, double alpha, double theta_deg) {
    return wells_tl(a_out, std::cos(theta_deg * kPi / 180.0), 2.0, d, surface, alpha);
}

double angle_correction(double theta, const float t[5]) {
    if (theta < 15)
        return theta * t[0] / 15.0;
    // Nodes lie 7.5 degrees apart. For 26.25 degrees and 1, 4, 9, 14, 20 the second segment gives
    // 4 + 3.75 * 5 / 7.5 = 6.5; beyond 45 degrees the last segment is extended.
    int seg = theta < 22.5 ? 0 : theta < 30 ? 1 : theta < 37.5 ? 2 : 3;
    return t[seg] + (theta - (15.0 + 7.5 * seg)) * (t[seg + 1] - t[seg]) / 7.5;
}

double tabulated_tl(const TabulatedInputs &t, int i, double alpha, bool &low) {
    low = third_centre[i] < t.f_c;
    if (low) {
        // The volume as the single-precision controls give it: 1 x 1 x 1.4 m is 1.4 m3 exactly.
        double coef = plenum_low_coef[i][static_cast<float>(t.g.volume) < 1.4f ? 0 : 1];
        return coef * t.g.surface + angle_correction(t.g.theta_deg, plenum_low_angle[i]) +
               plenum_config_corr[i][t.config];
    }
    // Same two shares as in wells_tl but without the cosine, since the angle enters through the
    // table. x = 0.01 gives 18.3 dB before the correction.
    double x = t.a_out / (t.k * kPi * t.g.distance * t.g.distance);
    if (alpha < 1)
        x += t.a_out * (1 - alpha) / (t.g.surface * alpha);
    return 3.505 * std::pow(x, -0.359) + angle_correction(t.g.theta_deg, plenum_high_angle[i]);
}

std::string program_input_text(const ProgramInputs &p) {
    std::string s;
    char buf[64];
    auto i = [&](int v) {
        std::snprintf(buf, sizeof buf, "%d\n", v);
        s += buf;
    };
    auto r = [&](double v) {
        std::snprintf(buf, sizeof buf, "%f\n", v);
        s += buf;
    };
    // The code decides the layout: 1 and 3 add a second dimension per opening, codes from 2 on
    // write opening positions, and lower ones end with resistance, reactance and orders. Codes 0
    // and 2 make 15 lines, 1 and 3 make 17.
    bool rect = p.code == 1 || p.code == 3;
    i(p.code);
    i(p.points);
    r(p.L);
    r(p.H);
    r(p.W);
    r(p.in_a);
    if (rect)
        r(p.in_b);
    r(p.out_a);
    if (rect)
        r(p.out_b);
    if (p.code >= 2) {
        r(p.x_in);
        r(p.z_in);
        r(p.x_out);
        r(p.z_out);
    }
    r(25.0);
    r(10000.0);
    r(p.rho);
    r(p.c);
    if (p.code < 2) {
        r(p.resistance);
        r(p.reactance);
        i(p.orders_l);
        i(p.orders_h);
    }
    return s;
}

bool parse_program_output(const std::string &text, int n, float *f, float *second, float *tl, int &over) {
    over = -1;
    const char *p = text.c_str();
    const char *end = p + text.size();
    float *dest[3] = {f, second, tl};
    for (int k = 0; k < 3 * n; ++k) {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p >= end)
            return false;
        char *stop = nullptr;
        errno = 0;
        double v = std::strtod(p, &stop);
        if (stop == p || errno == ERANGE || !std::isfinite(v) || std::abs(v) > 3.4e38 ||
            (stop < end && !std::isspace(static_cast<unsigned char>(*stop))))
            return false;
        p = stop;
        dest[k % 3][k / 3] = static_cast<float>(v);
    }
    // A loss above 300 dB does not fail the read; over keeps the first such row for the caller, or
    // -1.
    for (int k = 0; k < n; ++k)
        if (tl[k] > 300.0f) {
            over = k;
            break;
        }
    return true;
}

void band_losses(const float *f, const float *tl, int n, float out[BANDS]) {
    for (int i = 0; i < BANDS; ++i) {
        double sum = 0;
        int count = 0;
        for (int k = 0; k < n; ++k)
            if (f[k] > third_edge[i] && f[k] <= third_edge[i + 1]) {
                sum += std::pow(10.0, -tl[k] / 10.0);
                ++count;
            }
        out[i] = count == 0 || sum == 0 ? 0.0f : static_cast<float>(-10.0 * std::log10(sum / count));
    }
}

float octave_loss(const float t[BANDS], int k) {
    double s = 0;
    for (int j = 3 * k; j < 3 * k + 3; ++j)
        s += std::pow(10.0, -t[j] / 10.0);
    return static_cast<float>(-10.0 * std::log10(s / 3.0));
}

// Each early return leaves valid false with the fields filled so far, so callers must test valid
// before using the lengths.
BarrierPaths barrier_paths(const BarrierInputs &b) {
    BarrierPaths out;
    inbar_core::InbarInputs room;
    room.room_length = b.L;
    room.room_width = b.W;
    room.room_height = b.H;
    room.end1 = {b.end1.x, b.end1.y, b.end1.z};
    room.end2 = {b.end2.x, b.end2.y, b.end2.z};
    inbar_core::InbarAreas a;
    if (inbar_core::inbar_areas(room, a) != inbar_core::INBAR_OK)
        return out;
    out.open_area = a.open_area;
    out.barrier_area = a.barrier_area;
    out.surface = a.room_surface;
    // A line that misses the plan has no sides to split the plenum into.
    const Point3 &p1 = b.end1, &p2 = b.end2;
    if (p1.x == p2.x) {
        if (p1.x < 0 || p1.x > b.L || p1.y == p2.y)
            return out;
    } else {
        // The line's y at both ends of the plan, x = 0 and x = L. Both below 0 or both above W
        // means it passes beside the plan, as 3 and 2.5 do for W = 2.
        double y0 = p1.y + (0.0 - p1.x) * (static_cast<double>(p2.y) - p1.y) / (static_cast<double>(p2.x) - p1.x);
        double yl = p1.y + (b.L - p1.x) * (static_cast<double>(p2.y) - p1.y) / (static_cast<double>(p2.x) - p1.x);
        if ((y0 < 0 && yl < 0) || (y0 > b.W && yl > b.W))
            return out;
    }
    if (!(a.open_area > 0))
        return out;
    int s_in = inbar_core::side_of(room, b.in.x, b.in.y), s_out = inbar_core::side_of(room, b.out.x, b.out.y);
    if (s_in == s_out)
        return out;
    out.surface_in = s_in == 1 ? a.plus_surface : a.minus_surface;
    out.surface_out = s_out == 1 ? a.plus_surface : a.minus_surface;
    out.r = static_cast<float>(dist(b.in, b.out));

    // Over the top edge.
    Point3 m;
    findlms(b.in.x, b.in.y, b.in.z, b.out.x, b.out.y, b.out.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, &m.x, &m.y, &m.z);
    out.top[0] = static_cast<float>(dist(b.in, m));
    out.top[1] = static_cast<float>(dist(b.out, m));
    // A leg of length 0 (an opening on the edge) gives no direction: nothing is screened.
    if (!(out.top[0] > 0 && out.top[1] > 0 && out.r > 0))
        return out;
    // Angles are measured from straight down: a sum above 180 degrees means the straight line
    // between the openings clears the edge. The 0.1 rad, about 6 degrees, lets near-grazing lines
    // still count as screened.
    if (angle_sum(b.in, b.out, m, 0, 0, -1) - 0.1 > kPi)
        return out;
    // Around each vertical end, at the height where the straight plan path would pass it.
    const Point3 *ends[2] = {&p1, &p2};
    float *legs[2] = {out.end1, out.end2};
    for (int k = 0; k < 2; ++k) {
        const Point3 &e = *ends[k], &other = *ends[1 - k];
        double rho_in = std::hypot(static_cast<double>(b.in.x) - e.x, static_cast<double>(b.in.y) - e.y);
        double rho_out = std::hypot(static_cast<double>(b.out.x) - e.x, static_cast<double>(b.out.y) - e.y);
        // The height follows the plan distances: 1 m and 3 m with z of 1 and 2 give 1.25.
        Point3 q{e.x, e.y, static_cast<float>(b.in.z + rho_in * (b.out.z - b.in.z) / (rho_in + rho_out))};
        legs[k][0] = static_cast<float>(dist(b.in, q));
        legs[k][1] = static_cast<float>(dist(b.out, q));
        double ex = static_cast<double>(other.x) - e.x, ey = static_cast<double>(other.y) - e.y;
        double len = std::hypot(ex, ey);
        if (!(legs[k][0] > 0 && legs[k][1] > 0 && len > 0))
            return out;
        // Same test turned sideways, with the unit vector along the barrier towards its other end.
        if (angle_sum(b.in, b.out, q, ex / len, ey / len, 0) - 0.1 > kPi)
            return out;
    }
    out.valid = true;
    return out;
}

void barrier_il(const BarrierInputs &b, float c, float il[BANDS]) {
    BarrierPaths p = barrier_paths(b);
    for (int i = 0; i < BANDS; ++i) {
        if (!p.valid) {
            il[i] = 0;
            continue;
        }
        double lambda = c / third_centre[i];
        double so = p.open_area, sb = p.barrier_area;
        // Share of the energy on this side that leaves through the open area rather than being
        // absorbed: 1 m2 open against 3 m2 of absorption gives 0.25.
        double k1 = so / (so + p.surface_in * b.alpha[i] + sb * b.alpha_b[i]);
        double k2 = so / (so + p.surface_out * b.alpha[i] + sb * b.alpha_b[i]);
        // Fresnel numbers: the detour over an edge in half wavelengths, so 0.1 m at a wavelength
        // of 0.4 m gives 0.5.
        double nt = 2 / lambda * (p.top[0] + p.top[1] - p.r);
        double n1 = 2 / lambda * (p.end1[0] + p.end1[1] - p.r);
        double n2 = 2 / lambda * (p.end2[0] + p.end2[1] - p.r);
        // Without any detour each term is 1/3 and d is 1, so the direct sound would pass
        // undiminished; longer detours or shorter waves lower it.
        double d = 1 / (3 + 10 * nt) + 1 / (3 + 10 * n1) + 1 / (3 + 10 * n2);
        double direct = 1 / (4 * kPi * static_cast<double>(p.r) * p.r);
        double kk = k1 * k2;
        // Level without the barrier minus level with it, each the sum of direct and reverberant
        // parts.
        il[i] = static_cast<float>(10 * std::log10(direct + 4 / (p.surface * b.alpha[i])) -
                                   10 * std::log10(direct * d + 4 * kk / (so * (1 - kk))));
    }
}

} // namespace plenum_core
