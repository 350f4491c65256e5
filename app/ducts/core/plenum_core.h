#pragma once

// Numeric core of the plenum calculator (calculator 56): the direct-and-reverberant
// transmission loss of a rectangular plenum, the tabulated low-frequency model with its
// high-frequency law, the exchange files of the modal plenum program, and the insertion
// loss of a barrier standing in the plenum.

#include <string>

namespace plenum_core {

constexpr int BANDS = 27;
constexpr int MAX_POINTS = 1600;

// x along the length L, y from the inlet wall (y = 0) to the outlet wall (y = W), z up.
struct Point3 {
    float x = 0, y = 0, z = 0;
};

// Surface, volume, the inlet-outlet distance d and the angle between that line and the
// outlets' normal.
struct Geometry {
    double surface = 0, volume = 0, distance = 0, cos_theta = 1, theta_deg = 0;
};
Geometry plenum_geometry(float L, float W, float H, const Point3 &in, const Point3 &out);

// 1 when the inlet centre lies in an outer quarter of the length or the height (quarters
// inclusive), otherwise 2.
int directivity_divisor(float L, float H, float x_in, float z_in);

// Cut-off of the inlet duct: 0.586 c / d for a circle, 0.5 c / (larger side) for a rectangle.
float cutoff_circular(float c, float d);
float cutoff_rectangular(float c, float w, float h);

// -10 lg(A cos(theta) / (k pi d^2) + A / R), R = S alpha / (1 - alpha); alpha = 1 keeps
// only the direct term.
double wells_tl(double a_out, double cos_theta, double k, double d, double surface, double alpha);

// The single-formula estimate: k = 2, theta in degrees.
double plenum_estimate(double d, double a_out, double surface, double alpha, double theta_deg);

// Linear angle correction through 0 at 0 degrees and the row's values at 15, 22.5, 30, 37.5
// and 45 degrees, the last segment continued beyond 45.
double angle_correction(double theta_deg, const float row[5]);

extern const float plenum_low_coef[BANDS][2];
extern const float plenum_low_angle[BANDS][5];
extern const float plenum_high_angle[BANDS][5];
extern const float plenum_config_corr[BANDS][5];

// The tabulated model for band i: below f_c the table law (low = true), at and above it the
// power law in the direct-and-reverberant term. `config` is 0 to 4.
struct TabulatedInputs {
    Geometry g;
    int k = 2;
    double a_out = 0, f_c = 0;
    int config = 0;
};
double tabulated_tl(const TabulatedInputs &t, int band, double alpha, bool &low);

// ---- the modal plenum program --------------------------------------------------------------
// What the calculator hands to the program; layouts 0 to 3 (methods 2 to 5).
struct ProgramInputs {
    int code = 0, points = 200;
    float L = 0, H = 0, W = 0;
    float in_a = 0, in_b = 0, out_a = 0, out_b = 0; // radii, or width and height
    float x_in = 0, z_in = 0, x_out = 0, z_out = 0;
    float rho = 0, c = 0;
    float resistance = 0, reactance = 0;
    int orders_l = 0, orders_h = 0;
};
// "plenum.inp": one value a line, integers "%d", reals "%f".
std::string program_input_text(const ProgramInputs &p);

// The first 3 n numbers of "plenum.out" (n points of frequency, a second value and the loss);
// false when the text holds fewer or one of them is not a finite number. `over` gets the
// first point above 300 dB, or -1.
bool parse_program_output(const std::string &text, int n, float *f, float *second, float *tl, int &over);

// Mean transmission of the points in each band (lower edge excluded, upper edge included);
// 0 dB for a band without points.
void band_losses(const float *f, const float *tl, int n, float out[BANDS]);

// Octave k from one-third-octave bands 3k, 3k + 1 and 3k + 2 in transmission.
float octave_loss(const float t[BANDS], int k);

// ---- barrier ----------------------------------------------------------------------------------
struct BarrierInputs {
    float L = 0, W = 0, H = 0;
    Point3 in, out;
    Point3 end1, end2; // plan positions and top heights
    float alpha[BANDS] = {}, alpha_b[BANDS] = {};
};

// What the geometry gave; `valid` false (all IL 0) when the barrier does not screen the
// outlet from the inlet or its line misses the plan.
struct BarrierPaths {
    bool valid = false;
    float open_area = 0, barrier_area = 0, surface = 0, surface_in = 0, surface_out = 0;
    float r = 0, top[2] = {}, end1[2] = {}, end2[2] = {};
};
BarrierPaths barrier_paths(const BarrierInputs &b);

// Insertion loss per band for sound speed c.
void barrier_il(const BarrierInputs &b, float c, float il[BANDS]);

} // namespace plenum_core
