// Calculator 11's files: the project-file section (the record of the calculation) and
// the text table of the work periods.
#include "app/fundamentals/fund_io.h"
#include "app/fundamentals/hearing.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

namespace hc = hearing_controls;
using fundamentals::hear_damage;

namespace {

// Lines 7 to 16: the reals of the record with their controls.
struct RealLine {
    // A member pointer names the field, so one table drives writing, reading, range checking and
    // redisplay. A new real needs one row here, and that row changes the file layout.
    float HearDamage::*field;
    int control;
};
// The row order is the line order in the file, since savefile_hear and openfile_hear both walk
// this table. Swapping two rows would make projects saved earlier load one quantity into the field
// of another.
const RealLine kReals[10] = {{&HearDamage::impulse_level, hc::IMPULSE_L}, {&HearDamage::impact_level, hc::IMPACT_L},
                             {&HearDamage::impulse_b, hc::IMPULSE_B},     {&HearDamage::impact_b, hc::IMPACT_B},
                             {&HearDamage::criterion_level, hc::CRITERION}, {&HearDamage::fractile, hc::FRACTILE},
                             {&HearDamage::exposure_years, hc::YEARS},    {&HearDamage::extra_years, hc::EXTRA_YEARS},
                             {&HearDamage::age, hc::AGE},                 {&HearDamage::lex_8h, hc::LEX}};

bool admitted(int control, float v) { return fund_io::in_control_range(calculator_panel, control, v); }

}  // namespace

// Writes 36 lines: six integers, the ten reals of kReals, ten levels and ten durations.
// openfile_hear reads the same sequence, so the two must change together.
int savefile_hear() {
    // The record takes what the panel shows now, so values typed since the last
    // calculation (and impact or impulse fields typed without a back-calculation) are kept.
    hear_damage_from_panel();
    const HearDamage& h = hear_damage;
    for (int v : {h.exchange_rate, h.use_dose_level, h.freq_index, h.sex, h.impulse_count, h.impact_count})
        std::fprintf(cur_file, "%d\n", v);
    for (const RealLine& r : kReals) std::fprintf(cur_file, "%f\n", h.*r.field);
    for (float v : h.dose_level) std::fprintf(cur_file, "%f\n", v);
    for (float v : h.dose_hours) std::fprintf(cur_file, "%f\n", v);
    return 0;
}

// Reads into a copy of the record. A value that cannot be read or is out of range returns -1 while
// hear_damage and the panel still hold what they held before.
int openfile_hear() {
    FILE* f = cur_file;
    HearDamage h = hear_damage;
    int exchange = 0;
    // The two accepted rates are not neighbours: 4 lies between them and is refused, which a plain
    // range check would let through.
    if (!fund_io::read_int(f, exchange) || (exchange != 3 && exchange != 5)) return -1;
    h.exchange_rate = exchange;
    if (!fund_io::read_int_in(f, h.use_dose_level, 0, 1) || !fund_io::read_int_in(f, h.freq_index, 0, 5) ||
        !fund_io::read_int_in(f, h.sex, 0, 1))
        return -1;
    // The counts stay integers in the record; the cast is there because the range check takes a
    // float.
    if (!fund_io::read_int(f, h.impulse_count) || !admitted(hc::IMPULSE_N, static_cast<float>(h.impulse_count)) ||
        !fund_io::read_int(f, h.impact_count) || !admitted(hc::IMPACT_N, static_cast<float>(h.impact_count)))
        return -1;
    for (const RealLine& r : kReals)
        if (!fund_io::read_real(f, h.*r.field) || !admitted(r.control, h.*r.field)) return -1;
    for (int i = 0; i < 10; ++i)
        if (!fund_io::read_real(f, h.dose_level[i]) || !admitted(hc::dose_level[i], h.dose_level[i])) return -1;
    for (int i = 0; i < 10; ++i)
        if (!fund_io::read_real(f, h.dose_hours[i]) || !admitted(hc::dose_hours[i], h.dose_hours[i])) return -1;

    // Every line has passed by now, so the record and the panel change together and cannot end up
    // half loaded.
    hear_damage = h;
    int p = calculator_panel;
    ui::set_value(p, hc::EXCHANGE, h.exchange_rate);
    ui::set_value(p, hc::USE_DOSE, h.use_dose_level);
    ui::set_value(p, hc::FREQUENCY, h.freq_index);
    ui::set_value(p, hc::SEX, h.sex);
    ui::set_value(p, hc::IMPULSE_N, h.impulse_count);
    ui::set_value(p, hc::IMPACT_N, h.impact_count);
    for (const RealLine& r : kReals) ui::set_value(p, r.control, h.*r.field);
    for (int i = 0; i < 10; ++i) {
        ui::set_value(p, hc::dose_level[i], h.dose_level[i]);
        ui::set_value(p, hc::dose_hours[i], h.dose_hours[i]);
    }
    return 0;
}

// Refreshes just the twenty work-period values from the panel; the rest of hear_damage keeps its
// last reading.
void save_to_text_HEARDAM() {
    for (int i = 0; i < 10; ++i) {
        ui::get_value(calculator_panel, hc::dose_level[i], hear_damage.dose_level[i]);
        ui::get_value(calculator_panel, hc::dose_hours[i], hear_damage.dose_hours[i]);
    }
    std::fputs("Overall level (dBA)\t Exposure time (hrs) \n", cur_file);
    // The table rounds to one decimal for levels and two for durations, so 7.333 hours is written
    // as 7.33 and loads back as that.
    for (int i = 0; i < 10; ++i)
        std::fprintf(cur_file, "%5.1f\t%5.2f\n", hear_damage.dose_level[i], hear_damage.dose_hours[i]);
}

// Column 0 of row r is checked against the level control of that period and column 1 against its
// duration control. If the table is refused, the return leaves record and panel untouched.
void load_from_text_HEARDAM() {
    fund_io::TableRow rows[10];
    if (!fund_io::read_table(cur_file, 10, 2, false, "a level and a duration", rows, [](int r, int c, float v) {
            return admitted(c == 0 ? hc::dose_level[r] : hc::dose_hours[r], v);
        }))
        return;
    for (int i = 0; i < 10; ++i) {
        hear_damage.dose_level[i] = rows[i].v[0];
        hear_damage.dose_hours[i] = rows[i].v[1];
        ui::set_value(calculator_panel, hc::dose_level[i], rows[i].v[0]);
        ui::set_value(calculator_panel, hc::dose_hours[i], rows[i].v[1]);
    }
}
