// Calculator 83, "ISO9613 Model - ": ISO 9613-2 for up to 20 sources and 20 receivers over
// panels 8, 84 and 88, the barrier panel 12 with its program, and the reflection program.
#include "app/propagation/iso9613.h"

#include "app/enclosures/barrier.h"
#include "app/enclosures/barrier_panel.h"
#include "app/enclosures/panel_values.h"
#include "app/equipment/core/overall.h"
#include "app/propagation/core/air_absorption.h"
#include "app/propagation/core/gps.h"
#include "app/propagation/core/propagation_core.h"
#include "app/propagation/iso9613_ids.h"
#include "app/propagation/propagation.h"
#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/launch.h"
#include "app/shell/records.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "solvers/auxiliary/facadeloss/facadeloss.hpp"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace iso_ids;

// Terms of the pair computed last. Each call of iso9613_11_without_display writes over them, and a
// finished run ends with the displayed pair, so that pair is what stays here.
IsoPairTerms iso_pair_terms;
// C0 per receiver, index 0-based. A run stores the panel's value for the selected receiver alone;
// the others keep theirs until they are selected.
float rec_c0[20] = {1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f,
                    1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f};
// Held to 0 or 1, because the level sum multiplies each term by its switch. The order is that of
// kSwitch, indexed with the T_ constants.
int iso_term_switch[10] = {};
int ground_cover_method = 0;
// Nine octaves with 31.5 Hz at entry 0. The panels show eight bands, so panel band b is entry b +
// 1 here and in the other nine-entry arrays.
float agr_oct[9] = {};
float refl_loss_oct[9] = {};
float arefl_oct[9] = {};

namespace {

constexpr int kBlue = 0x0000FF;
constexpr int kBlack = 0x000000;

// Once-per-run messages: Q of the directivity formula and a failed reflection program.
bool warned_q = false;
// Like warned_q, cleared at the start of iso9613_cal and not per pair, so a run of 20 failing
// pairs brings up one message.
bool warned_reflection = false;

using encl_values::integer;
using encl_values::real;

double rd(int panel, int control) { return ui::double_value(panel, control); }

// Narrows to float, which suits levels and lengths. Latitudes and longitudes go through
// ui::set_value directly to keep their digits.
void show(int panel, int control, double v) { ui::set_value(panel, control, static_cast<float>(v)); }

void dim(int panel, int control, bool on) { ui::set_attr(panel, control, ui::Attr::Dimmed, on ? 1 : 0); }

template <std::size_t N> void dim_all(int panel, const int (&controls)[N], bool on) {
    for (int c : controls)
        dim(panel, c, on);
}

void dim_list(int panel, std::initializer_list<int> controls, bool on) {
    for (int c : controls)
        dim(panel, c, on);
}

// Takes anything that can be indexed 0 to 7. Nine-octave arrays are passed as array + 1 so that
// 31.5 Hz is skipped.
template <typename T> void show8(int panel, const int (&controls)[8], const T &v) {
    for (int b = 0; b < 8; ++b)
        show(panel, controls[b], v[b]);
}

// ---- run steps --------------------------------------------------------------------------------

void ambient_from_panel() {
    int p = calculator_panel;
    // The panel holds kPa and the air model works in Pa: 101.325 kPa is handed over as 101325.
    set_air_conditions(real(p, TEMPERATURE), real(p, HUMIDITY), real(p, PRESSURE_KPA) * 1000.0f);
}

// The count control and the list of one side; returns the current index (0-based).
int count_and_list(int list, int count_control) {
    int p = calculator_panel;
    int cur = std::clamp(integer(p, list), 1, 20);
    int n = std::clamp(integer(p, count_control), 1, 20);
    // The count never drops below the selected entry: with entry 7 selected and a count of 5, the
    // list keeps 7 entries. The corrected count is written back, and n_sources reads it from
    // there.
    n = std::max(n, cur);
    ui::set_value(p, count_control, n);
    ui::clear_items(p, list);
    for (int i = 1; i <= n; ++i) {
        char label[8];
        std::snprintf(label, sizeof label, "%d", i);
        ui::insert_item(p, list, -1, label, i);
    }
    // Rebuilding the list loses the selection, so it is read before the clearing and put back
    // here.
    ui::set_value(p, list, cur);
    return cur - 1;
}

// The barrier ends as panel 12 hands them to its program (B at A's x, D at C's, C and D at
// the y of A and B; one barrier stands for the second too), seen from the side the source
// is handed over on (`m` -1 mirrors x), with the source at `sx` and the receiver at `rx`.
void barrier_points(double m, double sx, double rx, float (&pt)[6][4]) {
    int p = calculator_panel;
    bool two = integer(p, N_BARRIERS) == 2;
    const float ax = static_cast<float>(m * real(p, A_X)), cx = static_cast<float>(m * real(p, C_X));
    const float g1 = real(p, GROUND_1), g2 = real(p, GROUND_2);
    const float a[4] = {ax, real(p, A_Y), real(p, A_TOP), g1};
    const float b[4] = {ax, real(p, B_Y), real(p, B_TOP), g1};
    const float c[4] = {cx, real(p, A_Y), real(p, C_TOP), g2};
    const float d[4] = {cx, real(p, B_Y), real(p, D_TOP), g2};
    // A single barrier fills the places of C and D with A and B, so all six points are defined
    // whichever number of barriers is chosen.
    const float *ends[4] = {a, b, two ? c : a, two ? d : b};
    for (int k = 0; k < 4; ++k)
        std::copy(ends[k], ends[k] + 4, pt[k + 2]);
    pt[0][0] = static_cast<float>(sx);
    pt[1][0] = static_cast<float>(rx);
    for (int k = 1; k < 4; ++k)
        pt[0][k] = pt[1][k] = 0;
    pt[0][2] = pt[1][2] = 1;  // above their ground: only the barriers are asked here
}

// Inputs no site has, checked before anything of a run is written: a point below its
// ground, ground-cover percentages of the method in use that do not add up to 100 %, a
// ground factor outside 0 to 1, a proportion of facades beyond 90 %, a directivity
// distance Q of 0, and barriers the barrier program cannot take.
std::string site_refusal() {
    using namespace input_check;
    // Gives the first reason found, or an empty string when the run may go on. It only reads the
    // panels, so a refusal leaves tables and results as they were.
    int p = calculator_panel, g = sub_panel_1;
    std::string why = first_refusal(
        {not_negative(real(p, S_Z), "The height Z of the source above the ground beneath it", " m"),
         not_negative(real(p, R_Z), "The height Z of the receiver above the ground beneath it", " m")});
    if (!why.empty())
        return why;
    int method = std::clamp(integer(p, GROUND_METHOD), 0, 3);
    static const char *const kRegion[3] = {"source", "middle", "receiver"};
    for (int reg = 0; reg < 3 && method >= 1; ++reg) {
        // Methods 1, 2 and 3 have 2, 6 and 8 cover classes per region, each with its own control
        // table. Method 0 has no percentages and skips the loop through the method >= 1 condition.
        const int *controls = method == 1 ? kM1[reg] : method == 2 ? kM2[reg] : kM3[reg];
        int n = method == 1 ? 2 : method == 2 ? 6 : 8;
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += real(g, controls[i]);
        // The sum is formed in double and rounded to float before the exact comparison, which
        // absorbs the tiny rounding left by decimal entries. A sum of 99.9 is still refused.
        if (static_cast<float>(sum) != 100.0f)
            return std::string("The percentages of the ground cover in the ") + kRegion[reg] +
                   " region must add up to 100 %; they add up to " + number(sum) + " %.";
    }
    // Only method 0 takes the factors as typed. For the other methods ground_cover computes them
    // and writes over these controls, so old contents do not matter.
    if (method == 0)
        why = first_refusal({between(real(g, G_S), 0, 1, "The ground factor Gs of the source region"),
                             between(real(g, G_M), 0, 1, "The ground factor Gm of the middle region"),
                             between(real(g, G_R), 0, 1, "The ground factor Gr of the receiver region")});
    if (!why.empty())
        return why;
    why = prop::housing_p_refusal(real(sub_panel_2, H_P));
    if (!why.empty())
        return why;
    // Written as a negated comparison so that a NaN is refused along with 0 and negative values.
    if (integer(g, DIR_CHOICE) == 5 && !(real(g, DIR_Q) > 0.0f))
        return "The distance Q of the directivity formula must be greater than 0 m.";
    // No pair is looked at yet: source and receiver are put at the smallest and largest barrier x,
    // which leaves the barriers' own shape to be judged. The real positions are checked pair by
    // pair in iso9613_cal, once position_mode has settled them.
    float pt[6][4];
    float lo = std::min(real(p, A_X), real(p, C_X)), hi = std::max(real(p, A_X), real(p, C_X));
    barrier_points(1.0, lo, hi, pt);
    return prop::barrier_geometry_refusal(pt, integer(p, N_BARRIERS) == 2, prop::barrier_end_names);
}

int n_sources() { return std::clamp(integer(calculator_panel, N_SRC), 1, 20); }
// The list counts from 1 and the tables from 0. The clamp keeps the index within 0 to 19 whatever
// the control holds.
int current_source() { return std::clamp(integer(calculator_panel, SRC_LIST), 1, 20) - 1; }
int current_receiver() { return std::clamp(integer(calculator_panel, REC_LIST), 1, 20) - 1; }

// Chooses which coordinates can be typed and, in geographic mode, derives x and y for the whole
// site. It works on the tables, so the panel's source and receiver must be stored before it and
// pair geometry used after it.
void position_mode() {
    int p = calculator_panel;
    bool geo = integer(p, POSITION_MODE) == 2;
    dim_list(p, {A_LAT, A_LONG, B_LAT, B_LONG, C_LAT, C_LONG, D_LAT, D_LONG, S_LAT, S_LONG, R_LAT, R_LONG}, !geo);
    dim_list(p, {S_X, S_Y, R_X, R_Y, A_X, A_Y, B_X, B_Y, C_X, C_Y, D_X, D_Y}, geo);
    if (!geo)
        return;
    MultiSourceTables &t = multi_source_tables;
    // The panel shows one source and one receiver, so just these two entries take new latitudes
    // and longitudes; the other entries come from the tables.
    int s = current_source(), r = current_receiver();
    const int pts[4][2] = {{A_LAT, A_LONG}, {B_LAT, B_LONG}, {C_LAT, C_LONG}, {D_LAT, D_LONG}};
    for (int i = 0; i < 4; ++i) {
        t.ref_points[i][0] = rd(p, pts[i][0]);
        t.ref_points[i][1] = rd(p, pts[i][1]);
    }
    t.src_lat[s] = rd(p, S_LAT);
    t.src_long[s] = rd(p, S_LONG);
    t.rec_lat[r] = rd(p, R_LAT);
    t.rec_long[r] = rd(p, R_LONG);
    double lat0 = 0, lon0 = 0, angle = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The local axes are set by barrier ends A and B and by the first source, src_lat[0], not by
    // the selected one. Selecting another source therefore does not turn the site.
    gps::GPS_transformation_setup_QEX(t.ref_points[0][0], t.ref_points[0][1], t.ref_points[1][0], t.ref_points[1][1],
                                      t.src_lat[0], t.src_long[0], &lat0, &lon0, &angle, &x1, &y1, &x2, &y2);
    show(p, A_X, x1);
    show(p, A_Y, y1);
    show(p, B_X, x2);
    show(p, B_Y, y2);
    // All 20 entries of both sides are converted again, because a change of A, B or the first
    // source moves the axes and with them every stored x and y. This replaces the x and y that
    // iso9613_cal has just taken from the panel.
    for (int i = 0; i < 20; ++i) {
        double x = 0, y = 0;
        gps::GPS_transformation(t.src_lat[i], t.src_long[i], lat0, lon0, angle, &x, &y);
        t.src_x[i] = static_cast<float>(x);
        t.src_y[i] = static_cast<float>(y);
        gps::GPS_transformation(t.rec_lat[i], t.rec_long[i], lat0, lon0, angle, &x, &y);
        t.rec_x[i] = static_cast<float>(x);
        t.rec_y[i] = static_cast<float>(y);
    }
    show(p, S_X, t.src_x[s]);
    show(p, S_Y, t.src_y[s]);
    show(p, R_X, t.rec_x[r]);
    show(p, R_Y, t.rec_y[r]);
    const int out[2][2] = {{C_X, C_Y}, {D_X, D_Y}};
    // The setup call returns x and y for A and B; C and D still have to be converted with the same
    // origin and angle.
    for (int i = 0; i < 2; ++i) {
        double x = 0, y = 0;
        gps::GPS_transformation(t.ref_points[2 + i][0], t.ref_points[2 + i][1], lat0, lon0, angle, &x, &y);
        show(p, out[i][0], x);
        show(p, out[i][1], y);
    }
}

// The ground-cover factors and the sums of their groups, shown on every run (a group that
// does not add up to 100 is refused before the run).
void ground_cover() {
    int g = sub_panel_1;
    ui::set_value(g, G_METHOD, ground_cover_method);
    double gf[3] = {};
    // Shows the percentage sum of every method's group but keeps the factor of the method in use,
    // so the sums on the panel stay current for the groups not in use too.
    auto region = [&](int method, int reg, const int *controls, int n, const double *factor, int sum_control) {
        double pct[8] = {}, sum = 0;
        for (int i = 0; i < n; ++i)
            pct[i] = real(g, controls[i]);
        double value = iso9613::ground_factor(pct, factor, n, &sum);
        show(g, sum_control, sum);
        if (method == ground_cover_method)
            gf[reg] = value;
    };
    for (int reg = 0; reg < 3; ++reg) {
        region(1, reg, kM1[reg], 2, iso9613::g_class_2, kSumM1[reg]);
        region(2, reg, kM2[reg], 6, iso9613::g_class_6, kSumM2[reg]);
        region(3, reg, kM3[reg], 8, iso9613::g_class_8, kSumM3[reg]);
    }
    bool computed = ground_cover_method >= 1 && ground_cover_method <= 3;
    if (computed) {
        // The panel is the carrier here: Ag_iso_9613_2 reads the three factors back from these
        // controls. So this has to run before the first pair. With method 0 the typed factors are
        // left alone.
        show(g, G_S, gf[0]);
        show(g, G_M, gf[1]);
        show(g, G_R, gf[2]);
    }
    // Computed factors are blue and cannot be edited, typed ones are black and can.
    for (int c : {G_S, G_R, G_M}) {
        ui::set_attr(g, c, ui::Attr::TextColor, computed ? kBlue : kBlack);
        ui::set_attr(g, c, ui::Attr::CtrlMode, computed ? 0 : 1);
    }
}

// ---- the pair terms ---------------------------------------------------------------------------

// Agr and R of one pair from the factors on panel 84, shown there.
void Ag_iso_9613_2(float hs, float hr, float dp) {
    int g = sub_panel_1;
    // The factors are passed as source, receiver, middle, which is not the source, middle,
    // receiver order of the regions in ground_cover.
    iso9613::GroundResult res = iso9613::ground_attenuation(hs, hr, dp, real(g, G_S), real(g, G_R), real(g, G_M));
    show(g, G_Q, res.q);
    const double fs[4] = {res.src.a, res.src.b, res.src.c, res.src.d};
    const double fr[4] = {res.rec.a, res.rec.b, res.rec.c, res.rec.d};
    for (int i = 0; i < 4; ++i) {
        show(g, kFnS[i], fs[i]);
        show(g, kFnR[i], fr[i]);
    }
    for (int k = 0; k < 9; ++k) {
        // All nine octaves are kept although the panel shows eight, because the barrier routine
        // takes the full agr_oct.
        agr_oct[k] = static_cast<float>(res.agr[k]);
        refl_loss_oct[k] = static_cast<float>(res.refl[k]);
    }
    for (int b = 0; b < 8; ++b) {
        show(g, kAs[b], res.as[b + 1]);
        show(g, kAm[b], res.am[b + 1]);
        show(g, kAr[b], res.ar[b + 1]);
        show(g, kGAgr[b], agr_oct[b + 1]);
        show(g, kGR[b], refl_loss_oct[b + 1]);
    }
}

// Fills dc with the directivity correction of the eight bands from the choice on panel 84. It
// takes no source or receiver, so the pairs of one run share the same input.
void dir_ISO9613(float dc[8]) {
    int g = sub_panel_1;
    int choice = integer(g, DIR_CHOICE);
    iso9613::Band8 typed{}, d{};
    for (int b = 0; b < 8; ++b) {
        typed[b] = real(g, kDirAlpha[b]);
        d[b] = real(g, kDirD[b]);
    }
    iso9613::Directivity r = iso9613::directivity(choice, typed, real(g, DIR_P), real(g, DIR_PHI), real(g, DIR_Q), d);
    if (r.q_not_positive && !warned_q) {
        warned_q = true;
        ui::message_popup("Warning", "The distance Q of the directivity formula must be greater than 0: "
                                     "the absorption coefficient is taken as 0");
    }
    for (int b = 0; b < 8; ++b) {
        // Choices 1 to 5 replace the absorption coefficients on the panel by those used. Under
        // another choice the typed ones stay untouched.
        if (choice >= 1 && choice <= 5)
            show(g, kDirAlpha[b], static_cast<float>(r.alpha[b]));
        dc[b] = static_cast<float>(r.dc[b]);
        show(g, kDirDc[b], dc[b]);
    }
}

// Zeroes the term so that a failed pair does not carry the reflection of the pair before it. The
// status line is written on each failure; the message appears only if the term is switched on,
// since otherwise the levels are not affected.
void reflection_failed(const std::string &why) {
    int h = sub_panel_2;
    std::fill(arefl_oct + 1, arefl_oct + 9, 0.0f);
    show8(h, kArefl88, arefl_oct + 1);
    ui::clear_items(h, STATUS);
    ui::insert_item(h, STATUS, -1, "Reflection program failed: " + why, 0);
    if (iso_term_switch[T_AREFL] == 1 && !warned_reflection) {
        warned_reflection = true;
        ui::message_popup("Error", "The reflection program failed: " + why + ". The reflection term is taken as 0 dB.");
    }
}

// Fills the housing, site, foliage and reflection octaves of one pair, which
// iso9613_11_without_display then picks up. Housing, site and foliage depend on panel 88 alone;
// the reflection also on the positions of source and receiver.
void p_house_p_f_iso9613(int s, int r) {
    int h = sub_panel_2;
    const MultiSourceTables &t = multi_source_tables;
    // Housing, industrial site and foliage as calculator 22 takes them.
    // The run has refused a p outside 0 to 90 % before it got here.
    float p = real(h, H_P);
    double ah = prop::housing_term(real(h, H_B), real(h, H_D1), real(h, H_D2), p);
    // One value serves all octaves, as the term does not depend on frequency. With B = 20 %, d1 +
    // d2 = 50 m and p = 50 % it is 0.1 x 0.2 x 50 + 3.01 = 4.01 dB.
    std::fill(ahous_oct, ahous_oct + 9, static_cast<float>(ah));
    show(h, H_RESULT, ahous_oct[0]);
    prop::Oct site = prop::site_term(real(h, SITE_DS));
    prop::Oct fol = prop::foliage_term(real(h, F_D1) + real(h, F_D2));
    for (int k = 0; k < 9; ++k) {
        asite_oct[k] = static_cast<float>(site[k]);
        afol_oct[k] = static_cast<float>(fol[k]);
    }
    show8(h, kSite, asite_oct + 1);
    show8(h, kFol, afol_oct + 1);

    // A reference, so these lines write into the shared barrier run. z is a height above the
    // ground and h the height of the ground itself: a point 1.5 m above ground at 10 m is stored
    // with z = 11.5 and ground 10.
    float(&bp)[6][4] = barrier_run.bar_points;
    bp[0][0] = static_cast<float>(t.src_x[s]);
    bp[0][1] = t.src_y[s];
    bp[0][2] = t.src_z[s] + t.src_h[s];
    bp[0][3] = t.src_h[s];
    bp[1][0] = static_cast<float>(t.rec_x[r]);
    bp[1][1] = t.rec_y[r];
    bp[1][2] = t.rec_z[r] + t.rec_h[r];
    bp[1][3] = t.rec_h[r];

    iso9613::Reflector in;
    // Anything other than 1 counts as the cylinder, surface 2.
    in.surface = integer(h, SURFACE) == 1 ? 1 : 2;
    bool plane = in.surface == 1;
    in.c = ambient.c_air;
    for (int b = 0; b < 8; ++b) {
        in.d[b] = real(h, kReflD[b]);
        in.alpha[b] = real(h, kReflAlpha[b]);
    }
    in.src = {static_cast<double>(t.src_x[s]), t.src_y[s], t.src_z[s] + t.src_h[s], t.src_h[s]};
    in.rec = {static_cast<double>(t.rec_x[r]), t.rec_y[r], t.rec_z[r] + t.rec_h[r], t.rec_h[r]};
    const int rows[3][3] = {{ROW1_X, ROW1_Y, ROW1_Z}, {ROW2_X, ROW2_Y, ROW2_Z}, {ROW3_X, ROW3_Y, ROW3_Z}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            in.corner[i][j] = real(h, rows[i][j]);
    // The same nine controls serve both shapes. A plane uses them as three corners; a cylinder
    // takes its axis from the first row, its top from the first field of the second row and its
    // diameter from the first field of the third.
    in.xc = real(h, ROW1_X);
    in.yc = real(h, ROW1_Y);
    in.top = real(h, ROW2_X);
    in.diameter = real(h, ROW3_X);

    int colour = plane ? kBlack : kBlue;
    // For a plane the absorption coefficients are typed. For a cylinder they are results, shown
    // blue and locked.
    for (int c : kReflAlpha) {
        ui::set_attr(h, c, ui::Attr::TextColor, colour);
        ui::set_attr(h, c, ui::Attr::CtrlMode, plane ? 1 : 0);
    }
    ui::set_attr(h, ALPHA_COLOUR, ui::Attr::TextColor, colour);
    // The cylinder needs four of the nine fields, so the other five are dimmed.
    dim_list(h, {ROW1_Z, ROW2_Z, ROW3_Z, ROW2_Y, ROW3_Y}, !plane);
    ui::set_value(h, LABEL_1, plane ? "x, y and z coordinates of corner 1 (m)" : "Cylinder axis coordinates, Xc, Yc (m)");
    ui::set_value(h, LABEL_2, plane ? "x, y and z coordinates of corner 2 (m)" : "Cylinder top coordinate, ZT, (m)");
    ui::set_value(h, LABEL_3, plane ? "x, y and z coordinates of corner 3 (m)" : "Cylinder diameter, D (m)");

    // The reflection program's own code on the texts of its exchange files, in this process: a
    // run of 20 pairs, and every typed value, would otherwise start it for each pair.
    std::string text, what;
    // Either step can fail, and both leave through reflection_failed, which sets the term to 0.
    // The housing, site and foliage octaves are already stored by then and stay valid.
    if (!facadeloss::solve(iso9613::facadeloss_inp_text(in), text, what))
        return reflection_failed(what);
    iso9613::ReflectionOutput out;
    if (!iso9613::parse_facadeloss_out(text, !plane, out, what))
        return reflection_failed(what);
    // Entry 0 is not written and keeps its 0, as the program gives eight bands.
    for (int b = 0; b < 8; ++b)
        arefl_oct[b + 1] = static_cast<float>(out.arefl[b]);
    show(h, OUT1_X, out.first[0]);
    show(h, OUT1_Y, out.first[1]);
    show(h, OUT1_Z, out.first[2]);
    show(h, OUT2_X, out.second[0]);
    show(h, OUT2_Y, out.second[1]);
    show(h, OUT2_Z, out.second[2]);
    show8(h, kArefl88, arefl_oct + 1);
    if (!plane)
        show8(h, kReflAlpha, out.alpha);
    // Each pair replaces the status lines. Since the displayed pair is computed last, the panel
    // ends with the status of that pair.
    ui::clear_items(h, STATUS);
    auto lines = iso9613::reflection_status(out, plane);
    for (int i = 0; i < 4; ++i)
        ui::insert_item(h, STATUS, -1, lines[static_cast<std::size_t>(i)], i);
}

// Panel 12 from the pair and the barrier inputs of panel 8.
void barrier_hand_off(int s, int r) {
    // Has to run before barrier_nr_ISOZPM_9613, which starts the barrier program without passing
    // it any geometry. It is called for unscreened pairs too, so panel 12 follows the displayed
    // pair.
    const MultiSourceTables &t = multi_source_tables;
    int p = calculator_panel, b = barrier_panel;
    ui::set_value(b, barrier_panel_ctrl::METHOD, static_cast<int>(barrier_core::ISO9613));
    barrier_run.bar_method = barrier_core::ISO9613;
    ui::set_value(b, 26, 0.0f);
    ui::set_value(b, 25, 0.0f);
    ui::set_value(b, 52, integer(p, IMAGE_SWITCH));
    ui::set_value(b, 36, integer(p, IMAGE_SWITCH));
    // A point standing on its ground is handed over with the ground 1 cm below, as panel 12 needs.
    auto point = [&](int cx, int cy, int cz, int cg, double x, float y, float z, float h) {
        ui::set_value(b, cx, static_cast<float>(x));
        ui::set_value(b, cy, y);
        ui::set_value(b, cz, z + h);
        // Example: z = 0 on ground at 10 m gives a point at 10 m with its ground at 9.99 m. With z
        // = 1.5 m the point is at 11.5 m and the ground stays at 10 m.
        ui::set_value(b, cg, z > 0.005f ? h : z + h - 0.01f);
    };
    // Panel 12 wants the source on the small-x side: a source beyond the barrier is handed over
    // mirrored in x = 0, which changes no length of any path.
    double m = t.src_x[s] > 0.0 ? -1.0 : 1.0;
    // Source and receiver are both multiplied by m, and the barrier x below as well, or the
    // mirrored scene would not match. A source at x = 30 with a receiver at -50 becomes -30 and
    // 50.
    point(27, 23, 22, 12, m * t.src_x[s], t.src_y[s], t.src_z[s], t.src_h[s]);
    point(21, 20, 19, 11, m * t.rec_x[r], t.rec_y[r], t.rec_z[r], t.rec_h[r]);
    // Each entry is the panel 12 control followed by the panel 8 control it is taken from.
    const int copy[][2] = {{18, A_X}, {17, A_Y}, {16, A_TOP}, {15, B_X}, {14, B_Y}, {13, B_TOP}, {8, C_X}, {7, C_Y},
                           {6, C_TOP}, {4, D_X},  {3, D_Y},  {2, D_TOP}, {10, GROUND_1}, {9, GROUND_2}};
    for (const auto &c : copy) {
        bool x = c[1] == A_X || c[1] == B_X || c[1] == C_X || c[1] == D_X;
        ui::set_value(b, c[0], static_cast<float>((x ? m : 1.0) * real(p, c[1])));
    }
    ui::set_value(b, 29, integer(p, N_BARRIERS) == 2 ? 2 : 1);
    ui::set_value(b, 37, integer(p, ENDS));
    // What this calculator writes into the barrier panel is shown there, not typed: the
    // next run would write over it.
    for (int c : {static_cast<int>(barrier_panel_ctrl::METHOD), 26, 25, 52, 36, 27, 23, 22, 12, 21, 20, 19, 11, 29, 37})
        ui::set_attr(b, c, ui::Attr::CtrlMode, 0);
    for (const auto &c : copy)
        ui::set_attr(b, c[0], ui::Attr::CtrlMode, 0);

    bool two = integer(p, N_BARRIERS) == 2;
    bool geo = integer(p, POSITION_MODE) == 2;
    // position_mode has already dimmed by kind of coordinates, and this refines it by number of
    // barriers and end setting. It therefore has to come after position_mode, or the fields of an
    // absent second barrier would be enabled again.
    if (two) {
        if (geo)
            dim_list(p, {C_LAT, C_LONG, D_LAT, D_LONG}, false);
        else
            dim_list(p, {C_X, C_Y, C_TOP, D_X, D_Y, D_TOP, GROUND_2}, false);
        if (integer(p, ENDS) == 0)
            dim_list(p, {C_Y, D_Y}, true);
    } else {
        dim_list(p, {C_X, C_Y, C_TOP, D_X, D_Y, D_TOP, GROUND_2, C_LAT, C_LONG, D_LAT, D_LONG}, true);
    }
    // The y of ends A and B can be typed only when the ends count and the coordinates are not
    // derived from latitude and longitude.
    dim_list(p, {A_Y, B_Y}, integer(p, ENDS) != 1 || geo);
}

void write_trace(const std::vector<std::string> &lines) {
    ui::reset_text_box(text_output_panel, barrier_panel_ctrl::TRACE_BOX, "");
    for (const std::string &l : lines) {
        // The text is copied with a bound, so a line longer than report_line is cut.
        // barrier_text_output takes no argument; the line reaches it through this shared buffer.
        std::snprintf(report_line, sizeof report_line, "%s", l.c_str());
        barrier_text_output();
    }
}

}  // namespace

// ---- the barrier term ----------------------------------------------------------------------------

void barrier_nr_ISOZPM_9613(float agr[9]) {
    // Cleared before the program starts, so the early return below leaves 0 dB and not the
    // attenuation of an earlier pair.
    std::fill(std::begin(barrier_run.bar_att_oct), std::end(barrier_run.bar_att_oct), 0.0f);
    if (barrier_zpm_runfortran() != 0)
        return;
    const BarrierRun &b = barrier_run;
    barrier_core::PathTable t;
    // Copied as one flat block, which requires both tables to have the same COLUMNS by ROWS layout
    // and order.
    std::copy(&b.bar_out_cols[0][0], &b.bar_out_cols[0][0] + barrier_core::COLUMNS * barrier_core::ROWS, &t.cols[0][0]);
    iso9613::BarrierOptions o;
    // The sense is reversed: flag 0 means that image sources are included.
    o.image_sources = b.bar_ground_flags[0] == 0;
    o.ends = b.bar_option == 1;
    o.two_barriers = b.bar_type == 2;
    // One barrier has no second edge, whatever end C holds.
    o.e = o.two_barriers ? b.edge_distance : 0.0;
    o.c = ambient.c_air;
    o.no_barrier = b.bar_flag_neg == 1;
    o.reflection_side = b.bar_out_ints[31];
    iso9613::Band9 ground{};
    double centre[9];
    for (int k = 0; k < 9; ++k) {
        ground[k] = agr[k];
        centre[k] = oct_centre[k];
    }
    std::vector<std::string> trace;
    iso9613::Band9 att = iso9613::barrier_attenuation(t, o, ground, centre, &trace);
    for (int k = 0; k < 9; ++k)
        barrier_run.bar_att_oct[k] = static_cast<float>(att[k]);
    if (ui::panel_exists(text_output_panel))
        write_trace(trace);
}

// ---- the pair routine ------------------------------------------------------------------------------

bool iso9613_11_without_display(int s, int r) {
    // Computes one pair and stores its terms in iso_pair_terms and its levels in the multi-source
    // tables. If it returns false, the points coincide: the distances are new, but the remaining
    // terms and the tables still hold earlier values and must not be used.
    MultiSourceTables &t = multi_source_tables;
    IsoPairTerms &q = iso_pair_terms;
    iso9613::PairGeometry g = iso9613::pair_geometry({t.src_x[s], t.src_y[s], t.src_z[s], t.src_h[s]},
                                                     {t.rec_x[r], t.rec_y[r], t.rec_z[r], t.rec_h[r]});
    q.d = static_cast<float>(g.d);
    q.dp = static_cast<float>(g.dp);
    q.hs = static_cast<float>(g.hs);
    q.hr = static_cast<float>(g.hr);
    // The negated test catches a NaN distance as well as 0, before the divergence term needs its
    // logarithm.
    if (!(g.d > 0.0))
        return false;
    t.pair_distance[s][r] = q.d;
    double ci = iso9613::impedance_correction(ambient.rho_c);
    for (int b = 0; b < 8; ++b) {
        q.lw[b] = t.src_pwl[b][s];
        q.di[b] = t.src_dir[b][s][r];
    }
    dir_ISO9613(q.dc);
    show8(calculator_panel, kDc, q.dc);
    // Spherical divergence is the same at all frequencies, so it is computed once and copied to
    // the eight bands.
    float adiv = static_cast<float>(iso9613::adiv(g.d));
    for (int b = 0; b < 8; ++b) {
        q.adiv[b] = adiv;
        double alpha = air_absorption_equation(ambient.pressure_pa, ambient.temp_c, ambient.rel_humidity, oct_centre[b + 1]);
        // The coefficient is per kilometre and the distance in metres: 5 dB/km over 200 m gives 1
        // dB.
        q.aatm[b] = static_cast<float>(g.d * alpha / 1000.0);
    }
    // Must come before the barrier step, which takes the ground attenuation in agr_oct as input.
    Ag_iso_9613_2(q.hs, q.hr, q.dp);
    for (int b = 0; b < 8; ++b) {
        q.agr[b] = agr_oct[b + 1];
        q.abar[b] = 0.0f;
    }
    barrier_hand_off(s, r);
    // The barrier stands around x = 0, so a pair is screened when its two x have opposite signs:
    // -30 and 50 are screened, 30 and 50 are not. A point exactly at x = 0 gives a product of 0
    // and is unscreened, with Abar left at 0.
    if (t.src_x[s] * t.rec_x[r] < 0.0) {
        barrier_nr_ISOZPM_9613(agr_oct);
        for (int b = 0; b < 8; ++b)
            q.abar[b] = barrier_run.bar_att_oct[b + 1];
    }
    p_house_p_f_iso9613(s, r);
    const int *sw = iso_term_switch;
    // The initializer sets entry 0 to -400 dB, so the 31.5 Hz octave, which this calculator does
    // not compute, adds nothing to the overall levels. The loop fills the other eight.
    float lp9[9] = {-400.0f};
    for (int b = 0; b < 8; ++b) {
        q.asite[b] = asite_oct[b + 1];
        q.ahous[b] = ahous_oct[b + 1];
        q.afol[b] = afol_oct[b + 1];
        q.arefl[b] = arefl_oct[b + 1];
        // Sound power and the pair's own directivity always count; the other terms except the
        // impedance correction pass through their switches. Example: Lw 100, Adiv 51, Aatm 1 and
        // Agr -3 with all else 0 give 100 - (51 + 1 - 3) = 51 dB.
        double lp = ci + q.lw[b] + sw[T_DC] * q.dc[b] + q.di[b] -
                    (sw[T_ADIV] * q.adiv[b] + sw[T_AATM] * q.aatm[b] + sw[T_AGR] * q.agr[b] + sw[T_ABAR] * q.abar[b] +
                     sw[T_AFOL] * q.afol[b] + sw[T_AHOUS] * q.ahous[b] + sw[T_ASITE] * q.asite[b] +
                     sw[T_AREFL] * q.arefl[b]);
        q.lp[b] = static_cast<float>(lp);
        t.pair_band_level[b][s][r] = q.lp[b];
        lp9[b + 1] = q.lp[b];
    }
    float la9[9];
    splest_overall(lp9, la9, &overall_lin, &overall_a);
    q.lin = overall_lin;
    q.la = overall_a;
    q.sigma = static_cast<float>(iso9613::sigma(t.src_tol[s], t.common_tol));
    // Example: C0 = 1.5 dB, hs + hr = 5 m and dp = 200 m give 1.5 x (1 - 50/200) = 1.125 dB.
    q.cmet = static_cast<float>(prop::cmet(rec_c0[r], g.hs, g.hr, g.dp));
    show(calculator_panel, CMET, q.cmet);
    // The meteorological correction lowers the A-weighted level alone. The linear level and the
    // band levels stay without it.
    if (sw[T_CMET] == 1)
        q.la -= q.cmet;
    t.pair_level_lin[s][r] = q.lin;
    t.pair_level_a[s][r] = q.la;
    t.pair_sigma[s][r] = q.sigma;
    return true;
}

// Computes the pair again and shows it on panel 8. For coinciding points the result fields are
// dimmed and their old numbers are not rewritten.
void iso9613_11(int s, int r) {
    int p = calculator_panel;
    bool ok = iso9613_11_without_display(s, r);
    const IsoPairTerms &q = iso_pair_terms;
    for (const int(*list)[8] : {&kLp, &kAdiv, &kAatm, &kAgr, &kAbar, &kAsite, &kAhous, &kAfol, &kArefl})
        dim_all(p, *list, !ok);
    dim_list(p, {PAIR_LIN, PAIR_A, PAIR_U95}, !ok);
    if (!ok)
        return;
    show8(p, kLp, q.lp);
    show8(p, kAdiv, q.adiv);
    show8(p, kAatm, q.aatm);
    show8(p, kAgr, q.agr);
    show8(p, kAbar, q.abar);
    show8(p, kAsite, q.asite);
    show8(p, kAhous, q.ahous);
    show8(p, kAfol, q.afol);
    show8(p, kArefl, q.arefl);
    show(p, PAIR_LIN, q.lin);
    show(p, PAIR_A, q.la);
    // 1.96 standard deviations span 95 % of a normal distribution: sigma 3 dB is shown as 5.9 dB.
    show(p, PAIR_U95, 1.96 * q.sigma);
}

// One full run: check the inputs, store the panel into the tables, settle positions and ground
// factors, sum the active sources at the selected receiver, then show the selected pair. Later
// steps read what earlier ones stored, so their order matters.
void iso9613_cal() {
    int p = calculator_panel;
    if (!ui::panel_exists(p))
        return;
    warned_q = warned_reflection = false;
    MultiSourceTables &t = multi_source_tables;
    // Air no atmosphere has, or a site no site can be: nothing is computed, the results stay.
    std::string why = input_check::first_refusal(
        {input_check::between(real(p, HUMIDITY), 0, 100, "The relative humidity", " %"),
         input_check::positive(real(p, PRESSURE_KPA), "The static pressure", " kPa"), site_refusal()});
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    ambient_from_panel();

    ground_cover_method = std::clamp(integer(p, GROUND_METHOD), 0, 3);
    for (int i = 0; i < 10; ++i)
        iso_term_switch[i] = integer(p, kSwitch[i]) == 1 ? 1 : 0;
    // The barrier attenuation is worked out with Agr as an input, so the two terms are counted
    // together. The panel's switch is set too, to show what was used.
    if (iso_term_switch[T_ABAR] == 1) {
        iso_term_switch[T_AGR] = 1;
        ui::set_value(p, kSwitch[T_AGR], 1);
    }

    // Comes before n_sources, because it may raise the count control that n_sources reads.
    int s = count_and_list(SRC_LIST, N_SRC);
    int ns = n_sources();
    for (int i = 0; i < 20; ++i)
        dim(p, kSrcOn[i], i >= ns);
    // The panel is the source of truth for the selected entries; the other sources and receivers
    // keep what was stored when they were selected.
    t.src_x[s] = real(p, S_X);
    t.src_y[s] = real(p, S_Y);
    t.src_z[s] = real(p, S_Z);
    t.src_h[s] = real(p, S_H);

    int r = count_and_list(REC_LIST, N_REC);
    t.rec_x[r] = real(p, R_X);
    t.rec_y[r] = real(p, R_Y);
    t.rec_z[r] = real(p, R_Z);
    t.rec_h[r] = real(p, R_H);

    for (int b = 0; b < 8; ++b) {
        t.src_pwl[b][s] = real(p, kLw[b]);
        // Sound power belongs to the source, but this directivity belongs to the pair and is
        // stored for source and receiver together.
        t.src_dir[b][s][r] = real(p, kDir[b]);
    }
    rec_c0[r] = real(p, C0);
    for (int i = 0; i < 20; ++i) {
        t.src_on[i] = integer(p, kSrcOn[i]) == 1 ? 1 : 0;
        t.src_tol[i] = real(p, kSrcTol[i]);
    }
    t.common_tol = real(p, COMMON_TOL);

    position_mode();
    // The barrier program wants each screened pair's source before the barriers and its
    // receiver after them (a source at positive x is handed over mirrored): checked for
    // every pair before any is computed.
    for (int i = 0; i < ns; ++i) {
        // The selected source is checked even when switched off, since iso9613_11 computes it at
        // the end regardless. Pairs on one side of x = 0 do not use the barrier program and are
        // skipped.
        if ((t.src_on[i] != 1 && i != s) || !(t.src_x[i] * t.rec_x[r] < 0.0))
            continue;
        double m = t.src_x[i] > 0.0 ? -1.0 : 1.0;
        float pt[6][4];
        barrier_points(m, m * t.src_x[i], m * t.rec_x[r], pt);
        why = prop::barrier_geometry_refusal(pt, integer(p, N_BARRIERS) == 2, prop::barrier_end_names);
        if (!why.empty()) {
            ui::unreasonable_input(why + (ns > 1 ? " (source " + std::to_string(i + 1) + ")" : std::string()));
            // At this point the tables already hold the new inputs, but no pair has been computed
            // and the shown results are unchanged.
            return;
        }
    }
    ground_cover();
    // The path trace is that of this run's last screened pair, or none.
    if (text_output_panel > 0 && ui::panel_exists(text_output_panel))
        ui::reset_text_box(text_output_panel, barrier_panel_ctrl::TRACE_BOX, "");

    std::vector<iso9613::PairLevels> pairs;
    for (int i = 0; i < ns; ++i) {
        if (t.src_on[i] != 1)
            continue;
        // A pair without distance has no level and would otherwise put old table values into the
        // totals.
        if (!iso9613_11_without_display(i, r)) {
            ui::message_popup("Warning", "Source " + std::to_string(i + 1) + " and receiver " + std::to_string(r + 1) +
                                             " are at the same point: the pair is left out of the totals");
            continue;
        }
        pairs.push_back({t.pair_level_lin[i][r], t.pair_level_a[i][r], t.pair_sigma[i][r]});
    }
    iso9613::Totals tot = iso9613::receiver_totals(pairs);
    // Without any source there is no total to show.
    dim_list(p, {TOTAL_LIN, TOTAL_A, TOTAL_U95}, !tot.any);
    // NaN stands for no total; the fields are dimmed as well, so an earlier result cannot be taken
    // for the present one.
    show(p, TOTAL_LIN, tot.any ? tot.lin : std::nan(""));
    show(p, TOTAL_A, tot.any ? tot.la : std::nan(""));
    show(p, TOTAL_U95, tot.any ? tot.u95 : std::nan(""));
    // Must stay last: the loop leaves the shared terms and the sub panels at its last source, and
    // this brings them back to the selected pair. A source that is switched off is still shown
    // here but not part of the totals.
    iso9613_11(s, r);
}

// Called when another source or receiver is selected. The stored values are loaded onto the panel
// before the run, because iso9613_cal reads the panel back into the tables and would otherwise
// store the previous pair's numbers under the new selection.
void iso9613_cal_display() {
    int p = calculator_panel;
    const MultiSourceTables &t = multi_source_tables;
    int s = current_source(), r = current_receiver();
    show(p, S_X, t.src_x[s]);
    show(p, S_Y, t.src_y[s]);
    show(p, S_Z, t.src_z[s]);
    show(p, S_H, t.src_h[s]);
    // Written without show, which would round to float: near 100 degrees float steps are about
    // 0.000008 degrees, close to 1 m on the ground.
    ui::set_value(p, S_LAT, t.src_lat[s]);
    ui::set_value(p, S_LONG, t.src_long[s]);
    show(p, R_X, t.rec_x[r]);
    show(p, R_Y, t.rec_y[r]);
    show(p, R_Z, t.rec_z[r]);
    show(p, R_H, t.rec_h[r]);
    ui::set_value(p, R_LAT, t.rec_lat[r]);
    ui::set_value(p, R_LONG, t.rec_long[r]);
    for (int b = 0; b < 8; ++b) {
        show(p, kLw[b], t.src_pwl[b][s]);
        show(p, kDir[b], t.src_dir[b][s][r]);
    }
    show(p, C0, rec_c0[r]);
    iso9613_cal();
}

// Resets this calculator's own state. The shared multi-source tables are not touched, and the
// message flags are cleared by each run instead.
void iso9613_reset() {
    iso_pair_terms = IsoPairTerms{};
    std::fill(std::begin(rec_c0), std::end(rec_c0), 1.5f);
    std::fill(std::begin(iso_term_switch), std::end(iso_term_switch), 0);
    ground_cover_method = 0;
    for (float *a : {agr_oct, refl_loss_oct, arefl_oct})
        std::fill(a, a + 9, 0.0f);
}

// ---- callbacks --------------------------------------------------------------------------------------

void output_iso9613_from_QEX();

namespace {

using Step = void (*)();

// Turns a plain step into a control callback. Other events are ignored, and so is a commit while
// program_running() holds.
template <Step S> int on_commit(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && !program_running())
        S();
    return 0;
}

int ISO9613_cal_ag_select_method(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT || program_running())
        return 0;
    ground_cover_method = std::clamp(integer(sub_panel_1, G_METHOD), 0, 3);
    // The method is copied to panel 8 before the run, because iso9613_cal takes it from there and
    // would otherwise return to the old one.
    ui::set_value(calculator_panel, GROUND_METHOD, ground_cover_method);
    iso9613_cal();
    return 0;
}

int ISO9613_cal_ag_with_selected_method(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK && !program_running())
        iso9613_cal();
    return 0;
}

// Takes the address of the panel variable and not its value, so the handle is read at the click
// and may be assigned after registration.
template <int *Slot> int show_sub(int, int, int event, void *, int, int) {
    if ((event == ui::EVENT_LEFT_CLICK || event == ui::EVENT_RIGHT_CLICK || event == ui::EVENT_COMMIT) &&
        !program_running())
        ui::display_panel(*Slot);
    return 0;
}

// Only shows a panel and computes nothing; unlike show_sub it does not ask program_running().
int Show_large_ISO(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_DOUBLE_CLICK || event == ui::EVENT_COMMIT)
        ui::display_panel(sub_panel_3);
    return 0;
}

void run_iso9613() { iso9613_cal(); }

}  // namespace

void register_propagation_iso9613() {
    struct Named {
        const char *name;
        ui::CtrlCallback fn;
    };
    // Pairs callback names with functions. The step-type callbacks come from on_commit, which
    // gives each step its own function at compile time.
    static const Named callbacks[] = {
        {"ISO9613_cal", on_commit<iso9613_cal>},
        {"ISO9613_cal_display", on_commit<iso9613_cal_display>},
        {"ISO9613_cal_ag_select_method", ISO9613_cal_ag_select_method},
        {"ISO9613_cal_ag_with_selected_method", ISO9613_cal_ag_with_selected_method},
        {"Display_Ag", show_sub<&sub_panel_1>},
        {"Display_Ab", show_sub<&barrier_panel>},
        {"Display_Aphf", show_sub<&sub_panel_2>},
        {"Show_large_ISO", Show_large_ISO},
        {"Output_ISO9613_from_QEX", on_commit<output_iso9613_from_QEX>},
    };
    for (const Named &c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    // The entry pointer is tested first, so a registry without calculator 83 is simply passed
    // over.
    if (CalculatorEntry *e = calculator_entry(83))
        e->run = run_iso9613;
    // Hands the barrier routine over as a function pointer, so it can be called through
    // barrier_service as well as from the pair routine here.
    barrier_service.barrier_nr_ISOZPM_9613 = &barrier_nr_ISOZPM_9613;
    register_propagation_iso9613_files();
}
