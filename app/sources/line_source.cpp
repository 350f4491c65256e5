/*
 * Keeps the strength, power levels and pressure level of a line source in step with whichever of
 * them was typed last. A commit callback takes the line from read_line, converts the typed
 * quantity to a source power W and hands it to write_line, which fills in the others. The air and
 * wave number sit in shared globals, so they have to be stored before read_line copies them. The
 * end angles, the field region and the directivity levels are small calculations beside this path.
 * Registration puts the input rules in front of the callbacks and of the calculator's run.
 */
#include "app/sources/line_source.h"

#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/sources/core/line_source_core.h"
#include "app/sources/core/simple_sources_core.h"
#include "app/sources/source_values.h"
#include "app/sources/sources_panel.h"
#include "app/shell/core/input_check.h"
#include "app/shell/input_rules.h"
#include "ui/ui.h"

#include <cmath>

using namespace line_source;
using sources_panel::integer;
using sources_panel::real;
using sources_panel::show;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Copies the panel's air and frequency to the shared globals. The wave number depends on both the
// speed and the frequency, so it is updated last; read_line must come after this call to see the
// new values.
void read_air() {
    int p = calculator_panel;
    source_c = real(p, L_SPEED);
    source_rho = real(p, L_RHO);
    source_freq = real(p, L_FREQ);
    update_source_k();
}

} // namespace

sources::LineSource read_line() {
    int p = calculator_panel;
    sources::LineSource s;
    s.rho = source_rho;
    s.c = source_c;
    s.k = source_k;
    s.r = real(p, L_R);
    s.D = real(p, L_D);
    s.L = real(p, L_LENGTH);
    // The panel holds the end angles in degrees, while the core formulas take radians.
    s.a1 = real(p, L_A1) * kDeg;
    s.a2 = real(p, L_A2) * kDeg;
    s.type = integer(p, L_TYPE);
    s.discrete = integer(p, L_SPACING) != 0;
    // The spacing field is dimmed or lit on each read, so a change of L_SPACING shows at the next
    // calculation. The typed spacing stays on the panel; only the copy in s becomes 1.
    sources_panel::dim(p, L_D, !s.discrete);
    if (!s.discrete)
        s.D = 1;
    return s;
}

namespace {

bool finite_line(const sources::LineSource &s) {
    return s.type == sources::LINE_FINITE || s.type == sources::LINE_BLENDED;
}

// Writes the results of a line whose source power W is known; `typed` is not rewritten.
void write_line(const sources::LineSource &s, double W, int typed) {
    int p = calculator_panel;
    bool finite = finite_line(s);
    dim_line(finite ? 0 : 1);
    // This has to follow dim_line, which dims L_LWT for a line that is not finite: a typed field
    // must stay lit as the input.
    sources_panel::dim(p, typed, false);
    // The factor links W and the squared pressure in both directions: S_line_p divides by the same
    // factor to get W from a typed level.
    double p2 = W * sources::line_pressure_factor(s);
    if (typed != L_Q)
        show(p, L_Q, sources::line_strength(s, W));
    if (typed != L_LW)
        show(p, L_LW, sources::power_level(W));
    if (typed != L_LP)
        show(p, L_LP, sources::pressure_level(p2));
    // The total power belongs to a line of limited length. For the other types the field keeps its
    // old number and stays dimmed.
    if (finite && typed != L_LWT)
        show(p, L_LWT, sources::power_level(sources::line_total_power(s, W)));
    // Exactly one of the four is marked as typed, the rest as computed, so the marks follow the
    // user's last entry.
    for (int c : {L_Q, L_LW, L_LP, L_LWT})
        sources_panel::computed(p, c, c != typed);
}

// The directivity correction: one of the two levels typed, the other computed.
void directivity_levels(int p, bool with_typed) {
    // The index is the difference between the two levels: index 3 and level 80 give 83 in the
    // direction, and with_typed turns 83 back into 80.
    float index = real(p, DI_INDEX);
    if (with_typed)
        show(p, DI_LEVEL, double(real(p, DI_LEVEL_DIR)) - index);
    else
        show(p, DI_LEVEL_DIR, double(real(p, DI_LEVEL)) + index);
    // The index is shown a second time in DI_COPY, so both places have to be written together.
    show(p, DI_COPY, index);
    sources_panel::computed(p, DI_LEVEL, with_typed);
    sources_panel::computed(p, DI_LEVEL_DIR, !with_typed);
}

// The end angles of a finite line: one typed, the other computed.
void angle_typed(int p, int typed) {
    sources_panel::computed(p, L_A1, typed != L_A1);
    sources_panel::computed(p, L_A2, typed != L_A2);
}

} // namespace

void dim_line(int flag) {
    // Only the value 1 dims the fields that describe a finite line; any other flag lights them.
    bool dimmed = flag == 1;
    for (int c : {L_LENGTH, L_A1, L_A2, L_FINITE_TITLE, L_LWT})
        sources_panel::dim(calculator_panel, c, dimmed);
}

// Recalculates everything from the strength on the panel. The angle and frequency callbacks end
// here too, so after them L_Q counts as the typed quantity and the levels are overwritten.
void s_line_q_cal() {
    read_air();
    sources::LineSource s = read_line();
    write_line(s, sources::line_power(s, real(calculator_panel, L_Q)), L_Q);
}

// A full run starts from the strength and from DI_LEVEL, whichever fields were typed before.
// s_line_q_cal reads the air again itself, and s_radfield relies on the source_c stored by then.
void linesource_run() {
    read_air();
    s_line_q_cal();
    // The field region and the directivity correction belong to the inputs shown too.
    s_radfield();
    directivity_levels(calculator_panel, false);
}

void s_radfield() {
    int p = calculator_panel;
    double f = real(p, L_FREQ), l = real(p, F_L), r = real(p, F_R);
    double lambda = source_c / f;
    // The rule is chosen from two ratios, distance to source size and size to wavelength: l = 1, r
    // = 2 and lambda = 1 give 4 and about 3.14.
    int rule = sources::field_rule(2.0 * r / l, 3.14159265358979323846 * l / lambda);
    // No rule holding leaves the text of the last classification.
    if (rule)
        ui::set_value(p, F_TEXT, sources::field_text(rule));
}

namespace {

int S_line_q(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        s_line_q_cal();
    return 0;
}

int S_line_w(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    read_air();
    sources::LineSource s = read_line();
    // The level becomes a power first, and the strength and the pressure level then follow from
    // that power in write_line.
    write_line(s, sources::power_from_level(real(calculator_panel, L_LW)), L_LW);
    return 0;
}

int S_line_p(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    read_air();
    sources::LineSource s = read_line();
    double p2 = sources::pressure2_from_level(real(calculator_panel, L_LP));
    // Inverts the step in write_line, so the pressure level computed from this W would be the one
    // typed.
    write_line(s, p2 / sources::line_pressure_factor(s), L_LP);
    return 0;
}

// The air and frequency are those of the last calculation.
int S_line_w_t(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    sources::LineSource s = read_line();
    double Wt = sources::power_from_level(real(calculator_panel, L_LWT));
    // write_line expects the same W that line_power gives, so the total of the whole line is
    // converted back before the call.
    write_line(s, sources::line_source_power(s, Wt), L_LWT);
    return 0;
}

int S_line_q_au(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int p = calculator_panel;
    // The second angle must be on the panel before s_line_q_cal, because read_line takes both end
    // angles from there. Distance, length and one angle fix the other; S_line_q_al does the same
    // from the other end.
    show(p, L_A2, sources::line_angle_below(real(p, L_R), real(p, L_LENGTH), real(p, L_A1)));
    angle_typed(p, L_A1);
    s_line_q_cal();
    return 0;
}

int S_line_q_al(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int p = calculator_panel;
    show(p, L_A1, sources::line_angle_above(real(p, L_R), real(p, L_LENGTH), real(p, L_A2)));
    angle_typed(p, L_A2);
    s_line_q_cal();
    return 0;
}

int Freq_source_line(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    source_freq = real(calculator_panel, L_FREQ);
    update_source_k();
    s_radfield();
    s_line_q_cal();
    return 0;
}

int Radfield(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        s_radfield();
    return 0;
}

int S_line_dir(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        directivity_levels(calculator_panel, false);
    return 0;
}

int S_line_dir_ref(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        directivity_levels(calculator_panel, true);
    return 0;
}

} // namespace

namespace {

// Inputs no air or line of sources can have; any of them stops every result.
using input_check::positive;
// The control numbers are those of the enum in the header: 22 is L_SPEED, 9 L_RHO, 14 L_FREQ, 21
// L_TEMP, 7 L_R, 10 L_D, 6 L_LENGTH, 11 F_R and 12 F_L. Renumbering a control there means changing
// it here as well. The temperature test is written so that NaN fails it too.
const input_rules::Rule kRules[] = {
    {&calculator_panel, 22, 0, [](double v) { return positive(v, "The sound speed c", " m/s"); }},
    {&calculator_panel, 9, 0, [](double v) { return positive(v, "The density", " kg/m3"); }},
    {&calculator_panel, 14, 0, [](double v) { return positive(v, "The frequency f", " Hz"); }},
    {&calculator_panel, 21, 0,
     [](double v) { return v > -273.15 ? std::string() : "The temperature must be above -273.15 degrees C."; }},
    {&calculator_panel, 7, 0, [](double v) { return positive(v, "The distance r from the line", " m"); }},
    {&calculator_panel, 10, 0, [](double v) { return positive(v, "The spacing D", " m"); }},
    {&calculator_panel, 6, 0, [](double v) { return positive(v, "The length L of the line", " m"); }},
    {&calculator_panel, 11, 0, [](double v) { return positive(v, "The distance r of the field", " m"); }},
    {&calculator_panel, 12, 0, [](double v) { return positive(v, "The source dimension l", " m"); }},
    // An amplitude: 0 radiates nothing (the levels then have no value).
    {&calculator_panel, L_Q, 0, [](double v) { return input_check::not_negative(v, "The strength q", " m3/s"); }},
};

} // namespace

void register_sources_line() {
    struct Named {
        const char *name;
        ui::CtrlCallback fn;
    };
    // Each callback is wrapped in the rule check, so a new one that calculates should be wrapped
    // the same way.
    static const Named callbacks[] = {
        {"S_line_q", input_rules::checked_all<kRules, S_line_q>},       {"S_line_w", input_rules::checked_all<kRules, S_line_w>},           {"S_line_p", input_rules::checked_all<kRules, S_line_p>},
        {"S_line_w_t", input_rules::checked_all<kRules, S_line_w_t>},   {"S_line_q_au", input_rules::checked_all<kRules, S_line_q_au>},     {"S_line_q_al", input_rules::checked_all<kRules, S_line_q_al>},
        {"Freq_source_line", input_rules::checked_all<kRules, Freq_source_line>}, {"Radfield", input_rules::checked_all<kRules, Radfield>}, {"S_line_dir", input_rules::checked_all<kRules, S_line_dir>},
        {"S_line_dir_ref", input_rules::checked_all<kRules, S_line_dir_ref>},
    };
    for (const Named &c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    if (CalculatorEntry *e = calculator_entry(25)) {
        e->run = input_rules::run_checked<kRules, linesource_run>;
        e->open_section = openfile_linesource;
        e->save_section = savefile_linesource;
        e->export_body = export_to_excel_LINESOURCE;
        // The temperature, whether the line is continuous or of discrete sources, the
        // field region's distance and source size, and the directivity correction.
        e->extra_inputs = {{48, L_TEMP}, {48, L_SPACING}, {48, F_R}, {48, F_L}, {48, DI_INDEX}, {48, DI_LEVEL}};
    }
}
