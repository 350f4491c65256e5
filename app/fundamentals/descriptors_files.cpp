// Calculator 15's files: the project-file section, four text tables and the export body.
#include "app/fundamentals/descriptors.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <vector>

using namespace descriptors_core;
namespace dc = descriptor_controls;

namespace {

float value(int control) { return fund_io::value(calculator_panel, control); }

// The section's order: period levels, durations, hourly levels, populations,
// transmission losses, background level, airflow inputs.
std::vector<int> section_controls() {
    // A saved section holds bare numbers, so position alone tells which control a value belongs
    // to. The list has 18 + 18 + 24 + 11 + 16 + 5 = 92 entries, and a change of order or length
    // makes existing project files load wrongly or fail.
    std::vector<int> c(dc::period_level, dc::period_level + PERIODS);
    c.insert(c.end(), dc::period_hours, dc::period_hours + PERIODS);
    c.insert(c.end(), dc::hour_level, dc::hour_level + HOURS);
    c.insert(c.end(), dc::population, dc::population + RANGES);
    c.insert(c.end(), dc::privacy_tl, dc::privacy_tl + PRIVACY_BANDS);
    for (int x : {dc::BACKGROUND, dc::BULK_DENSITY, dc::FIBRE_DENSITY, dc::FIBRE_DIAMETER, dc::THICKNESS})
        c.push_back(x);
    return c;
}

const float kPrivacyFreq[PRIVACY_BANDS] = {100,  125,  160,  200,  250,  315,  400,  500,
                                           630,  800,  1000, 1250, 1600, 2000, 2500, 3150};

// Rows of `n` values into `controls`; `labelled` rows carry a word before the value.
// With two numbers per row the first goes to `first` (or is ignored when it is null).
void load(int n, const int* controls, bool labelled, const char* what, const int* first = nullptr,
          bool first_used = false) {
    // Sized for the longest table, the 24 hours; the others need 18, 11 and 16 rows.
    fund_io::TableRow rows[HOURS];
    // The checker gets each number with its row and column and tests it against the range of the
    // control it is meant for, so a value outside that range makes the read fail.
    bool ok = fund_io::read_table(cur_file, n, labelled ? 1 : 2, labelled, what, rows, [&](int r, int c, float v) {
        if (labelled) return fund_io::in_control_range(calculator_panel, controls[r], v);
        // A first column that is not used, such as the frequencies of the privacy table, is
        // accepted whatever number it holds.
        if (c == 0) return !first_used || fund_io::in_control_range(calculator_panel, first[r], v);
        return fund_io::in_control_range(calculator_panel, controls[r], v);
    });
    // Controls are set only after the entire table has passed, so a bad row leaves the panel as it
    // was.
    if (!ok) return;
    for (int r = 0; r < n; ++r) {
        // A labelled row has its only number in v[0]; an unlabelled one has the main value in v[1]
        // and its companion in v[0].
        ui::set_value(calculator_panel, controls[r], rows[r].v[labelled ? 0 : 1]);
        if (first_used) ui::set_value(calculator_panel, first[r], rows[r].v[0]);
    }
}

}  // namespace

int savefile_noisedescriptors() {
    // Seven significant digits, one value per line: 45.5 is written as 4.550000e+01.
    for (int c : section_controls()) std::fprintf(cur_file, "%e\n", value(c));
    return 0;
}

int openfile_noisedescriptors() {
    std::vector<int> controls = section_controls();
    std::vector<float> v(controls.size());
    // The first pass reads and checks, the second sets: a short file or an out-of-range number
    // returns -1 with no control changed.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (!fund_io::read_real(cur_file, v[i]) || !fund_io::in_control_range(calculator_panel, controls[i], v[i]))
            return -1;
    for (std::size_t i = 0; i < controls.size(); ++i) ui::set_value(calculator_panel, controls[i], v[i]);
    return 0;
}

void save_to_text_M1LEFT() {
    std::fputs("Hour of day\t LAeq,1h (dB) \n", cur_file);
    // The label, such as 0:00-1:00, has no blank in it, so it reads back as the one word that load
    // expects before the level.
    for (int h = 0; h < HOURS; ++h) std::fprintf(cur_file, "%d:00-%d:00\t%5.2f\n", h, h + 1, value(dc::hour_level[h]));
}
void load_from_text_M1LEFT() { load(HOURS, dc::hour_level, true, "an hour and a level"); }

void save2_to_text_M1LEFT() {
    std::fputs("Exposure time (hrs)\t Overall level (dBA) \n", cur_file);
    for (int i = 0; i < PERIODS; ++i)
        std::fprintf(cur_file, "%5.2f\t%5.2f\n", value(dc::period_hours[i]), value(dc::period_level[i]));
}
void load2_from_text_M1LEFT() {
    load(PERIODS, dc::period_level, false, "a duration and a level", dc::period_hours, true);
}

void save3_to_text_M1LEFT() {
    std::fputs("Range of Ldn (dB)\t Population (people)\n", cur_file);
    for (int r = 0; r < RANGES; ++r)
        std::fprintf(cur_file, "%d-%d\t%5.2f\n", 35 + 5 * r, 40 + 5 * r, value(dc::population[r]));
}
void load3_from_text_M1LEFT() { load(RANGES, dc::population, true, "a range and a population"); }

void save4_to_text_M1LEFT() {
    std::fputs("Frequency (Hz)\t 1/3 Octave Band Sound Transmission Loss for Partition Between Noise Source and "
               "Receiver (dB)\n",
               cur_file);
    for (int i = 0; i < PRIVACY_BANDS; ++i)
        std::fprintf(cur_file, "%5.1f\t%5.1f\n", kPrivacyFreq[i], value(dc::privacy_tl[i]));
}
// The frequency is read and dropped, so it is the row order that assigns a loss to its band.
void load4_from_text_M1LEFT() { load(PRIVACY_BANDS, dc::privacy_tl, false, "a frequency and a transmission loss"); }

void export_to_excel_M1LEFT() {
    FILE* f = cur_file;
    std::fputs("Hour of day vs LAeq data\n", f);
    std::fputs("Start time\tStop time\tLaeq (dB)\n", f);
    for (int h = 0; h < HOURS; ++h) std::fprintf(f, "%d:00\t%d:00\t%5.1f\n", h, h + 1, value(dc::hour_level[h]));
    std::fputs("\nSpeech privacy data\n", f);
    std::fputs("Center frequency (Hz)\tTransmission Loss (dB)\n", f);
    for (int i = 0; i < PRIVACY_BANDS; ++i) std::fprintf(f, "%7.1f\t%5.1f\n", kPrivacyFreq[i], value(dc::privacy_tl[i]));
}
