// Calculator 1, "Partitions - ": one panel (single, two-layer laminate, multi-leaf, or a
// profiled sheet drawn on panel 57) and its five transmission-loss models.
#include "app/partitions/panel_values.h"
#include "app/partitions/partitions.h"
#include "app/shell/records.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace partition_core;
using namespace panel_values;

// Runs calculator 1 from its panel: a method button makes a model current and sets up the controls
// without computing, and a model function then does the run. Each model copies the controls into
// the globals below, packs them into one input record and asks for a refusal reason before it
// computes. Only an accepted input marks the results as current, rewrites the report box and
// replaces the stored properties and third-octave values. The profiled sheet's corners live in the
// profile record, which the section editor on panel 57 fills and the profiled-sheet models read
// again from that panel.
Layer leaf1 = {1.5f, 11300.0f, 0.015f, 0.42f, 16.5f};
Layer leaf2;
float panel_a = 10, panel_b = 10, panel_area = 100;
// The leaf type runs from 1 to 3, and type 3 is the one that sets multileaf_mark.
int laminate_on = 0, multileaf_on = 0, multileaf_type = 1, multileaf_mark = 0;
float laminate_loss = 0, multileaf_total = 0;
// Handle of the section plot on panel 57; 0 means that nothing is drawn.
int profile_plot = 0;
float surface_density = 0, bending_stiffness = 0, critical_freq = 0;
float bending_stiffness_1 = 0, bending_stiffness_2 = 0, critical_freq_1 = 0, critical_freq_2 = 0;
float tl_point_a = 0, tl_point_b = 0, tl_point_c = 0, tl_point_d = 0;
float lg_point_a = 0, lg_point_b = 0, lg_point_c = 0, lg_point_d = 0;

namespace {

// Panel 41 (calculator_panel).
enum {
    // Open only under the two profiled-sheet methods; iso_sdim dims it and ortho_sdim opens it.
    P_ORTHO_ONLY = 3,
    L2_DENSITY = 4,
    DENSITY = 5,
    L2_POISSON = 6,
    L2_YOUNG = 7,
    L2_LOSS = 8,
    SIDE_A = 9,
    SIDE_B = 10,
    L2_THICKNESS = 11,
    POISSON = 12,
    YOUNG = 13,
    LAMINATE_LOSS = 14,
    LOSS = 15,
    // Output only: the reports fill it from the model's f_t, and nothing here reads it back.
    THICK_LIMIT = 16,
    F_BENDING = 17,
    THICKNESS = 18,
    TOTAL_THICKNESS = 19,
    REPORT = 20,
    VE_MARK = 21,
    LEAF_TYPE = 22,
    PICTURE = 24,
    MULTI_DECOR = 32,
    MULTI_SKETCH = 33,
    MULTILEAF = 41,
    LAMINATE = 42,
    L2_NAME = 43,
    L1_NAME = 44,
    SECTION_BUTTON = 50,
};

// Panel 57 (extra_panel): the section editor.
enum { CORNERS = 29, SHAPE = 35, SECTION_GRAPH = 34, CURSOR_X = 5, CURSOR_Y = 4 };
// Entry k of both tables belongs to the same corner, so they must stay in step: corner 0 is
// controls 30 and 27, corner 12 is controls 6 and 2. The ids follow no regular step and cannot be
// computed from k.
constexpr int kCornerX[13] = {30, 28, 25, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6};
constexpr int kCornerY[13] = {27, 26, 23, 21, 19, 17, 15, 13, 11, 9, 7, 3, 2};

// Panel 56 (detail_panel): the model in force.
enum { MODEL_NAME = 2 };

// Main window: the Run button, dimmed while the section is edited.
enum { MAIN_RUN = 6 };


// Indexed by cur_sub_method, so the order must follow the method numbers; slot 0 only fills the
// place below method 1.
const char *const kModelNames[6] = {"",
                                    "Isotropic panel: Sharp's design curve",
                                    "Isotropic panel: Davy's finite-panel model",
                                    "Profiled sheet: Sharp's orthotropic design curve",
                                    "Profiled sheet: integration over incidence and azimuth",
                                    "Isotropic panel: EN 12354-1 single element"};

// Does nothing when the detail panel or its text control does not exist, and clears the name when
// the method number lies outside 1 to 5.
void show_model_name() {
    int m = cur_sub_method;
    if (ui::panel_exists(detail_panel) && ui::control_exists(detail_panel, MODEL_NAME))
        ui::set_value(detail_panel, MODEL_NAME, m >= 1 && m <= 5 ? kModelNames[m] : "");
}

// Changes only how the controls look. Their values stay, so unticking and ticking multi-leaf again
// brings back the same entries.
void multileaf_state(int p, bool on) {
    for (int c : {LEAF_TYPE, VE_MARK, MULTI_DECOR, TOTAL_THICKNESS})
        dim(p, c, !on);
    visible(p, MULTI_SKETCH, on);
}

// The section of panel 57 into the profile record.
void read_section(bool with_shape) {
    int p = extra_panel;
    profile_n = integer(p, CORNERS);
    // Drawxy passes false, so a preview takes over the corners but leaves the shape as it was
    // until Finished_xy.
    if (with_shape)
        profile_shape = integer(p, SHAPE);
    // All 13 corners are copied whatever the corner count says, so entries beyond profile_n
    // survive when the editor is filled again.
    for (int k = 0; k < 13; ++k) {
        profile_x[k] = real(p, kCornerX[k]);
        profile_y[k] = real(p, kCornerY[k]);
    }
}

// Packs the globals, so get_all_sinpanel must have run just before or the model gets old values.
// The bending-wave frequency has no global and comes straight from its control.
SinglePanelInput panel_input() {
    SinglePanelInput in;
    in.leaf1 = leaf1;
    in.leaf2 = leaf2;
    in.a = panel_a;
    in.b = panel_b;
    in.laminate_on = laminate_on;
    in.laminate_loss = laminate_loss;
    in.multileaf_on = multileaf_on;
    in.multileaf_type = multileaf_type;
    in.multileaf_total = multileaf_total;
    in.f_bending = real(calculator_panel, F_BENDING);
    in.section.n = profile_n;
    in.section.shape = profile_shape;
    std::copy(profile_x, profile_x + 13, in.section.x);
    std::copy(profile_y, profile_y + 13, in.section.y);
    in.c = ambient.c_air;
    in.rho_c = ambient.rho_c;
    in.n_angle_steps = ambient.n_angle_steps;
    in.n_freq_per_band = ambient.n_freq_per_band;
    return in;
}

// Reads the panel and refuses what the model cannot compute; false when refused.
bool usable(SinglePanelInput &in, int method) {
    // The globals have to be refreshed before panel_input packs them.
    get_all_sinpanel();
    in = panel_input();
    std::string why = refusal(in, method);
    if (why.empty()) {
        // Reached only for accepted input; after a refusal, results marked as outdated keep that
        // mark.
        results_current();
        return true;
    }
    refuse_input(why);
    return false;
}

// Narrows the model's values to the float globals and stores the 27 third-octave values in
// res_third.
void keep_properties(const SinglePanelResult &r) {
    surface_density = static_cast<float>(r.p.m);
    bending_stiffness = static_cast<float>(r.p.B);
    critical_freq = static_cast<float>(r.p.fc);
    std::copy(r.tl, r.tl + 27, res_third);
}

// Keeps the design curve and its first two corner points, which both Sharp models have. The curve
// arrays must hold at least curve_n points; the orthotropic model adds points c and d itself.
void keep_curve(const SinglePanelResult &r) {
    std::copy(r.curve_x, r.curve_x + r.curve_n, tl_curve_f);
    std::copy(r.curve_y, r.curve_y + r.curve_n, tl_curve);
    tl_point_a = r.tl_point[0];
    tl_point_b = r.tl_point[1];
    lg_point_a = r.lg_point[0];
    lg_point_b = r.lg_point[1];
}

// Shares its name with panel_values::line, which the using directive makes visible; the argument
// types tell the two apart.
void line(const char *format, double value, const char *unit) {
    report(calculator_panel, REPORT, format, value, unit);
}

// The report of the isotropic models; Sharp and Davy add the first resonance, the
// bending-wave speed and the TL at the critical frequency.
void isotropic_report(const SinglePanelResult &r, bool full) {
    const PanelProps &p = r.p;
    clear_report(calculator_panel, REPORT);
    ui::set_value(calculator_panel, THICK_LIMIT, static_cast<float>(p.f_t));
    if (full)
        line("1st res. freq. of SS panel: %8.2f", p.fr, " Hz");
    line("Surface density: %8.3f", p.m, " Kg/m^2");
    line("Bending stiffness: %8.4g", p.B, " Kgm^2/s^2");
    if (full)
        line("Bending wave speed Cb: %8.1f", p.cb, "  m/s");
    line("Critical frequency: %8.1f", p.fc, " Hz");
    // With a laminate there are two layers, and the line for a single longitudinal speed is left
    // out.
    if (laminate_on != 1)
        line("Longitudinal wave speed: %8.1f", p.cL, "  m/s");
    if (full)
        line("TL at Critical frequency: %8.1f", r.tl_at_fc, " dB");
}

// Stores the stiffness and critical frequency of both directions as well as printing them;
// keep_properties, called afterwards, handles only the single values.
void orthotropic_report(const SinglePanelResult &r) {
    const PanelProps &p = r.p;
    bending_stiffness_1 = static_cast<float>(p.B1);
    bending_stiffness_2 = static_cast<float>(p.B2);
    critical_freq_1 = static_cast<float>(p.fc1);
    critical_freq_2 = static_cast<float>(p.fc2);
    clear_report(calculator_panel, REPORT);
    ui::set_value(calculator_panel, THICK_LIMIT, static_cast<float>(p.f_t));
    line("1st res. freq. of SS panel: %6.1f", p.fr, " Hz");
    line("Surface density: %8.3f", p.m, " Kg/m^2");
    line("1st Bending stiffness: %8.4g", p.B1, " Kgm^2/s^2");
    line("2nd Bending stiffness: %8.4g", p.B2, " Kgm^2/s^2");
    line("1st Bending wave speed Cb: %8.1f", p.cb1, "  m/s");
    line("2nd Bending wave speed Cb: %8.1f", p.cb2, "  m/s");
    line("1st Critical frequency: %8.1f", p.fc1, " Hz");
    line("2nd Critical frequency: %8.1f", p.fc2, " Hz");
    // Reads the tick box itself, which agrees with laminate_on because the run has just read the
    // same control.
    if (integer(calculator_panel, LAMINATE) != 1)
        line("Longitudinal wave speed: %8.1f", p.cL, "  m/s");
}

// ---- method buttons ----------------------------------------------------------------------

int choose(int event, const char *picture, int method, void (*dims)()) {
    return choose_method(event, PICTURE, picture, method, dims);
}

int Isotropic_s(int, int, int event, void *, int, int) {
    return choose(event, "pictures/iso_s.emf", ISO_SHARP, &iso_sdim);
}
int Isotropic_d(int, int, int event, void *, int, int) {
    return choose(event, "pictures/iso_d.emf", ISO_DAVY, &iso_ddim);
}
int Isotropic_e(int, int, int event, void *, int, int) {
    choose(event, "pictures/iso_e.bmp", ISO_EN12354, &iso_ddim);
    // This must follow choose, because iso_ddim opens the bending-wave frequency on the way. The
    // event test matches the one in choose_method, so other events leave the control alone.
    if (event == ui::EVENT_LEFT_CLICK)
        dim(calculator_panel, F_BENDING, true);
    return 0;
}
int Orthotropic_s(int, int, int event, void *, int, int) {
    return choose(event, "pictures/ortho_s.wmf", ORTHO_SHARP, &ortho_sdim);
}
int Orthotropic_h(int, int, int event, void *, int, int) {
    return choose(event, "pictures/ortho_h.wmf", ORTHO_KORLAT, &ortho_hdim);
}

// ---- other callbacks of panel 41 -----------------------------------------------------------

int Density(int panel, int control, int event, void *, int, int) {
    // Takes over the typed value at once; get_all_sinpanel reads the same control again at the
    // next run.
    if (event == ui::EVENT_COMMIT)
        leaf1.density = real(panel, control);
    if (event == ui::EVENT_RIGHT_CLICK) {
        ui::display_panel(info_panel);
        ui::reset_text_box(info_panel, 3, "Please enter the density of material\n");
    }
    return 0;
}

int Multileaf(int panel, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    multileaf_on = integer(panel, MULTILEAF);
    multileaf_state(panel, multileaf_on == 1);
    multileaf_type = integer(panel, LEAF_TYPE);
    // The mark is derived from the leaf type: type 3 gives 1, types 1 and 2 give 0.
    // get_all_sinpanel applies the same rule for the isotropic methods.
    multileaf_mark = multileaf_type == 3 ? 1 : 0;
    ui::set_value(panel, VE_MARK, multileaf_mark);
    return 0;
}

int Veseparate(int panel, int control, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        multileaf_mark = integer(panel, control);
    return 0;
}

int Composite_TL_ticked(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        Composite_TL_dimmed();
    return 0;
}

// The caller number, 1 here and 2 for the second layer, is kept in list_caller and tells the
// material list which input to fill.
int SingleP_layer_1(int, int, int event, void *, int, int) {
    return open_material_list(event, 1);
}
int SingleP_layer_2(int, int, int event, void *, int, int) {
    return open_material_list(event, 2);
}

// ---- section editor (panel 57) ----------------------------------------------------------------

int Moreproperties(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Run stays dimmed until Finished_xy opens it again, so no run starts from a half-edited
    // section.
    dim(main_panel, MAIN_RUN, true);
    int p = extra_panel;
    ui::display_panel(p);
    // The editor is filled from the profile record, not left with whatever its controls last
    // showed.
    ui::set_value(p, CORNERS, profile_n);
    ui::set_value(p, SHAPE, profile_shape);
    for (int k = 0; k < 13; ++k) {
        ui::set_value(p, kCornerX[k], profile_x[k]);
        ui::set_value(p, kCornerY[k], profile_y[k]);
    }
    return 0;
}

int Drawxy(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    read_section(false);
    int p = extra_panel;
    // Removes the previous outline first, otherwise each press would add another plot to the
    // graph.
    if (profile_plot > 0)
        ui::delete_plot(p, SECTION_GRAPH, profile_plot);
    // Cleared before plotting, so a failed plot does not leave the handle of a deleted one behind.
    profile_plot = 0;
    // The count comes from a control and sizes the copies from 13-element arrays: 20 becomes 13,
    // and -1 becomes 0, which gives empty vectors.
    int n = std::clamp(profile_n, 0, 13);
    std::vector<double> x(profile_x, profile_x + n), y(profile_y, profile_y + n);
    int h = ui::plot_xy(p, SECTION_GRAPH, x, y, ui::PlotStyle::LineScatter, ui::BLACK);
    if (h > 0)
        profile_plot = h;
    return 0;
}

int Finished_xy(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    read_section(true);
    // The shape is also remembered for the selected case. An index outside 0 to 99 has no slot,
    // and then only profile_shape holds it.
    if (sel_index >= 0 && sel_index < 100)
        profile_shape_case[sel_index] = profile_shape;
    ui::hide_panel(extra_panel);
    dim(main_panel, MAIN_RUN, false);
    return 0;
}

// Copies the position of the graph's cursor 1 into two number boxes, for reading coordinates off
// the drawn section.
int Graph_xy(int panel, int control, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    double x = 0, y = 0;
    ui::get_cursor(panel, control, 1, x, y);
    ui::set_value(panel, CURSOR_X, x);
    ui::set_value(panel, CURSOR_Y, y);
    return 0;
}

} // namespace

// ---- reading the panel ---------------------------------------------------------------------

void get_all_sinpanel() {
    int p = calculator_panel;
    leaf1.poisson = real(p, POISSON);
    leaf1.density = real(p, DENSITY);
    leaf1.young = real(p, YOUNG);
    leaf1.loss_factor = real(p, LOSS);
    leaf1.thickness = real(p, THICKNESS);
    panel_a = real(p, SIDE_A);
    panel_b = real(p, SIDE_B);
    panel_area = panel_a * panel_b;
    leaf2.poisson = real(p, L2_POISSON);
    leaf2.density = real(p, L2_DENSITY);
    leaf2.young = real(p, L2_YOUNG);
    leaf2.loss_factor = real(p, L2_LOSS);
    leaf2.thickness = real(p, L2_THICKNESS);
    int m = cur_sub_method;
    // Restricted to the isotropic methods because multileaf_state would open controls that
    // ortho_sdim keeps dimmed for profiled sheets.
    if (m == ISO_SHARP || m == ISO_DAVY || m == ISO_EN12354) {
        multileaf_on = integer(p, MULTILEAF);
        multileaf_type = integer(p, LEAF_TYPE);
        multileaf_mark = multileaf_type == 3 ? 1 : 0;
        ui::set_value(p, VE_MARK, multileaf_mark);
        multileaf_state(p, multileaf_on == 1);
    }
    // The other methods do not use the section, so panel 57 is read only for these two.
    if (m == ORTHO_SHARP || m == ORTHO_KORLAT)
        read_section(true);
    laminate_on = integer(p, LAMINATE);
    Composite_TL_dimmed();
    laminate_loss = real(p, LAMINATE_LOSS);
    // The total may not be less than the layers it contains. With layers of 0.010 and 0.005, t is
    // 0.015: a typed total of 0.012 is raised to 0.015, while 0.030 stays. With multi-leaf on, a
    // total of 0 is left at 0 for the refusal check to see.
    float t = leaf1.thickness + (laminate_on == 1 ? leaf2.thickness : 0.0f);
    // Read here for every method, since the branch above covers only the isotropic ones.
    multileaf_on = integer(p, MULTILEAF);
    multileaf_total = real(p, TOTAL_THICKNESS);
    // A total of no thickness typed for the leaves in use is refused as typed, not raised.
    if (t >= multileaf_total && !(multileaf_on == 1 && !(multileaf_total > 0))) {
        multileaf_total = t;
        ui::set_value(p, TOTAL_THICKNESS, t);
    }
}

// Matches the layer 2 controls to the laminate tick box and refreshes laminate_on, so both a click
// and a run go through it.
void Composite_TL_dimmed() {
    int p = calculator_panel;
    laminate_on = integer(p, LAMINATE);
    bool on = laminate_on == 1;
    for (int c : {L2_POISSON, L2_DENSITY, L2_YOUNG, L2_THICKNESS, L2_NAME, LAMINATE_LOSS})
        dim(p, c, !on);
    if (on)
        dim(p, L1_NAME, false);
    // The loss factor inputs exclude each other: a laminate opens LAMINATE_LOSS and dims layer 1's
    // own, a single layer does the reverse. Layer 2's own loss factor stays dimmed in both cases.
    dim(p, L2_LOSS, true);
    dim(p, LOSS, on);
}

// ---- set-up of the methods -------------------------------------------------------------------

void iso_sdim() {
    int p = calculator_panel;
    dim(p, F_BENDING, false);
    dim(p, P_ORTHO_ONLY, true);
    dim(p, SECTION_BUTTON, true);
    dim(p, MULTILEAF, false);
    // MULTILEAF has just been opened, and its dependent controls follow the tick it already holds.
    multileaf_on = integer(p, MULTILEAF);
    multileaf_state(p, multileaf_on == 1);
    // Relies on cur_sub_method, which choose_method assigns before it calls the set-up.
    show_model_name();
}

// Serves both Davy's model and EN 12354-1, whose button then dims the bending-wave frequency on
// top.
void iso_ddim() {
    iso_sdim();
}

void ortho_sdim() {
    int p = calculator_panel;
    dim(p, F_BENDING, false);
    dim(p, P_ORTHO_ONLY, false);
    dim(p, SECTION_BUTTON, false);
    // The whole multi-leaf group is dimmed whatever its tick says. The tick itself is kept, so
    // iso_sdim can restore the group on return.
    for (int c : {MULTILEAF, TOTAL_THICKNESS, LEAF_TYPE, VE_MARK, MULTI_DECOR})
        dim(p, c, true);
    visible(p, MULTI_SKETCH, false);
    show_model_name();
}

void ortho_hdim() {
    ortho_sdim();
}

// ---- the models -----------------------------------------------------------------------------

void partition_iso_sharp() {
    SinglePanelInput in;
    // A refusal returns before anything is written, so the report and stored values of the
    // previous run remain.
    if (!usable(in, ISO_SHARP))
        return;
    SinglePanelResult r = iso_sharp(in);
    isotropic_report(r, true);
    keep_properties(r);
    keep_curve(r);
}

void partition_iso_dave() {
    SinglePanelInput in;
    if (!usable(in, ISO_DAVY))
        return;
    SinglePanelResult r = iso_davy(in);
    isotropic_report(r, true);
    char text[120];
    // The limit depends on this panel's input, so the warning is built for each run and shown
    // after every computed one, not only for small panels.
    std::snprintf(text, sizeof text, "results not valid below %8.1f Hz as panel is too small",
                  davy_valid_from(in));
    ui::message_popup("Warning", text);
    // No keep_curve here: this model has no design curve, and the curve globals keep those of the
    // last Sharp run.
    keep_properties(r);
}

void partition_iso_en12354() {
    SinglePanelInput in;
    get_all_sinpanel();
    // The same steps as usable, with this control dimmed as well, because iso_ddim opens it again
    // whenever it is run without the method button.
    dim(calculator_panel, F_BENDING, true);
    in = panel_input();
    if (std::string why = refusal(in, ISO_EN12354); !why.empty()) {
        refuse_input(why);
        return;
    }
    results_current();
    SinglePanelResult r = iso_en12354(in);
    isotropic_report(r, false);
    keep_properties(r);
}

void partition_ortho_sharp() {
    SinglePanelInput in;
    if (!usable(in, ORTHO_SHARP))
        return;
    SinglePanelResult r = ortho_sharp(in);
    orthotropic_report(r);
    keep_properties(r);
    keep_curve(r);
    // Points a and b are stored by keep_curve; the orthotropic curve has two more.
    tl_point_c = r.tl_point[2];
    tl_point_d = r.tl_point[3];
    lg_point_c = r.lg_point[2];
    lg_point_d = r.lg_point[3];
}

void partition_ortho_korlat() {
    SinglePanelInput in;
    if (!usable(in, ORTHO_KORLAT))
        return;
    SinglePanelResult r = ortho_korlat(in);
    orthotropic_report(r);
    keep_properties(r);
}

void register_partitions_partition() {
    ui::register_ctrl_callback("Isotropic_s", &Isotropic_s);
    ui::register_ctrl_callback("Isotropic_d", &Isotropic_d);
    ui::register_ctrl_callback("Isotropic_e", &Isotropic_e);
    ui::register_ctrl_callback("Orthotropic_s", &Orthotropic_s);
    ui::register_ctrl_callback("Orthotropic_h", &Orthotropic_h);
    ui::register_ctrl_callback("Density", &Density);
    ui::register_ctrl_callback("Multileaf", &Multileaf);
    ui::register_ctrl_callback("Veseparate", &Veseparate);
    ui::register_ctrl_callback("Composite_TL_ticked", &Composite_TL_ticked);
    ui::register_ctrl_callback("SingleP_layer_1", &SingleP_layer_1);
    ui::register_ctrl_callback("SingleP_layer_2", &SingleP_layer_2);
    // The help names are registered too, but bound to a callback that does nothing.
    for (const char *help : {"Help_m4_sm1_left", "Help_m4_sm1_multileaf", "Help_m4_sm1_ortho",
                             "Help_m4_sm1_iso", "Help_m4_sm1_composite"})
        ui::register_ctrl_callback(help, &no_action);
    ui::register_ctrl_callback("Moreproperties", &Moreproperties);
    ui::register_ctrl_callback("Drawxy", &Drawxy);
    ui::register_ctrl_callback("Finished_xy", &Finished_xy);
    ui::register_ctrl_callback("Graph_xy", &Graph_xy);
    // Through these pointers the set-ups and models can be called without naming the functions of
    // this module.
    shell_hooks.iso_sdim = &iso_sdim;
    shell_hooks.iso_ddim = &iso_ddim;
    shell_hooks.ortho_sdim = &ortho_sdim;
    shell_hooks.ortho_hdim = &ortho_hdim;
    TlModelHooks &m = tl_models;
    m.partition_iso_sharp = &partition_iso_sharp;
    m.partition_iso_dave = &partition_iso_dave;
    m.partition_ortho_sharp = &partition_ortho_sharp;
    m.partition_ortho_korlat = &partition_ortho_korlat;
    m.partition_iso_en12354 = &partition_iso_en12354;
}
