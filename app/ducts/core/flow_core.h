#pragma once

// Calculator 54: static pressure drop of silencers and straight ducts, loss coefficients of
// duct and pipe fittings, and the sound power that the flow generates in duct elements.
// Pure functions over plain values.

namespace flow_core {

// ---- pressure drop (silencers and straight ducts) ------------------------------------------

struct SilencerInputs {
    int type = 0;        // 0 rectangular airways, 1 splitter correlation, 2 circular with core
    float speed = 10;    // airway flow speed, m/s
    float length = 1;    // silencer length, m
    float height = 1;    // type 0, 1: airway height; type 2: core diameter
    float width = 0.2f;  // types 1, 2: airway width 2h
    float splitter = 0.2f; // type 1: splitter thickness t
    float half_width = 0.1f;    // type 0: h
    float half_splitter = 0.1f; // type 0: s
    int entrance = 0;    // type 0: 0 square entrance, otherwise rounded
    int exit = 0;        // type 0: 0, 1, 2
    float rho = 1.206f;
};
struct SilencerResult {
    float k_entry = 0, k_exit = 0, k_friction = 0, k_total = 0;
    float dp_entry = 0, dp_exit = 0, dp_friction = 0, dp_total = 0;
};
SilencerResult silencer_pressure_drop(const SilencerInputs &in);

struct DuctInputs {
    int material = 1;       // 0, 1, 2, 4, 5 or 9 (user's roughness)
    float roughness = 0.15f; // mm
    float speed = 10;
    float length = 10;
    float area = 0.25f;
    float perimeter = 2;
    float rho = 1.206f;
    float mu = 1.84e-5f;
};
struct DuctResult {
    float lambda = 0, k = 0, dp = 0;
    float reynolds = 0;
};
// Altshul-Tsal starting value of the friction factor for the relative roughness e/Dh and
// the Reynolds number, with its correction below 0.018.
double friction_start(double relative_roughness, double re);
// Roughness (mm) of a duct material; false for the materials whose roughness the user
// gives or that do not use one.
bool material_roughness(int material, float &roughness);
DuctResult straight_duct_pressure_drop(const DuctInputs &in);

// ---- fittings --------------------------------------------------------------------------------

constexpr int kDuctFittings = 9;
constexpr int kPipeFittings = 10;
const char *duct_fitting_text(int item);
const char *pipe_fitting_text(int item);
// Number of variants of a pipe fitting (0 for the straight pipe) and their texts.
int pipe_variants(int item);
const char *pipe_variant_text(int item, int variant);
// K of a pipe fitting's variant; a variant the fitting lacks takes its last one.
float pipe_k(int item, int variant);

// The inputs a duct fitting shows: for each of controls 6, 5, 4 and 3 whether it is
// used, its label and default, and its decimals.
struct FittingInput {
    bool used = false;
    const char *label = "";
    float value = 0;
    int decimals = 3;
};
struct FittingSetup {
    FittingInput dims[4]; // controls 6, 5, 4, 3
    bool mitred = false;  // control 100 and the angle input
    // Which relation gives K and on which duct's speed, for the fittings whose handbooks
    // differ (the steps and cones); empty for the others.
    const char *method = "";
};
FittingSetup duct_fitting_setup(int item);
// K of duct fitting `item` from its dimensions (controls 6, 5, 4, 3) and the flow speed.
// May be negative or not finite where a fit leaves its range.
float duct_fitting_k(int item, const float dims[4], float speed);

// ---- flow-generated noise -------------------------------------------------------------------

constexpr int kAirways = 15;

struct FlowNoiseInputs {
    int configuration = 0;
    int element = 0;
    float speed = 10;     // U, m/s
    float dim1 = 1;       // control 41
    float dim2 = 0.2f;    // control 40
    int airways = 1;      // N
    float static_pressure = 2000; // control 29
    float pressure_drop = 1;      // control 9
    float rho = 1.206f, c = 342.9f, temp_c = 20;
    float airway_height[kAirways] = {};
    float airway_width[kAirways] = {};
    float airway_speed[kAirways] = {};
};

// 1: levels of the nine octaves; 3: of one-third-octave bands (`third`, 27 bands, or 15
// bands 100 Hz to 2.5 kHz for the stack pins).
struct FlowNoiseResult {
    float octave[9] = {};
    bool octave_valid[9] = {};
    int third_count = 0;      // 0 when the curve is the octaves
    float third[27] = {};
    float free_stream = 0;    // Lf, when shown
    bool show_free_stream = false;
    float f_min = 0;          // bends of configuration 2
    bool show_f_min = false;
    float overall = 0;        // Lw of the grilles, when computed
    float peak = 0;           // f_p of the grilles
};
FlowNoiseResult flow_noise_levels(const FlowNoiseInputs &in);

// Element texts of each configuration.
int flow_elements(int configuration);
const char *flow_element_text(int configuration, int element);

// 10 lg of the sum of the powers of the levels.
float energy_sum(const float *levels, int n);

} // namespace flow_core
