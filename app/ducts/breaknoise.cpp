// Calculator 57, "Break-in/out Noise - ": break-out and break-in of a thin-walled
// rectangular duct in nine octaves and at one extra frequency per direction.
#include "app/ducts/break_panel.h"
#include "app/ducts/ducts.h"
#include "app/ducts/panel_io.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/figures.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

using namespace break_core;
using namespace break_panel;
using ducts_io::dim;
using ducts_io::integer;
using ducts_io::real;
using ducts_io::show;

// Octave values of the last accepted calculation, kept apart from the panel for the spreadsheet
// export. The extra band is not stored.
BreakResults break_results;

// Reads the whole panel, checks it, computes, then fills the result controls, break_results and
// the graph. A refused input returns before the first result is written, so panel and export keep
// matching the previous run.
void duct_break_noise() {
    int p = calculator_panel;
    BreakInputs in;
    in.c = real(p, C);
    in.length = real(p, LENGTH);
    in.mass = real(p, MASS);
    in.a = real(p, SIDE_A);
    in.b = real(p, SIDE_B);
    for (int k = 0; k < 9; ++k) {
        in.freq_out[k] = in.freq_in[k] = oct_centre[k];
        in.lw_inside[k] = real(p, LW_INSIDE[k]);
        in.attenuation[k] = real(p, ATTENUATION[k]);
        in.lw_outside[k] = real(p, LW_OUTSIDE[k]);
    }
    // Index 9 is the extra band, which has its own frequency per direction, while bands 0 to 8
    // share the octave centres.
    in.freq_out[9] = real(p, F_OUT);
    in.freq_in[9] = real(p, F_IN);
    in.lw_inside[9] = real(p, LWI_OUT_X);
    in.attenuation[9] = real(p, ATT_X);
    in.lw_outside[9] = real(p, LWO_IN_X);
    in.use_attenuation = integer(p, ATT_SWITCH) == 1;
    // Dimming comes before the checks, so the fields follow the switch even when another input is
    // refused.
    for (int c : ATTENUATION)
        dim(p, c, !in.use_attenuation);
    dim(p, ATT_X, !in.use_attenuation);

    // Nothing is computed from a duct or a frequency that cannot exist: the results stay.
    using namespace input_check;
    std::string why = first_refusal({positive(in.a, "Side a", " m"), positive(in.b, "Side b", " m"),
                                     positive(in.length, "The duct length L", " m"),
                                     positive(in.mass, "The wall mass", " kg/m2"), positive(in.c, "The speed of sound", " m/s"),
                                     positive(in.freq_out[9], "The extra frequency of the break-out", " Hz"),
                                     positive(in.freq_in[9], "The extra frequency of the break-in", " Hz")});
    // The empty test on why ends the loop at the first bad band and keeps an earlier refusal from
    // being overwritten. With the switch off the attenuations go unchecked, because duct_break
    // then uses 0.1 dB/m instead.
    for (int k = 0; k < 10 && why.empty() && in.use_attenuation; ++k)
        why = not_negative(in.attenuation[k],
                           "The attenuation inside the duct at " +
                               (k < 9 ? number(oct_centre[k]) : number(in.freq_out[9])) + " Hz",
                           " dB/m");
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }

    BreakResult r = duct_break(in);
    show(p, A_PL, r.a_pl);
    show(p, F_L, r.f_l);
    show(p, F_C, r.f_c);
    for (int k = 0; k < 9; ++k) {
        show(p, CORRECTION[k], r.correction[k]);
        show(p, TL_OUT[k], r.tl_out[k]);
        show(p, LW_RADIATED[k], r.lw_radiated[k]);
        show(p, TL_IN[k], r.tl_in[k]);
        show(p, LW_ENTERING[k], r.lw_entering[k]);
        break_results.bo_inside_lw[k] = in.lw_inside[k];
        break_results.bo_outside_lw[k] = r.lw_radiated[k];
        break_results.bo_correction[k] = r.correction[k];
        break_results.tl_out[k] = r.tl_out[k];
        break_results.bi_outside_lw[k] = in.lw_outside[k];
        break_results.bi_inside_lw[k] = r.lw_entering[k];
        break_results.tl_in[k] = r.tl_in[k];
    }
    // For the extra band just the resulting level has a control; its transmission loss and
    // correction can still reach the graph through res_oct.
    show(p, LWO_X, r.lw_radiated[9]);
    show(p, LWI_IN_X, r.lw_entering[9]);

    int choice = integer(p, GRAPH_CHOICE);
    static const char *const names[8] = {"", "Lwi", "Lwo", "Lwo", "Lwi", "C", "TLout", "TLin"};
    // Indexed by the graph choice, in step with names. Entry 0 is null, so the range test below
    // must come before any access.
    const float *graphed[8] = {nullptr,        in.lw_inside, r.lw_radiated, in.lw_outside,
                               r.lw_entering, r.correction, r.tl_out,      r.tl_in};
    // A choice outside 1 to 7 leaves the name and res_oct as they stand, and the curve is then
    // recorded from that content. Ten values are copied, of which the table under the graph shows
    // the nine octaves.
    if (choice >= 1 && choice <= 7) {
        ui::set_value(p, NAME, names[choice]);
        for (int k = 0; k < 10; ++k)
            res_oct[k] = graphed[choice][k];
    }
    ducts_io::record_curve(p, GRAPH, res_oct, false);
    read_cursor();
    for (int k = 0; k < 9; ++k)
        show(p, GRAPHED[k], res_oct[k]);
}

namespace {

void run_breaknoise() { duct_break_noise(); }

int Duct_break(int, int, int event, void *, int, int) {
    // Other events are ignored, so the calculation runs once a value is committed.
    if (event == ui::EVENT_COMMIT)
        duct_break_noise();
    return 0;
}

int Help_nothing(int, int, int, void *, int, int) { return 0; }

} // namespace

void register_breaknoise_files();

void register_ducts_breaknoise() {
    // Both names share one handler: changing what is displayed repeats the full calculation, input
    // checks included.
    ui::register_ctrl_callback("Duct_break", Duct_break);
    ui::register_ctrl_callback("Display_break", Duct_break);
    for (const char *name : {"Help_m5_sm7_over", "Help_m5_sm7_breakin", "Help_m5_sm7_breakout"})
        ui::register_ctrl_callback(name, Help_nothing);
    // A missing entry is skipped, which leaves the callbacks registered but no run function.
    if (CalculatorEntry *e = calculator_entry(57))
        e->run = run_breaknoise;
    register_breaknoise_files();
}

// Returns the stored results to their initial state; the panel controls are not touched.
void breaknoise_reset() { break_results = BreakResults{}; }
