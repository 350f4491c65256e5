// Calculator 22, "QEX (6th ver) Model - ": the outdoor propagation model over panels 89, 82,
// 85, 86, 81, 83, 87 and 45, with the code of the ray program and the barrier service of panel 12.
#include "app/propagation/propagation.h"

#include "app/enclosures/barrier.h"
#include "app/enclosures/barrier_panel.h"
#include "app/enclosures/ground_reflection.h"
#include "app/equipment/core/overall.h"
#include "app/propagation/core/air_absorption.h"
#include "app/propagation/ground_table.h"
#include "app/propagation/panel_values.h"
#include "app/propagation/propagation_ids.h"
#include "app/rooms/porous_air.h"
#include "app/shell/core/bands.h"
#include "app/shell/help.h"
#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "solvers/auxiliary/reflectpath/reflectpath.hpp"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace prop_ids;

// Fifteen rows of the ray program, with the meaning of each index given by kStraightLabels.
// propaga_run fills both arrays on each successful ray calculation, whichever method is chosen,
// because path_geometry takes values from both.
double ray_straight[15] = {};
double ray_curved[15] = {};
// The nine-band arrays run from 31.5 Hz at index 0 to 8000 Hz at index 8, as in kOctaves. They
// hold the terms of the last calculation, and propaga_run sums them into receiver_level_oct.
float air_att_oct[9] = {};
float ahous_oct[9] = {};
float asite_oct[9] = {};
float afol_oct[9] = {};
// The ground term of the chosen method. register_propagation also hands its address to the barrier
// service, so it must stay one fixed array that is refilled in place.
float prop_att_oct[9] = {};
float meteo_att_oct[9] = {};
// Free-field level with the directivity index included; free_level_nodi is the same level without
// it.
float free_level_oct[9] = {};
float free_level_nodi[9] = {};
float receiver_level_oct[9] = {};
float prop_lw[9] = {};
float prop_dim[9] = {};
// Both ground models are calculated when a reflection exists, and p_ground then copies one of
// them, or a constant, into prop_att_oct.
float plane_ground_oct[9] = {};
float sphere_ground_oct[9] = {};
float k4_oct[9] = {};
// The group and the category carry over between runs: p_meteoro passes the old value in with the
// new inputs and stores what comes back.
int stability_group = 0;
int met_category = 4;
// Written by propaga_run from the rays before p_meteoro and p_ground read it. Calling either of
// them on its own works on the geometry of the last run.
PathGeometry path_geometry;

using prop_panel::dim;
using prop_panel::rf;
using prop_panel::ri;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlue = 0x0000FF;
constexpr int kBlack = 0x000000;
constexpr int kRed = 0xFF0000;

// Barrier panel 12 controls the model writes.
enum {
    B_S_X = 27, B_S_Y = 23, B_S_Z = 22, B_S_GROUND = 12, B_R_X = 21, B_R_Y = 20, B_R_Z = 19, B_R_GROUND = 11,
    B_REF_HEIGHT = 24, B_WIND = 25, B_GRADIENT = 26, B_ROUGHNESS = 32, B_EXPONENT = 38, B_SURFACE = 42,
};


// The cast selects the float form of set_value, which is also called with integers and text in
// this program.
void show(int panel, int control, double v) { ui::set_value(panel, control, static_cast<float>(v)); }


// Both arrays are taken by reference with their size, so a control list of another length does not
// compile.
void show_bands(int panel, const int (&controls)[9], const float (&v)[9]) {
    for (int i = 0; i < 9; ++i)
        ui::set_value(panel, controls[i], v[i]);
}

void to_float(const prop::Oct &a, float (&out)[9]) {
    for (int i = 0; i < 9; ++i)
        out[i] = static_cast<float>(a[i]);
}

// The ambient record from the calculator's temperature, humidity and pressure.
void ambient_from_panel() {
    // The panel holds kPa and the record Pa: 101.325 becomes 101325. Steps that use ambient.rho_c
    // or ambient.c_air need this call first, or they work with the air of an earlier run.
    int p = calculator_panel;
    set_air_conditions(rf(p, TEMPERATURE), rf(p, HUMIDITY), rf(p, PRESSURE_KPA) * 1000.0f);
}

// 0 gives no ground term, 1 a fixed -3 dB, 2 the plane-wave model, and 3, 40 and 41 the
// spherical-wave model on straight, logarithmic-profile and power-law-profile rays.
int method() { return ri(calculator_panel, METHOD); }

// The result controls of a run: dimmed while no valid run stands behind them.
void dim_results(bool on) {
    // The list holds pointers to arrays, which keeps the size of nine so that the inner loop can
    // walk each row.
    int p = calculator_panel;
    for (const int(*list)[9] : {&kLp, &kL0, &kAa, &kAb, &kAh, &kAp, &kAf, &kAg, &kAm})
        for (int c : *list)
            dim(p, c, on);
    for (int c : {OVERALL_LIN, OVERALL_A, OVERALL_CMET})
        dim(p, c, on);
}

// A run that cannot go on: the reason, no result shown and no curve.
void run_failed(const std::string &text) {
    ui::message_popup("Error", text);
    dim_results(true);
    ui::delete_plot(extra_panel, GRAPH, -1);
}

// The distance is a parameter because it is not always known: the checks made before the rays pass
// 1.0, and later calls pass the length of the direct path.
prop::SourceGeometry source_geometry(double r) {
    int p = calculator_panel;
    prop::SourceGeometry g;
    g.type = ri(p, SOURCE_TYPE);
    g.r = r;
    g.length = rf(p, LINE_LENGTH);
    g.alpha1_deg = rf(p, LINE_ALPHA1);
    g.alpha2_deg = rf(p, LINE_ALPHA2);
    g.area_h = rf(p, AREA_H);
    g.area_l = rf(p, AREA_L);
    g.area_b = rf(p, AREA_B);
    g.area_e = rf(p, AREA_E);
    return g;
}

// Rule switch: the kind and n are inputs and the directivity indexes table values while it is on.
void directivity_rule_marking(bool on) {
    // A CtrlMode of 0 makes a control display only and 1 makes it typable. The kind and n are
    // dimmed exactly when the index row is typable, so one of the two is open for input at a time.
    int p = calculator_panel;
    dim(p, RULE_KIND, !on);
    dim(p, RULE_N, !on);
    for (int c : kDIm) {
        ui::set_attr(p, c, ui::Attr::TextColor, on ? kBlue : kBlack);
        ui::set_attr(p, c, ui::Attr::CtrlMode, on ? 0 : 1);
    }
}

// The user exponent is an input only for surface type 15.
void exponent_marking(int surface) {
    // The exponent is shown on three panels, and they are marked together so that none of them
    // accepts a value while the surface type supplies it.
    bool user = surface == 15;
    const int targets[3][2] = {{calculator_panel, EXPONENT}, {sub_panel_3, M_XI}, {barrier_panel, B_EXPONENT}};
    for (const auto &[panel, control] : targets) {
        ui::set_attr(panel, control, ui::Attr::CtrlMode, user ? 1 : 0);
        ui::set_attr(panel, control, ui::Attr::TextColor, user ? kBlack : kBlue);
    }
}

// Of the source's Lw and the free-field L0 the user types one row; the other is computed and
// shown blue, as the panel's note says.
void free_level_marking(bool l0_typed) {
    // Only the colours change. Both rows stay typable, since typing into the other row is how the
    // user switches direction.
    int p = calculator_panel;
    for (int i = 0; i < 9; ++i) {
        ui::set_attr(p, kLw[i], ui::Attr::TextColor, l0_typed ? kBlue : kBlack);
        ui::set_attr(p, kL0[i], ui::Attr::TextColor, l0_typed ? kBlack : kBlue);
    }
}

// Callbacks that calculate or open a panel drop their event while this is true, so a run does not
// start on top of another program.
bool program_busy() { return program_running(); }

const char *const kOctaves[9] = {"31.5 Hz", "63 Hz", "125 Hz", "250 Hz", "500 Hz", "1000 Hz", "2000 Hz", "4000 Hz",
                                 "8000 Hz"};

// A level of the source, its directivity index or the level at the reference distance, in
// the range the propagation calculators' levels hold (-100 to 300 dB; a directivity index
// within 100 dB): far beyond it the energies of the bands no longer fit a number.
std::string level_refusal(const int (&controls)[9], const char *what, double lo, double hi) {
    // Stops at the first band out of range, so the message names one band. With limits of -100 and
    // 300, a value of 320 in the second control is reported at 63 Hz.
    for (int i = 0; i < 9; ++i) {
        std::string why = input_check::between(rf(calculator_panel, controls[i]), lo, hi,
                                               std::string(what) + " at " + kOctaves[i], " dB");
        if (!why.empty())
            return why;
    }
    return "";
}

// A line source's two end angles, one typed and the other following from it.
std::string line_end_refusal(double a1, double a2) {
    // The type is forced to a line, and the length and distance are set to 1, so the panel's own
    // type and size cannot decide the answer. The angles come as arguments because one of them is
    // not on the panel yet.
    prop::SourceGeometry g = source_geometry(1.0);
    g.type = prop::LINE;
    g.length = 1;
    g.alpha1_deg = static_cast<float>(a1);
    g.alpha2_deg = static_cast<float>(a2);
    return prop::source_geometry_error(g);
}

// The housing term's proportion p of facades.
std::string housing_refusal() {
    return prop::housing_p_refusal(rf(sub_panel_2, H_P));
}

// Panel 12's barriers with this run's source and receiver, as the barrier program gets them
// (a point standing on its ground goes to it 1 cm above).
std::string barrier_refusal(const float pts[8]) {
    using namespace barrier_panel_ctrl;
    const int b = barrier_panel;
    auto v = [b](int c) { return rf(b, c); };
    // Type 2 means two barriers; the flag tells the check whether the rows of B3 and B4 count.
    const bool two = ri(b, BARRIER_TYPE) == 2;
    // Each row is x, y, top and ground. The 1 cm comes from lowering the ground, not from raising
    // the point: with z and ground both 1.5 the ground becomes 1.49. The barrier ends share
    // controls: B1 and B2 have one x and one ground, B3 and B4 another, and B3 and B4 take their y
    // from B1 and B2.
    float g[6][4] = {{pts[0], pts[1], pts[2], std::min(pts[3], pts[2] - 0.01f)},
                     {pts[4], pts[5], pts[6], std::min(pts[7], pts[6] - 0.01f)},
                     {v(B1_X), v(B1_Y), v(B1_TOP), v(B1_GROUND)},
                     {v(B1_X), v(B2_Y), v(B2_TOP), v(B1_GROUND)},
                     {v(B3_X), v(B1_Y), v(B3_TOP), v(B3_GROUND)},
                     {v(B3_X), v(B2_Y), v(B4_TOP), v(B3_GROUND)}};
    // Same order as the rows of g, so that a refusal names the right point.
    static const char *const kNames[6] = {"the source", "the receiver", "B1", "B2", "B3", "B4"};
    return prop::barrier_geometry_refusal(g, two, kNames);
}

// Panel 12 typed into while calculator 22 is open: what its Run would refuse of the barrier.
std::string panel12_refusal() {
    // An empty answer means no objection, which is also what is returned when another calculator
    // is current or the panel is not loaded.
    int p = calculator_panel;
    if (cur_calculator != 22 || !ui::panel_exists(p))
        return "";
    float pts[8];
    const int coords[8] = {S_X, S_Y, S_Z, S_GROUND, R_X, R_Y, R_Z, R_GROUND};
    for (int k = 0; k < 8; ++k)
        pts[k] = rf(p, coords[k]);
    // The barrier plane is x = 0, so a negative product means that source and receiver lie on
    // opposite sides: -5 and 10 give -50 and are checked. With either x at 0 the product is 0 and
    // the barrier is left out.
    return pts[0] * pts[4] < 0.0f ? barrier_refusal(pts) : "";
}

} // namespace

// ---- source and distance ---------------------------------------------------------------------

void p_distance() {
    // The forward direction, from Lw to L0. The ambient record comes first because rho_c enters
    // the spreading factor. The distance control must already hold this run's path length, which
    // propaga_run writes before calling.
    ambient_from_panel();
    int p = calculator_panel;
    bool rule = ri(p, RULE_ON) == 1;
    directivity_rule_marking(rule);
    if (rule) {
        // One value serves all nine bands. It is written into the index controls, and the loop
        // below reads it back from there, so this block must stay ahead of that loop.
        int dim_db = prop::directivity_rule(ri(p, RULE_KIND), ri(p, RULE_N));
        for (int c : kDIm)
            ui::set_value(p, c, static_cast<float>(dim_db));
    }
    for (int i = 0; i < 9; ++i) {
        prop_lw[i] = rf(p, kLw[i]);
        prop_dim[i] = rf(p, kDIm[i]);
    }
    prop::SourceGeometry g = source_geometry(rf(p, DISTANCE_R));
    double factor = prop::spreading_factor(g, ambient.rho_c);
    for (int i = 0; i < 9; ++i) {
        // The spreading factor acts on the power alone and the directivity index is added
        // afterwards, so a band with 80 dB without directivity and an index of 3 dB shows 83 dB.
        free_level_nodi[i] = static_cast<float>(prop::level_from_power(prop_lw[i], factor));
        free_level_oct[i] = free_level_nodi[i] + prop_dim[i];
    }
    show_bands(p, kL0, free_level_oct);
    free_level_marking(false);
}

// The inverse of p_distance: it takes the directivity index off the typed L0 and solves for the
// power. All inputs are checked before a control or an array is written, so a refusal leaves the
// earlier values in place.
void p_lp_lw() {
    ambient_from_panel();
    int p = calculator_panel;
    prop::SourceGeometry g = source_geometry(rf(p, DISTANCE_R));
    std::string what = input_check::first_refusal({prop::source_geometry_error(g),
                                                   level_refusal(kL0, "The level at the receiver", -100, 300),
                                                   level_refusal(kDIm, "The directivity index", -100, 100)});
    if (!what.empty()) {
        ui::unreasonable_input(what);
        return;
    }
    double factor = prop::spreading_factor(g, ambient.rho_c);
    for (int i = 0; i < 9; ++i) {
        free_level_nodi[i] = rf(p, kL0[i]) - rf(p, kDIm[i]);
        // The power found is an input the project keeps: taken as it is kept, so that the
        // project reopens with the levels shown.
        prop_lw[i] = as_kept(prop::power_from_level(free_level_nodi[i], factor));
    }
    show_bands(p, kLw, prop_lw);
    free_level_marking(true);
}

// ---- air absorption -----------------------------------------------------------------------------

void p_atmospheric() {
    int p = calculator_panel;
    // The length of the direct ray, which propaga_run writes into this control after the rays. The
    // coefficient is per kilometre, hence the division by 1000 below: 5 dB/km over 200 m gives 1
    // dB.
    double r = rf(p, DISTANCE_R);
    for (int i = 0; i < 9; ++i)
        air_att_oct[i] = static_cast<float>(
            air_absorption_equation(ambient.pressure_pa, ambient.temp_c, ambient.rel_humidity, oct_centre[i]) * r /
            1000.0);
    show_bands(p, kAa, air_att_oct);
}

// ---- housing, site and foliage ------------------------------------------------------------------

void p_house_p_f() {
    // Called within a run and also directly when a housing input is committed. The direct call
    // refreshes these three terms and their displays but does not recalculate the receiver level.
    int h = sub_panel_2, s = sub_panel_4, f = sub_panel_5;
    // A proportion no street has is refused before any term is written.
    if (std::string why = housing_refusal(); !why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    float p_percent = rf(h, H_P);
    double ah = prop::housing_term(rf(h, H_B), rf(h, H_D1), rf(h, H_D2), p_percent);
    // The housing term does not depend on frequency, so one value fills all bands.
    std::fill(std::begin(ahous_oct), std::end(ahous_oct), static_cast<float>(ah));
    show(h, H_AH, ah);
    to_float(prop::site_term(rf(s, S_DS)), asite_oct);
    show_bands(s, kSAp, asite_oct);
    // The path through foliage comes in two parts, and the term depends on their sum.
    double df = rf(f, F_D1) + rf(f, F_D2);
    to_float(prop::foliage_term(df), afol_oct);
    show_bands(f, kFAf, afol_oct);
    // A second estimate shown beside the foliage term and used nowhere in the sum. For df = 20 at
    // 1000 Hz it is 0.01 * 20 * 10, about 2 dB.
    for (int i = 0; i < 9; ++i)
        show(f, kFCompare[i], 0.01 * df * std::pow(oct_centre[i], 0.333333));
    int p = calculator_panel;
    // The calculator shows the same arrays as the term panels, so the two displays agree after
    // each call.
    show_bands(p, kAh, ahous_oct);
    show_bands(p, kAp, asite_oct);
    show_bands(p, kAf, afol_oct);
}

// ---- meteorology ----------------------------------------------------------------------------------

void p_meteoro() {
    // Calculates all the meteorological methods so that their panel can show them side by side,
    // then copies the chosen one into meteo_att_oct. Relies on path_geometry and on the distance
    // and heights that propaga_run has just put on the panels.
    ambient_from_panel();
    int p = calculator_panel, m = sub_panel_3;
    float gradient_k = rf(p, TEMP_GRADIENT);
    float u = rf(p, WIND);
    // Keeps the index within the table's entries 0 to 15. Entry 15 is the user's own exponent, set
    // by store_user_exponent.
    int surface = std::clamp(ri(p, SURFACE), 0, 15);
    // The barrier panel carries copies of the wind, gradient and surface inputs, so they are
    // refreshed before prop_barrier can be called later in the run.
    ui::set_value(barrier_panel, B_GRADIENT, gradient_k);
    ui::set_value(barrier_panel, B_WIND, u);
    ui::set_value(barrier_panel, B_SURFACE, surface);
    // The typed gradient is divided by 1000 before use, so -10 on the panel enters the sonic
    // gradient as -0.01.
    double dtdz = gradient_k / 1000.0;
    float hw = rf(p, WIND_HEIGHT);
    ui::set_value(barrier_panel, B_REF_HEIGHT, hw);
    exponent_marking(surface);

    double xi = ground_table[static_cast<std::size_t>(surface)];
    double s = prop::sonic_gradient(dtdz, ambient.temp_c, xi, u, hw);
    const PathGeometry &g = path_geometry;
    show(m, M_S, s);
    show(m, M_XI, xi);
    show(p, EXPONENT, xi);
    show(m, M_RC, g.rc);
    double r = rf(p, DISTANCE_R);

    // Method 1.
    float gradient_oct[9];
    to_float(prop::gradient_method(s, r), gradient_oct);
    show_bands(m, kMGradient, gradient_oct);

    // Method 2: the CONCAWE category of the stability inputs.
    const int stability[4][2] = {{p, STAB_DAY}, {p, STAB_NIGHT}, {m, M_STAB_DAY}, {m, M_STAB_NIGHT}};
    // All four stability controls are dimmed first and the pair of the current mode is then
    // released: mode 0 frees the day inputs and mode 2 the night inputs. With another mode both
    // pairs stay dimmed.
    for (const auto &[panel, control] : stability)
        dim(panel, control, true);
    int mode = ri(p, STAB_MODE);
    if (mode == 0) {
        dim(p, STAB_DAY, false);
        dim(m, M_STAB_DAY, false);
    } else if (mode == 2) {
        dim(p, STAB_NIGHT, false);
        dim(m, M_STAB_NIGHT, false);
    }
    // The group must be found before the category, which depends on it. Each call also receives
    // its own previous result.
    stability_group = prop::concawe_group(mode, ri(p, STAB_DAY), ri(p, STAB_NIGHT), u, stability_group);
    met_category = prop::concawe_category(stability_group, u, met_category);
    ui::set_value(m, M_CATEGORY, "CAT" + std::to_string(met_category));
    to_float(prop::concawe_k4(met_category, r), k4_oct);
    show_bands(m, kMK4, k4_oct);

    // Methods 3 and 4.
    float down[9], up[9];
    to_float(prop::distance_method(true, r), down);
    to_float(prop::distance_method(false, r), up);
    show_bands(m, kMDown, down);
    show_bands(m, kMUp, up);

    // Method 5 on the panel's own distance and heights.
    double d = rf(m, M_D), hs = rf(m, M_HS), hr = rf(m, M_HR), c0 = rf(m, M_C0), theta = rf(m, M_THETA);
    // Evaluated on every call, but its result is used only when the radius of curvature is
    // negative, as tested below.
    prop::Shadow sh = prop::shadow_zone(g.rc, hs, hr, d, theta, g.critical);
    float shadow[9] = {};
    bool shadow_on = g.rc < 0.0;
    for (int c : {int(M_DS), int(M_CRITICAL), int(M_SHADOW_A), int(M_SHADOW_PHI), int(M_SHADOW_B), int(M_SHADOW_AS), 34, 33, 32, 31, 30})
        dim(m, c, !(shadow_on || s < 0.0));
    if (shadow_on) {
        // Indices 3 to 7 are the bands from 250 to 4000 Hz and share one value; the other four
        // bands keep 0.
        for (int i = 3; i <= 7; ++i)
            shadow[i] = static_cast<float>(sh.value);
        show(m, M_DS, sh.ds);
        show(m, M_CRITICAL, g.critical);
        show(m, M_SHADOW_A, sh.a);
        show(m, M_SHADOW_PHI, g.critical - std::fabs(theta));
        show(m, M_SHADOW_B, sh.b);
        show(m, M_SHADOW_AS, sh.value);
    }
    // The panel has controls for these five bands only, so control k shows band k + 3. The loop
    // runs without a shadow too, which writes zeros over an earlier result.
    for (int k = 0; k < 5; ++k)
        ui::set_value(m, kMShadow[k], shadow[k + 3]);

    // Cmet of ISO 9613-2.
    show(m, M_CMET, prop::cmet(c0, hs, hr, d));

    // Am of the chosen method.
    int chosen = ri(p, METEO_METHOD);
    // Stays null for a method number not listed, and meteo_att_oct then keeps its contents.
    const float *from = nullptr;
    static const float zero[9] = {};
    switch (chosen) {
    // Method 6 has no band term: propaga_run takes Cmet off the overall A-weighted level instead,
    // so the bands must be zero here.
    case 0:
    case 6:
        from = zero;
        break;
    case 1:
        from = gradient_oct;
        break;
    case 2:
        from = k4_oct;
        break;
    case 3:
        from = down;
        break;
    case 4:
        from = up;
        break;
    case 5:
        from = shadow;
        break;
    default:
        break;
    }
    // The source may be an array local to this function, so the values are copied out rather than
    // the pointer kept.
    if (from)
        std::copy(from, from + 9, meteo_att_oct);
    show_bands(p, kAm, meteo_att_oct);
}

// ---- ground ---------------------------------------------------------------------------------------

double locally_reactive(float theta, float f, float sigma, double *Rre, double *Rim) {
    // Plane-wave reflection coefficient of a locally reacting ground, (z cos theta - rho c) / (z
    // cos theta + rho c), with theta measured from the normal. At grazing incidence cos theta goes
    // to 0 and the coefficient to -1 whatever the ground. The parts go out through the pointers
    // and the magnitude is returned.
    double zr = 0, zi = 0, kr = 0, ki = 0;
    Cx_Flow(f, sigma, &zr, &zi, &kr, &ki);
    std::complex<double> z(zr * std::cos(theta), zi * std::cos(theta));
    std::complex<double> r = (z - static_cast<double>(ambient.rho_c)) / (z + static_cast<double>(ambient.rho_c));
    *Rre = r.real();
    *Rim = r.imag();
    return std::abs(r);
}

namespace {

// Gathers the locally and the extended reacting coefficient for one frequency, so that plane_band
// can call it as a plain function of frequency. x_abs is later used as a divisor and therefore
// starts at 1.
prop::PlaneCoef plane_coef(double theta, double sigma, double f) {
    prop::PlaneCoef c;
    double re = 0, im = 0, x = 1;
    locally_reactive(static_cast<float>(theta), static_cast<float>(f), static_cast<float>(sigma), &re, &im);
    c.r_local = {re, im};
    extentive_reactive(static_cast<float>(theta), static_cast<float>(f), static_cast<float>(sigma), &re, &im, &x);
    c.r_ext = {re, im};
    c.x_abs = x;
    return c;
}

// The spherical-wave counterpart of plane_coef. It needs the two legs of the reflected path as
// well as the angle, because this coefficient depends on distance.
prop::SphereCoef sphere_coef(double theta, double sigma, double rs, double rr, double f) {
    float q1r = 0, q1i = 0, q2r = 0, q2i = 0;
    Spherical_wave_Rp(static_cast<float>(theta), static_cast<float>(f), static_cast<float>(sigma),
                      static_cast<float>(rs), static_cast<float>(rr), &q1r, &q1i, &q2r, &q2i);
    return {{q1r, q1i}, {q2r, q2i}};
}

// Plane-wave model: the display frequency and the nine bands; both models' band losses into
// local and ext (the coherent spherical-wave variants fall back on them).
void relection_loss_prop_display(float theta, float sigma, float *local, float *ext) {
    int g = sub_panel_1;
    // Selects which coefficient drives the shown loss, the absorption and plane_ground_oct. Both
    // are still calculated and displayed.
    bool extended = ri(g, G_PLANE_MODEL) != 0;
    double f = rf(g, G_PLANE_F);
    double zr = 0, zi = 0, kr = 0, ki = 0;
    Cx_Flow(static_cast<float>(f), sigma, &zr, &zi, &kr, &ki);
    show(g, G_Z_RE, zr);
    show(g, G_Z_IM, zi);
    show(g, G_K_RE, kr);
    show(g, G_K_IM, ki);
    show(g, G_THETA, theta * 180.0 / kPi);
    prop::PlaneCoef c = plane_coef(theta, sigma, f);
    show(g, G_R1_RE, c.r_local.real());
    show(g, G_R1_IM, c.r_local.imag());
    show(g, G_R1_ABS, std::abs(c.r_local));
    show(g, G_R2_RE, c.r_ext.real());
    show(g, G_R2_IM, c.r_ext.imag());
    show(g, G_R2_ABS, std::abs(c.r_ext));
    // std::norm is the squared magnitude, not the magnitude. Direct and reflected energy are added
    // without phase, so a perfect reflection (r2 = 1) gives -10 log10(2) = -3.01 dB, a gain, and
    // r2 = 0 gives 0 dB.
    double r2 = std::norm(extended ? c.r_ext : c.r_local);
    show(g, G_PLANE_LOSS, -10.0 * std::log10(r2 + 1.0));
    // Absorption is the share of energy not reflected, weighted by the angle and divided by x_abs.
    // It is 0 when r2 is 1.
    show(g, G_ALPHA, std::cos(theta) * (1.0 - r2) / c.x_abs);

    auto coef = [theta, sigma](double fj) { return plane_coef(theta, sigma, fj); };
    for (int k = 0; k < 9; ++k) {
        // Band k lies between edges k and k + 1, so the nine bands need ten edges. n_refl_points
        // comes from the ambient record and is the same for both models.
        prop::PlaneBand b = prop::plane_band(coef, theta, oct_edge[k], oct_edge[k + 1], ambient.n_refl_points, extended);
        local[k] = static_cast<float>(b.loss_local);
        ext[k] = static_cast<float>(b.loss_ext);
        plane_ground_oct[k] = extended ? ext[k] : local[k];
        show(g, kGRmsLocal[k], b.rms_local);
        show(g, kGRmsExt[k], b.rms_ext);
        show(g, kGPlaneLoss[k], plane_ground_oct[k]);
        show(g, kGAlpha[k], b.alpha_mean);
    }
}

// Spherical-wave model on the path's geometry; plane_local/plane_ext are the plane-wave band losses.
void better_relection_loss_display(float theta, float sigma, const PathGeometry &path, const float *plane_local,
                                   const float *plane_ext) {
    int g = sub_panel_1;
    // The variant indexes the six results below, so a value outside 0 to 5 is brought back into
    // range.
    int variant = std::clamp(ri(g, G_VARIANT), 0, 5);
    prop::SphereGeometry geo;
    // Ratio of direct to reflected path length: 9 m against 10 m gives 0.9. A reflected path of
    // zero length gives 0 instead of a division by zero.
    geo.g = path.rs + path.rr > 0 ? path.r / (path.rs + path.rr) : 0.0;
    geo.dt = path.dt;
    geo.d = path.d;
    geo.c = ambient.c_air;
    // Holds the path by reference and is used only during this call, so the reference stays valid.
    auto coef = [theta, sigma, &path](double f) { return sphere_coef(theta, sigma, path.rs, path.rr, f); };

    double f = rf(g, G_SPHERE_F);
    prop::SphereCoef q = coef(f);
    // The results at the single display frequency serve the panel only. The band terms are found
    // separately in the loop below.
    std::array<double, 6> v = prop::sphere_variants(q, geo, f);
    double tb = prop::turbulence_tb(geo.d, f, geo.c);
    show(g, G_Q1_ABS, std::abs(q.q_local));
    show(g, G_Q2_ABS, std::abs(q.q_ext));
    show(g, G_TB, tb);
    // Turbulence factor: 1 when tb is 0 and falling as tb grows, for example 0.84 at tb = 1.
    show(g, G_F, std::exp(-0.17 * tb));
    for (int k = 0; k < 6; ++k)
        show(g, kGVariantAtF[k], v[static_cast<std::size_t>(k)]);
    show(g, G_SPHERE_LOSS, prop::ground_loss(v[static_cast<std::size_t>(variant)]));

    for (int k = 0; k < 9; ++k) {
        prop::SphereBand b = prop::sphere_band(coef, geo, oct_edge[k], oct_edge[k + 1], ambient.n_refl_points);
        // The turbulence term is taken at the centre frequency, while the coefficients are handled
        // over the whole band between its edges.
        double tbc = prop::turbulence_tb(geo.d, oct_centre[k], geo.c);
        sphere_ground_oct[k] = static_cast<float>(prop::sphere_term(b, variant, tbc, plane_local[k], plane_ext[k]));
        show(g, kGQ1[k], b.rms_local);
        show(g, kGQ2[k], b.rms_ext);
        show(g, kGTb[k], tbc);
        show(g, kGF[k], std::exp(-0.17 * tbc));
        // All six variants are shown for comparison; only the chosen one enters sphere_ground_oct.
        for (int m = 0; m < 6; ++m)
            show(g, kGVariant[m][k], b.value[static_cast<std::size_t>(m)]);
        show(g, kGSphereTerm[k], sphere_ground_oct[k]);
    }
}

} // namespace

// Turns the reflection found by the rays into the ground term. It reads path_geometry, so the rays
// of the current run must be in place before it is called.
void p_ground() {
    const PathGeometry &path = path_geometry;
    // The flow resistivity list is used from 0 to 14. Entry 11 is the one Ground_change lets the
    // user edit.
    int index = std::clamp(ri(calculator_panel, GROUND), 0, 14);
    float sigma = flow_res_prop[static_cast<std::size_t>(index)];
    // A reflection outside the source-receiver span is no reflection.
    bool absent = path.beta == prop::ray_absent || path.reflected == prop::ray_absent;
    // Cleared before the test so that a run without a reflection gives 0 dB from the wave models
    // instead of the last run's values.
    std::fill(std::begin(plane_ground_oct), std::end(plane_ground_oct), 0.0f);
    std::fill(std::begin(sphere_ground_oct), std::end(sphere_ground_oct), 0.0f);
    if (!absent) {
        // The rays give the angle from the ground and the models want it from the normal: beta =
        // 30 degrees gives theta = 60 degrees, in radians.
        float theta = static_cast<float>(kPi / 2 - path.beta * kPi / 180.0);
        float local[9], ext[9];
        // The plane-wave model must run first, even when the spherical one is chosen, since its
        // two band losses are arguments of the next call.
        relection_loss_prop_display(theta, sigma, local, ext);
        better_relection_loss_display(theta, sigma, path, local, ext);
    }
    // The fixed -3 dB of method 1 does not depend on the reflection test above. The default branch
    // takes the spherical-wave result for methods 3, 40 and 41.
    switch (method()) {
    case 0:
        std::fill(std::begin(prop_att_oct), std::end(prop_att_oct), 0.0f);
        break;
    case 1:
        std::fill(std::begin(prop_att_oct), std::end(prop_att_oct), -3.0f);
        break;
    case 2:
        std::copy(std::begin(plane_ground_oct), std::end(plane_ground_oct), prop_att_oct);
        break;
    default:
        std::copy(std::begin(sphere_ground_oct), std::end(sphere_ground_oct), prop_att_oct);
        break;
    }
    show_bands(calculator_panel, kAg, prop_att_oct);
}

// ---- the driver -------------------------------------------------------------------------------------

namespace {

// The index is the row of ray_straight and ray_curved. propaga_run picks rows by number, so
// labels, rows and those numbers must stay in step.
const char *const kStraightLabels[15] = {
    "Horizontal distance from source to receiver (metres)",
    "Direct path length (metres)",
    "Reflected path length (metres)",
    "Reflection angle beta (degrees)",
    "Horizontal distance from source to ground reflection point (metres)",
    "Height of source above the ground under the source (metres)",
    "Height of receiver above the ground under the receiver (metres)",
    "Ray path length between source and ground reflection point (metres)",
    "Ray path length between the receiver and ground reflection point (metres)",
    "Reflected path length - direct length (metres)",
    "Propagation time difference (Reflected - direct) (t seconds)",
    "Mean sound speed (m/s)",
    "Radius of curvature of the non-reflected ray path (metres)",
    "Radius of curvature of the ray path between the source and the ground reflection point (metres)",
    "Critical angle for negative sonic gradient (degrees), otherwise ignore for positive sonic gradient",
};
// Row 14 means different things in the two arrays: a critical angle for straight rays and a third
// radius for curved ones.
const char *const kCircularLast =
    "Radius of curvature of the ray path between the ground reflection point and the receiver (metres)";

// The rays by the ray program's own code, run in this process on the text of "reflectpath.inp":
// the same rows as its "reflect_path.out" to the last digit, without a file or a program started
// at every typed value. "" or the reason it failed.
std::string run_ray_program(const prop::RayInput &in, prop::RayOutput &out) {
    // Writes the input as text, solves it, and parses the text that comes back. An empty return
    // means out is filled; otherwise the text is the reason, from either the solver or the parser.
    std::string text, what;
    if (!reflectpath::solve(prop::ray_input_text(in), text, what)) {
        // No file was read: the refusal names the value, not "reflectpath.inp".
        const std::string file = std::string(reflectpath::kInputName) + ": ";
        // A find from the end limited to position 0 tests whether the message starts with the file
        // name; only then is the prefix cut off.
        if (what.rfind(file, 0) == 0)
            what.erase(0, file.size());
        return what;
    }
    if (!prop::parse_ray_output(text, out, what))
        return what;
    return "";
}

// A ray's length, height or angle: fixed point to the millimetre (or thousandth of a degree);
// a value too small for that keeps its digits in exponent notation.
std::string ray_value(double v) {
    char buf[32];
    // Zero is tested separately, so it prints as 0.000, while 0.0004 prints as 4.00e-04 rather
    // than rounding to nothing.
    std::snprintf(buf, sizeof buf, v != 0 && std::fabs(v) < 0.001 ? "%.2e" : "%.3f", v);
    return buf;
}

// Methods below 3 do not take their ground term from ray data in this list, so a single line says
// so. Method 3 lists the straight rays and higher methods the curved ones.
void fill_ray_list(int m) {
    int g = sub_panel_1;
    ui::clear_items(g, G_RAY_LIST);
    if (m < 3) {
        ui::insert_item(g, G_RAY_LIST, -1, "Plane wave method chosen so no data here", 0);
    } else {
        const double *row = m == 3 ? ray_straight : ray_curved;
        for (int k = 0; k < 15; ++k) {
            char buf[256];
            // The last label is the only one that differs between the two kinds of ray.
            const char *label = (k == 14 && m != 3) ? kCircularLast : kStraightLabels[k];
            std::snprintf(buf, sizeof buf, "%s, %s", label, ray_value(row[k]).c_str());
            ui::insert_item(g, G_RAY_LIST, -1, buf, k);
        }
    }
    const char *text = m == 3    ? "Method: Straight ray path"
                       : m == 40 ? "Method: Circular ray path with logarithmic atmospheric sonic speed profile"
                       : m == 41 ? "Method: Circular ray path with power law atmospheric sonic speed profile"
                                 : "Method: Not selected";
    ui::set_value(g, G_METHOD_TEXT, text);
}

} // namespace

// The whole calculation, started by most input callbacks. It checks the inputs, solves the rays,
// stores the geometry, calculates each term, subtracts the ticked ones from the free-field level,
// and shows the bands, the curve and the overall levels. Later steps read arrays and controls
// written by earlier ones, so the order matters.
void propaga_run() {
    int p = calculator_panel;
    if (!ui::panel_exists(p))
        return;
    float pts[8];
    // Source first, then receiver, each as x, y, z and ground. Indices 2 and 6 are therefore the
    // heights and 3 and 7 the ground beneath them.
    const int coords[8] = {S_X, S_Y, S_Z, S_GROUND, R_X, R_Y, R_Z, R_GROUND};
    for (int k = 0; k < 8; ++k)
        pts[k] = rf(p, coords[k]);
    // Every input of the run is checked before anything is written: air no atmosphere has, a
    // wind profile without a height, levels beyond any source, a point below its ground, a
    // line or area source without a size, a proportion of facades no street has, and a
    // barrier the program cannot take (its term is asked only with the barrier between).
    // Nothing is computed then, and the results of the last run dim, as they no longer
    // belong to the inputs shown.
    {
        using namespace input_check;
        // The path length is not known before the rays, so the size and angles are checked with a
        // distance of 1 m. The same check is repeated with the true length further down.
        prop::SourceGeometry geometry = source_geometry(1.0);
        // The first non-empty text is shown, so the order of the list is the order of priority.
        // Inputs that do not take part are passed as empty: the roughness unless the method is 40,
        // the barrier unless it stands between the points.
        std::string why = first_refusal(
            {between(rf(p, HUMIDITY), 0, 100, "The relative humidity", " %"),
             positive(rf(p, PRESSURE_KPA), "The static pressure", " kPa"),
             positive(rf(p, WIND_HEIGHT), "The wind reference height", " m"),
             method() == 40 ? positive(rf(p, ROUGHNESS), "The roughness length z0", " m") : "",
             level_refusal(kLw, "The sound power level", -100, 300),
             level_refusal(kDIm, "The directivity index", -100, 100),
             pts[2] < pts[3] ? "The z coordinate of the source must not be below the z coordinate of the ground "
                               "beneath it."
                             : "",
             pts[6] < pts[7] ? "The z coordinate of the receiver must not be below the z coordinate of the ground "
                               "beneath it."
                             : "",
             pts[0] == pts[4] && pts[1] == pts[5] && pts[2] == pts[6]
                 ? "The source-receiver distance r must be greater than 0 m: the source and the receiver coincide."
                 : "",
             prop::source_geometry_error(geometry), housing_refusal(),
             pts[0] * pts[4] < 0.0f ? barrier_refusal(pts) : ""});
        if (!why.empty()) {
            ui::unreasonable_input(why);
            dim_results(true);
            return;
        }
    }
    ambient_from_panel();
    // Row 0 is the source and row 1 the receiver: k = 6 goes to [1][2], the receiver's z. These
    // values keep the ground as typed; only the panel copy below is lowered.
    for (int k = 0; k < 8; ++k)
        barrier_run.bar_points[k / 4][k % 4] = pts[k];
    // The barrier program wants its points strictly above their ground (1 cm, as panel 12 does).
    const int mirror[8] = {B_S_X, B_S_Y, B_S_Z, B_S_GROUND, B_R_X, B_R_Y, B_R_Z, B_R_GROUND};
    for (int k = 0; k < 8; ++k) {
        float v = pts[k];
        // The element before a ground value is the z of the same point. A ground already more than
        // 1 cm below the point is left as it is.
        if (k == 3 || k == 7)
            v = std::min(v, pts[k - 1] - 0.01f);
        ui::set_value(barrier_panel, mirror[k], v);
        // shown there, not typed: the next run writes it again from this panel
        ui::set_attr(barrier_panel, mirror[k], ui::Attr::CtrlMode, 0);
    }

    int m = method();
    dim(p, ROUGHNESS, m != 40);
    int surface = std::clamp(ri(p, SURFACE), 0, 15);
    prop::RayInput in;
    // The curved methods are numbered 40 and 41 and the others lie below 10, so this test
    // separates them. 41 selects the power law and 40 leaves the logarithmic profile.
    in.curved = m >= 10 ? 1 : 0;
    in.power_law = m == 41 ? 1 : 0;
    in.sx = pts[0];
    in.sy = pts[1];
    in.sz = pts[2];
    in.rx = pts[4];
    in.ry = pts[5];
    in.rz = pts[6];
    in.rground = pts[7];
    in.c = ambient.c_air;
    in.temp_c = ambient.temp_c;
    // Scaled by 1000 as in p_meteoro, so rays and meteorology work from the same gradient.
    in.dtdz = rf(p, TEMP_GRADIENT) / 1000.0f;
    in.wind = rf(p, WIND);
    in.exponent = ground_table[static_cast<std::size_t>(surface)];
    // The barrier code gets the same exponent as the rays, so both use one wind profile.
    barrier_run.bar_ground_value = in.exponent;
    in.ref_height = rf(p, WIND_HEIGHT);
    in.roughness = rf(p, ROUGHNESS);
    ui::set_value(barrier_panel, B_ROUGHNESS, in.roughness);

    prop::RayOutput out;
    // On failure the function leaves before ray_straight, ray_curved and path_geometry are
    // touched, so these keep the last good run.
    std::string failed = run_ray_program(in, out);
    if (!failed.empty()) {
        run_failed("The ray program failed: " + failed);
        return;
    }
    std::copy(out.straight.begin(), out.straight.end(), ray_straight);
    std::copy(out.curved.begin(), out.curved.end(), ray_curved);
    if (in.curved == 1) {
        static const char *const texts[4] = {
            "Radius of curvature calculation did not converge for non-reflected ray",
            "Radius of curvature calculation did not converge for reflected ray on the source side of the reflection "
            "point",
            "Radius of curvature calculation did not converge for reflected ray on the receiver side of the "
            "reflection point",
            "The ground reflection location could not be found.\n"};
        // Flags 1 to 4 belong to texts 0 to 3, hence the offset. Each flag that is set gives its
        // own message, and the run then continues.
        for (int k = 0; k < 4; ++k)
            if (out.flags[static_cast<std::size_t>(k + 1)] == 1)
                ui::message_popup("Error", texts[k]);
    }
    fill_ray_list(m);

    // Every method takes its geometry from this run's rays.
    const double *row = (m == 40 || m == 41) ? ray_curved : ray_straight;
    // The path lengths, angle, heights and time difference come from the method's own rays. The
    // horizontal distance and the critical angle are always taken from the straight rows, because
    // row 14 of the curved rays is a radius. The radius of curvature comes from the curved rows
    // for all methods.
    PathGeometry &g = path_geometry;
    g.r = row[1];
    g.reflected = row[2];
    g.beta = row[3];
    g.hs = row[5];
    g.hr = row[6];
    g.rs = row[7];
    g.rr = row[8];
    g.dt = row[10];
    g.d = ray_straight[0];
    g.rc = ray_curved[12];
    g.critical = ray_straight[14];
    int sp1 = sub_panel_1, sp3 = sub_panel_3;
    show(sp1, G_RS, g.rs);
    show(sp1, G_RR, g.rr);
    show(sp1, G_R, g.r);
    show(sp1, G_BETA, g.beta);
    // This control is the input of the next steps: p_distance and p_atmospheric read the path
    // length from it, and p_meteoro reads the distance and heights shown below. They must be
    // written before those calls.
    show(p, DISTANCE_R, g.r);
    show(sp3, M_D, g.d);
    show(sp3, M_HS, g.hs);
    show(sp3, M_HR, g.hr);

    // Now with the real path length, which the first check could not know. A refusal dims the
    // results, though the rays and geometry of this run are already stored.
    std::string what = prop::source_geometry_error(source_geometry(g.r));
    if (!what.empty()) {
        ui::unreasonable_input(what);
        dim_results(true);
        return;
    }

    // p_distance renews the ambient record and the free-field level for the steps after it.
    // p_ground fills prop_att_oct, which the barrier service points to, so it runs before
    // prop_barrier.
    p_distance();
    p_atmospheric();
    p_house_p_f();
    p_meteoro();
    p_ground();
    // The barrier stands in the plane x = 0: with source and receiver on one side there is none
    // between them, and its program is not asked.
    if (pts[0] * pts[4] < 0.0f) {
        prop_barrier();
    } else {
        // The sum below reads this array whenever Ab is ticked, so an earlier barrier's values
        // have to be cleared.
        std::fill(std::begin(prop_bar_att), std::end(prop_bar_att), 0.0f);
        show_bands(p, kAb, prop_bar_att);
        // and no path trace of a barrier that is not between them
        if (text_output_panel > 0 && ui::panel_exists(text_output_panel))
            ui::reset_text_box(text_output_panel, barrier_panel_ctrl::TRACE_BOX, "");
    }

    int meteo = ri(p, METEO_METHOD);
    // Read back from the panel, where p_meteoro has just put the radius of this run.
    float rc_shown = rf(sp3, M_RC);
    // Am applies only to methods up to 3, as methods 40 and 41 already bend their rays with the
    // sound speed profile. Meteorological method 6 corrects the overall level instead, and method
    // 5 needs a negative radius: with a radius of 800 m there is no shadow and the tick is
    // dropped.
    bool am_usable = m <= 3 && meteo != 6 && (meteo != 5 || rc_shown < 0.0f);
    // The tick is removed as well as dimmed. It does not come back by itself when the term is
    // usable again.
    if (!am_usable)
        ui::set_value(p, TICK_AM, 0);
    dim(p, TICK_AM, !am_usable);

    bool tick_ab = ri(p, TICK_AB) == 1, tick_ag = ri(p, TICK_AG) == 1;
    if (tick_ab && tick_ag)
        ui::message_popup("Note", "Only tick both Ab and Ag if there is line of sight between source \nand receiver "
                                  "around one end of the barrier or over the top of \nthe barrier for the direct ray "
                                  "path and one reflected ray path.");

    // The ticks are 0 or 1 and serve as factors in the sum, so an unticked term drops out.
    int aa = ri(p, TICK_AA), ah = ri(p, TICK_AH), ap = ri(p, TICK_AP), af = ri(p, TICK_AF);
    int ag = tick_ag ? 1 : 0, am = ri(p, TICK_AM);
    int ag_dimmed = 0, am_dimmed = 0;
    // A dimmed box can still hold a tick, so its state is read separately and a dimmed term counts
    // as not ticked.
    ui::get_attr(p, TICK_AG, ui::Attr::Dimmed, ag_dimmed);
    ui::get_attr(p, TICK_AM, ui::Attr::Dimmed, am_dimmed);
    if (ag_dimmed)
        ag = 0;
    if (am_dimmed)
        am = 0;
    // Attenuations are subtracted, so a negative term raises the level: L0 = 80 dB with Aa = 1 and
    // Ag = -3 gives 80 - (1 - 3) = 82 dB.
    for (int i = 0; i < 9; ++i)
        receiver_level_oct[i] = free_level_oct[i] - (aa * air_att_oct[i] + (tick_ab ? 1 : 0) * prop_bar_att[i] +
                                                     ah * ahous_oct[i] + ap * asite_oct[i] + af * afol_oct[i] +
                                                     ag * prop_att_oct[i] + am * meteo_att_oct[i]);
    // The results are released only now, after every step that could refuse or fail has passed.
    dim_results(false);
    show_bands(p, kLp, receiver_level_oct);

    int e = extra_panel;
    // The old curve goes first, so the graph holds only the current run.
    ui::delete_plot(e, GRAPH, -1);
    std::vector<double> x(9), y(9);
    for (int i = 0; i < 9; ++i) {
        // The horizontal position is the band index 0 to 8, not the frequency, which spaces the
        // octaves evenly.
        x[static_cast<std::size_t>(i)] = i;
        y[static_cast<std::size_t>(i)] = receiver_level_oct[i];
    }
    ui::plot_xy(e, GRAPH, x, y, ui::PlotStyle::LineScatter, kRed);
    ui::set_axis(e, GRAPH, ui::Axis::Y, rf(e, GRAPH_MIN), rf(e, GRAPH_MAX), false);

    float la[9];
    // Adds the nine bands into the two overall levels, which are kept in variables shared beyond
    // this function.
    splest_overall(receiver_level_oct, la, &overall_lin, &overall_a);
    show(p, OVERALL_LIN, overall_lin);
    show(p, OVERALL_A, overall_a);
    // The A-weighted level has already been shown without the correction. Cmet is then taken off
    // overall_a itself, so 55 dB with Cmet = 2 shows both 55 and 53, and the variable keeps 53
    // afterwards.
    if (meteo == 6) {
        overall_a -= rf(sp3, M_CMET);
        ui::set_attr(p, OVERALL_CMET, ui::Attr::Visible, 1);
        show(p, OVERALL_CMET, overall_a);
        ui::set_value(p, TICK_AM, 0);
    } else {
        ui::set_attr(p, OVERALL_CMET, ui::Attr::Visible, 0);
    }
}

// ---- callbacks ---------------------------------------------------------------------------------------

namespace {

using Step = void (*)();

// Makes a control callback out of a function without arguments, so that simple inputs need no
// callback of their own. Returning 0 is common to all the callbacks here.
template <Step S> int on_commit(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_busy())
        S();
    return 0;
}

// Takes the address of the panel variable because its value is not known at compile time. The
// panel is looked up at the click, so one loaded after registration is found.
template <int *Slot> int show_on_click(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK && !program_busy())
        ui::display_panel(*Slot);
    return 0;
}

int Display_Prop(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_busy())
        ui::display_panel(extra_panel);
    return 0;
}

// The two boxes act as a pair: the one clicked is ticked and the other cleared, even when the
// clicked box was already on.
int Check_k2(int, int control, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_busy())
        return 0;
    int p = calculator_panel;
    bool s = control == TICK_K2S;
    ui::set_value(p, TICK_K2S, s ? 1 : 0);
    ui::set_value(p, TICK_K2M, s ? 0 : 1);
    propaga_run();
    return 0;
}

int P_distance_lau(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_busy())
        return 0;
    int p = calculator_panel;
    // With the first angle typed, the second follows from the distance and length on the panel.
    // P_distance_lal does the reverse, and neither writes its result before the pair has been
    // accepted.
    double a1 = rf(p, LINE_ALPHA1), a2 = prop::line_alpha2(rf(p, DISTANCE_R), rf(p, LINE_LENGTH), a1);
    // The other end follows from this one: checked before it is written.
    if (std::string why = line_end_refusal(a1, a2); !why.empty()) {
        ui::unreasonable_input(why);
        return 0;
    }
    show(p, LINE_ALPHA2, a2);
    propaga_run();
    return 0;
}

int P_distance_lal(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_busy())
        return 0;
    int p = calculator_panel;
    double a2 = rf(p, LINE_ALPHA2), a1 = prop::line_alpha1(rf(p, DISTANCE_R), rf(p, LINE_LENGTH), a2);
    if (std::string why = line_end_refusal(a1, a2); !why.empty()) {
        ui::unreasonable_input(why);
        return 0;
    }
    show(p, LINE_ALPHA1, a1);
    propaga_run();
    return 0;
}

int Prop_cal_dim_on(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_busy())
        return 0;
    // The marking is set here as well as in p_distance, because a refused run returns before it
    // gets that far.
    directivity_rule_marking(ri(calculator_panel, RULE_ON) == 1);
    propaga_run();
    return 0;
}

int P_check_am_display(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_LEFT_CLICK || program_busy())
        return 0;
    // The inputs exist on both panels. Opening this one copies the calculator's values over it,
    // and Meteo_change_para copies them back after an edit.
    int p = calculator_panel, m = sub_panel_3;
    ui::set_value(m, M_WIND_HEIGHT, rf(p, WIND_HEIGHT));
    ui::set_value(m, M_TEMP_GRADIENT, rf(p, TEMP_GRADIENT));
    ui::set_value(m, M_WIND, rf(p, WIND));
    ui::set_value(m, M_SURFACE, ri(p, SURFACE));
    ui::set_value(m, M_STAB_MODE, ri(p, STAB_MODE));
    ui::set_value(m, M_STAB_DAY, ri(p, STAB_DAY));
    ui::set_value(m, M_STAB_NIGHT, ri(p, STAB_NIGHT));
    // The distance and heights come from the last run's rays, replacing values typed on this panel
    // earlier.
    show(m, M_D, path_geometry.d);
    show(m, M_HS, path_geometry.hs);
    show(m, M_HR, path_geometry.hr);
    ui::display_panel(m);
    return 0;
}

int P_check_ab_display(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_LEFT_CLICK || program_busy())
        return 0;
    ui::display_panel(barrier_panel);
    ui::set_attr(barrier_panel, 62, ui::Attr::Visible, 1);
    prop_barrier();
    return 0;
}

int Finish_Ahpf(int panel, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        ui::hide_panel(panel);
    else if (event == ui::EVENT_RIGHT_CLICK)
        open_help_document("help3/mod2_sound_propagation_housing.pdf");
    return 0;
}

// Only shows a picture, so it is not held back while a program is running.
int Show_large_picture(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT || event == ui::EVENT_LEFT_DOUBLE_CLICK)
        ui::display_panel(sub_panel_6);
    return 0;
}

int Meteo_change_para(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_busy())
        return 0;
    // The run reads its inputs from the calculator, so an edit on the meteorology panel has no
    // effect until it is copied there. All seven inputs are copied, whichever one changed.
    int p = calculator_panel, m = sub_panel_3;
    ui::set_value(p, WIND_HEIGHT, rf(m, M_WIND_HEIGHT));
    ui::set_value(p, TEMP_GRADIENT, rf(m, M_TEMP_GRADIENT));
    ui::set_value(p, WIND, rf(m, M_WIND));
    ui::set_value(p, SURFACE, ri(m, M_SURFACE));
    ui::set_value(p, STAB_MODE, ri(m, M_STAB_MODE));
    ui::set_value(p, STAB_DAY, ri(m, M_STAB_DAY));
    ui::set_value(p, STAB_NIGHT, ri(m, M_STAB_NIGHT));
    exponent_marking(ri(p, SURFACE));
    propaga_run();
    return 0;
}

int ISO_meteo(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_busy())
        return 0;
    // The run puts its own distance and heights on the panel. Cmet is calculated again afterwards,
    // so it follows a changed C0 even when the run was refused.
    propaga_run();
    int m = sub_panel_3;
    show(m, M_CMET, prop::cmet(rf(m, M_C0), rf(m, M_HS), rf(m, M_HR), rf(m, M_D)));
    return 0;
}

// Puts the user's exponent into table entry 15 and shows it in all three places. It does not start
// a run; the value takes effect in the next one with surface type 15.
void store_user_exponent(float v) {
    ground_table[15] = v;
    ui::set_value(calculator_panel, EXPONENT, v);
    ui::set_value(sub_panel_3, M_XI, v);
    ui::set_value(barrier_panel, B_EXPONENT, v);
}

int Porpogation_ground_type_custom(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_busy())
        store_user_exponent(rf(calculator_panel, EXPONENT));
    return 0;
}

int Porpogation_ground_type_custom_sub(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_busy())
        store_user_exponent(rf(sub_panel_3, M_XI));
    return 0;
}

int Ground_change(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_busy())
        return 0;
    // Type 11 is the user's own flow resistivity: its value is first asked for on a separate
    // panel, so no run starts here. The other types run at once.
    if (ri(calculator_panel, GROUND) != 11) {
        propaga_run();
        return 0;
    }
    // The panel is loaded on first use and kept, so later clicks only show it again and refresh
    // its value.
    if (!ui::panel_exists(ground_panel))
        ground_panel = ui::load_panel(main_panel, 80);
    ui::display_panel(ground_panel);
    ui::set_value(ground_panel, 3, flow_res_prop[11]);
    barrier_run.ground_edit_side = 9;
    return 0;
}

int P_distance_r(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_busy())
        propaga_run();
    else if (event == ui::EVENT_RIGHT_CLICK)
        open_help_document("help3/mod2_sound_propagation_distance.pdf");
    return 0;
}

void run_propagation() {
    if (cur_part == 8)
        propaga_run();
}

} // namespace

// Returns the model to its starting values, the same as the initialisers at the top, including
// category 4. It clears variables only; the controls keep what they show.
void propagation_reset() {
    std::fill(std::begin(ray_straight), std::end(ray_straight), 0.0);
    std::fill(std::begin(ray_curved), std::end(ray_curved), 0.0);
    path_geometry = PathGeometry{};
    stability_group = 0;
    met_category = 4;
    // Arrays passed through this list become plain pointers and lose their size, so the length 9
    // is written out and each array added must have nine elements.
    for (float *a : {air_att_oct, ahous_oct, asite_oct, afol_oct, prop_att_oct, meteo_att_oct, free_level_oct,
                     free_level_nodi, receiver_level_oct, prop_lw, prop_dim, plane_ground_oct, sphere_ground_oct, k4_oct})
        std::fill(a, a + 9, 0.0f);
}

void register_propagation() {
    struct Named {
        const char *name;
        ui::CtrlCallback fn;
    };
    // Links the callback names to functions. A name has to match the one the panels use letter for
    // letter, so the spelling here cannot be changed alone. Several names share propaga_run
    // because their inputs need nothing more than a new run.
    static const Named callbacks[] = {
        {"P_lw", on_commit<propaga_run>},
        {"P_distance", on_commit<propaga_run>},
        {"P_check_ah", on_commit<propaga_run>},
        {"Height_change", on_commit<propaga_run>},
        {"Ground_roughness_change", on_commit<propaga_run>},
        {"P_distance_r", P_distance_r},
        {"P_lp", on_commit<p_lp_lw>},
        {"P_distance_lau", P_distance_lau},
        {"P_distance_lal", P_distance_lal},
        {"Prop_cal_dim_on", Prop_cal_dim_on},
        {"Check_k2s", Check_k2},
        {"Check_k2m", Check_k2},
        {"Display_Prop", Display_Prop},
        {"Check_ag_display", show_on_click<&sub_panel_1>},
        {"P_check_am_display", P_check_am_display},
        {"P_check_ah_display", show_on_click<&sub_panel_2>},
        {"P_check_ap_display", show_on_click<&sub_panel_4>},
        {"P_check_af_display", show_on_click<&sub_panel_5>},
        {"P_check_ab_display", P_check_ab_display},
        {"Finish_Ahpf", Finish_Ahpf},
        {"Show_large_picture", Show_large_picture},
        {"Att_Housing", on_commit<p_house_p_f>},
        {"Meteo_change_para", Meteo_change_para},
        {"ISO_meteo", ISO_meteo},
        {"Porpogation_ground_type_custom", Porpogation_ground_type_custom},
        {"Porpogation_ground_type_custom_sub", Porpogation_ground_type_custom_sub},
        {"Ground_change", Ground_change},
    };
    for (const Named &c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    // The entry is tested because the lookup returns a pointer; without an entry only the shell's
    // run command stays unset.
    if (CalculatorEntry *e = calculator_entry(22))
        e->run = run_propagation;
    // Gives the barrier code a way to start this model, to reach its ground term and to ask
    // whether the barrier inputs would be refused. The array is passed by address, so later runs
    // are visible through it without registering again.
    barrier_service.propaga_run = &propaga_run;
    barrier_service.prop_att_oct = prop_att_oct;
    barrier_service.panel_refusal = &panel12_refusal;
    register_propagation_files();
}
