// Calculator 52, "Reactive Mufflers - ": panel 91 (`calculator_panel`) with the gas, the
// ducts, the kind selector, the octave results and the graph; the kinds' panels 93 to 97
// in `sub_panel_2` to `sub_panel_6`; the equivalent-radius popup 27 in `extra_panel`; the
// narrow-band graph 134 in `zoom_panel`.
#include "app/reactive/muffler.h"

#include "app/reactive/core/refusals.h"
#include "app/reactive/reactive_common.h"
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/model_limit.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <cstdio>

using namespace reactive;

// Shared by all five kinds: each computation overwrites it, so whoever reads it gets the kind
// computed last. display_tl therefore computes the kind on show after the others.
Frame muffler_frame;
float loss_third[28] = {};  // 27 bands, then the loss at f_x
float tl_zoom_freq[kAxisPoints] = {}, tl_zoom_curve[kAxisPoints] = {};
int tl_zoom_plot = 0;
// Copies of panel 91's switches and flow, refreshed by read_common each time a kind is computed;
// the panel is the source, so setting only the variable does not last.
int use_source_impedance = 0, circular_duct = 1;
float volume_flow = 0;
// 1 for the lumped chamber, 0 for the one described by its tubes.
int chamber_mode = 1;
// What is solved for. Helmholtz: 1 cavity volume, 2 resonance frequency, 3 neck length, 4 neck
// diameter. Quarter-wave tube: 1 length, 2 resonance frequency.
int helm_tl_mode = 2, qtube_tl_mode = 2;

namespace {

// Panel 91.
enum {
    M_DIFF_SOURCE = 33, M_FLOW = 46, M_RHO = 15, M_C = 47, M_GAMMA = 48, M_MU = 49, M_CIRC = 51, M_NONCIRC = 50,
    M_KIND = 32, M_S_LEN = 45, M_S_EDGE = 35, M_S_D = 44, M_S_AREA = 36, M_S_PERIM = 30, M_S_D1 = 28, M_S_D2 = 25,
    M_S_EXT1 = 59, M_S_EXT2 = 58, M_S_ANECHOIC = 55, M_S_CLOSED = 53, M_S_MACH = 38, M_T_LEN = 40, M_T_EDGE = 31,
    M_T_D = 43, M_T_AREA = 34, M_T_PERIM = 29, M_T_D1 = 27, M_T_D2 = 26, M_T_EXT1 = 57, M_T_EXT2 = 56,
    M_T_ANECHOIC = 54, M_T_MACH = 37, M_LIMIT = 39, M_GRAPH = 19, M_CAPTION = 88, M_UNIT = 89,
};
// In the order of res_oct, lowest index first; the control numbers do not run evenly, so they
// cannot be computed from the band.
constexpr int kOctaveBoxes[9] = {7, 8, 13, 12, 9, 6, 5, 4, 3};
enum { Z_GRAPH = 6 };

// Diameter, area and perimeter are all read whatever the section shape; the circular flag in
// MufflerIn tells them apart later. The end conditions are left to the caller, because only the
// source duct has a closed option.
void read_duct(int p, DuctIn& d, int len, int edge, int dia, int area, int perim, int D1, int D2, int e1, int e2) {
    d.length = read_f(p, len);
    d.edge = read_f(p, edge);
    d.d = read_f(p, dia);
    d.S = read_f(p, area);
    d.P = read_f(p, perim);
    d.D1 = read_f(p, D1);
    d.D2 = read_f(p, D2);
    d.ext1 = read_i(p, e1) == 1;
    d.ext2 = read_i(p, e2) == 1;
}

// Every kind calls this at its start, so each computes from the gas and ducts now on panel 91 and
// nothing has to be passed between them.
MufflerIn read_common() {
    int p = calculator_panel;
    MufflerIn in;
    use_source_impedance = read_i(p, M_DIFF_SOURCE);
    circular_duct = read_i(p, M_CIRC) == 1 ? 1 : 0;
    volume_flow = read_f(p, M_FLOW);
    in.use_source = use_source_impedance == 1;
    in.circular = circular_duct == 1;
    in.volume_flow = volume_flow;
    in.gas.rho = read_f(p, M_RHO);
    in.gas.c = read_f(p, M_C);
    in.gas.gamma = read_f(p, M_GAMMA);
    // The field holds the viscosity in millionths: 18 typed there becomes 1.8e-5.
    in.gas.mu = read_f(p, M_MU) * 1e-6f;
    read_duct(p, in.source, M_S_LEN, M_S_EDGE, M_S_D, M_S_AREA, M_S_PERIM, M_S_D1, M_S_D2, M_S_EXT1, M_S_EXT2);
    in.source.anechoic = read_i(p, M_S_ANECHOIC) == 1;
    in.source.closed = read_i(p, M_S_CLOSED) == 1;
    read_duct(p, in.tail, M_T_LEN, M_T_EDGE, M_T_D, M_T_AREA, M_T_PERIM, M_T_D1, M_T_D2, M_T_EXT1, M_T_EXT2);
    in.tail.anechoic = read_i(p, M_T_ANECHOIC) == 1;
    return in;
}

// Whether the kind computed last refused its inputs (and so computed nothing).
bool kind_refused = false;
// While set, a refusal is kept quiet: the kinds that are not on show compute where their
// inputs allow it, and only the kind on show tells the user why it does not.
bool quiet_refusals = false;
// While set, a kind only checks its inputs and what it would solve for (and says why it
// refuses them), writing nothing: the kind on show is asked first, so that a refusal leaves
// every result as it was.
bool checking_only = false;

// Shows the first refusal of a kind's inputs; true when there is one.
bool refuse(const std::string& why) {
    // An empty sentence clears the flag, so it always tells about the latest check. Silencing
    // affects only the message; the flag is set all the same.
    kind_refused = !why.empty();
    if (kind_refused && !quiet_refusals) ui::unreasonable_input(why);
    return kind_refused;
}

// The same for a kind with the result fields `results`: a kind out of sight whose inputs are
// refused has no results, so its fields show none (empty and dimmed), not those of inputs it
// no longer has - and a project saved so reopens showing the same; a kind that computes shows
// them again.
bool stop(const std::string& why, int panel, std::initializer_list<int> results) {
    bool refused = refuse(why);
    // A refusal of the kind on show falls through both branches and leaves its result fields
    // untouched. An accepted kind in the checking pass also changes nothing; its fields are
    // undimmed only when it really computes.
    if (refused && quiet_refusals) {
        for (int c : results) {
            show(panel, c, std::nan(""));
            dim(panel, c, true);
        }
    } else if (!refused && !checking_only) {
        for (int c : results) dim(panel, c, false);
    }
    return refused;
}

// A value a kind writes into an input field of its own (what it solves for): within the
// field's range, so that the project saved keeps it, or the sentence refusing the inputs.
std::string fits(int panel, int control, double v, const std::string& what, const std::string& unit) {
    // The limits start out infinite, so a field that reports none refuses only values that are not
    // finite. Both ends are allowed: with a range of 0 to 1, 1 passes and 1.2 gives the sentence.
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    ui::get_attr(panel, control, ui::Attr::MinValue, lo);
    ui::get_attr(panel, control, ui::Attr::MaxValue, hi);
    if (std::isfinite(v) && v >= lo && v <= hi) return "";
    return "These inputs give " + what + " of " + input_check::number(v) + unit + ", beyond what its field holds (" +
           input_check::number(lo) + " to " + input_check::number(hi) + unit + ").";
}

// What the duct evaluation writes back: Mach numbers and, for circular ducts, the area and
// perimeter of the diameters used.
void show_ducts(const MufflerIn& in, const Frame& fr) {
    int p = calculator_panel;
    show(p, M_S_MACH, fr.source.M);
    show(p, M_T_MACH, fr.tail.M);
    // For other sections the area and perimeter are the user's own inputs and must not be
    // overwritten.
    if (in.circular) {
        show(p, M_S_AREA, fr.source.S);
        show(p, M_S_PERIM, fr.source.P);
        show(p, M_T_AREA, fr.tail.S);
        show(p, M_T_PERIM, fr.tail.P);
    }
}

// A `sub` of 0 is for kinds without a caption of their own. The kinds call this before their
// inputs are checked, even when out of sight; the caption and axis names on the shared panels end
// up right because the kind on show runs last.
void captions(bool tl, int sub, int caption) {
    int p = calculator_panel;
    if (sub > 0) ui::set_value(sub, caption, tl ? "TL (dB)" : "IL (dB)");
    ui::set_value(p, M_CAPTION, tl ? "Octave Band Transmission Loss" : "Octave Band Insertion Loss");
    ui::set_value(p, M_UNIT, tl ? "TL (dB)" : "IL (dB)");
    const char* axis = tl ? "Transmission Loss (dB)" : "Insertion Loss (dB)";
    ui::set_axis_name(p, M_GRAPH, ui::Axis::Y, axis);
    ui::set_axis_name(zoom_panel, Z_GRAPH, ui::Axis::Y, axis);
}

}  // namespace

// The two radios are separate controls, so both are set here. A circular duct is described by its
// diameter, any other by area and perimeter, and the description not in use is dimmed.
void duct_section_state(bool circular) {
    int p = calculator_panel;
    ui::set_value(p, M_CIRC, circular ? 1 : 0);
    ui::set_value(p, M_NONCIRC, circular ? 0 : 1);
    dim_all(p, {M_S_D, M_T_D}, !circular);
    dim_all(p, {M_S_AREA, M_S_PERIM, M_T_AREA, M_T_PERIM}, circular);
}

// The list must stay the same as the one in undim_duct_properties, or a field dimmed here would
// not come back. It includes the section radios and the source switch, but not the Mach numbers.
void dim_duct_properties() {
    dim_all(calculator_panel, {45, 35, 28, 25, 55, 53, 40, 31, 27, 26, 54, 44, 36, 30, 43, 34, 29, 50, 51, 59, 58, 57, 56, 33},
            true);
}

void undim_duct_properties() {
    int p = calculator_panel;
    dim_all(p, {45, 35, 28, 25, 55, 53, 40, 31, 27, 26, 54, 44, 36, 30, 43, 34, 29, 50, 51, 59, 58, 57, 56, 33}, false);
    // Undimming the whole list also frees the fields of the section shape not in use, so these
    // have to be dimmed again afterwards.
    bool non_circular = read_i(p, M_NONCIRC) == 1;
    dim_all(p, {M_S_D, M_T_D}, non_circular);
    dim_all(p, {M_S_AREA, M_S_PERIM, M_T_AREA, M_T_PERIM}, !non_circular);
}

// ---- Helmholtz resonator (panel 93) ----------------------------------------------------------

namespace {
enum {
    H_PERIM = 2, H_AREA = 3, H_LOSS = 4, H_FX = 5, H_QT = 6, H_QRES = 7, H_F0 = 8, H_DUCT = 9, H_CAV_D = 10,
    H_CAV_L = 11, H_VOLUME = 12, H_NECK_D = 13, H_NECK_L = 14, H_SEL_D = 15, H_SEL_L = 16, H_EDGE = 17, H_SEL_F0 = 18,
    H_SEL_V = 19, H_NECK_CIRC = 20, H_QON = 21, H_TL = 27, H_CLOSED = 28, H_MODEL = 29, H_CAV_CIRC = 30,
    H_PIC_CIRC = 33, H_PIC_RECT = 34, H_MARK_AREA = 37, H_MARK_PERIM = 38, H_CAPTION = 40,
};
// Position i belongs to mode i + 1 in both arrays: mode 3, the neck length, is index 2, that is
// radio H_SEL_L and marker 45.
constexpr int kHelmRadios[4] = {H_SEL_V, H_SEL_F0, H_SEL_L, H_SEL_D};
constexpr int kHelmMarks[4] = {43, 44, 45, 46};
}  // namespace

// Sets all four radios and markers, since switching one on does not by itself clear the others
// here. A mode outside 1 to 4 leaves them all off.
void helmholtz_tl_mode_state(int p, int mode) {
    for (int i = 0; i < 4; ++i) {
        ui::set_value(p, kHelmRadios[i], mode == i + 1 ? 1 : 0);
        highlight(p, kHelmMarks[i], mode == i + 1);
    }
}

// With several radios on, the highest mode wins: 1 and 3 on gives 3. With none on, `current` is
// kept. Callers that choose a mode must therefore clear the other radios first.
int helmholtz_tl_radio_mode(int p, int current) {
    int s = current;
    for (int i = 0; i < 4; ++i)
        if (read_i(p, kHelmRadios[i]) == 1) s = i + 1;
    return s;
}

// Runs in three stages: read the panels and set their look, refuse or solve, then write the
// fields. The checking pass of display_tl leaves after the second stage. That stage needs the full
// solution, because only then is it known whether the solved value fits its field.
void helmholtz_tl() {
    int p = sub_panel_2;
    MufflerIn in = read_common();
    HelmTlIn h;
    h.f_x = read_f(p, H_FX);
    h.neck_circular = read_i(p, H_NECK_CIRC) == 1;
    h.d = read_f(p, H_NECK_D);
    h.Sn = read_f(p, H_AREA);
    h.Pn = read_f(p, H_PERIM);
    h.L = read_f(p, H_NECK_L);
    h.f0 = read_f(p, H_F0);
    h.V = read_f(p, H_VOLUME);
    h.edge = read_f(p, H_EDGE);
    h.Dd = read_f(p, H_DUCT);
    h.Dc = read_f(p, H_CAV_D);
    h.cavity_circular = read_i(p, H_CAV_CIRC) == 1;
    h.model = read_i(p, H_MODEL);
    h.closed_tube = read_i(p, H_CLOSED) == 1;
    h.tl = read_i(p, H_TL) == 1;
    h.q_on = read_i(p, H_QON) == 1;
    h.Qt = read_f(p, H_QT);
    h.popup_A = read_f(extra_panel, 6);
    h.popup_q = read_f(extra_panel, 5);
    // The radios decide, so a mode restored with a project takes effect; the variable only helps
    // out when none is on.
    helm_tl_mode = helmholtz_tl_radio_mode(p, helm_tl_mode);
    h.mode = helm_tl_mode;
    ui::set_attr(p, H_PIC_CIRC, ui::Attr::Visible, h.cavity_circular ? 1 : 0);
    ui::set_attr(p, H_PIC_RECT, ui::Attr::Visible, h.cavity_circular ? 0 : 1);
    dim(p, H_QT, !h.q_on);
    captions(h.tl, p, H_CAPTION);
    const std::initializer_list<int> results = {H_LOSS, H_QRES};
    // The gas and ducts are judged before the resonator, so a fault in the shared inputs is the
    // one reported.
    if (stop(input_check::first_refusal({muffler_refusal(in, true), helmholtz_tl_refusal(h)}), p, results)) return;
    Messages m;
    HelmTlOut out;
    reactive::helmholtz_tl(in, h, muffler_frame, out, m);
    // Only the quantity solved for is tested, as it will be written into an input field. The
    // choice goes by out.mode, the mode the computation reports, which is also the one adopted
    // below.
    std::string solved = out.mode == 1   ? fits(p, H_VOLUME, out.V, "a cavity volume", " m3")
                         : out.mode == 2 ? fits(p, H_F0, out.f0, "a resonance frequency", " Hz")
                         : out.mode == 3 ? fits(p, H_NECK_L, out.L, "a neck length", " m")
                                         : fits(p, H_NECK_D, out.d, "a neck diameter", " m");
    // By now muffler_frame holds the new solution, but no result has been written to the panels;
    // stop runs before checking_only is looked at, so the check also records a refusal.
    if (stop(solved, p, results) || checking_only) return;
    show_messages(m);
    show_ducts(in, muffler_frame);
    helm_tl_mode = out.mode;
    helmholtz_tl_mode_state(p, helm_tl_mode);
    // Written in every mode, which is why the switch below has no case for mode 4.
    show(p, H_NECK_D, out.d);
    // A circular neck's area and perimeter follow from its diameter; for another shape they are
    // inputs and stay as typed.
    if (out.neck_circular) {
        ui::set_value(p, H_NECK_CIRC, 1);
        show(p, H_AREA, out.Sn);
        show(p, H_PERIM, out.Pn);
    }
    highlight(p, H_MARK_AREA, out.neck_circular);
    highlight(p, H_MARK_PERIM, out.neck_circular);
    // Marker 46 is the one for the neck diameter. It is lit for a non-circular neck in any mode,
    // and this has to come after helmholtz_tl_mode_state, which would put it out again.
    if (!out.neck_circular) highlight(p, 46, true);
    show(p, H_CAV_L, out.Lc);
    show(calculator_panel, M_LIMIT, out.f_lim);
    switch (out.mode) {
    case 1: show(p, H_VOLUME, out.V); break;
    case 2: show(p, H_F0, out.f0); break;
    case 3: show(p, H_NECK_L, out.L); break;
    default: break;
    }
    show(p, H_QRES, out.q_res);
    show(p, H_LOSS, muffler_frame.loss_at_fx);
}

// ---- quarter-wave tube (panel 94) ----------------------------------------------------------------

namespace {
enum {
    Q_EDGE = 2, Q_LOSS = 3, Q_FX = 4, Q_F0 = 5, Q_QT = 6, Q_QRES = 7, Q_LENGTH = 8, Q_DUCT = 9, Q_DIAM = 10,
    Q_SEL_F0 = 11, Q_SEL_L = 12, Q_QON = 13, Q_DISTRIBUTED = 15, Q_TL = 16, Q_MARK_L = 24, Q_MARK_F0 = 25, Q_CAPTION = 26,
};
}  // namespace

// Any mode other than 1 counts as solving for the resonance frequency. The field solved for is
// highlighted along with its marker.
void qtube_tl_mode_state(int p, int mode) {
    ui::set_value(p, Q_SEL_L, mode == 1 ? 1 : 0);
    ui::set_value(p, Q_SEL_F0, mode == 1 ? 0 : 1);
    highlight(p, Q_MARK_L, mode == 1);
    highlight(p, Q_LENGTH, mode == 1);
    highlight(p, Q_MARK_F0, mode != 1);
    highlight(p, Q_F0, mode != 1);
}

// Works like helmholtz_tl with two modes: the tube length is found from the resonance frequency or
// the other way round, and the found value is written into the input field of the other mode.
void qtube_tl() {
    int p = sub_panel_3;
    MufflerIn in = read_common();
    QtubeTlIn q;
    q.f_x = read_f(p, Q_FX);
    q.d = read_f(p, Q_DIAM);
    q.L = read_f(p, Q_LENGTH);
    q.f0 = read_f(p, Q_F0);
    q.edge = read_f(p, Q_EDGE);
    q.Dd = read_f(p, Q_DUCT);
    q.Qt = read_f(p, Q_QT);
    // Only the length radio is looked at, so with both radios off the frequency is solved for;
    // qtube_tl_mode_state below then brings the pair into line.
    qtube_tl_mode = read_i(p, Q_SEL_L) == 1 ? 1 : 2;
    q.mode = qtube_tl_mode;
    q.tl = read_i(p, Q_TL) == 1;
    q.distributed = read_i(p, Q_DISTRIBUTED) == 1;
    q.q_on = read_i(p, Q_QON) == 1;
    dim(p, Q_QT, !q.q_on);
    qtube_tl_mode_state(p, q.mode);
    captions(q.tl, p, Q_CAPTION);
    const std::initializer_list<int> results = {Q_LOSS, Q_QRES};
    if (stop(input_check::first_refusal({muffler_refusal(in, true), qtube_tl_refusal(q)}), p, results)) return;
    Messages m;
    QtubeTlOut out;
    reactive::qtube_tl(in, q, muffler_frame, out, m);
    // stop has to be the first operand: in the checking pass it must still run to set kind_refused
    // before checking_only ends the function.
    if (stop(q.mode == 1 ? fits(p, Q_LENGTH, out.L, "a tube length", " m")
                         : fits(p, Q_F0, out.f0, "a resonance frequency", " Hz"),
             p, results) ||
        checking_only)
        return;
    show_messages(m);
    show_ducts(in, muffler_frame);
    if (q.mode == 1)
        show(p, Q_LENGTH, out.L);
    else
        show(p, Q_F0, out.f0);
    show(p, Q_QRES, out.q_res);
    show(p, Q_LOSS, muffler_frame.loss_at_fx);
    show(calculator_panel, M_LIMIT, out.f_lim);
}

// ---- expansion chamber (panel 95) ------------------------------------------------------------------

namespace {
enum {
    V_VOLUME = 2, V_LOSS = 3, V_FX = 4, V_TUBE_D = 5, V_QT = 6, V_AREA = 7, V_LENGTH = 8, V_TUBE_L = 9, V_QRES = 10,
    V_EDGE = 11, V_TUBE_MODE = 12, V_DUCT_D = 13, V_LUMPED = 14, V_QON = 15, V_TL = 16, V_CAPTION = 23,
};
}  // namespace

// The volume field is dimmed for the tube description, and the tube and duct dimensions for the
// lumped one. Length and area serve both and are left alone.
void chamber_mode_state(int p, bool lumped) {
    ui::set_value(p, V_LUMPED, lumped ? 1 : 0);
    ui::set_value(p, V_TUBE_MODE, lumped ? 0 : 1);
    dim(p, V_VOLUME, !lumped);
    dim_all(p, {V_TUBE_L, V_TUBE_D, V_DUCT_D, V_EDGE}, lumped);
}

// Nothing is solved back into an input range here, so a single check of the inputs is enough and
// the checking pass ends before the computation.
void volume_tl() {
    int p = sub_panel_4;
    MufflerIn in = read_common();
    ChamberIn c;
    c.f_x = read_f(p, V_FX);
    c.L = read_f(p, V_LENGTH);
    c.S_ch = read_f(p, V_AREA);
    chamber_mode = read_i(p, V_LUMPED) == 1 ? 1 : 0;
    c.lumped = chamber_mode == 1;
    chamber_mode_state(p, c.lumped);
    c.lt = read_f(p, V_TUBE_L);
    c.dt = read_f(p, V_TUBE_D);
    c.D = read_f(p, V_DUCT_D);
    c.edge = read_f(p, V_EDGE);
    c.tl = read_i(p, V_TL) == 1;
    c.q_on = read_i(p, V_QON) == 1;
    c.Qt = read_f(p, V_QT);
    dim(p, V_QT, !c.q_on);
    captions(c.tl, p, V_CAPTION);
    if (stop(input_check::first_refusal({muffler_refusal(in, true), chamber_refusal(c)}), p, {V_LOSS, V_QRES}) ||
        checking_only)
        return;
    // stop has just undimmed both result fields, so dimming this one for transmission loss must
    // come after it.
    dim(p, V_QRES, c.tl);
    // The volume is shown from length times area and is not read back: 0.5 and 0.02 show 0.01.
    show(p, V_VOLUME, c.L * c.S_ch);
    Messages m;
    ChamberOut out;
    reactive::volume_tl(in, c, muffler_frame, out, m);
    show_messages(m);
    show_ducts(in, muffler_frame);
    // The duct diameter is written back only when the computation used another one than was typed.
    if (out.D != c.D) show(p, V_DUCT_D, out.D);
    show(p, V_LOSS, muffler_frame.loss_at_fx);
    show(p, V_QRES, out.q);
    show(calculator_panel, M_LIMIT, out.f_lim);
}

// ---- low-pass filter (panel 96) --------------------------------------------------------------------

namespace {
enum {
    L_AREA = 2, L_F0 = 3, L_FC = 4, L_EDGE = 5, L_QT = 6, L_LENGTH = 7, L_QRES = 8, L_V2 = 9, L_V1 = 10, L_LEFF = 11,
    L_DP = 12, L_LOSS = 13, L_FX = 14, L_QON = 15, L_AREA_GIVEN = 16, L_FC_GIVEN = 17, L_MARK = 34,
};
}  // namespace

// With the area given, the cut-off frequency is a result, so its field is dimmed; the marker is
// lit in the opposite case.
void lp_mode_state(int p, bool area_given) {
    ui::set_value(p, L_AREA_GIVEN, area_given ? 1 : 0);
    ui::set_value(p, L_FC_GIVEN, area_given ? 0 : 1);
    dim(p, L_FC, area_given);
    highlight(p, L_MARK, !area_given);
}

// Either the tube area is given and the cut-off frequency found, or the reverse. The found value
// goes into the field that is the input of the other mode.
void lpfilter_tl() {
    int p = sub_panel_5;
    MufflerIn in = read_common();
    LowPassIn l;
    l.V1 = read_f(p, L_V1);
    l.V2 = read_f(p, L_V2);
    l.L = read_f(p, L_LENGTH);
    l.area_given = read_i(p, L_AREA_GIVEN) == 1;
    l.St = read_f(p, L_AREA);
    l.fc = read_f(p, L_FC);
    l.edge = read_f(p, L_EDGE);
    l.f_x = read_f(p, L_FX);
    l.q_on = read_i(p, L_QON) == 1;
    l.Qt = read_f(p, L_QT);
    dim(p, L_QT, !l.q_on);
    // This kind shows insertion loss only and has no caption of its own.
    captions(false, 0, 0);
    // The area and cut-off frequency are left out: each is an input in one of the modes, and
    // blanking it on a refusal would lose what was typed.
    const std::initializer_list<int> results = {L_LOSS, L_QRES, L_LEFF, L_DP, L_F0};
    if (stop(input_check::first_refusal({muffler_refusal(in, true), lowpass_refusal(l)}), p, results)) return;
    Messages m;
    LowPassOut out;
    reactive::lpfilter_tl(in, l, muffler_frame, out, m);
    if (stop(l.area_given ? fits(p, L_FC, out.fc, "a cut-off frequency", " Hz")
                          : fits(p, L_AREA, out.St, "a tube area", " m2"),
             p, results) ||
        checking_only)
        return;
    show_messages(m);
    show_ducts(in, muffler_frame);
    lp_mode_state(p, l.area_given);
    if (l.area_given)
        show(p, L_FC, out.fc);
    else
        show(p, L_AREA, out.St);
    show(p, L_LEFF, out.le);
    show(p, L_DP, out.dp);
    show(p, L_QRES, out.q_res);
    show(p, L_F0, out.shown_f0);
    show(p, L_LOSS, muffler_frame.loss_at_fx);
    show(calculator_panel, M_LIMIT, out.f_lim);
}

// ---- small engine exhaust (panel 97) ------------------------------------------------------------------

void small_ex_tl() {
    // The controls of this panel are given by number: 2 to 6 and 14 are read, 7 to 12 are results.
    int p = sub_panel_6;
    MufflerIn in = read_common();
    EngineIn e;
    e.cylinders = read_i(p, 4);
    // Any entry other than 4 counts as a two-stroke engine.
    e.strokes = read_i(p, 3) == 4 ? 4 : 2;
    e.rpm = read_f(p, 5);
    e.V = read_f(p, 6);
    e.il_req = read_f(p, 2);
    e.f_x = read_f(p, 14);
    ui::set_attr(p, 13, ui::Attr::Visible, 0);
    captions(false, 0, 0);
    // With `false` the ducts are not judged, so unusable duct fields, which are dimmed for this
    // kind, cannot stop the engine from being computed.
    if (stop(input_check::first_refusal({muffler_refusal(in, false), engine_refusal(e)}), p, {8, 11, 10, 9, 12, 7}) ||
        checking_only)
        return;
    Messages m;
    EngineOut out;
    reactive::small_ex_tl(in, e, muffler_frame, out, m);
    show_messages(m);
    // The engine uses neither duct: their fields are dimmed and keep what they hold unless
    // they describe usable ducts.
    if (muffler_refusal(in, true).empty()) show_ducts(in, muffler_frame);
    show(p, 8, out.f_r);
    show(p, 11, out.S);
    show(p, 10, out.d);
    show(p, 9, out.L);
    show(p, 12, out.il_fx);
    show(p, 7, out.q_res);
    show(calculator_panel, M_LIMIT, out.f_lim);
}

// ---- the frame -----------------------------------------------------------------------------------------

void cal_octave_band_value() {
    // The octave values are formed from the narrow-band loss in muffler_frame, not from the
    // third-octave bands, so the frame has to hold the kind on show when this is called.
    octave_values(muffler_frame.loss, res_oct);
    for (int o = 0; o < 9; ++o) show(calculator_panel, kOctaveBoxes[o], res_oct[o]);
}

// Both graphs shade what lies above the model's upper frequency limit.
static void mark_limit(double f_lim) {
    const std::string label = limit_label(f_lim);
    // The two graphs have different horizontal scales: this one counts bands, so the limit is
    // turned into a band position, while the narrow-band graph takes it in Hz. The huge upper ends
    // carry the shading past the right edge.
    mark_model_limit(calculator_panel, M_GRAPH, third_band_position(f_lim, reactive_third_centre[0]), 1e9, label);
    mark_model_limit(zoom_panel, Z_GRAPH, f_lim, 1e30, label);
}

// Computes in three passes: the kind on show is checked, the other four are computed silently,
// then the kind on show is computed for real. The curves and octave boxes are refreshed only if it
// was accepted, from the frame that last pass left behind.
void display_tl() {
    int p = calculator_panel;
    int kind = read_i(p, M_KIND);
    const int panels[5] = {sub_panel_2, sub_panel_3, sub_panel_4, sub_panel_5, sub_panel_6};
    // The selector indexes the arrays of five below, so a value outside 0 to 4 ends here before a
    // panel is hidden.
    if (kind < 0 || kind > 4) return;
    for (int i = 0; i < 5; ++i)
        if (i != kind) ui::hide_panel(panels[i]);
    if (kind == 4) {
        use_source_impedance = 0;
        // The control must be cleared as well as the variable, since read_common takes the value
        // from the control again.
        ui::set_value(p, M_DIFF_SOURCE, 0);
        dim_duct_properties();
    } else {
        undim_duct_properties();
    }
    ui::display_panel(panels[kind]);
    // The order must match `panels`, the selector and the Kind numbers given to on_kind_commit: 3
    // is the low-pass filter, 4 the engine.
    void (*const element_tl[5])() = {helmholtz_tl, qtube_tl, volume_tl, lpfilter_tl, small_ex_tl};
    checking_only = true;
    element_tl[kind]();
    checking_only = false;
    // Leaving here keeps the other kinds from being computed, so their fields, the curves and the
    // octave boxes all stay as they were.
    if (kind_refused) return;
    // The pages out of sight show the results of their own inputs too, without their
    // messages or refusals; the page in sight is computed last, for the curve and the messages.
    messages_muted = true;
    quiet_refusals = true;
    for (int i = 0; i < 5; ++i)
        if (i != kind) element_tl[i]();
    quiet_refusals = false;
    messages_muted = false;
    // Besides giving the messages, this puts the shared frame, captions, Mach numbers and
    // frequency limit back to the kind on show, after the others have overwritten them.
    element_tl[kind]();
    // The equivalent radius in its popup follows the popup's inputs.
    popup_equivalent_radius(extra_panel);
    // Nothing was computed: the curves and readouts of the last computation stay.
    if (kind_refused) return;
    // Fills the 27 bands; the extra element, index 27, then takes the loss at the single frequency
    // f_x, which is left out of res_third and the band curve.
    band_values(muffler_frame.loss, loss_third);
    loss_third[27] = muffler_frame.loss_at_fx;
    for (int b = 0; b < 27; ++b) res_third[b] = loss_third[b];
    // The graph gets its own copy, because the next computation of any kind overwrites the frame,
    // even one that ends in a refusal.
    for (int i = 0; i < kAxisPoints; ++i) {
        tl_zoom_freq[i] = muffler_frame.freq[i];
        tl_zoom_curve[i] = muffler_frame.loss[i];
    }
    record_third_curve(p, M_GRAPH, res_third);
    replace_plot(zoom_panel, Z_GRAPH, tl_zoom_plot, tl_zoom_freq, tl_zoom_curve, kAxisPoints, ui::PlotStyle::Line);
    // The limit is read from the field that the last pass has just written, so it belongs to the
    // kind on show.
    mark_limit(read_f(p, M_LIMIT));
    history_close_row();
    read_cursor();
    cal_octave_band_value();
}

void reactive_tl_all() { display_tl(); }

// ---- callbacks --------------------------------------------------------------------------------------------

namespace {

using Compute = void (*)();
// Turns a plain compute function into a control callback that acts on a committed value and
// ignores every other event.
template <Compute F> int on_commit(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) F();
    return 0;
}
// The low-pass filter's and the engine's own pages compute their kind alone; typed into
// while another kind is on show (only a case file can), they go the way of the kinds out of
// sight, with the kind on show first.
template <Compute F, int Kind> int on_kind_commit(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    if (read_i(calculator_panel, M_KIND) == Kind)
        F();
    else
        reactive_tl_all();
    return 0;
}
// The radios have to be set before computing, because read_common takes the section shape from
// them and not from circular_duct.
template <bool Circular> int Tube_tl(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    circular_duct = Circular ? 1 : 0;
    duct_section_state(Circular);
    reactive_tl_all();
    return 0;
}
// The other radios must be cleared before helmholtz_tl reads them back. If mode 2 was on and mode
// 1 is pressed, both would be on and the higher, 2, would win.
template <int Mode> int Helmholtz_tl_sel(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    helm_tl_mode = Mode;
    helmholtz_tl_mode_state(panel, Mode);
    helmholtz_tl();
    return 0;
}
// A cavity that is not circular is given an equivalent diameter: the popup opens and twice its
// radius goes into the diameter field, so a radius of 0.05 gives 0.1. This must precede
// helmholtz_tl, which reads that field.
int Helmholtz_tl_B2(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    if (read_i(panel, H_CAV_CIRC) == 0) {
        ui::display_panel(extra_panel);
        show(panel, H_CAV_D, 2.0f * popup_equivalent_radius(extra_panel));
    }
    helmholtz_tl();
    return 0;
}
template <int Mode> int Qtube_tl_sel(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    qtube_tl_mode = Mode;
    qtube_tl_mode_state(panel, Mode);
    qtube_tl();
    return 0;
}
// Only the radio pair is set here; volume_tl reads it and does the dimming through
// chamber_mode_state.
template <bool Lumped> int Volume_input_tl(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    chamber_mode = Lumped ? 1 : 0;
    ui::set_value(panel, V_LUMPED, Lumped ? 1 : 0);
    ui::set_value(panel, V_TUBE_MODE, Lumped ? 0 : 1);
    volume_tl();
    return 0;
}
// Sets the area radio to the opposite of the cut-off radio just pressed. lpfilter_tl looks at the
// area radio alone, so it has to be right before the call.
int Lp_sel_fp(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::set_value(panel, L_AREA_GIVEN, read_i(panel, L_FC_GIVEN) != 1 ? 1 : 0);
    lpfilter_tl();
    return 0;
}
// The mirror image of Lp_sel_fp: the cut-off radio is made the opposite of the area radio.
int Lp_sel_dc(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::set_value(panel, L_FC_GIVEN, read_i(panel, L_AREA_GIVEN) != 1 ? 1 : 0);
    lpfilter_tl();
    return 0;
}

}  // namespace

// Ties the callback names to their functions. Most inputs recompute everything through display_tl,
// while the radios that choose what is solved for compute their own kind alone. The help buttons
// share one handler, and calculator 52 is given the full computation as its run function.
void register_reactive_muffler() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    static const Named callbacks[] = {
        {"Display_tl", on_commit<display_tl>},
        {"Gas_viscosity_tl", on_commit<reactive_tl_all>},
        {"Tube_circular_tl", Tube_tl<true>},
        {"Tube_non_circular_tl", Tube_tl<false>},
        {"Helmholtz_tl", on_commit<reactive_tl_all>},
        {"Helmholtz_tl_B2", Helmholtz_tl_B2},
        {"Helmholtz_tl_v", Helmholtz_tl_sel<1>},
        {"Helmholtz_tl_f0", Helmholtz_tl_sel<2>},
        {"Helmholtz_tl_L", Helmholtz_tl_sel<3>},
        {"Helmholtz_tl_d", Helmholtz_tl_sel<4>},
        {"Qtube_tl", on_commit<reactive_tl_all>},
        {"Qtube_tl_l", Qtube_tl_sel<1>},
        {"Qtube_tl_f0", Qtube_tl_sel<2>},
        {"Volume_tl", on_commit<reactive_tl_all>},
        {"Volume_input_tl", Volume_input_tl<true>},
        {"Volume_input_tl_not", Volume_input_tl<false>},
        {"Lpfilter_tl", on_kind_commit<lpfilter_tl, 3>},
        {"Lp_sel_fp", Lp_sel_fp},
        {"Lp_sel_dc", Lp_sel_dc},
        {"Small_ex", on_kind_commit<small_ex_tl, 4>},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    for (const char* n : {"Help_m5_sm2_quar", "Help_m5_sm2_expan", "Help_m5_sm2_helm", "Help_m5_sm2_lowpass",
                          "Help_m5_sm2_small", "Help_m5_sm2_over", "Help_m5_sm2_duct", "Help_m5_sm2_source",
                          "Help_m5_sm2_gas"})
        ui::register_ctrl_callback(n, help_nothing);
    if (CalculatorEntry* e = calculator_entry(52)) e->run = reactive_tl_all;
}
