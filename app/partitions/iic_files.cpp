// Calculator 8's project-file section (205 lines), its two text tables (one-third
// octaves, octaves) and its spreadsheet body (four tables).
#include "app/partitions/iic.h"
#include "app/partitions/panel_values.h"
#include "app/partitions/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>
#include <vector>

using namespace iic_controls;
using panel_values::integer;
using panel_values::real;

namespace {

// Must stay equal to DIRECT in iic.cpp and to the first control in section_lines(): all three are
// the switch between typed and computed results.
enum { DIRECT = 262 };

// lo and hi are inclusive bounds that openfile_iicstc() hands to read_int(). Real values have no
// range here, and saving ignores the bounds.
struct Line {
    int control;
    bool integer;
    int lo = 0, hi = 0;
};

// The one definition of the section's order, used for both saving and loading. The lines carry no
// labels, so inserting, dropping or moving an entry makes existing project files load into the
// wrong controls or fail. NR and the ratings are not listed; a run works them out again from the
// other values.
std::vector<Line> section_lines() {
    std::vector<Line> v;
    auto ints = [&](int c, int lo, int hi) { v.push_back({c, true, lo, hi}); };
    auto reals = [&](const int *cs, int n) {
        for (int i = 0; i < n; ++i)
            v.push_back({cs[i], false});
    };
    auto real1 = [&](int c) { v.push_back({c, false}); };
    // The direct-entry switch, then the range and CI selectors. Their bounds differ: the
    // one-third-octave CI choice goes from 1 to 4, the octave one only from 1 to 2.
    ints(262, 0, 1);
    ints(373, 0, 4);
    ints(370, 0, 4);
    ints(372, 1, 4);
    ints(371, 1, 2);
    reals(third.lp, kThirdBands);
    reals(third.alpha, kThirdBands);
    reals(third.t60, kThirdBands);
    // Length, width and height, then surface and volume. Both forms are kept, since the switches
    // that follow decide which one a run uses.
    for (int c : {85, 81, 80, 84, 82})
        real1(c);
    ints(344, 0, 1);
    ints(343, 0, 1);
    reals(octave.lp, kOctaveBands);
    reals(octave.alpha, kOctaveBands);
    reals(octave.t60, kOctaveBands);
    real1(83);
    // From here TL and Li are stored octaves first, the reverse of the Lp, absorption and T60
    // groups above; Ln and LnT go back to one-third octaves first.
    reals(octave.tl, kOctaveBands);
    reals(third.tl, kThirdBands);
    reals(octave.li, kOctaveBands);
    reals(third.li, kThirdBands);
    // The 5 kHz one-third-octave and the 4 kHz octave Ln and LnT are not kept.
    reals(third.ln, kThirdBands - 1);
    reals(octave.ln, kOctaveBands - 1);
    reals(third.lnt, kThirdBands - 1);
    reals(octave.lnt, kOctaveBands - 1);
    // The total is 205: 7 switches, 6 room values, 84 for Lp, absorption and T60, 56 for TL and
    // Li, and 52 for Ln and LnT.
    return v;
}

// ---- text tables ------------------------------------------------------------------------------

const char *const kDirectHeader = "Frequency (Hz)\t TL (dB)  \t Ln (dB)\t LnT (dB) \n";
const char *const kMeasuredHeader =
    "Frequency (Hz)\t Absorption Coef.  \t T60 (s) \t Lp (dB) \t Li (dB) \n";

// Does not own what it points at: the columns are constants and the frequencies live in the static
// arrays of table().
struct Table {
    const Columns *col;
    int n;
    const float *freq; // centre of each row
};
Table table(bool thirds) {
    // Static because the returned Table keeps a pointer to one of them; with plain local arrays
    // that pointer would dangle once the function returns.
    static float third_freq[kThirdBands], oct_freq[kOctaveBands];
    for (int i = 0; i < kThirdBands; ++i)
        third_freq[i] = third_centre[kFirstThird + i];
    for (int i = 0; i < kOctaveBands; ++i)
        oct_freq[i] = oct_centre[kFirstOctave + i];
    return thirds ? Table{&third, kThirdBands, third_freq} : Table{&octave, kOctaveBands, oct_freq};
}

// The columns after the frequency, by the direct-entry switch.
std::vector<const int *> columns(const Columns &c, bool direct) {
    // This order has to match the headers above and the argument order in save_table(), because
    // load_table() matches numbers to controls by position alone.
    if (direct)
        return {c.tl, c.ln, c.lnt};
    return {c.alpha, c.t60, c.lp, c.li};
}

// Values are rounded to the printed digits, so a table that is saved and loaded again loses
// precision: a coefficient of 0.237 comes back as 0.24. The project-file section keeps more
// digits.
void save_table(bool thirds) {
    int p = calculator_panel;
    bool direct = integer(p, DIRECT) == 1;
    Table t = table(thirds);
    std::fputs(direct ? kDirectHeader : kMeasuredHeader, cur_file);
    for (int i = 0; i < t.n; ++i) {
        if (direct)
            std::fprintf(cur_file, "%5.1f\t%5.1f\t%5.1f\t%5.1f\n", t.freq[i], real(p, t.col->tl[i]),
                         real(p, t.col->ln[i]), real(p, t.col->lnt[i]));
        else
            std::fprintf(cur_file, "%5.1f\t%8.2f\t%8.2f\t%5.1f\t%5.1f\n", t.freq[i], real(p, t.col->alpha[i]),
                         real(p, t.col->t60[i]), real(p, t.col->lp[i]), real(p, t.col->li[i]));
    }
}

// Every row is read and checked first; the frequency column is not used.
void load_table(bool thirds) {
    int p = calculator_panel;
    // The panel's switch, not the file, decides what is expected: 4 numbers a row with direct
    // entry, 5 without. The table has to be loaded in the mode it was saved in.
    bool direct = integer(p, DIRECT) == 1;
    Table t = table(thirds);
    std::vector<const int *> cols = columns(*t.col, direct);
    std::size_t width = cols.size() + 1;
    // Moves past the column titles, which would not read as a row of numbers.
    read_table_header();
    std::vector<std::vector<float>> rows;
    std::vector<float> row;
    // The count is tested first, so nothing beyond the last needed row is read. The loop also ends
    // at the first row that cannot be read.
    while ((int)rows.size() < t.n && section_io::read_row(cur_file, row, width))
        rows.push_back(row);
    // Reached by a short file and by a bad row alike, before a control has been changed.
    if ((int)rows.size() != t.n) {
        ui::message_popup("File Warning",
                          "The table must hold " + std::to_string(t.n) + " rows of " + std::to_string(width) +
                              (direct ? " numbers (frequency, TL, Ln, LnT)"
                                      : " numbers (frequency, absorption coefficient, T60, Lp, Li)") +
                              "; nothing was loaded.");
        return;
    }
    // k + 1 steps over the frequency, which is the first number of a row: the first control column
    // takes rows[i][1].
    for (int i = 0; i < t.n; ++i)
        for (std::size_t k = 0; k < cols.size(); ++k)
            ui::set_value(p, cols[k][i], rows[i][k + 1]);
}

// ---- export ---------------------------------------------------------------------------------

void export_rows(const Columns &c, int first, int last, bool thirds, bool airborne) {
    // first and last are inclusive and count within the column set, not within the shared band
    // tables. One-third-octave row 4 becomes band 3 + 4 = 7, and octave row 1 becomes band 2 and
    // then entry 3 * 2 + 1 = 7, so both print the same centre.
    int p = calculator_panel;
    for (int i = first; i <= last; ++i) {
        int band = (thirds ? kFirstThird : kFirstOctave) + i;
        float f = thirds ? third_centre[band] : third_centre[3 * band + 1];
        if (airborne)
            std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.2f\t%5.2f\n", f, real(p, c.tl[i]),
                         real(p, c.nr[i]), real(p, c.li[i]), real(p, c.lp[i]), real(p, c.alpha[i]),
                         real(p, c.t60[i]));
        else
            std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\t%5.1f\t%5.2f\t%5.2f\n", f, real(p, c.lnt[i]),
                         real(p, c.ln[i]), real(p, c.lp[i]), real(p, c.alpha[i]), real(p, c.t60[i]));
    }
}

} // namespace

// Expects cur_file to be open for writing. Reals are written with %e, seven significant digits,
// which read_real() takes back on loading.
int savefile_iicstc() {
    int p = calculator_panel;
    for (const Line &l : section_lines()) {
        if (l.integer)
            std::fprintf(cur_file, "%d\n", integer(p, l.control));
        else
            std::fprintf(cur_file, "%e\n", real(p, l.control));
    }
    return 0;
}

// Reads and checks all 205 lines before any control changes.
int openfile_iicstc() {
    std::vector<Line> lines = section_lines();
    // Both vectors are as long as the list, so one index serves the line and its value; the slot
    // of the other type stays 0 and is not used.
    std::vector<float> reals(lines.size());
    std::vector<int> ints(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool ok = lines[i].integer ? section_io::read_int(cur_file, ints[i], lines[i].lo, lines[i].hi)
                                   : section_io::read_real(cur_file, reals[i]);
        // Leaves the panel as it was, because values are written only in the second loop.
        if (!ok)
            return -1;
    }
    int p = calculator_panel;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].integer)
            ui::set_value(p, lines[i].control, ints[i]);
        else
            ui::set_value(p, lines[i].control, reals[i]);
    }
    return 0;
}

// The registry's table slots take functions without arguments, so these four wrappers fix the band
// set: true for one-third octaves, false for octaves.
void save_to_text_IICSTC() {
    save_table(true);
}
void load_from_text_IICSTC() {
    load_table(true);
}
void save2_to_text_IICSTC() {
    save_table(false);
}
void load2_from_text_IICSTC() {
    load_table(false);
}

void export_to_excel_IICSTC() {
    const char *impact = "Center frequency (Hz)\tLnT (dB)\tLn (dB)\tLp (dB)\tAbsorption coef.\tT60 (s)\n";
    // The titles must keep the order in which export_rows() prints its airborne columns, and those
    // of `impact` the order of its other branch.
    const char *air = "Center frequency (Hz)\tTL (dB)\tNR (dB)\tLi (dB)\tLp (dB)\tAbsorption coef.\tT60 (s)\n";
    std::fprintf(cur_file, "Octave Band IIC test\n%s", impact);
    export_rows(octave, 1, 5, false, false); // 125 Hz to 2 kHz
    std::fprintf(cur_file, "1/3 Octave Band IIC test\n%s", impact);
    export_rows(third, 4, 18, true, false); // 125 Hz to 3150 Hz
    std::fprintf(cur_file, "Octave Band STC test\n%s", air);
    // Unlike the impact tables, the airborne ones export the whole column set.
    export_rows(octave, 0, 6, false, true);
    std::fprintf(cur_file, "1/3 Octave Band STC test\n%s", air);
    export_rows(third, 0, 20, true, true);
}

void register_partitions_iic_files() {
    // A null entry means there is nothing to attach to, and the calculator is then left without
    // these file functions.
    if (CalculatorEntry *e = calculator_entry(8)) {
        e->open_section = &openfile_iicstc;
        e->save_section = &savefile_iicstc;
        // The 4 kHz octave and 5 kHz one-third-octave Ln and LnT, which the section leaves out.
        e->extra_inputs = {{39, 86}, {39, 96}, {39, 114}, {39, 125}};
        // Slot 1 is the one-third-octave table and slot 2 the octave table; saving and loading
        // must use the same slot for the same set.
        e->save_table[1] = &save_to_text_IICSTC;
        e->load_table[1] = &load_from_text_IICSTC;
        e->save_table[2] = &save2_to_text_IICSTC;
        e->load_table[2] = &load2_from_text_IICSTC;
        e->export_body = &export_to_excel_IICSTC;
    }
}
