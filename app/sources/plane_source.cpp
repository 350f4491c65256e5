/*
 * Calculates three plane sources, a plate, a building facade and a piston, and draws the piston's
 * directivity and impedance graphs. A full run stores the air and frequency in shared globals and
 * then calculates all three; the callbacks of single fields redo their own part with the air
 * stored last. Plate and building work in both directions between source level and pressure level,
 * while the piston goes from its velocity to its results. The last plate values, the far-field
 * flag and the impedance curves stay in globals after a calculation.
 */
#include "app/sources/plane_source.h"

#include "app/shell/core/bands.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/sources/core/line_source_core.h"
#include "app/sources/core/piston_core.h"
#include "app/sources/core/simple_sources_core.h"
#include "app/sources/source_values.h"
#include "app/sources/sources_panel.h"
#include "app/shell/core/input_check.h"
#include "app/shell/input_rules.h"
#include "ui/ui.h"

#include <cmath>
#include <vector>

using namespace plane_source;
using sources_panel::real;
using sources_panel::show;

// The last plate inputs and levels, kept outside the panel. plane_source_reset repeats these
// starting values, so a change here has to be made there too.
float plate_d = 10, plate_x = 5, plate_h = 5, plate_y = 0, plate_l = 10, plate_lw = 100, plate_spl = 0;
// 1 when the last piston calculation found the receiver in the far field, otherwise 0.
int piston_far_field = 0;

namespace plane_source {
// Holds the four impedance curves of the last piston calculation, 27 bands each.
PlaneSheet plane_sheet;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
// Amber rather than pure yellow: the fourth impedance curve stays readable on white.
constexpr int kYellow = 0xD0A000;

// Y-axis limits and mode read from a set-up panel just before its graph is scaled.
float axis_min = 0, axis_max = 1;
// These three are shared by both graphs, so after a piston calculation they hold the settings of
// the impedance graph, which is scaled last.
int axis_mode = 1;

void scale_y(int setup_panel, int graph) {
    axis_min = real(setup_panel, A_MIN);
    axis_max = real(setup_panel, A_MAX);
    axis_mode = sources_panel::integer(setup_panel, A_MODE);
    ui::set_axis(calculator_panel, graph, ui::Axis::Y, axis_min, axis_max, axis_mode == 1);
}

// The cast makes the product of the two stored values a double, so it is not rounded to single
// precision before the level formulas use it.
double rho_c() { return double(source_rho) * source_c; }

// Reading the plate also refreshes the plate globals, so every calculation that needs the geometry
// goes through here. The Plate fields are filled in the order d, x, h, y, l, which is not the
// order of the reads.
sources::Plate read_plate() {
    int p = calculator_panel;
    plate_d = real(p, PL_D);
    plate_x = real(p, PL_X);
    plate_l = real(p, PL_L);
    plate_h = real(p, PL_H);
    plate_y = real(p, PL_Y);
    return sources::Plate{plate_d, plate_x, plate_h, plate_y, plate_l};
}

// Draws the finite points of a curve as one line.
void plot_curve(int graph, const std::vector<double> &x, const std::vector<double> &y, int colour) {
    std::vector<double> px, py;
    // Points with no finite level, such as a directivity null, are left out, and the line joins
    // the neighbours across the gap. A curve with no finite point at all is not plotted.
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::isfinite(y[i])) {
            px.push_back(x[i]);
            py.push_back(y[i]);
        }
    if (!px.empty())
        ui::plot_xy(calculator_panel, graph, px, py, ui::PlotStyle::Line, colour);
}

// Takes the air, frequency and wave number from the shared globals and only the piston's own
// values from the panel, so the globals must be up to date first. The angle is passed on as typed,
// with no conversion here.
sources::PistonInput piston_input() {
    int p = calculator_panel;
    sources::PistonInput in;
    in.rho = source_rho;
    in.c = source_c;
    in.f = source_freq;
    in.k = source_k;
    in.a = real(p, PI_A);
    in.r = real(p, PI_R);
    in.u = real(p, PI_U);
    in.theta = real(p, PI_THETA);
    return in;
}

} // namespace

// The plate level from the plate's power level; the air as last stored.
double plate_level_now() {
    sources::Plate pl = read_plate();
    plate_lw = real(calculator_panel, PL_LW);
    // Power times the plate's pressure factor is the squared pressure at the receiver; S_plate_p
    // divides by the same factor to go back.
    double p2 = sources::power_from_level(plate_lw) * sources::plate_pressure_factor(pl, rho_c());
    return sources::pressure_level(p2);
}

void s_plate_q_cal() {
    // The power level is the input of this direction, so its field is lit again in case S_plate_p
    // left it dimmed.
    sources_panel::dim(calculator_panel, PL_LW, false);
    double level = plate_level_now();
    // plate_spl follows the panel only when show reports success; otherwise it keeps the last good
    // level.
    if (show(calculator_panel, PL_SPL, level))
        plate_spl = static_cast<float>(level);
}

void s_building_q_cal() {
    int p = calculator_panel;
    sources_panel::dim(p, B_L15, false);
    show(p, B_SPL, sources::facade_level(real(p, B_L15), real(p, B_R), rho_c()));
}

// Calculates the piston and redraws both of its graphs. The order matters: the results are shown
// first, because the dimming further down builds on the state that show left, and the region
// decides at the end whether the directivity curve stays.
void s_piston_w() {
    int p = calculator_panel;
    sources::PistonInput in = piston_input();
    sources::PistonResult r = sources::piston(in);

    show(p, PI_P_AXIS, r.p_axis);
    show(p, PI_LP_AXIS, r.Lp_axis);
    show(p, PI_PHASE, r.phase);
    show(p, PI_R_PIPE, r.R_pipe);
    show(p, PI_X_PIPE, r.X_pipe);
    show(p, PI_W_PIPE, r.W_pipe);
    show(p, PI_LW_PIPE, r.Lw_pipe);
    show(p, PI_R_BAFFLE, r.R_baffle);
    show(p, PI_X_BAFFLE, r.X_baffle);
    show(p, PI_W_BAFFLE, r.W_baffle);
    show(p, PI_LW_BAFFLE, r.Lw_baffle);
    show(p, PI_KA_SIN, r.ka_sin);
    show(p, PI_DIR, r.D);
    show(p, PI_G, r.G);
    show(p, PI_P_FAR, r.p_far);
    show(p, PI_LP_FAR, r.Lp_far);
    show(p, PI_I_FAR, r.I_far);
    show(p, PI_LI_FAR, r.LI_far);

    scale_y(sub_panel_1, GRAPH_ANGLE);
    ui::delete_plot(p, GRAPH_ANGLE, -1);
    // One point per whole degree from 0 to 90 with both ends included, hence 91 entries.
    std::vector<double> angle(91), level(91);
    for (int j = 0; j <= 90; ++j) {
        angle[j] = j;
        level[j] = sources::piston_far_level(in, j);
    }
    plot_curve(GRAPH_ANGLE, angle, level, ui::BLUE);

    piston_far_field = r.far_field ? 1 : 0;
    // A rule of 0 leaves the text of the last region on the panel, as s_radfield does for the line
    // source.
    if (r.region_rule)
        ui::set_value(p, PI_REGION, sources::field_text(r.region_rule));
    // The far-field results mean nothing nearer the piston: they are dimmed and the
    // directivity is not drawn there. A far-field result that no formula could give stays
    // dimmed as well.
    for (int c : {PI_P_FAR, PI_LP_FAR, PI_I_FAR, PI_LI_FAR, PI_KA_SIN, PI_G, PI_DIR}) {
        int dimmed = 0;
        // Reads the state that show has just set. Without the "|| dimmed" below, a far-field
        // result without a value would be lit again whenever the receiver is in the far field.
        ui::get_attr(p, c, ui::Attr::Dimmed, dimmed);
        sources_panel::dim(p, c, !piston_far_field || dimmed);
    }
    sources_panel::dim(p, GRAPH_ANGLE, !piston_far_field);
    // Removes the curve plotted a few lines above, so nearer the piston the graph is both dimmed
    // and empty.
    if (!piston_far_field)
        ui::delete_plot(p, GRAPH_ANGLE, -1);

    scale_y(sub_panel_2, GRAPH_IMPEDANCE);
    ui::delete_plot(p, GRAPH_IMPEDANCE, -1);
    // The curves are plotted over the band index and not over the frequency, so the 27 bands are
    // read from band_index_x.
    std::vector<double> x(band_index_x, band_index_x + 27), y(27);
    struct Curve {
        double (*fn)(float);
        // The baffled functions take 2ka and the unbaffled ones ka; keeping the factor in the
        // table lets one loop serve all four curves.
        double scale; // argument per ka
        float *keep;
        int colour;
    };
    const Curve curves[4] = {
        {Piston_baffle_R, 2, plane_sheet.baffled_r, ui::RED},
        {Piston_wobaffle_R, 1, plane_sheet.unbaffled_r, ui::GREEN},
        {Piston_baffle_X, 2, plane_sheet.baffled_x, ui::BLUE},
        {Piston_wobaffle_X, 1, plane_sheet.unbaffled_x, kYellow},
    };
    for (const Curve &cv : curves) {
        for (int i = 0; i < 27; ++i) {
            // With f = 1000, c = 343 and a = 0.1, ka is about 1.83, so the baffled curves are
            // evaluated at 3.66 and the unbaffled ones at 1.83.
            double ka = 2.0 * kPi * third_centre[i] / source_c * in.a;
            cv.keep[i] = static_cast<float>(cv.fn(static_cast<float>(cv.scale * ka)));
            // res_third is shared and overwritten by each curve, so it ends with the values of the
            // last table entry; plane_sheet keeps all four.
            res_third[i] = cv.keep[i];
            y[i] = cv.keep[i];
        }
        plot_curve(GRAPH_IMPEDANCE, x, y, cv.colour);
    }
}

// The air and frequency are stored before the three calculations, because these take them from the
// globals and not from the panel. Plate and building are calculated from their source levels, so
// pressure levels typed earlier are replaced.
void planesource_run() {
    int p = calculator_panel;
    source_c = real(p, P_SPEED);
    source_rho = real(p, P_RHO);
    source_freq = real(p, P_FREQ);
    update_source_k();
    s_plate_q_cal();
    s_building_q_cal();
    s_piston_w();
}

void plane_source_reset() {
    plate_d = 10, plate_x = 5, plate_h = 5, plate_y = 0, plate_l = 10, plate_lw = 100, plate_spl = 0;
    piston_far_field = 0;
    // Clears the stored values only; the panel's fields and graphs are not touched.
    plane_sheet = PlaneSheet{};
}

namespace {

// Runs the calculation only when an entry is committed, so other events on the control pass
// without effect.
int on_commit(int event, void (*fn)()) {
    if (event == ui::EVENT_COMMIT)
        fn();
    return 0;
}

int Planesource_run(int, int, int event, void *, int, int) { return on_commit(event, planesource_run); }
// This and the next two use the air and frequency stored last: a new density on the panel counts
// only after planesource_run.
int S_plate_w(int, int, int event, void *, int, int) { return on_commit(event, s_plate_q_cal); }
int S_building_w(int, int, int event, void *, int, int) { return on_commit(event, s_building_q_cal); }
int S_piston_w(int, int, int event, void *, int, int) { return on_commit(event, s_piston_w); }

// The frequency alone: the sound speed stays that of the last run.
int Freq_planesource(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    source_freq = real(calculator_panel, P_FREQ);
    update_source_k();
    s_plate_q_cal();
    s_building_q_cal();
    s_piston_w();
    return 0;
}

int S_plate_p(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int p = calculator_panel;
    sources::Plate pl = read_plate();
    sources_panel::dim(p, PL_SPL, false);
    plate_spl = real(p, PL_SPL);
    // Divides by the factor that plate_level_now multiplies by, so the power level shown here
    // leads back to the typed pressure level.
    double W = sources::pressure2_from_level(plate_spl) / sources::plate_pressure_factor(pl, rho_c());
    double lw = sources::power_level(W);
    // As in the other direction, the stored level changes only when show accepts the new one.
    if (show(p, PL_LW, lw))
        plate_lw = static_cast<float>(lw);
    return 0;
}

int S_building_p(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int p = calculator_panel;
    sources_panel::dim(p, B_SPL, false);
    double lw = sources::facade_power_level(real(p, B_SPL), real(p, B_R), rho_c());
    show(p, B_LW, lw);
    // The facade's power level fills two fields, B_LW as it is and B_L15 7 dB lower: 95 gives 88.
    // s_building_q_cal starts from B_L15, so that field must be written for a later run to agree
    // with the typed pressure level.
    show(p, B_L15, lw - 7.0);
    return 0;
}

int Angle_graph(int, int control, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_DOUBLE_CLICK)
        sources_panel::copy_graph(calculator_panel, control);
    return 0;
}

int E22_1_Y_axis_Setup(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        ui::display_panel(sub_panel_1);
    return 0;
}

int E22_2_Y_axis_Setup(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        ui::display_panel(sub_panel_2);
    return 0;
}

// Gives the three names in the table below a callback that does nothing.
int nothing(int, int, int, void *, int, int) { return 0; }

} // namespace

namespace {

// Inputs no air, plate, building or piston can have; any of them stops every result.
using input_check::positive;
std::string above_absolute_zero(double v) {
    // Written as "greater than" so that NaN gets the message too.
    return v > -273.15 ? std::string() : "The temperature must be above -273.15 degrees C.";
}
// The rules work on the panel's fields and not on the stored globals, so they judge what the user
// sees. Zero is refused for air, sizes and the plate and building distances, which the formulas
// divide by or take logarithms of, but accepted for the piston's distance and velocity.
const input_rules::Rule kRules[] = {
    {&calculator_panel, 42, 0, [](double v) { return positive(v, "The sound speed c", " m/s"); }},
    {&calculator_panel, 13, 0, [](double v) { return positive(v, "The density", " kg/m3"); }},
    {&calculator_panel, 21, 0, [](double v) { return positive(v, "The frequency f", " Hz"); }},
    {&calculator_panel, 22, 0, above_absolute_zero},
    {&calculator_panel, 14, 0, [](double v) { return positive(v, "The length L of the plate", " m"); }},
    {&calculator_panel, 5, 0, [](double v) { return positive(v, "The height H of the plate", " m"); }},
    {&calculator_panel, 12, 0, [](double v) { return positive(v, "The distance d from the plate", " m"); }},
    {&calculator_panel, 11, 0, [](double v) { return positive(v, "The distance r from the building", " m"); }},
    {&calculator_panel, 10, 0, [](double v) { return positive(v, "The radius a of the piston", " m"); }},
    // 0 is the face of the piston, where its pressure is well defined.
    {&calculator_panel, 9, 0, [](double v) { return input_check::not_negative(v, "The distance r from the piston", " m"); }},
    {&calculator_panel, 8, 0, [](double v) { return input_check::not_negative(v, "The velocity u of the piston", " m/s"); }},
};

} // namespace

void register_sources_plane() {
    struct Named {
        const char *name;
        ui::CtrlCallback fn;
    };
    // Handlers that calculate are wrapped in the rule check. Copying a graph, opening an axis
    // set-up panel and the empty handler are not, so they still work while an input is refused.
    static const Named callbacks[] = {
        {"planesource_run", input_rules::checked_all<kRules, Planesource_run>},
        {"Freq_planesource", input_rules::checked_all<kRules, Freq_planesource>},
        {"S_plate_w", input_rules::checked_all<kRules, S_plate_w>},
        {"S_plate_p", input_rules::checked_all<kRules, S_plate_p>},
        {"S_building_w", input_rules::checked_all<kRules, S_building_w>},
        {"S_building_p", input_rules::checked_all<kRules, S_building_p>},
        {"S_piston_w", input_rules::checked_all<kRules, S_piston_w>},
        {"Angle_graph", Angle_graph},
        {"E22_1_Y_axis_Setup", E22_1_Y_axis_Setup},
        {"E22_2_Y_axis_Setup", E22_2_Y_axis_Setup},
        {"Qex_m2_sm1_plan", nothing},
        {"Qex_m2_sm1_piston", nothing},
        {"Qex_m2_sm1_building", nothing},
    };
    for (const Named &c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    // A null entry skips the block, leaving the control callbacks registered but no run, file or
    // export functions attached.
    if (CalculatorEntry *e = calculator_entry(24)) {
        e->run = input_rules::run_checked<kRules, planesource_run>;
        e->open_section = openfile_planesource;
        e->save_section = savefile_planesource;
        e->export_body = export_to_excel_PLANESOURCE;
    }
}
