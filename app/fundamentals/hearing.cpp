/*
 * Calculates the daily noise dose from ten periods, the hearing threshold shift that follows from
 * an exposure, and any one quantity of the impact and impulse laws from the other three. Inputs
 * pass from the panel into the shared hear_damage, are checked, go to hearing_core, and the
 * results return to the panel. The threshold can take its exposure level from the dose part, so
 * the dose has to be calculated first in that case. The impact and impulse laws run on their own,
 * by a double click on the quantity to solve. Registration at the end ties the callbacks and the
 * calculator entry to the shell.
 */
#include "app/fundamentals/hearing.h"

#include "app/fundamentals/core/hearing_core.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <string>

using namespace hearing_core;
namespace hc = hearing_controls;

namespace fundamentals {
// Shared by the dose, the threshold and the two laws. lex_8h is the link between the first two:
// the dose calculation writes it and the threshold reads it.
HearDamage hear_damage;
}
using fundamentals::hear_damage;

namespace hearing_controls {
// Control numbers, not levels or hours. Index i is the same period in both arrays; the numbers of
// the hours jump from 30 to 33, so they cannot be computed from the index.
const int dose_level[10] = {36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
const int dose_hours[10] = {24, 25, 26, 27, 28, 29, 30, 33, 34, 35};
}  // namespace hearing_controls

namespace {

constexpr int LEX_RESULT = 23, LEQ = 47, TWA = 21, AVERAGE = 46, TIME_TWA = 14, TIME_AVERAGE = 13, DOSE = 12;
// The heading of the threshold results, which says when the inputs lie outside the method.
constexpr int RESULTS_HEADING = 918;

float read_float(int control) { return fund_io::value(calculator_panel, control); }

int read_int(int control) { return fund_io::integer(calculator_panel, control); }

void show(int control, double v) { fund_io::show_result(calculator_panel, control, v); }

// Copies before anything is checked, so hear_damage holds the typed periods even when
// dose_calculation then refuses them.
void read_dose_inputs() {
    for (int i = 0; i < 10; ++i) {
        hear_damage.dose_level[i] = read_float(hc::dose_level[i]);
        hear_damage.dose_hours[i] = read_float(hc::dose_hours[i]);
    }
    hear_damage.criterion_level = read_float(hc::CRITERION);
    hear_damage.exchange_rate = read_int(hc::EXCHANGE);
}

// The first period that no working day can have, or "".
std::string dose_refusal() {
    // Each period is checked before the sum, because a negative one could hide an excess: 30 h and
    // -6 h add up to 24 h. The negated comparisons refuse NaN as well.
    double total = 0;
    for (int i = 0; i < 10; ++i) {
        double h = hear_damage.dose_hours[i];
        if (!(h >= 0)) return "The duration of period " + std::to_string(i + 1) + " must be 0 h or more.";
        total += h;
    }
    if (!(total <= 24))
        return "The durations of the ten periods must add up to at most 24 h, one day; they add up to " +
               input_check::number(total) + " h.";
    return "";
}

// The daily dose from the panel; false (with the one message) when it is refused.
bool dose_calculation();
// The threshold; with `dose_done` the dose part has just run for this action.
void threshold_calculation(bool dose_done);

// Passing true keeps the dose from being calculated a second time, and a refused dose stops here,
// so only one message appears.
void run_hearing() {
    if (dose_calculation()) threshold_calculation(true);
}

// ---- impact and impulse laws ----------------------------------------------------------------

struct LawControls {
    // Describes one law by its control numbers and its members of hear_damage, so that
    // back_calculate serves both laws. The dose D has a control but no member, as it is not kept
    // in hear_damage.
    Law law;
    int b, n, l, d;
    float HearDamage::*b_field;
    int HearDamage::*n_field;
    float HearDamage::*l_field;
};
constexpr LawControls IMPACT_CONTROLS = {IMPACT, hc::IMPACT_B, hc::IMPACT_N, hc::IMPACT_L, hc::IMPACT_D,
                                         &HearDamage::impact_b, &HearDamage::impact_count,
                                         &HearDamage::impact_level};
constexpr LawControls IMPULSE_CONTROLS = {IMPULSE, hc::IMPULSE_B, hc::IMPULSE_N, hc::IMPULSE_L, hc::IMPULSE_D,
                                          &HearDamage::impulse_b, &HearDamage::impulse_count,
                                          &HearDamage::impulse_level};

// The quantity to solve for; the other three are the known values.
enum Solve { SOLVE_D, SOLVE_N, SOLVE_L, SOLVE_B };

// The first of the three known values that the law cannot solve from, or "": N, B and D
// count and add up energy, so none is negative, and what the solved value is divided by
// must not be 0.
std::string law_refusal(Solve what, int n, double b, double d) {
    // Letter of the unknown, used to end each message with what was being solved.
    const char* solved = what == SOLVE_D ? "D" : what == SOLVE_N ? "N" : what == SOLVE_L ? "L" : "B";
    std::string to = std::string(" to solve ") + solved + ".";
    // These three checks skip the unknown itself, since the value now in its control plays no
    // part. Zero passes here: N = 0 is accepted when solving D.
    if (what != SOLVE_N && !(n >= 0)) return "The number of events N must be 0 or more" + to;
    if (what != SOLVE_B && !(b >= 0)) return "The per-event value B must be 0 or more" + to;
    if (what != SOLVE_D && !(d >= 0)) return "The dose D must be 0 or more" + to;
    if (what == SOLVE_N && !(b > 0)) return "The per-event value B must be greater than 0" + to;
    if (what == SOLVE_B && !(n > 0)) return "The number of events N must be greater than 0" + to;
    // A level needs all three known values above 0, so N = 0, which passes for D, is refused here.
    if (what == SOLVE_L) {
        if (!(n > 0)) return "The number of events N must be greater than 0" + to;
        if (!(b > 0)) return "The per-event value B must be greater than 0" + to;
        if (!(d > 0)) return "The dose D must be greater than 0" + to;
    }
    return "";
}

// Used when the known values passed law_refusal but the solver still found no usable answer. N has
// its own text because it must fit an int.
void unreasonable(Solve what) {
    if (what == SOLVE_N) {
        ui::unreasonable_input("The three known values give a number of events N beyond the largest count, 2147483647.");
        return;
    }
    const char* solved = what == SOLVE_D ? "D" : what == SOLVE_L ? "L" : "B";
    ui::unreasonable_input(std::string("The three known values give no finite ") + solved + ".");
}

// Reads the four controls, refuses unusable known values, solves for the one asked and writes it
// to its control. Returns 0 in every case, so a refusal is reported only by its message.
int back_calculate(const LawControls& c, Solve what, int event) {
    if (event != ui::EVENT_LEFT_DOUBLE_CLICK) return 0;
    // All four values come fresh from the panel, not from hear_damage, so edits made since the
    // last calculation count.
    double b = read_float(c.b), l = read_float(c.l), d = read_float(c.d);
    int n = read_int(c.n);
    if (std::string why = law_refusal(what, n, b, d); !why.empty()) {
        ui::unreasonable_input(why);
        return 0;
    }
    switch (what) {
    case SOLVE_D: {
        // Solving D stores the three known values, as D has no member. The other cases store only
        // the value they solved. The storing comes before the solving, so it holds even when no
        // finite D is found.
        hear_damage.*c.b_field = static_cast<float>(b);
        hear_damage.*c.n_field = n;
        hear_damage.*c.l_field = static_cast<float>(l);
        double x = 0;
        // The comma runs the message first and then returns 0; the other cases do the same.
        if (!solve_dose(c.law, n, b, l, x)) return unreasonable(what), 0;
        ui::set_value(calculator_panel, c.d, x);
        break;
    }
    case SOLVE_N: {
        int x = 0;
        // A negative count is refused even when the solver succeeds, because N counts events.
        if (!solve_count(c.law, b, d, l, x) || !(x >= 0)) return unreasonable(what), 0;
        hear_damage.*c.n_field = x;
        ui::set_value(calculator_panel, c.n, x);
        break;
    }
    case SOLVE_L: {
        // Solved in double and narrowed to float only for hear_damage; the control receives the
        // double.
        double x = 0;
        if (!solve_level(c.law, n, b, d, x)) return unreasonable(what), 0;
        hear_damage.*c.l_field = static_cast<float>(x);
        ui::set_value(calculator_panel, c.l, x);
        break;
    }
    case SOLVE_B: {
        double x = 0;
        if (!solve_per_event(c.law, n, d, l, x)) return unreasonable(what), 0;
        hear_damage.*c.b_field = static_cast<float>(x);
        ui::set_value(calculator_panel, c.b, x);
        break;
    }
    }
    return 0;
}

// The eight callbacks differ only in the law and the unknown, and pass on the event so that
// back_calculate can ignore all but a left double click.
int Dnd_impact(int, int, int e, void*, int, int) { return back_calculate(IMPACT_CONTROLS, SOLVE_D, e); }
int Dnd_impact_N(int, int, int e, void*, int, int) { return back_calculate(IMPACT_CONTROLS, SOLVE_N, e); }
int Dnd_impact_dB(int, int, int e, void*, int, int) { return back_calculate(IMPACT_CONTROLS, SOLVE_L, e); }
int Dnd_impact_B(int, int, int e, void*, int, int) { return back_calculate(IMPACT_CONTROLS, SOLVE_B, e); }
int Dnd_impulse(int, int, int e, void*, int, int) { return back_calculate(IMPULSE_CONTROLS, SOLVE_D, e); }
int Dnd_impulse_N(int, int, int e, void*, int, int) { return back_calculate(IMPULSE_CONTROLS, SOLVE_N, e); }
int Dnd_impulse_dB(int, int, int e, void*, int, int) { return back_calculate(IMPULSE_CONTROLS, SOLVE_L, e); }
int Dnd_impulse_B(int, int, int e, void*, int, int) { return back_calculate(IMPULSE_CONTROLS, SOLVE_B, e); }

// Recalculates the threshold when an edit is committed; other events are ignored.
int Population(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) hear_shift();
    return 0;
}

// Recalculates only the dose part; the threshold results stay as they are until their own
// calculation runs.
int Trading(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) dnd_cont();
    return 0;
}

// Registered below under several callback names that need no action.
int Nothing(int, int, int, void*, int, int) { return 0; }

}  // namespace

// ---- daily dose -------------------------------------------------------------------------------

void dnd_cont() { dose_calculation(); }

namespace {

// Gives false only after showing the refusal. The results are written after the check, so a
// refused input leaves the earlier ones standing.
bool dose_calculation() {
    read_dose_inputs();
    if (std::string why = dose_refusal(); !why.empty()) {
        ui::unreasonable_input(why);
        return false;
    }
    Dose d = daily_dose(hear_damage.dose_level, hear_damage.dose_hours, hear_damage.criterion_level,
                        hear_damage.exchange_rate);
    // show dims a result that has no finite value, so each quantity can be missing without
    // affecting the others.
    show(LEX_RESULT, d.lex_8h);
    hear_damage.lex_8h = static_cast<float>(d.lex_8h);  // no value without a duration: no threshold either
    show(LEQ, d.leq);
    show(AVERAGE, d.average);
    show(TWA, d.twa);
    show(TIME_TWA, d.time_at_twa);
    show(TIME_AVERAGE, d.time_at_average);
    show(DOSE, d.dose);
    return true;
}

// ---- hearing threshold --------------------------------------------------------------------

void threshold_calculation(bool dose_done) {
    // Takes the exposure level from the dose or from its own control, checks the personal inputs,
    // and shows the shift. A refusal returns before any threshold result is changed.
    hear_damage.use_dose_level = read_int(hc::USE_DOSE);
    if (hear_damage.use_dose_level != 0) {
        // Skipped when run_hearing has just done the dose. Called from hear_shift, the dose is
        // calculated here, so lex_8h matches the periods now on the panel; if it is refused, its
        // message is enough.
        if (!dose_done && !dose_calculation()) return;
    } else {
        hear_damage.lex_8h = read_float(hc::LEX);
    }
    // The typed level is dimmed while the dose supplies it, as it then has no effect.
    ui::set_attr(calculator_panel, hc::LEX, ui::Attr::Dimmed, hear_damage.use_dose_level != 0 ? 1 : 0);
    // Held in locals until they pass the checks, so refused values do not reach hear_damage.
    float years = read_float(hc::YEARS), extra = read_float(hc::EXTRA_YEARS), age = read_float(hc::AGE);
    float fractile = read_float(hc::FRACTILE);
    // 0 years is no exposure; nobody is exposed longer than alive. A fractile is a share of
    // the population: between the tabulated 5 and 95 % the nearest row is used, and the
    // fractile used is shown.
    std::string why = input_check::first_refusal(
        {fractile > 0 && fractile < 100 ? "" : "The fractile Q must lie above 0 and below 100 %.",
         input_check::not_negative(years, "The exposure", " years"),
         age >= years ? "" : "The age must be at least the years of exposure, " + input_check::number(years) + " years.",
         input_check::not_negative(extra, "The further years a", " years")});
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    hear_damage.exposure_years = years;
    hear_damage.extra_years = extra;
    hear_damage.age = age;
    hear_damage.fractile = fractile;
    hear_damage.freq_index = read_int(hc::FREQUENCY);
    hear_damage.sex = read_int(hc::SEX);
    // ISO 1999 covers exposure levels up to 100 dB and 40 years, ISO 7029 ages 18 to 70:
    // beyond them the formulas run on and the heading says so.
    bool outside = hear_damage.lex_8h > 100.0f || years > 40.0f || age < 18.0f || age > 70.0f;
    // The limits themselves count as inside: 100 dB, 40 years and ages 18 and 70 keep the plain
    // heading, while 41 years changes it. It is set on every run, so a warning goes away once the
    // inputs are back in range.
    ui::set_value(calculator_panel, RESULTS_HEADING,
                  outside ? "Results: outside the range of ISO 1999 and ISO 7029 (LEX,8h up to 100 dB, up to 40 "
                            "years of exposure, ages 18 to 70)"
                          : "Results");
    // The values are matched by position, so their order must follow the members of the parameter
    // type.
    Shift s = hearing_shift({hear_damage.lex_8h, hear_damage.exposure_years, hear_damage.extra_years, hear_damage.age,
                             hear_damage.fractile, hear_damage.freq_index, hear_damage.sex});
    // Shows the fractile actually used, which can differ from the one typed.
    show(hc::Q_USED, s.q);
    show(hc::H_PRIME, s.h_prime);
    show(hc::COMBINED, s.combined);
}

}  // namespace

// The dose has not run for this action, so the threshold calculates it when it depends on it.
void hear_shift() { threshold_calculation(false); }

// Fills hear_damage from the controls without checking or calculating. lex_8h takes the typed
// level even when the dose is to supply it; threshold_calculation replaces it in that case. The
// two law doses are not copied, having no members.
void hear_damage_from_panel() {
    read_dose_inputs();
    hear_damage.use_dose_level = read_int(hc::USE_DOSE);
    hear_damage.lex_8h = read_float(hc::LEX);
    hear_damage.exposure_years = read_float(hc::YEARS);
    hear_damage.extra_years = read_float(hc::EXTRA_YEARS);
    hear_damage.age = read_float(hc::AGE);
    hear_damage.fractile = read_float(hc::FRACTILE);
    hear_damage.freq_index = read_int(hc::FREQUENCY);
    hear_damage.sex = read_int(hc::SEX);
    hear_damage.impact_b = read_float(hc::IMPACT_B);
    hear_damage.impact_count = read_int(hc::IMPACT_N);
    hear_damage.impact_level = read_float(hc::IMPACT_L);
    hear_damage.impulse_b = read_float(hc::IMPULSE_B);
    hear_damage.impulse_count = read_int(hc::IMPULSE_N);
    hear_damage.impulse_level = read_float(hc::IMPULSE_L);
}

void register_fundamentals_hearing() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // Pairs the name under which each callback is registered with its function; a name changed on
    // one side only leaves its control without an action.
    static const Named callbacks[] = {
        {"Population", Population},         {"Trading", Trading},
        {"Dnd_impact", Dnd_impact},         {"Dnd_impact_N", Dnd_impact_N},
        {"Dnd_impact_dB", Dnd_impact_dB},   {"Dnd_impact_B", Dnd_impact_B},
        {"Dnd_impulse", Dnd_impulse},       {"Dnd_impulse_N", Dnd_impulse_N},
        {"Dnd_impulse_dB", Dnd_impulse_dB}, {"Dnd_impulse_B", Dnd_impulse_B},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    // These names get a callback that does nothing, so each is registered although no action
    // belongs to it.
    for (const char* name : {"Qex_m1_sm2_output", "Qex_m1_sm2_noise", "Qex_m1_sm2_pulse", "Qex_m1_sm2_hear",
                             "Qex_m1_sm2_cal_bases", "Qex_m1_sm2_impact", "Qex_m1_sm2_hear_out",
                             "Qex_m1_sm2_cal_trading"})
        ui::register_ctrl_callback(name, Nothing);
    // Ties the run, the project section and the table functions to calculator 11. Without an entry
    // this part is skipped, while the callbacks above stay registered.
    if (CalculatorEntry* e = calculator_entry(11)) {
        e->run = run_hearing;
        e->open_section = openfile_hear;
        e->save_section = savefile_hear;
        // Saving and loading use the same slot, 1, so that the pair serves the same table.
        e->save_table[1] = save_to_text_HEARDAM;
        e->load_table[1] = load_from_text_HEARDAM;
        // The two doses, typed to back-calculate another quantity of their law.
        e->extra_inputs = {{37, hc::IMPACT_D}, {37, hc::IMPULSE_D}};
    }
}
