// Calculator 5's project-file section and spreadsheet body.
#include "app/enclosures/barrier.h"
#include "app/enclosures/barrier_panel.h"
#include "app/enclosures/file_lines.h"
#include "app/enclosures/panel_values.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>

using namespace barrier_panel_ctrl;
using namespace encl_files;

namespace {

// Lines 1 to 26 (reals) and 27 to 38 (integers) of the section.
constexpr int kReals[26] = {TEMP_GRADIENT, WIND, REF_HEIGHT, R_X, R_Y, R_Z, R_GROUND, S_X, S_Y,
                            S_Z, S_GROUND, B1_X, B1_Y, B1_TOP, B1_GROUND, B2_X, B2_Y, B2_TOP,
                            B3_X, B3_Y, B3_TOP, B3_GROUND, B4_X, B4_Y, B4_TOP, EXPONENT};
constexpr int kIntegers[12] = {METHOD,     SOURCE_TYPE, WAVE_TYPE,    PROFILE_CLASS,
                               GROUND_REC, GROUND_SRC,  GROUND_BAR,   GROUND_PATHS,
                               GROUND_MODEL, BARRIER_TYPE, ISO_OPTION, ENDS};
constexpr int kUserGround = 11;

// True when the control can show `v`: a ring item of that value, or any value of a switch.
bool panel_takes(int control, int v) {
    ui::Kind kind;
    if (ui::control_kind(barrier_panel, control, kind) != ui::OK)
        return false;
    if (kind != ui::Kind::Ring && kind != ui::Kind::List)
        return kind != ui::Kind::Binary || v == 0 || v == 1;
    int n = 0;
    ui::num_items(barrier_panel, control, n);
    for (int k = 0; k < n; ++k) {
        double value = 0;
        if (ui::get_item_value(barrier_panel, control, k, value) == ui::OK && value == v)
            return true;
    }
    return false;
}

} // namespace

int savefile_barr() {
    for (int c : kReals)
        std::fprintf(cur_file, "%e\n", encl_values::real(barrier_panel, c));
    for (int c : kIntegers)
        std::fprintf(cur_file, "%d\n", encl_values::integer(barrier_panel, c));
    const BarrierRun &b = barrier_run;
    std::fprintf(cur_file, "%f\n", b.flow_res_src[kUserGround]);
    std::fprintf(cur_file, "%f\n", b.flow_res_rec[kUserGround]);
    std::fprintf(cur_file, "%f\n", b.flow_res_bar[kUserGround]);
    return 0;
}

// Reads all 41 lines before anything changes; a damaged section, a list value the panel
// does not offer or a flow resistivity not above 0 leaves panel and state as they were.
int openfile_barr() {
    float reals[26], flow[3];
    int ints[12];
    for (float &v : reals)
        if (!read_real(cur_file, v))
            return -1;
    for (int k = 0; k < 12; ++k)
        if (!read_int(cur_file, ints[k]) || !panel_takes(kIntegers[k], ints[k]))
            return -1;
    for (float &v : flow)
        if (!read_real(cur_file, v) || !(v > 0.0f))
            return -1;

    for (int k = 0; k < 26; ++k)
        ui::set_value(barrier_panel, kReals[k], reals[k]);
    for (int k = 0; k < 12; ++k)
        ui::set_value(barrier_panel, kIntegers[k], ints[k]);
    BarrierRun &b = barrier_run;
    b.flow_res_src[kUserGround] = flow[0];
    b.flow_res_rec[kUserGround] = flow[1];
    b.flow_res_bar[kUserGround] = flow[2];
    // A saved user class brings its exponent, whatever class was active before.
    if (ints[3] == 15)
        ground_table[15] = reals[25];
    return 0;
}

void export_to_excel_BARRIER() {
    FILE *f = cur_file;
    std::fprintf(f, "Octave Band Insertion Loss\n");
    std::fprintf(f, "Center frequency (Hz)\tIL(dB)\n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%7.1f\t%5.1f\n", third_centre[3 * i + 1], res_oct[i]);
    std::fprintf(f, "\n1/3 Octave Band Insertion Loss\n");
    std::fprintf(f, "Center frequency (Hz)\tIL(dB)\n");
    for (int i = 0; i < 27; ++i)
        std::fprintf(f, "%7.1f\t%5.1f\n", third_centre[i], res_third[i]);
}

void register_barrier_files() {
    if (CalculatorEntry *e = calculator_entry(5)) {
        e->open_section = &openfile_barr;
        e->save_section = &savefile_barr;
        e->export_body = &export_to_excel_BARRIER;
    }
}
