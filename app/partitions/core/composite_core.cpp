/*
 * Converts transmission losses in dB to energy fractions, sums them weighted by area and converts
 * the sum back to dB, band by band for a whole wall or once for three elements. The path models
 * compute per-band curves for a slit, crack or ceiling that a caller can place in a Path, since
 * composite() does not call them. The refusal functions test the inputs that the models divide by
 * or take logarithms of, so they belong before the models, which do not repeat those tests. No
 * state is kept between calls.
 */
#include "app/partitions/core/composite_core.h"

#include "app/shell/core/bands.h"

#include <algorithm>
#include <cmath>

namespace composite_core {

namespace {

constexpr double kPi = 3.14159265358979323846;

// 0 dB gives 1 and 20 dB gives 0.01; tl_of is the inverse.
double tau_of(float tl) {
    return std::pow(10.0, -double(tl) / 10.0);
}

// A tau of 0 gives plus infinity and a negative one gives NaN.
float tl_of(double tau) {
    return static_cast<float>(-10.0 * std::log10(tau));
}

std::string positive(const char *what, const char *unit) {
    return std::string(what) + " must be greater than 0" + unit + ".";
}

// Clamping keeps every loop inside the six-entry arrays; a count of 0 still reads element 0.
int elements(const Composite &c) {
    return std::clamp(c.count, 1, 6);
}

} // namespace

// The ceiling and flanking paths add no area here, because composite() gives them this total as
// their own area.
float total_area(const Composite &c) {
    double S = 0.0;
    for (int i = 0; i < elements(c); ++i)
        S += c.area[i];
    if (c.crack.on == 1)
        S += c.crack.area;
    if (c.slit.on == 1)
        S += c.slit.area;
    return static_cast<float>(S);
}

CompositeResult composite(const Composite &c) {
    CompositeResult r;
    const float S = total_area(c);
    r.total_area = S;
    r.ceiling_area = c.ceiling.on == 1 ? S : c.ceiling.area;
    r.flanking_area = c.flanking.on == 1 ? S : c.flanking.area;
    // The first element sets the number of bands. Each other element in use and each path that is
    // on must hold at least as many values, since the indexing below is unchecked.
    std::size_t bands = c.element_tl[0].size();
    r.tl.resize(bands);
    const Path *paths[4] = {&c.crack, &c.slit, &c.ceiling, &c.flanking};
    // The order must match paths above, as both are read with the same index.
    const float path_area[4] = {c.crack.area, c.slit.area, r.ceiling_area, r.flanking_area};
    for (std::size_t b = 0; b < bands; ++b) {
        double W = 0.0;
        for (int i = 0; i < elements(c); ++i)
            W += c.area[i] * tau_of(c.element_tl[i][b]);
        for (int k = 0; k < 4; ++k)
            if (paths[k]->on == 1)
                W += path_area[k] * tau_of(paths[k]->tl[b]);
        // With 9 m2 at 50 dB and 1 m2 at 20 dB, W is 0.00009 + 0.01 and W / S is 0.001009, about
        // 30 dB: the weak element decides the result.
        r.tl[b] = tl_of(W / S);
    }
    return r;
}

// ---- path models ---------------------------------------------------------------------------------

std::vector<float> empirical_tl(double w) {
    struct Row {
        double w, t100, t5000;
    };
    static const Row kTable[4] = {{5, -0.22, 15.1}, {10, -1.23, 13.0}, {20, -2.31, 10.7}, {50, -3.0, 4.31}};
    // Linear in log10(w) between two rows, and an extrapolation when w lies outside them; w must
    // be positive.
    auto between = [&](const Row &a, const Row &b, double ya, double yb) {
        return yb + (ya - yb) * (std::log10(w) - std::log10(b.w)) / (std::log10(a.w) - std::log10(b.w));
    };
    double t100, t5000;
    if (w == 20) {
        t100 = kTable[2].t100;
        t5000 = kTable[2].t5000;
    } else {
        // A width of 8 uses rows 5 and 10. Widths below 5 or above 50 extend the first or the last
        // pair of rows.
        int a = w < 10 ? 0 : w < 20 ? 1 : 2;
        const Row &ra = kTable[a], &rb = kTable[a + 1];
        t100 = between(ra, rb, ra.t100, rb.t100);
        t5000 = between(ra, rb, ra.t5000, rb.t5000);
    }
    std::vector<float> tl(27);
    for (int i = 0; i < 27; ++i) {
        double f = third_centre[i];
        // Linear in log10(f) through the values at 100 and 5000 Hz. For w = 10 the 100 Hz value is
        // -1.23, which the clamp below raises to 0 dB.
        double t = f == 5000 ? t5000
                             : t5000 + (t100 - t5000) * (std::log10(f) - std::log10(5000.0)) /
                                           (std::log10(100.0) - std::log10(5000.0));
        tl[i] = static_cast<float>(std::clamp(t, 0.0, 20.0));
    }
    return tl;
}

// Needs 27 values. Energies are averaged, not decibels: 10, 20 and 30 dB give a mean tau of 0.037,
// or 14.3 dB.
std::vector<float> octaves_of(const std::vector<float> &third) {
    std::vector<float> oct(9);
    for (int b = 0; b < 9; ++b)
        oct[b] = tl_of((tau_of(third[3 * b]) + tau_of(third[3 * b + 1]) + tau_of(third[3 * b + 2])) / 3.0);
    return oct;
}

double slit_empirical_width(const Slit &s) {
    return s.position == 0 ? 2.0 * s.width_mm : s.width_mm;
}

double slit_valid_frequency(const Slit &s, double c, bool &upper) {
    // Method 1 reports a lower limit, the other methods an upper one.
    upper = s.method != 1;
    if (s.method == 1)
        return c / s.length_m;
    if (s.method == 2)
        return 5000.0;
    // The frequency at which k times the width reaches 0.5: a 5 mm slit at 343 m/s gives about
    // 5460 Hz.
    return c / (4.0 * kPi * s.width_mm / 1000.0);
}

std::vector<float> slit_tl(const Slit &s, double c) {
    if (s.method == 2)
        return empirical_tl(slit_empirical_width(s));
    const double d = s.depth_mm / 1000.0, w = s.width_mm / 1000.0;
    const double n = s.position != 0 ? 1.0 : 0.5;
    std::vector<float> tl(27);
    for (int i = 0; i < 27; ++i) {
        const double k = 2.0 * kPi * third_centre[i] / c;
        double tau;
        if (s.method == 0) {
            tau = 2.0 * w / (k * d * d * n);
        } else {
            const double K = k * w;
            // Falls to zero or below once K reaches about 13.9, where the logarithm below would
            // have no value.
            const double arg = 8.0 / K - 0.577222;
            if (arg <= 0.0) {
                // The slit is wide against the wavelength: it passes sound freely.
                tau = 1.0;
            } else {
                // End correction as a multiple of the width; P is then k times the depth
                // lengthened by e * w at both ends.
                const double e = std::log(arg) / kPi;
                const double P = K * (d / w + 2.0 * e);
                const double ce = std::cos(K * e), sp = std::sin(P);
                tau = s.factor * K * ce * ce /
                      (2.0 * n * n * sp * sp / (ce * ce) + K * K * (1.0 + std::cos(k * d) * std::cos(P)));
            }
        }
        // The formulas can exceed 1 at low frequencies or at resonance; the cap keeps the TL from
        // going below 0 dB.
        tl[i] = tl_of(std::min(tau, 1.0));
    }
    return tl;
}

std::vector<float> ceiling_tl(const Ceiling &k, const std::vector<float> &lab, const float *centres,
                              int n, double c) {
    // Column 0 holds site dimensions and column 1 laboratory ones. When all pairs match, r1, r2
    // and h are 1 and the laboratory values come back unchanged.
    const double r1 = (k.pair[0][1] * k.pair[1][1]) / (k.pair[0][0] * k.pair[1][0]);
    const double r2 = (k.pair[2][1] * k.pair[3][1]) / (k.pair[2][0] * k.pair[3][0]);
    const double h = k.pair[0][0] / k.pair[0][1];
    // A limit of 0 must not reach the division; the loop tests it again before using f1.
    const double f1 = k.limit != 0 ? 0.015 * c / k.limit : 0.0;
    const double f2 = 0.3 * c / std::min(k.pair[0][0], k.pair[0][1]);
    std::vector<float> tl(n);
    for (int i = 0; i < n; ++i) {
        const double f = centres[i];
        double corr = 0.0;
        // No correction below f1; from f2 upwards h counts twice.
        if (k.limit != 0 && f >= f1)
            corr = f < f2 ? 10.0 * std::log10(std::sqrt(r2) * h) : 10.0 * std::log10(std::sqrt(r2) * h * h);
        tl[i] = static_cast<float>(lab[i] + 10.0 * std::log10(r1) - 10.0 * std::log10(r2) + corr);
    }
    return tl;
}

std::string crack_refusal(double width_mm) {
    return width_mm > 0 ? "" : positive("The crack width", " mm");
}

std::string slit_refusal(const Slit &s) {
    // The negated comparisons here also refuse NaN, which width_mm <= 0 would let through.
    if (!(s.width_mm > 0))
        return positive("The slit width", " mm");
    // Method 2 reads only the width and position, and the length matters only to method 1's
    // frequency limit.
    if (s.method != 2 && !(s.depth_mm > 0))
        return positive("The slit depth", " mm");
    if (s.method == 1 && !(s.length_m > 0))
        return positive("The slit length", " m");
    return "";
}

std::string ceiling_refusal(const Ceiling &k) {
    for (int p = 0; p < 4; ++p)
        for (int q = 0; q < 2; ++q)
            if (!(k.pair[p][q] > 0))
                return "The " + std::string(q == 0 ? "site" : "laboratory") + " dimension " +
                       std::to_string(p + 1) + " of the ceiling path must be greater than 0 m.";
    if (!(k.limit >= 0))
        return "The length of the ceiling correction must not be negative (0: no correction).";
    return "";
}

// ---- three elements ------------------------------------------------------------------------------

bool three_forward(const Three &t, float &total, float &tl) {
    double S = double(t.area[0]) + t.area[1] + t.area[2];
    // Written even when the function then returns false; tl is not.
    total = static_cast<float>(S);
    if (!(S > 0))
        return false;
    double W = 0.0;
    for (int i = 0; i < 3; ++i)
        W += t.area[i] * tau_of(t.tl[i]);
    tl = tl_of(W / S);
    return true;
}

// Plain subtraction, so the TLs play no part: a total of 10 with 4 and 3 elsewhere leaves 3. A
// remainder of 0 is accepted.
bool three_solve_area(const Three &t, int j, float total, float &area) {
    double a = double(total);
    for (int i = 0; i < 3; ++i)
        if (i != j)
            a -= t.area[i];
    if (a < 0)
        return false;
    area = static_cast<float>(a);
    return true;
}

bool three_solve_tl(const Three &t, int j, float total, float composite_tl, float &tl) {
    // X is the energy left for element j. For 30 dB over 10 m2, with 6 and 3 m2 at 40 dB, it is
    // 0.01 - 0.0009 = 0.0091; over 1 m2 that needs about 20.4 dB.
    double X = tau_of(composite_tl) * total;
    for (int i = 0; i < 3; ++i)
        if (i != j)
            X -= tau_of(t.tl[i]) * t.area[i];
    if (!(X > 0) || !(t.area[j] > 0))
        return false;
    tl = tl_of(X / t.area[j]);
    return true;
}

} // namespace composite_core
