// The frame of calculator 71: dispatch, panel reset, row selection and callbacks.
#include "app/equipment/equipment.h"

#include "app/equipment/est_panel.h"
#include "app/shell/launch.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

// Drives the panel of calculator 71. The control callbacks filter for the event they serve and
// then lead to equipment_setup, which reads ring 78 and uses the value as an index into kTypes. A
// reset empties the panel and runs the type's set-up before its computation; without one the
// computation runs alone on the inputs as they stand. The est_ and m7_ variables are shared with
// the type files and the project-file code. register_equipment makes the callbacks known by name
// and installs the set-up hook.
int est_type = 0;
int est_subtype = 0;
int est_rebuilding = 0;
int est_loading = 0;
int est_choice = 0;
// 99999 cannot equal a real choice: with 100 x type + kind, type 18 with kind 10 gives 1810.
int est_prev_choice = 99999;
// Raised when the main window's height differs from m7_layout_height. The type 12 branches here
// and in openfile_spl lower it after placing the panel again, so a flag raised under another type
// waits until then.
int m7_relayout = 0;
// A const at namespace scope is private to its file by default; the extern declaration in
// equipment.h is what lets openfile_spl use it too.
const int m7_layout_height = 600;
float est_oct_a[9] = {};
int flag_for_material_input_est_pipe_flow = 1;

// The panel handle equipment_setup(1) last laid out (0: none yet).
int est_laid_out_panel = 0;

using namespace est;

namespace {

// Undimmed before every run; types dim again what they do not use.
constexpr int kUndimInputs[21] = {119, 103, 100, 101, 81, 82, 83, 99, 97, 96, 95,
                                  94,  93,  92,  91,  90, 87, 89, 88, 86, 84};
constexpr int kUndimResults[11] = {118, 113, 112, 111, 110, 104, 105, 106, 107, 109, 117};
constexpr int kOtherRings[10] = {77, 68, 69, 70, 72, 76, 75, 74, 71, 73};

struct TypePair {
    void (*setup)();
    void (*cal)();
};
// The position in this table is the value of ring 78, so entries must stay in ring order. The
// limit of 23 is also written out in equipment_setup and in read_section of equipment_files.cpp; a
// new type needs all three changed together.
const TypePair kTypes[24] = {
    {setup_spl_est0, cal_spl_est0},
    {setup_spl_est1, cal_spl_est1},
    {setup_spl_est2, cal_spl_est2},
    {setup_spl_est3, cal_spl_est3},
    {setup_spl_est4, cal_spl_est4},
    {setup_spl_est5, cal_spl_est5},
    {setup_spl_est6, cal_spl_est6},
    {setup_spl_est7, cal_spl_est7},
    {setup_spl_est8, cal_spl_est8},
    {setup_spl_est9, cal_spl_est9},
    {setup_spl_est10, cal_spl_est10},
    {setup_spl_est11, cal_spl_est11},
    {setup_spl_est12, cal_spl_est12},
    {setup_spl_est13, cal_spl_est13},
    {setup_spl_est14, cal_spl_est14},
    {setup_spl_est15, cal_spl_est15},
    {setup_spl_est16, cal_spl_est16},
    {setup_spl_est17, cal_spl_est17},
    {setup_spl_est18, cal_spl_est18},
    {setup_spl_est19, cal_spl_est19},
    {setup_spl_est20, cal_spl_est20},
    {setup_spl_est21, cal_spl_est21},
    {setup_spl_est22, cal_spl_est22},
    {setup_spl_est23, cal_spl_est23},
};

// The handle is tested first, so the ui calls are not reached with a zero or negative panel
// handle.
bool usable() {
    return calculator_panel > 0 && ui::panel_exists(calculator_panel) && ui::control_exists(calculator_panel, TYPE_RING);
}

void place_panel() {
    int p = calculator_panel;
    ui::set_panel_attr(p, ui::PanelAttr::Top, 90);
    ui::set_panel_attr(p, ui::PanelAttr::Left, 8);
    ui::set_panel_attr(p, ui::PanelAttr::Height, 500);
    ui::set_panel_attr(p, ui::PanelAttr::Width, 785);
}

// Writes all six buttons, so at most one stays on. A row outside 1 to 6 switches them all off,
// which spl_draw_which then reports as row 1.
void select_row(int row) {
    for (int r = 1; r <= 6; ++r)
        ui::set_value(calculator_panel, kRowRadio[r - 1], r == row ? 1 : 0);
}

// Shared body of the six radio callbacks. The row is selected before the computation runs again,
// because spl_draw_which reads it from the buttons; reset 0 keeps the user's inputs.
int draw_row(int row, int event) {
    if (event != ui::EVENT_COMMIT || program_running() || !usable())
        return 0;
    select_row(row);
    equipment_setup(0);
    return 0;
}

}  // namespace

// Undoes what any earlier type may have left on the shared controls: visibility, dimming, widths,
// the range of 97 and the colours of 119. A set-up can therefore show just what it needs. It does
// not test the panel itself; equipment_setup does so before calling.
void invisible_all_module7() {
    int p = calculator_panel;
    hide(KIND_RING);
    hide(RING_66);
    for (int c : kInputs)
        hide(c);
    hide(SWITCH_124);
    for (int c : kResults)
        hide(c);
    for (int c : kCaptions)
        hide(c);
    ui::set_attr(p, 113, ui::Attr::Scientific, 0);
    hide(138);
    // Rows 1 and 2 have their nine bands shown and rows 3 to 6 hidden; a type that fills more rows
    // shows them in its set-up.
    for (int r = 1; r <= 6; ++r) {
        for (int c : kRowBands[r - 1]) {
            show(c, r <= 2);
            dim(c, false);
        }
    }
    // Moves the selection to a visible row. Without this, row 5 chosen under a five-row type would
    // stay selected after its button is hidden.
    select_row(1);
    show(kRowRadio[0]);
    show(kRowRadio[1]);
    for (int r = 3; r <= 6; ++r)
        hide(kRowRadio[r - 1]);
    hide(CAPTION_154);
    show(kRowCaption[0]);
    show(kRowCaption[1]);
    ui::set_attr(p, kRowCaption[0], ui::Attr::Left, 420);
    ui::set_attr(p, kRowCaption[1], ui::Attr::Left, 420);
    for (int r = 3; r <= 6; ++r)
        hide(kRowCaption[r - 1]);
    for (int c : kOtherRings)
        hide(c);
    label(RING_74, "Input");
    hide(143);
    hide(AREA_CAPTION);
    for (int c : kUndimInputs)
        ui::set_attr(p, c, ui::Attr::CtrlMode, 1);
    // Of these four, 85 is the one kUndimInputs does not hold.
    for (int c : {83, 99, 97, 85})
        ui::set_attr(p, c, ui::Attr::CtrlMode, 1);
    ui::set_attr(p, 97, ui::Attr::MinValue, 0.0);
    ui::set_attr(p, 97, ui::Attr::MaxValue, 1e30);
    for (int c : {KIND_RING, RING_66}) {
        ui::set_attr(p, c, ui::Attr::Width, 200);
        ui::set_attr(p, c, ui::Attr::Left, 150);
    }
    // The first twelve entries of kInputs (indices 0 to 11) are 60 wide, the remaining eleven 48.
    // The array must hold at least 23 entries.
    for (int i = 0; i < 23; ++i) {
        ui::set_attr(p, kInputs[i], ui::Attr::Width, i < 12 ? 60 : 48);
        ui::set_attr(p, kInputs[i], ui::Attr::Scientific, 0);
    }
    ui::set_attr(p, 119, ui::Attr::TextColor, ui::BLACK);
    ui::set_attr(p, 119, ui::Attr::LabelColor, ui::BLACK);
}

// Does nothing while a program runs or the panel is unusable, so callers such as Power_estimate
// need no test of their own.
void equipment_setup(int reset) {
    if (!usable() || program_running())
        return;
    for (int c : kUndimInputs)
        dim(c, false);
    for (int c : kUndimResults)
        dim(c, false);
    int type = ring(TYPE_RING);
    if (reset == 1) {
        invisible_all_module7();
        // The reset has hidden the controls, so the remembered choice no longer describes the
        // panel; forgetting it makes a type lay them out again even when the same kind is chosen.
        est_prev_choice = 99999;
        // openfile_spl compares this handle with calculator_panel to tell whether the open panel
        // has been laid out.
        est_laid_out_panel = calculator_panel;
    }
    est_type = type;
    // Guards the index into kTypes, for example against a negative ring value.
    if (type < 0 || type > 23)
        return;
    // The set-up comes first because the computation reads the rings and inputs that it fills with
    // start values.
    if (reset == 1)
        kTypes[type].setup();
    kTypes[type].cal();
}

int spl_draw_which() {
    int row = 1;
    if (!usable())
        return row;
    for (int r = 1; r <= 6; ++r) {
        // Cleared for each button, so a read that delivers nothing counts as off. If rows 2 and 5
        // were both on, the later one, 5, would be returned.
        int on = 0;
        ui::get_value(calculator_panel, kRowRadio[r - 1], on);
        if (on == 1)
            row = r;
    }
    return row;
}

int Power_estimate(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        equipment_setup(0);
    return 0;
}

// Rebuilds the panel after a change of type. It stays hidden while it is returned to its base
// size, laid out and resized; the second equipment_setup then computes on the resized panel.
// est_rebuilding spans both runs, so an early return added in between would leave it set.
int Equipment_setup(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || program_running() || !usable())
        return 0;
    est_rebuilding = 1;
    ui::hide_panel(panel);
    for (int c : {119, 103, 97, 96, 91, 90, 88, 84})
        typed_style(c);
    place_panel();
    equipment_setup(1);
    resize_sub_panel(calculator_panel);
    equipment_setup(0);
    ui::display_panel(panel);
    est_rebuilding = 0;
    return 0;
}

// Reacts to a new kind within the same type, so it runs with reset 0 and leaves the type's set-up
// alone.
int Sub_type_select(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || program_running() || !usable())
        return 0;
    flag_for_material_input_est_pipe_flow = 1;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Height, main_height);
    if (main_height != m7_layout_height)
        m7_relayout = 1;
    if (est_type == 12) {
        est_loading = 1;
        for (int c : {103, 77, 68, 69, 70})
            hide(c);
    }
    if (est_type == 12 && m7_relayout == 1) {
        // The panel goes back to its base size before type 12 lays out its controls, and
        // resize_sub_panel follows; resizing first would act on the old arrangement.
        ui::hide_panel(calculator_panel);
        place_panel();
        equipment_setup(0);
        resize_sub_panel(calculator_panel);
        ui::display_panel(calculator_panel);
        m7_relayout = 0;
    } else {
        equipment_setup(0);
    }
    return 0;
}

int Spl_est_draw1(int, int, int event, void*, int, int) { return draw_row(1, event); }
int Spl_est_draw2(int, int, int event, void*, int, int) { return draw_row(2, event); }
int Spl_est_draw3(int, int, int event, void*, int, int) { return draw_row(3, event); }
int Spl_est_draw4(int, int, int event, void*, int, int) { return draw_row(4, event); }
int Spl_est_draw5(int, int, int event, void*, int, int) { return draw_row(5, event); }
int Spl_est_draw6(int, int, int event, void*, int, int) { return draw_row(6, event); }

// The help documents of this calculator are not shipped: a right click reads the type
// (and the engine kind) and shows nothing.
int Help_m7(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_RIGHT_CLICK && usable()) {
        int type = ring(TYPE_RING);
        if (type == 12)
            (void)ring(KIND_RING);
    }
    return 0;
}
int Help_m7_under(int panel, int control, int event, void* data, int d1, int d2) {
    return Help_m7(panel, control, event, data, d1, d2);
}
int Help_m7_output(int panel, int control, int event, void* data, int d1, int d2) {
    return Help_m7(panel, control, event, data, d1, d2);
}

int Display_const_inf(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || !usable())
        return 0;
    int type = ring(TYPE_RING);
    if (type == 5 || type == 11 || type == 23) {
        ui::display_panel(constants_panel);
    } else {
        ui::message_popup("Constants",
                          "For all calculations in this module, it is assumed that \nthe speed of sound in the ambient "
                          "air surrounding the noise\nsource is 343 m/s and the product of the air density and\nthe "
                          "sound speed is 400.");
    }
    return 0;
}

// Resets variables only and leaves the controls alone. Clearing est_laid_out_panel makes the next
// panel count as not yet laid out.
void equipment_reset() {
    est_type = est_subtype = est_rebuilding = est_loading = est_choice = 0;
    est_prev_choice = 99999;
    m7_relayout = 0;
    for (float& v : est_oct_a)
        v = 0;
    flag_for_material_input_est_pipe_flow = 1;
    est_laid_out_panel = 0;
}

// Declared here because equipment.h does not carry it; it must match the definition in
// equipment_files.cpp.
void register_equipment_files();

void register_equipment() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    static const Named callbacks[] = {
        {"Power_estimate", Power_estimate},   {"Equipment_setup", Equipment_setup},
        {"Sub_type_select", Sub_type_select}, {"Spl_est_draw1", Spl_est_draw1},
        {"Spl_est_draw2", Spl_est_draw2},     {"Spl_est_draw3", Spl_est_draw3},
        {"Spl_est_draw4", Spl_est_draw4},     {"Spl_est_draw5", Spl_est_draw5},
        {"Spl_est_draw6", Spl_est_draw6},     {"Help_m7", Help_m7},
        {"Help_m7_under", Help_m7_under},     {"Help_m7_output", Help_m7_output},
        {"Display_const_inf", Display_const_inf},
    };
    for (const Named& c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    shell_hooks.equipment_setup = &equipment_setup;
    register_equipment_files();
}
