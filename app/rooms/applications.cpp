#include "app/rooms/applications.h"
#include "app/rooms/applications_ids.h"

#include "app/rooms/core/apps_core.h"
#include "app/rooms/core/room_core.h"
#include "app/rooms/room.h"
#include "app/rooms/rooms_common.h"
#include "app/shell/core/bands.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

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

void octave_reductions(int p, bool inverse) {
    double s1 = read_f(p, T_S1), s2 = read_f(p, T_S2);
    for (int i = 0; i < 9; ++i) {
        double r1, r2;
        if (inverse) {
            r1 = read_f(p, kInitialR[i]);
            r2 = read_f(p, kFinalR[i]);
            show(p, kInitialAlpha[i], room::alpha_from_room_constant(r1, s1));
            show(p, kFinalAlpha[i], room::alpha_from_room_constant(r2, s2));
        } else {
            r1 = room::room_constant_from_alpha(read_f(p, kInitialAlpha[i]), s1);
            r2 = room::room_constant_from_alpha(read_f(p, kFinalAlpha[i]), s2);
            show(p, kInitialR[i], r1);
            show(p, kFinalR[i], r2);
        }
        show(p, kReduction[i], apps::reverberant_reduction(r1, r2));
    }
}

}  // namespace

void nr_reverb_control() {
    int p = calculator_panel;
    double r1 = room::room_constant_from_alpha(read_f(p, T_A1), read_f(p, T_S1));
    double r2 = room::room_constant_from_alpha(read_f(p, T_A2), read_f(p, T_S2));
    show(p, T_R1, r1);
    show(p, T_R2, r2);
    show(p, T_NR, apps::reverberant_reduction(r1, r2));
    octave_reductions(p, false);
}

void nr_reverb_inverse() {
    int p = calculator_panel;
    double r1 = read_f(p, T_R1), r2 = read_f(p, T_R2);
    show(p, T_A1, room::alpha_from_room_constant(r1, read_f(p, T_S1)));
    show(p, T_A2, room::alpha_from_room_constant(r2, read_f(p, T_S2)));
    show(p, T_NR, apps::reverberant_reduction(r1, r2));
    octave_reductions(p, true);
}

void room_tools() {
    int p = calculator_panel;
    float area[12], alpha[12];
    for (int i = 0; i < 12; ++i) {
        area[i] = read_f(p, kArea[i]);
        alpha[i] = read_f(p, kAlpha[i]);
    }
    double total = 0;
    show(p, T_MEAN, apps::mean_coefficient(area, alpha, 12, total));
    show(p, T_TOTAL, total);

    int q = read_i(p, T_QUANTITY);
    if (q >= 0 && q <= 2)
        for (int b = 0; b < 6; ++b) show(p, kOccupied[b], apps::occupied_value(q, b, read_f(p, kUnoccupied[b])));

    double v = read_f(p, T_AUD_V);
    double sa = read_f(p, T_AUD_AREA), sb = read_f(p, T_BARE_AREA), sm = read_f(p, T_MAT_AREA);
    for (int i = 0; i < 8; ++i) {
        double m = room_air_absorption(oct_centre[i + 1]);
        double a = sa * read_f(p, kAudience[i]) + sb * read_f(p, kBare[i]) + sm * read_f(p, kMaterial[i]);
        show(p, kAudT60[i], apps::auditorium_t60(v, ambient.c_air, a, m));
    }
}

void optimize_reverb_time() {
    int p = calculator_panel;
    double v = read_f(p, T_OPT_V), r = read_f(p, T_USE), fi = read_f(p, T_FI);
    bool unoccupied = r == 9.0;
    ui::set_value(p, T_TITLE, unoccupied ? "Optimum reverberation times for unoccupied rooms"
                                         : "Optimum reverberation times for fully occupied rooms");
    dim(p, T_PERSONS, !unoccupied);
    int persons = unoccupied ? read_i(p, T_PERSONS) : 0;
    double t[10];
    apps::optimum_times(v, r, persons, t);
    for (int b = 0; b < 10; ++b) show(p, kOptimum[b], t[b]);
    show(p, T_AT_FI, t[apps::band_of_interest(fi)]);
    for (int b = 0; b < 9; ++b) res_oct[b] = static_cast<float>(t[b]);
    res_oct[10] = static_cast<float>(t[9]);
    record_octave_curve(p, T_GRAPH, res_oct);
    ui::set_axis(p, T_GRAPH, ui::Axis::Y, read_f(p, T_YMIN), read_f(p, T_YMAX), false);
}

namespace {

template <void (*F)()> int on_commit(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) F();
    return 0;
}

int help_placeholder(int, int, int, void*, int, int) { return 0; }

void run_applications() {
    nr_reverb_control();
    optimize_reverb_time();
    room_tools();
}

}  // namespace

void register_rooms_applications() {
    ui::register_ctrl_callback("Nr_reverb", on_commit<nr_reverb_control>);
    ui::register_ctrl_callback("Nr_reverb_c", on_commit<nr_reverb_inverse>);
    ui::register_ctrl_callback("Room_tool", on_commit<room_tools>);
    ui::register_ctrl_callback("Reverb_time", on_commit<optimize_reverb_time>);
    for (const char* n : {"Qex_m3_sm5_time", "Qex_m3_sm5_nr", "Qex_m3_sm5_cal", "Qex_m3_sm5_Aud", "Qex_m3_sm5_occu"})
        ui::register_ctrl_callback(n, help_placeholder);
    if (CalculatorEntry* e = calculator_entry(35)) e->run = run_applications;
}
