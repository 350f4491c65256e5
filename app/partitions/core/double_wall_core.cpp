/*
 * Predicts the sound insulation of two leaves over an air cavity by three separate methods that
 * share the leaf properties from leaves(). The Sharp and Davy methods copy those properties into a
 * Pair and put the leaf with the lower critical frequency first, while the leaves in the result
 * keep the order entered. Sharp builds a curve from straight segments over log frequency, Davy
 * adds stud and airborne transmission in each band, and EN 12354 rates the heavier leaf and adds
 * an increase read from the resonance. refusal() belongs before a method, because the methods
 * divide by these inputs and take their logarithms.
 */
#include "app/partitions/core/double_wall_core.h"

#include "app/partitions/core/ratings_core.h"
#include "app/shell/core/bands.h"
#include "app/sources/core/radiation_efficiency.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace double_wall_core {

using partition_core::physical_tl;
using partition_core::third_lg_centre;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Dividing a slope in dB per octave by this gives dB per unit of log10(f).
const double kLg2 = std::log10(2.0);

double lg(double x) {
    return std::log10(x);
}

std::string positive(const char *what, const char *unit) {
    return std::string(what) + " must be greater than 0" + unit + ".";
}

// The leaf values a model works with after the leaves are put in order.
struct Pair {
    double m1, m2, fc1, fc2, eta1, eta2;
};

Pair pair_of(const Leaves &l) {
    return {l.p[0].m, l.p[1].m, l.p[0].fc, l.p[1].fc, l.p[0].eta, l.p[1].eta};
}

// From here on leaf 1 has the lower critical frequency.
void lower_first(Pair &q) {
    // Mass, critical frequency and loss factor must move together, or the values of the two leaves
    // would mix. Equal frequencies keep the entered order.
    if (q.fc2 < q.fc1) {
        std::swap(q.fc1, q.fc2);
        std::swap(q.m1, q.m2);
        std::swap(q.eta1, q.eta2);
    }
}

// Shared by stud_path and the compliance regression, so both treat a support type as the same
// kind.
bool line_support(int type) {
    return type == 0 || type == 2;
}

} // namespace

// The first failing test supplies the message: leaves, then cavity, then what the chosen method
// needs.
std::string refusal(const DoubleWallInput &in, int method) {
    std::string why = partition_core::leaf_refusal(in.leaf[0], "leaf 1");
    if (why.empty())
        why = partition_core::leaf_refusal(in.leaf[1], "leaf 2");
    if (why.empty() && !(in.cavity > 0))
        why = positive("The cavity depth", " mm");
    if (!why.empty())
        return why;
    if (method == DAVY || method == EN12354) {
        why = partition_core::side_refusal(in.a, "The panel length a");
        if (why.empty())
            why = partition_core::side_refusal(in.b, "The panel width b");
        if (!why.empty())
            return why;
    }
    if (method != EN12354 && !(in.f_bending > 0))
        return positive("The frequency of the bending-wave speed", " Hz");
    if (method == SHARP && !(in.stud_spacing >= 0))
        return "The stud spacing must not be negative (0: no studs).";
    if (method == DAVY) {
        if (!(in.stud_spacing > 0))
            return positive("The stud spacing", " mm");
        // Only these types raise the stud dimension to a power in the regression.
        if (in.compliance_type >= 3 && in.compliance_type <= 7 && !(in.stud_size > 0))
            return positive("The stud dimension", "");
        // 0 is a rigid stud; no stud gives way against its own load.
        if (in.compliance_type == 2 && !(in.compliance_value >= 0))
            return "The stud compliance must be 0 m2/N or more.";
    }
    return "";
}

Leaves leaves(const DoubleWallInput &in) {
    Leaves l;
    for (int k = 0; k < 2; ++k)
        l.p[k] = partition_core::leaf_properties(in.leaf[k], in.c, in.f_bending);
    return l;
}

// ---- Sharp's design curve --------------------------------------------------------------------

SharpResult sharp(const DoubleWallInput &in) {
    SharpResult r;
    r.leaves = leaves(in);
    Pair q = pair_of(r.leaves);
    const double c = in.c, d = 0.001 * in.cavity, b = 0.001 * in.stud_spacing;
    const double mm = q.m1 + q.m2;
    // Two leaves of 10 kg/m2 over 100 mm, with the default air values, give about 114 Hz. The
    // formula is symmetric in the masses, so it can run before the exchange.
    r.f0 = std::sqrt(1.8 * in.rho * c * c * mm / (d * q.m1 * q.m2)) / (2.0 * kPi);
    // The frequency at which the wavenumber times the depth is 1, about 546 Hz for 100 mm.
    r.fl = c / (2.0 * kPi * d);
    lower_first(q);
    const double f0 = r.f0, fl = r.fl, fc1 = q.fc1, fc2 = q.fc2;
    // All positions are log10 of frequency, so each segment is a straight line. Corner A is at f0,
    // B at half of fc1 and D at fc2.
    const double L0 = lg(f0), LB = lg(fc1 / 2.0), L2 = lg(fc2), Ll = lg(fl), Lpi = lg(kPi * fl);
    const double tla = 20.0 * lg(mm * f0) - 48.0;
    const double tlpi = 20.0 * lg(mm * kPi * fl) - 48.0;
    // With B below pi * fl it lies on the 6 dB per octave line through A; otherwise it follows a
    // form that rises with the square of fc1 squared, that is 40 lg(fc1).
    const double tlb1 = fc1 < 2.0 * kPi * fl
                            ? tla + 20.0 * lg(0.5 * fc1 / f0)
                            : tla + 20.0 * lg(fc1 / f0) + 20.0 * lg(fc1 / fl) - 22.0;
    const double K = 20.0 * lg(q.m1) + 10.0 * lg(b) + 20.0 * lg(fc1) + 10.0 * lg(fc2);
    const double R = 20.0 * lg(1.0 + q.m2 * std::sqrt(fc1) / (q.m1 * std::sqrt(fc2)));
    const double common = 20.0 * lg(fc2) + 20.0 * lg(fc1);
    double tlb2 = 0.0;
    // Masses 1 and 2 are those after the exchange, so cases 1 and 2 do not refer to the leaves as
    // entered. The default takes type 7 and any value outside the list.
    switch (in.connection_type) {
    case 0: tlb2 = K + R - 78.0; break;
    case 1: tlb2 = 20.0 * lg(b * q.m1) + common - 99.0; break;
    case 2: tlb2 = 20.0 * lg(b * q.m2) + common - 99.0; break;
    case 3:
        tlb2 = 20.0 * lg(1.0 + fc1 * q.m2 / (fc2 * q.m1)) + 20.0 * lg(b * q.m1) + common - 105.0;
        break;
    case 4:
    case 5: tlb2 = K + R - 77.0 + 4.0; break;
    case 6: tlb2 = K + R - 77.0 + 2.0; break;
    default: tlb2 = K + R - 77.0 + 3.0; break;
    }
    // No studs (spacing 0) make the connection value minus infinity: B is airborne only.
    const double tlb = in.cavity_option == 0 ? tlb1 : std::fmax(tlb1, tlb2);
    // D lies below B by the damping term. With fc2 twice fc1 and eta2 of 0.01 the change is 6 - 20
    // + 6 = -8 dB. Equal frequencies bring in the loss factor of both leaves instead of the ratio.
    const double tl2 = fc2 == fc1 ? tlb + 6.0 + 10.0 * lg(q.eta2) + 5.0 * lg(q.eta1)
                                  : tlb + 6.0 + 10.0 * lg(q.eta2) + 20.0 * lg(fc2 / fc1);
    // Height of the 18 dB per octave line at fl, where the 12 dB per octave line takes over.
    const double tll = tla + (18.0 / kLg2) * (Ll - L0);
    // False only for cavity option other than 1 with B at or below pi * fl; the mass line then
    // runs on up to fc2.
    const bool sloped = in.cavity_option == 1 || Lpi < LB;
    // The divisor is at least log10(2), since fc2 is not below fc1 and B sits an octave below fc1.
    const double slope = (tl2 - tlb) / (L2 - LB);
    // fc1 is one octave above B, hence a single octave step along the slope.
    r.tl1 = sloped ? tlb + slope * kLg2 : tla + (6.0 / kLg2) * (lg(fc1) - L0);
    r.tl2 = tl2;
    // Later tests overwrite earlier ones, so their order matters: the part below f0, the cavity
    // part, the part from B, then the part from fc2.
    for (int i = 0; i < 27; ++i) {
        const double x = third_lg_centre[i];
        double t = 0.0;
        // 19.9316 is 6 / log10(2), a rise of 6 dB per octave.
        if (x < L0)
            t = tla + 19.9316 * (x - L0);
        if (in.cavity_option == 0) {
            if (x >= L0)
                t = tla + (6.0 / kLg2) * (x - L0);
            // A straight line joins the mass law at pi * fl to B, so the curve has no step at
            // either end.
            if (Lpi < LB && x >= Lpi && x < LB)
                t = tlpi + (tlb - tlpi) * (x - Lpi) / (LB - Lpi);
        } else if (x >= L0) {
            t = x < Ll ? tla + (18.0 / kLg2) * (x - L0) : tll + (12.0 / kLg2) * (x - Ll);
            // The cap is a 6 dB per octave line ending at B, so the steeper cavity lines cannot
            // overshoot that corner.
            if (x < LB)
                t = std::min(t, tlb + 19.9316 * (x - LB));
        }
        if (sloped) {
            if (x >= LB && x < L2)
                t = tlb + slope * (x - LB);
        } else if (x >= LB) {
            t = tla + (6.0 / kLg2) * (x - L0);
        }
        if (x >= L2)
            t = tl2 + (15.0 / kLg2) * (x - L2);
        r.tl[i] = physical_tl(t);
        r.curve_x[i] = band_index_x[i];
        r.curve_y[i] = r.tl[i];
    }
    const double corners[3][2] = {{L0, tla}, {LB, tlb}, {L2, tl2}};
    for (int k = 0; k < 3; ++k) {
        // Places a corner on the band axis: 100 Hz falls on 6 and 1000 Hz on 16.
        r.curve_x[27 + k] = static_cast<float>(10.0 * corners[k][0] - 14.0);
        r.curve_y[27 + k] = physical_tl(corners[k][1]);
    }
    // The corners were appended after the 27 bands, so the points are out of order until sorted.
    partition_core::sort_third_octave(r.curve_x, r.curve_y, 30);
    return r;
}

// ---- Davy's model ----------------------------------------------------------------------------

double stud_path(double f, double m1, double m2, double fc1, double fc2, double C, double s1,
                 double s2, double eta1, double eta2, double s, int type, double c, double rho,
                 double area) {
    // Each leaf's factor joins a resonant part, which grows as damping falls, with 1 for forced
    // motion below its critical frequency.
    if (line_support(type)) {
        double e1 = s1 / (2.0 * eta1) * std::sqrt(fc1 / f) + (f < fc1 ? 1.0 : 0.0);
        double e2 = s2 / (2.0 * eta2) * std::sqrt(fc2 / f) + (f < fc2 ? 1.0 : 0.0);
        double Y = m1 * std::sqrt(fc2) + m2 * std::sqrt(fc1);
        // A rigid stud (C = 0) leaves X = -Y and a bracket of 2 * Y * Y. A small C can bring X to
        // 0 and double the transmission; a larger C then reduces it with the square of C.
        double X = 8.0 * kPi * C * c * m1 * m2 * f * std::sqrt(f) - Y;
        return 8.0 * rho * rho * c * c * c * e1 * e2 /
               (std::pow(kPi, 3) * f * f * s * (X * X + Y * Y));
    }
    if (type == 1 || type == 3) {
        double e1 = kPi * s1 * fc1 / (4.0 * eta1 * f) + (f < fc1 ? 1.0 : 0.0);
        double e2 = kPi * s2 * fc2 / (4.0 * eta2 * f) + (f < fc2 ? 1.0 : 0.0);
        double Z = m2 * fc1 + m1 * fc2;
        // Number of fixing points on a square grid of spacing s, not rounded: 12 m2 at 0.6 m gives
        // 33.3. Here any compliance reduces the transmission.
        double N = area / (s * s);
        double c4 = c * c * c * c;
        return 16.0 * N * rho * rho * c4 * e1 * e2 /
               (std::pow(kPi, 5) * f * f * (Z * Z + 64.0 * C * C * c4 * m1 * m1 * m2 * m2 * f * f));
    }
    // Other support types carry no sound through studs, leaving the airborne path alone.
    return 0.0;
}

double davy_resonance(const PanelProps &p1, const PanelProps &p2, double cavity_m, double s,
                      float stud_size, double c, double rho) {
    const double K = stud_size > 25 ? 0.8 : 1.7;
    double fb[2], fa[2];
    const PanelProps *p[2] = {&p1, &p2};
    for (int k = 0; k < 2; ++k) {
        // fb is the leaf's bending resonance across one stud bay and falls with the square of the
        // spacing; fa is its mass on the air spring alone.
        fb[k] = K * kPi * std::sqrt(p[k]->B / p[k]->m) / (2.0 * s * s);
        fa[k] = std::sqrt(rho * c * c / (cavity_m * p[k]->m)) / (2.0 * kPi);
    }
    double b1 = fb[0] * fb[0], b2 = fb[1] * fb[1], a1 = fa[0] * fa[0], a2 = fa[1] * fa[1];
    // The result is the larger root of x * x - sum * x + prod = 0 in squared frequency. As s
    // grows, b1 and b2 vanish, prod goes to 0 and the root becomes a1 + a2.
    double sum = b1 + b2 + a1 + a2, prod = b1 * b2 + b1 * a2 + b2 * a1;
    // The max stops rounding from passing a slightly negative value to the square root.
    return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4.0 * prod))) / 2.0);
}

namespace {

// Empirical dynamic compliance of the studs (m2/N) for line or point support.
double regression_compliance(double f, double mu, bool line, double s, double area, double X) {
    struct Row {
        double k0, pf, pm, pS, pX, pA;
    };
    static const Row kLineLow = {0.000607, -1.04, -1.40, 0, 0.666, 0};
    static const Row kLineHigh = {0.000258, -1.52, -1.12, -0.257, 1.52, 0};
    static const Row kPointLow = {4.06e-5, -0.76, -1.96, 0, 1.68, 0};
    static const Row kPointHigh = {4.94e-7, -1.16, -1.18, 0.747, 2.49, 0.355};
    // 250 Hz itself belongs to the low-frequency row.
    const Row &r = line ? (f <= 250 ? kLineLow : kLineHigh) : (f <= 250 ? kPointLow : kPointHigh);
    // Stands for the spacing with line support and the number of points with point support. Zero
    // exponents in a row make that factor 1.
    double S = line ? s : area / (s * s);
    return r.k0 * std::pow(f, r.pf) * std::pow(mu, r.pm) * std::pow(S, r.pS) *
           std::pow(X, r.pX) * std::pow(area, r.pA);
}

double band_compliance(const DoubleWallInput &in, double f, double mu, double s, double area) {
    // Indexed by compliance type; the first three entries are not read, as those types return
    // earlier.
    static const double kFactor[8] = {0, 0, 0, 1.0, 3.39, 1.96, 0.98, 0.73};
    switch (in.compliance_type) {
    case 0: return 0.0;
    case 1: return 1e-8;
    case 2: return in.compliance_value;
    default:
        // Unknown types count as rigid, and the test also keeps the index inside kFactor.
        if (in.compliance_type < 3 || in.compliance_type > 7)
            return 0.0;
        return kFactor[in.compliance_type] *
               regression_compliance(f, mu, line_support(in.connection_type), s, area,
                                     in.stud_size);
    }
}

// Airborne transmission through the cavity around and above the critical frequencies.
double tau_above(double f, const Pair &q, double g, double rho_c_air) {
    double z1 = kPi * f * q.m1 / rho_c_air, z2 = kPi * f * q.m2 / rho_c_air;
    double r1 = std::sqrt(f / q.fc1), r2 = std::sqrt(f / q.fc2);
    // B is zero when the critical frequencies coincide, and then only the damping in A limits the
    // transmission.
    double A = q.eta1 * r2 + q.eta2 * r1, B = 2.0 * (r1 - r2);
    return kPi * A / (2.0 * g * g * z1 * z1 * z2 * z2 * q.eta1 * q.eta2 * (A * A + B * B));
}

double cavity_factor(const DoubleWallInput &in, double f) {
    // For 100 mm at 100 Hz this is about 0.18, cut to 0.12 with option 0 and kept otherwise; at
    // 1000 Hz it is 1.8, cut to 1.
    double kd = 2.0 * kPi * f * 0.001 * in.cavity / in.c;
    return in.cavity_option == 0 ? std::min(kd, 0.12) : std::min(kd, 1.0);
}

} // namespace

// Each band takes one of three forms: whole-wall mass law, stud plus cavity path, or the form near
// and above the critical frequencies. Bands between the first two around the resonance are then
// redrawn as a straight line.
DavyResult davy(const DoubleWallInput &in) {
    DavyResult r;
    r.leaves = leaves(in);
    const double c = in.c, rho = in.rho, d = 0.001 * in.cavity, s = 0.001 * in.stud_spacing;
    const double a = in.a, b = in.b, area = a * b, perimeter = 2.0 * (a + b);
    r.f0 = davy_resonance(r.leaves.p[0], r.leaves.p[1], d, s, in.stud_size, c, rho);
    r.fl = c / (2.0 * kPi * d);
    Pair q = pair_of(r.leaves);
    lower_first(q);
    const double mu = q.m1 * q.m2 / (q.m1 + q.m2);
    const double rho_c_air = rho * c;
    // Used for the bands and again at the two critical frequencies, so both share the same
    // radiation factors and stud data.
    auto stud = [&](double f, double C) {
        double s1 = sigma_cal_plus_stud(float(f), float(q.fc1), float(a), float(b), float(s), float(c));
        double s2 = sigma_cal_plus_stud(float(f), float(q.fc2), float(a), float(b), float(s), float(c));
        return stud_path(f, q.m1, q.m2, q.fc1, q.fc2, C, s1, s2, q.eta1, q.eta2, s,
                         in.connection_type, c, rho, area);
    };
    double tl[27];
    // lo becomes the last mass-law band and hi the first band above f0 using the second form; -1
    // means there is none.
    int lo = -1, hi = -1;
    for (int i = 0; i < 27; ++i) {
        const double f = third_centre[i];
        const double C = band_compliance(in, f, mu, s, area);
        r.compliance[i] = static_cast<float>(C);
        const double g = cavity_factor(in, f);
        double qa = (c / f) * perimeter / (8.0 * kPi * area);
        // The limits keep 1 - qa positive. A 10 m by 10 m panel at 100 Hz gives about 0.055, which
        // becomes 0.235.
        qa = std::clamp(qa, 0.235, 0.9);
        // The second condition keeps 1 - (f / fc1)^2 at 0.0975 or more, so its logarithm exists.
        if (f < 0.667 * r.f0 && f < 0.95 * q.fc1) {
            // Mass law of the whole wall below the resonance.
            double a0 = kPi * f * (q.m1 + q.m2) / in.rho_c;
            tl[i] = 20.0 * lg(a0) + 20.0 * lg(1.0 - (f / q.fc1) * (f / q.fc1)) -
                    10.0 * lg(std::log((1.0 + a0 * a0) / (1.0 + a0 * a0 * qa)));
            lo = i;
        } else if (f < 0.95 * q.fc1) {
            double z1 = kPi * f * q.m1 / rho_c_air, z2 = kPi * f * q.m2 / rho_c_air;
            double mu2 = (q.m1 * q.m1 + q.m2 * q.m2) / (2.0 * q.m1 * q.m2);
            double w = g * z1 * z2;
            double tau_a = (1.0 - qa) / ((w + mu2) * (w * qa + mu2));
            // Stud and airborne transmission add as energies before the change to dB.
            tl[i] = -10.0 * lg(stud(f, C) + tau_a);
            if (hi < 0 && f > r.f0)
                hi = i;
        } else {
            // Around and above the critical frequencies, also below 0.667 f0 for thick
            // leaves over a shallow cavity (the mass-law form has no value there).
            tl[i] = -10.0 * lg(stud(f, C) + tau_above(f, q, g, rho_c_air));
        }
    }
    // Interpolates over log frequency only when both ends exist and at least one band lies between
    // them, replacing the values computed there.
    if (lo >= 0 && hi >= 0 && hi - lo > 1) {
        double x0 = lg(third_centre[lo]), x1 = lg(third_centre[hi]);
        for (int j = lo + 1; j < hi; ++j)
            tl[j] = tl[lo] + (tl[hi] - tl[lo]) * (lg(third_centre[j]) - x0) / (x1 - x0);
    }
    for (int i = 0; i < 27; ++i)
        r.tl[i] = physical_tl(tl[i]);
    // TL at the two critical frequencies with the compliance of the band holding each.
    double at[2];
    const double F[2] = {q.fc1, q.fc2};
    for (int k = 0; k < 2; ++k) {
        // Stays 0 for a critical frequency below the lowest centre. Otherwise the band is the
        // highest centre not above it, so 1100 Hz uses the compliance of 1000 Hz.
        int band = 0;
        if (F[k] >= third_centre[26])
            band = 26;
        else
            for (int i = 0; i < 26; ++i)
                if (F[k] >= third_centre[i] && F[k] < third_centre[i + 1])
                    band = i;
        double g = cavity_factor(in, F[k]);
        at[k] = -10.0 * lg(stud(F[k], r.compliance[band]) + tau_above(F[k], q, g, rho_c_air));
    }
    r.tl1 = at[0];
    r.tl2 = at[1];
    return r;
}

// ---- EN 12354 ----------------------------------------------------------------------------------

float rw_increase(double f0, float rws) {
    // Up to 160 Hz the increase shrinks by half of the leaf's rating. With f0 = 90 and rws = 40 it
    // is halfway between 15 and 12, so 13.5 before rounding.
    const double h = rws / 2.0;
    auto between = [&](double fa, double va, double fb, double vb) {
        return va + (vb - va) * (f0 - fa) / (fb - fa);
    };
    double v;
    if (f0 <= 80)
        v = 35 - h;
    else if (f0 <= 100)
        v = between(80, 35 - h, 100, 32 - h);
    else if (f0 <= 125)
        v = between(100, 32 - h, 125, 30 - h);
    else if (f0 <= 160)
        v = between(125, 30 - h, 160, 28 - h);
    else if (f0 <= 200)
        v = between(160, 28 - h, 200, -1);
    else if (f0 <= 250)
        v = -1;
    else if (f0 <= 315)
        v = -3;
    else if (f0 <= 400)
        v = -5;
    else if (f0 <= 500)
        v = -7;
    else if (f0 <= 630)
        v = -9;
    else if (f0 <= 1600)
        v = -10;
    else
        v = -5;
    // Up to 200 Hz the second leaf never counts as a loss: rws = 64 at 160 Hz gives 28 - 32 = -4,
    // which becomes 0. Above 200 Hz negative values stand.
    if (f0 <= 200 && v < 0)
        v = 0;
    return round_int(static_cast<float>(v));
}

En12354Result en12354(const DoubleWallInput &in) {
    En12354Result r;
    r.leaves = leaves(in);
    for (int k = 0; k < 2; ++k) {
        // A reference, so changes to p stay in the returned leaves. Keep thick_panel ahead of the
        // call that reads p.f_t and p.tl_t.
        PanelProps &p = r.leaves.p[k];
        partition_core::thick_panel(p, in.rho_c);
        partition_core::single_wall_en12354(float(p.m), in.a, in.b, float(0.001 * p.h),
                                            float(p.cL), float(p.fc), float(p.eta), float(p.f_t),
                                            float(p.tl_t), r.curve[k], in.c, in.rho_c);
    }
    const double m1 = r.leaves.p[0].m, m2 = r.leaves.p[1].m;
    // Uses its own constant, so it differs from Sharp's f0: two 10 kg/m2 leaves over 100 mm give
    // about 75 Hz here.
    r.f0 = 53.3 * std::sqrt((m1 + m2) / (0.001 * in.cavity * m1 * m2));
    r.rw1 = ratings_core::rw_third(r.curve[0], 0).rw;
    r.rw2 = ratings_core::rw_third(r.curve[1], 0).rw;
    // The heavier leaf is the base, even if the lighter one rates higher; equal masses take leaf
    // 1.
    r.rws = m1 >= m2 ? r.rw1 : r.rw2;
    r.delta = rw_increase(r.f0, r.rws);
    r.rw = r.rws + r.delta;
    return r;
}

} // namespace double_wall_core
