// Calculator 7, "Pipe Lagging - ": insertion loss of pipe lagging by the formula, the
// resonance model or the ISO 15665 classes (panel 69).
#include "app/enclosures/enclosures.h"
#include "app/enclosures/panel_values.h"
#include "app/enclosures/pipe_panel.h"
#include "app/shell/core/bands.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>

using namespace pipe_core;
using namespace pipe_panel;

// Filled by both pipe_ilcal and openfile_pipe. The run stores its inputs before checking them, so
// after a refusal this holds the refused values.
pipe_core::PipeInputs pipe_inputs;
bool pipe_third_octave_result = false;

namespace {

float read(int control) {
    return encl_values::real(calculator_panel, control);
}

int read_int(int control) {
    return encl_values::integer(calculator_panel, control);
}

// Returns string literals, so the caller has nothing to free and may keep the pointer. A status
// without its own case gets the general text and never a null pointer.
const char *unreasonable_text(int status) {
    switch (status) {
    case PIPE_BAD_DIAMETER:
        return "The pipe diameter D must be greater than 0 mm.";
    case PIPE_BAD_INSULATION:
        return "The thickness d of the porous layer must be greater than 0 mm.";
    case PIPE_BAD_THICKNESS_1:
        return "The thickness of the jacket (layer 1) must be greater than 0 mm.";
    case PIPE_BAD_DENSITY_1:
        return "The density of the jacket (layer 1) must be greater than 0 kg/m3.";
    case PIPE_BAD_MODULUS_1:
        return "The Young's modulus of the jacket (layer 1) must be greater than 0 GPa.";
    case PIPE_BAD_POISSON_1:
        return "The Poisson's ratio of the jacket (layer 1) must lie between 0 and 0.5.";
    case PIPE_BAD_THICKNESS_2:
        return "The thickness of layer 2 of the jacket must be greater than 0 mm.";
    case PIPE_BAD_DENSITY_2:
        return "The density of layer 2 of the jacket must be greater than 0 kg/m3.";
    case PIPE_BAD_MODULUS_2:
        return "The Young's modulus of layer 2 of the jacket must be greater than 0 GPa.";
    case PIPE_BAD_POISSON_2:
        return "The Poisson's ratio of layer 2 of the jacket must lie between 0 and 0.5.";
    default:
        return "Please input carefully.";
    }
}

} // namespace

void jacket_pipe() {
    pipe_inputs.jacket_count = read_int(JACKETS);
    // The four layer 2 controls are dimmed for a count of exactly 1; any other count enables them.
    int dim = pipe_inputs.jacket_count == 1 ? 1 : 0;
    for (int c : {H2, RHO2, E2, NU2})
        ui::set_attr(calculator_panel, c, ui::Attr::Dimmed, dim);
}

int fill_mass_list(int option, float diameter_mm, int item) {
    int p = calculator_panel;
    // Room for two labels only: mass_items must not deliver more, whatever the option and
    // diameter.
    const char *labels[2];
    int n = mass_items(option, diameter_mm, labels);
    // The list is emptied first, as otherwise the old items would stay beside the new ones. Each
    // new item gets its own position k as its value.
    ui::clear_items(p, MASS);
    for (int k = 0; k < n; ++k)
        ui::insert_item(p, MASS, -1, labels[k], k);
    // An item that the rebuilt list no longer has falls back to the first at once.
    if (item < 0 || item >= n)
        item = 0;
    ui::set_index(p, MASS, item);
    return item;
}

// Reads the whole panel, rebuilds the mass list, checks the inputs, shows the derived jacket
// values and then branches on the method. The mass list is rebuilt ahead of the check, so it
// follows the diameter even when the run is refused.
int pipe_ilcal() {
    jacket_pipe();
    PipeInputs &in = pipe_inputs;
    in.method = read_int(METHOD);
    in.jacket_count = read_int(JACKETS);
    in.insulation_thickness = read(INSULATION);
    in.spare_input = read(SPARE);
    in.pipe_diameter = read(DIAMETER);
    in.jacket1_thickness = read(H1);
    in.jacket1_density = read(RHO1);
    in.jacket1_modulus = read(E1);
    in.jacket1_poisson = read(NU1);
    in.jacket2_thickness = read(H2);
    in.jacket2_density = read(RHO2);
    in.jacket2_modulus = read(E2);
    in.jacket2_poisson = read(NU2);
    int option = read_int(ISO_OPTION);
    int item = 0;
    // The selection must be read before fill_mass_list clears the list, or the user's choice would
    // be lost. It is then passed back in and kept if the new list still has it: item 1 of a list
    // that now has one entry becomes 0.
    ui::get_index(calculator_panel, MASS, item);
    // The jacket masses offered follow the construction and the diameter shown, whatever
    // the method, as they do when a file is read.
    item = fill_mass_list(option, in.pipe_diameter, item);

    // A refusal returns before the derived values and the band results are touched, so those of
    // the last accepted run remain.
    if (int s = check_inputs(in)) {
        ui::message_popup("Unreasonable Input", unreasonable_text(s));
        return s;
    }
    Jacket j = jacket_properties(in, ambient.c_air);
    int p = calculator_panel;
    // These five values depend on the jacket and not on the method, so they are shown for an ISO
    // run as well.
    ui::set_value(p, RING_FREQ, static_cast<float>(j.fr));
    ui::set_value(p, CRITICAL_FREQ, static_cast<float>(j.fc));
    ui::set_value(p, SURFACE_MASS, static_cast<float>(j.m));
    ui::set_value(p, WAVE_SPEED, static_cast<float>(j.cL));
    ui::set_value(p, RESONANCE_FREQ, static_cast<float>(j.f0));

    // Both methods work on the one-third-octave centres and fill the same array; only the model
    // differs. The flag set afterwards makes the spreadsheet export add its one-third-octave
    // table.
    if (in.method == 0 || in.method == 1) {
        if (in.method == 0)
            formula_il(j, third_centre, pipe_il_third);
        else
            resonance_il(j, third_centre, pipe_il_third);
        pipe_third_octave_result = true;
        return 0;
    }
    if (in.method != 2)
        return 0;
    ui::set_value(p, ISO_FIGURE, option == 0 ? 2.0f : 1.0f);
    // The ISO rows hold seven octave values, which go to indices 2 to 8, that is 125 Hz to 8 kHz.
    // The two bands below, 31.5 and 63 Hz, have no table value and are set to 0.
    res_oct[0] = res_oct[1] = 0.0f;
    // Only a warning: the run goes on, and iso_row receives the same diameter.
    if (diameter_beyond_table(in.pipe_diameter))
        ui::message_popup("Warning", "The pipe diameter should be less than 1000 mm");
    int row = iso_row(option, item, in.pipe_diameter);
    if (row >= 0)
        std::copy(iso15665_min_il[row], iso15665_min_il[row] + 7, res_oct + 2);
    // Clearing the flag keeps the export from listing one-third-octave values left by an earlier
    // run of method 0 or 1.
    pipe_third_octave_result = false;
    return 0;
}

namespace {

int JACKET(int, int, int event, void *, int, int) {
    // Reacts to a committed value only, so other events of the control start no run. The layer 2
    // controls are switched before the run is started.
    if (event == ui::EVENT_COMMIT) {
        jacket_pipe();
        run_qex();
    }
    return 0;
}

int Hale_Michelsen(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        run_qex();
    return 0;
}

int Help_m4_sm7_pipe(int, int, int, void *, int, int) {
    return 0;
}

} // namespace

void register_pipe_calculator() {
    ui::register_ctrl_callback("JACKET", &JACKET);
    ui::register_ctrl_callback("Hale_Michelsen", &Hale_Michelsen);
    ui::register_ctrl_callback("Help_m4_sm7_pipe", &Help_m4_sm7_pipe);
    tl_models.pipe_ilcal = &pipe_ilcal;
}
