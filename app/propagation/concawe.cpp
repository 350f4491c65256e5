// Calculator 81, "Concawe Model - ": up to 20 point sources and 20 receivers, the CONCAWE terms
// K1 to K7 and a user term per pair, totals at the receiver shown, positions in metres or as
// latitude and longitude, and the barrier term through panel 12.
#include "app/propagation/concawe.h"

#include "app/enclosures/barrier.h"
#include "app/enclosures/barrier_panel.h"
#include "app/equipment/core/overall.h"
#include "app/propagation/core/air_absorption.h"
#include "app/propagation/core/concawe_core.h"
#include "app/propagation/core/gps.h"
#include "app/propagation/core/propagation_core.h"
#include "app/propagation/ground_table.h"
#include "app/propagation/panel_values.h"
#include "app/propagation/propagation.h"
#include "app/shell/launch.h"
#include "app/shell/records.h"
#include "app/shell/registry.h"
#include "app/shell/core/input_check.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace concawe_ids;

using prop_panel::dim;
using prop_panel::rf;
using prop_panel::ri;
using prop_panel::rd;

namespace {

constexpr int kBlue = 0x0000FF;
constexpr int kBlack = 0x000000;
const float kCentre[7] = {63, 125, 250, 500, 1000, 2000, 4000};

// Barrier panel 12.
enum {
    BP_D_TOP = 2, BP_D_Y = 3, BP_D_X = 4, BP_C_TOP = 6, BP_C_Y = 7, BP_C_X = 8, BP_GROUND_2 = 9, BP_GROUND_1 = 10,
    BP_R_GROUND = 11, BP_S_GROUND = 12, BP_B_TOP = 13, BP_B_Y = 14, BP_B_X = 15, BP_A_TOP = 16, BP_A_Y = 17,
    BP_A_X = 18, BP_R_Z = 19, BP_R_Y = 20, BP_R_X = 21, BP_S_Z = 22, BP_S_Y = 23, BP_REF_HEIGHT = 24, BP_WIND = 25,
    BP_GRADIENT = 26, BP_S_X = 27, BP_N_BARRIERS = 29, BP_GROUND_MODEL = 30, BP_OPTION = 31, BP_REFLECTIONS = 36,
    BP_ENDS = 37, BP_EXPONENT = 38, BP_SURFACE = 42, BP_METHOD = 47,
};

// What the pair model takes from the panel at the last run.
struct ConcaweRun {
    int ground_choice = 1, k7_choice = 1, stab_mode = 0, stab_day = 0, stab_night = 0;
    float k7_path = 0, wind = 0;
    int on[8] = {};
};
ConcaweRun run_values;
// Pairs already reported as having no level during this run.
std::set<std::pair<int, int>> warned_pairs;




void dim_all(std::initializer_list<int> controls, bool on) {
    for (int c : controls)
        dim(calculator_panel, c, on);
}

void ambient_from_panel() {
    int p = calculator_panel;
    set_air_conditions(rf(p, TEMPERATURE), rf(p, HUMIDITY), rf(p, PRESSURE_KPA) * 1000.0f);
}

// The category of the stability inputs and the wind, on control 151.
void concawe_am() {
    int p = calculator_panel;
    const ConcaweRun &v = run_values;
    dim(p, STAB_NIGHT, v.stab_mode != 2);
    dim(p, STAB_DAY, v.stab_mode != 0);
    stability_group = prop::concawe_group(v.stab_mode, v.stab_day, v.stab_night, v.wind, stability_group);
    met_category = prop::concawe_category(stability_group, v.wind, met_category);
    ui::set_value(p, CATEGORY, "CAT" + std::to_string(met_category));
}

// Selector and count of sources or receivers: both within 1 to 20, the count at least the
// selected number; the selector lists 1 to the count.
int selection(int select, int count) {
    int p = calculator_panel;
    int c = std::clamp(ri(p, select), 1, 20);
    int n = std::clamp(ri(p, count), 1, 20);
    if (n < c)
        n = c;
    ui::set_value(p, count, n);
    ui::clear_items(p, select);
    for (int i = 1; i <= n; ++i)
        ui::insert_item(p, select, -1, std::to_string(i), i);
    ui::set_value(p, select, c);
    return c - 1;
}

// The barrier ends as the barrier panel hands them to its program (end B stands at end A's
// x, end D at end C's, C and D at the y of A and B; one barrier stands for the second too),
// with a source at `sx` and a receiver at `rx`.
void barrier_points(float sx, float rx, float (&pt)[6][4]) {
    int p = calculator_panel;
    bool two = ri(p, N_BARRIERS) == 2;
    const float g1 = rf(p, GROUND_1), g2 = rf(p, GROUND_2);
    const float a[4] = {rf(p, A_X), rf(p, A_Y), rf(p, A_TOP), g1};
    const float b[4] = {rf(p, A_X), rf(p, B_Y), rf(p, B_TOP), g1};
    // The second barrier's ends take the first one's y on the barrier panel.
    const float c[4] = {rf(p, C_X), rf(p, A_Y), rf(p, C_TOP), g2};
    const float d[4] = {rf(p, C_X), rf(p, B_Y), rf(p, D_TOP), g2};
    const float *ends[4] = {a, b, two ? c : a, two ? d : b};
    for (int k = 0; k < 4; ++k)
        std::copy(ends[k], ends[k] + 4, pt[k + 2]);
    pt[0][0] = sx;
    pt[1][0] = rx;
    for (int k = 1; k < 4; ++k)
        pt[0][k] = pt[1][k] = 0;
    pt[0][2] = pt[1][2] = 1;  // above their ground: only the barriers are asked here
}

// The barriers: a top not above its ground, or a barrier of no length.
std::string barrier_ends_refusal() {
    float pt[6][4];
    int p = calculator_panel;
    float lo = std::min(rf(p, A_X), rf(p, C_X)), hi = std::max(rf(p, A_X), rf(p, C_X));
    barrier_points(lo, hi, pt);
    return prop::barrier_geometry_refusal(pt, ri(p, N_BARRIERS) == 2, prop::barrier_end_names);
}

void position_mode_marking(bool geographic) {
    dim_all({A_LAT, A_LON, B_LAT, B_LON, S_LAT, S_LON, R_LAT, R_LON}, !geographic);
    dim_all({S_X, S_Y, R_X, R_Y, A_X, B_X}, geographic);
}

// Which barrier inputs can be typed: the first barrier's y only when its ends count, the
// second barrier only when there are two; in latitude/longitude mode x and y are results.
void barrier_marking(bool geographic) {
    int p = calculator_panel;
    bool ends = ri(p, ENDS_COUNT) == 1;
    bool two = ri(p, N_BARRIERS) == 2;
    dim(p, A_Y, geographic || !ends);
    dim(p, B_Y, geographic || !ends);
    dim_all({C_TOP, D_TOP, GROUND_2}, !two);
    dim_all({C_LAT, C_LON, D_LAT, D_LON}, !(two && geographic));
    dim_all({C_X, D_X}, !two || geographic);
    dim_all({C_Y, D_Y}, !two || geographic || !ends);
}

// The latitude/longitude conversion: the first barrier's ends set the frame, source 1 on the
// side x <= 0; every source and receiver and the second barrier's ends get local x, y.
void geographic_positions(int s, int r) {
    int p = calculator_panel;
    MultiSourceTables &t = multi_source_tables;
    t.src_lat[s] = rd(p, S_LAT);
    t.src_long[s] = rd(p, S_LON);
    t.rec_lat[r] = rd(p, R_LAT);
    t.rec_long[r] = rd(p, R_LON);
    const int ends_geo[4][2] = {{A_LAT, A_LON}, {B_LAT, B_LON}, {C_LAT, C_LON}, {D_LAT, D_LON}};
    for (int k = 0; k < 4; ++k) {
        t.ref_points[k][0] = rd(p, ends_geo[k][0]);
        t.ref_points[k][1] = rd(p, ends_geo[k][1]);
    }
    double lat0 = 0, lon0 = 0, angle = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    gps::GPS_transformation_setup_QEX(t.ref_points[0][0], t.ref_points[0][1], t.ref_points[1][0], t.ref_points[1][1],
                                      t.src_lat[0], t.src_long[0], &lat0, &lon0, &angle, &x1, &y1, &x2, &y2);
    ui::set_value(p, A_X, x1);
    ui::set_value(p, A_Y, y1);
    ui::set_value(p, B_X, x2);
    ui::set_value(p, B_Y, y2);
    for (int i = 0; i < 20; ++i) {
        double x = 0, y = 0;
        gps::GPS_transformation(t.src_lat[i], t.src_long[i], lat0, lon0, angle, &x, &y);
        t.src_x[i] = static_cast<float>(x);
        t.src_y[i] = static_cast<float>(y);
        gps::GPS_transformation(t.rec_lat[i], t.rec_long[i], lat0, lon0, angle, &x, &y);
        t.rec_x[i] = static_cast<float>(x);
        t.rec_y[i] = static_cast<float>(y);
    }
    ui::set_value(p, S_X, t.src_x[s]);
    ui::set_value(p, S_Y, t.src_y[s]);
    ui::set_value(p, R_X, t.rec_x[r]);
    ui::set_value(p, R_Y, t.rec_y[r]);
    const int ends_xy[2][2] = {{C_X, C_Y}, {D_X, D_Y}};
    for (int k = 0; k < 2; ++k) {
        double x = 0, y = 0;
        gps::GPS_transformation(t.ref_points[2 + k][0], t.ref_points[2 + k][1], lat0, lon0, angle, &x, &y);
        ui::set_value(p, ends_xy[k][0], x);
        ui::set_value(p, ends_xy[k][1], y);
    }
}

// The barrier panel gets this pair, the site and the barrier ends.
void barrier_setup(int s, int r) {
    int p = calculator_panel, b = barrier_panel;
    const MultiSourceTables &t = multi_source_tables;
    ui::set_value(b, BP_GRADIENT, rf(p, TEMP_GRADIENT));
    ui::set_value(b, BP_WIND, rf(p, WIND));
    ui::set_value(b, BP_REF_HEIGHT, rf(p, WIND_HEIGHT));
    int surface = std::clamp(ri(p, SURFACE), 0, 15);
    ui::set_value(b, BP_SURFACE, surface);
    ui::set_value(p, EXPONENT, ground_table[static_cast<std::size_t>(surface)]);
    ui::set_attr(p, EXPONENT, ui::Attr::TextColor, surface == 15 ? kBlack : kBlue);
    ui::set_attr(p, EXPONENT, ui::Attr::CtrlMode, surface == 15 ? 1 : 0);
    if (run_values.ground_choice == 2)
        ui::set_value(b, BP_GROUND_MODEL, 4);
    else if (run_values.ground_choice == 3)
        ui::set_value(b, BP_GROUND_MODEL, 3);
    if (run_values.ground_choice == 1)
        ui::set_value(p, GROUND_REFLECTIONS, 0);
    dim(p, GROUND_REFLECTIONS, run_values.ground_choice == 1);
    ui::set_value(b, BP_REFLECTIONS, ri(p, GROUND_REFLECTIONS));
    ui::set_value(b, BP_ENDS, ri(p, ENDS_COUNT));
    ui::set_value(b, BP_METHOD, 0);
    ui::set_value(b, BP_OPTION, 0);
    // Absolute z = Z + H; the barrier program wants each point strictly above its ground.
    auto point = [&](float x, float y, float z, float h, int cx, int cy, int cz, int cg) {
        ui::set_value(b, cx, x);
        ui::set_value(b, cy, y);
        ui::set_value(b, cz, z + h);
        ui::set_value(b, cg, std::min(h, z + h - 0.01f));
    };
    point(t.src_x[s], t.src_y[s], t.src_z[s], t.src_h[s], BP_S_X, BP_S_Y, BP_S_Z, BP_S_GROUND);
    point(t.rec_x[r], t.rec_y[r], t.rec_z[r], t.rec_h[r], BP_R_X, BP_R_Y, BP_R_Z, BP_R_GROUND);
    const int copies[][2] = {{BP_A_X, A_X}, {BP_A_Y, A_Y}, {BP_A_TOP, A_TOP}, {BP_B_X, B_X},       {BP_B_Y, B_Y},
                             {BP_B_TOP, B_TOP}, {BP_C_X, C_X}, {BP_C_Y, C_Y}, {BP_C_TOP, C_TOP}, {BP_D_X, D_X},
                             {BP_D_Y, D_Y},  {BP_D_TOP, D_TOP}, {BP_GROUND_1, GROUND_1}, {BP_GROUND_2, GROUND_2}};
    for (const auto &c : copies)
        ui::set_value(b, c[0], rf(p, c[1]));
    ui::set_value(b, BP_N_BARRIERS, ri(p, N_BARRIERS));
    // What this calculator writes into the barrier panel is shown there, not typed: the
    // next run would write over it.
    for (int c : {BP_GRADIENT, BP_WIND, BP_REF_HEIGHT, BP_SURFACE, BP_GROUND_MODEL, BP_REFLECTIONS, BP_ENDS, BP_METHOD,
                  BP_OPTION, BP_S_X, BP_S_Y, BP_S_Z, BP_S_GROUND, BP_R_X, BP_R_Y, BP_R_Z, BP_R_GROUND, BP_N_BARRIERS})
        ui::set_attr(b, c, ui::Attr::CtrlMode, 0);
    for (const auto &c : copies)
        ui::set_attr(b, c[0], ui::Attr::CtrlMode, 0);
}

void warn_no_level(int s, int r) {
    if (warned_pairs.insert({s, r}).second)
        ui::message_popup("Warning", concawe_no_level_text(s, r));
}

void show_pair_dimmed(bool on) {
    int p = calculator_panel;
    for (int t = 0; t < 8; ++t)
        if (t != 6)
            for (int c : kTerms[t])
                dim(p, c, on);
    for (int c : kLp)
        dim(p, c, on);
    dim_all({PAIR_LIN, PAIR_A, PAIR_HALF}, on);
}

concawe::PairResult last_pair;

} // namespace

std::string concawe_no_level_text(int s, int r) {
    return "Source " + std::to_string(s + 1) + " and receiver " + std::to_string(r + 1) +
           " are at one place: the pair has no level and is left out";
}

bool concawe_11_without_display(int s, int r) {
    if (s < 0 || s >= 20 || r < 0 || r >= 20)
        return false;
    MultiSourceTables &t = multi_source_tables;
    int p = calculator_panel;
    const ConcaweRun &v = run_values;
    concawe::PairInput in;
    in.sx = t.src_x[s];
    in.sy = t.src_y[s];
    in.sz = t.src_z[s];
    in.sh = t.src_h[s];
    in.rx = t.rec_x[r];
    in.ry = t.rec_y[r];
    in.rz = t.rec_z[r];
    in.rh = t.rec_h[r];
    double d = concawe::path_length(in);
    if (!(d > 0.0) || !std::isfinite(d))
        return false;
    for (int b = 0; b < 7; ++b) {
        in.lw[b] = t.src_pwl[b][s];
        in.dir[b] = t.src_dir[b][s][r];
        in.alpha[b] = air_absorption_equation(ambient.pressure_pa, ambient.temp_c, ambient.rel_humidity, kCentre[b]);
        in.user[b] = rf(p, kTerms[6][b]);
    }
    in.src_tol = t.src_tol[s];
    in.common_tol = t.common_tol;
    in.rho_c = ambient.rho_c;
    in.ground_choice = v.ground_choice;
    in.k7_choice = v.k7_choice;
    in.k7_path = v.k7_path;
    in.category = met_category;
    for (int k = 0; k < 8; ++k)
        in.on[static_cast<std::size_t>(k)] = v.on[k];

    barrier_setup(s, r);
    // The first barrier stands in x = 0 of the local frame: only pairs across it are screened.
    if (in.sx * in.rx < 0.0) {
        float att[9] = {};
        barrier_prop_nr(att);
        for (int b = 0; b < 7; ++b)
            in.k6[b] = std::max(0.0f, barrier_run.bar_att_oct[b + 1]);
    }

    concawe::PairResult res = concawe::pair(in);
    float lp9[9], la9[9];
    lp9[0] = lp9[8] = -400.0f;
    for (int b = 0; b < 7; ++b) {
        lp9[b + 1] = static_cast<float>(res.lp[b]);
        t.pair_band_level[b][s][r] = lp9[b + 1];
    }
    splest_overall(lp9, la9, &overall_lin, &overall_a);
    t.pair_level_lin[s][r] = overall_lin;
    t.pair_level_a[s][r] = overall_a;
    t.pair_sigma[s][r] = static_cast<float>(res.sigma);
    t.pair_distance[s][r] = static_cast<float>(res.d);
    for (int b = 0; b < 9; ++b)
        k4_oct[b] = b >= 1 && b <= 7 ? static_cast<float>(res.k[concawe::K4][b - 1]) : 0.0f;
    last_pair = res;
    return true;
}

void concawe_11(int s, int r) {
    int p = calculator_panel;
    if (!concawe_11_without_display(s, r)) {
        warn_no_level(s, r);
        show_pair_dimmed(true);
        return;
    }
    show_pair_dimmed(false);
    const MultiSourceTables &t = multi_source_tables;
    for (int k = 0; k < 8; ++k) {
        if (k == concawe::USER)
            continue;
        for (int b = 0; b < 7; ++b)
            ui::set_value(p, kTerms[k][b], static_cast<float>(last_pair.k[static_cast<std::size_t>(k)][b]));
    }
    for (int b = 0; b < 7; ++b)
        ui::set_value(p, kLp[b], t.pair_band_level[b][s][r]);
    ui::set_value(p, PAIR_LIN, t.pair_level_lin[s][r]);
    ui::set_value(p, PAIR_A, t.pair_level_a[s][r]);
    ui::set_value(p, PAIR_HALF, 1.96f * t.pair_sigma[s][r]);
}

void ocma_cal() {
    int p = calculator_panel;
    if (!ui::panel_exists(p) || cur_calculator != 81)
        return;
    warned_pairs.clear();
    MultiSourceTables &t = multi_source_tables;
    // Air no atmosphere has, a point below its ground, a barrier the barrier program cannot
    // take: nothing is computed, the results stay.
    std::string why = input_check::first_refusal(
        {input_check::between(rf(p, HUMIDITY), 0, 100, "The relative humidity", " %"),
         input_check::positive(rf(p, PRESSURE_KPA), "The static pressure", " kPa"),
         input_check::positive(rf(p, WIND_HEIGHT), "The height of the wind speed", " m"),
         input_check::not_negative(rf(p, S_Z), "The height Z of the source above the ground beneath it", " m"),
         input_check::not_negative(rf(p, R_Z), "The height Z of the receiver above the ground beneath it", " m"),
         barrier_ends_refusal()});
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    ambient_from_panel();

    ConcaweRun &v = run_values;
    v.ground_choice = ri(p, GROUND_CHOICE);
    v.wind = rf(p, WIND);
    v.stab_mode = ri(p, STAB_MODE);
    v.stab_day = ri(p, STAB_DAY);
    v.stab_night = ri(p, STAB_NIGHT);
    v.k7_path = rf(p, K7_PATH);
    v.k7_choice = ri(p, K7_FORMULA);
    for (int k = 0; k < 8; ++k)
        v.on[k] = ri(p, kSwitches[k]) == 1 ? 1 : 0;
    concawe_am();
    if (v.on[concawe::K6] == 1 && v.on[concawe::K3] == 1)
        ui::message_popup("Note", "Only tick both K3 and K6 if there is line of sight between source \nand receiver "
                                  "around one end of the barrier or over the top of \nthe barrier for the direct ray "
                                  "path and one reflected ray path.");

    int s = selection(SRC_SELECT, N_SRC);
    int n_src = ri(p, N_SRC);
    for (int i = 0; i < 20; ++i)
        dim(p, kOn[i], i >= n_src);
    t.src_x[s] = rf(p, S_X);
    t.src_y[s] = rf(p, S_Y);
    t.src_z[s] = rf(p, S_Z);
    t.src_h[s] = rf(p, S_H);
    int r = selection(REC_SELECT, N_REC);
    t.rec_x[r] = rf(p, R_X);
    t.rec_y[r] = rf(p, R_Y);
    t.rec_z[r] = rf(p, R_Z);
    t.rec_h[r] = rf(p, R_H);
    for (int b = 0; b < 7; ++b) {
        t.src_pwl[b][s] = rf(p, kLw[b]);
        t.src_dir[b][s][r] = rf(p, kDir[b]);
    }
    for (int i = 0; i < 20; ++i) {
        t.src_on[i] = ri(p, kOn[i]) == 1 ? 1 : 0;
        t.src_tol[i] = rf(p, kTol[i]);
    }
    t.common_tol = rf(p, COMMON_TOL);

    bool geographic = ri(p, POSITION_MODE) == 2;
    position_mode_marking(geographic);
    if (geographic)
        geographic_positions(s, r);
    barrier_marking(geographic);

    // The barrier program wants each screened pair's source before the barriers and its
    // receiver after them: checked for every pair before any is computed (the included
    // sources and the one shown).
    for (int i = 0; i < n_src; ++i) {
        if ((t.src_on[i] != 1 && i != s) || !(t.src_x[i] * t.rec_x[r] < 0.0))
            continue;
        float pt[6][4];
        barrier_points(static_cast<float>(t.src_x[i]), static_cast<float>(t.rec_x[r]), pt);
        why = prop::barrier_geometry_refusal(pt, ri(p, N_BARRIERS) == 2, prop::barrier_end_names);
        if (!why.empty()) {
            ui::unreasonable_input(why + (n_src > 1 ? " (source " + std::to_string(i + 1) + ")" : std::string()));
            return;
        }
    }

    // The path trace is that of this run's last screened pair, or none.
    if (text_output_panel > 0 && ui::panel_exists(text_output_panel))
        ui::reset_text_box(text_output_panel, barrier_panel_ctrl::TRACE_BOX, "");

    std::vector<concawe::PairLevels> included;
    for (int i = 0; i < n_src; ++i) {
        if (t.src_on[i] != 1)
            continue;
        if (!concawe_11_without_display(i, r)) {
            warn_no_level(i, r);
            continue;
        }
        included.push_back({t.pair_level_lin[i][r], t.pair_level_a[i][r], t.pair_sigma[i][r]});
    }
    concawe::Totals tot = concawe::totals(included.data(), static_cast<int>(included.size()));
    // Without an included source there is no total: no number, dimmed.
    dim_all({TOTAL_LIN, TOTAL_A, TOTAL_HALF}, !tot.any);
    ui::set_value(p, TOTAL_LIN, tot.any ? tot.lin : std::nan(""));
    ui::set_value(p, TOTAL_A, tot.any ? tot.a : std::nan(""));
    ui::set_value(p, TOTAL_HALF, tot.any ? tot.half_width : std::nan(""));
    concawe_11(s, r);
}

void ocma_cal_display() {
    int p = calculator_panel;
    if (!ui::panel_exists(p))
        return;
    const MultiSourceTables &t = multi_source_tables;
    int s = std::clamp(ri(p, SRC_SELECT), 1, 20) - 1;
    int r = std::clamp(ri(p, REC_SELECT), 1, 20) - 1;
    ui::set_value(p, S_X, t.src_x[s]);
    ui::set_value(p, S_Y, t.src_y[s]);
    ui::set_value(p, S_Z, t.src_z[s]);
    ui::set_value(p, S_H, t.src_h[s]);
    ui::set_value(p, S_LAT, t.src_lat[s]);
    ui::set_value(p, S_LON, t.src_long[s]);
    ui::set_value(p, R_X, t.rec_x[r]);
    ui::set_value(p, R_Y, t.rec_y[r]);
    ui::set_value(p, R_Z, t.rec_z[r]);
    ui::set_value(p, R_H, t.rec_h[r]);
    ui::set_value(p, R_LAT, t.rec_lat[r]);
    ui::set_value(p, R_LON, t.rec_long[r]);
    for (int b = 0; b < 7; ++b) {
        ui::set_value(p, kLw[b], t.src_pwl[b][s]);
        ui::set_value(p, kDir[b], t.src_dir[b][s][r]);
    }
    ocma_cal();
}

// ---- callbacks ---------------------------------------------------------------------------------------

namespace {

int OCMA_cal(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_running())
        ocma_cal();
    return 0;
}

int OCMA_cal_display(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_running())
        ocma_cal_display();
    return 0;
}

int OCMA_cal_kesi(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_running())
        return 0;
    float v = rf(calculator_panel, EXPONENT);
    barrier_run.bar_ground_value = v;
    ground_table[15] = v;
    ui::set_value(barrier_panel, BP_EXPONENT, v);
    ocma_cal();
    return 0;
}

int Display_K6(int, int, int event, void *, int, int) {
    if ((event == ui::EVENT_LEFT_CLICK || event == ui::EVENT_RIGHT_CLICK) && !program_running())
        ui::display_panel(barrier_panel);
    return 0;
}

int Output_concawe_from_QEX(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_running())
        output_concawe_from_QEX();
    return 0;
}

void run_concawe() { ocma_cal(); }

} // namespace

void concawe_reset() {
    run_values = ConcaweRun{};
    warned_pairs.clear();
    last_pair = concawe::PairResult{};
}

void register_concawe() {
    ui::register_ctrl_callback("OCMA_cal", OCMA_cal);
    ui::register_ctrl_callback("OCMA_cal_display", OCMA_cal_display);
    ui::register_ctrl_callback("OCMA_cal_kesi", OCMA_cal_kesi);
    ui::register_ctrl_callback("Display_K6", Display_K6);
    ui::register_ctrl_callback("Output_concawe_from_QEX", Output_concawe_from_QEX);
    if (CalculatorEntry *e = calculator_entry(81))
        e->run = run_concawe;
    register_concawe_files();
}
