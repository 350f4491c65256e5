// The ratings of the part-4 curves and the reference contours drawn over a kept figure.
#include "app/partitions/core/ratings_core.h"
#include "app/partitions/partitions.h"
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <vector>

using namespace ratings_core;

// Rates the current result curves into the shared cur_ values and, on a left click, draws a
// reference line over the results graph. The calculations are reached through the tl_models hooks
// and the draw callbacks by their registered names, so register_partitions_ratings has to run
// before either works. The callbacks take their ratings from figure_history, not from the cur_
// values, so a line belongs to the kept figure under cursor 1 even after a newer calculation.
void stc_calculation() {
    cur_stc = stc_third(res_third);
}

void stc_oct_calculation() {
    cur_stc = stc_octave(res_oct);
}

void stc_rw_calculation(int range) {
    Rw r = rw_third(res_third, range);
    cur_rw = r.rw;
    cur_c = r.c;
    cur_ctr = r.ctr;
}

void stc_rw_oct_calculation(int range) {
    Rw r = rw_octave(res_oct, range);
    cur_rw = r.rw;
    cur_c = r.c;
    cur_ctr = r.ctr;
}

void oitc_calculation() {
    cur_oitc = oitc_third(res_third);
}

// An octave curve has no OITC: the last one-third-octave value stays.
void oitc_oct_calculation() {}

namespace {

enum { GRAPH = 13 };

// The history row of the figure under cursor 1 of the results graph, or -1.
int row_under_cursor() {
    const FigureHistory &H = figure_history;
    int plot = 0, point = -1;
    if (!ui::control_exists(result_panel, GRAPH) ||
        ui::get_cursor_plot(result_panel, GRAPH, 1, plot, point) < 0 || plot <= 0)
        return -1;
    // The clamp keeps the loop inside the history tables when fig_count is negative or above
    // kHistoryRows.
    int rows = std::clamp(H.fig_count, 0, kHistoryRows);
    // A plot handle alone does not identify a figure: the row must also name this panel and this
    // graph.
    for (int r = 0; r < rows; ++r)
        if (H.plot_ids[r] == plot && H.plot_panel[r] == result_panel && H.plot_graph[r] == GRAPH)
            return r;
    return -1;
}

// Draws the reference of the figure under the cursor over the graph; a cursor on no kept
// figure draws nothing.
void overlay(int first, int last, float (*y_of)(int band, int row), int color, int &handle,
             int &drawn) {
    int r = row_under_cursor();
    if (r < 0)
        return;
    std::vector<double> x, y;
    for (int i = first; i <= last; ++i) {
        x.push_back(band_index_x[i]);
        y.push_back(y_of(i, r));
    }
    int h = ui::plot_xy(result_panel, GRAPH, x, y, ui::PlotStyle::Line, color);
    // A failed plot leaves the earlier handle, drawn flag and contour location as they were.
    if (h <= 0)
        return;
    handle = h;
    drawn = 1;
    figure_history.contour_panel = result_panel;
    figure_history.contour_graph = GRAPH;
}

// Shifts the contour to the kept rating: where the table holds 16, a rating of 52 gives 16 + 52 -
// 16 = 52.
float stc_y(int i, int r) {
    return stc_contour[i] + figure_history.hist_stc[r] - 16.0f;
}
float rw_y(int i, int r) {
    return rw_reference[i] + figure_history.hist_rw[r] - 16.0f;
}
// The band is ignored, so the line is horizontal at the rating.
float oitc_y(int, int r) {
    return figure_history.hist_oitc[r];
}

} // namespace

int Stc_draw(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        overlay(7, 22, stc_y, ui::BLACK, figure_history.stc_plot, figure_history.stc_drawn);
    return 0;
}

int Rw_draw(int, int, int event, void *, int, int) {
    // Bands 6 to 21 are 16 points, as many as for STC but starting one band lower.
    if (event == ui::EVENT_LEFT_CLICK)
        overlay(6, 21, rw_y, ui::YELLOW, figure_history.rw_plot, figure_history.rw_drawn);
    return 0;
}

int OITC_draw(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        overlay(5, 22, oitc_y, ui::BLUE, figure_history.oitc_plot, figure_history.oitc_drawn);
    return 0;
}

void register_partitions_ratings() {
    ui::register_ctrl_callback("Stc_draw", &Stc_draw);
    ui::register_ctrl_callback("Rw_draw", &Rw_draw);
    ui::register_ctrl_callback("OITC_draw", &OITC_draw);
    TlModelHooks &m = tl_models;
    m.stc_calculation = &stc_calculation;
    m.stc_oct_calculation = &stc_oct_calculation;
    m.stc_rw_calculation = &stc_rw_calculation;
    m.stc_rw_oct_calculation = &stc_rw_oct_calculation;
    m.oitc_calculation = &oitc_calculation;
    m.oitc_oct_calculation = &oitc_oct_calculation;
}
