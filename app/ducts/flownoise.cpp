// Calculator 54, "Pressure Drop & Flow Noise - ": the static pressure drop of silencers and
// straight ducts, the loss of duct and pipe fittings, and the sound power of the flow in
// duct elements, on panel 34 with the airway panel 31.
#include "app/ducts/ducts.h"
#include "app/ducts/flownoise_panel.h"
#include "app/ducts/panel_io.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/figures.h"
#include "app/shell/help.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>

using namespace flow_core;
using namespace flownoise_panel;
using ducts_io::dim;
using ducts_io::integer;
using ducts_io::label;
using ducts_io::real;
using ducts_io::show;
using ducts_io::visible;

FlownoiseState flownoise_state;
float airway_height[15] = {}, airway_width[15] = {}, airway_speed[15] = {};
float flow_third[27] = {};
FittingSetupState fitting_setup_state;

namespace {

// Read anew on each call, so the helpers below follow the calculator panel that is current at that
// moment.
int cp() { return calculator_panel; }

// Constants panel: dynamic viscosity, static pressure, temperature, density, sound speed.
enum { K_MU = 5, K_PRESSURE = 9, K_TEMP = 12, K_RHO = 15, K_C = 16 };

float constant(int control) { return real(constants_panel, control); }

void show_or_hide(std::initializer_list<int> controls, bool shown) {
    for (int c : controls)
        visible(cp(), c, shown);
}

// A refilled list keeps its position; one it no longer has becomes its last item.
int refill_by_position(int control, int n, const char *(*text)(int), int keep) {
    ui::clear_items(cp(), control);
    for (int i = 0; i < n; ++i)
        ui::insert_item(cp(), control, -1, text(i), i);
    // With an empty list no index is set and the caller gets its own number back, which then names
    // no item.
    if (n == 0)
        return keep;
    // A negative position becomes the first item. Position 7 in a list of 5 becomes 4, the last
    // one.
    int pos = std::clamp(keep, 0, n - 1);
    if (keep >= n)
        pos = n - 1;
    ui::set_index(cp(), control, pos);
    return pos;
}

// Shows the first refusal of a tool's inputs; true when there is one (nothing is computed).
bool refused(const std::string &why) {
    // An empty text means that the check passed, which is why the callers can put "" in a list of
    // checks for an input that does not apply.
    if (why.empty())
        return false;
    ui::unreasonable_input(why);
    return true;
}

} // namespace

using namespace input_check;

// ---- silencer and straight-duct pressure drop -------------------------------------------------

namespace {

// Sets up the fields for the silencer type, reads them, checks them and only then computes. On
// false the result fields keep the numbers of the last accepted run. Type 0 works with the half
// width and half thickness, type 1 with full width and splitter, type 2 with a core diameter in
// the height field.
bool silencer_drop() {
    int p = cp();
    int type = integer(p, SIL_TYPE);
    for (int c : {SIL_ENTRANCE, SIL_HALF_SPLITTER, SIL_HALF_WIDTH, SIL_EXIT, SIL_TYPE0_NOTE, SIL_DP_ENTRY, SIL_DP_EXIT,
                  SIL_DP_FRICTION, SIL_K_ENTRY, SIL_K_EXIT, SIL_K_FRICTION})
        dim(p, c, type != 0);
    // The loop above dims the friction results together with the fields of type 0. These two lines
    // undo that, because friction is given for each type, so they have to stay after the loop.
    dim(p, SIL_K_FRICTION, false);
    dim(p, SIL_DP_FRICTION, false);
    visible(p, SIL_SPLITTER, type == 1);
    visible(p, SIL_WIDTH, type == 1 || type == 2);
    label(p, SIL_LENGTH, "Silencer length (m)");
    label(p, SIL_HEIGHT, type == 2 ? "Core diameter (m)" : "Airway height (m)");
    label(p, SIL_WIDTH, "Airway width, 2h (m)");

    SilencerInputs in;
    in.type = type;
    in.speed = real(p, SIL_SPEED);
    in.length = real(p, SIL_LENGTH);
    in.height = real(p, SIL_HEIGHT);
    in.width = real(p, SIL_WIDTH);
    in.splitter = real(p, SIL_SPLITTER);
    in.half_width = real(p, SIL_HALF_WIDTH);
    in.half_splitter = real(p, SIL_HALF_SPLITTER);
    in.entrance = integer(p, SIL_ENTRANCE);
    in.exit = integer(p, SIL_EXIT);
    // This is the shared density, not a fresh read of the constants panel. flow_noise_tool and
    // straight_drop are what update it, and run_flownoise calls the former before this function.
    in.rho = ambient.rho_air;
    if (refused(first_refusal(
            {not_negative(in.speed, "The flow speed in the airways", " m/s"), positive(in.length, "The silencer length", " m"),
             // a circular silencer may have no core
             type == 2 ? not_negative(in.height, "The core diameter", " m") : positive(in.height, "The airway height", " m"),
             type == 0 ? positive(in.half_width, "The half airway width h", " m") : positive(in.width, "The airway width", " m"),
             type == 0 ? positive(in.half_splitter, "The half splitter thickness s", " m")
             : type == 1 ? positive(in.splitter, "The splitter thickness", " m")
                         : ""})))
        return false;
    SilencerResult r = silencer_pressure_drop(in);
    show(p, SIL_K_ENTRY, r.k_entry);
    show(p, SIL_K_EXIT, r.k_exit);
    show(p, SIL_K_FRICTION, r.k_friction);
    show(p, SIL_DP_ENTRY, r.dp_entry);
    show(p, SIL_DP_EXIT, r.dp_exit);
    show(p, SIL_DP_FRICTION, r.dp_friction);
    show(p, SIL_DP, r.dp_total);
    show(p, SIL_K, r.k_total);
    return true;
}

// The material settles the roughness field first, then the field is read like the others, so a
// preset reaches the calculation through the panel. A refusal leaves the earlier lambda, drop and
// K on display.
bool straight_drop() {
    int p = cp();
    int material = integer(p, DUCT_MATERIAL);
    dim(p, DUCT_ROUGHNESS, false);
    float preset = 0;
    // A material with a preset overwrites whatever stood in the field and marks it blue. For
    // material 2 the field is dimmed and for material 9 its text turns black; in both cases the
    // number already there is kept and used.
    if (material_roughness(material, preset)) {
        show(p, DUCT_ROUGHNESS, preset);
        ui::set_attr(p, DUCT_ROUGHNESS, ui::Attr::TextColor, ui::BLUE);
    } else if (material == 2) {
        dim(p, DUCT_ROUGHNESS, true);
    } else if (material == 9) {
        ui::set_attr(p, DUCT_ROUGHNESS, ui::Attr::TextColor, ui::BLACK);
    }
    // Density and viscosity are refreshed before the inputs are filled from them. The new density
    // also stays in the shared state for later silencer calculations.
    ambient.rho_air = constant(K_RHO);
    ambient.mu_air = constant(K_MU);
    DuctInputs in;
    in.material = material;
    in.roughness = real(p, DUCT_ROUGHNESS);
    in.speed = real(p, DUCT_SPEED);
    in.length = real(p, DUCT_LENGTH);
    in.area = real(p, DUCT_AREA);
    in.perimeter = real(p, DUCT_PERIMETER);
    in.rho = ambient.rho_air;
    in.mu = ambient.mu_air;
    if (refused(first_refusal({not_negative(in.roughness, "The wall roughness", " mm"),
                               not_negative(in.speed, "The flow speed in the duct", " m/s"),
                               not_negative(in.length, "The duct length", " m"),
                               positive(in.area, "The cross-section area", " m2"), positive(in.perimeter, "The perimeter", " m")})))
        return false;
    DuctResult r = straight_duct_pressure_drop(in);
    show(p, DUCT_LAMBDA, r.lambda);
    show(p, DUCT_DP, r.dp);
    show(p, DUCT_K, r.k);
    return true;
}

} // namespace

// The public entries drop the success flag. Only run_flownoise needs it, to stop after the first
// message.
void pressure_drop() { silencer_drop(); }
void pressure_drop_straight() { straight_drop(); }

// ---- fittings ---------------------------------------------------------------------------------

namespace {

// Starts from nothing shown, so that pressure_loss_setup only has to turn on what the chosen
// fitting needs and no field of the previous fitting remains.
void hide_fitting_inputs() {
    for (int c : FIT_DIMS)
        visible(cp(), c, false);
    visible(cp(), FIT_ANGLE_NOTE, false);
    visible(cp(), FIT_METHOD_NOTE, false);
    visible(cp(), FIT_VARIANT, false);
}

// The list filler takes a text function of one number, so the fitting that the variants belong to
// is read from the panel here.
const char *variant_text_of_current(int v) { return pipe_variant_text(integer(cp(), FIT_ITEM), v); }

} // namespace

void pressure_loss_method() {
    int p = cp();
    hide_fitting_inputs();
    int keep = integer(p, FIT_ITEM);
    bool duct = integer(p, FIT_SYSTEM) == 0;
    // Switching between ducts and pipes keeps the position in the list, not the fitting itself.
    // The setup call has to follow the refill, since it reads the item that the refill selected.
    refill_by_position(FIT_ITEM, duct ? kDuctFittings : kPipeFittings, duct ? duct_fitting_text : pipe_fitting_text,
                       keep);
    pressure_loss_setup();
}

void pressure_loss_setup() {
    int p = cp();
    hide_fitting_inputs();
    int system = integer(p, FIT_SYSTEM);
    int item = integer(p, FIT_ITEM);
    // The defaults are written for a fitting newly chosen, never over what was typed.
    FittingSetupState now{p, system, item};
    // Recalculating the same fitting leaves typed sizes alone, and a second call in a row finds
    // nothing new. Going from item 2 to item 3 and back counts as two new choices, so item 2 gets
    // its defaults again.
    bool fresh = !(now == fitting_setup_state);
    fitting_setup_state = now;
    if (system == 0) {
        dim(p, FIT_DUCT_NOTE, false);
        // A duct fitting has no variants: the hidden list holds none, as a reopened project's.
        ui::clear_items(p, FIT_VARIANT);
        // Without a valid item there is no setup to look up, so the size fields stay hidden.
        if (item < 0 || item >= kDuctFittings)
            return;
        FittingSetup s = duct_fitting_setup(item);
        for (int i = 0; i < 4; ++i) {
            // An unused size was hidden at the top of the function and keeps its old number, which
            // fitting_loss still reads and passes on.
            if (!s.dims[i].used)
                continue;
            int c = FIT_DIMS[i];
            visible(p, c, true);
            label(p, c, s.dims[i].label);
            ui::set_attr(p, c, ui::Attr::Precision, s.dims[i].decimals);
            if (fresh)
                show(p, c, s.dims[i].value);
        }
        // A mitred fitting shows the fourth field even when its setup does not mark that size as
        // used.
        if (s.mitred) {
            visible(p, FIT_DIMS[3], true);
            visible(p, FIT_ANGLE_NOTE, true);
        }
        // Handbooks differ on steps and cones: the panel says whose K it shows, and on
        // which duct's speed.
        if (*s.method) {
            ui::set_value(p, FIT_METHOD_NOTE, s.method);
            visible(p, FIT_METHOD_NOTE, true);
        }
    } else {
        dim(p, FIT_DUCT_NOTE, true);
        visible(p, FIT_VARIANT, true);
        // The old position is read before the refill clears the list. A fitting with fewer
        // variants then falls back to its last one.
        int keep = integer(p, FIT_VARIANT);
        int n = pipe_variants(item);
        refill_by_position(FIT_VARIANT, n, variant_text_of_current, keep);
        if (n == 0)
            visible(p, FIT_VARIANT, false);
    }
}

namespace {

// Computes K and the pressure loss of the chosen fitting. False means a refused input, with the
// old results left standing; a K that cannot be used still counts as a finished run and returns
// true.
bool fitting_loss() {
    int p = cp();
    float v = real(p, FIT_SPEED);
    float rho = constant(K_RHO);
    int item = integer(p, FIT_ITEM);
    float k = 0;
    if (refused(not_negative(v, "The flow speed V", " m/s")))
        return false;
    if (integer(p, FIT_SYSTEM) == 0) {
        // All four sizes are read, shown or not, because duct_fitting_k takes the whole array. The
        // checks below cover the first three only.
        float dims[4];
        for (int i = 0; i < 4; ++i)
            dims[i] = real(p, FIT_DIMS[i]);
        // Every size of a fitting is above 0 but a length and the radius of a sharp edge, which may be 0.
        FittingSetup setup = duct_fitting_setup(item);
        for (int i = 0; i < 3; ++i) {
            if (!setup.dims[i].used)
                continue;
            // The message is built from the field's label. A label "L (m)" gives the size name "L"
            // and the unit " m": the bracket opens at 1, and 5 - 1 - 3 = 1 character is taken from
            // place 3. A label without a bracket gives no unit.
            std::string name = setup.dims[i].label;
            size_t open = name.find(" (");
            std::string unit = open == std::string::npos ? "" : " " + name.substr(open + 2, name.size() - open - 3);
            std::string what = "The size " + name.substr(0, open) + " of the fitting";
            // The first letter of the label decides the rule: sizes starting with L or r may be 0,
            // the others must be above it. Renaming a label can therefore change what is accepted.
            if (refused(name[0] == 'L' || name[0] == 'r' ? not_negative(dims[i], what, unit) : positive(dims[i], what, unit)))
                return false;
        }
        k = duct_fitting_k(item, dims, v);
    } else {
        k = pipe_k(item, integer(p, FIT_VARIANT));
    }
    // A fit outside its range gives no loss coefficient: a fitting never gains pressure.
    bool valid = std::isfinite(k) && k >= 0;
    // A K that is negative, infinite or not a number dims both results and shows them as 0, so no
    // number of an earlier fitting is left.
    dim(p, FIT_K, !valid);
    dim(p, FIT_DP, !valid);
    show(p, FIT_K, valid ? k : 0.0f);
    // The loss is K times the dynamic pressure. With rho = 1.2, v = 10 m/s and K = 0.5 it is 0.5 *
    // 1.2 * 100 * 0.5 = 30 Pa.
    show(p, FIT_DP, valid ? 0.5 * rho * v * v * k : 0.0);
    return true;
}

} // namespace

void pressure_loss() { fitting_loss(); }

// ---- flow noise ---------------------------------------------------------------------------------

void flow_noise_configuration() {
    // Writes a starting pressure for configurations 1 and 2 and leaves the field alone for the
    // others. It is called when the configuration is changed and not on a plain recalculation, so
    // a typed pressure survives the latter.
    int config = integer(cp(), FN_CONFIG);
    if (config == 1)
        show(cp(), FN_STATIC, 2000);
    else if (config == 2)
        show(cp(), FN_STATIC, 1);
}

// Keeps the main panel, the airway panel and the airway arrays in step. With one airway the main
// panel is the source and its values are copied to the first row; with more, its three fields are
// dimmed and the airway panel is the source.
void flow_noise_setup_airways(int n) {
    int p = cp(), q = sub_panel_4;
    if (n <= 1) {
        for (int c : {FN_DIM2, FN_SPEED, FN_DIM1})
            dim(p, c, false);
        show(q, AIRWAY_WIDTH[0], real(p, FN_DIM2));
        show(q, AIRWAY_SPEED[0], real(p, FN_SPEED));
        show(q, AIRWAY_HEIGHT[0], real(p, FN_DIM1));
    } else {
        for (int c : {FN_DIM2, FN_SPEED, FN_DIM1})
            dim(p, c, true);
    }
    // The count comes straight from the panel, so it is limited before it is used as a loop bound
    // over the rows. A count of 0 is treated as one airway.
    n = std::clamp(n, 1, kAirways);
    // With the "alike" switch on, the first row is copied over the rows in use. Typed values in
    // those rows are lost, while rows beyond n keep theirs.
    if (integer(q, AIRWAYS_ALIKE) == 1) {
        float h = real(q, AIRWAY_HEIGHT[0]), w = real(q, AIRWAY_WIDTH[0]), u = real(q, AIRWAY_SPEED[0]);
        for (int i = 0; i < n; ++i) {
            show(q, AIRWAY_HEIGHT[i], h);
            show(q, AIRWAY_WIDTH[i], w);
            show(q, AIRWAY_SPEED[i], u);
        }
    }
    // This loop has to come after the copying above, so that the arrays get the final values. Rows
    // beyond n are stored too but dimmed: with n = 4, rows 0 to 3 stay open and the rest are
    // greyed.
    for (int i = 0; i < kAirways; ++i) {
        airway_height[i] = real(q, AIRWAY_HEIGHT[i]);
        airway_width[i] = real(q, AIRWAY_WIDTH[i]);
        airway_speed[i] = real(q, AIRWAY_SPEED[i]);
        for (int c : {AIRWAY_HEIGHT[i], AIRWAY_WIDTH[i], AIRWAY_SPEED[i]})
            dim(q, c, i >= n);
    }
}

namespace {

// Reads the configuration from the panel for the same reason as variant_text_of_current: the list
// filler passes only the item number.
const char *element_text_of_current(int e) { return flow_element_text(integer(cp(), FN_CONFIG), e); }

// Labels, shown inputs and the model of the configuration's element.
FlowNoiseInputs flow_noise_inputs(int config, int element) {
    int p = cp();
    FlowNoiseInputs in;
    in.configuration = config;
    in.element = element;
    // The speed is taken from the shared state, so flow_noise_tool must have stored it before
    // calling here. The ambient values below must be current for the same reason.
    in.speed = flownoise_state.flowgen_speed;
    in.dim1 = real(p, FN_DIM1);
    in.dim2 = real(p, FN_DIM2);
    in.airways = integer(p, FN_AIRWAYS);
    in.static_pressure = real(p, FN_STATIC);
    in.pressure_drop = real(p, FN_DROP);
    in.rho = ambient.rho_air;
    in.c = ambient.c_air;
    in.temp_c = ambient.temp_c;
    switch (config) {
    case 0:
        flownoise_state.flowgen_density = constant(K_RHO);
        in.rho = flownoise_state.flowgen_density;
        show_or_hide({FN_DIM1, FN_DIM2}, true);
        if (element == 0) {
            label(p, FN_DIM1, "Airway height parallel to baffles (m)");
            label(p, FN_DIM2, "Airway width between baffles (m)");
            visible(p, FN_AIRWAYS, true);
            // The limited count only decides whether the free stream field is shown. in.airways
            // keeps the typed number, so that flow_noise_refusal can still reject a 0 or a number
            // that is too large.
            int n = std::clamp(in.airways, 1, kAirways);
            flow_noise_setup_airways(in.airways);
            visible(p, FN_FREE_STREAM, n == 1);
            if (n == 1)
                label(p, FN_FREE_STREAM, "Free stream power level (dB)");
            flownoise_state.flowgen_area = in.dim1 * in.dim2;
        } else if (element == 1) {
            visible(p, FN_FREE_STREAM, true);
            label(p, FN_FREE_STREAM, "Free stream power level (dB)");
            label(p, FN_DIM1, "              Duct cross section area (m2)");
            label(p, FN_DIM2, "            Elbow height (m)");
            flownoise_state.flowgen_area = in.dim1;
            flownoise_state.flowgen_elbow_height = in.dim2;
        } else {
            label(p, FN_DIM1, "Total surface area of pins (m2)");
            label(p, FN_DIM2, "Cross-section area of stack (m2)");
        }
        break;
    case 1:
        label(p, FN_DIM1, "Airway height parallel to baffles (m)");
        label(p, FN_DIM2, "Airway width between baffles (m)");
        label(p, FN_STATIC, "Static pressure Ps (Pa)");
        show_or_hide({FN_DIM1, FN_DIM2, FN_AIRWAYS, FN_STATIC}, true);
        break;
    case 2:
        // Within this configuration only element 0 has a second dimension. The other elements must
        // hide the field, which may still be shown from an earlier choice.
        visible(p, FN_DIM2, element == 0);
        if (element == 0) {
            show_or_hide({FN_AIRWAYS, FN_DROP}, true);
            label(p, FN_DIM1, "Airway height parallel to baffles (m)");
            label(p, FN_DIM2, "Airway width between baffles (m)");
            label(p, FN_DROP, "Pressure drop (Pa)");
        } else if (element == 1) {
            label(p, FN_DIM1, "                         Core diameter (m)");
            visible(p, FN_DROP, true);
            label(p, FN_DROP, "Pressure drop (Pa)");
        } else if (element == 2 || element == 3) {
            label(p, FN_DIM1, element == 2 ? "                         Duct diameter (m)"
                                           : "        Duct cross-sectional area (m2)");
            visible(p, FN_F_MIN, true);
            label(p, FN_F_MIN, "Min. valid freq. (Hz)");
        } else {
            label(p, FN_DIM1, "Duct cross section area (m2)");
            flownoise_state.flowgen_area = in.dim1;
        }
        if (element == 0)
            flownoise_state.flowgen_area = in.dim1 * in.dim2;
        break;
    case 3:
        visible(p, FN_DIM2, true);
        // The second field stays visible but dimmed here, as a grille is described by its area
        // alone and flow_noise_refusal does not check the field.
        dim(p, FN_DIM2, true);
        label(p, FN_DIM1, "Grille area (m2)");
        break;
    default:
        break;
    }
    // Copied after the switch, because element 0 of configuration 0 refreshes these arrays on the
    // way through. For other choices they still hold the airways stored earlier.
    for (int i = 0; i < kAirways; ++i) {
        in.airway_height[i] = airway_height[i];
        in.airway_width[i] = airway_width[i];
        in.airway_speed[i] = airway_speed[i];
    }
    return in;
}

} // namespace

namespace {

// The inputs the configuration's element uses that no flow can have.
std::string flow_noise_refusal(const FlowNoiseInputs &in) {
    // Returns the first message, or an empty text when the inputs can be used. Only values that
    // belong to the chosen element are checked, so a leftover in a hidden field cannot stop a run.
    int c = in.configuration, e = in.element;
    bool airways = (c == 0 && e == 0) || c == 1 || (c == 2 && e == 0);
    // The number of airways lies between 1 and the most the tool has room for.
    if (airways)
        if (std::string s = between(in.airways, 1, kAirways, "The number of airways N"); !s.empty())
            return s;
    // With several airways the speed and dimensions of the main panel are dimmed, so the rows are
    // checked instead and the function returns without looking at the main fields.
    if (c == 0 && e == 0 && in.airways > 1) {
        // The airway panel holds the airways.
        for (int i = 0; i < in.airways; ++i) {
            std::string k = " of airway " + std::to_string(i + 1);
            std::string s = first_refusal({positive(in.airway_height[i], "The height" + k, " m"),
                                           positive(in.airway_width[i], "The width" + k, " m"),
                                           positive(in.airway_speed[i], "The flow speed" + k, " m/s")});
            if (!s.empty())
                return s;
        }
        return "";
    }
    // The order of the tests matters: elements 1 and 2 of configuration 2 are named before the
    // general case for that configuration, which would otherwise take them as duct areas.
    const char *first = "The first dimension of the element";
    if (airways)
        first = "The airway height";
    else if (c == 0 && e == 1)
        first = "The duct cross-section area";
    else if (c == 0 && e == 2)
        first = "The total surface area of the pins";
    else if (c == 2 && e == 1)
        first = "The core diameter";
    else if (c == 2 && e == 2)
        first = "The duct diameter";
    else if (c == 2)
        first = "The duct cross-section area";
    else if (c == 3)
        first = "The grille area";
    const char *second = airways ? "The airway width" : c == 0 && e == 1 ? "The elbow height" : "The cross-section area of the stack";
    bool uses_second = c == 0 || c == 1 || (c == 2 && e == 0);
    // Tells whether the first dimension is an area or a length. Configuration 2 with element 2
    // asks for a diameter in m, with element 3 for a cross-section in m2.
    bool m2 = !airways && !(c == 2 && (e == 1 || e == 2));
    return first_refusal({positive(in.speed, "The flow speed U", " m/s"), positive(in.dim1, first, m2 ? " m2" : " m"),
                          uses_second ? positive(in.dim2, second, c == 0 && e == 2 ? " m2" : " m") : "",
                          c == 1 ? positive(in.static_pressure, "The static pressure Ps", " Pa") : "",
                          c == 2 && e <= 1 ? positive(in.pressure_drop, "The pressure drop", " Pa") : ""});
}

// Runs the flow-noise tool from panel to graph: ambient values, fields, element list, inputs,
// check, levels, results and curve. On a refusal it returns before any result is written, but by
// then the shared ambient values, the fields and the element list have been updated.
bool flow_noise_tool(int element) {
    int p = cp();
    ambient.pressure_pa = constant(K_PRESSURE);
    ambient.temp_c = constant(K_TEMP);
    ambient.c_air = constant(K_C);
    ambient.rho_air = constant(K_RHO);
    // Clears the dimming that an earlier grille or a silencer with several airways may have left.
    // flow_noise_inputs dims the fields again where needed.
    for (int c : {FN_SPEED, FN_DIM2, FN_DIM1})
        dim(p, c, false);
    flownoise_state.flowgen_speed = real(p, FN_SPEED);
    // The optional fields are hidden first and turned on again by the element that uses them, so
    // this has to come before flow_noise_inputs.
    show_or_hide({FN_FREE_STREAM, FN_AIRWAYS, FN_DROP, FN_STATIC, FN_HIDDEN, FN_F_MIN}, false);
    int config = integer(p, FN_CONFIG);
    // The requested element may not exist in the configuration, so the position returned by the
    // refill is the one used from here on. Element 4 in a list of two becomes element 1.
    element = refill_by_position(FN_ELEMENT, flow_elements(config), element_text_of_current, element);
    flownoise_state.flowgen_element = element;
    FlowNoiseInputs in = flow_noise_inputs(config, element);
    if (refused(flow_noise_refusal(in)))
        return false;
    FlowNoiseResult r = flow_noise_levels(in);
    // A result this element has not is hidden and holds no number (not that of an earlier
    // element, which a reopened project would not show).
    if (r.show_free_stream)
        show(p, FN_FREE_STREAM, r.free_stream);
    else
        ui::set_value(p, FN_FREE_STREAM, std::nan(""));
    if (r.show_f_min)
        show(p, FN_F_MIN, r.f_min);
    else
        ui::set_value(p, FN_F_MIN, std::nan(""));

    // An octave without a valid band holds 0 and is dimmed, never a stale value.
    for (int k = 0; k < 9; ++k) {
        res_oct[k] = r.octave[k];
        show(p, FN_OCTAVES[k], r.octave[k]);
        dim(p, FN_OCTAVES[k], !r.octave_valid[k]);
    }
    // Places beyond the count are set to 0. After a run with 15 bands, places 15 to 26 hold
    // nothing of an earlier run with 27.
    for (int j = 0; j < 27; ++j)
        flow_third[j] = j < r.third_count ? r.third[j] : 0.0f;
    // A 15-band spectrum does not fill the whole band axis, so it is drawn here and not through
    // record_curve. Its first value is plotted six bands along the axis, at index 6, and its last
    // at index 20.
    if (r.third_count == 15) {
        ui::set_axis_name(p, FN_GRAPH, ui::Axis::Y, "1/3 octave band PWL (dB)");
        history_replace_newest(p, FN_GRAPH);
        // With a full history the curve is neither drawn nor stored, while the numbers on the
        // panel are still the new ones.
        if (!history_full()) {
            int row = history_row();
            history_plot(p, FN_GRAPH, band_index_x + 6, flow_third, 15);
            // The stored copy starts at place 0, unlike the plotted curve with its shift of six
            // bands. It is written before the row is closed.
            for (int j = 0; j < 15; ++j)
                figure_history.hist_third[row][j] = flow_third[j];
            history_close_row();
        }
    } else if (r.third_count == 27) {
        ui::set_axis_name(p, FN_GRAPH, ui::Axis::Y, "1/3 octave band PWL (dB)");
        ducts_io::record_curve(p, FN_GRAPH, flow_third, true);
    } else {
        ui::set_axis_name(p, FN_GRAPH, ui::Axis::Y, "Octave band PWL (dB)");
        ducts_io::record_curve(p, FN_GRAPH, res_oct, false);
    }
    read_cursor();
    return true;
}

} // namespace

void flow_noise(int element) { flow_noise_tool(element); }

void flow_noise_fill_elements(int configuration, int element) {
    ui::clear_items(cp(), FN_ELEMENT);
    // Each item's value equals its position, so the saved element number can be selected by value
    // below. Nothing is calculated here.
    for (int i = 0; i < flow_elements(configuration); ++i)
        ui::insert_item(cp(), FN_ELEMENT, -1, flow_element_text(configuration, i), i);
    ui::set_value(cp(), FN_ELEMENT, element);
}

void pressure_loss_fill(int system, int fitting, int variant) {
    int p = cp();
    bool duct = system == 0;
    ui::clear_items(p, FIT_ITEM);
    for (int i = 0; i < (duct ? kDuctFittings : kPipeFittings); ++i)
        ui::insert_item(p, FIT_ITEM, -1, duct ? duct_fitting_text(i) : pipe_fitting_text(i), i);
    ui::set_value(p, FIT_ITEM, fitting);
    ui::clear_items(p, FIT_VARIANT);
    // Duct fittings get an empty variant list, as in pressure_loss_setup, and the saved variant is
    // then ignored.
    int n = duct ? 0 : pipe_variants(fitting);
    for (int i = 0; i < n; ++i)
        ui::insert_item(p, FIT_VARIANT, -1, pipe_variant_text(fitting, i), i);
    if (n > 0)
        ui::set_value(p, FIT_VARIANT, variant);
}

// ---- callbacks ----------------------------------------------------------------------------------

namespace {

// The first refusal ends the run, so that it gives one message.
void run_flownoise() {
    // The order matters beyond the messages: flow_noise_tool refreshes the shared density that
    // silencer_drop uses. Each step runs only if the one before it was accepted, and a refusal
    // also skips the fittings.
    if (!flow_noise_tool(integer(cp(), FN_ELEMENT)) || !silencer_drop() || !straight_drop())
        return;
    pressure_loss_method();
    pressure_loss_setup();
    fitting_loss();
}

int Pressure_drop_cal(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        pressure_drop();
    return 0;
}

int Pressure_drop_straight_cal(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        pressure_drop_straight();
    return 0;
}

int Pressure_loss_select_method(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The fitting list must be refilled and its fields set up before the loss is computed, or the
    // loss would be read for an item of the other system.
    pressure_loss_method();
    pressure_loss_setup();
    pressure_loss();
    return 0;
}

int Pressure_loss_select_K(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The setup comes first, so that a newly chosen fitting is computed with its own default sizes
    // and not with those of the previous one.
    pressure_loss_setup();
    pressure_loss();
    return 0;
}

// An edited size or speed only needs the new loss. The fields are already set up for the fitting,
// so the setup is not repeated.
int Pressure_loss(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        pressure_loss();
    return 0;
}

int Flow_noise(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        flow_noise(integer(cp(), FN_ELEMENT));
    return 0;
}

int Flow_noise_number_of_airways(int, int, int event, void *, int, int) {
    // A double click is accepted as well, so the airway panel can be opened again without changing
    // the number.
    if (event != ui::EVENT_COMMIT && event != ui::EVENT_LEFT_DOUBLE_CLICK)
        return 0;
    if (integer(cp(), FN_CONFIG) == 0)
        ui::display_panel(sub_panel_4);
    // Recalculates even when no panel was opened, because the other configurations also use the
    // number of airways.
    flow_noise(integer(cp(), FN_ELEMENT));
    return 0;
}

int Flow_noise_config(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Writes the starting pressure before the calculation, which reads it back from the panel.
    flow_noise_configuration();
    flow_noise(integer(cp(), FN_ELEMENT));
    return 0;
}

int Show_Large_Figure(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK || event == ui::EVENT_RIGHT_CLICK)
        open_program_document("/pictures/", "fig8_39.pdf");
    return 0;
}

int Show_Large_Figure_Tail(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK || event == ui::EVENT_RIGHT_CLICK)
        open_program_document("/pictures/", "fig8_40.pdf");
    return 0;
}

// The pictures of the silencer types (panel 29) and of the fittings (panel 33).
int Display_silencer_types(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::display_panel(sub_panel_2);
    return 0;
}

int Display_fittings(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::display_panel(sub_panel_3);
    return 0;
}

// Gives the two help names in the table below a callback that does nothing, for any event.
int Help_nothing(int, int, int, void *, int, int) { return 0; }

} // namespace

void register_flownoise_files();

void register_ducts_flownoise() {
    struct Named {
        const char *name;
        ui::CtrlCallback fn;
    };
    static const Named callbacks[] = {
        {"Pressure_drop_cal", Pressure_drop_cal},
        {"Pressure_drop_straight_cal", Pressure_drop_straight_cal},
        {"Pressure_loss_select_method", Pressure_loss_select_method},
        {"Pressure_loss_select_K", Pressure_loss_select_K},
        {"Pressure_loss", Pressure_loss},
        {"Flow_noise", Flow_noise},
        {"Flow_noise_number_of_airways", Flow_noise_number_of_airways},
        {"Flow_noise_config", Flow_noise_config},
        {"Show_Large_Figure", Show_Large_Figure},
        {"Show_Large_Figure_Tail", Show_Large_Figure_Tail},
        {"Display_silencer_types", Display_silencer_types},
        {"Display_fittings", Display_fittings},
        {"Help_m5_sm61_pdrop", Help_nothing},
        {"Help_m5_sm6_flownoise", Help_nothing},
    };
    // Each function is registered under its text name, so renaming a function here does not change
    // the name it is found by.
    for (const Named &c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    // The run function is attached only when an entry for calculator 54 exists; the callbacks are
    // registered either way.
    if (CalculatorEntry *e = calculator_entry(54))
        e->run = run_flownoise;
    register_flownoise_files();
}

// Puts back the state that lasts between runs. With the fitting state at -1 again, the next valid
// fitting counts as newly chosen and gets its default sizes. Panel fields are not touched.
void flownoise_reset() {
    flownoise_state = FlownoiseState{};
    fitting_setup_state = FittingSetupState{};
    for (int i = 0; i < 15; ++i)
        airway_height[i] = airway_width[i] = airway_speed[i] = 0;
    for (float &v : flow_third)
        v = 0;
}
