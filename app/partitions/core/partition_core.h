#pragma once

// Numeric core of the single-panel calculator (calculator 1): panel properties of a
// single, laminated or multi-leaf isotropic panel and of a profiled sheet, and the five
// transmission-loss models in the 27 one-third-octave bands 25 Hz..10 kHz. Inputs are
// the single-precision values of the controls; the arithmetic is double.

#include <string>

namespace partition_core {

// One material layer as the panels hold it: mm, kg/m3, -, -, GPa.
struct Layer {
    float thickness = 0;
    float density = 0;
    float loss_factor = 0;
    float poisson = 0;
    float young = 0;
};

// The cross-section of a profiled sheet: corners in mm, x along the sheet.
struct Section {
    int n = 0;
    float x[13] = {};
    float y[13] = {};
    int shape = 0; // 1 adds the shape correction
};

// One leaf as the panels describe it: a layer, optionally bonded to a second one, or a
// stack of loose leaves of the first layer's material.
struct Leaf {
    Layer layer1;
    Layer layer2;
    int laminate_on = 0;
    float laminate_loss = 0;
    int multileaf_on = 0;
    int multileaf_type = 1;    // 1 bonded, 2 loose (damping doubled), 3 visco-elastic
    float multileaf_total = 0; // total thickness of all leaves, mm
};

enum Method { ISO_SHARP = 1, ISO_DAVY = 2, ORTHO_SHARP = 3, ORTHO_KORLAT = 4, ISO_EN12354 = 5 };

struct SinglePanelInput {
    Layer leaf1;          // the panel, or layer 1 of a laminate
    Layer leaf2;          // layer 2 of a laminate
    float a = 10, b = 10; // sides, m
    int laminate_on = 0;
    float laminate_loss = 0;
    int multileaf_on = 0;
    int multileaf_type = 1;     // 1 same leaves, 2 doubled damping, 3 visco-elastic
    float multileaf_total = 0;  // total thickness of all leaves, mm
    float f_bending = 1000;     // frequency of the reported bending-wave speed, Hz
    Section section;
    double c = 342.9;           // m/s
    double rho_c = 415;         // Pa s/m
    int n_angle_steps = 100;
    int n_freq_per_band = 5;

    Leaf leaf() const {
        return {leaf1, leaf2, laminate_on, laminate_loss, multileaf_on, multileaf_type,
                multileaf_total};
    }
};

// What the models derive from a panel before they compute (SI, h in mm).
struct PanelProps {
    double h = 0;      // thickness used, mm
    double m = 0;      // surface density after the multi-leaf scaling, kg/m2
    double B = 0;      // bending stiffness, N m
    double eta = 0;    // loss factor after the multi-leaf rule
    double fc = 0;     // critical frequency, Hz
    double cL = 0;     // longitudinal wave speed of layer 1, m/s
    double cb = 0;     // bending-wave speed at f_bending, m/s
    double f_t = 0;    // thick-panel limit, Hz
    double tl_t = 0;   // thick-panel TL ceiling, dB
    double fr = 0;     // first resonance of the simply supported panel, Hz
    // profiled sheets
    double B1 = 0, B2 = 0, fc1 = 0, fc2 = 0, cb1 = 0, cb2 = 0;
};

struct SinglePanelResult {
    PanelProps p;
    float tl[27] = {};
    float tl_at_fc = 0;   // the report's "TL at Critical frequency" (Sharp, Davy)
    // Sharp's design curve: corners and the sorted graph curve (x on the band axis).
    float tl_point[4] = {}; // A, B, C, D
    float lg_point[4] = {};
    float curve_x[31] = {}, curve_y[31] = {};
    int curve_n = 0;        // 0: the band values are the curve
};

// Stored decimal logarithms of the band centres.
extern const float third_lg_centre[27];

// The message that refuses inputs the model cannot compute, or "" when they are usable.
std::string refusal(const SinglePanelInput &in, int method);
// The same for one leaf (`name` names it in the message: "the panel", "leaf 1" ...).
std::string leaf_refusal(const Leaf &leaf, const char *name);
// The sides of a panel the models cover (m), and the message that refuses one outside them.
constexpr double kSideMin = 0.1, kSideMax = 1000.0;
std::string side_refusal(double side, const char *what);

// Bending stiffness (N m) of one layer, h in mm and E in GPa.
double layer_stiffness(const Layer &l);
// Two bonded layers: surface density (kg/m2), thickness (mm) and bending stiffness (N m),
// the reference height weighted by Young's modulus alone.
struct Laminate {
    double m, h, B;
};
Laminate laminate(const Layer &a, const Layer &b);
// Longitudinal (plate) wave speed of a layer, m/s.
double longitudinal_speed(const Layer &l);
// Bending-wave speed at frequency f.
double bending_speed(double B, double m, double f);

// Thickness, surface density, stiffness, loss factor, critical frequency and wave speeds
// of a leaf with its laminate and multi-leaf rules: the critical frequency and the
// bending-wave speed at f_bending are those of one leaf, the surface density and loss
// factor those of the stack.
PanelProps leaf_properties(const Leaf &leaf, double c, double f_bending);
// The thick-panel limit f_t and its ceiling tl_t of a leaf's properties.
void thick_panel(PanelProps &p, double rho_c);

// Panel properties of the isotropic models (with the multi-leaf rules) and of the
// profiled sheet (without them).
PanelProps isotropic_properties(const SinglePanelInput &in);
PanelProps orthotropic_properties(const SinglePanelInput &in);

SinglePanelResult iso_sharp(const SinglePanelInput &in);
SinglePanelResult iso_davy(const SinglePanelInput &in);
SinglePanelResult iso_en12354(const SinglePanelInput &in);
SinglePanelResult ortho_sharp(const SinglePanelInput &in);
SinglePanelResult ortho_korlat(const SinglePanelInput &in);

// The lowest frequency at which Davy's finite-panel model holds, Hz.
double davy_valid_from(const SinglePanelInput &in);

// EN 12354-1 single element: h in m; writes 27 band TLs (dB).
void single_wall_en12354(float m, float a, float b, float h, float cL, float fc, float eta,
                         float f_t, float tl_t, float tl[27], double c, double rho_c);

// Exchange sort of the first n entries of x ascending, carrying y; returns n.
int sort_third_octave(float x[], float y[], int n);

// A transmission loss never lies below 0 dB: no panel passes more power than falls on it.
float physical_tl(double tl);

} // namespace partition_core
