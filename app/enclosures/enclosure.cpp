// Calculator 4, "Enclosure - ": noise reduction of a machine enclosure, the four levels of
// the noise problem, the partial enclosure and the cooling air (panels 26 and 21).
#include "app/enclosures/enclosure_panel.h"
#include "app/enclosures/enclosures.h"
#include "app/enclosures/panel_values.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <string>

#include <algorithm>
#include <cmath>

using namespace enclosure_core;
using namespace encl_panel;

// State shared by the calculation, the cooling-air panel and the project-file code. It keeps the
// last accepted correction and wall TL, and the element count, which enclosures_nr takes from here
// rather than from the panel.
EnclInputs encl_inputs;

namespace {

constexpr auto read = encl_values::real;
constexpr auto read_int = encl_values::integer;

void read_bands(int panel, const int (&controls)[9], float out[9]) {
    for (int b = 0; b < 9; ++b)
        out[b] = read(panel, controls[b]);
}

void show_bands(int panel, const int (&controls)[9], const float v[9]) {
    for (int b = 0; b < 9; ++b)
        ui::set_value(panel, controls[b], v[b]);
}

const char *unreasonable_text(int status) {
    switch (status) {
    case ENCL_BAD_WALL_AREA:
        return "The total wall area S_E of the enclosure must be greater than 0 m2.";
    case ENCL_BAD_ABSORPTION:
        return "The absorbing elements must have a total area above 0 m2 and mean absorption "
               "coefficients above 0 and up to 1 in every band.";
    case ENCL_BAD_ELEMENT:
        return "The absorbing elements in use must have areas of 0 m2 or more and absorption "
               "coefficients from 0 to 1 in every band.";
    case ENCL_BAD_PARTIAL_TL:
        return "The TL of the walls of the partial enclosure must be 0 dB or more.";
    case ENCL_BAD_HEAT:
        return "The heat load must be 0 W or more.";
    case ENCL_BAD_ROOM_ALPHA:
        return "The absorption coefficients of the room must lie above 0 and up to 1.";
    case ENCL_BAD_ROOM_SIZE:
        return "The room length, width and height must be greater than 0 m.";
    case ENCL_BAD_DISTANCE:
        return "The distance r from the enclosure to the receiver must be greater than 0 m.";
    case ENCL_BAD_Q1:
        return "The directivity factor Q1 of the enclosed machine must be greater than 0.";
    case ENCL_BAD_Q2:
        return "The directivity factor Q2 of the bare machine must be greater than 0.";
    case ENCL_BAD_FRACTION:
        return "The closed fraction of the partial enclosure must lie between 0 and 1.";
    case ENCL_BAD_TEMPERATURE:
        return "The permitted temperature rise of the cooling air must be greater than 0 K.";
    default:
        return "Please input carefully.";
    }
}

// Shows the sentence and hands the status back, so that a caller can refuse and return in one
// statement.
int refuse(int status) {
    ui::unreasonable_input(unreasonable_text(status));
    return status;
}

// For reasons built at run time. The status is the same whatever the reason; only the sentence
// tells the user what is wrong.
int refuse(const std::string &why) {
    ui::unreasonable_input(why);
    return ENCL_BAD_WALL_AREA;
}

void dim_room(int panel, int in_room) {
    // Only the look of the controls changes: enclosures_nr still reads the three dimensions when
    // they are dimmed.
    for (int c : {ROOM_LENGTH, ROOM_WIDTH, ROOM_HEIGHT})
        ui::set_attr(panel, c, ui::Attr::Dimmed, in_room == 0 ? 1 : 0);
}

// Ticks one of the four input boxes and clears the others.
void tick_only(int panel, int box) {
    for (int c : {TICK_LW, TICK_LP1, TICK_LP2, TICK_LP2P})
        ui::set_value(panel, c, c == box ? 1 : 0);
}

} // namespace

// The element grid matters only in mode 5, where the correction is worked out from the elements;
// the presets of modes 1 to 4 ignore it, so callers dim it there.
void dim_sabine_coef(int dimmed) {
    int p = calculator_panel;
    ui::set_attr(p, ELEMENT_COUNT, ui::Attr::Dimmed, dimmed);
    // The heading of the element grid follows the count.
    ui::set_attr(p, ELEMENT_HEADING, ui::Attr::Dimmed, dimmed);
    for (const auto &row : ELEMENT_ALPHA)
        for (int c : row)
            ui::set_attr(p, c, ui::Attr::Dimmed, dimmed);
    for (int c : ELEMENT_AREA)
        ui::set_attr(p, c, ui::Attr::Dimmed, dimmed);
    ui::set_attr(p, TOTAL_AREA, ui::Attr::Dimmed, dimmed);
}

// Runs the whole calculation from the panel. The correction and the noise reduction are built in
// local arrays, and results are shown only after the last input check, so a refused run leaves the
// earlier results on the panel. Returns 0 on success, otherwise the status that refuse passed on.
int enclosures_nr() {
    int p = calculator_panel;
    EnclInputs &e = encl_inputs;
    e.wall_area = read(p, WALL_AREA);
    e.correction_mode = read_int(p, MODE);

    // Starts from the last accepted correction, so a mode outside 1 to 5 matches neither branch
    // below and keeps that correction. Mode 3 copies row 2 of the presets.
    float correction[9];
    std::copy(e.correction, e.correction + 9, correction);
    if (e.correction_mode >= 1 && e.correction_mode <= 4) {
        std::copy(correction_presets[e.correction_mode - 1], correction_presets[e.correction_mode - 1] + 9,
                  correction);
        dim_sabine_coef(1);
    } else if (e.correction_mode == 5) {
        dim_sabine_coef(0);
        for (int k = 0; k < 6; ++k)
            e.element_area[k] = read(p, ELEMENT_AREA[k]);
        for (int k = 0; k < 6; ++k)
            read_bands(p, ELEMENT_ALPHA[k], e.element_alpha[k]);
        float total = 0.0f;
        // All six rows have been read, but the element count passed here is the one Num_encl or
        // the project file stored. The total goes into a local first, so a refusal leaves the
        // stored total alone.
        int s = element_correction(e.element_count, e.wall_area, e.element_area, e.element_alpha, total,
                                   correction);
        if (s != ENCL_OK)
            return refuse(s);
        // Shown with the results, once every input has been taken.
        e.total_element_area = total;
    }
    // The negated test also stops NaN.
    if (!(e.wall_area > 0.0f))
        return refuse(ENCL_BAD_WALL_AREA);

    float wall_tl[9];
    // Read into a local array and copied to the shared state only when all nine bands pass. A TL
    // of exactly 0 dB is accepted.
    read_bands(p, WALL_TL, wall_tl);
    for (int b = 0; b < 9; ++b)
        if (!(wall_tl[b] >= 0.0f))
            return refuse("The wall TL at " + input_check::number(oct_centre[b]) + " Hz must be 0 dB or more.");
    std::copy(wall_tl, wall_tl + 9, e.wall_tl);
    bool liner = read_int(p, LINER) == 1;
    // The liner value is checked only while the liner is switched on, so a leftover value cannot
    // block a run without one.
    if (liner && !(read(p, LINER_VALUE) >= 0.0f))
        return refuse(std::string("The liner value must be 0 or more."));
    float nr[9];
    noise_reduction(e.wall_tl, correction, liner, read(p, LINER_VALUE), nr);

    Surroundings s;
    Levels lv;
    read_bands(p, ROOM_ALPHA, s.alpha);
    read_bands(p, LW, lv.lw);
    read_bands(p, LP2P, lv.lp2p);
    read_bands(p, LP1, lv.lp1);
    read_bands(p, LP2, lv.lp2);
    s.distance = read(p, DISTANCE);
    s.q2 = read(p, Q2);
    s.q1 = read(p, Q1);
    s.length = read(p, ROOM_LENGTH);
    s.width = read(p, ROOM_WIDTH);
    s.height = read(p, ROOM_HEIGHT);
    int in_room = read_int(p, IN_ROOM);
    s.in_room = in_room != 0;
    s.wall_area = e.wall_area;
    // Done before the check, so the room fields match the switch even when the surroundings are
    // refused.
    dim_room(p, in_room);
    // Last check that can end the run; everything after it writes to the shared state and the
    // panel.
    if (int st = check_surroundings(s))
        return refuse(st);

    // In the preset modes the total area is not recalculated, so its field is left alone.
    if (e.correction_mode == 5)
        ui::set_value(p, TOTAL_AREA, e.total_element_area);
    std::copy(correction, correction + 9, e.correction);
    std::copy(nr, nr + 9, encl_nr_oct);
    show_bands(p, CORRECTION, e.correction);
    show_bands(p, NR, encl_nr_oct);

    int lw = read_int(p, TICK_LW), lp2 = read_int(p, TICK_LP2), lp2p = read_int(p, TICK_LP2P),
        lp1 = read_int(p, TICK_LP1);
    // The boxes can be set without passing through Encl_tick, for example from a project file, so
    // more than one may be ticked. Two ticked boxes give a sum of 2: the user is warned, and Lw
    // becomes the only input on the panel and in the local flags.
    if ((lw == 1) + (lp2 == 1) + (lp2p == 1) + (lp1 == 1) > 1) {
        ui::message_popup("Warning", "Only one can be ticked as the input");
        tick_only(p, TICK_LW);
        lw = 1;
        lp1 = lp2 = lp2p = 0;
    }
    // With no box ticked the result is KNOWN_NONE, which tie_levels has to handle as a case of its
    // own.
    Known known = lw == 1     ? KNOWN_LW
                  : lp1 == 1  ? KNOWN_LP1
                  : lp2 == 1  ? KNOWN_LP2
                  : lp2p == 1 ? KNOWN_LP2P
                              : KNOWN_NONE;
    // Needs the noise reduction just copied to encl_nr_oct. All four spectra go in as typed and
    // are written back to the panel afterwards.
    tie_levels(known, encl_nr_oct, s, lv);
    show_bands(p, LW, lv.lw);
    show_bands(p, LP2, lv.lp2);
    show_bands(p, LP2P, lv.lp2p);
    show_bands(p, LP1, lv.lp1);
    // The partial enclosure's reduction belongs to the inputs shown too.
    partial_enclosure();
    return 0;
}

// Independent of the main calculation: it reads only its own two fields, so it also runs alone
// when they are committed. On refusal the reduction already shown stays.
void partial_enclosure() {
    int p = calculator_panel;
    double nr = 0.0;
    int s = partial_enclosure_nr(read(p, PARTIAL_TL), read(p, PARTIAL_FRACTION), nr);
    if (s != ENCL_OK) {
        refuse(s);
        return;
    }
    ui::set_value(p, PARTIAL_NR, static_cast<float>(nr));
}

namespace {

// Keeps both inputs in encl_inputs, so that Coolingair can put them back when the panel is next
// opened. A refused input leaves the last flow in place, both stored and shown.
void cooling_air() {
    EnclInputs &e = encl_inputs;
    e.cooling_dt = read(extra_panel, COOL_RISE);
    e.cooling_heat = read(extra_panel, COOL_HEAT);
    double flow = 0.0;
    int s = cooling_flow(e.cooling_heat, e.cooling_dt, flow);
    if (s != ENCL_OK) {
        refuse(s);
        return;
    }
    e.cooling_flow = static_cast<float>(flow);
    ui::set_value(extra_panel, COOL_FLOW, e.cooling_flow);
}

int Ring_encl(int panel, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The mode is stored and the grid dimmed before run_qex is called, so whatever it starts sees
    // the new choice.
    encl_inputs.correction_mode = read_int(panel, MODE);
    dim_sabine_coef(encl_inputs.correction_mode != 5 ? 1 : 0);
    run_qex();
    return 0;
}

int Num_encl(int panel, int, int event, void *, int, int) {
    // The element arrays have six rows, so the count is clamped before it is stored: 9 becomes 6
    // and 0 becomes 1. openfile_encl accepts the same range, so a saved count can be read back.
    if (event == ui::EVENT_COMMIT)
        encl_inputs.element_count = std::clamp(read_int(panel, ELEMENT_COUNT), 1, 6);
    return 0;
}

// The box is a template argument, so each tick box gets its own plain function to register.
// Committing a box always sets it to 1, so unticking the active box ticks it again and one input
// stays chosen.
template <int Box> int Encl_tick(int panel, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        tick_only(panel, Box);
    return 0;
}

int Encl_outdoor(int panel, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        dim_room(panel, read_int(panel, IN_ROOM));
    return 0;
}

int Partial_enclosure(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        partial_enclosure();
    return 0;
}

int Heat_load(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        cooling_air();
    return 0;
}

int Coolingair(int, int, int event, void *, int, int) {
    // Reacts to the click rather than to a commit, and fills the fields from the stored values,
    // replacing whatever they held.
    if (event != ui::EVENT_LEFT_CLICK)
        return 0;
    ui::display_panel(extra_panel);
    ui::set_value(extra_panel, COOL_HEAT, encl_inputs.cooling_heat);
    ui::set_value(extra_panel, COOL_RISE, encl_inputs.cooling_dt);
    ui::set_value(extra_panel, COOL_FLOW, encl_inputs.cooling_flow);
    return 0;
}

int Help_nothing(int, int, int, void *, int, int) {
    return 0;
}

} // namespace

// Binds the handlers to their callback names and publishes enclosures_nr through tl_models, so
// that it can be run from outside. Heat_load serves two names because heat load and temperature
// rise feed the same flow calculation.
void register_enclosure_calculator() {
    struct Named {
        const char *name;
        ui::CtrlCallback fn;
    };
    static const Named callbacks[] = {
        {"Ring_encl", Ring_encl},
        {"Num_encl", Num_encl},
        {"Encl_tick_TICK_LW", Encl_tick<TICK_LW>},
        {"Encl_tick_TICK_LP1", Encl_tick<TICK_LP1>},
        {"Encl_tick_TICK_LP2", Encl_tick<TICK_LP2>},
        {"Encl_tick_TICK_LP2P", Encl_tick<TICK_LP2P>},
        {"Encl_outdoor", Encl_outdoor},
        {"Partial_enclosure", Partial_enclosure},
        {"Heat_load", Heat_load},
        {"Delta_temp", Heat_load},
        {"Coolingair", Coolingair},
        {"Help_m4_enclosure_partial", Help_nothing},
        {"Help_m4_enclosure_TL_liner", Help_nothing},
        {"Help_m4_sm4_enclosure_bottom_right", Help_nothing},
        {"Help_m4_sm4_enclosure_sabine_absorption", Help_nothing},
    };
    for (const Named &c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    tl_models.enclosures_nr = &enclosures_nr;
}
