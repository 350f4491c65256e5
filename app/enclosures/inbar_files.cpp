// Calculator 6's project-file section, absorption text table and spreadsheet body.
#include "app/enclosures/enclosures.h"
#include "app/enclosures/file_lines.h"
#include "app/enclosures/inbar_panel.h"
#include "app/enclosures/panel_values.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <string>

using namespace inbar_panel;
using namespace encl_files;

namespace {

// Reads the control and not inbar_setup, so what is saved or exported includes edits made since
// the last run.
float value(int control) {
    return encl_values::real(calculator_panel, control);
}

// Text-table column order of the absorption rows: room, barrier, source side, receiver side.
constexpr int kTableRows[4] = {0, 3, 1, 2};

} // namespace

// The section as panel 40 shows it now; the room surface follows from the dimensions shown.
int savefile_inbar() {
    FILE *f = cur_file;
    int ceiling = 0;
    ui::get_value(calculator_panel, CEILING, ceiling);
    double lx = value(ROOM_LENGTH), ly = value(ROOM_WIDTH), lz = value(ROOM_HEIGHT);
    // Twice the sum of three wall pairs: a room of 5 x 4 x 3 m gives 2 * (20 + 15 + 12) = 94 m2.
    // It is worked out afresh because the surface shown on the panel may belong to earlier
    // dimensions.
    float surface = static_cast<float>(2.0 * (lx * ly + lx * lz + ly * lz));
    // The lines carry no labels, so their order is the format: 5 single values, 15 geometry values
    // and 4 x 9 absorption values make the 56 lines that openfile_inbar reads back. Any change of
    // order must be made in both functions.
    std::fprintf(f, "%d\n", ceiling);
    std::fprintf(f, "%f\n", value(Q));
    std::fprintf(f, "%f\n", surface);
    std::fprintf(f, "%f\n", value(EXTRA_SOURCE));
    std::fprintf(f, "%f\n", value(EXTRA_RECEIVER));
    for (int c : GEOMETRY)
        std::fprintf(f, "%f\n", value(c));
    for (const auto &row : ROWS)
        for (int c : row)
            std::fprintf(f, "%f\n", value(c));
    return 0;
}

// Reads all 56 lines before anything changes; a short or damaged section leaves panel
// and state as they were.
int openfile_inbar() {
    FILE *f = cur_file;
    // All reading goes into this copy, which replaces inbar_setup only after the last line has
    // parsed; an early return simply discards it.
    InbarSetup s = inbar_setup;
    int ceiling = 0;
    if (!read_int(f, ceiling) || !read_real(f, s.directivity) || !read_real(f, s.room_surface) ||
        !read_real(f, s.extra_area_source) || !read_real(f, s.extra_area_receiver))
        return -1;
    // The ceiling switch is normalised here, so a stored 2 or -1 turns it off.
    s.ceiling_gain_on = as_switch(ceiling);
    for (int k = 0; k < 15; ++k)
        if (!read_real(f, inbar_geometry(s, k)))
            return -1;
    for (auto &row : s.absorption_rows)
        for (float &v : row)
            if (!read_real(f, v))
                return -1;

    inbar_setup = s;
    int p = calculator_panel;
    for (int k = 0; k < 15; ++k)
        ui::set_value(p, GEOMETRY[k], inbar_geometry(s, k));
    ui::set_value(p, Q, s.directivity);
    ui::set_value(p, CEILING, s.ceiling_gain_on);
    // The surface is shown as the file gave it and is not recomputed from the dimensions; the next
    // run that passes its checks replaces it.
    ui::set_value(p, ROOM_SURFACE, s.room_surface);
    ui::set_value(p, EXTRA_SOURCE, s.extra_area_source);
    ui::set_value(p, EXTRA_RECEIVER, s.extra_area_receiver);
    for (int r = 0; r < 4; ++r)
        for (int b = 0; b < 9; ++b)
            ui::set_value(p, ROWS[r][b], s.absorption_rows[r][b]);
    return 0;
}

void save_to_text_INBAR() {
    // Saving the table also brings the module's absorption rows up to date with the panel, so this
    // is more than a write to the file.
    auto &rows = inbar_setup.absorption_rows;
    for (int r = 0; r < 4; ++r)
        for (int b = 0; b < 9; ++b)
            rows[r][b] = value(ROWS[r][b]);
    std::fprintf(cur_file, "Frequency (Hz)\t Absp. coef. of Room without barrier \t Absp. coef. of Barrier \t "
                           "Absp. coef. of Additional area-S \t Absp. coef. of Additional area-R \n");
    // Columns are written in the order of kTableRows, with the barrier (row 3) second. Two
    // decimals are kept, so 0.456 comes back as 0.46 when the table is loaded.
    for (int b = 0; b < 9; ++b)
        std::fprintf(cur_file, "%5.1f\t%8.2f\t%8.2f\t%8.2f\t%8.2f\n", oct_centre[b], rows[0][b], rows[3][b],
                     rows[1][b], rows[2][b]);
}

// A table with a missing row or field is refused whole: the panel keeps its values.
void load_from_text_INBAR() {
    // The header has to be passed before the rows are read, since read_row refuses a line that
    // starts with words.
    read_text_header(cur_file);
    // The nine rows are gathered here first, so a bad row near the end cannot leave the panel half
    // changed.
    float table[9][5];
    for (int b = 0; b < 9; ++b)
        if (!read_row(cur_file, table[b], 5)) {
            ui::message_popup("File Warning", "Row " + std::to_string(b + 1) +
                                                  " of the text table does not hold its 5 numbers: the panel "
                                                  "keeps its values.");
            return;
        }
    auto &rows = inbar_setup.absorption_rows;
    for (int b = 0; b < 9; ++b)
        for (int k = 0; k < 4; ++k) {
            // Column 0 is the frequency, which is parsed but not compared with the band, so rows
            // must come in band order. For k = 1, column 2 goes to row kTableRows[1] = 3, the
            // barrier.
            rows[kTableRows[k]][b] = table[b][k + 1];
            ui::set_value(calculator_panel, ROWS[kTableRows[k]][b], table[b][k + 1]);
        }
}

void export_to_excel_INBAR() {
    FILE *f = cur_file;
    std::fprintf(f, "Octave Band Insertion Loss\n");
    std::fprintf(f, "Center frequency (Hz)\tIL(dB)\n");
    // The losses come from the shared result array, while the absorption values further down are
    // read from the panel at this moment.
    for (int b = 0; b < 9; ++b)
        std::fprintf(f, "%7.1f\t%5.1f\n", oct_centre[b], res_oct[b]);
    std::fprintf(f, "\nAbsorption coefficient table\n");
    std::fprintf(f, "Center frequency (Hz)\tRoom without barrier\tBarrier\tAdditional area- source "
                    "side\tAdditional area- receiver side\n");
    for (int b = 0; b < 9; ++b)
        std::fprintf(f, "%7.1f\t%5.2f\t%5.2f\t%5.2f\t%5.2f\n", oct_centre[b], value(ROWS[0][b]),
                     value(ROWS[3][b]), value(ROWS[1][b]), value(ROWS[2][b]));
}

void register_inbar_files() {
    // Without an entry for calculator 6 nothing is hooked up and no error is raised. The table
    // pair must use the same slot, here 1, so that a saved table is loaded by its matching reader.
    if (CalculatorEntry *e = calculator_entry(6)) {
        e->open_section = &openfile_inbar;
        e->save_section = &savefile_inbar;
        e->save_table[1] = &save_to_text_INBAR;
        e->load_table[1] = &load_from_text_INBAR;
        e->export_body = &export_to_excel_INBAR;
    }
}
