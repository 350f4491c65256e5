/*
 * Computes reverberation times and steady sound levels in rooms, for Sabine, flat and long rooms,
 * on a main panel and again by octave band, with two further panels for measured and empirical
 * absorption. A registered callback reacts to a committed control, most of them after a group of
 * input rules has passed, then reads the controls, calls the room core and writes the results
 * back. Typing a derived quantity runs a back-calculation, which tests its results against their
 * fields before writing and then has the levels brought up to date. The chosen flat and long
 * cases, the ambient record and the record of typed values are shared state.
 */
#include "app/rooms/room.h"
#include "app/rooms/room_ids.h"

#include "app/propagation/core/air_absorption.h"
#include "app/rooms/core/room_core.h"
#include "app/rooms/rooms_common.h"
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "app/shell/input_rules.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>

using namespace rooms;
using namespace room_ids;

// The flat-room case, 1 to 3, shared by the main and octave panels. Each flat calculation first
// looks at the boxes of its own panel, so a value left by the other panel counts only when no box
// is ticked there.
int flat_room_case = 1;
// The long-room case, 1 to 4, shared in the same way. Case 4 works with the size d, the others
// with the width a and height b, which is why the dimming of those controls follows it.
int long_room_case = 1;

namespace {

// ---- panel 113 (calculator_panel) ----
enum {
    // Control numbers of the main panel, grouped by the calculation that reads them. The rule
    // table further down repeats many of them as plain numbers, for example 71 for R_VOLUME, so a
    // renumbered control has to be changed in both places.
    R_VOLUME = 71, R_AIR = 79, R_AIR_F = 69, R_AIR_AREA = 70,
    R_S = 68, R_MEAN_S = 66, R_MEAN_E = 64, R_MEAN_M = 65, R_ALPHA_K = 34,
    R_T_S = 32, R_T_E = 31, R_T_M = 30, R_T_K = 33, R_AIR_TERM = 67,
    S_Q = 35, S_R = 61, S_ROOM = 62, S_LW = 57, S_V = 63, S_S = 36, S_ALPHA = 48, S_T60 = 37,
    S_LP = 60, S_LD = 59, S_LR = 58,
    F_A = 47, F_B = 38, F_H = 42, F_R = 40, F_Q = 41, F_LW = 53, F_LP = 56, F_LR = 54, F_LD = 55,
    L_RHO = 46, L_A = 45, L_B = 43, L_D = 44, L_X = 39, L_LW = 49, L_LP = 52, L_LR = 50, L_LD = 51,
};
// Position decides the case: box 78 is case 1, 77 is case 2 and 76 is case 3.
constexpr int kFlatBoxes[3] = {78, 77, 76};
// The numbers are not in sequence: box 74 comes last because it stands for case 4. Sorting this
// list would exchange the cases.
constexpr int kLongBoxes[4] = {75, 73, 72, 74};

// ---- panel 110 (sub_panel_2): measurement ----
constexpr int kMeanOld[9] = {76, 57, 56, 55, 54, 53, 52, 51, 50};
// The per-band lists of this panel are parallel: index i means the same octave band in each, from
// 31.5 Hz at 0 to 8 kHz at 8.
constexpr int kMeanNew[9] = {75, 65, 64, 63, 62, 61, 60, 59, 58};
constexpr int kMaterial[9] = {74, 73, 72, 71, 70, 69, 68, 67, 66};
// M_PLOT picks which of the three absorption results is drawn; M_YMIN and M_YMAX set the vertical
// range of the graph M_GRAPH.
enum { M_V = 121, M_S = 120, M_SM = 119, M_PLOT = 123, M_YMIN = 3, M_YMAX = 4, M_GRAPH = 122 };

// ---- panel 111 (sub_panel_3): empirical ----
enum {
    // Lengths and absorption coefficients come first and are the inputs; the remaining numbers are
    // results and captions, some of which are dimmed according to the room's shape.
    E_LX = 17, E_LY = 5, E_LZ = 4, E_AX = 10, E_AY = 7, E_AZ = 6,
    E_V = 21, E_S = 20, E_SX = 19, E_SY = 16, E_SZ = 9, E_PX = 18, E_PY = 11, E_PZ = 8,
    E_FITZROY = 15, E_SQRT = 14, E_CBRT = 13, E_KUTTRUFF = 12, E_FORM = 29, E_FITZROY_CAPTION = 28,
    E_KUTTRUFF_CAPTION = 27,
};

// ---- panel 115 (sub_panel_4): octave bands ----
enum {
    // O_R is the distance from the source, one value for all bands. The room constants are in the
    // per-band list kOR, so the two are easily confused.
    O_Q = 50, O_R = 207, O_V = 208, O_S = 51, O_H = 62, O_FR = 49, O_FQ = 61,
    O_A = 65, O_B = 63, O_D = 64, O_X = 48,
};
// Same case order as kFlatBoxes and kLongBoxes, which lets both panels share the case variables
// and select_case.
constexpr int kOFlatBoxes[3] = {230, 228, 226};
constexpr int kOLongBoxes[4] = {219, 215, 213, 217};

constexpr const char* kRhoWarning = "The  ref. coef. cannot be greater than 1.0";

// Adds the correction for the present characteristic impedance of air to a typed sound power
// level. Level formulas here expect the corrected value; sabine_from_lp passes the correction
// separately instead, because it has to end with the uncorrected level the user sees.
double corrected(float lw) { return lw + room::impedance_correction(ambient.rho_c); }

// The control numbers are given in the order total, direct, reverberant. They are plain integers,
// so a swapped pair would compile and fill the wrong fields.
void show_levels(int p, const room::Levels& l, int lp, int ld, int lr) {
    show(p, lp, l.lp);
    show(p, ld, l.ld);
    show(p, lr, l.lr);
}

// The first ticked box wins and clears the others; with none ticked the case stays.
void select_case(int p, const int* boxes, int n, int& room_case) {
    for (int k = 0; k < n; ++k) {
        // Boxes are searched from case 1 up. If the boxes of cases 1 and 3 are both ticked, case 1
        // is taken and box 3 is cleared.
        if (read_i(p, boxes[k]) != 1) continue;
        room_case = k + 1;
        for (int j = 0; j < n; ++j)
            if (j != k) ui::set_value(p, boxes[j], 0);
        return;
    }
}

// The reverse of select_case: sets the boxes from a known case. The case callbacks call it before
// calculating, because select_case would otherwise pick the lowest ticked box; with case 1 still
// ticked, a click on case 3 would be lost.
void tick_case(int p, const int* boxes, int n, int room_case) {
    for (int k = 0; k < n; ++k) ui::set_value(p, boxes[k], k + 1 == room_case ? 1 : 0);
}

// ---- Sabine back-calculations (main panel) ----

// A room constant at the top of its field stands for a fully absorbing room (mean α = 1,
// R = S α / (1 - α) without end): it has no reverberant field, and the field shows nothing
// while it keeps a number a saved project can hold.
constexpr float kFullyAbsorbing = 9.99e29f;  // inside the field, which ends at 1e30
// Uses >= so that the stored mark, a larger number typed by the user and infinity are treated
// alike.
bool fully_absorbing(double room_constant) { return room_constant >= kFullyAbsorbing; }
// 4/R of the levels: 0 for a fully absorbing room.
double level_room_constant(double room_constant) {
    return fully_absorbing(room_constant) ? std::numeric_limits<double>::infinity() : room_constant;
}

// Writes the mark into the control and then blanks its display. A later read still finds 9.99e29,
// so the next calculation again takes the room as fully absorbing instead of reading an empty
// field.
void show_room_constant(int p, int control, double room_constant) {
    if (fully_absorbing(room_constant)) {
        ui::set_value(p, control, kFullyAbsorbing);
        show_none(p, control);
    } else {
        show(p, control, room_constant);
    }
}

// The values a back-calculation would write: all of them fit their fields, or the one
// refusal and nothing written.
struct Derived {
    // One result on its way to the panel: the control that will receive it and the value it would
    // get.
    int control;
    double value;
};
// Returns true when a value was refused, the opposite sense of the sabine_from functions that call
// it. It must run before the first show, since it cannot undo writes; it stops at the first
// misfit, so the user gets one message. The typed control is passed along so that fits_field knows
// which input led to the result.
bool writes_refused(int p, int typed, std::initializer_list<Derived> values) {
    for (const Derived& d : values)
        if (std::string why = fits_field(p, typed, d.control, d.value); !why.empty()) {
            ui::unreasonable_input(why);
            return true;
        }
    return false;
}

// The mean coefficient of a reverberation time: above 1 (a time shorter than that of a
// fully absorbing room) is refused; 1 within the rounding of the fields is 1.
bool alpha_of_t60(const std::string& name, double V, double S, double t, double& alpha) {
    // The name is joined directly to "T60" in the message, so it is either empty or begins with a
    // space, as in " 63 Hz". On refusal alpha has already been set to a value above 1, so a caller
    // must not use it after false.
    alpha = room::alpha_from_t60(V, S, ambient.c_air, t);
    // The margin absorbs rounding when a T60 shown for α = 1 is read back: 1.0000005 passes and
    // becomes exactly 1 below, while 1.001 is refused.
    if (alpha > 1.0 + 1e-6) {
        // The limit in the message is the T60 of the same volume and surface at α = 1, so entering
        // a little more than that time is accepted.
        ui::unreasonable_input("The reverberation time T60" + name + " must be at least " +
                               input_check::number(room::t60_from_alpha(V, S, ambient.c_air, 1.0)) +
                               " s, that of a fully absorbing room (mean absorption coefficient 1).");
        return false;
    }
    alpha = std::min(alpha, 1.0);
    return true;
}

// Guards the division by 1 - α. With S = 100 m2, α = 0.2 gives R = 20 / 0.8 = 25 m2; α = 1 has no
// finite R and gives the mark instead.
double room_constant_of(double alpha, double S) {
    return alpha >= 1.0 ? kFullyAbsorbing : room::room_constant_from_alpha(alpha, S);
}

// Which values of the Sabine room the user typed: one of R, α and T60 (or Lr, from which
// all three follow), kept here, and one of Lw, Lp and Lr, given by each calculation. The
// others were computed and are shown blue, as the panel's note says, from the first
// calculation of a freshly opened panel on.
int sabine_room_typed = S_ROOM, sabine_coloured_panel = 0;

// `room_typed` 0 keeps the room's typed value.
void sabine_typed(int room_typed, int level_typed) {
    // Sets the colours of the six Sabine controls from what was typed. It computes nothing, so it
    // belongs after the values have been written.
    int p = calculator_panel;
    // A different panel handle means the panel was opened anew, so the remembered choice falls
    // back to R.
    if (p != sabine_coloured_panel) {
        sabine_coloured_panel = p;
        sabine_room_typed = S_ROOM;
    }
    if (room_typed) sabine_room_typed = room_typed;
    // After a typed Lr the remembered control is S_LR, which matches none of these three, so R, α
    // and T60 are all shown as computed.
    for (int c : {S_ROOM, S_ALPHA, S_T60}) show_computed(p, c, c != sabine_room_typed);
    // With Lw typed, Lp and Lr are blue. With Lp typed, Lw and Lr are blue. With Lr typed, Lp is
    // blue and Lw stays an input, because the back-calculation from Lr uses it.
    show_computed(p, S_LW, level_typed == S_LP);
    show_computed(p, S_LP, level_typed != S_LP);
    show_computed(p, S_LR, level_typed != S_LR);
}

// Derives α and T60 from a typed R. Like the other back-calculations it returns false when a
// result was refused, in which case no control has been written.
bool sabine_from_r() {
    int p = calculator_panel;
    double R = read_f(p, S_ROOM), V = read_f(p, S_V), S = read_f(p, S_S);
    // The mark is not a real room constant, so it is mapped straight to α = 1. Otherwise R = S α /
    // (1 - α) is solved for α: R = 25 and S = 100 give 25 / 125 = 0.2.
    double a = fully_absorbing(R) ? 1.0 : room::alpha_from_room_constant(R, S);
    double t = room::t60_from_alpha(V, S, ambient.c_air, a);
    if (writes_refused(p, S_ROOM, {{S_ALPHA, a}, {S_T60, t}})) return false;
    show(p, S_ALPHA, a);
    show(p, S_T60, t);
    return true;
}

// Derives R and T60 from a typed α. R goes through room_constant_of and show_room_constant, so α =
// 1 leaves the R field blank rather than dividing by zero.
bool sabine_from_alpha() {
    int p = calculator_panel;
    double a = read_f(p, S_ALPHA), V = read_f(p, S_V), S = read_f(p, S_S);
    double R = room_constant_of(a, S), t = room::t60_from_alpha(V, S, ambient.c_air, a);
    if (writes_refused(p, S_ALPHA, {{S_ROOM, R}, {S_T60, t}})) return false;
    show_room_constant(p, S_ROOM, R);
    show(p, S_T60, t);
    return true;
}

// Derives α first and R from it. A time too short for the room is refused by alpha_of_t60 with its
// own message, before the field test is reached.
bool sabine_from_t60() {
    int p = calculator_panel;
    double t = read_f(p, S_T60), V = read_f(p, S_V), S = read_f(p, S_S), a = 0;
    if (!alpha_of_t60("", V, S, t, a)) return false;
    double R = room_constant_of(a, S);
    if (writes_refused(p, S_T60, {{S_ALPHA, a}, {S_ROOM, R}})) return false;
    show(p, S_ALPHA, a);
    show_room_constant(p, S_ROOM, R);
    return true;
}

// Solves for the power level that gives the typed Lp and leaves R, α and T60 alone. A marked R
// enters as infinity, so the whole of Lp is then explained by the direct field.
bool sabine_from_lp() {
    int p = calculator_panel;
    double corr = room::impedance_correction(ambient.rho_c);
    double lw = room::lw_from_lp(read_f(p, S_LP), read_f(p, S_Q), read_f(p, S_R),
                                 level_room_constant(read_f(p, S_ROOM)), corr);
    if (writes_refused(p, S_LP, {{S_LW, lw}})) return false;
    show(p, S_LW, lw);
    return true;
}

// Takes Lw as given and finds the room constant that yields the typed reverberant level; α, T60
// and the other levels follow from that R. It writes the levels itself, so its callback does not
// run room_sabine afterwards.
bool sabine_from_lr() {
    int p = calculator_panel;
    double lw = corrected(read_f(p, S_LW)), V = read_f(p, S_V), S = read_f(p, S_S);
    double R = room::room_constant_from_lr(read_f(p, S_LR), lw);
    double a = room::alpha_from_room_constant(R, S);
    double t = room::t60_from_alpha(V, S, ambient.c_air, a);
    room::Levels l = room::sabine_levels(lw, read_f(p, S_Q), read_f(p, S_R), R);
    // A level gives a finite room constant: the top of the field is not one.
    double shown_R = fully_absorbing(R) ? std::numeric_limits<double>::infinity() : R;
    // The test receives infinity in place of an R that reached the mark, since the mark itself
    // would fit the field and be taken for a fully absorbing room.
    if (writes_refused(p, S_LR, {{S_ROOM, shown_R}, {S_ALPHA, a}, {S_T60, t}, {S_LP, l.lp}})) return false;
    show(p, S_ROOM, R);
    show(p, S_ALPHA, a);
    show(p, S_T60, t);
    show(p, S_LP, l.lp);
    show(p, S_LD, l.ld);
    return true;
}

// ---- octave-band Sabine room ----

// Each band derives its values; a band whose values do not fit refuses them all.
template <class F> void each_band_sabine(F derive) {
    // Calls derive twice for each band: first with check true, when it must test and write
    // nothing, then with check false, when it writes. If the 8 kHz band is refused, the 31.5 Hz
    // band has therefore not been changed either.
    int p = sub_panel_4;
    double V = read_f(p, O_V), S = read_f(p, O_S);
    for (int i = 0; i < 9; ++i)
        if (!derive(p, i, V, S, true)) return;
    // Reached after the nine bands have passed, so the return value is no longer needed.
    for (int i = 0; i < 9; ++i) derive(p, i, V, S, false);
    // The levels depend on the room constants just written, so they are computed last.
    room_sabine_octave();
}

// ---- plots of the measurement ----

void record_measurement(int p) {
    // Draws whatever res_oct holds, so the caller has to fill it first. The limits of the vertical
    // axis come from the panel and not from the data.
    record_octave_curve(p, M_GRAPH, res_oct);
    ui::set_axis(p, M_GRAPH, ui::Axis::Y, read_f(p, M_YMIN), read_f(p, M_YMAX), false);
}

}  // namespace

// ---- reverberation ---------------------------------------------------------------------------

float room_air_absorption(float f) {
    // Besides returning the absorption, this refreshes the humidity, temperature and pressure of
    // the shared ambient record from the constants panel, so other readers of that record see the
    // new values too.
    ambient.rel_humidity = read_f(constants_panel, 11);
    ambient.temp_c = read_f(constants_panel, 12);
    ambient.pressure_pa = read_f(constants_panel, 9);
    return static_cast<float>(air_absorption_equation(ambient.pressure_pa, ambient.temp_c, ambient.rel_humidity, f));
}

// Collects areas and coefficients of the surfaces and passes them to the core, which returns the
// area, the mean coefficients and the reverberation times together. Surfaces are matched by index,
// so kArea and kAlpha must list them in the same order.
void room_transient() {
    int p = calculator_panel;
    float area[room::kSurfaces], alpha[room::kSurfaces];
    for (int i = 0; i < room::kSurfaces; ++i) {
        area[i] = read_f(p, kArea[i]);
        alpha[i] = read_f(p, kAlpha[i]);
    }
    float V = read_f(p, R_VOLUME);
    bool air = read_i(p, R_AIR) == 1;
    // The three air controls are live just when the air box is ticked.
    for (int c : {R_AIR_F, R_AIR_AREA, R_AIR_TERM}) dim(p, c, !air);
    // Stays zero without air absorption, so the core gets a neutral term. The air term field is
    // not rewritten in that case and keeps its last number, dimmed.
    double a_air = 0;
    if (air) {
        // The coefficient at the chosen frequency is combined with the volume and the air surface
        // area, giving a term the core can add to the surface absorption.
        a_air = room::air_term(room_air_absorption(read_f(p, R_AIR_F)), V, read_f(p, R_AIR_AREA));
        show(p, R_AIR_TERM, a_air);
    }
    room::Reverberation r = room::reverberation(area, alpha, V, ambient.c_air, a_air);
    show(p, R_S, r.area);
    show(p, R_MEAN_S, r.mean_sabine);
    show(p, R_MEAN_E, r.mean_eyring);
    show(p, R_MEAN_M, r.mean_millington);
    show(p, R_ALPHA_K, r.alpha_kuttruff);
    show(p, R_T_S, r.t_sabine);
    show(p, R_T_E, r.t_eyring);
    show(p, R_T_M, r.t_millington);
    show(p, R_T_K, r.t_kuttruff);
}

// ---- Sabine room -----------------------------------------------------------------------------

void room_sabine() {
    // The forward calculation from Lw and R to the three levels. It is also the second half of the
    // back-calculations that go through sabine_back, which change R or Lw and then need the levels
    // renewed.
    int p = calculator_panel;
    double R = read_f(p, S_ROOM);
    room::Levels l = room::sabine_levels(corrected(read_f(p, S_LW)), read_f(p, S_Q), read_f(p, S_R),
                                         level_room_constant(R));
    show_levels(p, l, S_LP, S_LD, S_LR);
    // Writes back the R that was read, so a typed value at or above the mark is stored as the mark
    // and blanked.
    show_room_constant(p, S_ROOM, R);
    // The levels now follow from Lw and R.
    sabine_typed(sabine_room_typed == S_LR ? S_ROOM : 0, S_LW);
}

// ---- flat and long rooms ---------------------------------------------------------------------

void flat_room_abc() {
    // The inputs are read before the case is settled; q is read in each case, although its control
    // is live in case 3 alone.
    int p = calculator_panel;
    float A = read_f(p, F_A), B = read_f(p, F_B), h = read_f(p, F_H), r = read_f(p, F_R), q = read_f(p, F_Q);
    double lw = corrected(read_f(p, F_LW));
    // Must come before the dimming and the energy calculation, as both use flat_room_case.
    select_case(p, kFlatBoxes, 3, flat_room_case);
    dim(p, F_Q, flat_room_case != 3);
    // Direct energy of a source radiating equally in all directions, spread over a sphere of
    // radius r: r = 2 m gives 1 / 50.27 = 0.0199. The rule that r is positive keeps this finite.
    double direct = 1.0 / (4.0 * 3.14159265358979323846 * r * r);
    // The reflected part depends on the case; room::levels then turns direct and reflected energy
    // into the three levels.
    double e = room::flat_room_energy(flat_room_case, A, B, h, r, q);
    show_levels(p, room::levels(lw, direct, e), F_LP, F_LD, F_LR);
}

// Computes the levels along a long room at distance x. The choice of case decides which
// cross-section sizes are live, a and b or d.
void long_room_abcd() {
    int p = calculator_panel;
    float rho = read_f(p, L_RHO), a = read_f(p, L_A), b = read_f(p, L_B), d = read_f(p, L_D), x = read_f(p, L_X);
    // The coefficient is limited here and the limit is written back, so the field shows what was
    // really used. The octave version leaves the typed number in place.
    if (rho > room::kMaxLongRho) {
        ui::message_popup("Warning", kRhoWarning);
        rho = static_cast<float>(room::kMaxLongRho);
        ui::set_value(p, L_RHO, rho);
    }
    double lw = corrected(read_f(p, L_LW));
    // Sets the controls as cases 1 to 3 need them; the block for case 4 then reverses this.
    // Starting from a fixed state brings a and b back when the user leaves case 4.
    dim(p, L_D, true);
    dim(p, L_A, false);
    dim(p, L_B, false);
    select_case(p, kLongBoxes, 4, long_room_case);
    if (long_room_case == 4) {
        dim(p, L_D, false);
        dim(p, L_A, true);
        dim(p, L_B, true);
    }
    // All four sizes are passed whatever the case; the case number tells the core which formula to
    // apply.
    room::LongTerms t = room::long_room_terms(long_room_case, rho, a, b, d, x);
    show_levels(p, room::levels(lw, t.direct, t.reflected), L_LP, L_LD, L_LR);
}

// Runs the four calculations of the main panel, each from its own controls, for the calculator's
// run.
void sound_in_room() {
    room_transient();
    room_sabine();
    flat_room_abc();
    long_room_abcd();
}

// ---- octave bands ----------------------------------------------------------------------------

void room_sabine_octave() {
    // Computes levels from the band values of Lw and R with a common Q and distance. The
    // back-calculations by band end here, and it can also run by itself when just a level changes.
    int p = sub_panel_4;
    float q = read_f(p, O_Q), r = read_f(p, O_R);
    for (int i = 0; i < 9; ++i) {
        double R = read_f(p, kOR[i]);
        // A band marked as fully absorbing gets an infinite R and so has no reverberant part; the
        // other bands are not affected.
        room::Levels l = room::sabine_levels(corrected(read_f(p, kOSLw[i])), q, r, level_room_constant(R));
        show_levels(p, l, kOSLp[i], kOSLd[i], kOSLr[i]);
        show_room_constant(p, kOR[i], R);
    }
}

void room_sabine_octave_r() {
    // The lambda is run in a testing pass and a writing pass and computes its values afresh in
    // both. That gives the same result because the controls it reads change only by being written
    // back as they were.
    each_band_sabine([](int p, int i, double V, double S, bool check) {
        double R = read_f(p, kOR[i]);
        double a = fully_absorbing(R) ? 1.0 : room::alpha_from_room_constant(R, S);
        double t = room::t60_from_alpha(V, S, ambient.c_air, a);
        // Returns before the writes below, as each_band_sabine requires of a testing pass.
        if (check) return !writes_refused(p, kOR[i], {{kOAlpha[i], a}, {kOT60[i], t}});
        // R is the input here, but is written again so that a band at the mark is blanked.
        show_room_constant(p, kOR[i], R);
        show(p, kOAlpha[i], a);
        show(p, kOT60[i], t);
        return true;
    });
}

// Takes the mean coefficient of each band as given and writes R and T60. α = 1 in one band blanks
// that band's R, and the levels are renewed when the writing pass ends.
void room_sabine_octave_a() {
    each_band_sabine([](int p, int i, double V, double S, bool check) {
        double a = read_f(p, kOAlpha[i]);
        double R = room_constant_of(a, S), t = room::t60_from_alpha(V, S, ambient.c_air, a);
        if (check) return !writes_refused(p, kOAlpha[i], {{kOR[i], R}, {kOT60[i], t}});
        show_room_constant(p, kOR[i], R);
        show(p, kOT60[i], t);
        return true;
    });
}

void room_sabine_octave_t() {
    each_band_sabine([](int p, int i, double V, double S, bool check) {
        double a = 0;
        // The leading space separates the band from "T60" in the refusal message, as in "T60 63
        // Hz". The order must be that of the control lists.
        static const char* const kBand[9] = {" 31.5 Hz", " 63 Hz", " 125 Hz", " 250 Hz", " 500 Hz",
                                             " 1 kHz",   " 2 kHz", " 4 kHz",   " 8 kHz"};
        // Runs in both passes, but a time that is too short already stops the testing pass, so the
        // message appears once and the writing pass finds acceptable values.
        if (!alpha_of_t60(kBand[i], V, S, read_f(p, kOT60[i]), a)) return false;
        double R = room_constant_of(a, S);
        if (check) return !writes_refused(p, kOT60[i], {{kOAlpha[i], a}, {kOR[i], R}});
        show(p, kOAlpha[i], a);
        show_room_constant(p, kOR[i], R);
        return true;
    });
}

// As flat_room_abc, with the reflection coefficients and Lw taken band by band while height,
// distance and fittings quantity are common to the bands.
void flat_room_abc_octave() {
    int p = sub_panel_4;
    float h = read_f(p, O_H), r = read_f(p, O_FR), q = read_f(p, O_FQ);
    select_case(p, kOFlatBoxes, 3, flat_room_case);
    dim(p, O_FQ, flat_room_case != 3);
    // Depends on the distance alone, so it is computed once outside the loop; differences between
    // bands come from the reflected energy and Lw.
    double direct = 1.0 / (4.0 * 3.14159265358979323846 * r * r);
    for (int i = 0; i < 9; ++i) {
        double e = room::flat_room_energy(flat_room_case, read_f(p, kOFA[i]), read_f(p, kOFB[i]), h, r, q);
        show_levels(p, room::levels(corrected(read_f(p, kOFLw[i])), direct, e), kOFLp[i], kOFLd[i], kOFLr[i]);
    }
}

// As long_room_abcd by band: the sizes and the distance are common, the wall reflection
// coefficient and Lw differ from band to band.
void long_room_abcd_octave() {
    int p = sub_panel_4;
    float a = read_f(p, O_A), b = read_f(p, O_B), d = read_f(p, O_D), x = read_f(p, O_X);
    dim(p, O_D, true);
    dim(p, O_A, false);
    dim(p, O_B, false);
    select_case(p, kOLongBoxes, 4, long_room_case);
    if (read_i(p, kOLongBoxes[3]) == 1) {
        dim(p, O_D, false);
        dim(p, O_A, true);
        dim(p, O_B, true);
    }
    for (int i = 0; i < 9; ++i) {
        float rho = read_f(p, kOLRho[i]);
        if (rho > room::kMaxLongRho) {
            // The band computes with the limit; its control keeps what was typed.
            ui::message_popup("Warning", kRhoWarning);
            // Changes the local copy alone, so a project saved afterwards still holds the typed
            // coefficient.
            rho = static_cast<float>(room::kMaxLongRho);
        }
        room::LongTerms t = room::long_room_terms(long_room_case, rho, a, b, d, x);
        show_levels(p, room::levels(corrected(read_f(p, kOLLw[i])), t.direct, t.reflected), kOLLp[i], kOLLd[i],
                    kOLLr[i]);
    }
}

// The Sabine part starts from the room constants, so R is taken as the input and α, T60 and the
// levels are derived from it. If a band is refused, the Sabine levels on the panel are left as
// they were.
void sound_in_room_oct() {
    flat_room_abc_octave();
    room_sabine_octave_r();
    long_room_abcd_octave();
}

// ---- measurement and empirical panels --------------------------------------------------------

void T60_lab_oct() {
    // Finds the absorption of a sample in three ways: two from the reverberation times without and
    // with the sample, one from the power level and the sound pressure levels without and with it.
    // The three are computed whichever is plotted.
    int p = sub_panel_2;
    double V = read_f(p, M_V), S = read_f(p, M_S), Sm = read_f(p, M_SM), c = ambient.c_air;
    float exact[9], standard[9], level[9];
    for (int i = 0; i < 9; ++i) {
        double t_old = read_f(p, kTOld[i]), t_new = read_f(p, kTNew[i]);
        exact[i] = static_cast<float>(room::absorption_exact(V, S, Sm, c, t_old, t_new));
        standard[i] = static_cast<float>(room::absorption_standard(V, S, Sm, c, t_old, t_new));
        // This method does not use the times or the volume. It also yields the mean coefficients
        // of the room before and after, which are shown beside the sample's own.
        room::LevelMethod m = room::absorption_level_method(S, Sm, read_f(p, kMLw[i]), read_f(p, kLpOld[i]),
                                                            read_f(p, kLpNew[i]));
        level[i] = static_cast<float>(m.alpha);
        show(p, kExact[i], exact[i]);
        show(p, kStandard[i], standard[i]);
        show(p, kMeanOld[i], m.mean_old);
        show(p, kMeanNew[i], m.mean_new);
        show(p, kMaterial[i], m.alpha);
    }
    int which = read_i(p, M_PLOT);
    // Item 0 plots the exact result, 1 the standard one and 2 the level method. With another item
    // res_oct is not touched, and the curve is recorded from what it already holds.
    const float* chosen = which == 0 ? exact : which == 1 ? standard : which == 2 ? level : nullptr;
    if (chosen)
        for (int i = 0; i < 9; ++i) res_oct[i] = chosen[i];
    // Comes after the copy, because record_measurement draws from res_oct.
    record_measurement(p);
}

// Reads three lengths and the coefficients that go with them, lets the core classify the room's
// shape, and shows the results of the different formulas side by side.
void T60_empirical() {
    int p = sub_panel_3;
    room::Empirical e = room::empirical(read_f(p, E_LX), read_f(p, E_LY), read_f(p, E_LZ), read_f(p, E_AX),
                                        read_f(p, E_AY), read_f(p, E_AZ));
    // A room that is neither long nor flat has the Fitzroy and Kuttruff results live. For a long
    // or flat room these are dimmed and the square-root result and its caption become live
    // instead.
    bool special = e.shape != room::NEITHER;
    dim(p, E_SQRT, !special);
    dim(p, E_FORM, !special);
    for (int c : {E_FITZROY, E_KUTTRUFF, E_FITZROY_CAPTION, E_KUTTRUFF_CAPTION}) dim(p, c, special);
    // The caption names the shape and is changed for long and flat rooms alone; for other rooms it
    // is dimmed and its old text does not matter.
    if (e.shape == room::LONG) ui::set_value(p, E_FORM, "Neubauer equation for long rooms (Eq. 7.64)");
    if (e.shape == room::FLAT) ui::set_value(p, E_FORM, "Neubauer equation for flat rooms (Eq. 7.64)");
    show(p, E_V, e.volume);
    show(p, E_S, e.area);
    show(p, E_SX, e.sx);
    show(p, E_SY, e.sy);
    show(p, E_SZ, e.sz);
    show(p, E_PX, e.px);
    show(p, E_PY, e.py);
    show(p, E_PZ, e.pz);
    // Each formula's result is written, dimmed or not, so a field that becomes live after a change
    // of shape already has a current number.
    show(p, E_FITZROY, e.fitzroy);
    show(p, E_SQRT, e.square_root);
    show(p, E_CBRT, e.cube_root);
    show(p, E_KUTTRUFF, e.kuttruff);
}

// ---- callbacks -------------------------------------------------------------------------------

namespace {

// Turns a calculation without arguments into a control callback. Passing the function as a
// template argument gives each calculation its own callback with the required signature; events
// other than a commit are ignored.
template <void (*F)()> int on_commit(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) F();
    return 0;
}

// Shared path of the back-calculations from R, α, T60 and Lp: derive, renew the levels, then set
// the colours. RoomTyped is 0 for Lp, as that leaves the typed room value as it was.
template <bool (*Derive)(), int RoomTyped, int LevelTyped> int sabine_back(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    // A refused back-calculation wrote nothing, and the colours of what was typed stay.
    if (!Derive()) return 0;
    // Must follow Derive, since it reads the R or Lw that Derive has just written.
    room_sabine();
    // room_sabine has just coloured the panel as if Lw had been typed, so this call has to come
    // after it. For a typed Lp it turns Lp back into an input and marks Lw as computed.
    sabine_typed(RoomTyped, LevelTyped);
    return 0;
}

// Stands apart from sabine_back because sabine_from_lr already writes the levels. Running
// room_sabine here would replace the typed Lr with a recomputed one and colour it as a result.
int Room_sabine_spl_r(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    if (sabine_from_lr()) sabine_typed(S_LR, S_LR);
    return 0;
}

// One callback for each case box. Clicking a box selects its case whatever its new state is, so
// clicking a ticked box does not leave the group without a choice.
template <int Case> int Flat_case_x(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    flat_room_case = Case;
    // Needed before flat_room_abc, which reads the case back from the boxes.
    tick_case(panel, kFlatBoxes, 3, Case);
    dim(panel, F_Q, Case != 3);
    flat_room_abc();
    return 0;
}

// The long-room counterpart, with the boxes again set before the calculation. The dimming is left
// to long_room_abcd.
template <int Case> int Long_case_x(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    long_room_case = Case;
    tick_case(panel, kLongBoxes, 4, Case);
    long_room_abcd();
    return 0;
}

// Works on the octave panel's boxes but sets the same flat_room_case; the boxes on the main panel
// are not changed.
template <int Case> int Flat_case_octave_x(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    flat_room_case = Case;
    tick_case(panel, kOFlatBoxes, 3, Case);
    dim(panel, O_FQ, Case != 3);
    flat_room_abc_octave();
    return 0;
}

// Sets the shared long_room_case and the octave panel's four boxes, then recomputes the nine
// bands.
template <int Case> int Long_case_octave_x(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    long_room_case = Case;
    tick_case(panel, kOLongBoxes, 4, Case);
    long_room_abcd_octave();
    return 0;
}

// Takes the address of the panel variable, because the handle is known only at run time while the
// address is a constant a template can use. The panel is displayed first and then filled.
template <int* Slot, void (*F)()> int show_and_run(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::display_panel(*Slot);
    F();
    return 0;
}

// A commit on the graph reads its cursor; a double click copies the figure to the clipboard and
// says so. Other events do nothing.
int Graph_T60(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        read_cursor();
    } else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) {
        ui::view().copy_to_clipboard(panel, control);
        ui::message_popup("QEX prompting",
                          "The figure has been put in clipboard of Windows and you can paste it into other applications");
    }
    return 0;
}

// Accepts any event and does nothing, so the help names below still have a callback to be
// registered with.
int help_placeholder(int, int, int, void*, int, int) { return 0; }

// The calculator's complete run, covering the main, octave, measurement and empirical panels.
void run_room() {
    sound_in_room();
    sound_in_room_oct();
    // The two reverberation pages show results of their inputs, open or not.
    T60_lab_oct();
    T60_empirical();
}

// ---- values no room, surface or measurement can have ----------------------------------------
using input_check::positive;
// Groups let a callback test just the inputs it uses. R, α and T60 of the Sabine room have a group
// each: when α is typed, R and T60 are about to be overwritten, so their old values must not block
// the calculation.
enum Group { G_TRANSIENT, G_SAB, G_SAB_R, G_SAB_A, G_SAB_T, G_FLAT, G_LONG, G_RT_LAB, G_FITZROY,
             G_OCT, G_OCT_R, G_OCT_A, G_OCT_T, G_FLAT_OCT, G_LONG_OCT };
// Each row names a panel variable by address, a control, a group and a test that carries the
// wording of its message. The address is stored because the handle can change while the table is
// constant. Areas may be zero, which leaves a surface out of the sum, but coefficients that a
// reverberation time is divided by must be above zero.
const input_rules::Rule kRules[] = {
    {&calculator_panel, 24, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 1", " m2"); }},
    {&calculator_panel, 18, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 1"); }},
    {&calculator_panel, 25, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 2", " m2"); }},
    {&calculator_panel, 19, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 2"); }},
    {&calculator_panel, 26, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 3", " m2"); }},
    {&calculator_panel, 20, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 3"); }},
    {&calculator_panel, 27, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 4", " m2"); }},
    {&calculator_panel, 21, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 4"); }},
    {&calculator_panel, 28, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 5", " m2"); }},
    {&calculator_panel, 22, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 5"); }},
    {&calculator_panel, 29, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 6", " m2"); }},
    {&calculator_panel, 23, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 6"); }},
    {&calculator_panel, 12, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 7", " m2"); }},
    {&calculator_panel, 6, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 7"); }},
    {&calculator_panel, 13, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 8", " m2"); }},
    {&calculator_panel, 7, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 8"); }},
    {&calculator_panel, 14, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 9", " m2"); }},
    {&calculator_panel, 8, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 9"); }},
    {&calculator_panel, 15, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 10", " m2"); }},
    {&calculator_panel, 9, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 10"); }},
    {&calculator_panel, 16, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 11", " m2"); }},
    {&calculator_panel, 10, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 11"); }},
    {&calculator_panel, 17, G_TRANSIENT, [](double v) { return input_check::not_negative(v, "The area of surface 12", " m2"); }},
    {&calculator_panel, 11, G_TRANSIENT, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 12"); }},
    {&calculator_panel, 71, G_TRANSIENT, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&calculator_panel, 69, G_TRANSIENT, [](double v) { return positive(v, "The air absorption frequency", " Hz"); }},
    {&calculator_panel, 70, G_TRANSIENT, [](double v) { return positive(v, "The air absorption surface area", " m2"); }},
    {&calculator_panel, 35, G_SAB, [](double v) { return positive(v, "The directivity factor Q", ""); }},
    {&calculator_panel, 61, G_SAB, [](double v) { return positive(v, "The distance r", " m"); }},
    {&calculator_panel, 63, G_SAB, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&calculator_panel, 36, G_SAB, [](double v) { return positive(v, "The room surface S", " m2"); }},
    {&calculator_panel, 62, G_SAB_R, [](double v) { return positive(v, "The room constant R", " m2"); }},
    {&calculator_panel, 48, G_SAB_A, [](double v) { return input_check::above_zero_up_to_one(v, "The mean absorption coefficient"); }},
    {&calculator_panel, 37, G_SAB_T, [](double v) { return positive(v, "The reverberation time T60", " s"); }},
    {&calculator_panel, 47, G_FLAT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient"); }},
    {&calculator_panel, 38, G_FLAT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient"); }},
    {&calculator_panel, 42, G_FLAT, [](double v) { return positive(v, "The room height h", " m"); }},
    {&calculator_panel, 40, G_FLAT, [](double v) { return positive(v, "The distance r", " m"); }},
    {&calculator_panel, 41, G_FLAT, [](double v) { return input_check::not_negative(v, "The fittings quantity q", ""); }},
    {&calculator_panel, 46, G_LONG, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient"); }},
    {&calculator_panel, 45, G_LONG, [](double v) { return positive(v, "The width a", " m"); }},
    {&calculator_panel, 43, G_LONG, [](double v) { return positive(v, "The height b", " m"); }},
    {&calculator_panel, 44, G_LONG, [](double v) { return positive(v, "The size d", " m"); }},
    {&calculator_panel, 39, G_LONG, [](double v) { return positive(v, "The distance x", " m"); }},
    {&sub_panel_2, 121, G_RT_LAB, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&sub_panel_2, 120, G_RT_LAB, [](double v) { return positive(v, "The room surface S", " m2"); }},
    {&sub_panel_2, 119, G_RT_LAB, [](double v) { return positive(v, "The sample area Sm", " m2"); }},
    {&sub_panel_2, 118, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 31.5 Hz", " s"); }},
    {&sub_panel_2, 103, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 31.5 Hz", " s"); }},
    {&sub_panel_2, 117, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 63 Hz", " s"); }},
    {&sub_panel_2, 15, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 63 Hz", " s"); }},
    {&sub_panel_2, 116, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 125 Hz", " s"); }},
    {&sub_panel_2, 14, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 125 Hz", " s"); }},
    {&sub_panel_2, 109, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 250 Hz", " s"); }},
    {&sub_panel_2, 11, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 250 Hz", " s"); }},
    {&sub_panel_2, 108, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 500 Hz", " s"); }},
    {&sub_panel_2, 10, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 500 Hz", " s"); }},
    {&sub_panel_2, 107, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 1 kHz", " s"); }},
    {&sub_panel_2, 9, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 1 kHz", " s"); }},
    {&sub_panel_2, 106, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 2 kHz", " s"); }},
    {&sub_panel_2, 8, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 2 kHz", " s"); }},
    {&sub_panel_2, 105, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 4 kHz", " s"); }},
    {&sub_panel_2, 7, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 4 kHz", " s"); }},
    {&sub_panel_2, 104, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 empty 8 kHz", " s"); }},
    {&sub_panel_2, 6, G_RT_LAB, [](double v) { return positive(v, "The reverberation time T60 with sample 8 kHz", " s"); }},
    {&sub_panel_3, 17, G_FITZROY, [](double v) { return positive(v, "The length Lx", " m"); }},
    {&sub_panel_3, 5, G_FITZROY, [](double v) { return positive(v, "The width Ly", " m"); }},
    {&sub_panel_3, 4, G_FITZROY, [](double v) { return positive(v, "The height Lz", " m"); }},
    {&sub_panel_3, 10, G_FITZROY, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient αx"); }},
    {&sub_panel_3, 7, G_FITZROY, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient αy"); }},
    {&sub_panel_3, 6, G_FITZROY, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient αz"); }},
    {&sub_panel_4, 208, G_OCT_R, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&sub_panel_4, 51, G_OCT_R, [](double v) { return positive(v, "The room surface S", " m2"); }},
    {&sub_panel_4, 50, G_OCT, [](double v) { return positive(v, "The directivity factor Q", ""); }},
    {&sub_panel_4, 207, G_OCT, [](double v) { return positive(v, "The distance r", " m"); }},
    {&sub_panel_4, 102, G_OCT_R, [](double v) { return positive(v, "The room constant at 31.5 Hz", " m2"); }},
    {&sub_panel_4, 101, G_OCT_R, [](double v) { return positive(v, "The room constant at 63 Hz", " m2"); }},
    {&sub_panel_4, 100, G_OCT_R, [](double v) { return positive(v, "The room constant at 125 Hz", " m2"); }},
    {&sub_panel_4, 99, G_OCT_R, [](double v) { return positive(v, "The room constant at 250 Hz", " m2"); }},
    {&sub_panel_4, 98, G_OCT_R, [](double v) { return positive(v, "The room constant at 500 Hz", " m2"); }},
    {&sub_panel_4, 97, G_OCT_R, [](double v) { return positive(v, "The room constant at 1 kHz", " m2"); }},
    {&sub_panel_4, 96, G_OCT_R, [](double v) { return positive(v, "The room constant at 2 kHz", " m2"); }},
    {&sub_panel_4, 95, G_OCT_R, [](double v) { return positive(v, "The room constant at 4 kHz", " m2"); }},
    {&sub_panel_4, 94, G_OCT_R, [](double v) { return positive(v, "The room constant at 8 kHz", " m2"); }},
    {&sub_panel_4, 113, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 31.5 Hz"); }},
    {&sub_panel_4, 112, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 63 Hz"); }},
    {&sub_panel_4, 111, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 125 Hz"); }},
    {&sub_panel_4, 110, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 250 Hz"); }},
    {&sub_panel_4, 109, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 500 Hz"); }},
    {&sub_panel_4, 108, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 1 kHz"); }},
    {&sub_panel_4, 107, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 2 kHz"); }},
    {&sub_panel_4, 106, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 4 kHz"); }},
    {&sub_panel_4, 105, G_OCT_A, [](double v) { return input_check::above_zero_up_to_one(v, "The absorption coefficient at 8 kHz"); }},
    {&sub_panel_4, 60, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 31.5 Hz", " s"); }},
    {&sub_panel_4, 59, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 63 Hz", " s"); }},
    {&sub_panel_4, 58, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 125 Hz", " s"); }},
    {&sub_panel_4, 57, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 250 Hz", " s"); }},
    {&sub_panel_4, 56, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 500 Hz", " s"); }},
    {&sub_panel_4, 55, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 1 kHz", " s"); }},
    {&sub_panel_4, 54, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 2 kHz", " s"); }},
    {&sub_panel_4, 53, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 4 kHz", " s"); }},
    {&sub_panel_4, 52, G_OCT_T, [](double v) { return positive(v, "The reverberation time T60 8 kHz", " s"); }},
    {&sub_panel_4, 62, G_FLAT_OCT, [](double v) { return positive(v, "The room height h", " m"); }},
    {&sub_panel_4, 49, G_FLAT_OCT, [](double v) { return positive(v, "The distance r", " m"); }},
    {&sub_panel_4, 61, G_FLAT_OCT, [](double v) { return input_check::not_negative(v, "The fittings quantity q", ""); }},
    {&sub_panel_4, 104, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 31.5 Hz"); }},
    {&sub_panel_4, 82, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 63 Hz"); }},
    {&sub_panel_4, 81, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 125 Hz"); }},
    {&sub_panel_4, 80, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 250 Hz"); }},
    {&sub_panel_4, 79, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 500 Hz"); }},
    {&sub_panel_4, 78, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 1 kHz"); }},
    {&sub_panel_4, 77, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 2 kHz"); }},
    {&sub_panel_4, 76, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 4 kHz"); }},
    {&sub_panel_4, 75, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The ceiling reflection coefficient at 8 kHz"); }},
    {&sub_panel_4, 74, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 31.5 Hz"); }},
    {&sub_panel_4, 73, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 63 Hz"); }},
    {&sub_panel_4, 72, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 125 Hz"); }},
    {&sub_panel_4, 71, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 250 Hz"); }},
    {&sub_panel_4, 70, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 500 Hz"); }},
    {&sub_panel_4, 69, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 1 kHz"); }},
    {&sub_panel_4, 68, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 2 kHz"); }},
    {&sub_panel_4, 67, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 4 kHz"); }},
    {&sub_panel_4, 66, G_FLAT_OCT, [](double v) { return input_check::between(v, 0, 1, "The floor reflection coefficient at 8 kHz"); }},
    {&sub_panel_4, 65, G_LONG_OCT, [](double v) { return positive(v, "The width a", " m"); }},
    {&sub_panel_4, 63, G_LONG_OCT, [](double v) { return positive(v, "The height b", " m"); }},
    {&sub_panel_4, 64, G_LONG_OCT, [](double v) { return positive(v, "The size d", " m"); }},
    {&sub_panel_4, 48, G_LONG_OCT, [](double v) { return positive(v, "The distance x", " m"); }},
    {&sub_panel_4, 103, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 31.5 Hz"); }},
    {&sub_panel_4, 93, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 63 Hz"); }},
    {&sub_panel_4, 92, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 125 Hz"); }},
    {&sub_panel_4, 91, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 250 Hz"); }},
    {&sub_panel_4, 90, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 500 Hz"); }},
    {&sub_panel_4, 86, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 1 kHz"); }},
    {&sub_panel_4, 85, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 2 kHz"); }},
    {&sub_panel_4, 84, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 4 kHz"); }},
    {&sub_panel_4, 83, G_LONG_OCT, [](double v) { return input_check::between(v, 0, 1, "The wall reflection coefficient at 8 kHz"); }},
};
// Puts the tests of one group in front of a callback and has the same signature as the callback,
// so it can be nested. checked<G_SAB, checked<G_SAB_R, F>> requires both the common Sabine inputs
// and R to pass.
template <int Group, int (*F)(int, int, int, void*, int, int)>
constexpr auto checked = input_rules::checked_group<kRules, Group, F>;

}  // namespace

// Registers the callbacks by name and gives calculator 32 its run function.
void register_rooms_room() {
    // Pairs a registered name with its callback.
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // The strings are the keys under which callbacks are registered, so their spelling matters as
    // it stands. Case boxes are listed without a rule group, and the forms that display a panel
    // are too.
    static const Named callbacks[] = {
        {"Room_transient", checked<G_TRANSIENT, on_commit<room_transient>>},
        {"Room_sabine", checked<G_SAB, on_commit<room_sabine>>},
        {"Room_sabine_r", checked<G_SAB, checked<G_SAB_R, sabine_back<sabine_from_r, S_ROOM, S_LW>>>},
        {"Room_sabine_a", checked<G_SAB, checked<G_SAB_A, sabine_back<sabine_from_alpha, S_ALPHA, S_LW>>>},
        {"Room_sabine_t", checked<G_SAB, checked<G_SAB_T, sabine_back<sabine_from_t60, S_T60, S_LW>>>},
        {"Room_sabine_spl", sabine_back<sabine_from_lp, 0, S_LP>},
        {"Room_sabine_spl_r", Room_sabine_spl_r},
        {"Flat_case", checked<G_FLAT, on_commit<flat_room_abc>>},
        {"Flat_case_a", Flat_case_x<1>},
        {"Flat_case_b", Flat_case_x<2>},
        {"Flat_case_c", Flat_case_x<3>},
        {"Long_case", checked<G_LONG, on_commit<long_room_abcd>>},
        {"Long_case_a", Long_case_x<1>},
        {"Long_case_b", Long_case_x<2>},
        {"Long_case_c", Long_case_x<3>},
        {"Long_case_d", Long_case_x<4>},
        {"Display_sub1", show_and_run<&sub_panel_2, T60_lab_oct>},
        {"RT60_calculation", checked<G_RT_LAB, on_commit<T60_lab_oct>>},
        {"Graph_T60", Graph_T60},
        {"Display_sub2", show_and_run<&sub_panel_3, T60_empirical>},
        {"RT60_Fitzroy", checked<G_FITZROY, on_commit<T60_empirical>>},
        {"Sound_in_room_oct", show_and_run<&sub_panel_4, sound_in_room_oct>},
        {"Room_sabine_octave", checked<G_OCT, checked<G_OCT_R, on_commit<room_sabine_octave>>>},
        {"Room_sabine_ocatve_r", checked<G_OCT, checked<G_OCT_R, on_commit<room_sabine_octave_r>>>},
        {"Room_sabine_octave_a", checked<G_OCT, checked<G_OCT_A, on_commit<room_sabine_octave_a>>>},
        {"Room_sabine_octave_t", checked<G_OCT, checked<G_OCT_T, on_commit<room_sabine_octave_t>>>},
        {"Flat_case_ocatve", checked<G_FLAT_OCT, on_commit<flat_room_abc_octave>>},
        {"Flat_case_ocatve_a", Flat_case_octave_x<1>},
        {"Flat_case_ocatve_b", Flat_case_octave_x<2>},
        {"Flat_case_ocatve_c", Flat_case_octave_x<3>},
        {"Long_case_ocatve", checked<G_LONG_OCT, on_commit<long_room_abcd_octave>>},
        {"Long_case_ocatve_a", Long_case_octave_x<1>},
        {"Long_case_ocatve_b", Long_case_octave_x<2>},
        {"Long_case_ocatve_c", Long_case_octave_x<3>},
        {"Long_case_ocatve_d", Long_case_octave_x<4>},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    // These names share the callback that does nothing.
    for (const char* n : {"Qex_m3_sm2_transient", "Qex_m3_sm2_sabine", "Qex_m3_sm2_steady", "Qex_m3_sm2_flat",
                          "Qex_m3_sm2_long", "Reverberation_help_display", "Fitzroy_Kuttruff_help_display"})
        ui::register_ctrl_callback(n, help_placeholder);
    // The entry is tested before use, and the run is wrapped so that kRules is applied to run_room
    // as well as to single controls.
    if (CalculatorEntry* e = calculator_entry(32)) e->run = input_rules::run_checked<kRules, run_room>;
}
