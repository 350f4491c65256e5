#pragma once

// Calculator 33: normal-incidence and statistical absorption of an absorber built, front
// to back, from an impervious film, a perforated sheet, one or several porous layers and
// an air cavity on a rigid wall; and the impedance-tube evaluation of standing-wave data.

#include "app/rooms/core/porous_models.h"

#include <complex>

namespace porous {

constexpr int kMaxLayers = 10;
constexpr int kNarrowPoints = 9991;  // 10 Hz to 10 kHz in 1 Hz steps
constexpr int kSeries = 5;

// Series of the model results, in this order.
enum Series { ALPHA_ST = 0, MODULUS = 1, Z_RE = 2, Z_IM = 3, ALPHA_N = 4 };
// Series of the impedance-tube results, in this order.
enum TubeSeries { T_ALPHA_N = 0, T_R = 1, T_MODULUS = 2, T_RE = 3, T_IM = 4, T_ALPHA_ST = 5 };

struct Layer {
    float sigma = 0;      // flow resistivity, Pa s/m2
    float thickness = 0;  // m
};

struct Inputs {
    bool film = false, sheet = false, porous = false, cavity = false;
    int model = 0;         // 0 rational; 1 to 4 power-law set
    int reaction = 1;      // 1 locally reacting, else extended reaction
    bool partitioned = true;
    float angle_deg = 0;   // incidence on a cavity without partitions
    float cavity_depth = 0;
    float thickness = 0;   // single porous layer, m
    float sigma = 0;       // single porous layer, Pa s/m2
    bool several = false;  // layers from the multi-layer list
    int layer_count = 0;
    Layer layers[kMaxLayers];  // layer 1 lies on the backing
    float film_density = 0, film_thickness_mm = 0;
    float sheet_density = 0, sheet_thickness_mm = 0, open_area = 0;  // kg/m3, mm, percent
    float hole_d_mm = 0;
    bool circular = true;  // circular holes, else the equivalent diameter of other holes
    float hole_area = 0, hole_perimeter = 0, hole_ratio = 1;  // other holes: m2, m, ratio
    bool square = true;  // hole pattern: square, else staggered
    float mach = 0;
    float single_f = 1000;
    float mu = 1.84e-5f;  // dynamic viscosity, Pa s
};

// Values derived from the facing inputs, the same for every frequency.
struct Facing {
    float total_depth = 0;  // porous thickness plus cavity, m
    float m_film = 0, m_sheet = 0, m_series = 0;  // kg/m2
    float spacing = 0;        // hole spacing, m
    float holes_per_m2 = 0;
    float resonance = 0;      // Hz
    int root_status = XTGX_OK;
    float le = 0;             // effective hole length, m
    bool porous_layer = false;  // a porous layer is in the construction
    int reaction = 1;           // the reaction used (1 where there is no porous layer)
};

// Everything of one frequency.
struct Point {
    float alpha_st = 0, modulus = 0, z_re = 0, z_im = 0, alpha_n = 0;
    float r_hole = 0;
    double zb_re = 0, zb_im = 0;  // impedance behind the porous layers
    double zn_re = 0, zn_im = 0;  // impedance at the front of the porous layers
    float sheet_re = 0, sheet_im = 0;
};

struct Results {
    float oct[kSeries][9] = {};
    float third[kSeries][27] = {};
    float narrow[kSeries][kNarrowPoints] = {};
    Point single;  // at the single frequency
    Facing facing;
    // Whether every porous layer lies inside the fit range of its model at the octave
    // centres and at the single frequency (always so for the rational model).
    bool oct_in_range[9] = {};
    bool single_in_range = true;
};

// Whether every porous layer of the construction lies inside the fit range of the
// chosen model at frequency f.
bool within_fit_range(const Inputs& in, const Facing& fc, float f, const PorousAir& air);

// An absorption coefficient as a result: values within rounding of 0 or 1 are held
// there; one further outside (a fit beyond its range) has no physical value: NaN.
float presentable_absorption(float alpha);

// The first input of the construction that no absorber can have (a thickness, depth,
// density, flow resistivity or hole size of 0 or below, an open area outside 0 to 100 %,
// no layers), as the sentence the user is shown; nullptr when every input can be.
// Only the elements in the construction are checked.
const char* porous_input_problem(const Inputs& in);

// Equivalent diameter (mm) of non-circular holes of area A (m2), perimeter P (m) and
// aspect ratio r.
float equivalent_hole_diameter(float area, float perimeter, float ratio);

// Surface densities, hole spacing and count, resonance and effective hole length.
Facing facing_values(const Inputs& in, const PorousAir& air);

// Impedance behind the porous layers: the cavity (or the rigid wall) at frequency f.
std::complex<double> backing_impedance(const Inputs& in, float f, const PorousAir& air);

// The construction at one frequency.
Point porous_point(const Inputs& in, const Facing& fc, float f, const PorousAir& air);

// Random-incidence absorption 1 - 2 int_0^1 x |R(x)|^2 dx (Paris) of a locally reacting
// surface of impedance zs, x the cosine of the angle of incidence.
float statistical_absorption(float zs_re, float zs_im, const PorousAir& air);

// The same of the construction with extended reaction: at each angle the incident wave's
// trace wavenumber is kept through every porous layer and every cavity without partitions
// (the oblique transfer through each), the film and the sheet add their impedance in
// series. pt is the construction's point at f (its sheet impedance is used).
float extended_statistical_absorption(const Inputs& in, const Facing& fc, float f, const Point& pt,
                                      const PorousAir& air);

// The construction's surface impedance (pressure over normal velocity) at incidence
// cos(theta) under extended reaction.
std::complex<double> oblique_surface_impedance(const Inputs& in, const Facing& fc, float f, double cos_theta,
                                               const PorousAir& air);

// Evaluations of the incidence integrand on the calling thread so far (for the
// benchmark's histogram of integration stages).
unsigned long long integrand_evaluations();

// The nine octaves, the single frequency, the 27 one-third octaves and the 9991
// narrow-band frequencies (these on several threads, with the same results as on one).
void porous_run(const Inputs& in, const PorousAir& air, Results& out);

// One band of a standing-wave measurement: level difference L0 (dB) between maximum and
// minimum and distance D1 (m) from the sample to the first minimum.
struct TubeBand {
    float alpha_n = 0, r = 0, modulus = 0, z_re = 0, z_im = 0, alpha_st = 0;
    bool valid = true;  // false for a negative L0: the band is not evaluated
};
// with_statistical: also the random-incidence absorption of the measured impedance,
// taken as locally reacting.
TubeBand tube_band(float l0, float d1, float f, const PorousAir& air, bool with_statistical);

// Rigid-backed layer of thickness d: -j Zc / tan(k d) of the model at frequency f.
std::complex<double> rigid_layer_impedance(int model, float f, float sigma, float d, const PorousAir& air);

// Flow resistivity (Pa s/m2) of a fibrous material from the fibre diameter (micrometres)
// and the bulk density (kg/m3).
float fibre_flow_resistivity(float diameter_um, float bulk_density);

}  // namespace porous
