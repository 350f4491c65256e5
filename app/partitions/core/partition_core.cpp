/*
 * Computes the airborne transmission loss of a single panel in 27 one-third-octave bands, by
 * flat-panel or profiled-sheet models. Each model first turns the input into PanelProps, then
 * builds its curve in double precision, applies the thick-panel ceiling and stores the result
 * clamped at 0 dB. The Sharp models also give a sorted graph curve with their corner points added.
 * The models do not check their input, so refusal should have returned an empty string for the
 * same input and method. Layers and PanelProps hold thickness in mm, and the powers of ten in the
 * formulas convert it.
 */
#include "app/partitions/core/partition_core.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/core/plates.h"
#include "app/sources/core/radiation_efficiency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace partition_core {

const float third_lg_centre[27] = {1.3979f, 1.4983f, 1.6021f, 1.699f,  1.7993f, 1.9031f, 2.0f,
                                   2.0969f, 2.2041f, 2.301f,  2.3979f, 2.4983f, 2.6021f, 2.699f,
                                   2.7993f, 2.9031f, 3.0f,    3.0969f, 3.2041f, 3.301f,  3.3979f,
                                   3.4983f, 3.6021f, 3.699f,  3.7993f, 3.9031f, 4.0f};

namespace {

constexpr double kPi = 3.14159265358979323846;
// 6 and 9 dB per octave as slopes per decade of frequency.
constexpr double kSix = 19.9316, kNine = 29.8974;

// dB added per band for a trapezoidal section.
constexpr float kShapeCorrection[27] = {0,    0,    0,    0,    0,    0,    0,    0,    0,
                                        0,    0,    0.33f, 0.67f, 1,    1.33f, 1.67f, 2,    2.33f,
                                        2.67f, 3,    3.33f, 3.67f, 4,    4,    4,    4,    4};

std::string positive(const char *what, const char *unit) {
    return std::string(what) + " must be greater than 0" + unit + ".";
}

// The message for the first unusable value of a layer in use, or "".
std::string layer_refusal(const Layer &l, const char *name, bool loss) {
    char text[200];
    // Written as !(x > 0) rather than x <= 0 so that a NaN is refused too, since every ordered
    // comparison with NaN is false.
    if (!(l.thickness > 0)) {
        std::snprintf(text, sizeof text, "The thickness of %s", name);
        return positive(text, " mm");
    }
    if (!(l.density > 0)) {
        std::snprintf(text, sizeof text, "The density of %s", name);
        return positive(text, " kg/m^3");
    }
    if (!(l.young > 0)) {
        std::snprintf(text, sizeof text, "Young's modulus of %s", name);
        return positive(text, " GPa");
    }
    if (!(std::fabs(l.poisson) < 1)) {
        std::snprintf(text, sizeof text,
                      "Poisson's ratio of %s must lie between -1 and 1 (exclusive).", name);
        return text;
    }
    // The layers of a laminate come with `loss` false, because flat_sheet takes the damping from
    // laminate_loss and does not read theirs.
    if (loss && !(l.loss_factor > 0)) {
        std::snprintf(text, sizeof text, "The loss factor of %s", name);
        return positive(text, "");
    }
    return "";
}

bool orthotropic(int method) {
    return method == ORTHO_SHARP || method == ORTHO_KORLAT;
}

// Flat-sheet values: h, m, B, eta before the multi-leaf rule.
void flat_sheet(const Leaf &leaf, bool replace_thickness, PanelProps &p) {
    if (leaf.laminate_on == 1) {
        Laminate lam = laminate(leaf.layer1, leaf.layer2);
        p.h = lam.h;
        p.m = lam.m;
        p.B = lam.B;
        p.eta = leaf.laminate_loss;
        return;
    }
    Layer l = leaf.layer1;
    // `l` is a copy, so the input stays as it was. Stiffness goes with the cube of thickness: two
    // 12.5 mm sheets taken as one of 25 mm are eight times as stiff as a single sheet.
    if (replace_thickness)
        l.thickness = leaf.multileaf_total;
    p.h = l.thickness;
    // mm times kg/m3 needs the factor 0.001 to give kg/m2: 12.5 mm at 800 kg/m3 is 10 kg/m2.
    p.m = 0.001 * p.h * l.density;
    p.B = layer_stiffness(l);
    p.eta = l.loss_factor;
}

double lg(double x) {
    return std::log10(x);
}

// Resonance and stiffness region of a simply supported panel, then the thick-panel
// ceiling (steps shared by Sharp's and Davy's isotropic curves).
void low_and_thick(const SinglePanelInput &in, const PanelProps &p, double tl[27]) {
    double edges = 1.0 / (double(in.a) * in.a) + 1.0 / (double(in.b) * in.b);
    for (int i = 0; i < 27; ++i) {
        double f = third_centre[i];
        // The order of these tests matters, as each may replace what the one before it set. Bands
        // from 1.1 fr upwards keep the caller's curve, so tl must be filled before the call.
        if (f < 1.1 * p.fr) {
            // At 50 Hz with m = 10 kg/m2 and rho_c = 415 the left side is 415 / 3142 = 0.13, so a
            // loss factor of 0.01 gives 0 dB and one of 0.2 takes the damped value below.
            if (in.rho_c / (2.0 * kPi * f * p.m) >= p.eta)
                tl[i] = 0.0;
            else
                tl[i] = 20.0 * lg(kPi * p.fr * p.m * p.eta / in.rho_c);
        }
        // Well below resonance stiffness governs and the loss falls by 6 dB per octave as f rises.
        // Bands between 0.9 fr and 1.1 fr keep the resonance value.
        if (f < 0.9 * p.fr)
            tl[i] = 20.0 * lg(p.B * edges * edges / (f * in.rho_c)) + 17.8;
        if (f > p.f_t)
            tl[i] = std::min(tl[i], p.tl_t);
    }
}

void store(const double tl[27], SinglePanelResult &r) {
    for (int i = 0; i < 27; ++i)
        r.tl[i] = physical_tl(tl[i]);
}

// The graph curve of a Sharp model: the 27 bands, then the extra points, sorted.
void sharp_curve(SinglePanelResult &r, const float *px, const float *py, int extra) {
    for (int i = 0; i < 27; ++i) {
        r.curve_x[i] = band_index_x[i];
        r.curve_y[i] = r.tl[i];
    }
    for (int k = 0; k < extra; ++k) {
        r.curve_x[27 + k] = px[k];
        r.curve_y[27 + k] = py[k];
    }
    // The corner points were appended behind the bands, so they must be sorted into place before
    // the curve is drawn. curve_x and curve_y need room for 27 + extra points, 31 for ortho_sharp.
    r.curve_n = sort_third_octave(r.curve_x, r.curve_y, 27 + extra);
}

// Puts a frequency on the scale of band numbers: 1000 Hz gives 10 * 3 - 14 = 16, the index of the
// 1 kHz band, and 25 Hz gives about 0.
float graph_x(double lg_f) {
    return static_cast<float>(10.0 * lg_f - 14.0);
}

} // namespace

// A NaN fails the comparison and becomes 0, as does minus infinity.
float physical_tl(double tl) {
    return static_cast<float>(tl > 0.0 ? tl : 0.0);
}

std::string leaf_refusal(const Leaf &leaf, const char *name) {
    bool lam = leaf.laminate_on == 1;
    std::string layer = lam ? std::string("layer 1 of ") + name : std::string(name);
    std::string why = layer_refusal(leaf.layer1, layer.c_str(), !lam);
    if (why.empty() && lam)
        why = layer_refusal(leaf.layer2, ("layer 2 of " + std::string(name)).c_str(), false);
    if (why.empty() && lam && !(leaf.laminate_loss > 0))
        why = positive(("The loss factor of the laminate of " + std::string(name)).c_str(), "");
    if (why.empty() && leaf.multileaf_on == 1 && !(leaf.multileaf_total > 0))
        why = positive(("The total thickness of the leaves of " + std::string(name)).c_str(), " mm");
    return why;
}

std::string side_refusal(double side, const char *what) {
    // Below a tenth of a metre the stiffness-controlled region of every model runs to
    // hundreds of dB: no wall is that small.
    return input_check::between(side, kSideMin, kSideMax, what, " m");
}

std::string refusal(const SinglePanelInput &in, int method) {
    std::string why = leaf_refusal(in.leaf(), "the panel");
    if (why.empty())
        why = side_refusal(in.a, "Side a of the panel");
    if (why.empty())
        why = side_refusal(in.b, "Side b of the panel");
    // The bending-wave speed is reported at this frequency by every model but EN 12354.
    if (why.empty() && method != ISO_EN12354 && !(in.f_bending > 0))
        why = positive("The frequency of the bending-wave speed", " Hz");
    // The flat-panel models do not read the section, so its checks are skipped for them.
    if (!why.empty() || !orthotropic(method))
        return why;
    const Section &s = in.section;
    // Must come before the tests below, which index the corners with n. At least two corners are
    // needed to make one strip of sheet.
    if (s.n < 2 || s.n > 13)
        return "The section must have 2 to 13 corners.";
    for (int k = 0; k < s.n; ++k)
        if (!std::isfinite(s.x[k]) || !std::isfinite(s.y[k]))
            return "The corners of the section must be numbers.";
    // orthotropic_properties divides by this period.
    if (!(s.x[s.n - 1] > s.x[0]))
        return "The period of the section (x of the last corner minus x of the first) must be "
               "greater than 0 mm.";
    // ortho_korlat divides by the number of steps less one, both for the angles and for the
    // frequencies, so 1 would divide by zero.
    if (method == ORTHO_KORLAT && in.n_angle_steps < 2)
        return "The number of angle steps (constants panel) must be at least 2.";
    if (method == ORTHO_KORLAT && in.n_freq_per_band < 2)
        return "The number of frequencies per band (constants panel) must be at least 2.";
    return "";
}

// The result is in N m without a conversion factor, because the 1e9 of GPa cancels the 1e-9 of mm
// cubed. A 12.5 mm sheet with 3 GPa and Poisson's ratio 0.2 gives 3 * 1953 / 11.52 = 509 N m.
double layer_stiffness(const Layer &l) {
    double h = l.thickness;
    return double(l.young) * h * h * h / (12.0 * (1.0 - double(l.poisson) * l.poisson));
}

Laminate laminate(const Layer &a, const Layer &b) {
    double h1 = a.thickness, h2 = b.thickness, e1 = a.young, e2 = b.young;
    double z = (e1 * h1 + e2 * (2.0 * h1 + h2)) / (2.0 * (e1 + e2));
    double d1 = z - h1 / 2.0, d2 = z - h1 - h2 / 2.0;
    Laminate r;
    r.m = 0.001 * (h1 * a.density + h2 * b.density);
    r.h = h1 + h2;
    r.B = e1 * h1 * (h1 * h1 + 12.0 * d1 * d1) / (12.0 * (1.0 - double(a.poisson) * a.poisson)) +
          e2 * h2 * (h2 * h2 + 12.0 * d2 * d2) / (12.0 * (1.0 - double(b.poisson) * b.poisson));
    return r;
}

// The 1e9 turns GPa into Pa. Steel with 200 GPa, 7800 kg/m3 and 0.3 gives about 5300 m/s.
double longitudinal_speed(const Layer &l) {
    return std::sqrt(1e9 * double(l.young) /
                     (double(l.density) * (1.0 - double(l.poisson) * l.poisson)));
}

// The speed grows with the square root of frequency, so four times f doubles it.
double bending_speed(double B, double m, double f) {
    double w = 2.0 * kPi * f;
    return std::pow(B * w * w / m, 0.25);
}

// Type 1 without a laminate treats the leaves as one solid sheet of the total thickness. Otherwise
// B and h stay those of the single sheet or laminate, and only mass and damping change.
PanelProps leaf_properties(const Leaf &leaf, double c, double f_bending) {
    PanelProps p;
    bool multi = leaf.multileaf_on == 1;
    flat_sheet(leaf, multi && leaf.multileaf_type == 1 && leaf.laminate_on != 1, p);
    // fc and cb must be taken before the mass is scaled below, so that for separate leaves they
    // belong to one sheet with its own m and B.
    p.fc = plates::critical_frequency(c, p.m, p.B);
    p.cL = longitudinal_speed(leaf.layer1);
    p.cb = bending_speed(p.B, p.m, f_bending);
    if (multi) {
        // For one solid sheet p.h already equals the total and the factor is 1. Two loose 12.5 mm
        // sheets give 25 / 12.5 = 2, which doubles the mass.
        p.m *= leaf.multileaf_total / p.h;
        // The type number doubles as a multiplier: type 1 leaves the loss factor alone, type 2
        // doubles it, and type 3 replaces it by 0.2.
        p.eta = leaf.multileaf_type == 3 ? 0.2 : p.eta * leaf.multileaf_type;
    }
    return p;
}

void thick_panel(PanelProps &p, double rho_c) {
    p.f_t = 1e6 * std::sqrt(p.B / (p.m * std::pow(p.h, 4)));
    p.tl_t = 20.0 * std::log10(p.m * p.cL / (0.001 * 4.0 * rho_c * p.h)) +
             10.0 * std::log10(p.eta) + 17.0;
}

PanelProps isotropic_properties(const SinglePanelInput &in) {
    PanelProps p = leaf_properties(in.leaf(), in.c, in.f_bending);
    thick_panel(p, in.rho_c);
    p.fr = kPi / 2.0 * std::sqrt(p.B / p.m) *
           (1.0 / (double(in.a) * in.a) + 1.0 / (double(in.b) * in.b));
    return p;
}

PanelProps orthotropic_properties(const SinglePanelInput &in) {
    PanelProps p;
    flat_sheet(in.leaf(), false, p);
    const Section &s = in.section;
    double P = double(s.x[s.n - 1]) - s.x[0];
    double sum_l = 0.0, sum_ly = 0.0;
    for (int k = 1; k < s.n; ++k) {
        double dx = double(s.x[k]) - s.x[k - 1], dy = double(s.y[k]) - s.y[k - 1];
        double L = std::hypot(dx, dy);
        sum_l += L;
        // Each strip is weighted by its length at its mean height, which makes z the height of the
        // section's centroid.
        sum_ly += L * (double(s.y[k]) + s.y[k - 1]) / 2.0;
    }
    double z = sum_ly / sum_l;
    double h2 = p.h * p.h, I = 0.0;
    for (int k = 1; k < s.n; ++k) {
        double dx = double(s.x[k]) - s.x[k - 1], dy = double(s.y[k]) - s.y[k - 1];
        double L = std::hypot(dx, dy);
        if (L == 0.0)
            continue; // a repeated corner adds no sheet
        double ym = (double(s.y[k]) + s.y[k - 1]) / 2.0;
        double cos2 = 2.0 * (dx / L) * (dx / L) - 1.0;
        // Second moment of an inclined strip per unit of sheet thickness: the offset from the
        // centroid, then the strip's own share by slope. A level strip (cos2 = 1) adds h2 / 12 and
        // an upright one (cos2 = -1) L * L / 12, each times L.
        I += L * ((ym - z) * (ym - z) + (h2 + L * L) / 24.0 + (h2 - L * L) / 24.0 * cos2);
    }
    p.B1 = 12.0 * p.B * I / (h2 * P);
    p.B2 = p.B * sum_l / P;
    // Mass per projected area: 1.2 m of sheet per metre of width turns 10 kg/m2 into 12. Both
    // critical frequencies below rely on this value.
    p.m *= sum_l / P;
    p.fc1 = plates::critical_frequency(in.c, p.m, p.B1);
    p.fc2 = plates::critical_frequency(in.c, p.m, p.B2);
    p.fc = p.fc1;
    double e1 = in.leaf1.young, nu1 = in.leaf1.poisson;
    double dxy = e1 * p.h * h2 / (2.0 * (nu1 + 1.0));
    // For a flat single-layer sheet the terms add up to H = B, and a square panel then gets the
    // same fr as from isotropic_properties.
    double H = 0.5 * (nu1 * p.B1 + nu1 * p.B2 + dxy / 3.0);
    p.fr = kPi * std::sqrt(p.B1 + p.B2 + 2.0 * H) /
           (2.0 * std::sqrt(p.m) * double(in.a) * in.b);
    p.cb1 = bending_speed(p.B1, p.m, in.f_bending);
    p.cb2 = bending_speed(p.B2, p.m, in.f_bending);
    p.cL = longitudinal_speed(in.leaf1);
    p.f_t = 1e6 * std::sqrt(p.B2 / (p.m * h2 * h2));
    p.tl_t = 20.0 * std::log10(p.m * p.cL / (0.001 * 4.0 * in.rho_c * p.h)) +
             10.0 * std::log10(p.eta) + 17.0;
    return p;
}

SinglePanelResult iso_sharp(const SinglePanelInput &in) {
    SinglePanelResult r;
    PanelProps &p = r.p = isotropic_properties(in);
    // tl_a is the level at half the critical frequency and tl_b the one at fc, where the loss
    // factor enters. The curve is built on these two corners.
    double x = kPi * p.fc * p.m / in.rho_c;
    double tl_a = 10.0 * lg(1.0 + x * x / 4.0) - 5.5;
    double tl_b = 10.0 * lg(1.0 + x * x) + 10.0 * lg(2.0 * p.eta / kPi);
    double lg_a = lg(p.fc / 2.0), lg_b = lg(p.fc);
    double tl[27];
    for (int i = 0; i < 27; ++i) {
        double lf = third_lg_centre[i];
        tl[i] = tl_a + kSix * (lf - lg_a);
        if (lf >= lg_a && lf <= lg_b)
            tl[i] = tl_a + (tl_b - tl_a) * (lf - lg_a) / (lg_b - lg_a);
        // Above fc the steeper 9 dB per octave line starts lower, at the coincidence dip, and
        // holds until it meets the extended 6 dB line already in tl[i]. From there the smaller
        // value wins.
        if (lf > lg_b)
            tl[i] = std::min(tl[i], tl_b + kNine * (lf - lg_b));
    }
    low_and_thick(in, p, tl);
    store(tl, r);
    r.tl_at_fc = static_cast<float>(tl_b);
    r.tl_point[0] = physical_tl(tl_a);
    r.tl_point[1] = physical_tl(tl_b);
    r.lg_point[0] = static_cast<float>(lg_a);
    r.lg_point[1] = static_cast<float>(lg_b);
    float px[2], py[2];
    // If fc does not lie above the resonance, the corners are no part of the curve, so both points
    // are laid on the first band, where they leave its shape unchanged.
    if (p.fc > p.fr) {
        px[0] = graph_x(lg_a);
        py[0] = r.tl_point[0];
        px[1] = graph_x(lg_b);
        py[1] = r.tl_point[1];
    } else {
        px[0] = px[1] = band_index_x[0];
        py[0] = py[1] = r.tl[0];
    }
    sharp_curve(r, px, py, 2);
    return r;
}

// The frequency at which the incidence limit g in iso_davy would reach 1 without its cap. A 4 m by
// 2.5 m panel with c = 343 m/s gives 343 / (2 pi * 3.16), about 17 Hz.
double davy_valid_from(const SinglePanelInput &in) {
    return in.c / (2.0 * kPi * std::sqrt(double(in.a) * in.b));
}

SinglePanelResult iso_davy(const SinglePanelInput &in) {
    SinglePanelResult r;
    PanelProps &p = r.p = isotropic_properties(in);
    double S = double(in.a) * in.b;
    double coincidence = 10.0 * lg(2.0 * p.eta * 0.2316 / kPi);
    double below[27], above[27], at[27], tl[27];
    for (int i = 0; i < 27; ++i) {
        double f = third_centre[i];
        double a = kPi * f * p.m / in.rho_c;
        double l0 = 10.0 * lg(a * a);
        // The cap of 0.9 keeps g below 1. At g = 1 the ratio in `below` would be 1, its logarithm
        // 0, and the level infinite.
        double g = std::min(0.9, in.c / (2.0 * kPi * f * std::sqrt(S)));
        at[i] = l0 + coincidence;
        below[i] = l0 - 10.0 * lg(std::log((1.0 + a * a) / (1.0 + a * a * g)));
        // Below coincidence the logarithm is of a negative number; those bands never
        // take this value.
        above[i] = f > p.fc ? l0 + 10.0 * lg(2.0 * p.eta / kPi * (f / p.fc - 1.0)) : -HUGE_VAL;
    }
    r.tl_at_fc = static_cast<float>(20.0 * lg(kPi * p.fc * p.m / in.rho_c) + coincidence);
    const float *fb = third_centre;
    if (p.fc <= fb[0]) {
        std::copy(above, above + 27, tl);
    } else if (p.fc > fb[26]) {
        std::copy(below, below + 27, tl);
    } else {
        int i_lo = 0, i_hi = 1, i_c = 0;
        // Finds the bands around fc / 2, fc and 1.7 fc. With fc = 1000 Hz, i_lo is the 400 Hz band
        // (12), i_c the 1000 Hz band (16) and i_hi the 2000 Hz band (19).
        for (int k = 1; k <= 26; ++k) {
            if (fb[k - 1] < p.fc / 2.0 && p.fc / 2.0 <= fb[k])
                i_lo = k - 1;
            if (fb[k - 1] < 1.7 * p.fc && 1.7 * p.fc <= fb[k])
                i_hi = k;
            if (fb[k - 1] < p.fc && p.fc <= fb[k])
                i_c = k;
        }
        for (int i = 0; i < 27; ++i) {
            if (i <= i_c)
                tl[i] = below[i];
            if (i >= i_c)
                tl[i] = above[i];
            // Between the two outer bands the coincidence value is a lower bound, so neither
            // formula can dip below it near fc. For fc = 1000 Hz these are the bands from 500 to
            // 1600 Hz.
            if (i_lo < i && i < i_hi)
                tl[i] = std::max(tl[i], at[i]);
            // Comes last because it overrides the maximum above. For fc = 1000 Hz it fixes the
            // 1000 and 1250 Hz bands. It also replaces the minus infinity that `above` holds when
            // a band centre equals fc.
            if (i >= 1 && fb[i - 1] < 1.05 * p.fc && fb[i] >= 0.95 * p.fc)
                tl[i] = at[i];
        }
    }
    low_and_thick(in, p, tl);
    store(tl, r);
    return r;
}

SinglePanelResult iso_en12354(const SinglePanelInput &in) {
    SinglePanelResult r;
    r.p = isotropic_properties(in);
    const PanelProps &p = r.p;
    // single_wall_en12354 expects the thickness in metres, hence the division by 1000.
    single_wall_en12354(float(p.m), in.a, in.b, float(p.h / 1000.0), float(p.cL), float(p.fc),
                        float(p.eta), float(p.f_t), float(p.tl_t), r.tl, in.c, in.rho_c);
    return r;
}

void single_wall_en12354(float m, float a, float b, float h, float cL, float fc, float eta,
                         float f_t, float tl_t, float tl[27], double c, double rho_c) {
    // The longer side must be l1, as the aspect-ratio terms below are not symmetrical in the two
    // sides.
    double l1 = std::max(a, b), l2 = std::min(a, b);
    for (int i = 0; i < 27; ++i) {
        double f = third_centre[i];
        double sigma = sigma_cal(float(f), fc, cL, a, b, h, 0, 1, float(c));
        double k = 2.0 * kPi * f / c;
        double A = std::pow(rho_c / (kPi * f * m), 2);
        double tau;
        // Below coincidence the forced and the resonant transmission add up. From 0.95 fc upwards
        // only the resonant part remains.
        if (f < 0.95 * fc) {
            double lambda = -0.964 - (0.5 + l2 / (kPi * l1)) * std::log(l2 / l1) +
                            5.0 * l2 / (2.0 * kPi * l1) - 1.0 / (4.0 * kPi * l1 * l2 * k * k);
            double sigma_f = 0.5 * (std::log(k * std::sqrt(l1 * l2)) - lambda);
            // The approximation turns negative for small k, which would lower tau or even make it
            // negative, so it is held between 0 and 2.
            sigma_f = std::max(std::min(sigma_f, 2.0), 0.0);
            tau = A * (2.0 * sigma_f + (l1 + l2) * (l1 + l2) / (l1 * l1 + l2 * l2) *
                                           std::sqrt(fc / f) * sigma * sigma / eta);
        } else if (f <= 1.05 * fc) {
            tau = A * (kPi / 2.0) * sigma * sigma / eta;
        } else {
            // At f = fc this factor equals the pi / 2 of the branch above, and it falls as 1 / f
            // from there.
            tau = A * (kPi * fc / (2.0 * f)) * sigma * sigma / eta;
        }
        double t = -10.0 * lg(tau);
        if (f > f_t && t > tl_t)
            t = tl_t;
        tl[i] = physical_tl(t);
    }
}

namespace {

// Shape correction and thick-panel ceiling of both profiled-sheet models.
void profiled_finish(const SinglePanelInput &in, const PanelProps &p, double tl[27]) {
    for (int i = 0; i < 27; ++i) {
        if (in.section.shape == 1)
            tl[i] += kShapeCorrection[i];
        // Applied after the shape correction, so the correction cannot lift a band over the
        // ceiling.
        if (third_centre[i] > p.f_t)
            tl[i] = std::min(tl[i], p.tl_t);
    }
}

} // namespace

SinglePanelResult ortho_sharp(const SinglePanelInput &in) {
    SinglePanelResult r;
    PanelProps &p = r.p = orthotropic_properties(in);
    double lgm = lg(p.m), fc1 = p.fc1, fc2 = p.fc2;
    // The inner logarithm must be positive, so f has to exceed fc1 / 4. At fc1 itself it is ln 4 =
    // 1.39.
    auto middle = [&](double f) {
        return 10.0 * lgm + 20.0 * lg(f) - 10.0 * lg(fc1) - 20.0 * lg(std::log(4.0 * f / fc1)) -
               13.2;
    };
    // The corners are in rising order only if fc2 is at least twice fc1. If not, the segments
    // overlap and the later test in the loop decides the band.
    double lgp[4] = {lg(fc1 / 2.0), lg(fc1), lg(fc2 / 2.0), lg(2.0 * fc2)};
    double tlp[4] = {20.0 * lg(fc1 * p.m) - 54.0, middle(fc1), middle(fc2 / 2.0),
                     10.0 * lgm + 15.0 * lg(fc2) - 5.0 * lg(fc1) - 17.0};
    auto line = [&](int from, double lf) {
        return tlp[from] + (tlp[from + 1] - tlp[from]) * (lf - lgp[from]) /
                               (lgp[from + 1] - lgp[from]);
    };
    double tl[27];
    for (int i = 0; i < 27; ++i) {
        double lf = third_lg_centre[i];
        tl[i] = 0.0;
        if (lf < lgp[0])
            tl[i] = tlp[0] + kSix * (lf - lgp[0]);
        if (lf >= lgp[0] && lf <= lgp[1])
            tl[i] = line(0, lf);
        if (lf >= lgp[1] && lf <= lgp[2])
            tl[i] = middle(third_centre[i]);
        if (lf >= lgp[2] && lf <= lgp[3])
            tl[i] = line(2, lf);
        if (lf > lgp[3])
            tl[i] = tlp[3] + kSix * (lf - lgp[3]);
    }
    profiled_finish(in, p, tl);
    store(tl, r);
    float px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        r.tl_point[k] = physical_tl(tlp[k]);
        r.lg_point[k] = static_cast<float>(lgp[k]);
        px[k] = graph_x(lgp[k]);
        py[k] = r.tl_point[k];
    }
    sharp_curve(r, px, py, 4);
    return r;
}

SinglePanelResult ortho_korlat(const SinglePanelInput &in) {
    SinglePanelResult r;
    PanelProps &p = r.p = orthotropic_properties(in);
    const int N = in.n_angle_steps, Nf = in.n_freq_per_band;
    const double S = double(in.a) * in.b;
    // N azimuths from 0 to a quarter turn, both ends included: N = 10 gives steps of 10 degrees.
    const double dphi = kPi / (2.0 * N - 2.0);
    std::vector<double> sin2(N);
    for (int k = 0; k < N; ++k) {
        double s = std::sin(k * dphi);
        sin2[k] = s * s;
    }
    double tl[27];
    for (int i = 0; i < 27; ++i) {
        double lo = third_edge[i], hi = third_edge[i + 1], mean = 0.0;
        for (int j = 0; j < Nf; ++j) {
            // Both band edges are sampled, so the frequency shared by two neighbouring bands
            // counts in each.
            double f = lo + j * (hi - lo) / (Nf - 1);
            // Limits the incidence range by panel size: s, the squared sine of the angle, runs
            // from 0 to 1 - g. At low frequencies g reaches 1 and no range is left.
            double g = std::min(1.0, in.c / (2.0 * kPi * f * std::sqrt(S)));
            double wm = 2.0 * kPi * f * p.m;
            double ds = (1.0 - g) / (N - 1);
            auto tau = [&](double r, double s) {
                // V = 1 is coincidence: the mass term v vanishes and only the damping in u limits
                // transmission. At normal incidence V is 0 and the plain mass term remains.
                double V = r * r * s * s;
                double Y = std::sqrt(1.0 - s) / (2.0 * in.rho_c);
                double u = 1.0 + V * p.eta * wm * Y, v = (1.0 - V) * wm * Y;
                return 1.0 / (u * u + v * v);
            };
            if (ds <= 0.0) {
                // No incidence range: the normal-incidence term, the same at every azimuth.
                mean += tau(0.0, 0.0);
                continue;
            }
            double sum = 0.0;
            for (int k = 0; k < N; ++k) {
                // Blends the two stiffness directions by azimuth: f / fc1 at the first step, f /
                // fc2 at the last. The double loop costs N * N evaluations per frequency, so N =
                // 90 with 10 frequencies per band takes about 2.2 million in all.
                double rr = f * ((1.0 - sin2[k]) / p.fc1 + sin2[k] / p.fc2);
                for (int l = 0; l < N; ++l)
                    sum += tau(rr, l * ds);
            }
            mean += 2.0 / kPi * sum * ds * dphi;
        }
        // The transmission coefficients are averaged, not the decibels, so the weakest frequencies
        // dominate the band.
        tl[i] = -10.0 * lg(mean / Nf);
    }
    profiled_finish(in, p, tl);
    store(tl, r);
    return r;
}

// Sorts x upwards in place and carries y along. Points with equal x are all kept, so the count
// returned is n itself. The quadratic cost is small for the 29 or 31 points of sharp_curve.
int sort_third_octave(float x[], float y[], int n) {
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            if (x[i] > x[j]) {
                std::swap(x[i], x[j]);
                std::swap(y[i], y[j]);
            }
    return n;
}

} // namespace partition_core
