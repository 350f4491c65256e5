// The callbacks of the barrier panel and its ground dialog, and the barrier term that the
// propagation calculators take from it.
#include "app/enclosures/barrier.h"

#include "app/enclosures/barrier_panel.h"
#include "app/enclosures/panel_values.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>

using namespace barrier_panel_ctrl;

BarrierServiceHooks barrier_service;
float prop_bar_att[9] = {};

namespace {

// Calculator 22's propagation panel.
enum { P22_REF_HEIGHT = 13, P22_WIND = 14, P22_TEMP_GRADIENT = 15, P22_PROFILE_CLASS = 185, P22_METHOD = 186 };
constexpr int kP22Terms[9] = {92, 93, 94, 95, 97, 98, 99, 100, 101};

// Calculator 22's propagation method and the ground and ray model of panel 12.
constexpr int kMethodModel[6][2] = {{0, 3}, {1, 4}, {2, 1}, {3, 2}, {40, 50}, {41, 51}};

constexpr int kUserGround = 11;

} // namespace

int barrier_prop_nr(float att[9]) {
    barrier_run.bar_method = encl_values::integer(barrier_panel, METHOD);
    if (barrier_run.bar_method == barrier_core::ISO9613 && barrier_service.barrier_nr_ISOZPM_9613) {
        barrier_service.barrier_nr_ISOZPM_9613(att);
        return 0;
    }
    // Without the propagation subsystem's own ISO 9613-2 term the calculator's is used.
    return barrier_zpm_fortran(0);
}

int prop_barrier() {
    BarrierRun &b = barrier_run;
    int p = calculator_panel;
    b.bar_ctrl26_k = encl_values::real(p, P22_TEMP_GRADIENT);
    ui::set_value(barrier_panel, TEMP_GRADIENT, b.bar_ctrl26_k);
    b.bar_ctrl25 = encl_values::real(p, P22_WIND);
    ui::set_value(barrier_panel, WIND, b.bar_ctrl25);
    ui::set_value(barrier_panel, REF_HEIGHT, encl_values::real(p, P22_REF_HEIGHT));
    ui::set_value(barrier_panel, PROFILE_CLASS, encl_values::integer(p, P22_PROFILE_CLASS));
    int method = encl_values::integer(p, P22_METHOD);
    for (const auto &m : kMethodModel)
        if (m[0] == method)
            b.ground_type = m[1];
    ui::set_value(barrier_panel, GROUND_MODEL, b.ground_type);

    float zeros[9] = {};
    float *att = barrier_service.prop_att_oct ? barrier_service.prop_att_oct : zeros;
    int status = barrier_prop_nr(att);
    bool across = b.bar_points[0][0] * b.bar_points[1][0] < 0.0f;
    bool iso = b.bar_method == barrier_core::ISO9613;
    for (int i = 0; i < 9; ++i) {
        // With source and receiver on one side of the plane x = 0 there is no barrier between.
        float term = across ? b.bar_att_oct[i] : 0.0f;
        if (iso && term <= 0.0f)
            term = 0.0f;
        term += 0.0f; // a path sum of -0 dB shows as 0
        prop_bar_att[i] = term;
        ui::set_value(p, kP22Terms[i], term);
    }
    return status;
}

namespace {

int Barrier_ZPM_input(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // A geometry the propagation calculator's Run refuses is refused here alike, before
    // anything is read or written.
    if (barrier_service.panel_refusal) {
        if (std::string why = barrier_service.panel_refusal(); !why.empty()) {
            ui::unreasonable_input(why);
            return 0;
        }
    }
    get_barrier_zpm_setup();
    return 0;
}

int Note_barrier(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        ui::message_popup("QEX Note", "Y axis must be parallel with barrier, Z axis points upwards.");
    return 0;
}

int Display_barrier_mid(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::display_panel(text_output_panel);
    return 0;
}

// Opens the ground dialog on a side's user flow resistivity when its list chose the user value.
template <int Side> int ground_type_callback(int panel, int control, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || encl_values::integer(panel, control) != kUserGround)
        return 0;
    BarrierRun &b = barrier_run;
    // A dialog still open is reused.
    if (!ui::panel_exists(ground_panel))
        ground_panel = ui::load_panel(main_panel, 80);
    ui::display_panel(ground_panel);
    const std::array<float, 15> &table = Side == 1 ? b.flow_res_src : Side == 2 ? b.flow_res_rec : b.flow_res_bar;
    ui::set_value(ground_panel, USER_FLOW_RESISTIVITY, table[kUserGround]);
    b.ground_edit_side = Side;
    return 0;
}

int Source_ground(int panel, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    float v = encl_values::real(panel, USER_FLOW_RESISTIVITY);
    if (!(v > 0.0f)) {
        ui::unreasonable_input("The flow resistivity of the ground must be greater than 0 Pa s/m2.");
        return 0;
    }
    BarrierRun &b = barrier_run;
    switch (b.ground_edit_side) {
    case 1:
        b.flow_res_src[kUserGround] = v;
        break;
    case 2:
        b.flow_res_rec[kUserGround] = v;
        break;
    case 3:
        b.flow_res_bar[kUserGround] = v;
        break;
    case 9:
        flow_res_prop[kUserGround] = v;
        break;
    default:
        break;
    }
    return 0;
}

int P_barrier_finished(int panel, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    ui::hide_panel(panel);
    if (cur_calculator == 22) {
        prop_barrier();
        if (barrier_service.propaga_run)
            barrier_service.propaga_run();
    }
    return 0;
}

} // namespace

void barrier_reset() {
    barrier_run = BarrierRun{};
    std::fill(std::begin(prop_bar_att), std::end(prop_bar_att), 0.0f);
    ground_table_reset();
}

void register_barrier_files();

void register_barrier() {
    ui::register_ctrl_callback("Barrier_ZPM_input", &Barrier_ZPM_input);
    ui::register_ctrl_callback("Note_barrier", &Note_barrier);
    ui::register_ctrl_callback("Display_barrier_mid", &Display_barrier_mid);
    ui::register_ctrl_callback("Barrier_ZPM_Sou_Ground_type", &ground_type_callback<1>);
    ui::register_ctrl_callback("Barrier_ZPM_Rec_Ground_type", &ground_type_callback<2>);
    ui::register_ctrl_callback("Barrier_ZPM_Bar_Ground_type", &ground_type_callback<3>);
    ui::register_ctrl_callback("Source_ground", &Source_ground);
    ui::register_ctrl_callback("P_barrier_finished", &P_barrier_finished);
    tl_models.barrier_zpm_fortran = &barrier_zpm_fortran;
    register_barrier_files();
}
