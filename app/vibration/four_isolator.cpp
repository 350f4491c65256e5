// Calculator 62: a rigid machine on four isolators, with the mode-ratio panel 124.
#include "app/shell/shell.h"
#include "app/vibration/core/four_isolator_core.h"
#include "app/vibration/vib_io.h"
#include "app/vibration/vib_panels.h"
#include "app/vibration/vibration.h"
#include "ui/ui.h"

using namespace iso4_panel;
using vib_io::real;
using vib_io::result;

namespace {

// Block dimensions and radii swap roles: the set that is the source stays enabled as input, and
// the other is dimmed or marked as computed.
void show_radii_as(int p, bool from_block) {
    vib_io::dim(p, {LENGTH, WIDTH, BLOCK_HEIGHT}, !from_block);
    for (int c : {RHO1, RHO2, RHO_Z})
        vib_io::computed(p, c, from_block);
}

// Sets both mode controls so that exactly one is 1. vib_4iso reads only FROM_BLOCK, so the pair
// has to be written before it runs.
void select_block() {
    ui::set_value(calculator_panel, FROM_BLOCK, 1);
    ui::set_value(calculator_panel, GIVEN_RADII, 0);
    vib_4iso();
}

void select_radii() {
    ui::set_value(calculator_panel, FROM_BLOCK, 0);
    ui::set_value(calculator_panel, GIVEN_RADII, 1);
    vib_4iso();
}

// Only shows the dialog; its ratios are written by vib_4iso whenever the panel exists, whether or
// not it is displayed.
int Display_vib4m(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && ui::panel_exists(dialog_panel))
        ui::display_panel(dialog_panel);
    return 0;
}

// Hides the dialog without discarding it, so the panel still exists and the recalculation that
// follows keeps filling its controls.
int Cancelled_vib4m(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT) {
        if (ui::panel_exists(dialog_panel))
            ui::hide_panel(dialog_panel);
        vib_4iso();
    }
    return 0;
}

} // namespace

// Reads the whole panel, solves once and writes all results, so any changed input can simply call
// it again.
void vib_4iso() {
    int p = calculator_panel, d = dialog_panel;
    four_isolator_core::Inputs in;
    in.mass = real(p, MASS);
    in.height = real(p, HEIGHT);
    in.spacing_x = real(p, SPACING_X);
    in.spacing_y = real(p, SPACING_Y);
    in.length = real(p, LENGTH);
    in.width = real(p, WIDTH);
    in.block_height = real(p, BLOCK_HEIGHT);
    in.radii_from_block = vib_io::integer(p, FROM_BLOCK) == 1;
    in.rho1 = real(p, RHO1);
    in.rho2 = real(p, RHO2);
    in.rho_z = real(p, RHO_Z);
    // Index i picks the same isolator in all three control tables, so their orders must agree.
    for (int i = 0; i < 4; ++i) {
        in.kx[i] = real(p, KX[i]);
        in.kz[i] = real(p, KZ[i]);
        in.ky[i] = real(p, KY[i]);
    }
    // Done before solving, so the input and computed roles are right even when the inputs are
    // refused.
    show_radii_as(p, in.radii_from_block);

    four_isolator_core::Result r = four_isolator_core::four_isolators(in);
    // Rewritten on every run. The warning appears only when the solve succeeded, because the flag
    // has no meaning beside a problem.
    ui::set_value(p, MODEL_NOTE,
                  !r.problem && r.unequal_vertical
                      ? "The vertical stiffnesses are unequal: the formulas assume a symmetric mounting, in which the "
                        "vertical motion and the rocking do not couple, so these frequencies are outside the model's range."
                      : "");
    // A refusal dims every frequency, sum and ratio and returns before any result is written. The
    // dialog may not have been created, hence the check before touching its controls.
    if (r.problem) {
        vib_io::unreasonable(r.problem);
        vib_io::dim(p, {KX_SUM, KZ_SUM, KY_SUM, INERTIA, FZ, F_ROTATION, X_UPPER, X_LOWER, Y_UPPER, Y_LOWER}, true);
        if (ui::panel_exists(d))
            vib_io::dim(d, {RATIO_X_UPPER, RATIO_X_LOWER, RATIO_Y_UPPER, RATIO_Y_LOWER}, true);
        return;
    }
    // Written back only when derived from the block. In the other mode these same controls hold
    // the user's input and must not be overwritten.
    if (in.radii_from_block) {
        ui::set_value(p, RHO1, r.rho1);
        ui::set_value(p, RHO2, r.rho2);
        ui::set_value(p, RHO_Z, r.rho_z);
    }
    result(p, INERTIA, r.inertia_z);
    result(p, KX_SUM, r.kx);
    result(p, KZ_SUM, r.kz);
    result(p, KY_SUM, r.ky);
    result(p, FZ, r.fz);
    result(p, F_ROTATION, r.f_rotation);
    result(p, X_UPPER, r.x_pair.f_upper);
    result(p, X_LOWER, r.x_pair.f_lower);
    result(p, Y_UPPER, r.y_pair.f_upper);
    result(p, Y_LOWER, r.y_pair.f_lower);
    // The ratios come from the same solve as the frequencies above, so dialog and panel agree.
    if (ui::panel_exists(d)) {
        result(d, RATIO_X_UPPER, r.x_pair.omega_upper);
        result(d, RATIO_X_LOWER, r.x_pair.omega_lower);
        result(d, RATIO_Y_UPPER, r.y_pair.omega_upper);
        result(d, RATIO_Y_LOWER, r.y_pair.omega_lower);
    }
}

void register_vibration_four_isolator() {
    // on_commit adapts handlers without parameters. The two dialog callbacks take the raw event
    // arguments and test for the commit themselves, so they are registered directly.
    ui::register_ctrl_callback("Vib4_cal", vib_io::on_commit<vib_4iso>);
    ui::register_ctrl_callback("Vib4_sel_m", vib_io::on_commit<select_block>);
    ui::register_ctrl_callback("Vib4_sel_r", vib_io::on_commit<select_radii>);
    ui::register_ctrl_callback("Display_vib4m", Display_vib4m);
    ui::register_ctrl_callback("Cancelled_vib4m", Cancelled_vib4m);
    ui::register_ctrl_callback("Help_m6_sm2_4iso", vib_io::nothing);
}
