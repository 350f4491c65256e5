#include "app/rooms/rooms_common.h"

#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace rooms {

float read_f(int panel, int control) { return ui::float_value(panel, control); }

int read_i(int panel, int control) { return ui::int_value(panel, control); }

void dim(int panel, int control, bool dimmed) { ui::set_attr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0); }

namespace {
// The results dimmed because they had no value: the next value shows them again, while a
// control dimmed for another reason (an input the chosen case does not use) stays dimmed.
std::set<std::pair<int, int>> g_without_value;
}  // namespace

std::string label_of(int panel, int control) {
    std::string t;
    ui::get_attr(panel, control, ui::Attr::Label, t);
    if (t.size() > 1 && std::isupper(static_cast<unsigned char>(t[0])) && std::islower(static_cast<unsigned char>(t[1])))
        t[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
    return t;
}

std::string fits_field(int panel, int typed, int field, double v) {
    double lo = -3.0e38, hi = 3.0e38;
    ui::get_attr(panel, field, ui::Attr::MinValue, lo);
    ui::get_attr(panel, field, ui::Attr::MaxValue, hi);
    if (std::isfinite(v) && v >= lo && v <= hi) return "";
    return "The " + label_of(panel, typed) + " of " + input_check::number(read_f(panel, typed)) +
           " gives a value of the " + label_of(panel, field) + " outside the range of its field, " +
           input_check::number(lo) + " to " + input_check::number(hi) + ".";
}

void show_none(int panel, int control) {
    // A result alone holds no number; one that is also an input keeps the number it held.
    int mode = 0;
    ui::get_attr(panel, control, ui::Attr::CtrlMode, mode);
    if (mode != 1) ui::set_value(panel, control, std::numeric_limits<double>::quiet_NaN());
    dim(panel, control, true);
    g_without_value.insert({panel, control});
}

void show(int panel, int control, double v) {
    // Single precision is what the field keeps: a value beyond it has no value there either.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
        show_none(panel, control);
        return;
    }
    ui::set_value(panel, control, v);
    if (g_without_value.erase({panel, control}) > 0) dim(panel, control, false);
}

void record_octave_curve(int panel, int graph, const float y[9]) {
    history_replace_newest(panel, graph);
    if (history_full()) return;
    int r = history_row();
    history_plot(panel, graph, oct_index_x, y, 9);
    for (int j = 0; j < 9; ++j) figure_history.hist_oct[r][j] = y[j];
    history_close_row();
}

void record_third_curve(int panel, int graph, const float row[27], const float y[27]) {
    history_replace_newest(panel, graph);
    if (history_full()) return;
    int r = history_row();
    history_plot(panel, graph, band_index_x, y, 27);
    for (int k = 0; k < 27; ++k) figure_history.hist_third[r][k] = row[k];
    history_close_row();
}

void rebuild_list(int panel, int control, const Item* items, int n) {
    double old = 0;
    ui::get_value(panel, control, old);
    ui::clear_items(panel, control);
    int keep = 0;
    for (int i = 0; i < n; ++i) {
        ui::insert_item(panel, control, -1, items[i].label, items[i].value);
        if (items[i].value == old) keep = i;
    }
    ui::set_index(panel, control, keep);
}

}  // namespace rooms
