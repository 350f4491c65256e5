// The four traffic calculators: panels, computations and callbacks.
#include "app/equipment/traffic.h"

#include "app/equipment/core/overall.h"
#include "app/equipment/core/traffic_core.h"
#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/figures.h"
#include "app/shell/registry.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <string>

using namespace traffic_core;

// Row of the detailed category that the graph shows: 0 propulsion, 1 rolling, 2 the whole vehicle.
// It is the index into `rows` in `roadnoise_cnossos`.
int cnossos_plot = 2;

// The CoRTN tables share one index: entry i is the hour from i + 6, so entry 0 is 6:00-7:00 and
// entry 17 is 23:00-24:00. Reordering one table alone would mix the hours.
const int kCortnFlow[18] = {137, 89, 88, 87, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 76, 75, 74, 73};
const int kCortnHeavy[18] = {136, 106, 105, 104, 103, 102, 101, 100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90};
const int kCortnSpeed[18] = {135, 123, 122, 121, 120, 119, 118, 117, 116, 115, 114, 113, 112, 111, 110, 109, 108, 107};
// The FHWA tables start at midnight: entry i is the hour from i:00, without the shift of 6 that
// the CoRTN tables have.
const int kFhwaLevel[24] = {195, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27};
const int kFhwaVolume[24] = {194, 73, 72, 71, 70, 69, 68, 67, 66, 65, 64, 63, 62, 61, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50};
const int kFhwaSpeed[24] = {193, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 76, 75, 74};
const int kFhwaDistance[24] = {192, 191, 190, 189, 188, 187, 186, 185, 184, 183, 182, 181,
                               180, 179, 178, 177, 176, 175, 174, 173, 172, 171, 170, 169};
const int kFhwaShielding[24] = {168, 167, 166, 165, 164, 163, 162, 161, 160, 159, 158, 157,
                                156, 155, 154, 153, 152, 151, 150, 149, 148, 147, 146, 145};

namespace {

// Result cells, in the same hour order as the input tables above.
constexpr int kCortnCorrection[18] = {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kCortnL10[18] = {50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33};
constexpr int kFhwaFlowAdj[24] = {144, 143, 142, 141, 140, 139, 138, 137, 136, 135, 134, 133,
                                  132, 131, 130, 129, 128, 127, 126, 125, 124, 123, 122, 121};
constexpr int kFhwaHourly[24] = {120, 119, 118, 117, 116, 115, 114, 113, 112, 111, 110, 109,
                                 108, 107, 106, 105, 104, 103, 102, 101, 100, 99, 98, 97};

double value(int control) {
    double v = 0;
    ui::get_value(calculator_panel, control, v);
    // The detour through float makes the computations run on single-precision numbers: a typed 0.1
    // is used as about 0.1000000015.
    return static_cast<double>(static_cast<float>(v));
}

int int_value(int control) {
    int v = 0;
    ui::get_value(calculator_panel, control, v);
    return v;
}

// A result; where it has none (a day without trains has no day level) the field holds no
// number and is dimmed until it has one again.
void show(int control, double v) {
    // False for infinities as well as NaN, so the minus infinity of a logarithm of 0 also ends as
    // an empty, dimmed field.
    bool has = std::isfinite(v);
    ui::set_value(calculator_panel, control, has ? v : std::nan(""));
    ui::set_attr(calculator_panel, control, ui::Attr::Dimmed, has ? 0 : 1);
}

std::string caption_of(int control) {
    std::string caption;
    ui::get_attr(calculator_panel, control, ui::Attr::Label, caption);
    // Trailing blanks are cut because the rule text that `refuse` appends brings its own leading
    // space.
    while (!caption.empty() && caption.back() == ' ')
        caption.pop_back();
    return caption;
}

// The one "Unreasonable Input" message of a value no road or track can have.
bool refuse(const std::string& what, const std::string& rule) {
    ui::unreasonable_input(what + rule);
    return false;
}

// A given name replaces the control's label in the message. The hourly cells use this so that the
// user learns which hour is meant.
bool positive(int control, const std::string& name = "") {
    return value(control) > 0 || refuse(name.empty() ? caption_of(control) : name, " cannot be less than or equal to 0");
}

bool not_negative(int control, const std::string& name = "") {
    return value(control) >= 0 || refuse(name.empty() ? caption_of(control) : name, " cannot be less than 0");
}

// Both ends are allowed, so a percentage of 0 or 100 passes; NaN fails both comparisons and is
// refused.
bool between(int control, double lo, double hi, const std::string& name = "") {
    double v = value(control);
    return (v >= lo && v <= hi) ||
           refuse(name.empty() ? caption_of(control) : name,
                  " must lie between " + input_check::number(lo) + " and " + input_check::number(hi));
}

// An angle a straight segment subtends or makes: above 0 and at most 180 degrees.
bool segment_angle(int control, const std::string& name = "") {
    double v = value(control);
    return (v > 0 && v <= 180) ||
           refuse(name.empty() ? caption_of(control) : name, " must be greater than 0 and at most 180");
}

std::string hour_name(const char* what, int from) {
    char buf[96];
    // From 6 this gives "The speed of 6:00-7:00", from 23 it ends in "23:00-24:00". snprintf cuts
    // a longer text at the buffer instead of overrunning it.
    std::snprintf(buf, sizeof buf, "%s of %d:00-%d:00", what, from, from + 1);
    return buf;
}

void dim(int control, bool dimmed) {
    ui::set_attr(calculator_panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

}  // namespace

// ---- CoRTN ---------------------------------------------------------------------------------

void roadnoise_ukcortn() {
    // Collects the input first, but computes nothing until the checks below have passed; after a
    // refusal the old results stay on the panel.
    CortnInput in;
    in.gradient_factor = value(130);
    in.gradient = value(54);
    in.surface = value(52);
    in.heavy = value(132);
    in.distance = value(128);
    in.ground = value(129);
    in.height = value(127);
    in.direct = value(124);
    in.over = value(126);
    // Position 0 of the switch means the shadow zone.
    in.shadow = int_value(53) == 0;
    in.view = value(125);
    in.reflections[0] = int_value(170);
    in.reflections[1] = int_value(169);
    in.reflections[2] = int_value(168);
    // 999999 survives the rounding to float in `value` exactly, so the comparisons with it below
    // are reliable.
    double common = value(55);
    // 999999 takes the hourly speeds; any other speed for all hours is a road speed.
    if (common != 999999 && !(common > 0 && common <= 500)) {
        refuse(caption_of(55), " must be greater than 0 and at most 500");
        return;
    }
    if (common != 999999) {
        // The common speed overwrites the 18-hour speed and each hourly speed before the checks
        // and the hourly loop read those controls back. Speeds typed per hour are lost by this.
        ui::set_value(calculator_panel, 131, common);
        for (int c : kCortnSpeed)
            ui::set_value(calculator_panel, c, common);
    }
    // The && chain stops at the first refusal, so one message appears and its order is the order
    // of the checks.
    bool ok = not_negative(128) && between(132, 0, 100) && between(129, 0, 100) && not_negative(124) &&
              not_negative(126) && segment_angle(125) && not_negative(170) && not_negative(169) && not_negative(168) &&
              positive(131) && not_negative(133);
    // The index runs from 0 while the table begins at 6:00, hence i + 6 in the names.
    for (int i = 0; ok && i < 18; ++i)
        ok = positive(kCortnSpeed[i], hour_name("The speed", i + 6)) &&
             not_negative(kCortnFlow[i], hour_name("The flow", i + 6)) &&
             between(kCortnHeavy[i], 0, 100, hour_name("The heavy-vehicle percentage", i + 6));
    if (!ok)
        return;
    // The corrections hold for the whole segment: c.total goes unchanged into the 18-hour level
    // and into each hourly level.
    CortnCorrections c = cortn_corrections(in);
    // The core may work with another path length over the barrier than the one typed; the field
    // then shows the one used.
    if (c.over != in.over)
        ui::set_value(calculator_panel, 126, c.over);
    show(30, c.gradient);
    show(29, c.surface);
    show(25, c.slant);
    show(28, c.distance);
    show(27, c.ground);
    show(26, c.barrier);
    show(22, c.view);
    show(21, c.reflection);
    show(20, c.total);
    // The 18-hour figures use the controls 131, 132 and 133, independently of the hourly table.
    show(31, cortn_speed_heavy(value(131), in.heavy));
    show(51, cortn_l10_18h(value(133), value(131), in.heavy, c.total));
    double hourly[18];
    for (int i = 0; i < 18; ++i) {
        double v = value(kCortnSpeed[i]), p = value(kCortnHeavy[i]), q = value(kCortnFlow[i]);
        show(kCortnCorrection[i], cortn_speed_heavy(v, p));
        // The flow comes first here, while `cortn_speed_heavy` above starts with the speed; all
        // are doubles, so the compiler would not notice a swap.
        hourly[i] = cortn_l10_hour(q, v, p, c.total);
        show(kCortnL10[i], hourly[i]);
    }
    // Averages the unrounded hourly levels, not the numbers shown in the fields.
    show(32, cortn_mean(hourly, 18));
}

// ---- FHWA ----------------------------------------------------------------------------------

void roadnoise_usafhwa() {
    double d = value(15), angle = value(14), d1 = value(13), d2 = value(12);
    // Both conditions must hold. A distance of 0.2 with an angle of 10 counts as end-on and uses
    // d1 and d2; the same distance with an angle of 45 does not.
    bool end_on = d < 0.3 && angle < 20;
    // Dimming comes before the checks, so even after a refusal the panel shows which distances the
    // present case needs.
    dim(13, !end_on);
    dim(12, !end_on);
    // Only the inputs of the case in use are checked; end-on, the distance in control 15 may
    // therefore be 0.
    bool ok = end_on ? not_negative(13) && not_negative(12) : positive(15) && segment_angle(14);
    for (int i = 0; ok && i < 24; ++i)
        ok = positive(kFhwaSpeed[i], hour_name("The speed", i)) &&
             not_negative(kFhwaVolume[i], hour_name("The volume", i));
    if (!ok)
        return;
    FhwaDistance a = fhwa_distance(d, angle, d1, d2);
    show(4, a.adjustment);
    // With 1 the computed adjustment is written into every hour of the distance column; otherwise
    // the hours keep what was typed there.
    bool every_hour = int_value(5) == 1;
    double hourly[24];
    for (int i = 0; i < 24; ++i) {
        if (every_hour)
            show(kFhwaDistance[i], a.adjustment);
        // Takes the computed adjustment directly, since reading it back through `value` would
        // round it to float.
        double distance = every_hour ? a.adjustment : value(kFhwaDistance[i]);
        double flow = fhwa_flow(value(kFhwaVolume[i]), value(kFhwaSpeed[i]));
        show(kFhwaFlowAdj[i], flow);
        // All four terms are added in decibels, so a reduction must be entered as a negative
        // number: 70 - 2 - 3 - 5 gives 60.
        hourly[i] = value(kFhwaLevel[i]) + flow + distance + value(kFhwaShielding[i]);
        show(kFhwaHourly[i], hourly[i]);
    }
    // Expects the hours in clock order from midnight, as the loop above fills them.
    FhwaDay day = fhwa_day(hourly);
    show(9, day.ldn);
    show(2, day.cnel);
    show(3, day.l24);
}

// ---- CRN rail --------------------------------------------------------------------------------

void rail_type_items(int locomotive, int keep_index) {
    // A type's number is its position in the list, and `rail_type_correction` and the full-power
    // test in `railnoise_uk` rely on it. An entry put in the middle would shift the meaning of the
    // later ones.
    static const char* const kCoaches[13] = {
        "Self defined",
        "Passenger coaches - tread braked (Class 421 EMU or 422 EMU)",
        "Passenger coaches - tread braked (British rail MK I or II)",
        "Passenger coaches - disc braked, 4 axles (Class 319 EMU)",
        "Passenger coaches - disc braked, 4 axles (Class 465 and 466 EMU)",
        "Passenger coaches - disc braked, 4 axles (Class 165 and 166 EMU)",
        "Passenger coaches - disc braked, 4 axles (British rail MK III or IV)",
        "Passenger coaches - disc braked, 6 axles",
        "Passenger coaches - disc braked, 8 axles",
        "Freight vehicles - tread braked, 2 axles",
        "Freight vehicles - tread braked, 4 axles",
        "Freight vehicles - disc braked, 2 axles",
        "Freight vehicles - disc braked, 4 axles"};
    static const char* const kLocomotives[9] = {
        "Self defined",
        "Diesel locomotives (steady speed) - Class 20, 33",
        "Diesel locomotives (steady speed) - Class 31, 37, 47, 56, 59, 60",
        "Diesel locomotives (steady speed) - Class 43",
        "Diesel locomotives under full power - Class 20, 31, 33, 37, 43, 47, 56, 59",
        "Diesel locomotives under full power - Class 60",
        "Electric locomotives",
        "Eurostar rolling noise (2 powered cars separated by 14 or 18 coaches)",
        "Eurostar fan noise (2 powered cars separated by 14 or 18 coaches)"};
    int p = calculator_panel;
    // Must equal the lengths of the two arrays above, as the loop reads up to it.
    int n = locomotive ? 9 : 13;
    ui::clear_items(p, 26);
    for (int i = 0; i < n; ++i) {
        std::string list_label = locomotive ? kLocomotives[i] : kCoaches[i];
        ui::insert_item(p, 26, -1, list_label, i);
    }
    // The coach list is longer than the locomotive list: type 11 has no counterpart after a switch
    // to locomotives and falls back to 0, "Self defined", while type 5 stays 5.
    ui::set_index(p, 26, keep_index >= 0 && keep_index < n ? keep_index : 0);
}

void railnoise_uk() {
    int p = calculator_panel;
    int locomotive = int_value(28) == 1 ? 1 : 0;
    int type = int_value(26);
    rail_type_items(locomotive, type);
    // Read again, because rebuilding the list may have reset the selection to 0.
    type = int_value(26);
    RailInput in;
    in.locomotive = locomotive == 1;
    in.type = type;
    double c = 0;
    // A type with a correction of its own puts it into control 62 and takes the field out of
    // typing mode; otherwise the number typed there is used and the field is opened.
    if (rail_type_correction(in.locomotive, type, c)) {
        ui::set_value(p, 62, c);
        ui::set_attr(p, 62, ui::Attr::CtrlMode, 0);
    } else {
        c = value(62);
        ui::set_attr(p, 62, ui::Attr::CtrlMode, 1);
    }
    in.correction = c;
    double track = 0;
    ui::get_value(p, 27, track);
    // 999999 selects the typed track correction in control 56. Any other item's value is itself
    // the correction and is copied there for display.
    if (track == 999999) {
        in.track = value(56);
        ui::set_attr(p, 56, ui::Attr::CtrlMode, 1);
    } else {
        in.track = track;
        ui::set_value(p, 56, track);
        ui::set_attr(p, 56, ui::Attr::CtrlMode, 0);
    }
    // Types 4 and 5 of the locomotive list are the two entries under full power. Only they need
    // the track angle in control 45, so it is not checked for the others.
    bool full_power = in.locomotive && (type == 4 || type == 5);
    // The heights in 49 and 48 are not part of the checks, so negative ones go through to the
    // core.
    bool ok = positive(53) && positive(52) && positive(50) && between(51, 0, 1) && not_negative(44) &&
              not_negative(47) && segment_angle(46) && (!full_power || segment_angle(45)) && not_negative(70) && not_negative(68) &&
              not_negative(67) && not_negative(69) && not_negative(55) && not_negative(54);
    if (!ok)
        return;
    in.speed = value(53);
    in.vehicles = value(52);
    in.distance = value(50);
    in.height1 = value(49);
    in.height2 = value(48);
    in.absorbent = value(51);
    in.direct = value(44);
    in.over = value(47);
    in.shadow = int_value(25) == 0;
    in.track_angle = value(45);
    in.view = value(46);
    in.reflections[0] = int_value(70);
    in.reflections[1] = int_value(68);
    in.reflections[2] = int_value(67);
    in.screens = int_value(69);
    in.night_trains = value(55);
    in.day_trains = value(54);
    RailResult r = rail(in);
    // As in the road calculator, the field takes over the path length the core really used.
    if (r.over != in.over)
        ui::set_value(p, 47, r.over);
    show(6, r.vehicle_sel);
    show(5, r.train_sel);
    show(21, r.mean_height);
    show(19, r.slant);
    show(23, r.distance);
    show(22, r.air);
    show(24, r.ground);
    show(20, r.screening);
    show(18, r.view);
    show(17, r.reflections);
    show(16, r.screens);
    show(15, r.total);
    show(4, r.receiver_sel);
    show(3, r.night);
    // The levels are shown before the warning, so behind the message the fields without a value
    // are already dimmed.
    show(2, r.day);
    // No train gives no level at all: say so rather than leave the field without a number.
    bool no_night = value(55) == 0, no_day = value(54) == 0;
    // With 12 day trains and none at night the text reads "With no trains in the 6-h night the
    // night level has no value."
    if (no_night || no_day)
        ui::message_popup("Warning", std::string("With no trains in the ") +
                                         (no_night && no_day ? "6-h night and the 18-h day the night and day levels have"
                                          : no_night         ? "6-h night the night level has"
                                                             : "18-h day the day level has") +
                                         " no value.");
}

// ---- CNOSSOS ----------------------------------------------------------------------------------

namespace {

// These four tables have one entry per vehicle category, in the order of `kCategoryName`: 1, 2, 3,
// 4a, 4b, 5.
constexpr int kFlow[6] = {72, 25, 24, 22, 19, 21};
constexpr int kSpeed[6] = {53, 30, 29, 28, 23, 26};
constexpr int kStudA[6] = {71, 58, 57, 56, 43, 55};
constexpr int kStudB[6] = {70, 62, 61, 60, 48, 59};
// Eight octave bands from 63 Hz to 8 kHz, lowest first; the rows of `kDetail` follow the same
// order.
constexpr int kTotal[8] = {89, 88, 85, 83, 81, 79, 78, 76};
// The rows are propulsion, rolling and whole vehicle. The overall levels, the radio buttons and
// `cnossos_plot` use the same numbering.
constexpr int kDetail[3][8] = {{120, 119, 115, 113, 110, 106, 104, 96},
                               {109, 108, 105, 103, 99, 95, 93, 87},
                               {98, 97, 94, 92, 90, 86, 84, 80}};
constexpr int kDetailOverall[3] = {91, 82, 77};
constexpr int kDetailRadio[3] = {127, 126, 125};
constexpr int kGraph = 140;

float a_overall(const double* bands) {
    float l[8];
    for (int i = 0; i < 8; ++i)
        l[i] = static_cast<float>(bands[i]);
    return splest_overall_63_8k(l);
}

void plot_cnossos(const float* values) {
    int p = calculator_panel;
    FigureHistory& h = figure_history;
    // The history calls follow the same sequence as in est::plot: replace, test for a full
    // history, get the row, draw and store, then close.
    history_replace_newest(p, kGraph);
    if (history_full())
        return;
    int row = history_row();
    for (int i = 0; i < 8; ++i)
        res_third[i] = values[i];
    // octaves 63 Hz to 8 kHz at their graph positions
    history_plot(p, kGraph, oct_index_x + 1, values, 8);
    for (int i = 0; i < 8; ++i)
        h.hist_oct[row][i] = values[i];
    // A history row has nine places and this curve only eight, stored from place 0 on. Clearing
    // the last keeps a value of an earlier curve from remaining there.
    h.hist_oct[row][8] = 0;
    history_close_row();
}

}  // namespace

// Beyond filling the fields, a run refreshes `cnossos_spectra` and `cnossos_total` and draws the
// curve. A refused input returns before any of this.
void roadnoise_cnossos() {
    int p = calculator_panel;
    CnossosInput in;
    in.surface = int_value(10);
    in.lights = int_value(163) == 1;
    in.roundabout = int_value(161) == 1;
    in.lights_distance = value(47);
    in.roundabout_distance = value(45);
    in.gradient = value(50);
    in.temperature = value(66);
    for (int c = 0; c < kCategories; ++c) {
        in.flow[c] = value(kFlow[c]);
        in.speed[c] = value(kSpeed[c]);
        in.stud_a[c] = value(kStudA[c]);
        in.stud_b[c] = value(kStudB[c]);
    }
    static const char* const kCategoryName[kCategories] = {"category 1", "category 2", "category 3",
                                                           "category 4a", "category 4b", "category 5"};
    int shown_category = int_value(16);
    // The distance to lights or a roundabout matters only while its switch is on, so a leftover
    // number in an unused field does not block the computation.
    bool ok = (!in.lights || not_negative(47)) && (!in.roundabout || not_negative(45));
    for (int c = 0; ok && c < kCategories; ++c) {
        std::string k = kCategoryName[c];
        // A category on the road, or the one shown in detail, needs its speed; a category
        // without vehicles and not shown may leave it at 0.
        bool speed_used = in.flow[c] > 0 || c == shown_category;
        // With no vehicles in category 5 and another category shown, its speed of 0 passes; its
        // flow and its studded-tyre inputs are still checked.
        ok = not_negative(kFlow[c], "The flow of " + k) && (!speed_used || positive(kSpeed[c], "The speed of " + k)) &&
             between(kStudA[c], 0, 12, "The studded-tyre months of " + k) &&
             between(kStudB[c], 0, 1, "The share with studs of " + k);
    }
    if (!ok)
        return;
    CnossosResult r = cnossos(in);
    for (int i = 0; i < 8; ++i)
        show(kTotal[i], r.total[i]);
    show(75, r.total_a);
    for (int c = 0; c < kCategories; ++c)
        for (int i = 0; i < 8; ++i) {
            // The categories are stored from index 1, so category 4a, c = 3, goes to index 4. The
            // last index is 0 propulsion, 1 rolling, 2 vehicle.
            cnossos_spectra[c + 1][i][0] = static_cast<float>(r.propulsion[c][i]);
            cnossos_spectra[c + 1][i][1] = static_cast<float>(r.rolling[c][i]);
            cnossos_spectra[c + 1][i][2] = static_cast<float>(r.vehicle[c][i]);
        }
    for (int i = 0; i < 8; ++i)
        cnossos_total[i] = static_cast<float>(r.total[i]);
    int shown = int_value(16);
    // A value outside 0 to 5 means that no category is shown in detail; the graph then takes the
    // total of all categories.
    bool detail = shown >= 0 && shown < kCategories;
    float curve[8];
    for (int k = 0; k < 3; ++k) {
        ui::set_attr(p, kDetailRadio[k], ui::Attr::Visible, detail ? 1 : 0);
        ui::set_attr(p, kDetailOverall[k], ui::Attr::Visible, detail ? 1 : 0);
        for (int c : kDetail[k])
            ui::set_attr(p, c, ui::Attr::Visible, detail ? 1 : 0);
    }
    if (detail) {
        // Pointers into r, not copies, so they are valid only as long as r is.
        const double* rows[3] = {r.propulsion[shown], r.rolling[shown], r.vehicle[shown]};
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 8; ++i)
                show(kDetail[k][i], rows[k][i]);
            // The overall level is computed from the eight bands of its own row after conversion
            // to float.
            show(kDetailOverall[k], a_overall(rows[k]));
        }
        // A choice outside 0 to 2 falls back to the whole vehicle, as it would index past `rows`.
        int which = cnossos_plot >= 0 && cnossos_plot <= 2 ? cnossos_plot : 2;
        for (int i = 0; i < 8; ++i)
            curve[i] = static_cast<float>(rows[which][i]);
    } else {
        // No category in detail: the hidden rows hold no number (not those of the category
        // shown before, which a reopened project would not have).
        for (int k = 0; k < 3; ++k) {
            // Set directly rather than through the local `show`, which would dim the fields as
            // well.
            for (int c : kDetail[k])
                ui::set_value(p, c, std::nan(""));
            ui::set_value(p, kDetailOverall[k], std::nan(""));
        }
        for (int i = 0; i < 8; ++i)
            curve[i] = static_cast<float>(r.total[i]);
    }
    plot_cnossos(curve);
}

// ---- callbacks ---------------------------------------------------------------------------------

namespace {

// Guards the callbacks: a computation reads controls by bare number, and the same numbers mean
// other things on the panel of another calculator.
bool traffic_open(int calculator) {
    return cur_calculator == calculator && calculator_panel > 0 && ui::panel_exists(calculator_panel);
}

int Roadnoise_Cortn(int, int, int event, void*, int, int) {
    // Recomputes on a committed value only; other events pass without effect, and the same holds
    // for the three callbacks that follow.
    if (event == ui::EVENT_COMMIT && traffic_open(72))
        roadnoise_ukcortn();
    return 0;
}
int Roadnoise_fhwa(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && traffic_open(73))
        roadnoise_usafhwa();
    return 0;
}
int Rail_noise_ukcal(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && traffic_open(74))
        railnoise_uk();
    return 0;
}
int Roadnoise_cnossos(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && traffic_open(75))
        roadnoise_cnossos();
    return 0;
}

int draw(int choice, int event) {
    if (event != ui::EVENT_COMMIT || !traffic_open(75))
        return 0;
    // Sets all three buttons, so that exactly one is on.
    for (int k = 0; k < 3; ++k)
        ui::set_value(calculator_panel, kDetailRadio[k], k == choice ? 1 : 0);
    cnossos_plot = choice;
    // The curve is built inside the full computation, so a new choice needs a whole run. If an
    // input is refused there, the choice is kept and takes effect at the next successful run.
    roadnoise_cnossos();
    return 0;
}
int CNOSSOS_draw1(int, int, int event, void*, int, int) { return draw(0, event); }
int CNOSSOS_draw2(int, int, int event, void*, int, int) { return draw(1, event); }
int CNOSSOS_draw3(int, int, int event, void*, int, int) { return draw(2, event); }

int note(int event, const char* text) {
    // Notes answer a click instead of a commit and need no open calculator, since they read
    // nothing from the panel.
    if (event == ui::EVENT_LEFT_CLICK)
        ui::message_popup("QEX Note", text);
    return 0;
}
int Railnoise_UK_Note(int, int, int event, void*, int, int) {
    return note(event,
                "The calculations here are for a single segment of track for which the noise level \nvariation is "
                "less than 2 dB. Once the quantities are calculated for each road \nsegment and each train type, the "
                "totals for all train types and all road segments \nmay be calculated by using module 1 for addition "
                "of incoherent sound pressure \nlevels.  If the track top surface is corrugated, levels can be 15 "
                "dB(A) higher than \ncalculated here.");
}
int Roadnoise_fhwa_Note(int, int, int event, void*, int, int) {
    return note(event,
                "QEX only calculates the A-weighted equivalent noise level for one road segment \nand one vehicle "
                "type and the quantity needs to be calculated for each \nroad segment and each vehicle type. Once "
                "these quantities are calculated for all \nroad segments and vehicle types, the totals for all "
                "vehicle types and all road \nsegments may be calculated using the addition of decibels part of "
                "module 1.\n\nThe model requires that the road be divided into segments that subtend less \nthan a 10 "
                "degree angle at the reception point.");
}
int Roadnoise_Cortn_Note(int, int, int event, void*, int, int) {
    return note(event,
                "The calculations below are for one road segment only and that noise levels due to a \nnumber of "
                "road segments must be added together using module 1 for addition of \nsound levels from incoherent "
                "sources. The distance d to the observer from the road \nsegment is the perpendicular distance from "
                "the road segment (or extended road  \nsegment) to the observer. If there are widely separated "
                "carriageways, then levels for  \neach carriageway are calculated separately and then added together "
                "using module 1 \nfor addition of sound levels from incoherent sources.");
}
int Traffic_table_save(int, int, int event, void*, int, int) {
    // Limited to the two calculators for which `register_traffic` fills the table entries at index
    // 1.
    if (event == ui::EVENT_LEFT_CLICK && (traffic_open(72) || traffic_open(73)))
        save_to_text(1);
    return 0;
}

}  // namespace

void traffic_reset() {
    // The same value as the initial one, so the graph starts again with the whole vehicle.
    cnossos_plot = 2;
}

void register_traffic() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // The string is the key under which a callback is registered, so it has to stay the same even
    // if the function is renamed.
    static const Named callbacks[] = {
        {"Roadnoise_Cortn", Roadnoise_Cortn},       {"Roadnoise_fhwa", Roadnoise_fhwa},
        {"Rail_noise_ukcal", Rail_noise_ukcal},     {"Roadnoise_cnossos", Roadnoise_cnossos},
        {"CNOSSOS_draw1", CNOSSOS_draw1},           {"CNOSSOS_draw2", CNOSSOS_draw2},
        {"CNOSSOS_draw3", CNOSSOS_draw3},           {"Railnoise_UK_Note", Railnoise_UK_Note},
        {"Roadnoise_fhwa_Note", Roadnoise_fhwa_Note}, {"Roadnoise_Cortn_Note", Roadnoise_Cortn_Note},
        {"Traffic_table_save", Traffic_table_save},
    };
    for (const Named& c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    // Ties each calculator number to its computation and to the functions that read and write its
    // project section. The numbers must agree with those the callbacks pass to `traffic_open`.
    struct Entry {
        int calculator;
        void (*run)();
        int (*open)();
        int (*save)();
    } entries[] = {{72, roadnoise_ukcortn, openfile_cortn, savefile_cortn},
                   {73, roadnoise_usafhwa, openfile_fhwa, savefile_fhwa},
                   {74, railnoise_uk, openfile_railuk, savefile_railuk},
                   {75, roadnoise_cnossos, openfile_cnossos, savefile_cnossos}};
    // A number for which `calculator_entry` returns null is skipped, leaving the other calculators
    // to be filled in as usual.
    for (const Entry& e : entries)
        if (CalculatorEntry* c = calculator_entry(e.calculator)) {
            c->run = e.run;
            c->open_section = e.open;
            c->save_section = e.save;
        }
    // Only the two road calculators with hourly tables, 72 and 73, get text export and import.
    if (CalculatorEntry* c = calculator_entry(72)) {
        c->save_table[1] = save_to_text_ROAD_CORTN;
        c->load_table[1] = load_from_text_ROAD_CORTN;
    }
    if (CalculatorEntry* c = calculator_entry(73)) {
        c->save_table[1] = save_to_text_ROAD_FHWA;
        c->load_table[1] = load_from_text_ROAD_FHWA;
    }
}
