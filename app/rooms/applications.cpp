/*
 * Works out the room tools that share one panel: the reverberant noise reduction when absorption
 * changes, mean absorption and hall values, and optimum reverberation times. The panel is the
 * store: each tool reads its fields, calls the formulas in apps and room, and writes the answers
 * back, with res_oct also filled for the octave curve. Edits come through callbacks wrapped in the
 * checks of kRules, and run_applications consults the same table before it runs the tools
 * together. The noise reduction works both ways, from coefficients to room constants or back.
 */
#include "app/rooms/applications.h"
#include "app/rooms/applications_ids.h"

#include "app/rooms/core/apps_core.h"
#include "app/rooms/core/room_core.h"
#include "app/rooms/room.h"
#include "app/rooms/rooms_common.h"
#include "app/shell/core/bands.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "app/shell/input_rules.h"
#include "ui/ui.h"

#include <string>

#include <cmath>

using namespace rooms;
using namespace apps_ids;

namespace {

// Tool 1
enum { T_S1 = 141, T_A1 = 103, T_S2 = 99, T_A2 = 98, T_R1 = 142, T_R2 = 100, T_NR = 94 };
// Tool 2
enum { T_MEAN = 101, T_TOTAL = 102 };
// Tool 3
enum { T_QUANTITY = 154 };
// Tool 4
enum { T_AUD_AREA = 55, T_BARE_AREA = 54, T_MAT_AREA = 53, T_AUD_V = 96 };
// Tool 5
enum { T_OPT_V = 97, T_USE = 155, T_FI = 143, T_PERSONS = 104, T_TITLE = 220, T_AT_FI = 95, T_GRAPH = 156,
       T_YMIN = 3, T_YMAX = 4 };

// Of α and R the user types one, initial and final, overall and in each band; the other is
// computed and shown blue, as the panel's note says.
void reduction_colours(int p, bool r_typed) {
    for (int c : {T_A1, T_A2}) show_computed(p, c, r_typed);
    for (int c : {T_R1, T_R2}) show_computed(p, c, !r_typed);
    // The nine octave bands, 31.5 Hz to 8 kHz, follow the same direction as the overall values.
    for (int i = 0; i < 9; ++i) {
        show_computed(p, kInitialAlpha[i], r_typed);
        show_computed(p, kFinalAlpha[i], r_typed);
        show_computed(p, kInitialR[i], !r_typed);
        show_computed(p, kFinalR[i], !r_typed);
    }
}

// Repeats the overall calculation band by band with the same two surfaces. Whichever way it runs,
// r1 and r2 end up holding the room constants before and after, which is what the reduction at the
// end of the loop needs. The direction must match the one given to reduction_colours, or the panel
// would mark typed values as computed.
void octave_reductions(int p, bool inverse) {
    double s1 = read_f(p, T_S1), s2 = read_f(p, T_S2);
    for (int i = 0; i < 9; ++i) {
        double r1, r2;
        if (inverse) {
            // The constants are the input here and are not written back, so what the user typed
            // stays as it was.
            r1 = read_f(p, kInitialR[i]);
            r2 = read_f(p, kFinalR[i]);
            show(p, kInitialAlpha[i], room::alpha_from_room_constant(r1, s1));
            show(p, kFinalAlpha[i], room::alpha_from_room_constant(r2, s2));
        } else {
            // The initial coefficient goes with S1 and the final one with S2, as the surface
            // itself may change along with its lining.
            r1 = room::room_constant_from_alpha(read_f(p, kInitialAlpha[i]), s1);
            r2 = room::room_constant_from_alpha(read_f(p, kFinalAlpha[i]), s2);
            show(p, kInitialR[i], r1);
            show(p, kFinalR[i], r2);
        }
        show(p, kReduction[i], apps::reverberant_reduction(r1, r2));
    }
}

}  // namespace

// The forward calculation: the coefficients are the input, and the room constants, overall and in
// the bands, are overwritten with results. The overall figures come from their own two
// coefficients, not from the bands, so the two sets need not agree with each other.
void nr_reverb_control() {
    int p = calculator_panel;
    double r1 = room::room_constant_from_alpha(read_f(p, T_A1), read_f(p, T_S1));
    double r2 = room::room_constant_from_alpha(read_f(p, T_A2), read_f(p, T_S2));
    show(p, T_R1, r1);
    show(p, T_R2, r2);
    // Taken from r1 and r2 directly, not from the fields just written, so the display format of
    // those fields cannot affect the reduction.
    show(p, T_NR, apps::reverberant_reduction(r1, r2));
    octave_reductions(p, false);
    reduction_colours(p, false);
}

// The inverse calculation: the room constants are the input and the coefficients are overwritten.
// S1 and S2 are still needed, since a room constant gives a coefficient only for a known surface.
// A later run_applications goes the forward way again, starting from the coefficients left here
// and writing over the typed constants.
void nr_reverb_inverse() {
    int p = calculator_panel;
    double r1 = read_f(p, T_R1), r2 = read_f(p, T_R2);
    show(p, T_A1, room::alpha_from_room_constant(r1, read_f(p, T_S1)));
    show(p, T_A2, room::alpha_from_room_constant(r2, read_f(p, T_S2)));
    show(p, T_NR, apps::reverberant_reduction(r1, r2));
    // One call covers the bands as well, so editing a single room constant takes all of them as
    // typed and replaces the coefficients in every band.
    octave_reductions(p, true);
    reduction_colours(p, true);
}

// Holds three calculations that do not feed one another: the mean coefficient of twelve surfaces,
// the occupied values of a hall, and the reverberation times of an auditorium. All are redone on
// each call, whichever field was edited, so bad input for one concerns the others too; that is why
// their rules share the group G_TOOL.
void room_tools() {
    int p = calculator_panel;
    float area[12], alpha[12];
    for (int i = 0; i < 12; ++i) {
        // A row the user does not need can stay at an area of 0, which the rules for the surfaces
        // accept.
        area[i] = read_f(p, kArea[i]);
        alpha[i] = read_f(p, kAlpha[i]);
    }
    double total = 0;
    // The total comes back through the last argument of mean_coefficient, so it can be shown only
    // after this call.
    show(p, T_MEAN, apps::mean_coefficient(area, alpha, 12, total));
    show(p, T_TOTAL, total);

    int q = read_i(p, T_QUANTITY);
    // A quantity outside 0 to 2 leaves the occupied column as it was. The number read here is also
    // passed to occupied_value to select the quantity.
    if (q >= 0 && q <= 2)
        for (int b = 0; b < 6; ++b) show(p, kOccupied[b], apps::occupied_value(q, b, read_f(p, kUnoccupied[b])));

    double v = read_f(p, T_AUD_V);
    double sa = read_f(p, T_AUD_AREA), sb = read_f(p, T_BARE_AREA), sm = read_f(p, T_MAT_AREA);
    for (int i = 0; i < 8; ++i) {
        // The hall fields start one octave above the first centre in oct_centre, so i = 0 takes
        // oct_centre[1] and i = 7 takes oct_centre[8].
        double m = room_air_absorption(oct_centre[i + 1]);
        // Absorption area in m2, each surface times its own coefficient: 200 m2 of audience at
        // 0.8, 500 m2 bare at 0.05 and 100 m2 of material at 0.6 give 160 + 25 + 60 = 245 m2. The
        // absorption of the air is kept apart and passed on as m.
        double a = sa * read_f(p, kAudience[i]) + sb * read_f(p, kBare[i]) + sm * read_f(p, kMaterial[i]);
        // The speed of sound comes from the shared ambient state, so these times depend on more
        // than the fields of the panel.
        show(p, kAudT60[i], apps::auditorium_t60(v, ambient.c_air, a, m));
    }
}

// Takes the volume, the use chosen in the ring and, for an unoccupied room, the number of persons
// removed, and fills ten times. The same ten values then serve the table, the field for the
// frequency of interest and the curve.
void optimize_reverb_time() {
    int p = calculator_panel;
    double v = read_f(p, T_OPT_V), r = read_f(p, T_USE), fi = read_f(p, T_FI);
    // The use is read as a float, but a small whole number is held exactly, so the comparison with
    // 9 is reliable. This one value sets the title, the dimming and whether the persons count.
    bool unoccupied = r == 9.0;
    ui::set_value(p, T_TITLE, unoccupied ? "Optimum reverberation times for unoccupied rooms"
                                         : "Optimum reverberation times for fully occupied rooms");
    dim(p, T_PERSONS, !unoccupied);
    // For an occupied room 0 is passed whatever the field shows, so a number left in the dimmed
    // control has no effect.
    int persons = unoccupied ? read_i(p, T_PERSONS) : 0;
    double t[10];
    apps::optimum_times(v, r, persons, t);
    for (int b = 0; b < 10; ++b) show(p, kOptimum[b], t[b]);
    // The frequency is turned into an index of t, so the time shown is one of the ten in the table
    // and not a value interpolated between two bands. The index has to stay within 0 to 9.
    show(p, T_AT_FI, t[apps::band_of_interest(fi)]);
    // res_oct is shared with other calculators, so the times replace whatever curve was in it.
    for (int b = 0; b < 9; ++b) res_oct[b] = static_cast<float>(t[b]);
    // The tenth time goes into slot 10, not 9: the ten values are not in one unbroken run in
    // res_oct, and slot 9 is not written here.
    res_oct[10] = static_cast<float>(t[9]);
    record_octave_curve(p, T_GRAPH, res_oct);
    // The limits come from the panel's own fields and are applied after the curve has been
    // recorded.
    ui::set_axis(p, T_GRAPH, ui::Axis::Y, read_f(p, T_YMIN), read_f(p, T_YMAX), false);
}

namespace {

// Makes a UI callback of a plain function. F is a template argument, not a stored pointer, so each
// tool gets a function of its own that can in turn be a template argument of the checking
// wrappers. Events other than a commit are ignored, so nothing is recomputed while a value is
// still being typed.
template <void (*F)()> int on_commit(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) F();
    return 0;
}

int help_placeholder(int, int, int, void*, int, int) { return 0; }

// ---- values no room, surface or audience can have -----------------------------------------
// A room constant typed for the inverse calculation is checked alone (its own group).
enum Group { G_NR, G_TOOL, G_REVERB, G_R };
// An empty text means no objection. The same six fields hold different quantities depending on the
// ring, and only 0 is a reverberation time: a value of -3 is refused there, but passes when the
// ring is at 1 or 2.
std::string unoccupied_time(double v, const char* band) {
    if (read_i(calculator_panel, 154) != 0) return "";
    return input_check::positive(v, std::string("The unoccupied reverberation time at ") + band, " s");
}

// Each row ties a control to a group and to a check that returns the refusal text. Room constants
// use G_R plus their control number, so control 142 is in group 3 + 142 = 145 and control 100 in
// 103; no two share a group, and none falls on 0 to 2. The control numbers are written out, so
// they must be kept in step with the ids the calculations read. A new input field needs a row here
// to be checked.
const input_rules::Rule kRules[] = {
    {&calculator_panel, 141, G_NR, [](double v) { return input_check::positive(v, "The initial surface S1", " m2"); }},
    {&calculator_panel, 103, G_NR, [](double v) { return input_check::inside_unit(v, "The initial mean absorption coefficient"); }},
    {&calculator_panel, 99, G_NR, [](double v) { return input_check::positive(v, "The final surface S2", " m2"); }},
    {&calculator_panel, 98, G_NR, [](double v) { return input_check::inside_unit(v, "The final mean absorption coefficient"); }},
    {&calculator_panel, 142, G_R + 142, [](double v) { return input_check::positive(v, "The room constant R1", " m2"); }},
    {&calculator_panel, 100, G_R + 100, [](double v) { return input_check::positive(v, "The room constant R2", " m2"); }},
    {&calculator_panel, 140, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 31.5 Hz"); }},
    {&calculator_panel, 131, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 31.5 Hz"); }},
    {&calculator_panel, 122, G_R + 122, [](double v) { return input_check::positive(v, "The room constant R1 31.5 Hz", " m2"); }},
    {&calculator_panel, 113, G_R + 113, [](double v) { return input_check::positive(v, "The room constant R2 31.5 Hz", " m2"); }},
    {&calculator_panel, 139, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 63 Hz"); }},
    {&calculator_panel, 130, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 63 Hz"); }},
    {&calculator_panel, 121, G_R + 121, [](double v) { return input_check::positive(v, "The room constant R1 63 Hz", " m2"); }},
    {&calculator_panel, 112, G_R + 112, [](double v) { return input_check::positive(v, "The room constant R2 63 Hz", " m2"); }},
    {&calculator_panel, 138, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 125 Hz"); }},
    {&calculator_panel, 129, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 125 Hz"); }},
    {&calculator_panel, 120, G_R + 120, [](double v) { return input_check::positive(v, "The room constant R1 125 Hz", " m2"); }},
    {&calculator_panel, 111, G_R + 111, [](double v) { return input_check::positive(v, "The room constant R2 125 Hz", " m2"); }},
    {&calculator_panel, 137, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 250 Hz"); }},
    {&calculator_panel, 128, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 250 Hz"); }},
    {&calculator_panel, 119, G_R + 119, [](double v) { return input_check::positive(v, "The room constant R1 250 Hz", " m2"); }},
    {&calculator_panel, 110, G_R + 110, [](double v) { return input_check::positive(v, "The room constant R2 250 Hz", " m2"); }},
    {&calculator_panel, 136, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 500 Hz"); }},
    {&calculator_panel, 127, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 500 Hz"); }},
    {&calculator_panel, 118, G_R + 118, [](double v) { return input_check::positive(v, "The room constant R1 500 Hz", " m2"); }},
    {&calculator_panel, 109, G_R + 109, [](double v) { return input_check::positive(v, "The room constant R2 500 Hz", " m2"); }},
    {&calculator_panel, 135, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 1 kHz"); }},
    {&calculator_panel, 126, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 1 kHz"); }},
    {&calculator_panel, 117, G_R + 117, [](double v) { return input_check::positive(v, "The room constant R1 1 kHz", " m2"); }},
    {&calculator_panel, 108, G_R + 108, [](double v) { return input_check::positive(v, "The room constant R2 1 kHz", " m2"); }},
    {&calculator_panel, 134, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 2 kHz"); }},
    {&calculator_panel, 125, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 2 kHz"); }},
    {&calculator_panel, 116, G_R + 116, [](double v) { return input_check::positive(v, "The room constant R1 2 kHz", " m2"); }},
    {&calculator_panel, 107, G_R + 107, [](double v) { return input_check::positive(v, "The room constant R2 2 kHz", " m2"); }},
    {&calculator_panel, 133, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 4 kHz"); }},
    {&calculator_panel, 124, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 4 kHz"); }},
    {&calculator_panel, 115, G_R + 115, [](double v) { return input_check::positive(v, "The room constant R1 4 kHz", " m2"); }},
    {&calculator_panel, 106, G_R + 106, [](double v) { return input_check::positive(v, "The room constant R2 4 kHz", " m2"); }},
    {&calculator_panel, 132, G_NR, [](double v) { return input_check::inside_unit(v, "The initial absorption coefficient at 8 kHz"); }},
    {&calculator_panel, 123, G_NR, [](double v) { return input_check::inside_unit(v, "The final absorption coefficient at 8 kHz"); }},
    {&calculator_panel, 114, G_R + 114, [](double v) { return input_check::positive(v, "The room constant R1 8 kHz", " m2"); }},
    {&calculator_panel, 105, G_R + 105, [](double v) { return input_check::positive(v, "The room constant R2 8 kHz", " m2"); }},
    {&calculator_panel, 79, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 1", " m2"); }},
    {&calculator_panel, 66, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 1"); }},
    {&calculator_panel, 80, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 2", " m2"); }},
    {&calculator_panel, 70, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 2"); }},
    {&calculator_panel, 81, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 3", " m2"); }},
    {&calculator_panel, 75, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 3"); }},
    {&calculator_panel, 82, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 4", " m2"); }},
    {&calculator_panel, 76, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 4"); }},
    {&calculator_panel, 83, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 5", " m2"); }},
    {&calculator_panel, 77, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 5"); }},
    {&calculator_panel, 84, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 6", " m2"); }},
    {&calculator_panel, 78, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 6"); }},
    {&calculator_panel, 10, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 7", " m2"); }},
    {&calculator_panel, 2, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 7"); }},
    {&calculator_panel, 11, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 8", " m2"); }},
    {&calculator_panel, 5, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 8"); }},
    {&calculator_panel, 12, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 9", " m2"); }},
    {&calculator_panel, 6, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 9"); }},
    {&calculator_panel, 13, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 10", " m2"); }},
    {&calculator_panel, 7, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 10"); }},
    {&calculator_panel, 14, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 11", " m2"); }},
    {&calculator_panel, 8, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 11"); }},
    {&calculator_panel, 15, G_TOOL, [](double v) { return input_check::not_negative(v, "The area of surface 12", " m2"); }},
    {&calculator_panel, 9, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The absorption coefficient of surface 12"); }},
    {&calculator_panel, 96, G_TOOL, [](double v) { return input_check::positive(v, "The volume V", " m3"); }},
    {&calculator_panel, 55, G_TOOL, [](double v) { return input_check::not_negative(v, "The audience area", " m2"); }},
    {&calculator_panel, 54, G_TOOL, [](double v) { return input_check::not_negative(v, "The bare surfaces", " m2"); }},
    {&calculator_panel, 53, G_TOOL, [](double v) { return input_check::not_negative(v, "The absorbing material", " m2"); }},
    {&calculator_panel, 56, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The audience absorption coefficient at 63 Hz"); }},
    {&calculator_panel, 28, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The audience absorption coefficient at 125 Hz"); }},
    {&calculator_panel, 27, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The audience absorption coefficient at 250 Hz"); }},
    {&calculator_panel, 26, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The audience absorption coefficient at 500 Hz"); }},
    {&calculator_panel, 25, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The audience absorption coefficient at 1 kHz"); }},
    {&calculator_panel, 24, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The audience absorption coefficient at 2 kHz"); }},
    {&calculator_panel, 23, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The audience absorption coefficient at 4 kHz"); }},
    {&calculator_panel, 22, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The audience absorption coefficient at 8 kHz"); }},
    {&calculator_panel, 52, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The bare absorption coefficient at 63 Hz"); }},
    {&calculator_panel, 35, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The bare absorption coefficient at 125 Hz"); }},
    {&calculator_panel, 34, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The bare absorption coefficient at 250 Hz"); }},
    {&calculator_panel, 33, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The bare absorption coefficient at 500 Hz"); }},
    {&calculator_panel, 32, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The bare absorption coefficient at 1 kHz"); }},
    {&calculator_panel, 31, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The bare absorption coefficient at 2 kHz"); }},
    {&calculator_panel, 30, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The bare absorption coefficient at 4 kHz"); }},
    {&calculator_panel, 29, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The bare absorption coefficient at 8 kHz"); }},
    {&calculator_panel, 51, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The material absorption coefficient at 63 Hz"); }},
    {&calculator_panel, 42, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The material absorption coefficient at 125 Hz"); }},
    {&calculator_panel, 41, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The material absorption coefficient at 250 Hz"); }},
    {&calculator_panel, 40, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The material absorption coefficient at 500 Hz"); }},
    {&calculator_panel, 39, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The material absorption coefficient at 1 kHz"); }},
    {&calculator_panel, 38, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The material absorption coefficient at 2 kHz"); }},
    {&calculator_panel, 37, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The material absorption coefficient at 4 kHz"); }},
    {&calculator_panel, 36, G_TOOL, [](double v) { return input_check::between(v, 0, 1, "The material absorption coefficient at 8 kHz"); }},
    // The unoccupied hall's values: reverberation times are above 0 s, clarity and strength
    // are levels of either sign.
    {&calculator_panel, 65, G_TOOL, [](double v) { return unoccupied_time(v, "125 Hz"); }},
    {&calculator_panel, 64, G_TOOL, [](double v) { return unoccupied_time(v, "250 Hz"); }},
    {&calculator_panel, 63, G_TOOL, [](double v) { return unoccupied_time(v, "500 Hz"); }},
    {&calculator_panel, 62, G_TOOL, [](double v) { return unoccupied_time(v, "1 kHz"); }},
    {&calculator_panel, 61, G_TOOL, [](double v) { return unoccupied_time(v, "2 kHz"); }},
    {&calculator_panel, 60, G_TOOL, [](double v) { return unoccupied_time(v, "4 kHz"); }},
    {&calculator_panel, 97, G_REVERB, [](double v) { return input_check::positive(v, "The volume V", " m3"); }},
    {&calculator_panel, 143, G_REVERB, [](double v) { return input_check::positive(v, "The frequency of interest", " Hz"); }},
    {&calculator_panel, 104, G_REVERB, [](double v) { return input_check::not_negative(v, "The number of persons removed"); }},
};

// Goes through the groups before computing anything, so a refusal in one tool leaves the results
// of all three as they were. The room constants are not checked, because nr_reverb_control
// overwrites them from the coefficients.
void run_applications() {
    for (int g : {G_NR, G_REVERB, G_TOOL})
        if (input_rules::refuses_group(kRules, std::size(kRules), g))
            return;
    nr_reverb_control();
    optimize_reverb_time();
    room_tools();
}

}  // namespace

void register_rooms_applications() {
    // The names have to match those the panel uses for its callbacks. A grouped wrapper is tied to
    // the rules of its own tool, so a bad hall volume is no concern of the noise reduction.
    ui::register_ctrl_callback("Nr_reverb", input_rules::checked_group<kRules, G_NR, on_commit<nr_reverb_control>>);
    // No group is named here, as one callback serves all the room constants and each has a group
    // of its own.
    ui::register_ctrl_callback("Nr_reverb_c", input_rules::checked<kRules, on_commit<nr_reverb_inverse>>);
    ui::register_ctrl_callback("Room_tool", input_rules::checked_group<kRules, G_TOOL, on_commit<room_tools>>);
    ui::register_ctrl_callback("Reverb_time", input_rules::checked_group<kRules, G_REVERB, on_commit<optimize_reverb_time>>);
    for (const char* n : {"Qex_m3_sm5_time", "Qex_m3_sm5_nr", "Qex_m3_sm5_cal", "Qex_m3_sm5_Aud", "Qex_m3_sm5_occu"})
        ui::register_ctrl_callback(n, help_placeholder);
    // Without an entry for calculator 35 the callbacks are still registered and only the run
    // function is left unset.
    if (CalculatorEntry* e = calculator_entry(35)) e->run = run_applications;
}
