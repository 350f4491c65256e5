#pragma once

// Dissipative muffler (calculator 53): the lined-duct term built from the runs of the
// lined-duct library, and the duct element terms around it. Pure functions over plain
// values, single precision as the panels hold them.
#include <string>
#include <string_view>

namespace muffler_core {

// Frequency steps of one library run ("rduct.inp" asks for step mode 3).
constexpr int kPoints = 341;
constexpr int kBands = 27;

// ---- the library exchange ------------------------------------------------------------------

// What one run of the library needs; h is the open height between the two lined walls.
struct LinerRunInput {
    float mach = 0;   // mean flow speed / c
    float c = 342.9f; // speed of sound, m/s
    float rho = 1.206f;
    float h = 0.3f;
    float thickness = 0.05f;
    float r1 = 10000.0f;      // across the lining, Pa s/m2
    double r2 = 1e20;         // along the axis; 1e20: locally reacting
    float facing = 0.0f;      // kg/m2
    float open_area = 100.0f; // %
    float sheet = 0.0f;       // perforated sheet thickness, m
    float hole = 0.0f;        // hole diameter, m
};

// The thirteen lines of "rduct.inp".
std::string rduct_input_text(const LinerRunInput& in);

// One run's narrow-band curve: eta, frequency (Hz) and attenuation (dB over h/2).
struct LinerCurve {
    float eta[kPoints] = {};
    float freq[kPoints] = {};
    float atten[kPoints] = {};
};

// Reads the first 341 triples of "rduct.out" (any white space between the values).
// False when the text holds fewer or a value is not a finite number.
bool parse_rduct_output(std::string_view text, LinerCurve& out);

// ---- the lined term -----------------------------------------------------------------------

// The lined duct as the calculator describes it.
struct LinerSetup {
    bool circular = false;
    int config = 1;        // lined sides 1 to 5 (rectangular duct)
    float height = 0.3f;   // or the diameter of a circular duct
    float width = 0.3f;
    float length = 1.0f;   // lined length, m
    LinerRunInput lining;  // h is set per run
};

// The library runs a setup needs: the height run (h from the height or diameter) and the
// width run, with the h each writes and the half height that scales its attenuation.
struct LinerRun {
    bool used = false;
    float h = 0;
    float half = 0;
};
struct LinerRuns {
    LinerRun height, width;
};
LinerRuns liner_runs(const LinerSetup& s);

// The lined term of one calculation: the two curves in dB over the lined length, their
// narrow-band total and running mean, the 27 bands plus the single frequency, and the
// frequency shown in control 34 (half the lowest one with eta above 2; 0 when none).
struct LinerResult {
    float freq_1[kPoints] = {}, att_1[kPoints] = {};
    float freq_2[kPoints] = {}, att_2[kPoints] = {};
    float total_nb[kPoints] = {};
    float smooth_nb[kPoints] = {};
    float band[kBands + 1] = {};
    float half_limit = 0;
};
// height and width are the curves of the runs that liner_runs asked for (nullptr for a
// run not made); f_x is the single frequency, c the speed of sound.
LinerResult combine_runs(const LinerSetup& s, const LinerCurve* height, const LinerCurve* width, float f_x,
                         float c);

// y at f on the ascending grid x: linear between neighbours, along the end segments
// outside the grid, never below 0.
float interp_rudel_lined_atten(float f, const float x[kPoints], const float y[kPoints]);

// Band k (edges third_edge[k] < f <= third_edge[k + 1]): -10 lg of the mean transmission
// of the points in the band, 0 when none lies in it.
void band_values(const float freq[kPoints], const float att[kPoints], float out[kBands]);

// Octave-wide running mean of a narrow-band curve (0.7079 f to 1.4125 f).
void running_mean(const float freq[kPoints], const float att[kPoints], float out[kPoints]);

// ---- duct element terms -------------------------------------------------------------------

// Unlined duct attenuation, dB/m, of open area S (m2).
float table_8_11_ashrae(float f, float S);
float table_8_11_vdi2081(float f, float S);
float table_8_12_ashrae(float f, float S);
float table_8_12_vdi2081(float f, float S);

// Inlet attenuation of a duct of open area S.
float inlet_atten(float f, float c, float S);
// End reflection (exit loss) of a duct of equivalent diameter D; table A (free space) or
// B (flush with a wall).
float exit_atten(float f, float D, bool table_a);
// Expansion chamber of area ratio `ratio` and length Le around a lining of attenuation L.
float expansion_atten(float f, float c, float L, float ratio, float Le);

// Bend of width w: round bends, or rectangular without (method 1) or with (method 2)
// turning vanes, lined (variant 1) or unlined (any other variant).
float bend_atten(float f, float c, float w, bool round, int method, int variant);

// Pressure drop estimate of the lined duct.
float muffler_pressure_drop(float U, float P, float S, float L);
// A flow resistivity measured at t0 (degrees C) taken to the temperature t.
float flow_resistivity_at(float r0, float t0, float t);

// -10 lg of the mean transmission of three band values.
float octave_of_three(float t0, float t1, float t2);

// ---- one frequency of the calculator ----------------------------------------------------

struct ElementInputs {
    float c = 342.9f;
    float S = 0.09f;          // open area
    float exit_diameter = 0;  // equivalent diameter of the duct end
    bool exit_free = true;    // table A
    float ratio = 2;          // expansion area ratio
    float chamber = 1;        // expansion chamber length
    float bend_width = 0.3f;
    bool round_bend = false;
    int bend_method = 1;
    int bend_variant = 1;
    int include[5] = {1, 1, 1, 1, 1}; // lined, inlet, exit, expansion, bend
    float limit_lined = 50;
    float limit_total = 50;
};

struct Terms {
    float lined = 0, inlet = 0, exit = 0, expansion = 0, bend = 0, total = 0;
};
// The terms at f for a lined attenuation `lined` (limited first, then used for the
// expansion loss); the total is limited too.
Terms terms_at(const ElementInputs& in, float f, float lined);

} // namespace muffler_core
