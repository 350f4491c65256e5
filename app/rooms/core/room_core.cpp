/*
 * Turns room dimensions, absorption and measured levels into reverberation times, sound levels and
 * direct and reflected energy. Most functions are independent closed formulas in double precision.
 * The image series for flat and long rooms add groups of reflections until settled() accepts the
 * sum, and leave the group count in file-level counters to be read after the call. The diffuse
 * long rooms instead integrate with qtrap, whose one-variable integrands read their parameters
 * from a thread-local record that must be filled first. NaN marks an unknown room case or a series
 * that hit its cap.
 */
#include "app/rooms/core/room_core.h"

#include "app/shell/core/decay.h"
#include "app/shell/core/numerics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace room {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Largest relative change that lets a series stop. The negated comparison in settled() also
// accepts NaN, so a sum that stays 0 (rho = 0) ends at the second group with 0 instead of running
// to the cap.
constexpr double kSeriesTolerance = 1e-6;
// Bounds of the image series: far beyond what a convergent series needs (a long room at
// rho = 0.995 stops after about 1300 shells), reached only by a series that never settles.
constexpr int kMaxFlatTerms = 1000000;
// Lower than the other caps because shell n costs 2n + 1 terms: 4000 shells are already about 16
// million.
constexpr int kMaxLongShells = 4000;
constexpr int kMaxLongTerms = 1000000;

// Set by flat case 1 only; the other flat cases leave the previous count standing.
int g_flat_terms = 0;
// Zeroed by every long_room_terms call, so the integrated cases 3 and 4 report 0.
int g_long_groups = 0;

// The stopping rule of the series: after a group from the second on, stop unless the sum
// changed by more than the tolerance relative to the new sum.
bool settled(double sum, double previous) { return !((sum - previous) / sum > kSeriesTolerance); }

// Rows follow the first coordinate and columns the second, and the table is not symmetric: (0.1,
// 0.9) gives 0.304 but (0.9, 0.1) gives 0.507.
const float kFitting[5][5] = {
    {0.078f, 0.133f, 0.190f, 0.247f, 0.304f}, {0.184f, 0.253f, 0.324f, 0.399f, 0.476f},
    {0.291f, 0.376f, 0.467f, 0.566f, 0.675f}, {0.398f, 0.502f, 0.619f, 0.754f, 0.916f},
    {0.507f, 0.634f, 0.784f, 0.973f, 1.244f},
};
const float kNodes[5] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};

// The node a coordinate equals exactly (-1 if none), else its bracketing nodes.
int node_of(float v) {
    // Exact float comparison works because callers narrow to float first: a double 0.3 becomes the
    // same value as 0.3f.
    for (int i = 0; i < 5; ++i)
        if (v == kNodes[i]) return i;
    return -1;
}
// Works on the scaled coordinate u = (v - 0.1) / 0.2, which runs from 0 to 4 over the table.
// Outside it the edge pair is kept, so the caller extrapolates: v = 0.95 gives u = 4.25, nodes 3
// and 4 and a weight of 1.25.
void bracket(float u, int& lo, int& hi) {
    if (u < 0.0f) {
        lo = 0;
        hi = 1;
    } else if (u > 4.0f) {
        lo = 3;
        hi = 4;
    } else {
        lo = static_cast<int>(std::floor(u));
        hi = static_cast<int>(std::ceil(u));
    }
}

// What the integrands of the diffuse long rooms read (qtrap takes one variable only).
struct LongState {
    float rho = 0, x = 0, a = 1, d = 1;
};
// One record per thread, so concurrent calls do not overwrite each other's parameters during an
// integration.
thread_local LongState g_long;

// Case 3: cos(t x / a) e^-t / (1 - rho t K1(t)).
float func_7_107(float t) {
    const LongState& s = g_long;
    // t K1(t) tends to 1 as t tends to 0 although K1 itself grows without bound, which is why the
    // integration starts at 0.0001 and not at 0.
    double tk = t * bessk1(t);
    return static_cast<float>(std::cos(t * s.x / s.a) * std::exp(-static_cast<double>(t)) / (1.0 - s.rho * tk));
}

// Case 4: cos(t x / d) (t K1(t))^2 / (1 - rho / (1 + 4 t^2 / 3)).
float func_7_104(float t) {
    const LongState& s = g_long;
    // The squared factor has fallen to about 0.0004 at t = 5, where the integration is cut off.
    double tk = t * bessk1(t);
    double t2 = static_cast<double>(t) * t;
    return static_cast<float>(std::cos(t * s.x / s.d) * tk * tk / (1.0 - s.rho / (1.0 + 4.0 / 3.0 * t2)));
}

// Image lattice of the specular rectangular room, in square shells: the sum of
// w rho^(i+j) / ((i a)^2 + (j b)^2 + x^2) over i, j >= 0 not both 0 (w = 1/2 on the axes).
double rectangular_lattice(double rho, double a, double b, double x) {
    std::vector<double> pw{1.0};        // rho^k
    std::vector<double> ia2{0.0}, jb2{0.0};  // (i a)^2, (j b)^2
    const double x2 = x * x;
    double sum = 0, previous = 0;
    for (int n = 1; n <= kMaxLongShells; ++n) {
        g_long_groups = n;
        while (static_cast<int>(pw.size()) <= 2 * n) pw.push_back(pw.back() * rho);
        ia2.push_back((n * a) * (n * a));
        jb2.push_back((n * b) * (n * b));
        // Shell n holds the images whose larger index is n. This is its corner (n, n); the row,
        // the column and the two axis images follow. For n = 1 the row and column are empty.
        double shell = pw[2 * n] / (ia2[n] + jb2[n] + x2);
        double row = 0, column = 0;
        for (int j = 1; j < n; ++j) row += pw[n + j] / (ia2[n] + jb2[j] + x2);
        for (int i = 1; i < n; ++i) column += pw[i + n] / (ia2[i] + jb2[n] + x2);
        // The caller multiplies the quadrant sum by 4, but an axis image is shared by two
        // quadrants, hence the half weight.
        shell += row + column + 0.5 * pw[n] / (ia2[n] + x2) + 0.5 * pw[n] / (jb2[n] + x2);
        sum += shell;
        if (n >= 2 && settled(sum, previous)) return sum;
        previous = sum;
    }
    return kNaN;  // never settled
}

}  // namespace

// ---- reverberation -----------------------------------------------------------------------------

Reverberation reverberation(const float area[kSurfaces], const float alpha[kSurfaces], double volume, double c,
                            double a_air) {
    Reverberation r;
    double s = 0, as = 0, ae = 0;
    for (int i = 0; i < kSurfaces; ++i) {
        // An absent surface is skipped in both loops, so its coefficient has no influence.
        if (area[i] == 0.0f) continue;
        s += area[i];
        as += static_cast<double>(alpha[i]) * area[i];
        // The cap keeps the logarithm of the mean reflection finite for a fully absorbing room;
        // the Sabine sum above is left uncapped. The floor of 0.05 in the next loop is the same
        // limit seen as reflection.
        ae += std::min(static_cast<double>(alpha[i]), 0.95) * area[i];
    }
    r.area = s;
    double sabine = as / s, eyring = ae / s;
    double product = 1.0, rho_mean = 1.0 - eyring, q = 0;
    for (int i = 0; i < kSurfaces; ++i) {
        if (area[i] == 0.0f) continue;
        double rho = std::max(1.0 - alpha[i], 0.05);
        // Area-weighted geometric mean of the reflection. Two equal areas with alpha 0.1 and 0.5
        // give sqrt(0.9 x 0.5) = 0.671, a Millington mean of 0.329 against Eyring's 0.3.
        product *= std::pow(rho, area[i] / s);
        // Zero when all surfaces reflect alike. For the same two surfaces it is (0.045 - 0.025) /
        // 0.49 = 0.041.
        q += rho * (rho - rho_mean) * area[i] * area[i] / (s * s * rho_mean * rho_mean);
    }
    const double gamma2 = 0.4;  // variance of the path-length distribution
    double log_rho = std::log(rho_mean);
    // Already an absorption exponent, so its time below divides by it without another logarithm.
    // The example gives 0.331 + 0.041 = 0.372.
    r.alpha_kuttruff = -log_rho * (1.0 + 0.5 * gamma2 * log_rho) + q;
    r.mean_sabine = sabine + a_air;
    r.mean_eyring = eyring + a_air;
    r.mean_millington = 1.0 - product + a_air;
    double k = decay::kSabine * volume / (s * c);
    r.t_sabine = k / r.mean_sabine;
    r.t_eyring = -k / std::log(1.0 - r.mean_eyring);
    r.t_millington = -k / std::log(1.0 - r.mean_millington);
    r.t_kuttruff = k / r.alpha_kuttruff;
    return r;
}

// Spreads the absorption of the air over the room surface, giving a term that can be added to a
// mean absorption coefficient.
double air_term(double m_db_per_km, double volume, double area) { return decay::air_area_per_volume(m_db_per_km) * volume / area; }

// ---- Sabine room -------------------------------------------------------------------------------

double impedance_correction(double rho_c) { return 10.0 * std::log10(rho_c / 400.0); }

// Adds energies before taking the logarithm: equal direct and reflected parts give a total 3 dB
// above either. A part of 0 gives a level of minus infinity.
Levels levels(double lw, double direct, double reflected) {
    return {lw + 10.0 * std::log10(direct + reflected), lw + 10.0 * std::log10(direct),
            lw + 10.0 * std::log10(reflected)};
}

Levels sabine_levels(double lw, double q, double r, double room_constant) {
    return levels(lw, q / (4.0 * kPi * r * r), 4.0 / room_constant);
}

double alpha_from_room_constant(double room_constant, double area) { return room_constant / (area + room_constant); }
// Inverse of the function above: 100 m2 at alpha 0.2 give 25, and 25 / 125 gives 0.2 back. Alpha
// must stay below 1.
double room_constant_from_alpha(double alpha, double area) { return area * alpha / (1.0 - alpha); }
double t60_from_alpha(double volume, double area, double c, double alpha) { return decay::sabine_t60(volume, area * alpha, c); }
double alpha_from_t60(double volume, double area, double c, double t60) { return decay::sabine_area(volume, t60, c) / area; }

// Solves the total of sabine_levels for the power level, with the correction counted as part of
// lp.
double lw_from_lp(double lp, double q, double r, double room_constant, double correction) {
    return lp - 10.0 * std::log10(q / (4.0 * kPi * r * r) + 4.0 / room_constant) - correction;
}

// Solves the reflected level alone: lr 10 dB below lw gives 40.
double room_constant_from_lr(double lr, double lw) { return 4.0 / std::pow(10.0, (lr - lw) / 10.0); }

// ---- flat rooms --------------------------------------------------------------------------------

float interpolate_2d(float x, float y) {
    int nx = node_of(x), ny = node_of(y);
    float ux = (x - 0.1f) / 0.2f, uy = (y - 0.1f) / 0.2f;
    if (nx >= 0 && ny >= 0) return kFitting[nx][ny];
    int ylo = 0, yhi = 0, xlo = 0, xhi = 0;
    bracket(uy, ylo, yhi);
    bracket(ux, xlo, xhi);
    // Captures the column bracket by reference, so bracket() must have run on uy before the first
    // call.
    auto along_y = [&](int row) { return kFitting[row][ylo] + (kFitting[row][yhi] - kFitting[row][ylo]) * (uy - ylo); };
    if (nx >= 0) return along_y(nx);
    if (ny >= 0) return kFitting[xlo][ny] + (kFitting[xhi][ny] - kFitting[xlo][ny]) * (ux - xlo);
    float f_lo = along_y(xlo), f_hi = along_y(xhi);
    // Bilinear case: (0.2, 0.2) averages 0.078 and 0.133 to 0.1055, then 0.184 and 0.253 to
    // 0.2185, and those two to 0.162.
    return f_lo + (f_hi - f_lo) * (ux - xlo);
}

int flat_series_terms() { return g_flat_terms; }

double flat_room_energy(int room_case, double A, double B, double h, double r, double q) {
    const double r2 = r * r;
    if (room_case == 1) {
        g_flat_terms = 0;
        // (AB)^n grows without bound: the reflected energy is infinite.
        if (A * B > 1.0) return kInf;
        // Term n: [(AB)^(n-1) (A + B)] / (r^2 + ((2n-1) h)^2) + 2 (AB)^n / (r^2 + (2n h)^2);
        // the first bracket is (AB)^n (1/A + 1/B) without its 0 x infinity at A or B = 0.
        double ab = A * B, p = 1.0, sum = 0, previous = 0;
        // A B = 1 is still summed, since the terms then fall off as 1 / n^2.
        for (int n = 1; n <= kMaxFlatTerms; ++n) {
            g_flat_terms = n;
            double odd = (2.0 * n - 1.0) * h, even = 2.0 * n * h;
            sum += p * (A + B) / (r2 + odd * odd) + 2.0 * p * ab / (r2 + even * even);
            // Updated after use: within term n, p is (AB)^(n-1), so the first term starts from 1
            // even when A or B is 0.
            p *= ab;
            if (n >= 2 && settled(sum, previous)) return sum / (4.0 * kPi);
            previous = sum;
        }
        return kNaN;
    }
    const double h2 = h * h;
    if (room_case == 2) {
        double g = std::sqrt(A * B), m = (A + B) / 2.0;
        // Grows from 0.508 at g = 0 through 0.843 at g = 0.5 without bound as g nears 1, so the
        // formula needs A B below 1.
        double a = std::log((1.0 - 0.6019 * g) / (0.6019 * (1.0 - g)));
        double s1 = std::pow(1.0 + r2 / h2, 1.5);
        double s2 = std::pow((1.0 + a) * (1.0 + a) + r2 / h2, 1.5);
        return (1.0 / (kPi * h2)) * (m / s1 + g * g * (1.0 + a) / ((1.0 - g) * s2));
    }
    if (room_case == 3) {
        // Close to the source the table replaces the formula, and r and q drop out. A selects the
        // row and B the column, so they must not be swapped.
        if (h > r) return interpolate_2d(static_cast<float>(A), static_cast<float>(B)) / (kPi * h2);
        double a = std::log((1.0 - 0.6019 * A) / (0.6019 * (1.0 - A)));
        double t1 = (1.0 - B) * q / h + 2.0 * B;
        double t2 = A * B * (B + 1.0) * a;
        double hr = h / r;
        // The cubic part fades faster with distance, leaving the (h / r)^2 part to dominate far
        // away unless B is 0.
        return (1.0 / (kPi * h2)) * (A * (B + 1.0) / (1.0 - A * B) * (t1 + t2) * hr * hr * hr + (B / 4.0) * hr * hr);
    }
    return kNaN;
}

// ---- long rooms --------------------------------------------------------------------------------

int long_series_groups() { return g_long_groups; }

LongTerms long_room_terms(int room_case, double rho, double a, double b, double d, double x) {
    LongTerms t;
    g_long_groups = 0;
    switch (room_case) {
    case 1:
        t.direct = 1.0 / (4.0 * kPi * x * x);
        // The factor 4 extends the quadrant sum to the whole image plane; 4 pi puts it on the
        // scale of the direct term.
        t.reflected = 4.0 * rectangular_lattice(rho, a, b, x) / (4.0 * kPi);
        break;
    case 2: {
        t.direct = 1.0 / (4.0 * x * a);
        double sum = 0, previous = 0, p = 1.0;
        // Set beforehand so that leaving the loop at the cap returns NaN.
        t.reflected = kNaN;
        for (int n = 1; n <= kMaxLongTerms; ++n) {
            g_long_groups = n;
            p *= rho;
            sum += p / std::sqrt((n * a) * (n * a) + x * x);
            if (n >= 2 && settled(sum, previous)) {
                // The sum covers images on one side; the factor 2 adds the mirrored side.
                t.reflected = 2.0 * sum / (4.0 * a);
                break;
            }
            previous = sum;
        }
        break;
    }
    case 3:
        t.direct = 1.0 / (4.0 * x * a);
        g_long = {static_cast<float>(rho), static_cast<float>(x), static_cast<float>(a), static_cast<float>(d)};
        t.reflected = qtrap(func_7_107, 0.0001f, 5.0f) * 2.0 * rho / (kPi * a * a);
        break;
    case 4:
        t.direct = 1.0 / (4.0 * kPi * x * x);
        // Must precede qtrap, because func_7_104 sees the parameters only through this record.
        g_long = {static_cast<float>(rho), static_cast<float>(x), static_cast<float>(a), static_cast<float>(d)};
        t.reflected = qtrap(func_7_104, 0.0001f, 5.0f) * 2.0 * rho / (kPi * kPi * d * d);
        break;
    default:
        t.direct = t.reflected = kNaN;
    }
    return t;
}

// ---- measurement -------------------------------------------------------------------------------

double absorption_exact(double volume, double area, double sample, double c, double t_old, double t_new) {
    // Only the surface left uncovered keeps its old absorption: a 10 m2 sample in a 200 m2 room
    // retains 0.95 of the empty-room term.
    return (55.3 * volume / c) * (1.0 / t_new - (area - sample) / (area * t_old)) / sample;
}

// The unnamed area keeps the signature equal to absorption_exact. Treating the whole old surface
// as still present makes the result lower by 55.3 V / (c S t_old), S being that area.
double absorption_standard(double volume, double, double sample, double c, double t_old, double t_new) {
    return (55.3 * volume / c) * (1.0 / t_new - 1.0 / t_old) / sample;
}

LevelMethod absorption_level_method(double area, double sample, double lw, double lp_old, double lp_new) {
    LevelMethod m;
    // Room constant from the level, attributing all of it to the reflected field, as
    // room_constant_from_lr does.
    double r1 = 4.0 * std::pow(10.0, (lw - lp_old) / 10.0);
    double r2 = 4.0 * std::pow(10.0, (lw - lp_new) / 10.0);
    m.mean_old = r1 / (area + r1);
    m.mean_new = r2 / (area + r2);
    // Solves mean_new S = mean_old (S - sample) + alpha sample. With S = 200, sample = 10 and
    // means of 0.10 and 0.12, alpha is 0.10 + 0.02 x 20 = 0.5.
    m.alpha = m.mean_old + (m.mean_new - m.mean_old) * area / sample;
    return m;
}

// ---- empirical ---------------------------------------------------------------------------------

Empirical empirical(double lx, double ly, double lz, double ax, double ay, double az) {
    Empirical e;
    auto longer = [](double u, double v, double w) { return u > 3.0 * v && u > 3.0 * w; };
    if (longer(lx, ly, lz) || longer(ly, lx, lz) || longer(lz, lx, ly)) e.shape = LONG;
    auto flat = [](double u, double v, double w) { return u > 3.0 * w && v > 3.0 * w; };
    // Tested last, so FLAT wins when both hold: 30 x 9 x 2 passes the long test and the flat one.
    if (flat(lx, ly, lz) || flat(lx, lz, ly) || flat(ly, lz, lx)) e.shape = FLAT;
    e.volume = lx * ly * lz;
    // Each area and perimeter covers the pair of opposite walls normal to that axis.
    e.sx = 2.0 * ly * lz;
    e.sy = 2.0 * lx * lz;
    e.sz = 2.0 * lx * ly;
    e.area = e.sx + e.sy + e.sz;
    e.px = 4.0 * (ly + lz);
    e.py = 4.0 * (lx + lz);
    e.pz = 4.0 * (lx + ly);
    // Negative for coefficients between 0 and 1, hence the minus signs below. A coefficient of 0
    // would lead to a division by zero.
    double lnx = std::log(1.0 - ax), lny = std::log(1.0 - ay), lnz = std::log(1.0 - az);
    e.fitzroy = (0.16 * e.volume / (e.area * e.area)) * (-e.sx / lnx - e.sy / lny - e.sz / lnz);
    double sum = -e.sx / (e.px * lnx) - e.sy / (e.py * lny) - e.sz / (e.pz * lnz);
    e.square_root = std::sqrt(0.126 * sum);
    e.cube_root = std::pow(0.126 * sum, 1.0 / 3.0);
    double mean = (ax * e.sx + ay * e.sy + az * e.sz) / e.area, rho_mean = 1.0 - mean;
    // The four side walls are merged into one surface, set against floor and ceiling as the other.
    double sw = e.sx + e.sy;
    double rho_w = 1.0 - (ax * e.sx + ay * e.sy) / sw, rho_z = 1.0 - az;
    double base = -std::log(1.0 - mean), norm = (rho_mean * e.area) * (rho_mean * e.area);
    // Same kind of correction as q in reverberation(), applied to each group separately; it
    // vanishes when both groups reflect alike.
    double aw = base + rho_w * (rho_w - rho_mean) * sw * sw / norm;
    double azc = base + rho_z * (rho_z - rho_mean) * e.sz * e.sz / norm;
    // The products of the dimensions are half the group areas, so 0.32 here equals 0.16 with full
    // areas; equal exponents reduce it to 0.16 V / (S alpha).
    e.kuttruff = (0.32 * e.volume / (e.area * e.area)) * (lz * (lx + ly) / aw + lx * ly / azc);
    return e;
}

}  // namespace room
