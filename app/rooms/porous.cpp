/*
 * Computes the absorption of a construction of film, perforated sheet, porous material and cavity,
 * and evaluates impedance-tube readings, with one panel switching between the two modes.
 * porous_absorber_coef gathers the fields into porous::Inputs, refuses impossible values, and
 * fills porous_results and tube_oct_results, from which the graph, the octave readout, the NRC and
 * the range note are made. Normal_imp_cal is a separate normal-incidence tool on its own panel.
 * Values often pass from one step to the next through panel fields, so the order of writing and
 * reading them matters.
 */
#include "app/rooms/porous.h"
#include "app/rooms/porous_ids.h"

#include "app/rooms/porous_air.h"
#include "app/rooms/rooms_common.h"
#include "app/shell/core/bands.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using namespace rooms;
using namespace porous_ids;

// Results of the last model run that was not held back. In the measurement mode unusable model
// inputs leave the earlier results standing here.
porous::Results porous_results;
// Rows follow the porous::T_ constants and columns the nine octave bands from 31.5 Hz to 8 kHz.
float tube_oct_results[6][9] = {};

namespace {

// Panel 73 (calculator_panel).
enum {
    // C_PARTITION and C_NO_PARTITION are a pair of buttons for one choice, as are C_CIRCULAR and
    // C_NON_CIRCULAR. The callbacks keep each pair opposite, and the calculation reads only the
    // first of each.
    C_FILM = 80, C_SHEET = 77, C_POROUS = 78, C_CAVITY = 79,
    C_MODEL = 89, C_REACTION = 85, C_PARTITION = 63, C_NO_PARTITION = 60,
    C_ANGLE = 22, C_CAVITY_DEPTH = 24, C_THICKNESS = 58, C_SIGMA = 59, C_SEVERAL = 62, C_USE_ESTIMATE = 61,
    C_FILM_MATERIAL = 84, C_FILM_DENSITY = 55, C_FILM_THICKNESS = 56, C_FILM_SPEED = 53,
    C_SHEET_MATERIAL = 83, C_SHEET_DENSITY = 26, C_SHEET_THICKNESS = 33, C_OPEN = 39,
    C_CIRCULAR = 54, C_NON_CIRCULAR = 45, C_HOLE_D = 32, C_HOLE_AREA = 35, C_HOLE_PERIMETER = 28,
    C_HOLE_RATIO = 34, C_PATTERN = 86, C_MACH = 23, C_SINGLE_F = 52,
    C_RESONANCE = 25, C_SPACING = 27, C_HOLES = 29,
    C_SINGLE_ALPHA = 51, C_SINGLE_RE = 44, C_SINGLE_IM = 47, C_SINGLE_RS = 46,
    C_MODE = 87, C_PLOT_ITEM = 88, C_READOUT = 82, C_MEAN = 50, C_GRAPH = 81,
    C_NRC = 49, C_NRC_250 = 71, C_NRC_500 = 70, C_NRC_1K = 69, C_NRC_2K = 68, C_RANGE_NOTE = 907,
};
constexpr int kReadout[9] = {64, 65, 66, 67, 72, 73, 74, 76, 75};
// Inputs that belong to the model and are switched as a group: dim_all_porous_experiment enables
// them and dim_all_porous_flow dims them. A new model input has to be added here to follow the
// mode.
constexpr int kModelInputs[] = {61, 137, 62, 138, 85, 63, 60, 78, 79, 80, 77, 84, 83, 86, 89, 52, 59,
                                58, 24, 22, 53, 56, 55, 39, 33, 32, 26, 23, 35, 28, 34, 54, 45};

// Panel 4 (sub_panel_1): y axis.
enum { A_MIN = 4, A_MAX = 2, A_MODE = 5 };
// Panel 32 (sub_panel_3): flow-resistivity estimator.
enum { E_SIGMA = 3, E_DENSITY = 4, E_DIAMETER = 5 };
// Panel 30 (sub_panel_4): layers; layer j (1 on the backing) has sigma 14 - j, thickness 25 - j.
enum { L_COUNT = 3 };
// Panel 72 (sub_panel_2): normal-incidence tool.
enum {
    N_FROM_LEVELS = 46, N_PLOT = 48, N_MODEL = 47, N_SIGMA = 27, N_THICKNESS = 26, N_FREQ = 3,
    N_ZC_RE = 25, N_ZC_IM = 24, N_K_RE = 23, N_GRAPH = 103,
};
// These two rows of fields are not numbered consecutively and need a table; the tool's other band
// fields are reached by a formula such as 93 - i.
constexpr int kToolL0[9] = {84, 56, 55, 54, 53, 52, 51, 50, 49};
constexpr int kToolR[9] = {74, 64, 63, 62, 61, 60, 59, 58, 57};

// The index is the value of the material list in this table and the next two. Entry 0 is not
// copied, so choice 0 keeps the typed values.
const float kFilmDensity[7] = {0, 930, 900, 2700, 1400, 1390, 1400};
const float kFilmSpeed[7] = {0, 460, 1330, 5150, 1310, 1600, 1600};
const float kSheetDensity[7] = {0, 2700, 7800, 11300, 2500, 600, 1400};

// The number beside each label is the one plotted_series, absorption_item and kAxisTitle go by.
// Items 0 to 3 and 9 are model results, 4 to 8 and 10 are tube results, so the two lists never
// share a number.
const Item kModelItems[] = {
    {"Statistical absorption coefficient", 0},
    {"Overall |ZN| for selected items", 1},
    {"Overall real(ZN) for selected items", 2},
    {"Overall imag(ZN) for selected items", 3},
    {"Normal incidence absorption coefficient", 9},
};
const Item kTubeItems[] = {
    {"Normal incidence absorption coefficient", 4},
    {"Pressure reflection coefficient", 5},
    {"Overall |ZN| for selected items", 6},
    {"Overall real(ZN) for selected items", 7},
    {"Overall imag(ZN) for selected items", 8},
    {"Statistical absorption coefficient", 10},
};
// Indexed by item number, not by position in the list, and therefore covers both modes.
const char* const kAxisTitle[11] = {
    "Statistical Absorption Coeff.", "Norm. Imped. Modulus (kg/m2s)", "Real part of ZN (kg/m2s)",
    "Imaginary part of ZN (kg/m2s)", "Norm. Absorption Coeff.",       "Pres. reflection coeff.",
    "Norm. Imped. Modulus (kg/m2s)", "Real part of ZN (kg/m2s)",      "Imaginary part of ZN (kg/m2s)",
    "Norm. Absorption Coeff.",       "Statistical Absorption Coeff.",
};
const char* const kBandName[9] = {"31.5 Hz", "63 Hz", "125 Hz", "250 Hz", "500 Hz",
                                  "1000 Hz", "2000 Hz", "4000 Hz", "8000 Hz"};
// Indexed by the model list; model 0 is computed by Cx_Flow and the others by Cx_Flow_Delaney.
const char* const kModelName[5] = {"rational", "Delany and Bazley", "Garai and Pompoli", "Dunn and Davern", "Qunli"};
constexpr int kLightGrey = 0xC0C0C0, kGrey = 0x808080;

// The shading of the bands outside the model's fit range on the result graph, redrawn
// with every curve.
std::vector<int> range_shading;

// Y-axis limits and mode of the last run.
float axis_min = 0, axis_max = 1;
int axis_mode = 1;

// Takes the air constants from the constants panel into the shared ambient record. It has to come
// before ambient_porous_air is called, so that a run uses the constants now on that panel.
void refresh_ambient() {
    ambient.c_air = read_f(constants_panel, 16);
    ambient.rho_air = read_f(constants_panel, 15);
    ambient.gamma_air = read_f(constants_panel, 10);
    ambient.mu_air = read_f(constants_panel, 5);
}

// Sets the two buttons opposite to each other and dims the angle, which is an input only for a
// cavity without partitions.
void set_partition(int panel, bool partitioned) {
    ui::set_value(panel, C_PARTITION, partitioned ? 1 : 0);
    ui::set_value(panel, C_NO_PARTITION, partitioned ? 0 : 1);
    dim(panel, C_ANGLE, partitioned);
}

void refuse(const char* why) { ui::message_popup("Unreasonable Input", why); }

// The fibres of the estimator, when its estimate is in use; nullptr when they can be.
const char* estimate_problem(int p) {
    if (read_i(p, C_USE_ESTIMATE) != 1) return nullptr;
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(read_f(sub_panel_3, E_DIAMETER) > 0)) return "The fibre diameter must be greater than 0 µm.";
    if (!(read_f(sub_panel_3, E_DENSITY) > 0)) return "The bulk density of the fibres must be greater than 0 kg/m³.";
    return nullptr;
}

// The standing-wave inputs of the measurement mode; nullptr when they can be.
const char* tube_problem(int p) {
    // Static, because the caller receives a pointer into it. The text lasts until the next refusal
    // overwrites it.
    static std::string text;
    for (int i = 0; i < 9; ++i) {
        // Zero passes; negative values and NaN do not. The first band at fault, counted from 31.5
        // Hz, ends the search.
        if (!(read_f(p, kL0[i]) >= 0)) {
            text = std::string("The level difference Lo of the ") + kBandName[i] + " band must not be below 0 dB.";
            return text.c_str();
        }
        if (!(read_f(p, kD1[i]) >= 0)) {
            text = std::string("The distance D1 of the ") + kBandName[i] + " band must not be below 0 m.";
            return text.c_str();
        }
    }
    return nullptr;
}

// Model-mode layout and the inputs that follow from the pop-up panels.
void model_mode_setup(int p) {
    // This enables every model input, so it must precede the two dim calls at the end, which
    // switch off thickness and angle again where they do not apply.
    dim_all_porous_experiment();
    float d = read_f(sub_panel_3, E_DIAMETER), rho = read_f(sub_panel_3, E_DENSITY);
    // Without usable fibre data the estimator shows NaN rather than an old value. That NaN cannot
    // reach the main resistivity field, since estimate_problem has refused such data whenever the
    // estimate is in use.
    float sigma = d > 0 && rho > 0 ? porous::fibre_flow_resistivity(d, rho) : std::numeric_limits<float>::quiet_NaN();
    show(sub_panel_3, E_SIGMA, sigma);
    if (read_i(p, C_USE_ESTIMATE) == 1) show(p, C_SIGMA, sigma);
    dim(p, C_THICKNESS, read_i(p, C_SEVERAL) == 1);
    dim(p, C_ANGLE, read_i(p, C_PARTITION) == 1);
}

// Hole diameter in mm, with the dimming of the hole-shape inputs.
float hole_diameter(int p) {
    bool circular = read_i(p, C_CIRCULAR) == 1;
    dim(p, C_HOLE_AREA, circular);
    dim(p, C_HOLE_PERIMETER, circular);
    dim(p, C_HOLE_RATIO, circular);
    dim(p, C_HOLE_D, !circular);
    if (circular) return read_f(p, C_HOLE_D);
    // Other hole shapes are replaced by a circular hole of equivalent diameter, worked out from
    // area, perimeter and side ratio, so the rest of the calculation needs only one diameter.
    return porous::equivalent_hole_diameter(read_f(p, C_HOLE_AREA), read_f(p, C_HOLE_PERIMETER),
                                            read_f(p, C_HOLE_RATIO));
}

// Prints the intermediate values at the single frequency when debug_print is 1, and changes no
// results.
void debug_single(const porous::Inputs& in, const porous::Results& r) {
    if (debug_print != 1) return;
    char line[512];
    const porous::Point& s = r.single;
    std::snprintf(line, sizeof line, "angle=%f\tZL_re=%f\tZL_im=%f\n", in.angle_deg, s.zb_re, s.zb_im);
    ui::stdout_print(line);
    std::snprintf(line, sizeof line, "L=%f\tl=%f\tc=%f\n", in.cavity_depth, in.thickness, ambient.c_air);
    ui::stdout_print(line);
    // Impedance and wavenumber of the material are computed again for the printout. With several
    // layers there is no single pair to print, so the block is skipped.
    if (in.porous && !in.several) {
        double zr, zi, kr, ki;
        PorousAir air = ambient_porous_air();
        if (in.model <= 0)
            Cx_Flow(in.single_f, in.sigma, &zr, &zi, &kr, &ki, air);
        else
            Cx_Flow_Delaney(in.single_f, in.model, in.sigma, &zr, &zi, &kr, &ki, air);
        double tr, ti;
        Cx_Tan(kr * in.thickness, ki * in.thickness, &tr, &ti);
        std::snprintf(line, sizeof line, "f=%f\nZm_re=%f\tZm_im=%f\n", in.single_f, zr, zi);
        ui::stdout_print(line);
        std::snprintf(line, sizeof line, "km_re=%f\tkm_im=%f\n\n", kr, ki);
        ui::stdout_print(line);
        std::snprintf(line, sizeof line, "tan(kml)=%f\t%fj\n", tr, ti);
        ui::stdout_print(line);
    }
    if (in.sheet) {
        std::snprintf(line, sizeof line,
                      "M=%f\tviscosity_air=%f\trou_air=%f\tsoundspeed=%f\tf=%f\tperforate_m=%f\tperforate_open=%f\n"
                      "tube_le=%f\ttube_d=%f\ttube_l=%f\tZs_sheet_re=%f\tZs_sheet_im=%f\n",
                      in.mach, in.mu, ambient.rho_air, ambient.c_air, in.single_f, r.facing.m_sheet, in.open_area,
                      r.facing.le, 0.001f * in.hole_d_mm, 0.001f * in.sheet_thickness_mm, s.sheet_re, s.sheet_im);
        ui::stdout_print(line);
    }
    std::snprintf(line, sizeof line, "ZN_re=%f\tZN_im=%f\tZs_re=%f\tZs_im=%f\tTotal_im=%f\n", s.zn_re, s.zn_im,
                  s.sheet_re, s.sheet_im, s.z_im);
    ui::stdout_print(line);
}

// The impedance-tube bands (the measurement mode refuses a negative L0 before; in the
// model mode such a band is left out).
void tube_evaluation(int p) {
    PorousAir air = ambient_porous_air();
    for (int i = 0; i < 9; ++i) {
        float l0 = read_f(p, kL0[i]);
        porous::TubeBand t = porous::tube_band(l0, read_f(p, kD1[i]), oct_centre[i], air, true);
        tube_oct_results[porous::T_ALPHA_N][i] = t.alpha_n;
        tube_oct_results[porous::T_R][i] = t.r;
        tube_oct_results[porous::T_MODULUS][i] = t.modulus;
        tube_oct_results[porous::T_RE][i] = t.z_re;
        tube_oct_results[porous::T_IM][i] = t.z_im;
        tube_oct_results[porous::T_ALPHA_ST][i] = t.alpha_st;
    }
}

// Maps an item number to its nine octave values. An unknown number gives nullptr, on which
// result_graph keeps the previous res_oct and axis title.
const float* plotted_series(int item) {
    using namespace porous;
    switch (item) {
    case 0: return porous_results.oct[ALPHA_ST];
    case 1: return porous_results.oct[MODULUS];
    case 2: return porous_results.oct[Z_RE];
    case 3: return porous_results.oct[Z_IM];
    case 4: return tube_oct_results[T_ALPHA_N];
    case 5: return tube_oct_results[T_R];
    case 6: return tube_oct_results[T_MODULUS];
    case 7: return tube_oct_results[T_RE];
    case 8: return tube_oct_results[T_IM];
    case 9: return porous_results.oct[ALPHA_N];
    case 10: return tube_oct_results[T_ALPHA_ST];
    }
    return nullptr;
}

bool absorption_item(int item) { return item == 0 || item == 4 || item == 9 || item == 10; }
// Only these items can carry shading, because the fit range says nothing about tube readings.
bool model_item(int item) { return (item >= 0 && item <= 3) || item == 9; }

// Grey shading over each run of bands outside the fit range, from y0 to y1.
void shade_out_of_range(int p, float y0, float y1) {
    // A remembered handle may belong to a polygon that has since gone from the graph, so each is
    // checked before it is deleted.
    for (int h : range_shading)
        if (ui::plot_exists(p, C_GRAPH, h) == 1) ui::delete_plot(p, C_GRAPH, h);
    range_shading.clear();
    // Equal limits are how result_graph asks for the old shading to be removed without drawing
    // new.
    if (!(y1 > y0)) return;
    for (int i = 0; i < 9;) {
        if (porous_results.oct_in_range[i]) {
            ++i;
            continue;
        }
        // Extends the run over neighbouring bands that are also outside. If bands 0, 1, 2 and 8
        // are outside, two polygons result, one across 0 to 2 and one around 8.
        int j = i;
        while (j + 1 < 9 && !porous_results.oct_in_range[j + 1]) ++j;
        double x0 = oct_index_x[i] - 1.5, x1 = oct_index_x[j] + 1.5;
        range_shading.push_back(ui::plot_polygon(p, C_GRAPH, {x0, x1, x1, x0}, {y0, y0, y1, y1},
                                                 kGrey, kLightGrey));
        i = j + 1;
    }
}

// Fills res_oct with the chosen series, sets the y axis, records the curve and then renews the
// shading, which needs the axis limits found on the way.
void result_graph(int p, bool tube_mode) {
    int item = read_i(p, C_PLOT_ITEM);
    if (const float* s = plotted_series(item)) {
        // Only absorption is filtered for values with no physical meaning; impedances and
        // reflection coefficients are passed on as they are.
        for (int i = 0; i < 9; ++i) res_oct[i] = absorption_item(item) ? porous::presentable_absorption(s[i]) : s[i];
        ui::set_axis_name(p, C_GRAPH, ui::Axis::Y, kAxisTitle[item]);
    }
    axis_min = read_f(sub_panel_1, A_MIN);
    axis_max = read_f(sub_panel_1, A_MAX);
    axis_mode = read_i(sub_panel_1, A_MODE);
    if (axis_mode == 1) {
        ui::set_axis(p, C_GRAPH, ui::Axis::Y, axis_min, axis_max, true);
        // In this mode the extremes are taken from the data, because the shading needs actual
        // limits. The first finite value replaces both typed limits and later ones only widen
        // them; if no value is finite, the typed limits stay.
        bool any = false;
        for (int i = 0; i < 9; ++i) {
            float v = res_oct[i];
            if (!std::isfinite(v)) continue;
            if (!any || v < axis_min) axis_min = v;
            if (!any || v > axis_max) axis_max = v;
            any = true;
        }
        // Data strictly between 0 and 1 get the full range, so values from 0.12 to 0.85 are drawn
        // on an axis from 0 to 1. A single value of 0 or below, or of 1 or above, leaves the axis
        // as it was set.
        if (any && axis_max < 1.0f && axis_min > 0.0f) {
            axis_min = 0.0f;
            axis_max = 1.0f;
            ui::set_axis(p, C_GRAPH, ui::Axis::Y, axis_min, axis_max, false);
        }
    } else {
        ui::set_axis(p, C_GRAPH, ui::Axis::Y, axis_min, axis_max, false);
    }
    record_octave_curve(p, C_GRAPH, res_oct);
    bool shaded = !tube_mode && model_item(item);
    // In the measurement mode, or for a tube item, both limits are equal and the call only clears.
    shade_out_of_range(p, axis_min, shaded ? axis_max : axis_min);
}

// The model's fit range and the bands outside it, on the note beside the results.
void range_note(int p, const porous::Inputs& in, bool tube_mode) {
    float lo = 0, hi = 0;
    std::string text;
    if (!tube_mode && porous_results.facing.porous_layer && porous_model_range(in.model, lo, hi)) {
        char range[160];
        std::snprintf(range, sizeof range, "The %s model was fitted for %g ≤ ρf/σ ≤ %g", kModelName[in.model],
                      lo, hi);
        text = range;
        std::string out;
        for (int i = 0; i < 9; ++i)
            if (!porous_results.oct_in_range[i]) out += std::string(out.empty() ? "" : ", ") + kBandName[i];
        text += out.empty() ? "." : "; outside it (shaded, dimmed): " + out + ".";
    }
    // Written on every run, so an empty text removes a note left by an earlier model run.
    ui::set_value(p, C_RANGE_NOTE, text);
}

// Bands outside the fit range are dimmed; an absorption with no physical value is not shown.
void octave_readout(int p, bool tube_mode) {
    // Comes this late because reading the model inputs changes the dimming of the angle and hole
    // fields, and this call has to override that. It also rebuilds the plot list after the graph
    // was drawn, hence the second run in Porous_absb_switch.
    if (tube_mode) dim_all_porous_flow();
    bool statistical = read_i(p, C_READOUT) == 0;
    const float* v = tube_mode ? tube_oct_results[statistical ? porous::T_ALPHA_ST : porous::T_ALPHA_N]
                               : porous_results.oct[statistical ? porous::ALPHA_ST : porous::ALPHA_N];
    float a[9];
    bool mean_in_range = true;
    for (int i = 0; i < 9; ++i) {
        a[i] = porous::presentable_absorption(v[i]);
        bool in_range = tube_mode || porous_results.oct_in_range[i];
        // Indices 3 to 6 are 250 Hz to 2 kHz, the bands of the mean. One of them outside the fit
        // range is enough to dim the mean and the NRC.
        if (i >= 3 && i <= 6) mean_in_range = mean_in_range && in_range;
        show(p, kReadout[i], a[i]);
        dim(p, kReadout[i], !in_range || !std::isfinite(a[i]));
    }
    // Coefficients of 0.3, 0.6, 0.8 and 0.9 give 2.6 / 4 = 0.65. A NaN in one band makes the mean
    // NaN, which the next lines dim.
    float mean = (a[3] + a[4] + a[5] + a[6]) / 4.0f;
    show(p, C_MEAN, mean);
    dim(p, C_MEAN, !mean_in_range || !std::isfinite(mean));

    // The NRC belongs to the same curve: the random-incidence coefficients at 250 Hz to 2 kHz.
    const float* st = tube_mode ? tube_oct_results[porous::T_ALPHA_ST] : porous_results.oct[porous::ALPHA_ST];
    const int nrc_in[4] = {C_NRC_250, C_NRC_500, C_NRC_1K, C_NRC_2K};
    for (int k = 0; k < 4; ++k) show(p, nrc_in[k], porous::presentable_absorption(st[3 + k]));
    // Reads the four fields written just above, so it cannot be moved before them.
    NRC_calculator_sub();
    dim(p, C_NRC, !mean_in_range || !std::isfinite(read_f(p, C_NRC)));
}

}  // namespace

// Sets the panel for the model mode: model inputs enabled, the L0 and D1 fields of the tube
// dimmed, and the plot list limited to the model's five items.
void dim_all_porous_experiment() {
    int p = calculator_panel;
    for (int c : kModelInputs) dim(p, c, false);
    for (int i = 0; i < 9; ++i) {
        dim(p, kL0[i], true);
        dim(p, kD1[i], true);
    }
    rebuild_list(p, C_PLOT_ITEM, kModelItems, 5);
}

// The counterpart for the measurement mode: tube fields enabled, model inputs dimmed, and the six
// tube items in the plot list.
void dim_all_porous_flow() {
    int p = calculator_panel;
    for (int c : kModelInputs) dim(p, c, true);
    for (int i = 0; i < 9; ++i) {
        dim(p, kL0[i], false);
        dim(p, kD1[i], false);
    }
    rebuild_list(p, C_PLOT_ITEM, kTubeItems, 6);
}

// Does a complete run of the main panel. It returns 0 when the results were renewed and -1 after a
// refusal, which has already been reported to the user; callers use this to avoid a second
// message.
int porous_absorber_coef() {
    int p = calculator_panel;
    refresh_ambient();
    bool tube_mode = read_i(p, C_MODE) != 0;
    if (!tube_mode) {
        // The estimate would otherwise be written into the flow resistivity before it is refused.
        if (const char* why = estimate_problem(p)) {
            refuse(why);
            return -1;
        }
        model_mode_setup(p);
    }

    porous::Inputs in;
    in.mach = read_f(p, C_MACH);
    in.model = read_i(p, C_MODEL);
    in.film = read_i(p, C_FILM) == 1;
    in.porous = read_i(p, C_POROUS) == 1;
    in.cavity = read_i(p, C_CAVITY) == 1;
    in.sheet = read_i(p, C_SHEET) == 1;
    if (!in.film && !in.porous && !in.cavity && !in.sheet) {
        ui::message_popup("Warning", "Please tick at least one option");
        return -1;
    }
    in.partitioned = read_i(p, C_PARTITION) == 1;
    in.single_f = read_f(p, C_SINGLE_F);
    in.sigma = read_f(p, C_SIGMA);
    in.thickness = read_f(p, C_THICKNESS);
    in.cavity_depth = read_f(p, C_CAVITY_DEPTH);
    in.several = read_i(p, C_SEVERAL) == 1;
    in.reaction = read_i(p, C_REACTION);
    if (in.several) {
        in.layer_count = read_i(sub_panel_4, L_COUNT);
        for (int j = 1; j <= porous::kMaxLayers; ++j)
            in.layers[j - 1] = {read_f(sub_panel_4, 14 - j), read_f(sub_panel_4, 25 - j)};
    }

    int film = read_i(p, C_FILM_MATERIAL);
    // The preset goes into the fields first and the density is read back below, so the order of
    // these steps must stay. Sheet materials are handled the same way.
    if (film >= 1 && film <= 6) {
        show(p, C_FILM_DENSITY, kFilmDensity[film]);
        show(p, C_FILM_SPEED, kFilmSpeed[film]);
    }
    in.film_thickness_mm = read_f(p, C_FILM_THICKNESS);
    in.film_density = read_f(p, C_FILM_DENSITY);

    int sheet = read_i(p, C_SHEET_MATERIAL);
    if (sheet >= 1 && sheet <= 6) show(p, C_SHEET_DENSITY, kSheetDensity[sheet]);
    in.circular = read_i(p, C_CIRCULAR) == 1;
    in.hole_area = read_f(p, C_HOLE_AREA);
    in.hole_perimeter = read_f(p, C_HOLE_PERIMETER);
    in.hole_ratio = read_f(p, C_HOLE_RATIO);
    in.hole_d_mm = hole_diameter(p);
    in.open_area = read_f(p, C_OPEN);
    in.sheet_thickness_mm = read_f(p, C_SHEET_THICKNESS);
    in.sheet_density = read_f(p, C_SHEET_DENSITY);
    in.square = read_i(p, C_PATTERN) == 1;
    in.mu = ambient.mu_air;

    // The angle counts only for a cavity without partitions. Otherwise it is not read, and in
    // keeps its initial value.
    if (!in.partitioned && in.cavity) {
        dim(p, C_ANGLE, false);
        in.angle_deg = read_f(p, C_ANGLE);
    }
    // An impossible input computes nothing: every result shown stays that of the last run.
    // In the measurement mode the model's inputs are dimmed: they only hold the model back.
    const char* model_problem = porous::porous_input_problem(in);
    if (const char* why = tube_mode ? tube_problem(p) : model_problem) {
        refuse(why);
        return -1;
    }
    PorousAir air = ambient_porous_air();
    // Worked out ahead of the full run, since the resonance, hole spacing and hole count are shown
    // even when the model is held back. A failed root search is reported but does not stop the
    // run.
    porous::Facing fc = porous::facing_values(in, air);
    if (fc.root_status == XTGX_NO_ROOT)
        ui::message_popup("Error", "Cannot find the root of xtg(x)=x0 within 1000 loops");
    show(p, C_RESONANCE, fc.resonance);
    // Spacing is computed in m and shown in mm: 0.025 becomes 25.
    show(p, C_SPACING, 1000.0f * fc.spacing);
    show(p, C_HOLES, fc.holes_per_m2);
    // Without a perforated sheet its resonance, hole spacing and holes are no results.
    for (int c : {C_RESONANCE, C_SPACING, C_HOLES, C_SINGLE_RS}) dim(p, c, !in.sheet);
    // A construction without porous material has no wavenumber of its own.
    if (!fc.porous_layer) ui::set_value(p, C_REACTION, 1);

    // Can be false only in the measurement mode, where unusable model inputs must not stop the
    // tube evaluation. The single-frequency fields then keep their earlier values.
    if (!model_problem) {
        porous::porous_run(in, air, porous_results);
        const porous::Point& s = porous_results.single;
        bool in_range = porous_results.single_in_range;
        float alpha = porous::presentable_absorption(s.alpha_st);
        show(p, C_SINGLE_ALPHA, alpha);
        show(p, C_SINGLE_RE, s.z_re);
        show(p, C_SINGLE_IM, s.z_im);
        show(p, C_SINGLE_RS, s.r_hole);
        // Dimmed either because the model is used outside its fit range or because the coefficient
        // has no physical value; in the first case the number still appears.
        dim(p, C_SINGLE_ALPHA, !in_range || !std::isfinite(alpha));
        for (int c : {C_SINGLE_RE, C_SINGLE_IM}) dim(p, c, !in_range);
        debug_single(in, porous_results);
    }

    // The graph and the readout both take values from tube_oct_results, so the evaluation goes
    // before them.
    tube_evaluation(p);
    result_graph(p, tube_mode);
    octave_readout(p, tube_mode);
    range_note(p, in, tube_mode);
    return 0;
}

// NRC: the mean of the four coefficients rounded to the nearest multiple of 0.05 (ASTM C423).
void NRC_calculator_sub() {
    int p = calculator_panel;
    float mean = (read_f(p, C_NRC_250) + read_f(p, C_NRC_500) + read_f(p, C_NRC_1K) + read_f(p, C_NRC_2K)) / 4.0f;
    // A mean of 0.66 gives 0.66 / 0.05 = 13.2, rounded to 13, and so an NRC of 0.65. The mean
    // comes from the fields, so typed coefficients work as well as computed ones.
    show(p, C_NRC, std::round(mean / 0.05f) * 0.05);
}

namespace {

// The inputs of the impedance tool that no layer or measurement can have; "" when none.
std::string normal_tool_problem(int t, bool from_levels) {
    for (int i = 0; i < 9; ++i) {
        std::string band = std::string(" of the ") + kBandName[i] + " band";
        // Field numbers fall as the band rises: the maximum levels run from 102 down to 94 and the
        // minimum levels from 93 down to 85.
        if (from_levels && !(read_f(t, 102 - i) >= read_f(t, 93 - i)))
            return "The maximum level" + band + " must not be below its minimum level.";
        if (!from_levels && !(read_f(t, kToolL0[i]) >= 0))
            return "The level difference Lo" + band + " must not be below 0 dB.";
        if (!(read_f(t, 83 - i) >= 0)) return "The distance D1" + band + " must not be below 0 m.";
    }
    if (!(read_f(t, N_SIGMA) > 0)) return "The flow resistivity σ must be greater than 0 Pa s/m².";
    if (!(read_f(t, N_THICKNESS) > 0)) return "The layer thickness must be greater than 0 m.";
    return "";
}

}  // namespace

// Evaluates tube readings for nine bands and, beside them, predicts the impedance of a porous
// layer, so that the two can be compared. It returns -1 after a refusal and otherwise the result
// of the plot call.
int Normal_imp_cal() {
    int t = sub_panel_2;
    PorousAir air = ambient_porous_air();
    bool from_levels = read_i(t, N_FROM_LEVELS) == 1;
    if (std::string why = normal_tool_problem(t, from_levels); !why.empty()) {
        refuse(why.c_str());
        return -1;
    }
    // Rows 0 to 3 hold the measured quantities and rows 4 and 5 the predicted impedance, in the
    // order of kTitles and of the plot list.
    float series[6][9];
    for (int i = 0; i < 9; ++i) {
        // The difference is written to its field and read back on the next line, so both ways of
        // entry meet there: 80 dB and 62 dB give L0 = 18 dB.
        if (from_levels) show(t, kToolL0[i], read_f(t, 102 - i) - read_f(t, 93 - i));
        porous::TubeBand b = porous::tube_band(read_f(t, kToolL0[i]), read_f(t, 83 - i), oct_centre[i], air, false);
        show(t, kToolR[i], b.r);
        show(t, 73 - i, b.alpha_n);
        show(t, 45 - i, b.z_re);
        show(t, 21 - i, b.z_im);
        series[0][i] = b.r;
        series[1][i] = b.alpha_n;
        series[2][i] = b.z_re;
        series[3][i] = b.z_im;
    }
    float sigma = read_f(t, N_SIGMA), d = read_f(t, N_THICKNESS), f = read_f(t, N_FREQ);
    int model = read_i(t, N_MODEL);
    double zr, zi, kr, ki;
    if (model <= 0)
        Cx_Flow(f, sigma, &zr, &zi, &kr, &ki, air);
    else
        Cx_Flow_Delaney(f, model, sigma, &zr, &zi, &kr, &ki, air);
    // These fields describe the material itself at the one chosen frequency, whereas the loop
    // below covers the layer with its thickness at the nine octave centres.
    show(t, N_ZC_RE, zr);
    show(t, N_ZC_IM, zi);
    show(t, N_K_RE, kr);
    for (int i = 0; i < 9; ++i) {
        std::complex<double> z = porous::rigid_layer_impedance(model, oct_centre[i], sigma, d, air);
        show(t, 36 - i, z.real());
        show(t, 12 - i, z.imag());
        series[4][i] = static_cast<float>(z.real());
        series[5][i] = static_cast<float>(z.imag());
    }
    static const char* const kTitles[6] = {"Reflection coefficient",      "Normal incidence absorp. coef.",
                                           "Normal imped.-real (Kg/m2s)", "Normal imped.-imag (Kg/m2s)",
                                           "Normal imped.-real (Kg/m2s)", "Normal imped.-imag (Kg/m2s)"};
    int item = read_i(t, N_PLOT);
    // A list value outside the six series falls back to the first, which keeps the index within
    // kTitles and series.
    if (item < 0 || item > 5) item = 0;
    ui::set_axis_name(t, N_GRAPH, ui::Axis::Y, kTitles[item]);
    ui::delete_plot(t, N_GRAPH, -1);
    std::vector<double> x(oct_index_x, oct_index_x + 9), y(series[item], series[item] + 9);
    return ui::plot_xy(t, N_GRAPH, x, y, ui::PlotStyle::LineScatter, ui::RED);
}

namespace {

int Porous_absb(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) porous_absorber_coef();
    return 0;
}

int Porous_absb_switch(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        // The second run plots from the list the first one rebuilt for the new mode; a
        // refused first run is not repeated (one message).
        if (porous_absorber_coef() == 0) porous_absorber_coef();
    }
    return 0;
}

int Absorp_partition(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    set_partition(panel, true);
    porous_absorber_coef();
    return 0;
}

// Sets the pair the other way round, which also enables the angle field before the run reads it.
int Absorp_non_partition(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    set_partition(panel, false);
    porous_absorber_coef();
    return 0;
}

// Serves both hole-shape buttons. The one clicked becomes active whatever its state was, and the
// run that follows dims the inputs of the other shape.
int hole_shape(int panel, int event, bool circular) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::set_value(panel, C_CIRCULAR, circular ? 1 : 0);
    ui::set_value(panel, C_NON_CIRCULAR, circular ? 0 : 1);
    porous_absorber_coef();
    return 0;
}
int Porous_hole_cir(int panel, int, int event, void*, int, int) { return hole_shape(panel, event, true); }
int Porous_hole_noncir(int panel, int, int event, void*, int, int) { return hole_shape(panel, event, false); }

int NRC_calculator(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) NRC_calculator_sub();
    return 0;
}

int Display_normal_imp(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    // The panel is opened before the calculation, so a refusal appears with the inputs it is about
    // in view.
    ui::display_panel(sub_panel_2);
    Normal_imp_cal();
    return 0;
}

int Normal_imp(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) Normal_imp_cal();
    return 0;
}

int POROUS_graph(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_LEFT_DOUBLE_CLICK) return 0;
    ui::view().copy_to_clipboard(panel, control);
    ui::message_popup("QEX prompting",
                      "The figure has been put in clipboard of Windows and you can paste it into other applications");
    return 0;
}

// Only opens the panel; no calculation is started.
int show_on_click(int event, int panel) {
    if (event == ui::EVENT_LEFT_CLICK) ui::display_panel(panel);
    return 0;
}
int E3_m3_ax_1(int, int, int event, void*, int, int) { return show_on_click(event, sub_panel_1); }
int Flow_resistivity_cal(int, int, int event, void*, int, int) { return show_on_click(event, sub_panel_3); }
int Multi_layered_material_cal(int, int, int event, void*, int, int) { return show_on_click(event, sub_panel_4); }

// The tick shows its panel and, as every other input, recomputes the absorber.
int Flow_resistivity_cal_click(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    if (read_i(panel, control) == 1) ui::display_panel(sub_panel_3);
    porous_absorber_coef();
    return 0;
}

// As with the estimator's tick, clearing it also recomputes, since the single layer then applies
// again.
int Multi_layered_material_cal_click(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    if (read_i(panel, control) == 1) ui::display_panel(sub_panel_4);
    porous_absorber_coef();
    return 0;
}

int help_placeholder(int, int, int, void*, int, int) { return 0; }

// Runs the main panel, the NRC and the normal-incidence tool in turn. The estimator is filled here
// as well because porous_absorber_coef does so only in the model mode.
void run_porous() {
    // The estimator's resistivity belongs to its inputs in either mode (none without fibres).
    float d = read_f(sub_panel_3, E_DIAMETER), rho = read_f(sub_panel_3, E_DENSITY);
    show(sub_panel_3, E_SIGMA,
         d > 0 && rho > 0 ? porous::fibre_flow_resistivity(d, rho) : std::numeric_limits<float>::quiet_NaN());
    // One refusal at most: what the absorber refuses stops the Run.
    if (porous_absorber_coef() != 0) return;
    NRC_calculator_sub();
    // Has its own check of inputs and can refuse on its own account after the absorber has
    // succeeded.
    Normal_imp_cal();
}

}  // namespace

void register_rooms_porous() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // Several controls share Porous_absb because they need nothing beyond a new run. Inputs that
    // must first set a partner button or open a panel have functions of their own.
    static const Named callbacks[] = {
        {"Porous_absb", Porous_absb},
        {"Poro_reactive_type", Porous_absb},
        {"Porous_absb_cavity", Porous_absb},
        {"Porous_absb_switch", Porous_absb_switch},
        {"Absorp_partition", Absorp_partition},
        {"Absorp_non_partition", Absorp_non_partition},
        {"Porous_hole_cir", Porous_hole_cir},
        {"Porous_hole_noncir", Porous_hole_noncir},
        {"NRC_calculator", NRC_calculator},
        {"Display_normal_imp", Display_normal_imp},
        {"Normal_imp", Normal_imp},
        {"POROUS_graph", POROUS_graph},
        {"E3_m3_ax_1", E3_m3_ax_1},
        {"Flow_resistivity_cal", Flow_resistivity_cal},
        {"Multi_layered_material_cal", Multi_layered_material_cal},
        {"Flow_resistivity_cal_click", Flow_resistivity_cal_click},
        {"Multi_layered_material_cal_click", Multi_layered_material_cal_click},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    for (const char* n : {"Qex_m3_sm4_emp", "Qex_m3_sm4_ana", "Qex_m3_sm4_table", "Qex_m3_sm4_single",
                          "Qex_m3_sm4_sound", "Qex_m3_sm3_rigid_back", "Qex_m3_sm3_cavity", "Qex_m3_sm3_membrane",
                          "Qex_m3_sm3_b3", "Qex_m3_sm3_imp_tube", "Qex_m3_sm3_nrc", "Qex_m3_sm3_coef",
                          "Qex_m3_sm3_based_on", "Qex_m3_sm3_single"})
        ui::register_ctrl_callback(n, help_placeholder);
    // The run function is entered directly, without a rule table, because the calculations here
    // check their inputs themselves.
    if (CalculatorEntry* e = calculator_entry(33)) e->run = run_porous;
}
