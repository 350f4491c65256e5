// Project-file sections of calculators 51 and 58 and the spreadsheet body of 51.
#include "app/reactive/impedance.h"
#include "app/reactive/reactive_common.h"
#include "app/reactive/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>

using namespace reactive;

namespace {

// The order of these entries is the order of the section's lines, and other code picks values out
// by index, so an entry added, moved or dropped changes both the file layout and kSolvedLine. Each
// entry keeps the address of a panel handle, not the handle itself.
std::vector<SectionLine> impedance_lines() {
    std::vector<SectionLine> s;
    auto add = [&](int* p, std::initializer_list<int> controls, bool integer) {
        for (int c : controls) s.push_back({p, c, integer});
    };
    int* M = &calculator_panel;
    int* T = &sub_panel_1;
    int* Q = &sub_panel_2;
    int* V = &sub_panel_3;
    int* H = &sub_panel_4;
    int* P = &sub_panel_5;
    int* R = &extra_panel;
    add(M, {30, 31}, true);
    add(M, {25, 15, 26, 27, 28}, false);
    add(T, {18, 22, 20, 21, 19}, true);
    add(T, {6, 5, 16, 11, 8, 7, 15, 14, 9, 13, 4}, false);
    add(V, {21, 24}, true);
    add(H, {8}, false);
    add(V, {20, 18, 5, 3, 17, 8, 14, 16, 13, 12, 10, 11}, false);
    add(H, {23, 27}, true);
    // Control 18 is listed twice and takes two lines; both count towards the index of the solved
    // quantity.
    add(H, {18, 15, 14, 18, 19, 16, 17, 13, 9, 11}, false);
    add(H, {26, 25, 24, 20}, true);
    add(H, {10}, false);
    // No field holds this value: savefile_reactive_z works it out from the radios and hands it to
    // write_section separately.
    add(H, {0}, true);  // the solved quantity
    add(H, {12}, false);
    add(H, {30, 29, 28}, true);
    add(Q, {20, 18}, true);
    add(Q, {13, 12, 11, 10, 9, 19, 8}, false);
    add(P, {21}, true);
    add(P, {14, 9, 13, 16, 11, 10, 3, 15, 12, 6}, false);
    add(P, {20, 22}, true);
    add(R, {6, 5}, false);
    return s;
}

// Zero-based index of the control 0 entry: the groups before it hold 2+5+5+11+2+1+12+2+10+4+1 = 55
// entries.
constexpr size_t kSolvedLine = 55;  // line 56

// Seventeen real values come first, then five integer switches; the same list serves saving and
// opening, so both keep one order.
std::vector<SectionLine> ductmodal_lines() {
    std::vector<SectionLine> s;
    for (int c : {39, 38, 37, 56, 78, 59, 45, 36, 35, 46, 34, 25, 26, 32, 33, 27, 12})
        s.push_back({&calculator_panel, c, false});
    for (int c : {31, 30, 29, 28, 111}) s.push_back({&calculator_panel, c, true});
    return s;
}

}  // namespace

int savefile_reactive_z() {
    // The mode comes from the radios as they stand on the panel, not from helm_select; 0 is the
    // result when none is on.
    int solved = helmholtz_radio_select(sub_panel_4, 0);
    write_section(impedance_lines(), {solved});
    return 0;
}

int openfile_reactive_z() {
    std::vector<SectionLine> lines = impedance_lines();
    std::vector<double> v;
    // Everything is read and checked before apply_section runs, so a section refused here leaves
    // the fields and switches as they were.
    if (!read_section(lines, v)) return -1;
    int solved = static_cast<int>(v[kSolvedLine]);
    if (solved < 1 || solved > 4) return -1;
    apply_section(lines, v);
    // These calls read switches that apply_section has just restored, so they have to follow it.
    tube_section_state(sub_panel_1, read_i(sub_panel_1, 18) == 1);
    tube_is_circular = read_i(sub_panel_1, 18) == 1 ? 1 : 0;
    // Control 22 is not among the saved lines; it is the counterpart of 23 and is switched on when
    // 23 comes back off.
    if (read_i(sub_panel_4, 23) == 0) ui::set_value(sub_panel_4, 22, 1);
    helm_select = solved;
    helmholtz_select_state(sub_panel_4, solved);
    plate_hole_state(sub_panel_5, read_i(sub_panel_5, 21) == 1);
    return 0;
}

int savefile_ductmodal() {
    write_section(ductmodal_lines());
    return 0;
}

int openfile_ductmodal() {
    std::vector<SectionLine> lines = ductmodal_lines();
    std::vector<double> v;
    if (!read_section(lines, v)) return -1;
    apply_section(lines, v);
    return 0;
}

void export_to_excel_REACTIVE_Z() {
    const ZArrays& z = z_result();
    std::fprintf(cur_file, "\n 1/3 Octave Band Acoustic Impedance \n");
    std::fprintf(cur_file, "Center frequency (Hz)\tReal part\tImag. part\tAbsolute Value\n");
    // One tab-separated row for each of the 27 third-octave bands, under the four headings above;
    // cur_file has to be open already.
    for (int i = 0; i < 27; ++i)
        std::fprintf(cur_file, "%7.1f\t%e\t%e\t%e\n", third_centre[i], z.re_third[i], z.im_third[i], z.abs_third[i]);
}

void register_reactive_impedance_files() {
    if (CalculatorEntry* e = calculator_entry(51)) {
        e->open_section = &openfile_reactive_z;
        e->save_section = &savefile_reactive_z;
        e->export_body = &export_to_excel_REACTIVE_Z;
        // The quality-factor switches and wanted Q of the side branches, the quarter-wave
        // tube's distributed reactance, and the narrow band of the zoom window (its lowest
        // and highest frequency), which the curve there is computed on.
        e->extra_inputs = {{99, 16}, {99, 6}, {99, 15}, {100, 15}, {100, 6}, {101, 21}, {101, 6}, {133, 4}, {133, 3}};
    }
    // This entry gets no spreadsheet body, only the two section handlers.
    if (CalculatorEntry* e = calculator_entry(58)) {
        e->open_section = &openfile_ductmodal;
        e->save_section = &savefile_ductmodal;
    }
}
