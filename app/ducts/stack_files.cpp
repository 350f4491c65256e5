// Calculator 55's project-file section (65 lines), text table and spreadsheet body.
#include "app/ducts/ducts.h"
#include "app/ducts/panel_io.h"
#include "app/ducts/stack_panel.h"

#include "app/partitions/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>
#include <vector>

using namespace stack_panel;

namespace {

// The 62 reals of the section, in order; the three integers (72, 73, 71) follow.
std::vector<int> real_controls() {
    // This order is the file format for both saving and opening: 8 geometry values, 5 times 9
    // octave values and 9 trailing ones make 62. Moving an entry would load existing project files
    // into the wrong controls.
    std::vector<int> c = {L_OUTLET, L_ADDED, R_STACK, R_OUTLET, D_STACK, D_OUTLET, ANGLE_STACK, ANGLE_OUTLET};
    // q + 9 stops short of index 9, the extra-frequency control; those five follow in the next
    // insert, in a different order.
    for (const int *q : {IL, SOURCE, AE, AES, AEM})
        c.insert(c.end(), q, q + 9);
    c.insert(c.end(), {R_MEAS, ANGLE_MEAS, AE[9], AES[9], AEM[9], IL[9], SOURCE[9], F_EXTRA, F_EXTRA_2});
    return c;
}

} // namespace

// The %e format keeps seven significant digits, so 1234.5678 is stored as 1.234568e+03.
int savefile_stack() {
    int p = calculator_panel;
    for (int c : real_controls())
        std::fprintf(cur_file, "%e\n", ducts_io::real(p, c));
    // openfile_stack reads these three in the same order, and each has its own allowed range
    // there.
    for (int c : {MODE, SELECTOR, SOURCE_KIND})
        std::fprintf(cur_file, "%d\n", ducts_io::integer(p, c));
    return 0;
}

// All 65 lines are read and checked first: finite reals, source-input mode 0 or 2, graph
// selector 0 to 8 (so a stale result is never plotted), directivity source 0 or 1.
int openfile_stack() {
    std::vector<int> controls = real_controls();
    std::vector<float> v(controls.size());
    for (float &x : v)
        if (!section_io::read_real(cur_file, x))
            return -1;
    int mode = 0, selector = 0, source = 0;
    // The || chain reads one line per call in file order and stops at the first failure. Mode 1
    // lies inside the range 0 to 2 and so needs its own test.
    if (!section_io::read_int(cur_file, mode, 0, 2) || mode == 1 || !section_io::read_int(cur_file, selector, 0, 8) ||
        !section_io::read_int(cur_file, source, 0, 1))
        return -1;
    int p = calculator_panel;
    // Reached only once the whole section has passed, so a failed open leaves the panel untouched.
    // The function makes no call to stack() itself.
    for (std::size_t i = 0; i < controls.size(); ++i)
        ui::set_value(p, controls[i], v[i]);
    ui::set_value(p, MODE, mode);
    ui::set_value(p, SELECTOR, selector);
    ui::set_value(p, SOURCE_KIND, source);
    return 0;
}

// Values are written with one decimal, so 12.34 comes back from the table as 12.3. The extra
// frequency is left out.
void save_to_text_STACK() {
    int p = calculator_panel;
    std::fputs("Frequency (Hz)\t IL (dB) \t Ae (dB)\t Aes (dB)\t PWL/SPLr (dB)\t Aem (dB) \t  \n", cur_file);
    for (int k = 0; k < 9; ++k)
        std::fprintf(cur_file, "%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", oct_centre[k], ducts_io::real(p, IL[k]),
                     ducts_io::real(p, AE[k]), ducts_io::real(p, AES[k]), ducts_io::real(p, SOURCE[k]),
                     ducts_io::real(p, AEM[k]));
}

// Nine rows of six numbers (the frequency column is not used); a row that does not hold
// them stops the load with a message and changes nothing.
void load_from_text_STACK() {
    // The heading line has to be consumed first, or it would be taken for the row of 31.5 Hz.
    read_text_header(cur_file);
    float rows[9][6];
    for (int k = 0; k < 9; ++k) {
        int got = 0;
        if (!ducts_io::read_table_row(cur_file, rows[k], 6, got) || got < 6) {
            ui::message_popup("File Warning", "Row " + std::to_string(k + 1) +
                                                  " of the text table does not hold its 6 numbers: the panel keeps "
                                                  "its values.");
            return;
        }
    }
    int p = calculator_panel;
    // Rows are matched by position, not by frequency: the first always goes to 31.5 Hz. Columns 1
    // to 5 follow the order that save_to_text_STACK writes.
    for (int k = 0; k < 9; ++k) {
        ui::set_value(p, IL[k], rows[k][1]);
        ui::set_value(p, AE[k], rows[k][2]);
        ui::set_value(p, AES[k], rows[k][3]);
        ui::set_value(p, SOURCE[k], rows[k][4]);
        ui::set_value(p, AEM[k], rows[k][5]);
    }
}

// Takes its numbers from stack_results, not from the panel, so a field changed since the last
// successful run does not show here. The headings must keep the row order set in stack().
void export_to_excel_STACK() {
    std::fputs("\nOctave Band Exhaust Stack Noise\n", cur_file);
    std::fputs("Center frequency (Hz)\tInsertion loss of stack\tExcess attenuation effects without stack for "
               "observer\tExcess attenuation effects with stack for observer\tDirectivity of outlet without "
               "stack\tDirectivity of outlet with stack\tNoise reduction due to stack\tSound power radiated by the "
               "duct outlet without stack \tExcess attenuation without stack for the PWL measurement point\t "
               "Observed SPL at distance r from the exhaust stack exit\n",
               cur_file);
    for (int k = 0; k < 9; ++k) {
        std::fprintf(cur_file, "%7.1f", oct_centre[k]);
        for (int q = 0; q < 9; ++q)
            std::fprintf(cur_file, "\t%5.1f", stack_results[q][k]);
        std::fputs("\n", cur_file);
    }
}

void register_stack_files() {
    // Without an entry 55 nothing is attached. Saving and loading the text table share index 1, so
    // the two handlers must stay a matching pair.
    if (CalculatorEntry *e = calculator_entry(55)) {
        e->open_section = &openfile_stack;
        e->save_section = &savefile_stack;
        e->save_table[1] = &save_to_text_STACK;
        e->load_table[1] = &load_from_text_STACK;
        e->export_body = &export_to_excel_STACK;
    }
}
