/*
 * Turns the typed fields of the basic acoustics calculator into results: level conversions, sums
 * of two sources, the difference of two groups, sound speeds, wavelength, wave quantities, band
 * tables, modulation and Doppler shift. A committed edit reaches its callback, which reads the
 * fields as floats, passes them to the functions of `basic_core` and writes the results back.
 * Inputs with a physical limit are held against `kRules` beforehand, through the `checked` wrapper
 * on an edit and through `refusal` in a Run. The fields themselves keep the values; shared
 * variables hold just the group levels, the coloured panel and `ambient`.
 */
#include "app/fundamentals/basic.h"

#include "app/fundamentals/core/basic_core.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/field_range.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

using namespace basic_core;

// Counts and levels of the two groups as `basic_nr` last read them. The level arrays are filled to
// the end, so a reader has to stop at the count: entries beyond it are greyed out on the panel and
// take no part in the difference.
int nr_count_a = 0;
int nr_count_b = 0;
float nr_levels_a[10] = {};
float nr_levels_b[10] = {};

namespace {

// Panel 14 (calculator_panel).
enum {
    B_DIFF = 8,
    B_C_BULK = 9, B_C_PLATE = 10,
    B_COUNT_B = 11, B_COUNT_A = 12,
    B_C_BAR = 13, B_C_EFF = 14, B_C_LIQ = 15, B_GAS_RHO = 16,
    B_NU = 17, B_SOLID_RHO = 18, B_Q = 19, B_S = 20, B_H = 21, B_A = 22,
    B_WAVE_U = 23, B_KIN = 24, B_POT = 25, B_TOTAL_E = 26, B_LI = 27, B_REACT = 28, B_I = 29,
    B_WAVE_P = 30, B_K = 31, B_LAMBDA = 32, B_K_EFF = 33, B_E_W = 34, B_E = 35, B_M = 36,
    B_LIQ_RHO = 37, B_INT = 38, B_SIL = 39,
    B_PHASE2 = 40, B_PHASE1 = 41, B_COH_TOTAL = 42, B_COH_L2 = 43, B_COH_L1 = 44,
    B_INC_TOTAL = 45, B_INC_L2 = 46, B_INC_L1 = 47,
    B_PA = 48, B_SPL = 49, B_WATT = 50, B_PWL = 51, B_K_LIQ = 52, B_TEMP = 53,
    B_C_ISO = 6, B_C_ADI = 7,
    B_WAVE_F = 72, B_WAVE_R = 73, B_WAVE_L = 74,
    B_C = 77, B_F = 78, B_PRESSURE = 79, B_GAMMA = 80, B_WAVE_TYPE = 81,
};
// Control of each entry, in the order of `nr_levels_a`. The numbers jump from 71 to 75, so an
// entry's control cannot be computed as first control plus index.
constexpr int GROUP_A[NR_ENTRIES] = {64, 65, 66, 67, 68, 69, 70, 71, 75, 76};
constexpr int GROUP_B[NR_ENTRIES] = {54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

// Panel 122 (sub_panel_1).
enum {
    S_INDEX = 3, S_DEPTH = 4, S_LMIN = 6, S_SPEED = 8, S_F0 = 9, S_LMAX = 10, S_F = 14,
    S_OCT_TABLE = 17, S_THIRD_TABLE = 19, S_DIRECTION = 25,
};

// Constants panel: sound speed.
constexpr int CONST_C = 16;

float read(int panel, int control) { return ui::float_value(panel, control); }

// ---- values no medium, wave or signal can have ----------------------------------------------
// One rule per input: the sentence that refuses a value outside its range, or "".
using input_check::above_up_to;
using input_check::positive;
using fund_io::Rule;
// A Run checks the gas, liquid, solid, wavelength, wave and Doppler groups. It leaves out
// modulation, whose depth and index it computes afresh from the two levels, and the three groups
// of the level conversions, which it does not repeat.
enum Group { G_PRESSURE, G_POWER, G_INTENSITY, G_GAS, G_LIQUID, G_SOLID, G_WAVELENGTH, G_WAVE, G_MODULATION, G_DOPPLER };
// The panel is stored as a pointer to its variable, so a rule uses the handle valid at the time of
// the check and not the one at start-up. The table is also a template argument of
// `fund_io::checked`, so it has to remain an array with static storage. The order matters within a
// group: the first refusal is the one reported.
const Rule kRules[] = {
    {&calculator_panel, B_PA, G_PRESSURE, [](double v) { return positive(v, "The RMS pressure", " Pa"); }},
    {&calculator_panel, B_WATT, G_POWER, [](double v) { return positive(v, "The sound power", " W"); }},
    {&calculator_panel, B_INT, G_INTENSITY, [](double v) { return positive(v, "The intensity", " W/m2"); }},
    // A gas stores energy in at least its three degrees of translation: gamma above 1.
    {&calculator_panel, B_GAMMA, G_GAS, [](double v) { return above_up_to(v, 1.0, 3.0, "The ratio of specific heats"); }},
    {&calculator_panel, B_PRESSURE, G_GAS, [](double v) { return positive(v, "The static pressure", " kPa"); }},
    {&calculator_panel, B_TEMP, G_GAS,
     [](double v) { return v > -273.15 ? std::string() : "The temperature must be above -273.15 degrees C."; }},
    {&calculator_panel, B_M, G_GAS, [](double v) { return positive(v, "The molar mass", " kg/mol"); }},
    {&calculator_panel, B_K_LIQ, G_LIQUID, [](double v) { return positive(v, "The bulk modulus K", " GPa"); }},
    {&calculator_panel, B_LIQ_RHO, G_LIQUID, [](double v) { return positive(v, "The density of the liquid", " kg/m3"); }},
    {&calculator_panel, B_E_W, G_LIQUID, [](double v) { return positive(v, "The Young's modulus of the wall", " GPa"); }},
    {&calculator_panel, B_A, G_LIQUID, [](double v) { return positive(v, "The pipe radius a", " m"); }},
    {&calculator_panel, B_H, G_LIQUID, [](double v) { return positive(v, "The wall thickness h", ""); }},
    {&calculator_panel, B_E, G_SOLID, [](double v) { return positive(v, "The Young's modulus", " GPa"); }},
    {&calculator_panel, B_SOLID_RHO, G_SOLID, [](double v) { return positive(v, "The density of the solid", " kg/m3"); }},
    {&calculator_panel, B_NU, G_SOLID,
     [](double v) {
         // The longitudinal stiffness of a solid has the factors 1 + nu and 1 - 2 nu in its
         // denominator, which become 0 at -1 and at 0.5; therefore both ends are excluded. NaN
         // fails both comparisons and is refused too.
         return v > -1.0 && v < 0.5 ? std::string() : "The Poisson's ratio must lie between -1 and 0.5 (exclusive).";
     }},
    {&calculator_panel, B_C, G_WAVELENGTH, [](double v) { return positive(v, "The sound speed", " m/s"); }},
    {&calculator_panel, B_F, G_WAVELENGTH, [](double v) { return positive(v, "The frequency", " Hz"); }},
    {&calculator_panel, B_LAMBDA, G_WAVELENGTH, [](double v) { return positive(v, "The wavelength", " m"); }},
    {&calculator_panel, B_WAVE_F, G_WAVE, [](double v) { return positive(v, "The frequency of the wave", " Hz"); }},
    {&calculator_panel, B_WAVE_R, G_WAVE, [](double v) { return positive(v, "The distance from the source", " m"); }},
    {&sub_panel_1, S_DEPTH, G_MODULATION, [](double v) { return input_check::not_negative(v, "The modulation depth", " dB"); }},
    {&sub_panel_1, S_INDEX, G_MODULATION,
     [](double v) { return v >= 0.0 && v < 1.0 ? std::string() : "The modulation index must be 0 or more and below 1."; }},
    {&sub_panel_1, S_F0, G_DOPPLER, [](double v) { return positive(v, "The emitted frequency", " Hz"); }},
    {&sub_panel_1, S_SPEED, G_DOPPLER, [](double v) { return input_check::not_negative(v, "The speed", " m/s"); }},
};

// The first refusal among the inputs of `group`, or "".
std::string refusal(int group) { return fund_io::refusal(kRules, std::size(kRules), group); }


// Results are computed in double but stored as float, so a value read back from its field can
// differ slightly from the one calculated.
void show(int panel, int control, double v) { ui::set_value(panel, control, static_cast<float>(v)); }

void colour(int panel, int control, int rgb) {
    ui::set_attr(panel, control, ui::Attr::TextColor, rgb);
    ui::set_attr(panel, control, ui::Attr::LabelColor, rgb);
}

// Of several related values one was computed: it is shown blue, the typed ones black.
void mark_computed(int panel, std::initializer_list<int> candidates, int computed) {
    // Black comes first because `computed` is normally one of the candidates; in the other order
    // its blue would be painted over at once.
    for (int c : candidates) colour(panel, c, ui::BLACK);
    colour(panel, computed, ui::BLUE);
}

// Shows the message of a refused back-calculation or of a sum without energy; true if refused.
bool refused(int status, const std::string& why) {
    // Callers build `why` before the status is known, so composing the text must work for
    // successful calculations as well.
    if (status == BASIC_OK) return false;
    ui::unreasonable_input(why);
    return true;
}

// Two decimals for use inside a message: 53.958 becomes "53.96". `snprintf` cuts a longer number
// to the buffer instead of writing past it.
std::string level_text(double level) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", level);
    return text;
}

// Shows a summed or back-calculated level; a refused one changes nothing.
void show_level(int panel, int control, int status, const std::string& why, double level,
                std::initializer_list<int> group) {
    // On a refusal both the number and the colours stay, so the blue field is still the one that
    // was last computed.
    if (refused(status, why)) return;
    show(panel, control, level);
    mark_computed(panel, group, control);
}

// ---- levels and conversions -------------------------------------------------------------------

constexpr std::initializer_list<int> INCOHERENT = {B_INC_L1, B_INC_L2, B_INC_TOTAL};
// Includes both phases, since each of the five fields can be the one solved for and must lose its
// blue when another takes over.
constexpr std::initializer_list<int> COHERENT = {B_COH_L1, B_COH_L2, B_COH_TOTAL, B_PHASE2, B_PHASE1};

void incoherent_total(int panel) {
    double total = 0.0;
    int s = incoherent_sum(read(panel, B_INC_L1), read(panel, B_INC_L2), total);
    show_level(panel, B_INC_TOTAL, s, "The two levels give no total level.", total, INCOHERENT);
}

// Solves one level from the total and the other level. `known` is the level that is kept and
// `unknown` the one overwritten. Adding a source can only raise an incoherent total, so a total of
// 60 dB beside a known 62 dB has no solution and gets the message.
void incoherent_back(int panel, int known, int unknown) {
    double level = 0.0;
    float k = read(panel, known);
    int s = incoherent_other(read(panel, B_INC_TOTAL), k, level);
    std::string which = unknown == B_INC_L1 ? "level 1" : "level 2";
    show_level(panel, unknown, s,
               "To solve " + which + ", the total level must be above the other level, " + level_text(k) + " dB.",
               level, INCOHERENT);
}

// Two equal levels in opposite phase leave no energy, and the logarithm of 0 is not a level; that
// case comes back as a status and is not shown as a number.
void coherent_total(int panel) {
    double total = 0.0;
    int s = coherent_sum(read(panel, B_COH_L1), read(panel, B_COH_L2), read(panel, B_PHASE2), total);
    show_level(panel, B_COH_TOTAL, s,
               "The two sources cancel at this phase: their total has no level.", total, COHERENT);
}

// The counterpart of `incoherent_back` with the phase held fixed. Here the total may lie below the
// known level, because the other source can cancel part of it, so the message names the
// combination and not a simple lower limit.
void coherent_back(int panel, int known, int unknown) {
    double level = 0.0;
    float k = read(panel, known);
    int s = coherent_other_level(read(panel, B_COH_TOTAL), k, read(panel, B_PHASE2), level);
    std::string which = unknown == B_COH_L1 ? "source 1" : "source 2";
    show_level(panel, unknown, s,
               "No level of " + which + " gives this total level with the other source at " + level_text(k) +
                   " dB and this phase.",
               level, COHERENT);
}

// Phase of source 1 (first = true) or of source 2 from the total and both levels.
void coherent_phase(int panel, bool first) {
    // The limits computed here serve the message alone; acceptance is decided by the status of
    // `coherent_phase_difference`.
    double angle = 0.0;
    float l1 = read(panel, B_COH_L1), l2 = read(panel, B_COH_L2);
    int s = coherent_phase_difference(read(panel, B_COH_TOTAL), l1, l2, angle);
    // The total of two coherent sources lies between their sums out of and in phase.
    double e1 = std::pow(10.0, l1 / 10.0), e2 = std::pow(10.0, l2 / 10.0), cross = 2.0 * std::sqrt(e1 * e2);
    // With levels 60 and 54 dB the energies are 1000000 and about 251189 and the cross term is
    // about 1002374, so a total must lie between 53.96 and 63.53 dB. With 60 and 60 dB the lower
    // energy is 0, which has no logarithm, so the message then gives just the upper limit of 66.02
    // dB.
    double low = e1 + e2 - cross, high = e1 + e2 + cross;
    std::string why =
        low > 0 ? "To solve a phase, the total level must lie between " + level_text(10.0 * std::log10(low)) +
                      " and " + level_text(10.0 * std::log10(high)) +
                      " dB, the sums of the two sources out of and in phase."
                : "To solve a phase, the total level must be at most " + level_text(10.0 * std::log10(high)) +
                      " dB, the sum of the two sources in phase.";
    if (refused(s, why)) return;
    int control = first ? B_PHASE1 : B_PHASE2;
    // Subtracting from 0.0 turns an angle of 0 into +0, while a plain minus sign would give a
    // negative zero.
    double theta = first ? angle + read(panel, B_PHASE2) : 0.0 - angle;
    show(panel, control, normalise_phase(theta));
    mark_computed(panel, COHERENT, control);
}

// A level from its physical quantity (to_level) or the quantity from its level.
int convert(int panel, int event, int from, int to, bool to_level, double (*quantity)(double),
            int (*level)(double, double&)) {
    // Both functions are passed for either direction and `to_level` selects the one that is
    // called. Only the way to a level needs a status, because a value of 0 or less has no
    // logarithm, while a level of any size belongs to some positive quantity.
    if (event != ui::EVENT_COMMIT) return 0;
    double v = read(panel, from);
    double out = 0.0;
    if (to_level) {
        if (refused(level(v, out), "The value gives no level: it must be greater than 0.")) return 0;
    } else {
        out = quantity(v);
    }
    // What is written must fit the field it goes to, or a saved project would not open
    // again (300 dB gives 2e10 Pa, beyond a field that ends at 1e10 Pa).
    if (std::string why = field_range_refusal(panel, from, v, to, out); !why.empty()) {
        ui::unreasonable_input(why);
        return 0;
    }
    // Reached only when the result fits its field. After a refusal the target keeps its old number
    // and both colours stay.
    show(panel, to, out);
    mark_computed(panel, {from, to}, to);
    return 0;
}

// A freshly opened panel says which values it computed, as after an edit: of each pair the
// quantity from its level, the totals of the two sums and the wavelength from the frequency.
int coloured_panel = 0;

void start_colours(int panel) {
    // Done once for each newly seen panel handle. Without this test a Run would reset the colours
    // of an edited panel: a level 1 solved by double click would turn black again and the total
    // blue, although the total was the typed value.
    if (panel == coloured_panel) return;
    coloured_panel = panel;
    mark_computed(panel, {B_SPL, B_PA}, B_PA);
    mark_computed(panel, {B_PWL, B_WATT}, B_WATT);
    mark_computed(panel, {B_SIL, B_INT}, B_INT);
    mark_computed(panel, INCOHERENT, B_INC_TOTAL);
    mark_computed(panel, COHERENT, B_COH_TOTAL);
    mark_computed(panel, {B_F, B_LAMBDA}, B_LAMBDA);
}

// Recomputes the panel in one pass. The group difference comes before the checks, so it is
// refreshed even if another input is then refused. After the first refusal nothing further is
// computed, and the results on screen stay as they were.
void run_basic() {
    start_colours(calculator_panel);
    basic_nr();
    std::string why;
    // The groups whose results a Run computes; the wavelength's own, since the Run shows
    // its wavenumber again.
    for (int g : {G_GAS, G_LIQUID, G_SOLID, G_WAVELENGTH, G_WAVE, G_DOPPLER})
        if (why.empty()) why = refusal(g);
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    basic_gas();
    basic_liquid();
    basic_solid();
    wave_property_calc();
    int panel = calculator_panel;
    // The wavelength field is taken as it stands, whether typed or computed, so a Run updates the
    // wavenumber without overwriting either the frequency or the wavelength.
    show(panel, B_K, wavenumber(read(panel, B_LAMBDA)));
    fill_the_table_1_2();
    doppler_calculation_sub();
    Modulation_calculation_Lmax_sub();
}

}  // namespace

// ---- level conversions ------------------------------------------------------------------------

int Spl_db(int panel, int, int event, void*, int, int) {
    // The flag `false` means from level to quantity: a committed level in `B_SPL` rewrites the
    // pressure in `B_PA`. `Spl_pa` is the way back, and the power and intensity pairs follow the
    // same pattern.
    return convert(panel, event, B_SPL, B_PA, false, pressure_from_spl, spl_from_pressure);
}
int Spl_pa(int panel, int, int event, void*, int, int) {
    return convert(panel, event, B_PA, B_SPL, true, pressure_from_spl, spl_from_pressure);
}
int Pwl_db(int panel, int, int event, void*, int, int) {
    return convert(panel, event, B_PWL, B_WATT, false, power_from_pwl, pwl_from_power);
}
int Pwl_watt(int panel, int, int event, void*, int, int) {
    return convert(panel, event, B_WATT, B_PWL, true, power_from_pwl, pwl_from_power);
}
int Sil_db(int panel, int, int event, void*, int, int) {
    return convert(panel, event, B_SIL, B_INT, false, intensity_from_sil, sil_from_intensity);
}
int Sil_watt(int panel, int, int event, void*, int, int) {
    return convert(panel, event, B_INT, B_SIL, true, intensity_from_sil, sil_from_intensity);
}

// ---- incoherent and coherent sums ----------------------------------------------------------

int Spl_s1(int panel, int, int event, void*, int, int) {
    // A commit updates the total from both levels. A double click on a level solves that same
    // level from the total and the other one, so its field is passed last, as the unknown.
    if (event == ui::EVENT_COMMIT) incoherent_total(panel);
    else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) incoherent_back(panel, B_INC_L2, B_INC_L1);
    return 0;
}

int Spl_s2(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) incoherent_total(panel);
    else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) incoherent_back(panel, B_INC_L1, B_INC_L2);
    return 0;
}

// Same scheme as for the incoherent pair, but solving a level also depends on the phase in
// `B_PHASE2`, which is left as it is.
int Spl_s1_in(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) coherent_total(panel);
    else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) coherent_back(panel, B_COH_L2, B_COH_L1);
    return 0;
}

int Spl_s2_in(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) coherent_total(panel);
    else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) coherent_back(panel, B_COH_L1, B_COH_L2);
    return 0;
}

// Editing a phase renews the total; a double click solves this phase from the total and both
// levels. The flag passed to `coherent_phase` tells which of the two phase fields is written.
int Spl_p1_in(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) coherent_total(panel);
    else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) coherent_phase(panel, true);
    return 0;
}

int Spl_p2_in(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) coherent_total(panel);
    else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) coherent_phase(panel, false);
    return 0;
}

// ---- difference of two groups ----------------------------------------------------------------

void basic_nr() {
    // The count is limited by `clamp_group_count` before it is used as a loop bound and array
    // length. The limited number is not written back to the count field.
    int panel = calculator_panel;
    ui::get_value(panel, B_COUNT_A, nr_count_a);
    nr_count_a = clamp_group_count(nr_count_a);
    for (int i = 0; i < NR_ENTRIES; ++i) ui::set_attr(panel, GROUP_A[i], ui::Attr::Dimmed, i < nr_count_a ? 0 : 1);
    ui::get_value(panel, B_COUNT_B, nr_count_b);
    nr_count_b = clamp_group_count(nr_count_b);
    for (int i = 0; i < NR_ENTRIES; ++i) ui::set_attr(panel, GROUP_B[i], ui::Attr::Dimmed, i < nr_count_b ? 0 : 1);
    // Greyed entries are copied as well; their typed levels survive on the panel and count again
    // when the group is enlarged.
    for (int i = 0; i < NR_ENTRIES; ++i) {
        nr_levels_a[i] = read(panel, GROUP_A[i]);
        nr_levels_b[i] = read(panel, GROUP_B[i]);
    }
    double diff = 0.0;
    int s = group_difference(nr_levels_a, nr_count_a, nr_levels_b, nr_count_b, diff);
    // An empty group has no sum: the difference is greyed out rather than shown as infinite.
    ui::set_attr(panel, B_DIFF, ui::Attr::Dimmed, s == BASIC_OK ? 0 : 1);
    // The old difference stays in the field when a group is empty, and the greying alone marks it
    // as not valid.
    if (s == BASIC_OK) show(panel, B_DIFF, diff);
}

int Basic_nr(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) basic_nr();
    return 0;
}

// ---- speeds of sound -----------------------------------------------------------------------

void basic_gas() {
    // Does no range check of its own. The `Basic_gama` callback is registered with the `checked`
    // wrapper and a Run tests `G_GAS` beforehand; any further caller needs the same check. This
    // holds for the liquid and solid calculations too.
    int panel = calculator_panel;
    GasResult g = gas_properties(read(panel, B_GAMMA), read(panel, B_PRESSURE), read(panel, B_TEMP),
                                 read(panel, B_M));
    show(panel, B_C_ADI, g.c_adiabatic);
    show(panel, B_C_ISO, g.c_isothermal);
    show(panel, B_GAS_RHO, g.density);
}

void basic_liquid() {
    int panel = calculator_panel;
    // The arguments go by position and are plain numbers, so exchanging two of them would compile
    // without a warning. The fields `B_S` and `B_Q` have no entry in `kRules` and arrive as typed.
    LiquidResult l = liquid_properties(read(panel, B_K_LIQ), read(panel, B_LIQ_RHO), read(panel, B_E_W),
                                       read(panel, B_A), read(panel, B_H), read(panel, B_S), read(panel, B_Q));
    show(panel, B_C_LIQ, l.c_free);
    show(panel, B_K_EFF, l.k_effective);
    show(panel, B_C_EFF, l.c_effective);
}

void basic_solid() {
    int panel = calculator_panel;
    // All three speeds come from one call, so the bar, plate and bulk results belong to the same
    // set of inputs.
    SolidResult s = solid_properties(read(panel, B_E), read(panel, B_SOLID_RHO), read(panel, B_NU));
    show(panel, B_C_BAR, s.c_bar);
    show(panel, B_C_PLATE, s.c_plate);
    show(panel, B_C_BULK, s.c_bulk);
}

int Basic_gama(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) basic_gas();
    return 0;
}

int Basic_l(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) basic_liquid();
    return 0;
}

int Basic_s(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) basic_solid();
    return 0;
}

// ---- wavelength ------------------------------------------------------------------------------

int Basic_wavelength(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    colour(panel, B_F, ui::BLACK);
    // With 343 m/s and 1000 Hz the wavelength is 0.343 m and the wavenumber 2 pi / 0.343, about
    // 18.3 per metre. The wavenumber uses the unrounded wavelength here, not the float stored in
    // the field.
    double lambda = wavelength(read(panel, B_C), read(panel, B_F));
    show(panel, B_LAMBDA, lambda);
    show(panel, B_K, wavenumber(lambda));
    colour(panel, B_LAMBDA, ui::BLUE);
    return 0;
}

// The reverse edit: the sound speed is held and the frequency follows. At 343 m/s a typed
// wavelength of 0.5 m gives 686 Hz. The blue colour moves to the frequency, which marks it as the
// derived value.
int Basic_wavelength_lmd(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    colour(panel, B_LAMBDA, ui::BLACK);
    float lambda = read(panel, B_LAMBDA);
    show(panel, B_F, frequency_from_wavelength(read(panel, B_C), lambda));
    show(panel, B_K, wavenumber(lambda));
    colour(panel, B_F, ui::BLUE);
    return 0;
}

// ---- wave quantities ---------------------------------------------------------------------------

void wave_property_calc() {
    // Takes the sound speed and air density from the shared `ambient`, not from the speed typed in
    // the wavelength group, so an edit of `B_C` does not change these results.
    int panel = calculator_panel;
    int type = WAVE_PLANE;
    ui::get_value(panel, B_WAVE_TYPE, type);
    int dim = type == WAVE_PLANE ? 1 : 0;  // distance and frequency matter only for a spherical wave
    // Greying affects the display only; both fields are still read and passed on with the wave
    // type.
    ui::set_attr(panel, B_WAVE_F, ui::Attr::Dimmed, dim);
    ui::set_attr(panel, B_WAVE_R, ui::Attr::Dimmed, dim);
    WaveResult w = wave_quantities(read(panel, B_WAVE_L), read(panel, B_WAVE_R), type, read(panel, B_WAVE_F),
                                   ambient.c_air, ambient.rho_air);
    show(panel, B_LI, w.intensity_level);
    show(panel, B_I, w.intensity);
    show(panel, B_REACT, w.reactive);
    show(panel, B_WAVE_P, w.pressure);
    show(panel, B_WAVE_U, w.velocity);
    show(panel, B_TOTAL_E, w.total_energy);
    show(panel, B_POT, w.potential_energy);
    show(panel, B_KIN, w.kinetic_energy);
}

int Wave_properties(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) wave_property_calc();
    return 0;
}

// ---- band tables ------------------------------------------------------------------------------

void fill_the_table_1_2() {
    // Table cells are counted from 1 and the arrays from 0, hence the `- 1` on each index.
    int panel = sub_panel_1;
    for (int i = 1; i <= THIRD_ROWS; ++i) {
        for (int j = 1; j <= 4; ++j) {
            float v = third_band_table[i - 1][j - 1];
            ui::set_table_cell(panel, S_THIRD_TABLE, i, j, v);
            ui::set_table_cell_precision(panel, S_THIRD_TABLE, i, j, band_cell_decimals(v, i, j, false));
        }
    }
    // Has to follow the loop, which sets the precision of this same cell; placed earlier, it would
    // be overwritten. With one decimal the value could not be shown exactly.
    ui::set_table_cell_precision(panel, S_THIRD_TABLE, 10, 2, 2);  // 3.15 Hz
    float oct[OCT_ROWS][4];
    // The octave rows are derived from the third-octave table, so a change to `third_band_table`
    // reaches both displays.
    octave_band_table(third_band_table, oct);
    for (int r = 1; r <= OCT_ROWS; ++r) {
        for (int j = 1; j <= 4; ++j) {
            float v = oct[r - 1][j - 1];
            ui::set_table_cell(panel, S_OCT_TABLE, r, j, v);
            ui::set_table_cell_precision(panel, S_OCT_TABLE, r, j, band_cell_decimals(v, r, j, true));
        }
    }
}

int Bandwidth_display(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::display_panel(sub_panel_1);
    // The tables are filled again each time the panel is shown, so the display does not depend on
    // an earlier Run.
    fill_the_table_1_2();
    return 0;
}

// ---- modulation ----------------------------------------------------------------------------------

void Modulation_calculation_Lmax_sub() {
    int panel = sub_panel_1;
    float lmax = read(panel, S_LMAX);
    float lmin = read(panel, S_LMIN);
    // A minimum above the maximum is lowered to it, so the depth is never negative: with a maximum
    // of 60 and a minimum of 65, the minimum becomes 60 and the depth 0. The field is corrected as
    // well, so it agrees with the results.
    if (lmax < lmin) {
        lmin = lmax;
        ui::set_value(panel, S_LMIN, lmin);
    }
    double depth = static_cast<double>(lmax) - lmin;
    show(panel, S_DEPTH, depth);
    show(panel, S_INDEX, modulation_index(depth));
}

int Modulation_calculation_Lmax(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) Modulation_calculation_Lmax_sub();
    return 0;
}

// The maximum is the fixed point and the minimum follows the typed depth: 70 dB with a depth of 10
// dB gives a minimum of 60 dB. The rule against negative depths keeps the minimum from rising
// above the maximum.
int Modulation_calculation_Rmm(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    float depth = read(panel, S_DEPTH);
    float lmax = read(panel, S_LMAX);
    show(panel, S_LMIN, static_cast<double>(lmax) - depth);
    show(panel, S_INDEX, modulation_index(depth));
    return 0;
}

int Modulation_calculation_miu(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    // Goes from index to depth and then to the minimum, again with the maximum held. At an index
    // of 1 the minimum would vanish and the depth in dB would have no limit, which is why the rule
    // requires an index below 1.
    double depth = modulation_depth(read(panel, S_INDEX));
    show(panel, S_DEPTH, depth);
    float lmax = read(panel, S_LMAX);
    show(panel, S_LMIN, lmax - depth);
    return 0;
}

// ---- Doppler ---------------------------------------------------------------------------------------

void doppler_calculation_sub() {
    int panel = sub_panel_1;
    // Stores the sound speed of the constants panel in the shared `ambient`, so this calculation
    // also affects what `wave_property_calc` uses the next time it runs.
    ui::get_value(constants_panel, CONST_C, ambient.c_air);
    float c = ambient.c_air;
    float f0 = read(panel, S_F0);
    int direction = 0;
    ui::get_value(panel, S_DIRECTION, direction);
    float v = read(panel, S_SPEED);
    float clamped = doppler_speed(v, c);
    // An exact comparison is enough to tell whether `doppler_speed` changed the value. If it did,
    // the field is rewritten so that the speed on screen is the one used for the shift.
    if (clamped != v) {
        v = clamped;
        ui::set_value(panel, S_SPEED, v);
    }
    double f = 0.0;
    // If the shift has no valid result, the frequency field keeps its previous number.
    if (doppler_shift(f0, direction, v, c, f) == BASIC_OK) show(panel, S_F, f);
}

int Doppler_calculation(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) doppler_calculation_sub();
    return 0;
}

// ---- placeholders: the right click of a group title has no help to show ------------------

int Qex_m1_sm1_units(int, int, int, void*, int, int) { return 0; }
int Qex_m1_sm1_add(int, int, int, void*, int, int) { return 0; }
int Qex_m1_sm1_com(int, int, int, void*, int, int) { return 0; }
int Qex_m1_sm1_speed(int, int, int, void*, int, int) { return 0; }
int Qex_m1_sm1_wave_length(int, int, int, void*, int, int) { return 0; }
int Qex_m1_sm1_wave_props(int, int, int, void*, int, int) { return 0; }

// ---- registration ------------------------------------------------------------------------------

void register_fundamentals_basic() {
    // Pairs the string under which a callback is registered with its function. The string does not
    // follow a renamed function by itself.
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // Callbacks whose inputs appear in `kRules` go in through `fund_io::checked`. The sums, the
    // group difference and the band display are entered directly, because the table has no rule
    // for their fields; the sums report impossible combinations themselves. A new input with a
    // rule needs the wrapper here as well as its line in `kRules`.
    static const Named callbacks[] = {
        {"Spl_db", fund_io::checked<kRules, Spl_db>},
        {"Spl_pa", fund_io::checked<kRules, Spl_pa>},
        {"Pwl_db", fund_io::checked<kRules, Pwl_db>},
        {"Pwl_watt", fund_io::checked<kRules, Pwl_watt>},
        {"Sil_db", fund_io::checked<kRules, Sil_db>},
        {"Sil_watt", fund_io::checked<kRules, Sil_watt>},
        {"Spl_s1", Spl_s1},
        {"Spl_s2", Spl_s2},
        {"Spl_s1_in", Spl_s1_in},
        {"Spl_s2_in", Spl_s2_in},
        {"Spl_p1_in", Spl_p1_in},
        {"Spl_p2_in", Spl_p2_in},
        {"Basic_nr", Basic_nr},
        {"Basic_gama", fund_io::checked<kRules, Basic_gama>},
        {"Basic_l", fund_io::checked<kRules, Basic_l>},
        {"Basic_s", fund_io::checked<kRules, Basic_s>},
        {"Basic_wavelength", fund_io::checked<kRules, Basic_wavelength>},
        {"Basic_wavelength_lmd", fund_io::checked<kRules, Basic_wavelength_lmd>},
        {"Wave_properties", fund_io::checked<kRules, Wave_properties>},
        {"Bandwidth_display", Bandwidth_display},
        {"Modulation_calculation_Lmax", fund_io::checked<kRules, Modulation_calculation_Lmax>},
        {"Modulation_calculation_Rmm", fund_io::checked<kRules, Modulation_calculation_Rmm>},
        {"Modulation_calculation_miu", fund_io::checked<kRules, Modulation_calculation_miu>},
        {"Doppler_calculation", fund_io::checked<kRules, Doppler_calculation>},
        {"Qex_m1_sm1_units", Qex_m1_sm1_units},
        {"Qex_m1_sm1_add", Qex_m1_sm1_add},
        {"Qex_m1_sm1_com", Qex_m1_sm1_com},
        {"Qex_m1_sm1_speed", Qex_m1_sm1_speed},
        {"Qex_m1_sm1_wave_length", Qex_m1_sm1_wave_length},
        {"Qex_m1_sm1_wave_props", Qex_m1_sm1_wave_props},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    // The entry is looked up by number and may be absent; in that case the callbacks are still
    // registered and just the Run action is not attached.
    if (CalculatorEntry* e = calculator_entry(13)) e->run = run_basic;
}
