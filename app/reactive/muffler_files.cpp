// Project-file section and spreadsheet body of calculator 52.
#include "app/reactive/muffler.h"
#include "app/reactive/reactive_common.h"
#include "app/reactive/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <string>

using namespace reactive;

namespace {

// The order of these entries is the file format: saving writes one value per entry and opening
// reads them back by position, with no labels, so moving, adding or dropping an entry shifts the
// meaning of the lines after it. Each entry keeps the address of a panel slot, not the handle in
// it, so the handle is looked up when the value is used.
std::vector<SectionLine> muffler_lines() {
    std::vector<SectionLine> s;
    auto add = [&](int* p, std::initializer_list<int> controls, bool integer) {
        for (int c : controls) s.push_back({p, c, integer});
    };
    int* M = &calculator_panel;
    int* H = &sub_panel_2;
    int* Q = &sub_panel_3;
    int* V = &sub_panel_4;
    int* L = &sub_panel_5;
    int* E = &sub_panel_6;
    int* R = &extra_panel;
    add(M, {32, 55, 54, 53, 52}, true);
    add(E, {6, 2, 5, 13, 14}, false);
    add(E, {4, 3}, true);
    add(M, {33}, true);
    add(M, {46, 15, 47, 48, 49}, false);
    add(M, {59, 58, 57, 56, 51}, true);
    add(M, {45, 35, 28, 25, 44, 36, 30, 40, 31, 27, 26, 43, 34, 29}, false);
    add(H, {5}, false);
    add(H, {20}, true);
    add(H, {13, 3, 2, 14, 8, 12, 17, 9, 10, 6}, false);
    add(H, {21, 19, 18, 16, 15}, true);
    add(H, {11}, false);
    add(H, {30, 29, 28, 27}, true);
    add(Q, {4, 10, 8, 5, 2, 9, 6}, false);
    add(Q, {13, 12}, true);
    add(V, {4, 2, 6}, false);
    add(V, {15, 14}, true);
    add(V, {9, 5, 13, 11, 8, 7}, false);
    add(V, {16}, true);
    add(L, {4, 10, 9, 7, 14, 5, 6}, false);
    add(L, {15, 16}, true);
    add(L, {2}, false);
    add(R, {6, 5}, false);
    return s;
}

// Counted from 0: the first five controls take 0 to 4, the next five 5 to 9, and {4, 3} on
// sub_panel_6 takes 10 and 11, so this is control 3. An entry put in ahead of it needs a new
// number here.
constexpr size_t kStrokesLine = 11;  // line 12

}  // namespace

int savefile_reactive_tl() {
    write_section(muffler_lines());
    return 0;
}

// The file stores the radios but not the mode variables, so the modes are read back from the
// controls once apply_section has set them. A failed read returns -1 before any control or mode
// has changed.
int openfile_reactive_tl() {
    std::vector<SectionLine> lines = muffler_lines();
    std::vector<double> v;
    // The strokes ring holds 2 and 4: any other stored count is two strokes.
    if (!read_section_lenient(lines, v, {kStrokesLine})) return -1;
    // Must come before apply_section, so that the ring is given a value it holds: a stored 3
    // becomes 2.
    if (v[kStrokesLine] != 4) v[kStrokesLine] = 2;
    apply_section(lines, v);
    duct_section_state(read_i(calculator_panel, 51) == 1);
    circular_duct = read_i(calculator_panel, 51) == 1 ? 1 : 0;
    helm_tl_mode = helmholtz_tl_radio_mode(sub_panel_2, helm_tl_mode);
    helmholtz_tl_mode_state(sub_panel_2, helm_tl_mode);
    qtube_tl_mode = read_i(sub_panel_3, 12) == 1 ? 1 : 2;
    qtube_tl_mode_state(sub_panel_3, qtube_tl_mode);
    chamber_mode = read_i(sub_panel_4, 14) == 1 ? 1 : 0;
    chamber_mode_state(sub_panel_4, chamber_mode == 1);
    lp_mode_state(sub_panel_5, read_i(sub_panel_5, 16) == 1);
    return 0;
}

void export_to_excel_REACTIVE_TL() {
    std::string caption;
    ui::get_value(calculator_panel, 88, caption);
    bool tl = caption == "Octave Band Transmission Loss";
    const char* loss = tl ? "Transmission Loss" : "Insertion Loss";
    static const float oct[9] = {4, 8, 16, 31.5f, 63, 125, 250, 500, 1000};
    std::fprintf(cur_file, "\nOctave Band %s \n", loss);
    std::fprintf(cur_file, "Center frequency (Hz)\tOctave Band %s (dB)\n", loss);
    // Nothing is recomputed here: the figures are whatever res_oct and loss_third hold at the time
    // of the export.
    for (int o = 0; o < 9; ++o) std::fprintf(cur_file, "%7.1f\t%5.1f\n", oct[o], res_oct[o]);
    std::fprintf(cur_file, "\n 1/3 Octave Band %s \n", loss);
    std::fprintf(cur_file, "Center frequency (Hz)\t1/3 Octave Band %s (dB)\n", loss);
    for (int b = 0; b < 27; ++b) std::fprintf(cur_file, "%7.1f\t%5.1f\n", reactive_third_centre[b], loss_third[b]);
}

void register_reactive_muffler_files() {
    if (CalculatorEntry* e = calculator_entry(52)) {
        e->open_section = &openfile_reactive_tl;
        e->save_section = &savefile_reactive_tl;
        e->export_body = &export_to_excel_REACTIVE_TL;
        // The quarter-wave tube's distributed reactance and its TL or IL switch.
        e->extra_inputs = {{94, 15}, {94, 16}};
    }
}
