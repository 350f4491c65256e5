/*
 * Computes the results of the noise descriptor calculator in one pass and connects that pass to
 * the shell. A commit on the panel and the registry's run both reach noise_descriptors_cal, which
 * first asks descriptors_refusal for a reason to stop, then copies the controls into plain arrays,
 * hands them to the core functions and shows what comes back. The control tables tie array
 * positions to panel controls, and saving and loading use the same tables, so their order matters
 * there too.
 */
#include "app/fundamentals/descriptors.h"

#include "app/shell/core/bands.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <string>

using namespace descriptors_core;
namespace dc = descriptor_controls;

namespace descriptor_controls {
// Level and duration of a period share an index: period 6 (index 5) has its level in control 70
// and its duration in control 25. The durations jump from 30 to 25 because 26 to 29 are the
// airflow inputs.
const int period_level[PERIODS] = {75, 74, 73, 72, 71, 70, 69, 68, 67, 66, 65, 64, 63, 62, 61, 60, 59, 58};
const int period_hours[PERIODS] = {34, 33, 32, 31, 30, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13};
// The index is the hour at which the interval starts, so control 91 holds 0:00 to 1:00 and control
// 35 holds 23:00 to 24:00.
const int hour_level[HOURS] = {91, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47,
                               46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35};
const int population[RANGES] = {90, 89, 88, 83, 82, 81, 80, 79, 78, 77, 76};
const int privacy_tl[PRIVACY_BANDS] = {108, 107, 106, 105, 104, 103, 102, 101,
                                       100, 99,  98,  97,  96,  95,  94,  93};
}  // namespace descriptor_controls

namespace {

constexpr int LAEQ = 7, LEX8H = 6, EXPOSURE = 5, LAE = 4, LDN = 12, LDEN = 3, WEIGHTED = 9, INDEX = 8,
              PRIVACY = 174, RESISTIVITY = 11, RESISTANCE = 10;

// N is deduced from both arrays, so a control table and a buffer of different lengths do not
// compile.
template <int N> void read_all(const int (&controls)[N], float (&out)[N]) {
    for (int i = 0; i < N; ++i) ui::get_value(calculator_panel, controls[i], out[i]);
}

float read(int control) { return fund_io::value(calculator_panel, control); }

void show(int control, double v) { fund_io::show_result(calculator_panel, control, v); }

std::string number(double v) { return input_check::number(v); }

// The first input that no working day, population, partition or fibre can have, or "".
// One run computes all five tabs, so any of them stops it.
std::string descriptors_refusal() {
    double total = 0;
    for (int i = 0; i < PERIODS; ++i) {
        double h = read(dc::period_hours[i]);
        // Written as a negated comparison so that NaN, which fails every ordered comparison, is
        // refused as well; the checks below use the same form.
        if (!(h >= 0)) return "The duration of period " + std::to_string(i + 1) + " must be 0 h or more.";
        total += h;
    }
    if (!(total <= 24))
        return "The durations of the periods must add up to at most 24 h, one day; they add up to " + number(total) +
               " h.";
    static const char* const ranges[RANGES] = {"35-40", "40-45", "45-50", "50-55", "55-60", "60-65",
                                               "65-70", "70-75", "75-80", "80-85", "85-90"};
    for (int r = 0; r < RANGES; ++r)
        if (!(read(dc::population[r]) >= 0))
            return std::string("The population of the range ") + ranges[r] + " dB must be 0 or more.";
    for (int b = 0; b < PRIVACY_BANDS; ++b)
        if (!(read(dc::privacy_tl[b]) >= 0))
            return "The transmission loss at " + number(third_centre[b + 6]) + " Hz must be 0 dB or more.";
    return input_check::first_refusal(
        {input_check::positive(read(dc::BULK_DENSITY), "The bulk density", " kg/m3"),
         input_check::positive(read(dc::FIBRE_DENSITY), "The fibre density", " kg/m3"),
         input_check::positive(read(dc::FIBRE_DIAMETER), "The fibre diameter", " m"),
         input_check::positive(read(dc::THICKNESS), "The layer thickness", " m")});
}

int Noise_descriptors(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) noise_descriptors_cal();
    return 0;
}

int Nothing(int, int, int, void*, int, int) { return 0; }

}  // namespace

void noise_descriptors_cal() {
    // Checking comes before the first show, so a refused run leaves the earlier results on the
    // panel.
    if (std::string why = descriptors_refusal(); !why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    float levels[PERIODS], hours[PERIODS], hourly[HOURS], people[RANGES], tl[PRIVACY_BANDS];
    read_all(dc::period_level, levels);
    read_all(dc::period_hours, hours);
    Exposure e = exposure(levels, hours);
    show(LAEQ, e.laeq);
    show(LEX8H, e.lex8h);
    show(EXPOSURE, e.ea);
    show(LAE, e.lae);

    // Ldn and Lden penalise hours by their place in the day, so both depend on hourly[0] being the
    // hour after midnight.
    read_all(dc::hour_level, hourly);
    show(LDN, ldn(hourly));
    show(LDEN, lden(hourly));

    read_all(dc::population, people);
    Impact i = impact(people);
    show(WEIGHTED, i.weighted);
    show(INDEX, i.index);

    read_all(dc::privacy_tl, tl);
    ui::set_value(calculator_panel, PRIVACY, privacy_class(privacy_q(tl, read(dc::BACKGROUND))));

    Airflow a = airflow(read(dc::BULK_DENSITY), read(dc::FIBRE_DENSITY), read(dc::FIBRE_DIAMETER),
                        read(dc::THICKNESS), ambient.mu_air);
    show(RESISTIVITY, a.resistivity);
    show(RESISTANCE, a.resistance);
}

void register_fundamentals_descriptors() {
    ui::register_ctrl_callback("Noise_descriptors", Noise_descriptors);
    for (const char* name :
         {"Qex_m1_sm5_descrip", "Qex_m1_sm5_impact", "Qex_m1_sm5_flow", "Qex_m1_sm5_speech", "Qex_m1_sm5_hour"})
        ui::register_ctrl_callback(name, Nothing);
    // Without an entry for this calculator only the callbacks are registered. Table slots 1 to 4
    // are hourly levels, periods, populations and transmission losses, and each save is paired
    // with the loader that reads its layout.
    if (CalculatorEntry* e = calculator_entry(15)) {
        e->run = noise_descriptors_cal;
        e->open_section = openfile_noisedescriptors;
        e->save_section = savefile_noisedescriptors;
        e->save_table[1] = save_to_text_M1LEFT;
        e->load_table[1] = load_from_text_M1LEFT;
        e->save_table[2] = save2_to_text_M1LEFT;
        e->load_table[2] = load2_from_text_M1LEFT;
        e->save_table[3] = save3_to_text_M1LEFT;
        e->load_table[3] = load3_from_text_M1LEFT;
        e->save_table[4] = save4_to_text_M1LEFT;
        e->load_table[4] = load4_from_text_M1LEFT;
        e->export_body = export_to_excel_M1LEFT;
    }
}
