// Calculator 66: the velocity a machine will cause at a new position.
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/core/input_check.h"
#include "app/shell/shell.h"
#include "app/vibration/core/move_core.h"
#include "app/vibration/vib_io.h"
#include "app/vibration/vib_panels.h"
#include "app/vibration/vibration.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace move_panel;
using vib_io::real;

// Element 0 belongs to no row, so 101 floats hold rows 1 to 100. Row i goes with move_freq[i], and
// move_v2[i] is computed from that frequency and the other four columns; whoever changes one of
// them must recompute it.
float move_v1[101] = {}, move_v2[101] = {}, move_vn[101] = {}, move_z12[101] = {}, move_zn1[101] = {};
int move_count = 100;
// Becomes true once a load has accepted at least one row. From then on vib_move_default_table
// returns at once, so committing new one-frequency inputs cannot overwrite the loaded rows.
bool move_table_loaded = false;

namespace {

int Export_vib_move_v2(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        save_to_text(1);
    return 0;
}

// Answers a left click where Export_vib_move_v2 answers a commit; both start the same save.
int Export_vib_move_v2_text(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        save_to_text(1);
    return 0;
}

int No_vib_m(int, int, int event, void *, int, int) {
    // Zeroes just the two displayed frequencies. The rows, move_count and move_table_loaded stay
    // as they are, and the next load that accepts a row writes both displays again.
    if (event == ui::EVENT_COMMIT) {
        ui::set_value(calculator_panel, F_FIRST, 0.0f);
        ui::set_value(calculator_panel, F_LAST, 0.0f);
    }
    return 0;
}

// One row of five numbers separated by blanks; false when it is short or holds anything
// that is not a finite number.
bool read_row(float v[5]) {
    char line[512];
    // Without an open stream the row counts as unreadable, so a load ends with no accepted row and
    // leaves the table alone.
    if (!cur_file || !std::fgets(line, sizeof line, cur_file))
        return false;
    char *p = line;
    for (int c = 0; c < 5; ++c) {
        char *end = nullptr;
        float x = std::strtof(p, &end);
        // strtof skips leading blanks and leaves end at p when it finds no number. For "50 1 2 3"
        // the fifth pass meets just the line end and the row is refused; "50,1,2,3,4" fails on the
        // second pass at the comma.
        if (end == p || !std::isfinite(x))
            return false;
        v[c] = x;
        p = end;
    }
    return true;
}

} // namespace

// Drops the bool, because on_commit accepts only a function that takes and returns nothing.
void vib_move_freq() {
    vib_move_freq_shown();
}

bool vib_move_freq_shown() {
    int p = calculator_panel;
    float f = real(p, F), v1 = real(p, V1), vn = real(p, VN), c = real(p, Z12), d = real(p, ZN1);
    using namespace input_check;
    std::string why = first_refusal({positive(f, "The frequency", " Hz"),
                                     positive(v1, "The velocity v1 at the present position", " mm/s"),
                                     positive(vn, "The velocity vN at the new position", " mm/s"),
                                     not_negative(c, "The impedance ratio Z1/Z2"),
                                     not_negative(d, "The impedance ratio ZN/Z1")});
    // Evaluated even when an input was refused; why is already filled then, and v2 goes unused.
    float v2 = move_core::machine_move(f, v1, vn, c, d);
    // An empty why means that v1 passed the positive check, so the division for e below is
    // defined.
    if (why.empty() && !std::isfinite(v2)) {
        // Each input is possible, but together they leave the formula without a value.
        double e = static_cast<double>(vn) / v1;
        // For example v1 = 1, vN = 2, Z1/Z2 = 1 and ZN/Z1 = 1 give e = 2 and a denominator of (2 -
        // 1) - 1 (2 * 1 - 1) = 0.
        why = "v2 has no value for these inputs: with e = vN/v1 = " + number(e) + ", c = Z1/Z2 = " + number(c) +
              " and d = ZN/Z1 = " + number(d) + " the denominator (e - 1) - c (e d - 1) of the formula is 0.";
    }
    if (!why.empty()) {
        vib_io::unreasonable(why.c_str());
        vib_io::dim(p, V2, true);
        return false;
    }
    vib_io::result(p, V2, v2);
    return true;
}

void vib_move_default_table() {
    if (move_table_loaded)
        return;
    int p = calculator_panel;
    float v1 = real(p, V1), vn = real(p, VN), c = real(p, Z12), d = real(p, ZN1);
    // At least 1, not 0 as in the plot and the export, because move_freq[n] is shown below as the
    // last frequency.
    int n = move_count < 1 ? 1 : move_count > 100 ? 100 : move_count;
    for (int i = 1; i <= n; ++i) {
        move_v1[i] = v1;
        move_vn[i] = vn;
        move_z12[i] = c;
        move_zn1[i] = d;
        // The inputs are not checked here. A v2 without a finite value stays in its row, and
        // record_curve leaves that point out of the plot.
        move_v2[i] = move_core::machine_move(move_freq[i], v1, vn, c, d);
    }
    ui::set_value(p, F_FIRST, move_freq[1]);
    ui::set_value(p, F_LAST, move_freq[n]);
}

void vib_move_plot() {
    int p = calculator_panel;
    static const char *const kTitles[6] = {"", "v1 (mm/s)", "v2 (mm/s)", "vN (mm/s)", "Z1/Z2", "ZN/Z1"};
    // Entry 0 is a null filler so that the control's values 1 to 5 index directly; the range check
    // below must stay ahead of the + 1 on the pointer.
    const float *const kColumns[6] = {nullptr, move_v1, move_v2, move_vn, move_z12, move_zn1};
    int column = vib_io::integer(p, COLUMN);
    int n = move_count < 0 ? 0 : move_count > 100 ? 100 : move_count;
    if (column >= 1 && column <= 5) {
        // Row 1 first: the arrays are indexed from 1. The curve is not one of the kept
        // vibration curves.
        vib_io::record_curve(p, GRAPH, move_freq + 1, kColumns[column] + 1, n, false);
        ui::set_axis_name(p, GRAPH, ui::Axis::Y, kTitles[column]);
    }
    ui::set_axis_log(p, GRAPH, ui::Axis::X, vib_io::integer(p, LOG_AXIS) == 1);
}

void save_to_text_VIB_MOVE() {
    std::fprintf(cur_file, "Frequency (Hz)\t v2 (mm/s) \n");
    int n = move_count < 0 ? 0 : move_count > 100 ? 100 : move_count;
    // A row of 63 Hz and 1.5 mm/s is written as "   63.00", a tab and " 1.500e+00".
    for (int i = 1; i <= n; ++i)
        std::fprintf(cur_file, "%8.2f\t%10.3e\n", move_freq[i], move_v2[i]);
}

void load_from_text_VIB_MOVE() {
    int p = calculator_panel;
    int wanted = vib_io::integer(p, COUNT);
    if (wanted < 1)
        wanted = 1;
    if (wanted > 100)
        wanted = 100;
    // Rows are collected here first, so a load that fails on its first line leaves the global
    // table untouched.
    float rows[101][5] = {};
    int accepted = 0;
    bool complete = true;
    float previous = 0;
    for (int i = 1; i <= wanted; ++i) {
        // Equal frequencies pass; a smaller one ends the reading. With previous starting at 0, a
        // negative first frequency is refused too. Frequencies 50, 63, 40 with a count of 5 leave
        // two accepted rows.
        if (!read_row(rows[i]) || rows[i][0] < previous) {
            complete = false;
            break;
        }
        previous = rows[i][0];
        accepted = i;
    }
    if (accepted == 0) {
        ui::message_popup("File Warning", ("No row of " + vib_io::table_name() +
                                           " could be read, the table is kept as it was")
                                              .c_str());
        return;
    }
    for (int i = 1; i <= accepted; ++i) {
        move_freq[i] = rows[i][0];
        move_v1[i] = rows[i][1];
        move_vn[i] = rows[i][2];
        move_z12[i] = rows[i][3];
        move_zn1[i] = rows[i][4];
        move_v2[i] = move_core::machine_move(move_freq[i], move_v1[i], move_vn[i], move_z12[i], move_zn1[i]);
    }
    // Rows above accepted may still hold older values; this count is what keeps the plot and the
    // export from reaching them.
    move_count = accepted;
    move_table_loaded = true;
    // The control takes the accepted number, so after a shortened load it no longer shows the
    // count that was asked for.
    ui::set_value(p, COUNT, accepted);
    ui::set_value(p, F_FIRST, move_freq[1]);
    ui::set_value(p, F_LAST, move_freq[accepted]);
    if (!complete) {
        std::string text = "The frequency in a line is smaller than in the previous line or the number of data "
                           "does not match the number specified (" +
                           std::to_string(accepted) + (accepted == 1 ? " row" : " rows") + " accepted)";
        ui::message_popup("Warning", text.c_str());
    }
}

void register_vibration_move() {
    ui::register_ctrl_callback("Vib_move_f", vib_io::on_commit<vib_move_freq>);
    ui::register_ctrl_callback("Vibf_move_plot", vib_io::on_commit<vib_move_plot>);
    ui::register_ctrl_callback("Export_vib_move_v2", Export_vib_move_v2);
    ui::register_ctrl_callback("Export_vib_move_v2_text", Export_vib_move_v2_text);
    ui::register_ctrl_callback("No_vib_m", No_vib_m);
}
