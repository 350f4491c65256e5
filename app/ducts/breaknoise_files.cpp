// Calculator 57's project-file section (34 lines), text table and spreadsheet body.
#include "app/ducts/break_panel.h"
#include "app/ducts/ducts.h"
#include "app/ducts/panel_io.h"

#include "app/partitions/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>
#include <vector>

using namespace break_panel;

namespace {

// Line 6 is the attenuation switch, every other line a real.
std::vector<int> section_controls() {
    // The order here is the file format: five reals, the switch, nine attenuations plus the extra
    // one, nine inside and nine outside levels, 6 + 10 + 18 = 34 lines. Saving and opening both
    // walk this list, so inserting or moving an entry makes existing files load into the wrong
    // controls.
    std::vector<int> c = {C, LENGTH, MASS, SIDE_A, SIDE_B, ATT_SWITCH};
    c.insert(c.end(), std::begin(ATTENUATION), std::end(ATTENUATION));
    c.push_back(ATT_X);
    c.insert(c.end(), std::begin(LW_INSIDE), std::end(LW_INSIDE));
    c.insert(c.end(), std::begin(LW_OUTSIDE), std::end(LW_OUTSIDE));
    return c;
}

} // namespace

int savefile_breaknoise() {
    int p = calculator_panel;
    // Values come straight from the panel, whether or not they have been calculated. A real such
    // as 0.3 is written as 3.000000e-01.
    for (int c : section_controls()) {
        if (c == ATT_SWITCH)
            std::fprintf(cur_file, "%d\n", ducts_io::integer(p, c));
        else
            std::fprintf(cur_file, "%e\n", ducts_io::real(p, c));
    }
    return 0;
}

// Works in two passes: all lines are read into v first, and the panel is set after the last one
// succeeded. A failure returns -1 with the panel unchanged.
int openfile_breaknoise() {
    std::vector<int> controls = section_controls();
    std::vector<float> v(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == ATT_SWITCH) {
            int x = 0;
            if (!section_io::read_int(cur_file, x, 0, 1))
                return -1;
            // The switch travels in the same float vector as the reals; small integers survive the
            // conversion both ways exactly.
            v[i] = static_cast<float>(x);
        } else if (!section_io::read_real(cur_file, v[i])) {
            return -1;
        }
    }
    int p = calculator_panel;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The cast hands the switch control an integer, while the others get a float.
        if (controls[i] == ATT_SWITCH)
            ui::set_value(p, controls[i], static_cast<int>(v[i]));
        else
            ui::set_value(p, controls[i], v[i]);
    }
    return 0;
}

// Writes the nine octaves with one decimal, so an attenuation of 0.12 appears as 0.1. The extra
// frequencies and the duct data are not part of the table.
void save_to_text_BREAKNOISE() {
    int p = calculator_panel;
    std::fputs("Frequency (Hz)\t Delta (dB) \t Lwi (dB)\t Lwo (dB) \n", cur_file);
    for (int k = 0; k < 9; ++k)
        std::fprintf(cur_file, "%5.1f\t%5.1f\t%5.1f\t%5.1f\n", oct_centre[k], ducts_io::real(p, ATTENUATION[k]),
                     ducts_io::real(p, LW_INSIDE[k]), ducts_io::real(p, LW_OUTSIDE[k]));
}

// Nine rows of frequency (not used), attenuation, Lwi and Lwo; a table that does not hold
// them stops the load with a message and changes nothing.
void load_from_text_BREAKNOISE() {
    read_text_header(cur_file);
    float rows[9][4];
    // Rows are collected before any control is set, so a bad ninth row can't leave eight new ones
    // on the panel.
    for (int k = 0; k < 9; ++k) {
        int got = 0;
        if (!ducts_io::read_table_row(cur_file, rows[k], 4, got) || got < 4) {
            ui::message_popup("File Warning", "Row " + std::to_string(k + 1) +
                                                  " of the text table does not hold its 4 numbers: the panel keeps "
                                                  "its values.");
            return;
        }
    }
    // The position of a row decides its band, whatever frequency it states: the third row goes to
    // 125 Hz. No calculation is started here, so the results stay those of the last run.
    int p = calculator_panel;
    for (int k = 0; k < 9; ++k) {
        ui::set_value(p, ATTENUATION[k], rows[k][1]);
        ui::set_value(p, LW_INSIDE[k], rows[k][2]);
        ui::set_value(p, LW_OUTSIDE[k], rows[k][3]);
    }
}

// Takes its numbers from break_results instead of the panel, so inputs edited since the last
// accepted calculation don't show up in the export.
void export_to_excel_BREAKNOISE() {
    const BreakResults &r = break_results;
    std::fputs("\nOctave Band Break Out Noise \n", cur_file);
    std::fputs("Center frequency (Hz)\tDuct break-out inside sound power\tDuct break-out outside sound "
               "power\tCorrection factor C\tTLout-Transmission loss of the duct\n",
               cur_file);
    for (int k = 0; k < 9; ++k)
        std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", oct_centre[k], r.bo_inside_lw[k],
                     r.bo_outside_lw[k], r.bo_correction[k], r.tl_out[k]);
    // The break-in block has no correction column, and its inside level is the computed one,
    // whereas in the break-out block the inside level is the input.
    std::fputs("\nOctave Band Break In Noise \n", cur_file);
    std::fputs("Center frequency (Hz)\tDuct break-in inside sound power\tDuct break-in outside sound "
               "power\tTLin-Duct transmission loss for sound radiated into the duct\n",
               cur_file);
    for (int k = 0; k < 9; ++k)
        std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\t%5.1f\n", oct_centre[k], r.bi_inside_lw[k], r.bi_outside_lw[k],
                     r.tl_in[k]);
}

void register_breaknoise_files() {
    // Without an entry for the calculator nothing is hooked up.
    if (CalculatorEntry *e = calculator_entry(57)) {
        e->open_section = &openfile_breaknoise;
        e->save_section = &savefile_breaknoise;
        // Saving and loading the text table use the same index, so both act on the same table of
        // the calculator.
        e->save_table[1] = &save_to_text_BREAKNOISE;
        e->load_table[1] = &load_from_text_BREAKNOISE;
        e->export_body = &export_to_excel_BREAKNOISE;
        // The extra frequencies with their levels, and what the graph shows.
        e->extra_inputs = {{15, F_OUT}, {15, LWI_OUT_X}, {15, F_IN}, {15, LWO_IN_X}, {15, GRAPH_CHOICE}};
    }
}
