/*
 * Computes pressure losses in silencers, straight ducts and fittings, and the levels of noise made
 * by the flow itself. Losses are built as coefficients that multiply the dynamic pressure. For
 * fittings, duct_fitting_setup names the dimensions that duct_fitting_k reads by position, so the
 * item numbers of both switches and of the text table must agree. Noise formulas yield either
 * octaves directly or one-third octaves that are summed to octaves. No state is kept between
 * calls; input outside a formula's range shows up as NaN or as a band flagged invalid.
 */
#include "app/ducts/core/flow_core.h"

#include "app/shell/core/bands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flow_core {

namespace {

double lg(double x) { return std::log10(x); }

} // namespace

float energy_sum(const float *levels, int n) {
    // Adds powers, not decibels: two levels of 60 dB give 63.0 dB. With n = 0 the sum is zero and
    // the result minus infinity.
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += std::pow(10.0, levels[i] / 10.0);
    return static_cast<float>(10 * lg(s));
}

// ---- pressure drop ----------------------------------------------------------------------------

SilencerResult silencer_pressure_drop(const SilencerInputs &in) {
    // The type selects how kf is found. Types 1 and 2 put their whole loss into the friction
    // coefficient and leave entry and exit as constructed; an unknown type leaves kf at 0.
    SilencerResult r;
    double L = in.length;
    double kf = 0;
    if (in.type == 0) {
        double w = 2.0 * in.half_width, H = in.height;
        double A = H * w, P = 2 * (H + w);
        // An airway 0.2 m wide and 1 m high has A = 0.2 and P = 2.4, so kf is 0.15 per metre of
        // length.
        kf = 0.0125 * P * L / A; // lambda 0.05 over the hydraulic diameter 4A/P
        // ratio is total width over splitter width. With airway and splitter equally wide it is 2,
        // so entrance 0 gives 0.5 / 2 = 0.25 and exit 0 gives 1 / 4 = 0.25.
        double ratio = in.half_width / static_cast<double>(in.half_splitter) + 1;
        r.k_entry = static_cast<float>((in.entrance == 0 ? 0.5 : 0.05) / ratio);
        static const double exit_k[3] = {1, 0.7, 0.6};
        if (in.exit >= 0 && in.exit <= 2)
            r.k_exit = static_cast<float>(exit_k[in.exit] / (ratio * ratio));
    } else if (in.type == 1) {
        // c0 to c3 at splitter thicknesses 0.1, 0.2 and 0.3 m.
        static const double coef[4][3] = {
            {0.235, 0.255, 0.294}, {0.017, 0.015, 0.0167}, {-2.78, -2.82, -2.83}, {-2.7, -2.91, -2.95}};
        double a = in.height, b = in.width, t = in.splitter;
        double A = a * b, P = 2 * (a + b);
        double c[4];
        // Two straight lines meet at 0.2 m. A thickness of 0.15 m gives c[0] = 0.235 + 0.2 * 0.05
        // = 0.245; outside 0.1 to 0.3 m the nearer line is extended.
        for (int i = 0; i < 4; ++i)
            c[i] = t <= 0.2 ? coef[i][0] + (coef[i][1] - coef[i][0]) / 0.1 * (t - 0.1)
                            : coef[i][1] + (coef[i][2] - coef[i][1]) / 0.1 * (t - 0.2);
        // phi is the open share of the cross-section: an airway and a splitter of 0.2 m each give
        // 0.5. The exponents c[2] and c[3] are negative, so kf rises as the airway narrows.
        double h = b / 2, phi = h / (h + t / 2), dh = 4 * A / P;
        kf = c[0] * std::pow(phi, c[2]) + c[1] * std::pow(phi, c[3]) * L / dh;
    } else if (in.type == 2) {
        // For this type height is the inner diameter and width the gap around it, hence twice the
        // width in D. A zero width makes D equal d and the division fails.
        double d = in.height, D = d + 2.0 * in.width;
        kf = 0.0346 * L * std::pow(D, 4) / ((D - d) * std::pow(D * D - d * d, 2)) + 0.981;
    }
    r.k_friction = static_cast<float>(kf);
    // At 10 m/s and a density of 1.2 this is 60 Pa.
    double q = in.rho * static_cast<double>(in.speed) * in.speed / 2;
    r.dp_entry = static_cast<float>(q * r.k_entry);
    r.dp_exit = static_cast<float>(q * r.k_exit);
    r.dp_friction = static_cast<float>(q * r.k_friction);
    r.dp_total = r.dp_entry + r.dp_exit + r.dp_friction;
    // The total coefficient is the sum of the three, also without flow (q = 0).
    r.k_total = r.k_entry + r.k_exit + r.k_friction;
    return r;
}

double friction_start(double relative_roughness, double re) {
    // A first value below 0.018 is corrected upward: 0.016 becomes 0.85 * 0.016 + 0.0028 = 0.0164.
    double f1 = 0.11 * std::pow(relative_roughness + 68 / re, 0.25);
    return f1 < 0.018 ? 0.85 * f1 + 0.0028 : f1;
}

// Returns false for a material without a tabulated roughness and leaves the argument as it was, so
// the caller's value stands. Material 2 is among them, since straight_duct_pressure_drop gives it
// a fixed friction factor.
bool material_roughness(int material, float &roughness) {
    switch (material) {
    case 0: roughness = 0.05f; return true;
    case 1: roughness = 0.15f; return true;
    case 4: roughness = 0.9f; return true;
    case 5: roughness = 3.0f; return true;
    default: return false;
    }
}

DuctResult straight_duct_pressure_drop(const DuctInputs &in) {
    DuctResult r;
    bool fixed = in.material == 2; // a fixed friction factor, whatever the roughness
    // Standing air has to leave early: the Reynolds number would be 0, and the friction formulas
    // divide by it.
    if (in.speed == 0) {
        r.lambda = fixed ? 0.05f : 0.0f;
        return r;
    }
    double e = in.roughness * 0.001;
    // The absolute value keeps the Reynolds number positive for reversed flow; the pressure drop
    // squares the speed and so is positive too.
    double A = in.area, P = in.perimeter, v = std::fabs(in.speed);
    double re = 4 * A * v * in.rho / (P * in.mu);
    // Altshul-Tsal, then one step of Colebrook-White.
    double f = friction_start(e * P / (4 * A), re);
    // 14.8 A / P is 3.7 times the hydraulic diameter 4A/P. The logarithm is normally negative,
    // which squaring the term removes.
    double term = 2 * lg(2.51 / (re * std::sqrt(f)) + e * P / (14.8 * A));
    double lambda = fixed ? 0.05 : 1 / (term * term);
    double k = lambda * in.length * P / (4 * A);
    r.reynolds = static_cast<float>(re);
    r.lambda = static_cast<float>(lambda);
    r.k = static_cast<float>(k);
    r.dp = static_cast<float>(k * in.rho * in.speed * in.speed / 2);
    return r;
}

// ---- fittings ---------------------------------------------------------------------------------

namespace {

// The position in this list is the item number used by duct_fitting_setup and duct_fitting_k, so
// reordering it would pair a text with another formula.
const char *const kDuctTexts[kDuctFittings] = {
    "(a) Contracting bellmouth",
    "(b) Contracting bellmouth with wall",
    "(c) Step contraction",
    "(d) Gradual limit contraction",
    "(e) Step expansion",
    "(f) Gradual limited expansion",
    "(g,h,i,j) Sharp edge, inward contraction or outward expansions",
    "(k) Mitred rectangular duct bends",
    "(l) Rounded duct bends"};

// With variants at 0 the fitting has a single coefficient, in k[0]. Otherwise the first variants
// entries of variant and k belong together. The texts repeat the coefficients, so a changed k
// needs its text changed as well.
struct PipeFitting {
    const char *text;
    int variants;
    const char *variant[3];
    float k[3];
};
const PipeFitting kPipe[kPipeFittings] = {
    {"(a) Straight pipe, 10 diameters long (K=0.1)", 0, {}, {0.1f}},
    {"(b) Elbow (screwed)",
     3,
     {"(i) 45 degress (K=0.42)", "(ii) 90 degress (K=0.92)", "(iii) 180 degress (K=2.0)"},
     {0.42f, 0.92f, 2.0f}},
    {"(c) Elbow (welded, r/D = 1)",
     3,
     {"(i) 45 degress (K=0.29)", "(ii) 90 degress (K=0.45)", "(iii) 180 degress (K=0.60)"},
     {0.29f, 0.45f, 0.60f}},
    {"(d) Elbow (welded, r/D = 1.5)",
     3,
     {"(i) 45 degress (K=0.21)", "(ii) 90 degress (K=0.33)", "(iii) 180 degress (K=0.43)"},
     {0.21f, 0.33f, 0.43f}},
    {"(e) Tee (screwed)", 2, {"(i) Through branch (K=1.80)", "(ii) Past branch (K=1.40)"}, {1.80f, 1.40f}},
    {"(f) Tee (welded)", 2, {"(i) Through branch (K=1.40)", "(ii) Past branch (K=0.40)"}, {1.40f, 0.40f}},
    {"(g) Reducer",
     3,
     {"(i) d2/d1=0.3 (K=0.25)", "(ii) d2/d1=0.5 (K=0.17)", "(iii) d2/d1=0.7 (K=0.07)"},
     {0.25f, 0.17f, 0.07f}},
    {"(h) Expander",
     3,
     {"(i) d2/d1=3 (K=0.80)", "(ii) d2/d1=2 (K=0.56)", "(iii) d2/d1=12.5 (K=0.10)"},
     {0.80f, 0.56f, 0.10f}},
    {"(i) Sudden contraction",
     3,
     {"(i) d2/d1=0.1 (K=0.48)", "(ii) d2/d1=0.33 (K=0.41)", "(iii) d2/d1=0.8 (K=0.12)"},
     {0.48f, 0.41f, 0.12f}},
    {"(j) Sudden expansion",
     3,
     {"(i) d2/d1=10 (K=0.98)", "(ii) d2/d1=3 (K=0.79)", "(iii) d2/d1=1.25 (K=0.12)"},
     {0.98f, 0.79f, 0.12f}},
};

} // namespace

const char *duct_fitting_text(int item) { return item >= 0 && item < kDuctFittings ? kDuctTexts[item] : ""; }
const char *pipe_fitting_text(int item) { return item >= 0 && item < kPipeFittings ? kPipe[item].text : ""; }
int pipe_variants(int item) { return item >= 0 && item < kPipeFittings ? kPipe[item].variants : 0; }
const char *pipe_variant_text(int item, int variant) {
    // pipe_variants returns 0 for a bad item, so this one test covers both indexes.
    if (variant < 0 || variant >= pipe_variants(item))
        return "";
    return kPipe[item].variant[variant];
}
float pipe_k(int item, int variant) {
    if (item < 0 || item >= kPipeFittings)
        return 0;
    int n = kPipe[item].variants;
    // Fittings without variants must leave before the clamp, whose upper bound would be -1, below
    // its lower one. Other variants out of range take the nearest entry.
    if (n == 0)
        return kPipe[item].k[0];
    return kPipe[item].k[std::clamp(variant, 0, n - 1)];
}

// Describes the input fields of an item: which dimensions it uses, their labels and starting
// values. Items without a case, such as 6, need no dimension and get the default setup.
FittingSetup duct_fitting_setup(int item) {
    FittingSetup s;
    auto in = [&](int i, const char *label, float v, int decimals = 3) { s.dims[i] = {true, label, v, decimals}; };
    switch (item) {
    case 0:
    case 1: in(0, "r (m)", 1); in(1, "D (m)", 1); break;
    case 2:
        in(0, "d1 (m)", 2);
        in(1, "d2 (m)", 1);
        s.method = "Crane TP-410, V in d2: K = 0.5 (1 − β²), β = d2/d1";
        break;
    case 4:
        in(0, "d1 (m)", 1);
        in(1, "d2 (m)", 2);
        s.method = "Borda–Carnot, V in d1: K = (1 − (d1/d2)²)²";
        break;
    case 3:
        in(0, "d1 (m)", 2);
        in(1, "d2 (m)", 1);
        in(2, "L (m)", 1);
        s.method = "Crane TP-410, V in d2: K = 0.8 sin(θ/2) (1 − β²) to θ = 45°, "
                   "0.5 √sin(θ/2) (1 − β²) above, β = d2/d1";
        break;
    case 5:
        in(0, "d1 (m)", 1);
        in(1, "d2 (m)", 3);
        in(2, "L (m)", 1);
        s.method = "Crane TP-410, V in d1: K = 2.6 sin(θ/2) (1 − (d1/d2)²)² to θ = 45°, "
                   "(1 − (d1/d2)²)² above";
        break;
    case 7:
        in(0, "H (m)", 1);
        in(1, "W (m)", 1);
        // The bend also depends on an angle, which duct_fitting_k takes from dims[3]; no field for
        // it is filled in here, and this flag marks the item.
        s.mitred = true;
        break;
    case 8: in(0, "D (mm)", 100, 1); break;
    default: break;
    }
    return s;
}

namespace {
// Borda-Carnot: a sudden expansion from d1 to d2 loses (1 - (d1/d2)^2)^2 of the upstream
// dynamic pressure; an expansion of d1 > d2 is none and has no value.
double sudden_expansion_k(double d1, double d2) {
    // The negated test also catches NaN inputs, which fail every comparison. From 1 m to 2 m the
    // ratio r is 0.25 and the result 0.5625.
    if (!(d1 > 0 && d2 >= d1))
        return std::nan("");
    double r = (d1 / d2) * (d1 / d2);
    return (1 - r) * (1 - r);
}

// Crane TP-410 contraction from d1 to d2 through a cone of included angle theta (pi for a
// step), beta = d2/d1: 0.8 sin(theta/2)(1 - beta^2) up to 45 degrees and
// 0.5 sqrt(sin(theta/2))(1 - beta^2) above. A step to a larger duct is no contraction.
double crane_contraction_k(double d1, double d2, double theta) {
    if (!(d2 > 0 && d1 >= d2))
        return std::nan("");
    // Equal diameters lose nothing, whatever angle was passed. A step from 2 m to 1 m has s = 1
    // and gives 0.5 * 0.75 = 0.375.
    if (d1 == d2)
        return 0;
    const double beta = d2 / d1, s = std::sin(theta / 2);
    const double share = theta <= std::numbers::pi / 4 ? 0.8 * s : 0.5 * std::sqrt(s);
    return share * (1 - beta * beta);
}
} // namespace

// The dimensions arrive in the order set by duct_fitting_setup. The speed enters the mitred bend
// alone, and NaN means that the dimensions don't fit the item.
float duct_fitting_k(int item, const float dims[4], float speed) {
    double a = dims[0], b = dims[1], c = dims[2];
    double k = 0;
    switch (item) {
    // A radius of 0 gives 1, that of a plain opening, and a generous one approaches 0.03. With the
    // wall the range starts at 0.5.
    case 0: k = 0.03 + 0.97 * std::exp(-10 * a / (0.655 * b)); break;
    case 1: k = 0.03 + 0.47 * std::exp(-10 * a / (0.655 * b)); break;
    // Contractions on the velocity in the smaller (downstream) duct, as Crane TP-410 gives
    // them, the source the expansions follow. The fits used before levelled off at 0.433 for a
    // large step and gave a cone of 136 degrees a seventh of the step's loss.
    case 2: k = crane_contraction_k(a, b, std::numbers::pi); break;
    // atan2 accepts a length of 0 and then yields the angle of a step. Diameters 2 and 1 m over 1
    // m give 53 degrees and K = 0.5 * 0.669 * 0.75 = 0.25.
    case 3: k = crane_contraction_k(a, b, 2 * std::atan2(a - b, 2 * c)); break;
    case 4: k = sudden_expansion_k(a, b); break;
    case 5: {
        // A conical diffuser of included angle theta (tan(theta/2) = (d2 - d1)/2L) loses
        // 2.6 sin(theta/2) of the sudden expansion's loss up to 45 degrees and all of it
        // beyond (Crane TP-410, after Gibson). The first fit of this item,
        // (0.88 - 1.014 e^(-g/0.422)) (0.37 - 1.38 d1/d2), was negative above d1/d2 = 0.27
        // and several times too small below it.
        double half = std::atan((b - a) / (2 * c));
        // The comparison is with the half angle, so pi / 8 stands for 45 degrees included.
        // Diameters 1 and 3 m over 1 m give a half angle of 45 degrees, so the full step loss of
        // 0.79 applies.
        double share = half <= std::numbers::pi / 8 ? 2.6 * std::sin(half) : 1.0;
        // A length of zero or less gives NaN here, which discards the angle computed from the
        // division above.
        k = c > 0 ? share * sudden_expansion_k(a, b) : std::nan("");
        break;
    }
    case 6: k = 1; break;
    case 7: {
        double H = a, W = b, angle = dims[3];
        // Hydraulic diameter of the rectangle, equal to the side for a square duct. R grows with
        // it and with the speed, and c_re divides by R, so the speed must not be 0.
        double dh = 2 * H * W / (H + W);
        double R = 0.0001 * 66300 * speed * dh;
        double c_re = 0.613 / R + 1 - 0.213 / (R * R);
        double c_a = 0.663 + 0.458 * std::exp(-(H / W) / 2.888);
        k = 0.34 * std::pow(angle / 45, 1.82) * c_a * c_re;
        break;
    }
    // The diameter is in millimetres here, unlike the other items: 100 mm gives 0.108 + 0.099 =
    // 0.207.
    case 8: k = 0.108 + 1.414 * std::exp(-a / 37.55); break;
    default: k = 0; break;
    }
    return static_cast<float>(k);
}

// ---- flow-generated noise ------------------------------------------------------------------

namespace {

// Rows shorter than five end in null pointers. flow_element_text checks against kElementCount
// first, so the counts must follow any change to the rows.
const char *const kElements[4][5] = {
    {"Splitter muffler (not gas turbine)", "Bend or 90 degrees mitred elbow", "Exhaust stack pin noise"},
    {"All except gas turbines", "Gas turbines"},
    {"Splitter muffler - parallel splitters", "Circular muffler with centre core", "Bend in a circular section duct",
     "Bend in a rectangular section duct", "Straight, unlined duct"},
    {"Parallel louvres (K=3)", "Louvres with open damper (K=5)", "Louvres with partially closed damper (K=8)",
     "Stagnation disc (K=6)"}};
const int kElementCount[4] = {3, 2, 5, 4};

const float kSplitterCorrection[9] = {0, 0, 0, 0, -4, -13, -13, -19, -22};
// One-third-octave values for the pin noise; the first three belong to octave index 2 and the last
// three to index 6.
const float kPinSpectrum[15] = {51.5f, 51.3f, 49.8f, 48.3f, 48.6f, 46.0f, 44.0f, 44.4f,
                                50.5f, 50.8f, 47.2f, 47.8f, 44.7f, 41.2f, 37.1f};

// Octaves from the one-third-octave bands 3k, 3k + 1, 3k + 2 that are valid.
void octaves_from_thirds(const float third[27], const bool valid[27], FlowNoiseResult &r) {
    for (int k = 0; k < 9; ++k) {
        double s = 0;
        // Without a valid third the sum would be 0 and its logarithm minus infinity, so the octave
        // is flagged invalid and set to 0 instead.
        bool any = false;
        for (int j = 3 * k; j < 3 * k + 3; ++j)
            if (valid[j]) {
                s += std::pow(10.0, third[j] / 10.0);
                any = true;
            }
        r.octave_valid[k] = any;
        r.octave[k] = any ? static_cast<float>(10 * lg(s)) : 0.0f;
    }
}

} // namespace

int flow_elements(int configuration) {
    return configuration >= 0 && configuration < 4 ? kElementCount[configuration] : 0;
}
const char *flow_element_text(int configuration, int element) {
    if (element < 0 || element >= flow_elements(configuration))
        return "";
    return kElements[configuration][element];
}

FlowNoiseResult flow_noise_levels(const FlowNoiseInputs &in) {
    // Formulas in octaves fill oct and pass through the validity check at the end. Those that work
    // in one-third octaves, and the pin noise, fill r themselves and return early.
    FlowNoiseResult r;
    const double U = in.speed, rho = in.rho, c = in.c;
    double oct[9];
    bool octave_form = true;
    for (double &v : oct)
        v = 0;
    switch (in.configuration) {
    case 0:
        if (in.element == 0) {
            // The clamp keeps the loop inside the airway arrays and gives at least one airway.
            int n = std::clamp(in.airways, 1, kAirways);
            if (n == 1) {
                r.show_free_stream = true;
                r.free_stream = static_cast<float>(10 * lg(in.dim1 * in.dim2 * rho) + 30 * lg(U) + 117);
            }
            for (int k = 0; k < 9; ++k) {
                double s = 0;
                for (int i = 0; i < n; ++i) {
                    double ui = in.airway_speed[i];
                    // Speed counts 30 lg here and 50 lg below, together 80 lg, so doubling it adds
                    // 24 dB. An airway at speed 0 gives minus infinity and adds no power to the
                    // sum.
                    double lf = 10 * lg(in.airway_height[i] * in.airway_width[i] * rho) + 30 * lg(ui) + 117;
                    s += std::pow(10.0, (lf + 50 * lg(ui) - 155 + kSplitterCorrection[k]) / 10);
                }
                oct[k] = 10 * lg(s);
            }
        } else if (in.element == 1) {
            double lf = 10 * lg(in.dim1 * rho) + 30 * lg(U) + 117;
            r.show_free_stream = true;
            r.free_stream = static_cast<float>(lf);
            for (int k = 0; k < 9; ++k) {
                // Strouhal number of the band. The level falls as it grows, by 3 dB where 0.165
                // st² reaches 1.
                double st = oct_centre[k] * in.dim2 / U;
                oct[k] = lf - 10 * lg(0.165 * st * st + 1) + 30 * lg(U) - 103;
            }
        } else {
            double T = in.temp_c + 273.15, M = U / c;
            double W = std::pow(M, 5) * rho * c * in.dim1 * in.dim2 * T;
            double l0 = 10 * lg(W / 1.9502813e-4);
            r.third_count = 15;
            for (int j = 0; j < 15; ++j)
                r.third[j] = static_cast<float>(kPinSpectrum[j] + l0);
            for (int k = 0; k < 9; ++k) {
                // The 15 thirds cover octave indexes 2 to 6, so the array offset is 3 * (k - 2). A
                // non-finite l0, as with no flow, marks them invalid too.
                r.octave_valid[k] = k >= 2 && k <= 6 && std::isfinite(l0);
                r.octave[k] = r.octave_valid[k] ? energy_sum(&r.third[3 * (k - 2)], 3) : 0.0f;
            }
            return r;
        }
        break;
    case 1: {
        double B = in.element == 1 ? 70 : 58, S = in.element == 1 ? 0.04 : 0.02;
        double W = in.dim2, A = in.dim1 * W, M = U / c;
        double l0 = 10 * lg(in.airways * static_cast<double>(in.static_pressure) * c * A) + B + 60 * lg(M) -
                    25 * lg((in.temp_c + 273.0) / 293);
        for (int k = 0; k < 9; ++k) {
            double f = oct_centre[k];
            // The first term lifts low frequencies and the second cuts high ones, by 3 dB where f
            // * S equals U.
            oct[k] = l0 + 10 * lg(std::pow(c / (2 * f * W), 2) + 1) - 10 * lg(std::pow(f * S / U, 2) + 1);
        }
        break;
    }
    case 2:
        if (in.element == 0) {
            // dim2 is the full airway width, halved for h and doubled again in A and P. At 0.2 by
            // 1 m, dh is 0.8 / 2.4 = 0.333 m.
            double h = in.dim2 / 2.0, H = in.dim1;
            double A = 2 * h * H, P = 2 * (2 * h + H), dh = 4 * A / P;
            // A pressure drop of 0 makes the logarithm infinite, and the final check then rejects
            // the octaves.
            double lw = 43.6 * lg(U) - 0.5 * lg(in.pressure_drop) + 10 * lg(in.airways * A) + 12.2;
            for (int k = 0; k < 9; ++k) {
                double x = lg(oct_centre[k] * dh / U);
                oct[k] = lw - 14.9 * x - 1.4 * x * x + 2.2 * x * x * x - 0.5 * x * x * x * x;
            }
        } else if (in.element == 1) {
            double d = in.dim1;
            double lw = 80.3 * lg(U) - 20.4 * lg(in.pressure_drop) + 15.5 * lg(d) + 32.8;
            for (int k = 0; k < 9; ++k) {
                double x = lg(oct_centre[k] * d / U);
                oct[k] = lw - 71.4 * x + 64.7 * x * x - 26.7 * x * x * x + 3.4 * x * x * x * x;
            }
        } else if (in.element == 2 || in.element == 3) {
            // For the rectangular section dim1 is an area, converted to the diameter of the circle
            // with equal area: 0.785 m² gives 1 m.
            double D = in.element == 2 ? in.dim1 : std::sqrt(4 * in.dim1 / M_PI);
            r.show_f_min = true;
            r.f_min = static_cast<float>(U / D);
            double lw = 50 * lg(U) + 30 * lg(D) + 12;
            float third[27];
            bool valid[27];
            for (int j = 0; j < 27; ++j) {
                // Below f_min the Strouhal term has no real power: such bands are left out.
                double x = lg(third_centre[j] * D / U);
                // The first term turns a level per hertz into one for the whole band. Ten times
                // above f_min, x is 1 and the Strouhal term takes off 21.5 dB.
                double v = 10 * lg(third_edge[j + 1] - third_edge[j]) + lw - 21.5 * std::pow(x, 1.268);
                valid[j] = x >= 0 && std::isfinite(v);
                third[j] = valid[j] ? static_cast<float>(v) : 0.0f;
            }
            octaves_from_thirds(third, valid, r);
            return r;
        } else {
            double A = in.dim1;
            // Reached by every element number not handled above, not just the straight duct.
            for (int k = 0; k < 9; ++k)
                oct[k] = 50 * lg(U) + 10 * lg(A) + 5 - 26 * lg(1.14 + 0.02 * oct_centre[k] / U);
        }
        break;
    case 3: {
        static const double kK[4] = {3, 5, 8, 6};
        // The factors are in the order of the element texts; an element outside 0 to 3 takes the
        // nearest one.
        double K = kK[std::clamp(in.element, 0, 3)];
        // The sixth power of the speed adds 18 dB per doubling, and going from K = 3 to K = 6 adds
        // 9 dB.
        double lw = 10 * lg(in.dim1 * K * K * K * std::pow(U, 6)) + 10;
        double fp = 140 * U;
        r.overall = static_cast<float>(lw);
        r.peak = static_cast<float>(fp);
        double s[27], sum = 0;
        for (int j = 0; j < 27; ++j) {
            double x = lg(third_centre[j] / fp);
            // The fractional power needs x at or above 0, which holds just above the peak; the
            // square on the other side accepts a negative x.
            s[j] = third_centre[j] <= fp ? lw - 10 - 12.3 * x * x : lw - 10 - 11.5 * std::pow(x, 1.6);
            sum += std::pow(10.0, s[j] / 10);
        }
        // The spectrum shape alone doesn't add up to the overall level, so all bands are shifted
        // equally until their energy sum is lw.
        double shift = lw - 10 * lg(sum);
        bool valid[27];
        for (int j = 0; j < 27; ++j) {
            r.third[j] = static_cast<float>(s[j] + shift);
            // Validity is recorded before the value is replaced by 0, because afterwards a failed
            // band would look like a real 0 dB and enter the octave sum.
            valid[j] = std::isfinite(r.third[j]);
            if (!valid[j])
                r.third[j] = 0;
        }
        r.third_count = 27;
        octaves_from_thirds(r.third, valid, r);
        return r;
    }
    default:
        // An unknown configuration would otherwise pass the finite test with its zeros and be
        // reported as valid 0 dB octaves.
        octave_form = false;
        break;
    }
    for (int k = 0; k < 9; ++k) {
        // Turns logarithms of zero and other failed terms into an invalid band with level 0, so no
        // infinity or NaN leaves through the octaves.
        r.octave_valid[k] = octave_form && std::isfinite(oct[k]);
        r.octave[k] = r.octave_valid[k] ? static_cast<float>(oct[k]) : 0.0f;
    }
    return r;
}

} // namespace flow_core
