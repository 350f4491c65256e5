// Calculator 58, "Duct Modal Prop. - ": mode counts, cut-on frequencies, unlined-duct
// attenuation and wave speeds on panel 23 (`calculator_panel`).
#include "app/reactive/core/ductmodes_core.h"
#include "app/reactive/reactive_common.h"
#include "app/shell/registry.h"
#include "app/shell/core/input_check.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

using namespace reactive;

namespace {

// Control numbers on panel 23. They address inputs and results alike, so a value changed here
// silently redirects a read or a write.
enum {
    D_DIAM = 12, D_BULK = 13, D_PLATE = 14, D_BAR = 15, D_PIPE_C = 16, D_CUTON_C = 17, D_PHASE_C = 18,
    D_PHASE_R = 19, D_COUNT_C = 20, D_COUNT_R = 21, D_CUTON_R = 22, D_LIQ_C = 23, D_GAS_RHO = 24, D_NU = 25,
    D_LENGTH = 26, D_B = 27, D_RADIAL = 28, D_ORDER = 29, D_N = 30, D_M = 31, D_F = 32, D_A = 33,
    D_SOLID_RHO = 34, D_WALL_T = 35, D_PIPE_D = 36, D_TEMP = 37, D_PRESSURE = 38, D_GAMMA = 39, D_B_EFF = 43,
    D_WALL_E = 45, D_SOLID_E = 46, D_MOLAR = 56, D_LIQ_RHO = 59, D_LIQ_B = 78, D_GAS_C = 7, D_DOUBLE = 111,
};
// Entry j receives band j of the attenuation arrays. The control numbers run downwards, so the
// order of the entries carries the meaning.
constexpr int kRectBands[8] = {94, 85, 84, 83, 82, 81, 80, 79};
constexpr int kCircBands[8] = {93, 92, 91, 90, 89, 88, 87, 86};

int p23() { return calculator_panel; }

// Shows the first refusal of a computation's inputs; true when there is one.
bool refused(const std::string& why) {
    if (why.empty()) return false;
    ui::unreasonable_input(why);
    return true;
}

using namespace input_check;

// Reads the panel, checks the inputs, computes and shows. A refusal returns before the first show,
// so the earlier results stay on the panel; the returned bool lets the full run stop there.
bool modal_properties() {
    int p = p23();
    DuctModeIn in;
    // The sound speed is the ambient air's, not the one gas_duct shows on this panel.
    in.c = ambient.c_air;
    in.f = read_f(p, D_F);
    in.a = read_f(p, D_A);
    in.b = read_f(p, D_B);
    in.d = read_f(p, D_DIAM);
    in.m = read_i(p, D_M);
    in.n = read_i(p, D_N);
    in.order = read_i(p, D_ORDER);
    in.radial = read_i(p, D_RADIAL);
    in.L = read_f(p, D_LENGTH);
    in.doubled = read_i(p, D_DOUBLE) == 1;
    // The order of this list decides which message appears when several inputs are unusable, since
    // just the first refusal is reported.
    if (refused(first_refusal({positive(in.f, "The frequency", " Hz"), positive(in.a, "Side a", " m"),
                               positive(in.b, "Side b", " m"), positive(in.d, "The diameter", " m"),
                               not_negative(in.L, "The duct length", " m")})))
        return false;
    DuctModeOut out;
    // The qualifier selects the core calculation with its two arguments; the global function of
    // the same name below is the button's entry point.
    reactive::duct_modal_properties(in, out);
    show(p, D_COUNT_R, out.count_rect);
    show(p, D_COUNT_C, out.count_circ);
    show(p, D_CUTON_R, out.cuton_rect);
    show(p, D_CUTON_C, out.cuton_circ);
    // Below cut-on the phase speed has no real value: 0, dimmed.
    show(p, D_PHASE_R, out.phase_rect);
    dim(p, D_PHASE_R, !out.phase_rect_real);
    show(p, D_PHASE_C, out.phase_circ);
    dim(p, D_PHASE_C, !out.phase_circ_real);
    for (int j = 0; j < 8; ++j) {
        show(p, kRectBands[j], out.att_rect[j]);
        show(p, kCircBands[j], out.att_circ[j]);
    }
    return true;
}

// Works from the panel's own units: pressure in kPa, temperature in degrees C, molar mass in
// kg/mol. They are passed on unconverted.
bool gas_duct() {
    int p = p23();
    float gamma = read_f(p, D_GAMMA), pressure = read_f(p, D_PRESSURE), temp = read_f(p, D_TEMP),
          molar = read_f(p, D_MOLAR);
    // The temperature test is strict: -273.15 itself is refused, because an absolute temperature
    // of 0 leaves no usable density or sound speed.
    if (refused(first_refusal({between(gamma, 1, 3, "The ratio of specific heats"),
                               positive(pressure, "The gas pressure", " kPa"),
                               temp > -273.15f ? "" : "The gas temperature must be above -273.15 degrees C.",
                               positive(molar, "The molar mass", " kg/mol")})))
        return false;
    float c = 0, rho = 0;
    gas_speed(gamma, pressure, temp, molar, c, rho);
    show(p, D_GAS_C, c);
    show(p, D_GAS_RHO, rho);
    return true;
}

// Both moduli are read in GPa and handed to liquid_speed as they are, so any change of unit has to
// be made on both sides. The three results are shown together or, after a refusal, not at all.
bool liquid_duct() {
    int p = p23();
    float bulk = read_f(p, D_LIQ_B), rho = read_f(p, D_LIQ_RHO), wall_e = read_f(p, D_WALL_E),
          pipe_d = read_f(p, D_PIPE_D), wall_t = read_f(p, D_WALL_T);
    if (refused(first_refusal({positive(bulk, "The bulk modulus of the liquid", " GPa"),
                               positive(rho, "The density of the liquid", " kg/m3"),
                               positive(wall_e, "Young's modulus of the pipe wall", " GPa"),
                               positive(pipe_d, "The pipe diameter", " m"),
                               positive(wall_t, "The wall thickness", " m")})))
        return false;
    float c = 0, B = 0, cp = 0;
    liquid_speed(bulk, rho, wall_e, pipe_d, wall_t, c, B, cp);
    show(p, D_LIQ_C, c);
    show(p, D_B_EFF, B);
    show(p, D_PIPE_C, cp);
    return true;
}

// Takes Young's modulus in GPa and the density in kg/m3, and shows the three speeds solid_speed
// returns for the bar, the plate and the bulk solid.
bool solid_duct() {
    int p = p23();
    float E = read_f(p, D_SOLID_E), rho = read_f(p, D_SOLID_RHO), nu = read_f(p, D_NU);
    if (refused(first_refusal({positive(E, "Young's modulus of the solid", " GPa"),
                               positive(rho, "The density of the solid", " kg/m3")})))
        return false;
    float bar = 0, plate = 0, bulk = 0;
    solid_speed(E, rho, nu, bar, plate, bulk);
    show(p, D_BAR, bar);
    show(p, D_PLATE, plate);
    show(p, D_BULK, bulk);
    return true;
}

}  // namespace

// These wrappers drop the bool, as the callback template below takes functions without a result.
// The full run calls the inner functions instead, because its && chain needs to know whether one
// of them refused.
void duct_modal_properties() { modal_properties(); }
void basic_gas_duct() { gas_duct(); }
void basic_liquid_duct() { liquid_duct(); }
void basic_solid_duct() { solid_duct(); }

namespace {
using Compute = void (*)();
// F is a template argument, so each button gets its own plain function pointer without needing
// callback data. Events other than a commit are ignored.
template <Compute F> int on_commit(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) F();
    return 0;
}
// The first refusal ends the run, so that it gives one message.
void run_ductmodes() { liquid_duct() && gas_duct() && solid_duct() && modal_properties(); }
}  // namespace

void register_reactive_ductmodes() {
    ui::register_ctrl_callback("Duct_mode_properties", on_commit<duct_modal_properties>);
    ui::register_ctrl_callback("Basic_gama_duct", on_commit<basic_gas_duct>);
    ui::register_ctrl_callback("Basic_l_duct", on_commit<basic_liquid_duct>);
    ui::register_ctrl_callback("Basic_s_duct", on_commit<basic_solid_duct>);
    for (const char* n : {"Help_panel_duct_modal", "Qex_M5_mod5_ductmodal_cylind", "Qex_M5_mod5_ductmodal_rect",
                          "Qex_M5_mod5_ductmodal_unlined"})
        ui::register_ctrl_callback(n, help_nothing);
    // The calculator's Run goes through the liquid, the gas, the solid and then the modal part.
    // Results shown before a refusal stay; the parts after it are not computed.
    if (CalculatorEntry* e = calculator_entry(58)) e->run = run_ductmodes;
}
