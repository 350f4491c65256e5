// Calculator 14's files: the project-file section, the two text tables (octaves and
// thirds, infrasound bands first), and the weighting table written both as the
// spreadsheet body and as a "*.spl" file of its own.
#include "app/fundamentals/fund_io.h"
#include "app/fundamentals/weighting.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <string>

using namespace weighting_core;
namespace wc = weighting_controls;

namespace {

// One block of the input order: panel 132 (main bands) or 131 (infrasound bands).
struct Block {
    // Selects the panel through block_panel. The control numbers alone are not enough, as the two
    // panels reuse them.
    bool infra;
    const int* controls;
    int n;
};
// This order is the file format of the levels. Saving and both passes of opening walk the same
// list, so moving a block would load older files into the wrong bands.
const Block kInputBlocks[8] = {
    {false, wc::in1_oct, N_OCT},     {false, wc::in2_oct, N_OCT},     {false, wc::in1_third, N_THIRD},
    {false, wc::in2_third, N_THIRD}, {true, wc::in1_ioct, N_IOCT},    {true, wc::in2_ioct, N_IOCT},
    {true, wc::in1_ithird, N_ITHIRD}, {true, wc::in2_ithird, N_ITHIRD}};
// Two inputs of 11 + 34 + 6 + 16 = 67 bands each. It sizes the buffer in openfile_weighting, so it
// has to cover every block listed above.
constexpr int kInputLevels = 2 * (N_OCT + N_THIRD + N_IOCT + N_ITHIRD);  // 134

// Both limits are themselves valid values; DISPLAY, for instance, accepts 0 and 1.
struct Ring {
    int control, lo, hi;
};
// Written ahead of the levels, one integer per line in this order. openfile_weighting expects
// exactly these four.
const Ring kRings[4] = {{wc::NETWORK, NET_LINEAR, NET_G},
                        {wc::OCT_RULE, COMB_SUM, COMB_INPUT2},
                        {wc::THIRD_RULE, COMB_SUM, COMB_INPUT2},
                        {wc::DISPLAY, 0, 1}};

int block_panel(const Block& b) { return b.infra ? sub_panel_1 : calculator_panel; }

float level(int panel, int control) { return ui::float_value(panel, control); }

// ---- text tables ---------------------------------------------------------------------------

// Rows of one table: the infrasound bands, then the main bands, input 1 and input 2 each.
struct TableShape {
    // The infra arrays hold n_infra entries and the main arrays n_main. They are plain pointers,
    // so the counts are the only bound on the loops.
    const char* header;
    const float* infra_freq;
    int n_infra;
    const int *infra1, *infra2;
    const float* main_freq;
    int n_main;
    const int *main1, *main2;
};
// Gives 6 + 11 = 17 rows, against 16 + 34 = 50 for the thirds.
const TableShape kOctaves = {
    "Frequency (Hz)\t Octave Band Spectrum Level of Input 1 (dB) \t Octave Band Spectrum Level of Input 2 (dB) \n",
    infra_oct_freq, N_IOCT, wc::in1_ioct, wc::in2_ioct, main_oct_freq, N_OCT, wc::in1_oct, wc::in2_oct};
const TableShape kThirds = {
    "Frequency (Hz)\t 1/3 Octave Band Spectrum Level of Input 1 (dB)\t 1/3 Octave Band Spectrum Level of Input 2 (dB) \n",
    infra_third_freq, N_ITHIRD, wc::in1_ithird, wc::in2_ithird, main_third_freq, N_THIRD, wc::in1_third, wc::in2_third};

void write_table(const TableShape& t) {
    std::fputs(t.header, cur_file);
    // Levels are rounded to 0.1 dB in these tables, so 63.27 comes back as 63.3 after saving and
    // loading. The project section writes %e and keeps more digits.
    for (int k = 0; k < t.n_infra; ++k)
        std::fprintf(cur_file, "%10.3f\t%5.1f\t%5.1f\n", t.infra_freq[k], level(sub_panel_1, t.infra1[k]),
                     level(sub_panel_1, t.infra2[k]));
    for (int k = 0; k < t.n_main; ++k)
        std::fprintf(cur_file, "%8.1f\t%5.1f\t%5.1f\n", t.main_freq[k], level(calculator_panel, t.main1[k]),
                     level(calculator_panel, t.main2[k]));
}

// Reads every row before a control changes; the frequency column is not used.
void read_table(const TableShape& t) {
    const int rows = t.n_infra + t.n_main;
    // Turns a file row into a panel and control, for the range check and for the later store
    // alike. In the table of thirds row 15 is the last infrasound band and row 16 is main band 0.
    auto place = [&](int r, int input, int& panel, int& control) {
        bool infra = r < t.n_infra;
        int k = infra ? r : r - t.n_infra;
        panel = infra ? sub_panel_1 : calculator_panel;
        control = infra ? (input == 1 ? t.infra1[k] : t.infra2[k]) : (input == 1 ? t.main1[k] : t.main2[k]);
    };
    // Sized for the longer table of 50 rows, so the 17 octave rows fit too.
    fund_io::TableRow in[N_ITHIRD + N_THIRD];
    bool ok = fund_io::read_table(cur_file, rows, 3, false, "a frequency and two levels (dB)", in,
                                  [&](int r, int c, float v) {
                                      // Column 0 is the frequency, which has no control to be
                                      // checked against. Columns 1 and 2 are tested against the
                                      // range of the control that will receive them.
                                      if (c == 0) return true;
                                      int panel = 0, control = 0;
                                      place(r, c, panel, control);
                                      return fund_io::in_control_range(panel, control, v);
                                  });
    if (!ok) return;
    for (int r = 0; r < rows; ++r)
        for (int input : {1, 2}) {
            int panel = 0, control = 0;
            place(r, input, panel, control);
            // The input number doubles as the column index, since column 0 holds the frequency.
            ui::set_value(panel, control, in[r].v[input]);
        }
    // The combined levels, totals and graph belong to the levels just loaded.
    dB_weighting_cal();
}

}  // namespace

// ---- project-file section ------------------------------------------------------------------

int savefile_weighting() {
    for (const Ring& r : kRings) {
        int v = 0;
        ui::get_value(calculator_panel, r.control, v);
        std::fprintf(cur_file, "%d\n", v);
    }
    for (const Block& b : kInputBlocks)
        for (int i = 0; i < b.n; ++i) std::fprintf(cur_file, "%e\n", level(block_panel(b), b.controls[i]));
    return 0;
}

int openfile_weighting() {
    // Works in two passes: settings and levels are first read and checked into local arrays, and
    // the controls are set only when every value has passed. A bad or short file returns -1 with
    // the panels unchanged. No recalculation happens here.
    int rings[4];
    for (int i = 0; i < 4; ++i)
        if (!fund_io::read_int_in(cur_file, rings[i], kRings[i].lo, kRings[i].hi)) return -1;
    float levels[kInputLevels];
    int n = 0;
    for (const Block& b : kInputBlocks)
        for (int i = 0; i < b.n; ++i, ++n)
            if (!fund_io::read_real(cur_file, levels[n]) ||
                !fund_io::in_control_range(block_panel(b), b.controls[i], levels[n]))
                return -1;
    for (int i = 0; i < 4; ++i) ui::set_value(calculator_panel, kRings[i].control, rings[i]);
    // The second pass restarts the counter and walks the blocks in the same order, so each level
    // meets the control it was checked against.
    n = 0;
    for (const Block& b : kInputBlocks)
        for (int i = 0; i < b.n; ++i) ui::set_value(block_panel(b), b.controls[i], levels[n++]);
    return 0;
}

// ---- text tables -------------------------------------------------------------------------------

void save_to_text_WEIGHTING() { write_table(kOctaves); }
void load_from_text_WEIGHTING() { read_table(kOctaves); }
void save2_to_text_WEIGHTING() { write_table(kThirds); }
void load2_from_text_WEIGHTING() { read_table(kThirds); }

// ---- weighting table -----------------------------------------------------------------------------

void write_weighting_table(FILE* f) {
    static const char* const kColumns =
        "Center frequency (Hz)\tLinear Level (dB)\tWeighted Level (dB)\tA Weighting (dB)\tB Weighting (dB)\tC "
        "Weighting (dB)\n";
    // The columns are fixed to A, B and C whatever the network, so G and linear appear only
    // through the weighted level. An infinite level is printed as text such as -inf.
    const char* row = "%7.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n";
    std::fputs("Octave Band Weightings\n", f);
    std::fputs(kColumns, f);
    for (int k = 0; k < N_OCT; ++k) {
        // 31.5 Hz to 8 kHz from the shared band table, the outer octaves written out.
        float centre = k == 0 ? 16.0f : k == N_OCT - 1 ? 16000.0f : third_centre[3 * (k - 1) + 1];
        // The network tables are stored per third, so an octave needs the index of its matching
        // third and not k itself.
        int t = oct_third(k);
        std::fprintf(f, row, centre, comb_oct[k], comb_oct_w[k], network_a[t], network_b[t], network_c[t]);
    }
    std::fputs("\n1/3 Octave Band Weightings\n", f);
    std::fputs(kColumns, f);
    static const float kOuter[7] = {10, 12.5f, 16, 20, 12500, 16000, 20000};
    for (int k = 0; k < N_THIRD; ++k) {
        // Indices 0 to 3 come from kOuter, 4 to 30 from third_centre[0] to [26], and 31 to 33 from
        // kOuter[4] to [6]. So k = 31 gives 12500 and k = 33 gives 20000.
        float centre = k < 4 ? kOuter[k] : k < 31 ? third_centre[k - 4] : kOuter[k - 27];
        std::fprintf(f, row, centre, comb_third[k], comb_third_w[k], network_a[k], network_b[k], network_c[k]);
    }
}

void export_to_excel_WEIGHTING() { write_weighting_table(cur_file); }

int Save_weighting(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_LEFT_CLICK) return 0;
    std::string path;
    // Cancelling leaves before curve_path or popup_dir changes, so the last used file and folder
    // are kept.
    if (ui::file_select_popup(popup_dir, "level.spl", "*.spl", "Select File", true, path) == ui::FILE_NONE)
        return 0;
    curve_path = path;
    // A path without a folder part keeps the previous popup folder.
    if (std::string dir = folder_of(path); !dir.empty()) popup_dir = dir;
    bool ok = write_file_atomically(curve_path, [](FILE* f) {
        // curve_file is set only while the table is being written and cleared before the callback
        // ends, so it does not keep pointing at a file that is no longer open.
        curve_file = f;
        write_weighting_table(curve_file);
        curve_file = nullptr;
    });
    if (!ok) ui::message_popup("File Warning", "Cannot create the weighting table file " + curve_path);
    return 0;
}
