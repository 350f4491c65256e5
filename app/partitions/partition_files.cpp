// Calculator 1's project-file section and the figure-history export of calculators 1 to 3.
#include "app/partitions/panel_values.h"
#include "app/partitions/partitions.h"
#include "app/partitions/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <string>

namespace {

// Lines 1 to 12 (panel 41): layer 1, the sides, layer 2.
constexpr int kPanelReals[12] = {12, 5, 13, 15, 18, 9, 10, 6, 4, 7, 8, 11};
// Lines 13 to 38 (panel 57): x1, y1, ..., x13, y13.
constexpr int kCornerX[13] = {30, 28, 25, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6};
constexpr int kCornerY[13] = {27, 26, 23, 21, 19, 17, 15, 13, 11, 9, 7, 3, 2};
// Lines 39 to 41 (panel 41): laminate loss factor, total thickness, bending-wave frequency.
constexpr int kTailReals[3] = {14, 19, 17};
// CORNERS and SHAPE are controls of panel 57, the other three of panel 41.
enum { MULTILEAF = 41, LAMINATE = 42, LEAF_TYPE = 22, CORNERS = 29, SHAPE = 35 };
enum { L1_NAME = 44, L2_NAME = 43 };


// Holds a complete section while it is read, so that openfile can give up at any line without
// having touched a control.
struct Section {
    float panel[12], corners[26], tail[3];
    int multileaf, laminate, leaf_type, corner_count, shape;
    std::string name1, name2;
};

} // namespace

// Writes 48 lines: 41 reals, then five integers and two names. openfile reads by position alone,
// so both functions must change together.
int savefile() {
    int p = calculator_panel, s = extra_panel;
    for (int c : kPanelReals)
        std::fprintf(cur_file, "%e\n", panel_values::real(p, c));
    for (int k = 0; k < 13; ++k) {
        std::fprintf(cur_file, "%e\n", panel_values::real(s, kCornerX[k]));
        std::fprintf(cur_file, "%e\n", panel_values::real(s, kCornerY[k]));
    }
    for (int c : kTailReals)
        std::fprintf(cur_file, "%e\n", panel_values::real(p, c));
    std::fprintf(cur_file, "%d\n", panel_values::integer(p, MULTILEAF));
    std::fprintf(cur_file, "%d\n", panel_values::integer(p, LAMINATE));
    std::fprintf(cur_file, "%d\n", panel_values::integer(p, LEAF_TYPE));
    std::fprintf(cur_file, "%d\n", panel_values::integer(s, CORNERS));
    std::fprintf(cur_file, "%d\n", panel_values::integer(s, SHAPE));
    // The helper turns line breaks inside a name into blanks; a break would push the following
    // lines out of place.
    std::fprintf(cur_file, "%s\n", panel_values::line(p, L1_NAME).c_str());
    std::fprintf(cur_file, "%s\n", panel_values::line(p, L2_NAME).c_str());
    return 0;
}

// Reads and checks the whole section before any control changes; a short or damaged
// section leaves the panels as they were. A corner count below 2 is what a panel holds
// before a section is drawn for its case; the profiled-sheet models refuse it, the file
// keeps it.
int openfile() {
    using namespace section_io;
    Section sec;
    // Each loop consumes lines in the order savefile wrote them, and the first bad value ends the
    // reading with -1.
    for (float &v : sec.panel)
        if (!read_real(cur_file, v))
            return -1;
    for (float &v : sec.corners)
        if (!read_real(cur_file, v))
            return -1;
    for (float &v : sec.tail)
        if (!read_real(cur_file, v))
            return -1;
    // The ranges are those the controls can mean: flags 0 or 1, leaf types 1 to 3, and at most the
    // 13 corners the tables hold. The || operators run left to right, which keeps the reads in
    // file order.
    if (!read_int(cur_file, sec.multileaf, 0, 1) || !read_int(cur_file, sec.laminate, 0, 1) ||
        !read_int(cur_file, sec.leaf_type, 1, 3) || !read_int(cur_file, sec.corner_count, 0, 13) ||
        !read_int(cur_file, sec.shape, 0, 1))
        return -1;
    if (!read_name(cur_file, sec.name1) || !read_name(cur_file, sec.name2))
        return -1;

    // From here on nothing returns early, so the panels receive the whole section.
    int p = calculator_panel, s = extra_panel;
    for (int i = 0; i < 12; ++i)
        ui::set_value(p, kPanelReals[i], sec.panel[i]);
    for (int k = 0; k < 13; ++k) {
        // The corners lie interleaved: k = 2 takes elements 4 and 5 into controls 25 and 23.
        ui::set_value(s, kCornerX[k], sec.corners[2 * k]);
        ui::set_value(s, kCornerY[k], sec.corners[2 * k + 1]);
    }
    for (int i = 0; i < 3; ++i)
        ui::set_value(p, kTailReals[i], sec.tail[i]);
    ui::set_value(p, MULTILEAF, sec.multileaf);
    ui::set_value(p, LAMINATE, sec.laminate);
    ui::set_value(p, LEAF_TYPE, sec.leaf_type);
    ui::set_value(s, CORNERS, sec.corner_count);
    ui::set_value(s, SHAPE, sec.shape);
    ui::set_value(p, L1_NAME, sec.name1);
    ui::set_value(p, L2_NAME, sec.name2);
    // Must come after all the controls are set, since it copies them into the globals and adjusts
    // the dimming to the loaded ticks.
    get_all_sinpanel();
    return 0;
}

void export_to_excel_PARTITION() {
    const FigureHistory &H = figure_history;
    // The count is limited to the rows the history arrays have; with no figures the loop writes
    // nothing.
    int rows = std::clamp(H.fig_count, 0, kHistoryRows);
    // Goes from the highest row down to row 0.
    for (int r = rows - 1; r >= 0; --r) {
        if (cur_calculator == 1)
            std::fprintf(cur_file, "%s\n", case_caption[std::clamp(H.hist_case[r], 0, 99)].c_str());
        std::fprintf(cur_file, "  OCTAVE TRANSMISSION LOSS\n");
        std::fprintf(cur_file, "Center frequency (Hz)\tTL(dB)\n");
        // An octave is labelled with the middle one of its three third-octave bands: j = 0 uses
        // index 1 and j = 8 uses index 25 of the 27.
        for (int j = 0; j < 9; ++j)
            std::fprintf(cur_file, "\t%5.1f\t\t%5.1f\n", third_centre[3 * j + 1], H.hist_oct[r][j]);
        std::fprintf(cur_file, "\n 1/3 OCTAVE TRANSMISSION LOSS\n");
        std::fprintf(cur_file, "Center frequency (Hz)\tTL(dB)\n");
        for (int i = 0; i < 27; ++i)
            std::fprintf(cur_file, "\t%5.1f\t\t%5.1f\n", third_centre[i], H.hist_third[r][i]);
        std::fprintf(cur_file, "\n*******\n");
    }
}

void register_partitions_partition_files() {
    // A calculator without a registry entry is skipped instead of being dereferenced.
    if (CalculatorEntry *e = calculator_entry(1)) {
        e->open_section = &openfile;
        e->save_section = &savefile;
    }
    // One export body serves the three calculators because it reads the common figure history;
    // only the caption line depends on the calculator.
    for (int c : {1, 2, 3})
        if (CalculatorEntry *e = calculator_entry(c))
            e->export_body = &export_to_excel_PARTITION;
}
