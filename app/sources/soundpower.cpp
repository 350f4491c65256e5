// Calculator 23, "Sound Power - ": the single-value methods of panel 77 and the octave-band
// methods of panels 74, 75 and 76.
#include "app/sources/soundpower.h"

#include "app/rooms/davy.h"
#include "app/shell/core/bands.h"
#include "app/shell/core/plates.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/sources/core/radiation_efficiency.h"
#include "app/sources/core/soundpower_core.h"
#include "app/sources/power_panel.h"
#include "app/sources/sources_panel.h"
#include "app/shell/core/input_check.h"
#include "app/shell/input_rules.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <string>
#include <vector>

using namespace power_panel;

// The rule for K1 on panel 77: 1 compares two surfaces, 2 uses the absorption coefficient, and
// another value uses the room volume. Power_check sets it and power_nearfield reads it; the octave
// page reads its own tick boxes instead.
int nearfield_method = 1;
// The number of points as typed, without limits; power_ave limits a local copy before averaging.
int point_count = 0;
float point_spl[30] = {};


using sources_panel::integer;
using sources_panel::real;
using sources_panel::show;

namespace {

constexpr double kPi = 3.14159265358979323846;

void unreasonable(const char *text) { ui::unreasonable_input(text); }

// ---- values no source, room or measurement surface can have ------------------------------
using input_check::positive;
// Each group gathers the inputs of one calculation, so that a commit is checked against the rules
// of its own calculation and not those of the others. The substitution and averaging calculations
// take levels and a count, and have no group.
enum Group { G_RE_ABS, G_FREE, G_SI, G_F_REF, G_F_2S, G_NEAR, G_V, G_LAB_OCT, G_FIELD_OCT, G_NEAR_OCT, G_V_OCT };
// Shared by the single-value field and the nine octave fields of the near-field method. The text
// is the same for each band, so a refusal does not tell which band it came from.
std::string alpha(double v) {
    return input_check::above_zero_up_to_one(v, "The Sabine absorption coefficient");
}
std::string t60(double v) { return positive(v, "The reverberation time T60", " s"); }
// One row for each checked input: its panel, control, group and test. The panel is given by its
// address, so the table holds no handle fixed at the time it is built. The rows carry no
// condition: the near-field group, for example, lists the absorption coefficient whichever K1 rule
// is ticked. A new input needs a row here to be covered by both its commit and the Run.
const input_rules::Rule kRules[] = {
    {&calculator_panel, RA_T60, G_RE_ABS, t60},
    {&calculator_panel, RA_V, G_RE_ABS, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&calculator_panel, RA_S, G_RE_ABS, [](double v) { return positive(v, "The room surface S", " m2"); }},
    {&calculator_panel, RA_F, G_RE_ABS, [](double v) { return positive(v, "The band centre f", " Hz"); }},
    {&calculator_panel, FF_R, G_FREE, [](double v) { return positive(v, "The distance r", " m"); }},
    {&calculator_panel, SL_S, G_SI, [](double v) { return positive(v, "The surface S", " m2"); }},
    {&calculator_panel, FR_R1, G_F_REF, [](double v) { return positive(v, "The reference source distance r1", " m"); }},
    {&calculator_panel, FR_R2, G_F_REF, [](double v) { return positive(v, "The test source distance r2", " m"); }},
    {&calculator_panel, TS_S1, G_F_2S, [](double v) { return positive(v, "The small surface S1", " m2"); }},
    {&calculator_panel, TS_S2, G_F_2S, [](double v) { return positive(v, "The large surface S2", " m2"); }},
    {&calculator_panel, NF_S0, G_NEAR, [](double v) { return positive(v, "The source surface S0", " m2"); }},
    {&calculator_panel, NF_S, G_NEAR, [](double v) { return positive(v, "The test surface S", " m2"); }},
    {&calculator_panel, NF_SV, G_NEAR, [](double v) { return positive(v, "The room surface Sv", " m2"); }},
    {&calculator_panel, NF_S2, G_NEAR, [](double v) { return positive(v, "The larger surface S2", " m2"); }},
    {&calculator_panel, NF_ALPHA, G_NEAR, alpha},
    {&calculator_panel, NF_V, G_NEAR, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&calculator_panel, VB_V, G_V, [](double v) { return input_check::not_negative(v, "The velocity v", " m/s"); }},
    {&calculator_panel, VB_ACC, G_V, [](double v) { return input_check::not_negative(v, "The acceleration", " m/s2"); }},
    {&calculator_panel, VB_F, G_V, [](double v) { return positive(v, "The frequency f", " Hz"); }},
    {&calculator_panel, VB_A, G_V, [](double v) { return positive(v, "The side a", " m"); }},
    {&calculator_panel, VB_B, G_V, [](double v) { return positive(v, "The side b", " m"); }},
    {&calculator_panel, VB_H, G_V, [](double v) { return positive(v, "The thickness h", " m"); }},
    {&calculator_panel, VB_CL, G_V, [](double v) { return positive(v, "The longitudinal wave speed cL", " m/s"); }},
    {&sub_panel_1, LAB_R, G_LAB_OCT, [](double v) { return positive(v, "The distance r", " m"); }},
    {&sub_panel_1, LAB_V, G_LAB_OCT, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&sub_panel_1, LAB_S, G_LAB_OCT, [](double v) { return positive(v, "The room surface S", " m2"); }},
    {&sub_panel_1, LAB_RA_T60[0], G_LAB_OCT, t60}, {&sub_panel_1, LAB_RA_T60[1], G_LAB_OCT, t60},
    {&sub_panel_1, LAB_RA_T60[2], G_LAB_OCT, t60}, {&sub_panel_1, LAB_RA_T60[3], G_LAB_OCT, t60},
    {&sub_panel_1, LAB_RA_T60[4], G_LAB_OCT, t60}, {&sub_panel_1, LAB_RA_T60[5], G_LAB_OCT, t60},
    {&sub_panel_1, LAB_RA_T60[6], G_LAB_OCT, t60}, {&sub_panel_1, LAB_RA_T60[7], G_LAB_OCT, t60},
    {&sub_panel_1, LAB_RA_T60[8], G_LAB_OCT, t60},
    {&sub_panel_2, FLD_R1, G_FIELD_OCT, [](double v) { return positive(v, "The reference source distance r1", " m"); }},
    {&sub_panel_2, FLD_R2, G_FIELD_OCT, [](double v) { return positive(v, "The test source distance r2", " m"); }},
    {&sub_panel_2, FLD_S1, G_FIELD_OCT, [](double v) { return positive(v, "The small surface S1", " m2"); }},
    {&sub_panel_2, FLD_S2, G_FIELD_OCT, [](double v) { return positive(v, "The large surface S2", " m2"); }},
    {&sub_panel_3, NO_S0, G_NEAR_OCT, [](double v) { return positive(v, "The source surface S0", " m2"); }},
    {&sub_panel_3, NO_S, G_NEAR_OCT, [](double v) { return positive(v, "The test surface S", " m2"); }},
    {&sub_panel_3, NO_SV, G_NEAR_OCT, [](double v) { return positive(v, "The room surface Sv", " m2"); }},
    {&sub_panel_3, NO_S2, G_NEAR_OCT, [](double v) { return positive(v, "The larger surface S2", " m2"); }},
    {&sub_panel_3, NO_V, G_NEAR_OCT, [](double v) { return positive(v, "The room volume V", " m3"); }},
    {&sub_panel_3, NO_ALPHA[0], G_NEAR_OCT, alpha}, {&sub_panel_3, NO_ALPHA[1], G_NEAR_OCT, alpha},
    {&sub_panel_3, NO_ALPHA[2], G_NEAR_OCT, alpha}, {&sub_panel_3, NO_ALPHA[3], G_NEAR_OCT, alpha},
    {&sub_panel_3, NO_ALPHA[4], G_NEAR_OCT, alpha}, {&sub_panel_3, NO_ALPHA[5], G_NEAR_OCT, alpha},
    {&sub_panel_3, NO_ALPHA[6], G_NEAR_OCT, alpha}, {&sub_panel_3, NO_ALPHA[7], G_NEAR_OCT, alpha},
    {&sub_panel_3, NO_ALPHA[8], G_NEAR_OCT, alpha},
    {&sub_panel_3, VO_A, G_V_OCT, [](double v) { return positive(v, "The side a", " m"); }},
    {&sub_panel_3, VO_B, G_V_OCT, [](double v) { return positive(v, "The side b", " m"); }},
    {&sub_panel_3, VO_H, G_V_OCT, [](double v) { return positive(v, "The thickness h", " m"); }},
    {&sub_panel_3, VO_CL, G_V_OCT, [](double v) { return positive(v, "The longitudinal wave speed cL", " m/s"); }},
};

// The plate's radiation efficiency by the formula the user chose: our plate model or Davy's.
double plate_sigma(int formula, double f, double fc, double cl, double a, double b, double h, int edge) {
    // Only formula 0 uses the critical frequency, the wave speed, the thickness and the edge
    // condition. Another value goes to Davy's formula with just the frequency and the two sides,
    // so a change of thickness then leaves the efficiency as it was.
    if (formula == 0)
        return sigma_cal(static_cast<float>(f), static_cast<float>(fc), static_cast<float>(cl), static_cast<float>(a),
                         static_cast<float>(b), static_cast<float>(h), 0, edge, ambient.c_air);
    return sigma_cal_davy(static_cast<float>(f), static_cast<float>(a), static_cast<float>(b));
}

// Nine octave values as connected red points at the octave positions, after every plot of
// the graph is deleted; with `values` null the graph is left empty.
void plot_octaves(int panel, int graph, const double *values) {
    ui::delete_plot(panel, graph, -1);
    if (!values)
        return;
    // Both vectors take exactly nine elements, so `values` must point to at least nine.
    std::vector<double> x(oct_index_x, oct_index_x + 9), y(values, values + 9);
    // One value that is infinite or not a number is enough to draw nothing. The old plots are
    // already deleted by then, so the graph stays empty and does not show an outdated curve.
    for (double v : y)
        if (!std::isfinite(v))
            return;
    ui::plot_xy(panel, graph, x, y, ui::PlotStyle::LineScatter, ui::RED);
}

// Takes the Y range from two fields of the same panel. The octave pages call it after
// plot_octaves, also when no curve was drawn.
void manual_axis(int panel, int graph, int min_ctrl, int max_ctrl) {
    ui::set_axis(panel, graph, ui::Axis::Y, real(panel, min_ctrl), real(panel, max_ctrl), false);
}

} // namespace

// ---- panel 77 --------------------------------------------------------------------------------------

void power_re_sub() {
    // The same formula as power_f_sub, applied to the controls of the other method: the power
    // level of the reference source, its measured level and the level of the test source.
    int p = calculator_panel;
    show(p, RS_LWT, power::substitution(real(p, RS_LWR), real(p, RS_LPR), real(p, RS_LPT)));
}

void power_f_sub() {
    int p = calculator_panel;
    show(p, FS_LWT, power::substitution(real(p, FS_LWR), real(p, FS_LPR), real(p, FS_LPT)));
}

void power_re_abs() {
    int p = calculator_panel;
    double t60 = real(p, RA_T60), v = real(p, RA_V);
    show(p, RA_LWT,
         power::reverberation_absolute(real(p, RA_LPT), t60, v, real(p, RA_S), real(p, RA_F), ambient.c_air,
                                       ambient.rho_c));
    // Uses the volume and T60 read above together with the criterion chosen on the panel. It does
    // not depend on the band centre, so it can be compared with the frequency typed.
    show(p, RA_FLOW, power::lowest_frequency(integer(p, RA_CRITERION), v, t60, ambient.c_air));
}

void power_free() {
    int p = calculator_panel;
    show(p, FF_LWT, power::free_field(real(p, FF_LPT), real(p, FF_R), integer(p, FF_K)));
}

// Reads the panel afresh at each call and writes nothing. The refusal test and the calculation
// both go through it, so they judge and use the same inputs.
power::ReferenceResult reference_result() {
    int p = calculator_panel;
    return power::reference_source(real(p, FR_LWR), real(p, FR_LPR), real(p, FR_LPT), real(p, FR_R1), real(p, FR_R2),
                                   integer(p, FR_Q), ambient.rho_c);
}

// A reference source cannot measure below its own free-field level: nothing is computed.
std::string f_ref_refusal() {
    return reference_result().ref_too_small ? "Please input carefully (SPL of ref. source is too small)" : "";
}

void power_f_ref() {
    // A refusal returns before anything is written, so the result field keeps its earlier value.
    if (std::string why = f_ref_refusal(); !why.empty()) {
        unreasonable(why.c_str());
        return;
    }
    show(calculator_panel, FR_LWT, reference_result().lw);
}

// Like reference_result, it only reads, so run_power can test the surfaces before a field changes.
power::TwoSurfaceResult two_surface_result() {
    int p = calculator_panel;
    return power::two_surfaces(real(p, TS_S1), real(p, TS_LP1), real(p, TS_S2), real(p, TS_LP2), ambient.rho_c);
}

// One message for what the two surfaces cannot be, and nothing computed from them.
std::string f_2surface_refusal() {
    // The areas are tested before the levels: when both are wrong, the message is about S2 and S1,
    // and the one about the levels appears once the areas are right.
    power::TwoSurfaceResult r = two_surface_result();
    if (r.areas_bad)
        return "Please input carefully (S2 should > S1)";
    if (r.levels_bad)
        return "Please input carefully (Lp2 should < Lp1)";
    return "";
}

void power_f_2surface() {
    if (std::string why = f_2surface_refusal(); !why.empty()) {
        unreasonable(why.c_str());
        return;
    }
    // Computes the result a second time from unchanged inputs, so it is the one that has just
    // passed the test.
    show(calculator_panel, TS_LWT, two_surface_result().lw);
}

void power_nearfield() {
    int p = calculator_panel;
    double s = real(p, NF_S);
    double k1 = 0;
    // Only K1 depends on the rule. Rule 1 needs the level on a second, larger surface, rule 2 the
    // absorption coefficient and room surface, and the default, which serves rule 3, the room
    // volume and the kind of room selected.
    switch (nearfield_method) {
    case 1: k1 = power::nearfield_k1_two_surfaces(real(p, NF_LP), real(p, NF_LP2), s, real(p, NF_S2)); break;
    case 2: k1 = power::nearfield_k1_absorption(s, real(p, NF_ALPHA), real(p, NF_SV)); break;
    default: k1 = power::nearfield_k1_volume(real(p, NF_V), s, integer(p, NF_KIND)); break;
    }
    // K2 comes from the test surface and the source surface alone, so it is the same under the
    // three rules.
    double k2 = power::nearfield_k2(s, real(p, NF_S0));
    show(p, NF_K1, k1);
    show(p, NF_K2, k2);
    show(p, NF_LWT, power::nearfield_level(real(p, NF_LP), s, k1, k2, ambient.rho_c));
}

void power_v() {
    int p = calculator_panel;
    // The control's value counts from 0 and the plate model's edge argument from 1: a value of 0
    // is passed as 1.
    int edge = integer(p, VB_EDGE) + 1;
    double a = real(p, VB_A), b = real(p, VB_B), f = real(p, VB_F), h = real(p, VB_H), cl = real(p, VB_CL);
    double v;
    // Velocity and acceleration are two forms of one input at frequency f. The one given is read
    // and the other field is overwritten to match, so the pair on the panel agrees. An
    // acceleration of 10 m/s2 at 100 Hz gives 10 / 628.3 = 0.0159 m/s.
    if (integer(p, VB_ACC_GIVEN) == 1) {
        v = real(p, VB_ACC) / (2 * kPi * f);
        show(p, VB_V, v);
    } else {
        v = real(p, VB_V);
        show(p, VB_ACC, v * 2 * kPi * f);
    }
    // Computed from the thickness and wave speed whichever formula is chosen, and shown even when
    // Davy's formula makes no use of it.
    double fc = plates::critical_frequency_thin(ambient.c_air, cl, h);
    int formula = integer(p, VB_FORMULA);
    double sigma = plate_sigma(formula, f, fc, cl, a, b, h, edge);
    double oct[9];
    // The curve covers the nine octave centres, apart from the single frequency typed. The values
    // also go to res_oct, which is filled whether or not the graph's panel exists.
    for (int i = 0; i < 9; ++i) {
        oct[i] = plate_sigma(formula, oct_centre[i], fc, cl, a, b, h, edge);
        res_oct[i] = static_cast<float>(oct[i]);
    }
    if (extra_panel > 0 && ui::panel_exists(extra_panel))
        plot_octaves(extra_panel, SIGMA_GRAPH, oct);
    show(p, VB_FC, fc);
    show(p, VB_SIGMA, sigma);
    // The radiating area is a * b, one face of the plate, and v is in m/s whichever of the two
    // quantities was typed.
    show(p, VB_LWT, power::vibration_level(v, a * b, sigma));
}

void power_ave() {
    int p = calculator_panel;
    point_count = integer(p, AV_N);
    // The thirty fields are copied whatever the count is, so point_spl also holds values beyond
    // the points that are averaged.
    for (int i = 0; i < 30; ++i)
        point_spl[i] = real(p, AV_POINTS[i]);
    // Keeps the count within the array: 0 becomes 1, 45 becomes 30 and 12 stays 12. point_count
    // itself keeps the typed number.
    int n = point_count < 1 ? 1 : point_count > 30 ? 30 : point_count;
    show(p, AV_LEVEL, power::average_level(point_spl, n));
}

void power_si() {
    int p = calculator_panel;
    show(p, SL_LW, power::surface_level(real(p, SL_L), real(p, SL_S)));
}

// ---- panel 74 --------------------------------------------------------------------------------------

void power_lab_oct() {
    // Computes three methods side by side for each octave band: free field, substitution and
    // absolute reverberation. The results of the three are always shown; the curve selector
    // decides only which one is drawn.
    int p = sub_panel_1;
    double ff[9], rs[9], ra[9];
    double r = real(p, LAB_R);
    int k = integer(p, LAB_K);
    double v = real(p, LAB_V), s = real(p, LAB_S);
    for (int i = 0; i < 9; ++i) {
        ff[i] = power::free_field(real(p, LAB_FF_LPT[i]), r, k);
        rs[i] = power::substitution(real(p, LAB_RS_LWR[i]), real(p, LAB_RS_LPR[i]), real(p, LAB_RS_LPT[i]));
        ra[i] = power::reverberation_absolute(real(p, LAB_RA_LPT[i]), real(p, LAB_RA_T60[i]), v, s, oct_centre[i],
                                              ambient.c_air, ambient.rho_c);
        show(p, LAB_FF_LWT[i], ff[i]);
        show(p, LAB_RS_LWT[i], rs[i]);
        show(p, LAB_RA_LWT[i], ra[i]);
    }
    // The page has nine reverberation times and no single one, so criterion 1 is asked for with a
    // T60 of 0. The criterion selected on panel 77 has no effect here.
    show(p, LAB_FLOW, power::lowest_frequency(1, v, 0, ambient.c_air));
    int curve = integer(p, LAB_CURVE);
    // Selector values 1, 2 and 3 pick a method. Another value gives a null pointer, for which
    // plot_octaves just clears the graph.
    const double *shown = curve == 1 ? ff : curve == 2 ? rs : curve == 3 ? ra : nullptr;
    plot_octaves(p, LAB_GRAPH, shown);
    manual_axis(p, LAB_GRAPH, LAB_YMIN, LAB_YMAX);
}

// ---- panel 75 --------------------------------------------------------------------------------------

struct FieldBands {
    // Band levels by the reference source, substitution and two-surface methods, in that order.
    // They are meant to be shown only when `why` is empty; if the areas are refused, the arrays
    // are still zero.
    double fr[9] = {}, fs[9] = {}, ts[9] = {};
    std::string why;  // the one refusal of the page, or ""
};

// Nothing of the page is written from a band no measurement can give.
FieldBands field_bands() {
    // Works entirely in this local result and writes no control. That lets run_power ask for the
    // refusal before it starts to fill any panel.
    FieldBands b;
    int p = sub_panel_2;
    double r1 = real(p, FLD_R1), r2 = real(p, FLD_R2), s1 = real(p, FLD_S1), s2 = real(p, FLD_S2);
    int q = integer(p, FLD_Q);
    bool ref_small = false, levels_bad = false;
    // Written as a negated comparison so that equal areas, and an area that is not a number, are
    // refused too: S1 = S2 = 4 m2 stops here, before the bands are computed.
    if (!(s2 > s1)) {
        b.why = "Please input carefully (S2 should > S1)";
        return b;
    }
    // The loop does not stop at a bad band. The two flags gather what any of the nine bands
    // reports, so a single bad band refuses the page.
    for (int i = 0; i < 9; ++i) {
        power::ReferenceResult rr = power::reference_source(real(p, FLD_FR_LWR[i]), real(p, FLD_FR_LPR[i]),
                                                            real(p, FLD_FR_LPT[i]), r1, r2, q, ambient.rho_c);
        b.fr[i] = rr.lw;
        ref_small = ref_small || rr.ref_too_small;
        b.fs[i] = power::substitution(real(p, FLD_FS_LWR[i]), real(p, FLD_FS_LPR[i]), real(p, FLD_FS_LPT[i]));
        power::TwoSurfaceResult t =
            power::two_surfaces(s1, real(p, FLD_TS_LP1[i]), s2, real(p, FLD_TS_LP2[i]), ambient.rho_c);
        b.ts[i] = t.lw;
        levels_bad = levels_bad || t.levels_bad;
    }
    // A page with both faults gets the message about the reference source; the one about the
    // levels follows once that is put right.
    if (ref_small)
        b.why = "Please input carefully (SPL of ref. source is too small)";
    else if (levels_bad)
        b.why = "Please input carefully (Lp2 should < Lp1)";
    return b;
}

void power_field_oct() {
    int p = sub_panel_2;
    FieldBands b = field_bands();
    // Returning here leaves the fields, the graph and its axis as they were, so what stays on view
    // belongs to earlier inputs.
    if (!b.why.empty()) {
        unreasonable(b.why.c_str());
        return;
    }
    const double *fr = b.fr, *fs = b.fs, *ts = b.ts;
    for (int i = 0; i < 9; ++i) {
        show(p, FLD_FR_LWT[i], fr[i]);
        show(p, FLD_FS_LWT[i], fs[i]);
        show(p, FLD_TS_LWT[i], ts[i]);
    }
    int curve = integer(p, FLD_CURVE);
    const double *shown = curve == 1 ? fr : curve == 2 ? fs : curve == 3 ? ts : nullptr;
    plot_octaves(p, FLD_GRAPH, shown);
    manual_axis(p, FLD_GRAPH, FLD_YMIN, FLD_YMAX);
}

// ---- panel 76 --------------------------------------------------------------------------------------

void power_nearfield_oct() {
    int p = sub_panel_3;
    // The last ticked box in the order 85, 84, 83 sets the rule.
    int rule = 1;
    // Separate tests, not an else chain, so a later tick replaces an earlier one: boxes 1 and 3
    // together give rule 3. With no box ticked, rule 1 stays.
    if (integer(p, NO_RULE1) == 1) rule = 1;
    if (integer(p, NO_RULE2) == 1) rule = 2;
    if (integer(p, NO_RULE3) == 1) rule = 3;
    double s = real(p, NO_S), s2 = real(p, NO_S2), sv = real(p, NO_SV);
    double k2 = power::nearfield_k2(s, real(p, NO_S0));
    // The volume rule has no input that varies with the band, so its K1 is found once. The other
    // two rules need the band's second level or absorption coefficient and are computed inside the
    // loop.
    double k1_volume = power::nearfield_k1_volume(real(p, NO_V), s, integer(p, NO_KIND));
    double lw[9];
    for (int i = 0; i < 9; ++i) {
        double lp = real(p, NO_LP[i]);
        // One rule serves the nine bands. K2 is equal in each row but is still written to each, so
        // that a row shows both corrections applied to its level.
        double k1 = rule == 1   ? power::nearfield_k1_two_surfaces(lp, real(p, NO_LP2[i]), s, s2)
                    : rule == 2 ? power::nearfield_k1_absorption(s, real(p, NO_ALPHA[i]), sv)
                                : k1_volume;
        lw[i] = power::nearfield_level(lp, s, k1, k2, ambient.rho_c);
        show(p, NO_K1[i], k1);
        show(p, NO_K2[i], k2);
        show(p, NO_LWT[i], lw[i]);
    }
    plot_octaves(p, NO_GRAPH, lw);
    manual_axis(p, NO_GRAPH, NO_YMIN, NO_YMAX);
}

void power_v_oct() {
    // Shares sub_panel_3 with the near-field page but has its own inputs, graph and axis fields.
    int p = sub_panel_3;
    double a = real(p, VO_A), b = real(p, VO_B), h = real(p, VO_H), cl = real(p, VO_CL);
    double fc = plates::critical_frequency_thin(ambient.c_air, cl, h);
    int edge = integer(p, VO_EDGE) + 1, formula = integer(p, VO_FORMULA);
    // One selector decides for the whole page whether the nine typed values are accelerations or
    // velocities.
    bool acceleration = integer(p, VO_KIND) == 1;
    double lw[9];
    for (int i = 0; i < 9; ++i) {
        double v = real(p, VO_VALUE[i]);
        // An acceleration becomes a velocity at the band's own centre: 1 m/s2 at 1000 Hz gives 1 /
        // 6283 = 0.000159 m/s. Unlike power_v, this does not write the converted value back, so
        // the fields keep what was typed.
        if (acceleration)
            v /= 2 * kPi * oct_centre[i];
        double sigma = plate_sigma(formula, oct_centre[i], fc, cl, a, b, h, edge);
        lw[i] = power::vibration_level(v, a * b, sigma);
        show(p, VO_SIGMA[i], sigma);
        show(p, VO_LWT[i], lw[i]);
    }
    show(p, VO_FC, fc);
    plot_octaves(p, VO_GRAPH, lw);
    manual_axis(p, VO_GRAPH, VO_YMIN, VO_YMAX);
}

// ---- callbacks -------------------------------------------------------------------------------------

namespace {

// Gives a calculation without arguments the signature of a control callback. The calculation is a
// template argument, so each use is a plain function that can itself be handed to checked_group as
// a template argument.
template <void (*F)()> int on_commit(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        F();
    return 0;
}

// Registered for the names starting with Qex, whose events then have no effect here.
int nothing(int, int, int, void *, int, int) { return 0; }

// Keeps exactly one of the three rule boxes ticked on panel 77 and remembers the rule.
template <int Rule> int Power_check(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int p = calculator_panel;
    // Ticking box 2 leaves the boxes at 0, 1, 0. The box of the chosen rule is set again as well,
    // so clicking a ticked box cannot leave the panel without a rule.
    ui::set_value(p, NF_RULE1, Rule == 1 ? 1 : 0);
    ui::set_value(p, NF_RULE2, Rule == 2 ? 1 : 0);
    ui::set_value(p, NF_RULE3, Rule == 3 ? 1 : 0);
    // Must be set before the call below, because power_nearfield takes its rule from this variable
    // and not from the boxes.
    nearfield_method = Rule;
    power_nearfield();
    return 0;
}

template <int Rule> int Power_check_oct(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int p = sub_panel_3;
    // No variable remembers the rule for this page. The boxes are the only record, so they must be
    // set before power_nearfield_oct reads them back.
    ui::set_value(p, NO_RULE1, Rule == 1 ? 1 : 0);
    ui::set_value(p, NO_RULE2, Rule == 2 ? 1 : 0);
    ui::set_value(p, NO_RULE3, Rule == 3 ? 1 : 0);
    power_nearfield_oct();
    return 0;
}

template <bool Acceleration> int Power_radio(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The two buttons are kept opposite by hand. power_v looks only at VB_ACC_GIVEN, so that one
    // decides which field is input and which is overwritten; both are set before it runs.
    ui::set_value(calculator_panel, VB_ACC_GIVEN, Acceleration ? 1 : 0);
    ui::set_value(calculator_panel, VB_V_GIVEN, Acceleration ? 0 : 1);
    power_v();
    return 0;
}

int Power_radiation_effi(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && extra_panel > 0) {
        ui::display_panel(extra_panel);
        // Refills the efficiency graph on the panel just displayed, from the plate as panel 77 has
        // it now.
        power_v();
    }
    return 0;
}

int show_lab(int, int, int event, void *, int, int) {
    // The octave pages open on a left click, not on a commit, and are recalculated at once so that
    // the page matches its inputs.
    if (event == ui::EVENT_LEFT_CLICK && sub_panel_1 > 0) {
        ui::display_panel(sub_panel_1);
        power_lab_oct();
    }
    return 0;
}

int show_field(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK && sub_panel_2 > 0) {
        ui::display_panel(sub_panel_2);
        power_field_oct();
    }
    return 0;
}

int show_near(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK && sub_panel_3 > 0) {
        ui::display_panel(sub_panel_3);
        // This panel carries two separate calculations, and both are brought up to date when it
        // opens.
        power_nearfield_oct();
        power_v_oct();
    }
    return 0;
}

// The panel of the button goes out of sight; the calculator stays open.
int Power_close(int panel, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::hide_panel(panel);
    return 0;
}

template <int Slot, int Graph> int copy_graph(int, int, int event, void *, int, int) {
    // The slot is turned into a panel handle at the time of the double click, not at registration.
    // A handle that is not positive means there is no panel to copy from.
    int p = Slot == 1 ? sub_panel_1 : Slot == 2 ? sub_panel_2 : sub_panel_3;
    if (event == ui::EVENT_LEFT_DOUBLE_CLICK && p > 0)
        sources_panel::copy_graph(p, Graph);
    return 0;
}

void run_power() {
    // The Run computes the octave pages too: it refuses what any of their commits refuses,
    // with one message, and then computes nothing.
    if (input_rules::refuses_any(kRules, std::size(kRules)))
        return;
    // The three reasons are worked out before the loop starts, and the first that is not empty is
    // shown. They compare inputs with each other, which the rules for single fields above do not
    // do.
    for (const std::string &why : {f_ref_refusal(), f_2surface_refusal(), field_bands().why})
        if (!why.empty()) {
            unreasonable(why.c_str());
            return;
        }
    // From here the panels are written. Each calculation reads its own inputs from its panel, and
    // the near-field one uses the rule last remembered in nearfield_method.
    power_re_sub();
    power_re_abs();
    power_f_ref();
    power_f_sub();
    power_f_2surface();
    power_nearfield();
    power_v();
    power_ave();
    power_free();
    power_si();
    // The octave-band pages show results of the inputs shown, whether or not they are open.
    power_lab_oct();
    power_field_oct();
    power_nearfield_oct();
    power_v_oct();
}

} // namespace

// Connects control names to callbacks. Where a calculation has a group in kRules, its callback is
// wrapped in checked_group with that group; the substitution and averaging callbacks have none and
// are registered directly.
void register_soundpower() {
    ui::register_ctrl_callback("Power_re_sub", on_commit<power_re_sub>);
    ui::register_ctrl_callback("Power_re_abs", input_rules::checked_group<kRules, G_RE_ABS, on_commit<power_re_abs>>);
    ui::register_ctrl_callback("Power_f_ref", input_rules::checked_group<kRules, G_F_REF, on_commit<power_f_ref>>);
    ui::register_ctrl_callback("Power_f_sub", on_commit<power_f_sub>);
    ui::register_ctrl_callback("Power_f_2surface", input_rules::checked_group<kRules, G_F_2S, on_commit<power_f_2surface>>);
    ui::register_ctrl_callback("Power_nearfield", input_rules::checked_group<kRules, G_NEAR, on_commit<power_nearfield>>);
    ui::register_ctrl_callback("Power_v", input_rules::checked_group<kRules, G_V, on_commit<power_v>>);
    ui::register_ctrl_callback("Power_ave", on_commit<power_ave>);
    ui::register_ctrl_callback("Power_free", input_rules::checked_group<kRules, G_FREE, on_commit<power_free>>);
    ui::register_ctrl_callback("Power_si", input_rules::checked_group<kRules, G_SI, on_commit<power_si>>);
    ui::register_ctrl_callback("Power_check1", Power_check<1>);
    ui::register_ctrl_callback("Power_check2", Power_check<2>);
    ui::register_ctrl_callback("Power_check3", Power_check<3>);
    ui::register_ctrl_callback("Power_radio_a", Power_radio<true>);
    ui::register_ctrl_callback("Power_radio_v", Power_radio<false>);
    ui::register_ctrl_callback("Power_radiation_effi", Power_radiation_effi);
    for (const char *name : {"Qex_m2_sm3_free_semi", "Qex_m2_sm3_rever_abs", "Qex_m2_sm3_rever_sub",
                             "Qex_m2_sm3_field_ref", "Qex_m2_sm3_field_sub", "Qex_m2_sm3_field_two",
                             "Qex_m2_sm3_vib", "Qex_m2_sm3_ave", "Qex_m2_sm3_near"})
        ui::register_ctrl_callback(name, nothing);
    ui::register_ctrl_callback("Power_oct_1", show_lab);
    ui::register_ctrl_callback("Power_oct_2", show_field);
    ui::register_ctrl_callback("Power_oct_3", show_near);
    // Four names share one callback: a change in any of the three methods recalculates the whole
    // page.
    for (const char *name : {"Power_free_oct", "Power_re_sub_oct", "Power_re_abs_oct", "Power_lab_oct"})
        ui::register_ctrl_callback(name, input_rules::checked_group<kRules, G_LAB_OCT, on_commit<power_lab_oct>>);
    ui::register_ctrl_callback("Power_field_oct", input_rules::checked_group<kRules, G_FIELD_OCT, on_commit<power_field_oct>>);
    ui::register_ctrl_callback("Power_nearfield_oct", input_rules::checked_group<kRules, G_NEAR_OCT, on_commit<power_nearfield_oct>>);
    ui::register_ctrl_callback("Power_check1_oct", Power_check_oct<1>);
    ui::register_ctrl_callback("Power_check2_oct", Power_check_oct<2>);
    ui::register_ctrl_callback("Power_check3_oct", Power_check_oct<3>);
    ui::register_ctrl_callback("Power_v_oct", input_rules::checked_group<kRules, G_V_OCT, on_commit<power_v_oct>>);
    ui::register_ctrl_callback("Power_close", Power_close);
    ui::register_ctrl_callback("Graph_power_D1", copy_graph<1, LAB_GRAPH>);
    ui::register_ctrl_callback("Graph_power_D2", copy_graph<2, FLD_GRAPH>);
    ui::register_ctrl_callback("Graph_power_D3", copy_graph<3, NO_GRAPH>);
    // Slot 3 again, because the vibration graph is on the same panel as the near-field graph; only
    // the graph control differs.
    ui::register_ctrl_callback("Graph_power_D4", copy_graph<3, VO_GRAPH>);
    // Without an entry for this calculator the Run is not connected, while the callbacks above
    // stay registered.
    if (CalculatorEntry *e = calculator_entry(23))
        e->run = run_power;
    register_soundpower_files();
}
