/*
 * Computes the absorption of panel absorbers by two methods, empirical design curves and a model
 * of plates coupled to a room, and draws one of them, or the radiation efficiency, on one graph.
 * Each method reads the panel's fields, lets the core in panel do the acoustics, writes octave
 * values back to the fields and keeps its third-octave values in global arrays for the export.
 * Both also fill the shared row res_third, so the method to be drawn has to run last. The
 * callbacks and the run entry are registered together with the table of input rules.
 */
#include "app/rooms/panel_absorber.h"
#include "app/rooms/panel_absorber_ids.h"

#include "app/rooms/core/panel_core.h"
#include "app/rooms/rooms_common.h"
#include "app/shell/core/bands.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "app/shell/input_rules.h"
#include "ui/ui.h"

#include <cmath>
#include <initializer_list>
#include <string>

using namespace rooms;
using namespace panel_ids;

float emp_alpha_third[28] = {};
// Holds the coefficients as the model gives them, also those outside 0 to 1. The fields and the
// graph get them through presentable_alpha instead, so the two can differ for the same band.
float ana_alpha_third[28] = {};
float ana_sigma_third[28] = {};

namespace {

// Control numbers on calculator_panel. The extra frequency exists twice, P_EMP_F for the design
// curves and P_ANA_F for the model, and the two are independent.
enum {
    P_F0 = 45, P_X = 46, P_EMP_F = 7, P_NAME = 89, P_P = 18, P_Q = 5, P_EMP_EXTRA = 6,
    P_GRAPH = 44, P_YMIN = 3, P_YMAX = 4, P_VIEW = 84,
    P_BY_DIMS = 82, P_L = 75, P_W = 74, P_H = 73, P_V = 78, P_S = 77, P_LE = 76,
    P_A = 52, P_B = 51, P_T = 53, P_N = 50, P_MATERIAL = 81, P_RHO = 47, P_NU = 49, P_E = 48, P_EDGE = 80,
    P_ANA_F = 83, P_CL = 11, P_FC = 16, P_NP = 13, P_F11 = 15,
    P_ETA_R = 10, P_ETA_P = 9, P_ETA_RAD = 8, P_SIGMA = 14, P_ALPHA = 17, P_NR = 12,
};
enum View { ANALYTICAL = 0, EMPIRICAL = 1, RADIATION = 2 };
constexpr int kRoomLabels[3] = {152, 153, 154};

struct Material {
    float density, modulus_gpa, poisson;
};
// The row number is the value of the material list. Row 0 is a filler that material() does not
// copy, so with choice 0 the plate keeps the typed values.
const Material kMaterials[7] = {{0, 0, 0},       {2700, 71.6f, 0.36f}, {7800, 207, 0.29f}, {11300, 16.5f, 0.4f},
                                {2500, 67.6f, 0}, {600, 8.7f, 0},       {1400, 2.4f, 0}};

void colour(int p, int control, int rgb) {
    ui::set_attr(p, control, ui::Attr::TextColor, rgb);
    ui::set_attr(p, control, ui::Attr::LabelColor, rgb);
}

// Either derives volume, surface and edge length from the three dimensions or leaves them as
// typed; derived fields turn blue and typed ones black. A room of 5 x 4 x 3 m shows V = 60, S = 2
// (20 + 12 + 15) = 94 and an edge length of 4 x 12 = 48. The results travel through the fields, so
// this must run before panel_absorb_ana reads them.
void room_geometry(int p) {
    bool by_dims = read_i(p, P_BY_DIMS) == 1;
    for (int c : {P_L, P_W, P_H}) dim(p, c, !by_dims);
    int rgb = by_dims ? ui::BLUE : ui::BLACK;
    for (int c : {P_V, P_S, P_LE}) {
        colour(p, c, rgb);
        ui::set_attr(p, c, ui::Attr::CtrlMode, by_dims ? 0 : 1);
    }
    for (int c : kRoomLabels) colour(p, c, rgb);
    if (!by_dims) return;
    double l = read_f(p, P_L), w = read_f(p, P_W), h = read_f(p, P_H);
    show(p, P_V, l * w * h);
    show(p, P_S, 2.0 * (l * w + w * h + h * l));
    show(p, P_LE, 4.0 * (l + w + h));
}

// Copies a listed material into the density, Poisson and modulus fields. The caller reads these
// fields afterwards, so presets and typed values take the same path; a choice outside 1 to 6
// changes only the colour.
void material(int p) {
    int m = read_i(p, P_MATERIAL);
    int rgb = m >= 1 && m <= 6 ? ui::BLUE : ui::BLACK;
    for (int c : {P_RHO, P_NU, P_E}) colour(p, c, rgb);
    if (m < 1 || m > 6) return;
    show(p, P_RHO, kMaterials[m].density);
    show(p, P_NU, kMaterials[m].poisson);
    show(p, P_E, kMaterials[m].modulus_gpa);
}

// Axis of the graph for absorption coefficients, then the history row and the curve.
void draw(int p, const float* row, const float* y, bool radiation) {
    if (radiation) {
        ui::set_axis(p, P_GRAPH, ui::Axis::Y, 0, 1, true);
        ui::set_axis_name(p, P_GRAPH, ui::Axis::Y, "Panel Radiation Efficiency");
        ui::set_axis_log(p, P_GRAPH, ui::Axis::Y, true);
    } else {
        ui::set_axis(p, P_GRAPH, ui::Axis::Y, 0, 1.2, false);
        // Undoes the logarithmic axis that an earlier radiation plot may have left on the same
        // graph.
        ui::set_axis_log(p, P_GRAPH, ui::Axis::Y, false);
    }
    record_third_curve(p, P_GRAPH, row, y);
    dim(p, P_YMIN, radiation);
    dim(p, P_YMAX, radiation);
    // The limits typed on the panel replace the 0 to 1.2 set above. They apply to absorption only,
    // which is why their fields are dimmed for radiation.
    if (!radiation) ui::set_axis(p, P_GRAPH, ui::Axis::Y, read_f(p, P_YMIN), read_f(p, P_YMAX), false);
}

}  // namespace

// Builds one working curve for the peak absorption x and reads each band off it at the ratio f /
// f0: with f0 = 125 Hz the 250 Hz band is taken at 2. With plot 0 the fields and arrays are
// renewed but the graph and the view stay as they are.
void panel_absorb_emp(int plot) {
    int p = calculator_panel;
    float f0 = read_f(p, P_F0), x = read_f(p, P_X), fx = read_f(p, P_EMP_F);
    double pq = 0, qq = 0;
    panel::design_quantities(f0, x, pq, qq);
    float a[panel::kNodes];
    panel::working_curve(x, a);
    show(p, P_P, pq);
    show(p, P_Q, qq);
    ui::set_value(p, P_NAME, panel::curve_name(x));
    for (int n = 0; n < 28; ++n) {
        // The last pass, n = 27, takes the extra frequency instead of a band centre.
        float f = n == 27 ? fx : third_centre[n];
        float alpha = panel::empirical_alpha(a, f / f0);
        res_third[n] = alpha;
        emp_alpha_third[n] = alpha;
        // The middle third of an octave stands for the octave: n = 10 leaves remainder 1 and goes
        // to entry 10 / 3 = 3, the 250 Hz field.
        if (n < 27 && n % 3 == 1) show(p, kEmpOct[n / 3], alpha);
    }
    show(p, P_EMP_EXTRA, emp_alpha_third[27]);
    if (!plot) return;
    // Keeps the view selector in step with the curve about to be drawn, also when the call did not
    // come from the selector.
    ui::set_value(p, P_VIEW, EMPIRICAL);
    ui::set_axis_name(p, P_GRAPH, ui::Axis::Y, "Statistical Absorption Coeff.");
    draw(p, res_third, res_third, false);
}

// Runs the coupled model for 27 bands and the extra frequency. Geometry and material are first
// written to the fields and then read back, so the order of the calls and reads below matters.
void panel_absorb_ana(int plot) {
    int p = calculator_panel;
    room_geometry(p);
    panel::RoomData room{read_f(p, P_V), read_f(p, P_S), read_f(p, P_LE)};
    // Nine octave values, and slot 9 for the extra frequency.
    float tr[10], tp[10];
    for (int i = 0; i < 9; ++i) {
        tr[i] = read_f(p, kRoomT60[i]);
        tp[i] = read_f(p, kPlateT60[i]);
    }
    material(p);
    panel::Plate plate;
    plate.a = read_f(p, P_A);
    plate.b = read_f(p, P_B);
    // Thickness is entered in mm and the modulus in GPa, while the core gets m and Pa: 3 mm
    // becomes 0.003 and 71.6 GPa becomes 7.16e10.
    plate.h = 0.001 * read_f(p, P_T);
    plate.count = read_i(p, P_N);
    plate.density = read_f(p, P_RHO);
    plate.poisson = read_f(p, P_NU);
    plate.modulus = 1e9 * static_cast<double>(read_f(p, P_E));
    plate.clamped = read_i(p, P_EDGE) != 0;
    double c = ambient.c_air;
    panel::PlateProperties pp = panel::plate_properties(plate, c);
    show(p, P_CL, pp.cl);
    show(p, P_FC, pp.fc);
    show(p, P_NP, pp.modal_density);
    show(p, P_F11, pp.f11);
    // The extra frequency takes the times of the octave band it lies in, every call.
    float fx = read_f(p, P_ANA_F);
    int ox = panel::octave_of(fx);
    tr[9] = tr[ox];
    tp[9] = tp[ox];
    panel::BandResult extra;
    for (int n = 0; n < 28; ++n) {
        // The three thirds of an octave share its reverberation times: n = 9, 10 and 11 use entry
        // 3, and the extra frequency uses slot 9.
        int o = n == 27 ? 9 : n / 3;
        double f = n == 27 ? fx : third_centre[n];
        panel::BandResult r = panel::coupled_band(f, tr[o], tp[o], plate, pp, room, c, ambient.rho_c);
        // A coefficient outside 0 to 1 lies outside the model: its field is empty and dimmed
        // and the curve leaves its band out.
        double shown = panel::presentable_alpha(r.alpha);
        res_third[n] = static_cast<float>(shown);
        ana_alpha_third[n] = static_cast<float>(r.alpha);
        ana_sigma_third[n] = static_cast<float>(r.sigma);
        if (n < 27 && n % 3 == 1) {
            show(p, kAnaOct[n / 3], shown);
            dim(p, kAnaOct[n / 3], !std::isfinite(shown));
        }
        // Kept for the single-frequency fields, which are filled after the loop.
        if (n == 27) extra = r;
    }
    show(p, P_ETA_R, extra.eta_room);
    show(p, P_ETA_P, extra.eta_plate);
    show(p, P_ETA_RAD, extra.eta_rad);
    show(p, P_SIGMA, extra.sigma);
    double extra_alpha = panel::presentable_alpha(extra.alpha);
    show(p, P_ALPHA, extra_alpha);
    dim(p, P_ALPHA, !std::isfinite(extra_alpha));
    show(p, P_NR, extra.room_density);
    if (!plot) return;
    // An analytical run cannot be shown under the empirical view, so that view changes to
    // analytical; the radiation view is kept.
    if (read_i(p, P_VIEW) == EMPIRICAL) ui::set_value(p, P_VIEW, ANALYTICAL);
    bool radiation = read_i(p, P_VIEW) == RADIATION;
    if (radiation)
        for (int n = 0; n < 28; ++n) res_third[n] = ana_sigma_third[n];
    else
        ui::set_axis_name(p, P_GRAPH, ui::Axis::Y, "Sabine Absorption Coefficient");
    // The history row keeps the absorption coefficients whichever curve is drawn.
    float shown_alpha[28];
    // By now res_third may hold the radiation efficiency, so the row for the history is built anew
    // from the stored coefficients.
    for (int n = 0; n < 28; ++n) shown_alpha[n] = static_cast<float>(panel::presentable_alpha(ana_alpha_third[n]));
    draw(p, shown_alpha, res_third, radiation);
}

namespace {

// Both models' numbers always belong to the inputs shown; the view decides which is drawn.
void by_view() {
    if (read_i(calculator_panel, P_VIEW) == EMPIRICAL) {
        // The method not drawn goes first with plot 0, so that res_third ends up with the values
        // of the drawn one.
        panel_absorb_ana(0);
        panel_absorb_emp(1);
    } else {
        panel_absorb_emp(0);
        panel_absorb_ana(1);
    }
}

// ---- values no panel absorber or room can have ----------------------------------------------
using input_check::positive;
std::string t60(double v) { return positive(v, "The reverberation time T60", " s"); }
// A check returns an empty string for an acceptable value and otherwise the message. The table
// holds the address of calculator_panel, so the panel handle is looked up when a rule is applied
// and need not exist when the table is built.
const input_rules::Rule kRules[] = {
    {&calculator_panel, P_F0, 0, [](double v) { return positive(v, "The resonance frequency f0", " Hz"); }},
    // The design curves run from a peak of 0.05 (curve J) to 1.5: beyond them there is no curve.
    {&calculator_panel, P_X, 0,
     [](double v) { return input_check::between(v, 0.05, 1.5, "The peak absorption", ", the range of the design curves"); }},
    {&calculator_panel, P_EMP_F, 0, [](double v) { return positive(v, "The extra frequency", " Hz"); }},
    {&calculator_panel, P_L, 0, [](double v) { return positive(v, "The room length", " m"); }},
    {&calculator_panel, P_W, 0, [](double v) { return positive(v, "The room width", " m"); }},
    {&calculator_panel, P_H, 0, [](double v) { return positive(v, "The room height", " m"); }},
    {&calculator_panel, P_V, 0, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&calculator_panel, P_S, 0, [](double v) { return positive(v, "The room surface S", " m2"); }},
    {&calculator_panel, P_LE, 0, [](double v) { return positive(v, "The total edge length", " m"); }},
    {&calculator_panel, kRoomT60[0], 0, t60}, {&calculator_panel, kRoomT60[1], 0, t60},
    {&calculator_panel, kRoomT60[2], 0, t60}, {&calculator_panel, kRoomT60[3], 0, t60},
    {&calculator_panel, kRoomT60[4], 0, t60}, {&calculator_panel, kRoomT60[5], 0, t60},
    {&calculator_panel, kRoomT60[6], 0, t60}, {&calculator_panel, kRoomT60[7], 0, t60},
    {&calculator_panel, kRoomT60[8], 0, t60},
    {&calculator_panel, kPlateT60[0], 0, t60}, {&calculator_panel, kPlateT60[1], 0, t60},
    {&calculator_panel, kPlateT60[2], 0, t60}, {&calculator_panel, kPlateT60[3], 0, t60},
    {&calculator_panel, kPlateT60[4], 0, t60}, {&calculator_panel, kPlateT60[5], 0, t60},
    {&calculator_panel, kPlateT60[6], 0, t60}, {&calculator_panel, kPlateT60[7], 0, t60},
    {&calculator_panel, kPlateT60[8], 0, t60},
    {&calculator_panel, P_A, 0, [](double v) { return positive(v, "The plate length a", " m"); }},
    {&calculator_panel, P_B, 0, [](double v) { return positive(v, "The plate width b", " m"); }},
    {&calculator_panel, P_T, 0, [](double v) { return positive(v, "The plate thickness h", " mm"); }},
    {&calculator_panel, P_N, 0, [](double v) { return v >= 1 ? std::string() : "The number of plates must be 1 or more."; }},
    {&calculator_panel, P_ANA_F, 0, [](double v) { return positive(v, "The extra frequency", " Hz"); }},
    {&calculator_panel, P_RHO, 0, [](double v) { return positive(v, "The density", " kg/m3"); }},
    {&calculator_panel, P_NU, 0,
     [](double v) { return v > -1 && v < 0.5 ? std::string() : "Poisson's ratio must lie between -1 and 0.5 (exclusive)."; }},
    {&calculator_panel, P_E, 0, [](double v) { return positive(v, "Young's modulus", " GPa"); }},
};

// Renews both methods and draws the one the view selects, whereas the next two callbacks each run
// and draw a single method.
int Panel_absorb(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) by_view();
    return 0;
}

// Drawing from here also switches the view to empirical, inside panel_absorb_emp.
int Panel_absorb_emp(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) panel_absorb_emp(1);
    return 0;
}

int Panel_absorb_ana(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) panel_absorb_ana(1);
    return 0;
}

int help_placeholder(int, int, int, void*, int, int) { return 0; }

void run_panel() {
    // Both models' numbers belong to the inputs shown, whichever the graph draws.
    panel_absorb_emp(0);
    panel_absorb_ana(0);
    panel_absorb_ana(0);
    by_view();
}

}  // namespace

// Ties the callback names to their functions, each wrapped with the whole rule table. The run
// entry is set only if calculator 34 is found in the registry; the callbacks are registered either
// way.
void register_rooms_panel_absorber() {
    ui::register_ctrl_callback("Panel_absorb", input_rules::checked_all<kRules, Panel_absorb>);
    ui::register_ctrl_callback("Panel_absorb_emp", input_rules::checked_all<kRules, Panel_absorb_emp>);
    ui::register_ctrl_callback("Panel_absorb_ana", input_rules::checked_all<kRules, Panel_absorb_ana>);
    for (const char* n : {"Qex_m3_sm4_emp", "Qex_m3_sm4_ana", "Qex_m3_sm4_table", "Qex_m3_sm4_single", "Qex_m3_sm4_sound"})
        ui::register_ctrl_callback(n, help_placeholder);
    if (CalculatorEntry* e = calculator_entry(34)) e->run = input_rules::run_checked<kRules, run_panel>;
}
