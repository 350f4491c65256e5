// Calculator 3's project-file section (372 lines from panels 17 and 16) and its two text
// tables (octave, one-third octave).
#include "app/partitions/composite.h"
#include "app/partitions/panel_values.h"
#include "app/partitions/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace composite_controls;

namespace {

// Stands for a panel in the line table. The real handles are variables, so panel_handle turns the
// tag into a handle only when a line is read or written.
enum Panel { P17, P16 };
// One line of the section. The integer flag picks both the format written (%d or %e) and the
// reader used on opening, so it must agree with the type of the control.
struct Line {
    Panel panel;
    int control;
    bool integer;
};

// The section in file order.
std::vector<Line> section_lines() {
    // The position in this list is the only thing that identifies a value in the file, so
    // inserting, removing or moving an entry changes the file format for saving and opening alike.
    // The crack TLs are stored, but the slit, ceiling and result TLs are not: composite_tl writes
    // those from the other inputs.
    std::vector<Line> v;
    auto ints = [&](Panel p, std::initializer_list<int> cs) {
        for (int c : cs)
            v.push_back({p, c, true});
    };
    auto reals = [&](Panel p, const std::vector<int> &cs) {
        for (int c : cs)
            v.push_back({p, c, false});
    };
    ints(P17, {203});
    reals(P17, {94, 85});
    ints(P17, {206, 166});
    ints(P16, {403});
    ints(P17, {152});
    reals(P17, std::vector<int>(area_oct, area_oct + 6));
    // The braces make a vector holding the single control number 9, not a vector of nine elements.
    reals(P17, {9});
    for (const auto &e : element_oct)
        reals(P17, e);
    reals(P17, crack_oct);
    ints(P16, {168});
    reals(P16, std::vector<int>(area_third, area_third + 6));
    reals(P16, {357});
    for (const auto &e : element_third)
        reals(P16, e);
    reals(P16, crack_third);
    ints(P17, {164, 153, 165});
    ints(P16, {402, 399, 401});
    ints(P17, {201, 202});
    reals(P17, {8, 7, 10});
    reals(P16, {352, 351, 356});
    reals(P17, {73, 74, 84});
    // The first control of each of the four ceiling pairs (83, 82, 80, 78), then the second of
    // each in the same order (75, 81, 79, 77), and last the ceiling limit, 76. This differs from
    // kCeilingPairs, which goes pair by pair.
    reals(P17, {83, 82, 80, 78, 75, 81, 79, 77, 76});
    reals(P17, lab_oct);
    reals(P16, lab_third);
    reals(P17, flanking_oct);
    reals(P16, flanking_third);
    return v;
}

int panel_handle(Panel p) {
    return p == P17 ? calculator_panel : extra_panel;
}

// Integer ranges of the section's integer controls.
bool in_range(int control, int v) {
    // The control number alone is enough here, because no integer control of the section has the
    // same number on both panels. A new integer control falls under the 0 to 1 default unless it
    // gets its own case.
    switch (control) {
    case 152:
    case 168: return v >= 1 && v <= 6;
    case 203: return v >= 0 && v <= 1;
    case 202: return v >= 1 && v <= 1000;
    default: return v >= 0 && v <= 1; // switches and flags
    }
}

// The area control a flag dims.
int flag_area(int flag) {
    // These pairs must match the flag and area columns of kOctave and kThird in the model. The 0
    // returned for other controls tells openfile_comp that there is nothing to dim.
    switch (flag) {
    case 166: return 9;
    case 164: return 8;
    case 153: return 7;
    case 165: return 10;
    case 403: return 357;
    case 402: return 352;
    case 399: return 351;
    case 401: return 356;
    default: return 0;
    }
}

// With n = 4, areas[0] to areas[3] are left undimmed and areas[4] and areas[5] are dimmed. Only
// the area controls change; the TL controls of the unused elements stay as they are.
void dim_elements(int p, const int *areas, int n) {
    for (int i = 0; i < 6; ++i)
        ui::set_attr(p, areas[i], ui::Attr::Dimmed, i >= n ? 1 : 0);
}

// ---- text tables -----------------------------------------------------------------------------------

const char *const kTableHeader =
    "Frequency (Hz)\t TL of Element 1 (dB) \tTL of Element 2 (dB) \tTL of Element 3 (dB) \tTL of "
    "Element 4 (dB) \tTL of Element 5 (dB) \tTL of Element 6 (dB) \tTL of Flanking (dB) \tTL of "
    "Suspended Ceiling Flanking in Lab. (dB) \n";

// Columns after the frequency: elements 1 to 6, flanking, ceiling laboratory values.
std::vector<const std::vector<int> *> table_columns(bool octave) {
    // Saving and loading both take their columns from here, so the order must stay in step with
    // kTableHeader. The pointers refer to namespace-level vectors, which outlive the returned
    // list.
    std::vector<const std::vector<int> *> cols;
    for (int i = 0; i < 6; ++i)
        cols.push_back(octave ? &element_oct[i] : &element_third[i]);
    cols.push_back(octave ? &flanking_oct : &flanking_third);
    cols.push_back(octave ? &lab_oct : &lab_third);
    return cols;
}

void save_table(bool octave) {
    int p = octave ? calculator_panel : extra_panel;
    int rows = octave ? 9 : 27;
    std::fputs(kTableHeader, cur_file);
    auto cols = table_columns(octave);
    for (int r = 0; r < rows; ++r) {
        std::fprintf(cur_file, "%5.1f", octave ? oct_centre[r] : third_centre[r]);
        // Each value brings its own leading tab, giving the frequency plus eight TLs per row. One
        // decimal is kept, so a TL of 32.46 comes back from the table as 32.5, while the project
        // section writes it as 3.246000e+01.
        for (const auto *c : cols)
            std::fprintf(cur_file, "\t%5.1f", panel_values::real(p, (*c)[r]));
        std::fprintf(cur_file, "\n");
    }
}

// Reads the whole table first: a row is 9 numbers; a short or mismatched table loads
// nothing.
void load_table(bool octave) {
    int p = octave ? calculator_panel : extra_panel;
    int rows = octave ? 9 : 27;
    read_table_header();
    std::vector<std::vector<float>> values;
    std::vector<float> row;
    // The size test comes first, so no read is tried once the expected number of rows is held. A
    // failed read ends the loop early, and the count below then refuses the table before a control
    // is touched.
    while ((int)values.size() < rows && section_io::read_row(cur_file, row, 9))
        values.push_back(row);
    if ((int)values.size() != rows) {
        ui::message_popup("File Warning", std::string("The table must hold ") + std::to_string(rows) +
                                              " rows of 9 numbers (frequency and eight TL columns); "
                                              "nothing was loaded.");
        return;
    }
    auto cols = table_columns(octave);
    // Column 0 of a row is the frequency, which has no control, hence k + 1: element 1 (k = 0)
    // takes values[r][1] and the laboratory values (k = 7) take values[r][8].
    for (int r = 0; r < rows; ++r)
        for (std::size_t k = 0; k < cols.size(); ++k)
            ui::set_value(p, (*cols[k])[r], values[r][k + 1]);
}

} // namespace

int savefile_comp() {
    // Writes one bare number per line to cur_file, which must already be open for writing.
    for (const Line &l : section_lines()) {
        int p = panel_handle(l.panel);
        if (l.integer)
            std::fprintf(cur_file, "%d\n", panel_values::integer(p, l.control));
        else
            std::fprintf(cur_file, "%e\n", panel_values::real(p, l.control));
    }
    return 0;
}

// Reads and checks all 372 lines, then sets the controls with the dimming their flags and
// counts call for. The slit method is not part of the section and keeps its value.
int openfile_comp() {
    std::vector<Line> lines = section_lines();
    // Both arrays run parallel to lines, and each index is filled in only one of them, as the
    // line's integer flag decides.
    std::vector<float> reals(lines.size());
    std::vector<int> ints(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The wide limits only bound the parse; in_range then applies the control's own limits, so
        // an element count of 7 fails here.
        bool ok = lines[i].integer ? section_io::read_int(cur_file, ints[i], -1000000, 1000000) &&
                                         in_range(lines[i].control, ints[i])
                                   : section_io::read_real(cur_file, reals[i]);
        if (!ok)
            return -1;
    }
    // Reached only when the whole section was accepted, so a bad line leaves both panels as they
    // were. The entry snapshot has to follow this loop: taken earlier, it would hold the old
    // values, and the next calculation could take the loaded ones for typing and change control
    // 203.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        int p = panel_handle(l.panel);
        if (!l.integer) {
            ui::set_value(p, l.control, reals[i]);
            continue;
        }
        ui::set_value(p, l.control, ints[i]);
        // Only a flag of 1 undims its area, the same test write_band_panel uses. Flag 166 at 0,
        // for example, dims area control 9.
        if (int area = flag_area(l.control))
            ui::set_attr(p, area, ui::Attr::Dimmed, ints[i] == 1 ? 0 : 1);
        if (l.control == 152)
            dim_elements(p, area_oct, ints[i]);
        if (l.control == 168)
            dim_elements(p, area_third, ints[i]);
    }
    // The band set the file's results panel showed is the one it shows again.
    composite_entry_taken();
    return 0;
}

// This and the next three functions fix the band set, giving the calculator entry plain functions
// without arguments to point to.
void save_to_text_COMPOSITE() {
    save_table(true);
}
void load_from_text_COMPOSITE() {
    load_table(true);
}
void save2_to_text_COMPOSITE() {
    save_table(false);
}
void load2_from_text_COMPOSITE() {
    load_table(false);
}

void register_partitions_composite_files() {
    // Without an entry for calculator 3 nothing is hooked up, so the entry must exist before this
    // runs. Table slot 1 is the octave set and slot 2 the one-third-octave set, for saving and
    // loading alike. The extra inputs are panel and control pairs; those of panel 25 follow the
    // element order of kThreeArea and kThreeTl.
    if (CalculatorEntry *e = calculator_entry(3)) {
        e->open_section = &openfile_comp;
        e->save_section = &savefile_comp;
        e->save_table[1] = &save_to_text_COMPOSITE;
        e->load_table[1] = &load_from_text_COMPOSITE;
        e->save_table[2] = &save2_to_text_COMPOSITE;
        e->load_table[2] = &load2_from_text_COMPOSITE;
        // The slit method and the three-element calculator's areas and losses.
        e->extra_inputs = {{17, 200}, {25, 7}, {25, 6}, {25, 5}, {25, 11}, {25, 10}, {25, 9}};
    }
}
