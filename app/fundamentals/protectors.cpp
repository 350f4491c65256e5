// Calculator 17: part-time wearing, protector classes and protected levels, and its
// project-file section.
#include "app/fundamentals/protectors.h"

#include "app/fundamentals/core/protector_core.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <string>

using namespace protector_core;
namespace pc = protector_controls;

namespace protector_controls {
// Index i means the same protected level here, in verdict_text and in the levels array of
// Hearing_protector_Laeq. The three must be reordered together, or a verdict would stand beside
// another level.
const int protected_level[7] = {50, 49, 43, 42, 39, 40, 37};
const int verdict_text[7] = {17, 10, 16, 9, 15, 8, 7};
}  // namespace protector_controls

namespace {

float read(int control) { return fund_io::value(calculator_panel, control); }

int read_int(int control) { return fund_io::integer(calculator_panel, control); }

void show(int control, double v) { fund_io::show_result(calculator_panel, control, v); }

// A protector lets no sound gain through it and is worn for a share of the day.
enum Group { G_LAPS, G_LAEQ };
// Gives the seven ratings the same lower limit and unit; the caller supplies just the name for the
// sentence.
std::string rating(double v, const char* what) { return input_check::not_negative(v, what, " dB"); }
const fund_io::Rule kRules[] = {
    {&calculator_panel, pc::ATTENUATION, G_LAPS,
     [](double v) { return input_check::not_negative(v, "The attenuation of the protector", " dB"); }},
    {&calculator_panel, pc::PERCENT, G_LAPS,
     [](double v) { return input_check::between(v, 0, 100, "The time worn", " %"); }},
    {&calculator_panel, pc::N, G_LAEQ, [](double v) { return rating(v, "The rating N"); }},
    {&calculator_panel, pc::X, G_LAEQ, [](double v) { return rating(v, "The rating X"); }},
    {&calculator_panel, pc::Y, G_LAEQ, [](double v) { return rating(v, "The rating Y"); }},
    {&calculator_panel, pc::Z, G_LAEQ, [](double v) { return rating(v, "The rating Z"); }},
    {&calculator_panel, pc::H, G_LAEQ, [](double v) { return rating(v, "The H value"); }},
    {&calculator_panel, pc::M, G_LAEQ, [](double v) { return rating(v, "The M value"); }},
    {&calculator_panel, pc::L, G_LAEQ, [](double v) { return rating(v, "The L value"); }},
};

// Holds no input check of its own: it is registered through fund_io::checked with kRules, so
// registering it directly would drop the rules.
int HPD_laps(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) Hear_Protector_Laps();
    return 0;
}

int Hear_protection(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) Hearing_protector_Laeq();
    return 0;
}

void run_protectors() {
    // Passes -1 in place of G_LAPS or G_LAEQ because both calculations follow. They run after this
    // check, so a refusal changes neither result.
    if (std::string why = fund_io::refusal(kRules, std::size(kRules), -1); !why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    Hear_Protector_Laps();
    Hearing_protector_Laeq();
}

// The section after its two integers, in this order.
constexpr int kReals[12] = {pc::ATTENUATION, pc::PERCENT, pc::LA, pc::LC, pc::LX, pc::N,
                            pc::X,           pc::Y,       pc::Z,  pc::H,  pc::M,  pc::L};

}  // namespace

// Combines the protector's attenuation with the percentage of time it is worn. It reads the fields
// itself, so callers need to check them beforehand.
void Hear_Protector_Laps() { show(pc::EFFECTIVE, part_time_protection(read(pc::ATTENUATION), read(pc::PERCENT))); }

// Finds the class from LX and LC, then seven protected levels by different rating methods, each
// with its verdict. The fields are read afresh, so the result depends on the panel alone.
void Hearing_protector_Laeq() {
    int type = read_int(pc::TYPE);
    double d = derating(type);
    // The percentage is for display; it does not enter the levels below.
    ui::set_value(calculator_panel, pc::SELECTION_PERCENT, rating_percentage(read_int(pc::SELECTION)));
    double la = read(pc::LA), lc = read(pc::LC), lx = read(pc::LX);
    ProtectorClass c = protector_class(lx, lc);
    ui::set_value(calculator_panel, pc::CLASS_RANGE, c.range);
    // A class number of 0 or less means there is no class, so NaN is handed on in place of a
    // number that would look like a real class.
    show(pc::CLASS_NUMBER, c.number > 0 ? c.number : std::nan(""));
    show(pc::CLASS_LOWER, c.lower_level);
    show(pc::CLASS_UPPER, c.upper_level);

    double n = read(pc::N), x = read(pc::X), y = read(pc::Y), z = read(pc::Z);
    // The order must match protected_level. The first two use the N rating with the derating of
    // the type; the last uses H, M and L. With LC = 100 and X = 20 the fourth entry is 100 - 5 -
    // 20 = 75.
    double levels[7] = {derated_level(type, la, n),
                        lc - d * n,
                        la - x,
                        lc - 5 - x,
                        la - y,
                        lc - 5 - z,
                        la - hml_reduction(la, lc, read(pc::H), read(pc::M), read(pc::L))};
    for (int i = 0; i < 7; ++i) {
        show(pc::protected_level[i], levels[i]);
        // A level that is infinite or NaN gets an empty text, which also wipes the verdict of the
        // previous calculation.
        ui::set_value(calculator_panel, pc::verdict_text[i], std::isfinite(levels[i]) ? verdict(levels[i]) : "");
    }
}

// Writes two integers and twelve reals, 14 lines in the order openfile_earprotectors reads them.
// Results are left out because they follow from these inputs.
int savefile_earprotectors() {
    std::fprintf(cur_file, "%d\n", read_int(pc::TYPE));
    std::fprintf(cur_file, "%d\n", read_int(pc::SELECTION));
    for (int c : kReals) std::fprintf(cur_file, "%e\n", fund_io::saved(read(c)));
    return 0;
}

// The values wait in locals until the last has been accepted; a -1 therefore means the panel was
// not changed.
int openfile_earprotectors() {
    int type = 0, selection = 0;
    float v[12];
    if (!fund_io::read_int(cur_file, type) || !fund_io::ring_has_value(calculator_panel, pc::TYPE, type) ||
        !fund_io::read_int(cur_file, selection) ||
        !fund_io::ring_has_value(calculator_panel, pc::SELECTION, selection))
        return -1;
    // Each real is tested against the range of the control it will be shown in, paired through the
    // shared index into kReals.
    for (int i = 0; i < 12; ++i)
        if (!fund_io::read_real(cur_file, v[i]) || !fund_io::in_control_range(calculator_panel, kReals[i], v[i]))
            return -1;
    ui::set_value(calculator_panel, pc::TYPE, type);
    ui::set_value(calculator_panel, pc::SELECTION, selection);
    for (int i = 0; i < 12; ++i) ui::set_value(calculator_panel, kReals[i], v[i]);
    return 0;
}

void register_fundamentals_protectors() {
    // The wrapper ties kRules to the handler at compile time, so the rules apply on the callback
    // route as they do in run_protectors.
    ui::register_ctrl_callback("HPD_laps", fund_io::checked<kRules, HPD_laps>);
    ui::register_ctrl_callback("Hear_protection", fund_io::checked<kRules, Hear_protection>);
    // Skipped when calculator 17 has no entry; the two callbacks above are registered either way.
    if (CalculatorEntry* e = calculator_entry(17)) {
        e->run = run_protectors;
        e->open_section = openfile_earprotectors;
        e->save_section = savefile_earprotectors;
    }
}
