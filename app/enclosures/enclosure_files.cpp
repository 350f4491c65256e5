// Calculator 4's project-file section, text table and spreadsheet body.
#include "app/enclosures/enclosure_panel.h"
#include "app/enclosures/enclosures.h"
#include "app/enclosures/file_lines.h"
#include "app/enclosures/panel_values.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace encl_panel;
using namespace encl_files;

namespace {

constexpr auto value = encl_values::real;
constexpr auto int_value = encl_values::integer;

// Lines 76 to 135: what the panel shows, in file order. `kind` 'i' marks integer lines.
struct PanelLine {
    int control;
    // Also decides the form in the file: 'i' is written with %d, anything else with %e.
    char kind;
};

// The one definition of this order, used by both savefile_encl and openfile_encl so that they
// cannot drift apart. It yields 2 + 5 * 9 + 8 + 5 = 60 lines. Reordering or inserting an entry
// makes existing project files load into the wrong controls.
std::vector<PanelLine> panel_lines() {
    std::vector<PanelLine> lines;
    lines.push_back({LINER, 'i'});
    lines.push_back({LINER_VALUE, 'r'});
    // Pointers to the arrays keep the length 9 in the type, which the inner loop needs; plain
    // array names would decay to int pointers.
    for (const auto *band : {&ROOM_ALPHA, &LW, &LP2, &LP2P, &LP1})
        for (int c : *band)
            lines.push_back({c, 'r'});
    for (int c : {DISTANCE, Q2, Q1, ROOM_LENGTH, ROOM_WIDTH, ROOM_HEIGHT, PARTIAL_TL, PARTIAL_FRACTION})
        lines.push_back({c, 'r'});
    for (int c : {IN_ROOM, TICK_LW, TICK_LP2, TICK_LP2P, TICK_LP1})
        lines.push_back({c, 'i'});
    return lines;
}

} // namespace

// The section as the panels show it now, so that saving without a run keeps what the
// user typed.
int savefile_encl() {
    int p = calculator_panel, q = extra_panel;
    FILE *f = cur_file;
    // The count comes from the shared state, where it is already clamped to 1 to 6; the other
    // lines come straight from the panels. These first 75 lines (3 + 6 + 54 + 9 + 3) must match
    // the read order in openfile_encl.
    std::fprintf(f, "%d\n", encl_inputs.element_count);
    std::fprintf(f, "%d\n", int_value(p, MODE));
    std::fprintf(f, "%f\n", value(p, WALL_AREA));
    for (int c : ELEMENT_AREA)
        std::fprintf(f, "%f\n", value(p, c));
    for (const auto &row : ELEMENT_ALPHA)
        for (int c : row)
            std::fprintf(f, "%f\n", value(p, c));
    for (int c : WALL_TL)
        std::fprintf(f, "%f\n", value(p, c));
    // %e keeps seven significant digits at any magnitude, where %f stops at six decimals:
    // 0.0000123456 would be cut to 0.000012.
    for (int c : {COOL_RISE, COOL_HEAT, COOL_FLOW})
        std::fprintf(f, "%e\n", value(q, c));
    for (const PanelLine &l : panel_lines()) {
        if (l.kind == 'i')
            std::fprintf(f, "%d\n", int_value(p, l.control));
        else
            std::fprintf(f, "%e\n", value(p, l.control));
    }
    return 0;
}

// Reads all 135 lines before anything changes; a short or damaged section, an element
// count outside 1 to 6 or a mode outside 1 to 5 leaves panel and state as they were.
int openfile_encl() {
    FILE *f = cur_file;
    // Works on a copy, so a failed read can simply return. Fields that the section does not hold,
    // such as the last correction, carry over from the current state.
    EnclInputs e = encl_inputs;
    if (!read_int(f, e.element_count) || e.element_count < 1 || e.element_count > 6)
        return -1;
    if (!read_int(f, e.correction_mode) || e.correction_mode < 1 || e.correction_mode > 5)
        return -1;
    if (!read_real(f, e.wall_area))
        return -1;
    for (float &v : e.element_area)
        if (!read_real(f, v))
            return -1;
    for (auto &row : e.element_alpha)
        for (float &v : row)
            if (!read_real(f, v))
                return -1;
    for (float &v : e.wall_tl)
        if (!read_real(f, v))
            return -1;
    if (!read_real(f, e.cooling_dt) || !read_real(f, e.cooling_heat) || !read_real(f, e.cooling_flow))
        return -1;
    // Takes the same list as the writer, so the remaining 60 lines are matched to controls by
    // position alone. The values wait in a buffer until the last one has been read.
    std::vector<PanelLine> lines = panel_lines();
    std::vector<float> values(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].kind == 'i') {
            int v = 0;
            if (!read_int(f, v))
                return -1;
            // Switches share the float buffer with the real values; small integers pass through
            // float unchanged and are cast back when shown.
            values[k] = static_cast<float>(as_switch(v));
        } else if (!read_real(f, values[k])) {
            return -1;
        }
    }

    // The point of no return: every line has been read, so state and panels are now updated
    // together.
    encl_inputs = e;
    int p = calculator_panel, q = extra_panel;
    int dim = e.correction_mode == 5 ? 0 : 1;
    ui::set_attr(p, ELEMENT_COUNT, ui::Attr::Dimmed, dim);
    ui::set_attr(p, ELEMENT_HEADING, ui::Attr::Dimmed, dim);
    ui::set_value(p, MODE, e.correction_mode);
    ui::set_value(p, ELEMENT_COUNT, e.element_count);
    for (int k = 0; k < 6; ++k)
        ui::set_value(p, ELEMENT_AREA[k], e.element_area[k]);
    ui::set_value(p, WALL_AREA, e.wall_area);
    for (int k = 0; k < 6; ++k)
        for (int b = 0; b < 9; ++b)
            ui::set_value(p, ELEMENT_ALPHA[k][b], e.element_alpha[k][b]);
    for (int b = 0; b < 9; ++b)
        ui::set_value(p, WALL_TL[b], e.wall_tl[b]);
    ui::set_value(q, COOL_RISE, e.cooling_dt);
    ui::set_value(q, COOL_HEAT, e.cooling_heat);
    ui::set_value(q, COOL_FLOW, e.cooling_flow);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The cast passes integer controls an int, matching the %d form in which they were saved.
        if (lines[k].kind == 'i')
            ui::set_value(p, lines[k].control, static_cast<int>(values[k]));
        else
            ui::set_value(p, lines[k].control, values[k]);
    }
    return 0;
}

void save_to_text_ENCLOSURES() {
    int p = calculator_panel;
    EnclInputs &e = encl_inputs;
    // Also brings the wall TL and the element coefficients in encl_inputs up to date with the
    // panel, since the table takes those columns from there. The remaining columns are read from
    // the panel as each row is written.
    for (int b = 0; b < 9; ++b) {
        e.wall_tl[b] = value(p, WALL_TL[b]);
        for (int k = 0; k < 6; ++k)
            e.element_alpha[k][b] = value(p, ELEMENT_ALPHA[k][b]);
    }
    std::fprintf(cur_file, "Frequency (Hz)\t Wall TL (dB) \t Building absp. coef. \t Lw (dB) \t Lp2p (dB) \t "
                           "Lp1 (dB) \t Lp2 (dB) \t Sabine absorption coef. of Element 1 \t Sabine absorption "
                           "coef. of Element 2 \t Sabine absorption coef. of Element 3 \t Sabine absorption "
                           "coef. of Element 4 \t Sabine absorption coef. of Element 5 \t Sabine absorption "
                           "coef. of Element 6 \n");
    // Thirteen columns per band, in the order load_from_text_ENCLOSURES expects. Levels are
    // rounded to one decimal and coefficients to two, so 32.46 dB comes back as 32.5 after a save
    // and a load.
    for (int b = 0; b < 9; ++b)
        std::fprintf(cur_file,
                     "%5.1f\t%5.1f\t%8.2f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%8.2f\t%8.2f\t%8.2f\t%8.2f\t%8.2f\t%8.2f\n",
                     oct_centre[b], e.wall_tl[b], value(p, ROOM_ALPHA[b]), value(p, LW[b]), value(p, LP2P[b]),
                     value(p, LP1[b]), value(p, LP2[b]), e.element_alpha[0][b], e.element_alpha[1][b],
                     e.element_alpha[2][b], e.element_alpha[3][b], e.element_alpha[4][b], e.element_alpha[5][b]);
}

// A table with a missing row or field is refused whole: the panel keeps its values.
void load_from_text_ENCLOSURES() {
    read_text_header(cur_file);
    // All nine rows are collected before the panel is touched, which is what lets a bad row 9
    // leave rows 1 to 8 without effect.
    float rows[9][13];
    for (int b = 0; b < 9; ++b)
        if (!read_row(cur_file, rows[b], 13)) {
            ui::message_popup("File Warning", "Row " + std::to_string(b + 1) +
                                                  " of the text table does not hold its 13 numbers: the "
                                                  "panel keeps its values.");
            return;
        }
    int p = calculator_panel;
    EnclInputs &e = encl_inputs;
    for (int b = 0; b < 9; ++b) {
        // Rows are assigned to bands by position; the frequency in r[0] is not compared with the
        // band. Element k sits in column 7 + k, so element 6 is r[12].
        const float *r = rows[b];
        e.wall_tl[b] = r[1];
        for (int k = 0; k < 6; ++k)
            e.element_alpha[k][b] = r[7 + k];
        ui::set_value(p, WALL_TL[b], r[1]);
        ui::set_value(p, ROOM_ALPHA[b], r[2]);
        ui::set_value(p, LW[b], r[3]);
        ui::set_value(p, LP2P[b], r[4]);
        ui::set_value(p, LP1[b], r[5]);
        ui::set_value(p, LP2[b], r[6]);
        for (int k = 0; k < 6; ++k)
            ui::set_value(p, ELEMENT_ALPHA[k][b], r[7 + k]);
    }
}

// Copies what the panel shows, correction and noise reduction included, and calculates nothing.
// Inputs edited since the last run therefore appear beside the results of that run.
void export_to_excel_ENCLOSURES() {
    int p = calculator_panel;
    std::fprintf(cur_file, "Octave Band Noise Reduction\n");
    std::fprintf(cur_file, "Center frequency (Hz)\tWall TL (dB)\tCorrection (dB)\tNR (dB)\tLw (dB)\tLp2p "
                           "(dB)\tLp1 (dB)\tLp2 (dB)\n");
    // The octave centres are every third entry of the one-third-octave list, starting at its
    // second: b = 0 takes index 1 (31.5 Hz) and b = 8 takes index 25 (8 kHz).
    for (int b = 0; b < 9; ++b)
        std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", third_centre[3 * b + 1],
                     value(p, WALL_TL[b]), value(p, CORRECTION[b]), value(p, NR[b]), value(p, LW[b]),
                     value(p, LP2P[b]), value(p, LP1[b]), value(p, LP2[b]));
}

void register_enclosure_files() {
    // If the registry has no entry for calculator 4, nothing is hooked up and no error is raised.
    if (CalculatorEntry *e = calculator_entry(4)) {
        e->open_section = &openfile_encl;
        e->save_section = &savefile_encl;
        e->save_table[1] = &save_to_text_ENCLOSURES;
        e->load_table[1] = &load_from_text_ENCLOSURES;
        e->export_body = &export_to_excel_ENCLOSURES;
    }
}
