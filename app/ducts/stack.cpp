// Calculator 55, "Exhaust Stack - ": what adding a stack to a duct outlet does for an
// observer, with the outlet directivity from the built-in table or the directivity library.
#include "app/ducts/ducts.h"
#include "app/ducts/panel_io.h"
#include "app/ducts/stack_panel.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/figures.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "platform/library.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

using namespace stack_core;
using namespace stack_panel;
using ducts_io::dim;
using ducts_io::integer;
using ducts_io::real;

// One row per graph selector value, one column per octave; the extra frequency is not kept. A
// successful stack() fills it and the spreadsheet export reads it.
float stack_results[9][9] = {};

namespace {

int cp() { return calculator_panel; }

// The argument of VENTLOBE: nothing in the calculator sets or reads it.
int g_ventlobe_word = 0;

void read_ten(const int controls[10], float v[10]) {
    for (int k = 0; k < 10; ++k)
        v[k] = real(cp(), controls[k]);
}

// A level that is not finite is not written; its field is dimmed until the next finite one.
void show_level(int control, float v) {
    bool ok = std::isfinite(v);
    dim(cp(), control, !ok);
    if (ok)
        ui::set_value(cp(), control, v);
}

void show_ten(const int controls[10], const float v[10]) {
    for (int k = 0; k < 10; ++k)
        show_level(controls[k], v[k]);
}

// The angle of a control: its magnitude (the outlet's directivity is the same on both
// sides of its axis); one beyond 180 degrees is refused (`angle_refusal`) before anything
// is computed.
float angle_of(int control) {
    return std::fabs(real(cp(), control));
}

// The signed value is checked here, before angle_of drops the sign, hence the range from -180 to
// 180.
std::string angle_refusal(int control, const char *what) {
    return input_check::between(real(cp(), control), -180, 180, what, " degrees");
}

// One evaluation of the directivity: ten values, or false when the library method gave no
// result (the message is shown then).
bool stack_directivity(float diameter, float length, float angle, float f_extra, int source, float di[10]) {
    float freq[10];
    for (int k = 0; k < 9; ++k)
        freq[k] = oct_centre[k];
    // The tenth slot carries the extra frequency, so di lines up with the ten-control arrays of
    // the panel.
    freq[9] = f_extra;
    // The table method takes no length, which is why stack() checks the two length fields only for
    // source 1 and dims them otherwise.
    if (source != 1) {
        table_directivity(diameter, angle, freq, ambient.c_air, di);
        return true;
    }
    {
        // The enclosing braces destroy the stream, so the text is written out and the file closed
        // before the library is entered.
        std::ofstream f("directivity_cut.inp", std::ios::binary | std::ios::trunc);
        f << directivity_input_text(ambient.c_air, ambient.rho_air, diameter, length, angle);
    }
    // A call that writes nothing must not leave an earlier result to be read.
    std::remove("DIRECTIVITY.OUT");
    platform::LibraryHandle lib = platform::load_library("functions/ventlobe.dll");
    auto entry = lib ? reinterpret_cast<void (*)(int *)>(platform::find_symbol(lib, "VENTLOBE")) : nullptr;
    // A null entry means either that the library did not load or that it lacks the symbol; only in
    // the second case is there a handle to release.
    if (!entry) {
        if (lib)
            platform::unload_library(lib);
        ui::message_popup("File Warning", "can't find functions/ventlobe.dll,please copy and try again.");
        return false;
    }
    // The call passes nothing but the address of one word. Geometry goes out and the result comes
    // back through files in the current directory, so evaluations must run one after another.
    entry(&g_ventlobe_word);
    platform::unload_library(lib);
    std::string text;
    float lf[27], ld[27];
    if (!ducts_io::read_text("DIRECTIVITY.OUT", text) || !parse_directivity_output(text, lf, ld)) {
        ui::message_popup("File Warning", "The directivity library gave no result.");
        return false;
    }
    library_directivity(lf, ld, f_extra, di);
    return true;
}

// Indexed by the graph selector, in the same order as the rows array in stack() and the columns of
// the spreadsheet export.
const char *const kAxisNames[9] = {"Insertion Loss (dB)",         "Excess Att. w/o Stack(dB)",
                                   "Excess Att. with Stack(dB)",  "Directivity w/o stack (dB)",
                                   "Directivity with stack (dB)", "Noise Reduction (dB)",
                                   "PWL Radiated w/o Stack  (dB)", "Excess Att.@ Meas. Point (dB)",
                                   "Observed SPL (dB)"};

} // namespace

// Checks the inputs, evaluates the directivities, computes the levels, then shows, stores and
// graphs them. It returns false on refused input or a failed directivity evaluation;
// stack_results, res_oct and the result fields then stay as they were, although F_EXTRA_2 has
// already been overwritten.
bool stack() {
    int p = cp();
    StackBands b;
    float f_extra = real(p, F_EXTRA);
    ui::set_value(p, F_EXTRA_2, f_extra);
    float r = real(p, R_STACK), r0 = real(p, R_OUTLET);
    float ds = real(p, D_STACK), d0 = real(p, D_OUTLET), l0 = real(p, L_OUTLET), la = real(p, L_ADDED);
    // The stack stands on the existing outlet, so its length is the sum: 3 m added to a 2 m outlet
    // gives 5 m.
    float ls = la + l0;
    int source_kind = integer(p, SOURCE_KIND);
    {
        // Distances and diameters of 0 have no level: nothing is computed, the results stay.
        using namespace input_check;
        // A check that does not apply in the current mode or source contributes an empty string,
        // which counts as no refusal.
        std::string why = first_refusal(
            {positive(r, "The distance r from the stack exit to the observer", " m"),
             positive(r0, "The distance r0 from the outlet to the observer", " m"),
             positive(ds, "The exit diameter of the stack", " m"), positive(d0, "The outlet diameter", " m"),
             source_kind == 1 ? not_negative(la, "The added stack length", " m") : "",
             source_kind == 1 ? not_negative(l0, "The outlet length", " m") : "",
             positive(f_extra, "The extra frequency", " Hz"),
             integer(p, MODE) == 2 ? positive(real(p, R_MEAS), "The distance R to the measurement point", " m") : "",
             angle_refusal(ANGLE_STACK, "The angle to the observer with the stack"),
             angle_refusal(ANGLE_OUTLET, "The angle to the observer without the stack"),
             integer(p, MODE) == 2 ? angle_refusal(ANGLE_MEAS, "The angle to the measurement point") : ""});
        if (!why.empty()) {
            ui::unreasonable_input(why);
            return false;
        }
    }
    float angle_stack = angle_of(ANGLE_STACK);
    float angle_outlet = angle_of(ANGLE_OUTLET);
    read_ten(IL, b.il);
    read_ten(AE, b.ae);
    read_ten(AES, b.aes);
    int source = integer(p, SOURCE_KIND);
    dim(p, L_ADDED, source != 1);
    dim(p, L_OUTLET, source != 1);
    // The geometry with the stack first, then without, then the measurement point.
    if (!stack_directivity(ds, ls, angle_stack, f_extra, source, b.di_stack) ||
        !stack_directivity(d0, l0, angle_outlet, f_extra, source, b.di_outlet))
        return false;
    int mode = integer(p, MODE);
    // R keeps this 0 outside mode 2, where the measurement distance is neither checked nor read.
    float R = 0;
    if (mode == 2) {
        R = real(p, R_MEAS);
        float angle_meas = angle_of(ANGLE_MEAS);
        read_ten(AEM, b.aem);
        if (!stack_directivity(ds, ls, angle_meas, f_extra, integer(p, SOURCE_KIND), b.di_meas))
            return false;
    }
    read_ten(SOURCE, b.source);
    StackLevels s = stack_levels(b, r, r0, R, mode, ambient.rho_c);

    show_ten(DIS, b.di_stack);
    show_ten(DI, b.di_outlet);
    show_ten(NR, s.nr);
    // The same ten SOURCE fields hold a sound pressure level in mode 2 and a sound power level
    // otherwise, so their caption has to follow the mode.
    const char *name = mode == 2 ? "SPLr (dB)" : "PWL (dB)";
    ui::set_value(p, SOURCE_NAME, name);
    ducts_io::label(p, SOURCE[9], name);
    for (int k = 0; k < 10; ++k)
        dim(p, AEM[k], mode != 2);
    dim(p, R_MEAS, mode != 2);
    dim(p, ANGLE_MEAS, mode != 2);
    show_ten(SPL, s.spl);

    // This order must match kAxisNames and the export's column headings: index 3 is the
    // directivity without the stack, index 4 the one with it.
    const float *rows[9] = {b.il, b.ae, b.aes, b.di_outlet, b.di_stack, s.nr, s.pwl, b.aem, s.spl};
    for (int q = 0; q < 9; ++q)
        for (int k = 0; k < 9; ++k)
            stack_results[q][k] = rows[q][k];
    int selector = integer(p, SELECTOR);
    // A selector outside 0 to 8 leaves res_oct and the axis name unchanged, so the curve below
    // would redraw whatever res_oct last held.
    if (selector >= 0 && selector <= 8) {
        for (int k = 0; k < 9; ++k)
            res_oct[k] = rows[selector][k];
        ui::set_axis_name(p, GRAPH, ui::Axis::Y, kAxisNames[selector]);
    }
    float curve[9];
    // A band that is not finite is plotted as 0, while res_oct keeps the raw value so that
    // show_level can dim its GRAPHED field.
    for (int k = 0; k < 9; ++k)
        curve[k] = std::isfinite(res_oct[k]) ? res_oct[k] : 0.0f;
    ducts_io::record_curve(p, GRAPH, curve, false);
    read_cursor();
    for (int k = 0; k < 9; ++k)
        show_level(GRAPHED[k], res_oct[k]);
    return true;
}

namespace {

// Drops the bool of stack() to give the calculator entry a function that returns nothing.
void run_stack() { stack(); }

int Stack(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        stack();
    return 0;
}

// Serves an edit of F_EXTRA: the value is mirrored to its twin F_EXTRA_2 before the run.
int Stack_f2(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    ui::set_value(cp(), F_EXTRA_2, real(cp(), F_EXTRA));
    stack();
    return 0;
}

// Serves an edit of F_EXTRA_2. The copy must come before stack(), which reads F_EXTRA and writes
// it back over F_EXTRA_2: with 250 in F_EXTRA and 300 just typed here, running first would turn
// the 300 back into 250.
int Stack_f1(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    ui::set_value(cp(), F_EXTRA, real(cp(), F_EXTRA_2));
    stack();
    return 0;
}

// Does nothing for any event; it only gives the registered help name a function.
int Help_nothing(int, int, int, void *, int, int) { return 0; }

} // namespace

void register_stack_files();

void register_ducts_stack() {
    ui::register_ctrl_callback("Stack", Stack);
    ui::register_ctrl_callback("Stack_f2", Stack_f2);
    ui::register_ctrl_callback("Stack_f1", Stack_f1);
    ui::register_ctrl_callback("Help_m5_sm5_stack", Help_nothing);
    if (CalculatorEntry *e = calculator_entry(55))
        e->run = run_stack;
    register_stack_files();
}

// Until the next successful run, an export after this writes 0.0 in each result column.
void stack_reset() {
    for (auto &row : stack_results)
        for (float &v : row)
            v = 0;
}
