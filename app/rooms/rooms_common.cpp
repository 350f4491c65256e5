#include "app/rooms/rooms_common.h"

#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/field_range.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace rooms {

float read_f(int panel, int control) { return ui::float_value(panel, control); }

int read_i(int panel, int control) { return ui::int_value(panel, control); }

void dim(int panel, int control, bool dimmed) { ui::set_attr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0); }

void show_computed(int panel, int control, bool computed) {
    ui::set_attr(panel, control, ui::Attr::TextColor, computed ? ui::BLUE : ui::BLACK);
}

namespace {
// The results dimmed because they had no value: the next value shows them again, while a
// control dimmed for another reason (an input the chosen case does not use) stays dimmed.
std::set<std::pair<int, int>> g_without_value;
}  // namespace

std::string fits_field(int panel, int typed, int field, double v) {
    return field_range_refusal(panel, typed, read_f(panel, typed), field, v);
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
