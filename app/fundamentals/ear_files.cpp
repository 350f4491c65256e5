// Calculator 16's files: the project-file section and three text tables (third-octave
// levels, octave levels, tones and noise bands).
#include "app/fundamentals/ear.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>
#include <vector>

namespace ec = ear_controls;

namespace {

// The project section starts with these five integers in this order. savefile_ear and openfile_ear
// both walk the array, and kIntMax pairs with it by index, so reordering it makes saved sections
// unreadable or wrongly assigned.
constexpr int kInts[5] = {ec::SPECTRUM_FIELD, ec::INPUT_KIND, ec::TONE_FIELD, ec::TONES, ec::BANDS};
// Largest value accepted for the control at the same place in kInts, the smallest being 0: the
// first three are switches of 0 or 1, the last two count rows of lists that hold ten.
constexpr int kIntMax[5] = {1, 1, 1, 10, 10};

// Fixes the order of the real numbers in the project section: 2 single controls, 29 thirds, 10
// octaves and 5 lists of 10, so 91 lines. Saving and opening both call it, which keeps the two in
// step.
std::vector<int> real_controls() {
    std::vector<int> c = {ec::POSITION, ec::BARK};
    c.insert(c.end(), ec::third, ec::third + 29);
    c.insert(c.end(), ec::octave, ec::octave + 10);
    // Each list goes in whole, all ten tone frequencies before the first tone level, unlike the
    // text table of tones and bands, which goes row by row.
    for (const int* list : {ec::tone_freq, ec::tone_level, ec::band_low, ec::band_high, ec::band_level})
        c.insert(c.end(), list, list + 10);
    return c;
}

float value(int control) { return fund_io::value(calculator_panel, control); }

bool admitted(int control, float v) { return fund_io::in_control_range(calculator_panel, control, v); }

// Written as the first column of the table and paired with ec::third by index; reading a table
// back does not compare against it.
const float kThirdFreq[29] = {25,   31.5f, 40,   50,   63,   80,   100,  125,  160,  200,
                              250,  315,   400,  500,  630,  800,  1000, 1250, 1600, 2000,
                              2500, 3150,  4000, 5000, 6300, 8000, 10000, 12500, 16000};
const float kOctaveFreq[10] = {31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

// Levels are rounded to one decimal, so 61.27 is written as 61.3; the project section keeps more
// digits.
void write_levels(const char* header, const float* freq, const int* controls, int n) {
    std::fputs(header, cur_file);
    for (int i = 0; i < n; ++i) std::fprintf(cur_file, "%5.1f\t%5.1f\n", freq[i], value(controls[i]));
}

// Takes the rows by position: row i sets controls[i], whatever frequency it names. n may be at
// most 29, the size of rows.
void read_levels(const int* controls, int n) {
    fund_io::TableRow rows[29];
    // Column 0 only has to be a number, while the level must fit the range of its control.
    // read_table shows the message itself, so a failure just returns.
    if (!fund_io::read_table(cur_file, n, 2, false, "a frequency and a level (dB)", rows,
                             [&](int r, int c, float v) { return c == 0 || admitted(controls[r], v); }))
        return;
    for (int i = 0; i < n; ++i) ui::set_value(calculator_panel, controls[i], rows[i].v[1]);
}

}  // namespace

int savefile_ear() {
    for (int c : kInts) {
        int v = 0;
        ui::get_value(calculator_panel, c, v);
        std::fprintf(cur_file, "%d\n", v);
    }
    // One value to a line, because read_real accepts a line only when it holds a single number.
    for (int c : real_controls()) std::fprintf(cur_file, "%e\n", value(c));
    return 0;
}

// Reads in the order savefile_ear writes. All values are held in ints and v until the last one has
// passed, so returning -1 leaves the panel as it was.
int openfile_ear() {
    int ints[5];
    for (int i = 0; i < 5; ++i)
        if (!fund_io::read_int_in(cur_file, ints[i], 0, kIntMax[i])) return -1;
    std::vector<int> controls = real_controls();
    std::vector<float> v(controls.size());
    // The range check comes second because v[i] holds the file's value only after read_real has
    // succeeded.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (!fund_io::read_real(cur_file, v[i]) || !admitted(controls[i], v[i])) return -1;
    for (int i = 0; i < 5; ++i) ui::set_value(calculator_panel, kInts[i], ints[i]);
    for (std::size_t i = 0; i < controls.size(); ++i) ui::set_value(calculator_panel, controls[i], v[i]);
    return 0;
}

void save_to_text_EAR() {
    write_levels("Frequency (Hz)\t 1/3 Octave Band Spectrum Level (dB) \n", kThirdFreq, ec::third, 29);
}
void load_from_text_EAR() { read_levels(ec::third, 29); }
void save2_to_text_EAR() {
    write_levels("Frequency (Hz)\t Octave Band Spectrum Level (dB) \n", kOctaveFreq, ec::octave, 10);
}
void load2_from_text_EAR() { read_levels(ec::octave, 10); }

// Writes all ten tone rows and all ten band rows whatever the two counts say, so rows not in use
// also survive a save and load, and the reader can expect a fixed layout.
void save3_to_text_EAR() {
    FILE* f = cur_file;
    std::fputs("Frequency (Hz)\t Sound Level (dB) \n", f);
    std::fprintf(f, "%d\n", static_cast<int>(value(ec::TONES)));
    for (int i = 0; i < 10; ++i) std::fprintf(f, "%7.1f\t%7.1f\n", value(ec::tone_freq[i]), value(ec::tone_level[i]));
    std::fprintf(f, "%d\n", static_cast<int>(value(ec::BANDS)));
    for (int i = 0; i < 10; ++i)
        std::fprintf(f, "%7.1f\t%7.1f\t%7.1f\n", value(ec::band_low[i]), value(ec::band_high[i]),
                     value(ec::band_level[i]));
}

// Mirrors save3_to_text_EAR: header, tone count, ten rows of two, band count, ten rows of three.
// Everything is parsed and checked in local arrays first.
void load3_from_text_EAR() {
    read_text_header(cur_file);
    int tones = 0, bands = 0;
    float tone[10][2], band[10][3];
    // Shows the message and returns nothing, so "return refuse(...)" both reports and leaves the
    // function. Row numbers in the message count from 1.
    auto refuse = [&](const std::string& row) {
        fund_io::table_refused(std::string("The table needs the number of tones (0 to 10), ten rows of a frequency and "
                                           "a level, the number of bands (0 to 10) and ten rows of a lowest "
                                           "frequency, a highest frequency and a spectrum level; ") +
                               row + " is missing or does not hold them. Nothing was changed.");
    };
    if (!fund_io::read_int_in(cur_file, tones, 0, 10)) return refuse("the number of tones");
    for (int i = 0; i < 10; ++i)
        if (!fund_io::read_row(cur_file, tone[i], 2) || !admitted(ec::tone_freq[i], tone[i][0]) ||
            !admitted(ec::tone_level[i], tone[i][1]))
            return refuse("tone row " + std::to_string(i + 1));
    if (!fund_io::read_int_in(cur_file, bands, 0, 10)) return refuse("the number of bands");
    // Each edge is checked against the range of its own control only; that the upper edge lies
    // above the lower one is checked in loudness_iso_532_2_tone, for the bands in use.
    for (int i = 0; i < 10; ++i)
        if (!fund_io::read_row(cur_file, band[i], 3) || !admitted(ec::band_low[i], band[i][0]) ||
            !admitted(ec::band_high[i], band[i][1]) || !admitted(ec::band_level[i], band[i][2]))
            return refuse("band row " + std::to_string(i + 1));
    // The whole table has been accepted here, and only now do controls change.
    int p = calculator_panel;
    ui::set_value(p, ec::TONES, tones);
    ui::set_value(p, ec::BANDS, bands);
    for (int i = 0; i < 10; ++i) {
        ui::set_value(p, ec::tone_freq[i], tone[i][0]);
        ui::set_value(p, ec::tone_level[i], tone[i][1]);
        ui::set_value(p, ec::band_low[i], band[i][0]);
        ui::set_value(p, ec::band_high[i], band[i][1]);
        ui::set_value(p, ec::band_level[i], band[i][2]);
    }
}
