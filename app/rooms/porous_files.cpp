// Calculator 33's project-file section, text table 1 (the impedance-tube data) and
// spreadsheet body.
#include "app/rooms/porous.h"
#include "app/rooms/porous_ids.h"
#include "app/rooms/rooms_common.h"
#include "app/rooms/rooms_files.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <vector>

using namespace rooms;
using namespace porous_ids;

namespace {

// Names a panel by its role, because the real handles are run-time variables; handle() turns the
// role into the handle when a control is read or written.
enum Panel { CALC, TOOL, AXIS, ESTIMATOR, LAYERS };

int handle(Panel p) {
    switch (p) {
    case CALC: return calculator_panel;
    case TOOL: return sub_panel_2;
    case AXIS: return sub_panel_1;
    case ESTIMATOR: return sub_panel_3;
    case LAYERS: return sub_panel_4;
    }
    // Reached only by a value outside the enum, since each role returns above.
    return 0;
}

// One line of the project section: where its control lives and whether it is written as an integer
// or a real. Saving and opening both follow this flag, so the two stay in step.
struct Line {
    Panel panel;
    int control;
    bool integer;
};

// The section, line by line.
std::vector<Line> section_lines() {
    // The order here is the file format. Lines carry no labels, so inserting, removing or moving a
    // control shifts the meaning of what follows it in projects already saved.
    std::vector<Line> s;
    auto add = [&](Panel p, std::initializer_list<int> controls, bool integer) {
        for (int c : controls) s.push_back({p, c, integer});
    };
    add(CALC, {88, 85, 63, 78, 79, 80, 77, 84, 83, 86, 89, 87}, true);
    add(CALC, {52, 59, 58, 24, 22, 53, 56, 55, 39, 33, 32, 26, 23, 35, 28, 34}, false);
    add(CALC, {54}, true);
    add(CALC, {71, 70, 69, 68}, false);
    add(CALC, {12, 2, 19, 18, 17, 16, 15, 14, 13}, false);
    add(CALC, {11, 10, 9, 8, 7, 6, 5, 4, 3}, false);
    add(TOOL, {46, 48, 47}, true);
    add(TOOL, {102, 101, 100, 99, 98, 97, 96, 95, 94}, false);
    add(TOOL, {93, 92, 91, 90, 89, 88, 87, 86, 85}, false);
    add(TOOL, {84, 56, 55, 54, 53, 52, 51, 50, 49}, false);
    add(TOOL, {83, 82, 81, 80, 79, 78, 77, 76, 75}, false);
    add(TOOL, {27, 26, 3}, false);
    add(AXIS, {4, 2}, false);
    add(AXIS, {5}, true);
    add(CALC, {82, 61, 62}, true);
    add(LAYERS, {3}, true);
    add(ESTIMATOR, {5, 4}, false);
    add(LAYERS, {13, 24, 12, 23, 11, 22, 10, 21, 9, 20, 8, 19, 7, 18, 6, 17, 5, 16, 4, 15}, false);
    return s;
}

// These numbers belong to the calculator panel. The tool panel has controls 85, 87, 88 and 54 of
// its own, so a test on one of these numbers must also test the panel.
constexpr int kPlotItem = 88, kReaction = 85, kPartition = 63, kMode = 87, kCircular = 54;

// A value a control can take: a ring's item, 0 or 1 for switches, a count for the rest.
bool acceptable(Panel p, int control, int v) {
    // A control whose kind cannot be found is refused, which makes the whole section fail to open.
    int h = handle(p);
    ui::Kind k;
    if (ui::control_kind(h, control, k) < 0) return false;
    // The list still holds the items of the mode on screen, not those of the file being opened, so
    // just the widest range 0 to 10 is tested here. openfile_porousabs tests the item again once
    // the list has been rebuilt.
    if (p == CALC && control == kPlotItem) return v >= 0 && v <= 10;  // the list follows the mode
    if (k == ui::Kind::Ring || k == ui::Kind::List) return has_item(h, control, v);
    if (k == ui::Kind::Binary) return v == 0 || v == 1;
    return true;
}

}  // namespace

// Writes one line for each entry of section_lines(), in that order, taking the values straight
// from the controls.
int savefile_porousabs() {
    for (const Line& l : section_lines()) {
        int h = handle(l.panel);
        if (l.integer)
            write_int_line(read_i(h, l.control));
        else
            write_real_line(read_f(h, l.control));
    }
    return 0;
}

// Works in two passes: the first reads and tests the lines into memory, the second sets the
// controls. A short or unacceptable section returns -1 from the first pass, so the panels keep
// what they had.
int openfile_porousabs() {
    std::vector<Line> lines = section_lines();
    std::vector<float> values(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.integer) {
            int v = 0;
            if (!read_int_line(v)) return -1;
            // Any reaction other than local is extended reaction.
            if (l.panel == CALC && l.control == kReaction && v != 1) v = 2;
            if (!acceptable(l.panel, l.control, v)) return -1;
            // Integers share the float array with the reals. A float holds whole numbers exactly
            // up to 16777216, far above a switch or list item.
            values[i] = static_cast<float>(v);
        } else if (!read_real_line(values[i])) {
            return -1;
        }
    }
    int plot_item = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // The plotted item is held back, because its list depends on the mode, which is set later
        // in this same loop.
        if (l.panel == CALC && l.control == kPlotItem) {
            plot_item = static_cast<int>(values[i]);
            continue;
        }
        if (l.integer)
            ui::set_value(handle(l.panel), l.control, static_cast<int>(values[i]));
        else
            ui::set_value(handle(l.panel), l.control, values[i]);
    }
    int p = calculator_panel;
    bool partitioned = read_i(p, kPartition) == 1;
    // Controls 60 and 45 are not in the file. Each is the opposite of a saved switch, so it is
    // rebuilt here: with the partition switch at 1, control 60 becomes 0 and control 22 is dimmed.
    ui::set_value(p, 60, partitioned ? 0 : 1);
    dim(p, 22, partitioned);
    ui::set_value(p, 45, read_i(p, kCircular) == 1 ? 0 : 1);
    // The plotted item belongs to the list of the file's mode.
    if (read_i(p, kMode) != 0)
        dim_all_porous_flow();
    else
        dim_all_porous_experiment();
    // An item the rebuilt list does not have is dropped without failing the file; the list then
    // keeps its own selection.
    if (has_item(p, kPlotItem, plot_item)) ui::set_value(p, kPlotItem, plot_item);
    return 0;
}

void save_to_text_POROUSABS() {
    int p = calculator_panel;
    std::fprintf(cur_file, "Frequency (Hz)\t Lo (dB)  \t D1 (m) \n");
    // Octave band i takes the middle one of its three third-octave bands: i = 0 uses index 1 and i
    // = 8 uses index 25 of the 27.
    for (int i = 0; i < 9; ++i)
        std::fprintf(cur_file, "%5.1f\t%5.1f\t%8.3f\n", third_centre[3 * i + 1], read_f(p, kL0[i]), read_f(p, kD1[i]));
}

// Expects nine rows of three columns after the header. The controls are set after the complete
// table has been read, so a bad table changes nothing.
void load_from_text_POROUSABS() {
    read_text_header(cur_file);
    std::vector<std::vector<float>> rows;
    if (!read_rows(9, 3, rows)) {
        table_not_read();
        return;
    }
    int p = calculator_panel;
    for (int i = 0; i < 9; ++i) {
        // Column 0 is the frequency and is ignored: rows are matched to bands by position, not by
        // the frequency written in them.
        ui::set_value(p, kL0[i], rows[i][1]);
        ui::set_value(p, kD1[i], rows[i][2]);
    }
}

// Prints the results kept from the last run, not the values now in the controls. The
// flow-resistance tables share one header and column order, while the tube table has an extra
// reflection column and its own index names.
void export_to_excel_POROUSABS() {
    using namespace porous;
    const Results& r = porous_results;
    FILE* f = cur_file;
    const char* model_header =
        "\tNormal incidence absorption coefficient \tStatistical absorption coefficient\tOverall l ZN l for selected "
        "items\tOverall real ( ZN ) for selected items\tOverall imag ( ZN ) for selected items\n";
    std::fprintf(f, "Flow resistance measurements\n");
    std::fprintf(f, "Center frequency (Hz)%s", model_header);
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%7.1f\t%5.3f\t%5.3f\t%e\t%e\t%e\n", third_centre[3 * i + 1], r.oct[ALPHA_N][i],
                     r.oct[ALPHA_ST][i], r.oct[MODULUS][i], r.oct[Z_RE][i], r.oct[Z_IM][i]);
    std::fprintf(f, "\nImpedance tube measurements\n");
    std::fprintf(f,
                 "Center frequency (Hz)\tNormal incidence absorption coefficient\tStatistical absorption "
                 "coefficient\tPressure reflection coefficient\tOverall l ZN l for selected items\tOverall real ( "
                 "ZN ) for selected items\tOverall imag ( ZN ) for selected items\n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%7.1f\t%5.3f\t%5.3f\t%5.3f\t%e\t%e\t%e\n", third_centre[3 * i + 1],
                     tube_oct_results[T_ALPHA_N][i], tube_oct_results[T_ALPHA_ST][i], tube_oct_results[T_R][i],
                     tube_oct_results[T_MODULUS][i], tube_oct_results[T_RE][i], tube_oct_results[T_IM][i]);
    std::fprintf(f, "\nFlow resistance measurement calculation in 1/3 octave band\n");
    std::fprintf(f, "Frequency (Hz)%s", model_header);
    for (int i = 0; i < 27; ++i)
        std::fprintf(f, "%7.1f\t%5.3f\t%5.3f\t%e\t%e\t%e\n", third_centre[i], r.third[ALPHA_N][i],
                     r.third[ALPHA_ST][i], r.third[MODULUS][i], r.third[Z_RE][i], r.third[Z_IM][i]);
    std::fprintf(f, "\nFlow resistance measurement calculation from 10 Hz to 10000 Hz\n");
    std::fprintf(f, "Frequency (Hz)%s", model_header);
    // Point i lies at 10 + i Hz, so the narrow-band table runs in steps of 1 Hz from 10 Hz.
    for (int i = 0; i < kNarrowPoints; ++i)
        std::fprintf(f, "%7.1f\t%5.3f\t%5.3f\t%e\t%e\t%e\n", static_cast<float>(10 + i), r.narrow[ALPHA_N][i],
                     r.narrow[ALPHA_ST][i], r.narrow[MODULUS][i], r.narrow[Z_RE][i], r.narrow[Z_IM][i]);
}

// Attaches the functions above to calculator 33; index 1 of both table arrays is the
// impedance-tube text table, so saving and loading must use the same slot.
void register_rooms_porous_files() {
    if (CalculatorEntry* e = calculator_entry(33)) {
        e->open_section = &openfile_porousabs;
        e->save_section = &savefile_porousabs;
        e->save_table[1] = &save_to_text_POROUSABS;
        e->load_table[1] = &load_from_text_POROUSABS;
        e->export_body = &export_to_excel_POROUSABS;
    }
}
