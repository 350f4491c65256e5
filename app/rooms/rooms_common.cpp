#include "app/rooms/rooms_common.h"

#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "ui/ui.h"
#include "ui/values.h"

namespace rooms {

float read_f(int panel, int control) { return ui::float_value(panel, control); }

int read_i(int panel, int control) { return ui::int_value(panel, control); }

void show(int panel, int control, double v) { ui::set_value(panel, control, v); }

void dim(int panel, int control, bool dimmed) { ui::set_attr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0); }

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
