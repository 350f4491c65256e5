// The figure history of the result graphs and the graph cursor readouts.
#include "app/shell/figures.h"

#include "app/shell/catalogue.h"
#include "app/shell/core/bands.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The one history shared by all result graphs. fig_count is both the number of closed rows and the
// index of the row being filled, so a row's data must be stored before history_close_row moves the
// counter on.
FigureHistory figure_history;

// Points of the vibration curves: readout_61 reads the same index in all three arrays, so they
// must be filled together.
float x_f_vib[121] = {}, x_f_vib_f0[121] = {}, tf_log_vib[121] = {};
// One curve per history row, under the same row number as in figure_history.
float curve_tf_log_vib[kHistoryRows][121] = {};
// Five lines of nine octave levels, refreshed from the panel when the equipment file is saved.
float est_rows[5][9] = {};
// Indexed by category, octave and level; the file writes the three levels of a band side by side.
float cnossos_spectra[7][8][3] = {};
float cnossos_total[8] = {};
// Looked up through hist_case, whose values are checked against these 100 entries before use.
std::string case_caption[100];

namespace {

FigureHistory &H = figure_history;

// Slot handles may be unset, hence the test for a positive handle before the ui is asked.
bool has(int panel, int control) {
    return panel > 0 && ui::panel_exists(panel) && ui::control_exists(panel, control);
}

void too_many() {
    ui::message_popup("Error", "Too Many figures, please clear and then continue");
}

// A plot number of 0 or less stands for no plot, so callers can pass a stored handle without
// checking it.
void delete_on(int panel, int graph, int plot) {
    if (plot > 0 && has(panel, graph))
        ui::delete_plot(panel, graph, plot);
}

} // namespace

// ---- the writing rule -------------------------------------------------------------------

void history_replace_newest(int panel, int graph) {
    // With overlap on, earlier curves stay and the next one takes a new row. Otherwise the newest
    // curve is removed, and its row is the next to be filled.
    if (overlap == 1)
        return;
    // Plot handles are numbered per graph, so the same number on another graph would be a
    // different curve; the plot is deleted only where it was drawn.
    if (H.last_panel == panel && H.last_graph == graph)
        delete_on(panel, graph, H.last_plot);
    if (H.fig_count > 0)
        --H.fig_count;
}

// Besides answering, this shows the message box when the rows have run out, so ask once per new
// curve.
bool history_full() {
    if (H.fig_count < kHistoryRows)
        return false;
    too_many();
    return true;
}

// Stays a valid index even when the history is full: the last row is returned then, which already
// holds a curve.
int history_row() {
    return std::clamp(H.fig_count, 0, kHistoryRows - 1);
}

// Widens a fixed linear Y axis so that the new values fit. Autoscaled, logarithmic and empty axes
// are left alone, and the window is never narrowed.
void take_in_window(int panel, int graph, const std::vector<double> &ys) {
    ui::AxisState a;
    if (ui::get_axis(panel, graph, ui::Axis::Y, a) != ui::OK || a.autoscale || a.log || !(a.max > a.min))
        return;
    double lo = a.min, hi = a.max;
    // NaN and infinite values are skipped, as one of them would spoil the new limits.
    for (double v : ys)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (lo >= a.min && hi <= a.max)
        return;
    // The step is about an eighth of the window, brought down to 1, 2 or 5 times a power of ten.
    // For an axis of 0 to 40, rough is 5, unit 1 and step 5, so a value of 43 raises the top to
    // 45.
    double rough = (a.max - a.min) / 8, unit = std::pow(10.0, std::floor(std::log10(rough)));
    double step = rough / unit >= 5 ? 5 * unit : rough / unit >= 2 ? 2 * unit : unit;
    // Only the edge that was passed moves, and it is rounded outwards to a multiple of the step.
    if (lo < a.min)
        a.min = std::floor(lo / step) * step;
    if (hi > a.max)
        a.max = std::ceil(hi / step) * step;
    ui::set_axis(panel, graph, ui::Axis::Y, a.min, a.max, false);
}

// Draws a curve and notes its handle in the row being filled, without closing that row. A second
// call before history_close_row overwrites the handle in the row. When the history is full the
// curve is still drawn, but only last_plot remembers it.
int history_plot(int panel, int graph, const float *x, const float *y, int n, bool markers) {
    // A negative count would put the end of the range before its start.
    if (n < 0)
        n = 0;
    std::vector<double> xs(x, x + n), ys(y, y + n);
    int h = ui::plot_xy(panel, graph, xs, ys, markers ? ui::PlotStyle::LineScatter : ui::PlotStyle::Line,
                        plot_color);
    // A plot that could not be made leaves the history as it was.
    if (h <= 0)
        return h;
    H.last_plot = h;
    H.last_panel = panel;
    H.last_graph = graph;
    if (H.fig_count >= 0 && H.fig_count < kHistoryRows) {
        // Reset to octaves on each plot, so one-third octave curves must set the flag after this
        // call and before the row is closed.
        H.hist_is_third[H.fig_count] = 0;
        H.plot_ids[H.fig_count] = h;
        H.plot_panel[H.fig_count] = panel;
        H.plot_graph[H.fig_count] = graph;
    }
    return h;
}

void history_close_row() {
    if (H.fig_count >= kHistoryRows)
        return;
    // The warning at fig_limit does not undo the count: the row stays in use, and kHistoryRows is
    // the hard stop.
    ++H.fig_count;
    if (H.fig_count > H.fig_limit)
        too_many();
}

// ---- cursor -------------------------------------------------------------------------------

namespace {

// Ties a cursor check box to its graph and to the fields that are dimmed while the box is off.
struct CursorGroup {
    int calculator;
    Slot slot;
    int box, graph;
    std::vector<int> readouts;
};

// A calculator may have several groups, such as 51 with three graphs. The control numbers appear
// again in read_cursor, so a change on a panel has to be made in both places.
const std::vector<CursorGroup> kCursorGroups = {
    {33, Slot::Calculator, 48, 81, {31, 30}},
    {32, Slot::Sub2, 30, 122, {13, 12}},
    {1, Slot::Result, 22, 13, {10, 9}},
    {2, Slot::Result, 22, 13, {10, 9}},
    {3, Slot::Result, 22, 13, {10, 9}},
    {4, Slot::Result, 17, 13, {10, 9}},
    {5, Slot::Result, 17, 13, {10, 9}},
    {6, Slot::Result, 17, 13, {10, 9}},
    {7, Slot::Result, 17, 13, {10, 9}},
    {51, Slot::Calculator, 29, 19, {11, 10}},
    {51, Slot::Zoom, 7, 8, {6, 5}},
    {51, Slot::Sub6, 5, 9, {4, 3}},
    {52, Slot::Calculator, 14, 19, {11, 10}},
    {52, Slot::Zoom, 5, 6, {4, 3}},
    {53, Slot::Calculator, 29, 15, {12, 11}},
    {54, Slot::Calculator, 64, 36, {48, 47}},
    {55, Slot::Calculator, 29, 15, {12, 11}},
    {56, Slot::Calculator, 184, 149, {148, 147}},
    {57, Slot::Calculator, 27, 2, {10, 9}},
    {59, Slot::Sub3, 29, 42, {12, 11}},
    {61, Slot::Calculator, 43, 66, {7, 6, 2}},
    {63, Slot::Calculator, 27, 88, {10, 9}},
    {64, Slot::Calculator, 27, 28, {10, 9}},
    {65, Slot::Calculator, 26, 27, {8, 7}},
    {66, Slot::Calculator, 27, 23, {10, 9}},
    {71, Slot::Calculator, 25, 80, {4, 3}},
};

// Reads the cursor box into `cursor_on`; a box the panel lacks counts as off.
bool box_on(int panel, int box) {
    if (!has(panel, box))
        return false;
    ui::get_value(panel, box, cursor_on);
    return cursor_on == 1;
}

// False also when the graph has no cursor or its position is not finite; x and y are meant for use
// only after true.
bool cursor_xy(int panel, int graph, double &x, double &y) {
    if (!has(panel, graph))
        return false;
    int n = 0;
    ui::num_cursors(panel, graph, n);
    if (n < 1)
        return false;
    ui::get_cursor(panel, graph, 1, x, y);
    return std::isfinite(x) && std::isfinite(y);
}

// The band position of x (0 to 26), or -1 when the cursor lies outside the bands.
int band_of(double x) {
    // The range is tested before the cast, so large values and NaN never become an int. Truncation
    // goes towards zero: 4.7 gives band 4, and -0.4 still gives band 0.
    double t = std::trunc(x);
    return t >= 0 && t <= 26 ? static_cast<int>(t) : -1;
}
// An octave's centre band 3j + 1 and the two bands above it give j: bands 4, 5 and 6 give octave
// 1. Band 0 gives octave 0, as -1 / 3 truncates to 0.
int octave_of(int i) {
    return std::clamp((i - 1) / 3, 0, 8);
}

// Shows the computed value rather than the cursor's pixel position when the two are close: with a
// = 63.0 and a tolerance of 0.2, a cursor at 63.1 reads 63.0, one at 63.5 stays 63.5.
double snap(double y, float a, double tol) {
    return std::fabs(y - a) < tol ? a : y;
}

void show(int panel, int control, double v) {
    if (has(panel, control))
        ui::set_value(panel, control, v);
}

// Default for level curves; the absorption readouts pass far smaller tolerances to suit their
// scale.
constexpr double kSnap = 0.2;

// The part-4 readout: the octave values and ratings of the figure under the cursor.
void part4_lookup() {
    int rp = result_panel;
    if (!has(rp, 13))
        return;
    int plot = 0, point = -1;
    ui::get_cursor_plot(rp, 13, 1, plot, point);
    if (plot <= 0)
        return;
    int rows = std::clamp(H.fig_count, 0, kHistoryRows);
    int r = -1;
    // Newest first: a graph loaded anew numbers its plots from 1 again.
    for (int k = rows - 1; k >= 0; --k)
        if (H.plot_ids[k] == plot && H.plot_panel[k] == rp && H.plot_graph[k] == 13) {
            r = k;
            break;
        }
    if (r < 0)
        return;
    // Ratings are shown for calculators 1 to 3 alone; the octave boxes below are filled for every
    // calculator that gets here.
    if (cur_calculator >= 1 && cur_calculator <= 3) {
        show(rp, 18, H.hist_stc[r]);
        show(rp, 16, H.hist_rw[r]);
        show(rp, 15, H.hist_c[r]);
        show(rp, 14, H.hist_ctr[r]);
        show(rp, 17, H.hist_oitc[r]);
    }
    // Control numbers in rising octave order, matching the columns of hist_oct.
    static const int oct_boxes[9] = {6, 7, 12, 11, 8, 5, 4, 3, 2};
    for (int j = 0; j < 9; ++j)
        show(rp, oct_boxes[j], H.hist_oct[r][j]);
}

// Where the frequency comes from: the raw cursor x, one of two band tables, or the part-4 scale
// computed in readout.
enum class Freq { X, Third, Reactive, Part4 };
// OctOfThird: an octave curve whose nine values stand in res_third[0..8].
enum class Level { Y, ThirdSnap, OctSnap, OctOfThird, ThirdThenOct, Curve };

// One readout group: frequency and level of the cursor of `graph`.
void readout(int panel, int graph, int box, Freq fmode, int fctl, Level lmode, int lctl,
             double tol = kSnap) {
    // Box 0 stands for a graph without a check box, whose readout is therefore not switched off.
    if (box > 0 && !box_on(panel, box))
        return;
    double x = 0, y = 0;
    if (!cursor_xy(panel, graph, x, y))
        return;
    int i = band_of(x);
    // A plain x and y readout accepts any position, while the table modes need a band from 0 to
    // 26. Without a band i may be -1, and the branches then taken do not use it.
    bool needs_band = fmode != Freq::X || lmode != Level::Y;
    if (needs_band && i < 0)
        return;
    int o = needs_band ? octave_of(i) : 0;
    switch (fmode) {
    case Freq::X:
        show(panel, fctl, x);
        break;
    case Freq::Third:
        show(panel, fctl, third_centre[i]);
        break;
    case Freq::Reactive:
        show(panel, fctl, reactive_third_centre[i]);
        break;
    case Freq::Part4: {
        // On this scale x counts tenths of a decade: x = 16 gives 10 to the power 3, or 1000 Hz.
        // Within 1 % of the band's centre the table value is shown, otherwise the computed
        // frequency.
        double f = std::pow(10.0, (x + 14.0) / 10.0);
        double c = third_centre[i];
        show(panel, fctl, std::fabs(f - c) / c < 0.01 ? c : f);
        break;
    }
    }
    double level = y;
    switch (lmode) {
    case Level::Y:
        break;
    case Level::ThirdSnap:
        level = snap(y, res_third[i], tol);
        break;
    case Level::OctSnap:
        level = snap(y, res_oct[o], tol);
        break;
    case Level::OctOfThird:
        level = snap(y, res_third[o], tol);
        break;
    case Level::ThirdThenOct:
        // The one-third octave value is tried first and wins where both curves lie within the
        // tolerance.
        level = std::fabs(y - res_third[i]) < tol ? res_third[i] : snap(y, res_oct[o], tol);
        break;
    case Level::Curve:
        // Takes the stored value of the band, whatever the height of the cursor.
        level = res_third[i];
        break;
    }
    show(panel, lctl, level);
}

// Calculator 61: the point of the single-isolator curve under the cursor.
void readout_61() {
    int p = calculator_panel;
    if (!box_on(p, 43))
        return;
    double x = 0, y = 0;
    if (!cursor_xy(p, 66, x, y))
        return;
    // Points lie 0.1 apart in x, starting at 0.1: x = 2.0 gives index 19. The test below keeps the
    // index within the 121 entries.
    double t = std::trunc(10.0 * x) - 1.0;
    if (!(t >= 0 && t <= 120))
        return;
    int k = static_cast<int>(t);
    show(p, 7, x_f_vib[k]);
    show(p, 2, x_f_vib_f0[k]);
    show(p, 6, tf_log_vib[k]);
}

// Calculator 71: the newest kept curve says whether it holds octaves or one-third octaves.
void readout_71() {
    int p = calculator_panel;
    // With no curve kept this is -1, and the readout falls back to octaves.
    int newest = std::clamp(H.fig_count, 0, kHistoryRows) - 1;
    bool third = newest >= 0 && H.hist_is_third[newest] == 1;
    readout(p, 80, 25, Freq::Third, 4, third ? Level::ThirdSnap : Level::OctOfThird, 3);
}

} // namespace

void read_cursor() {
    int c = cur_calculator;
    int cp = calculator_panel;
    // Runs before the readout and does not look at the cursor box itself.
    if (cur_part == 4 && c >= 1 && c <= 7)
        part4_lookup();
    switch (c) {
    case 33:
        readout(cp, 81, 48, Freq::Third, 31, Level::OctSnap, 30, 0.02);
        break;
    case 32:
        readout(sub_panel_2, 122, 30, Freq::Third, 13, Level::OctSnap, 12, 0.002);
        break;
    case 1:
    case 2:
    case 3:
        readout(result_panel, 13, 22, Freq::Part4, 10, Level::Y, 9);
        break;
    case 4:
    case 5:
        readout(result_panel, 13, 17, Freq::Third, 10, Level::Y, 9);
        break;
    case 6:
    case 7:
        readout(result_panel, 13, 17, Freq::Third, 10, Level::ThirdThenOct, 9);
        break;
    case 51:
        readout(cp, 19, 29, Freq::Third, 11, Level::Curve, 10);
        readout(zoom_panel, 8, 7, Freq::X, 6, Level::Y, 5);
        readout(sub_panel_6, 9, 5, Freq::Third, 4, Level::Y, 3);
        break;
    case 52:
        readout(cp, 19, 14, Freq::Reactive, 11, Level::ThirdSnap, 10);
        readout(zoom_panel, 6, 5, Freq::X, 4, Level::Y, 3);
        break;
    case 53:
        readout(cp, 15, 29, Freq::Third, 12, Level::ThirdSnap, 11);
        readout(sub_panel_2, 5, 0, Freq::X, 9, Level::Y, 10);
        break;
    case 59:
        readout(sub_panel_3, 42, 29, Freq::X, 12, Level::Y, 11);
        break;
    case 56:
        readout(cp, 149, 184, Freq::Third, 148, Level::ThirdSnap, 147);
        break;
    case 54:
        readout(cp, 36, 64, Freq::Third, 48, Level::OctSnap, 47);
        break;
    case 57:
        readout(cp, 2, 27, Freq::Third, 10, Level::OctSnap, 9);
        break;
    case 55:
        readout(cp, 15, 29, Freq::Third, 12, Level::ThirdSnap, 11);
        break;
    case 61:
        readout_61();
        break;
    case 65:
        readout(cp, 27, 26, Freq::X, 8, Level::Y, 7);
        break;
    case 63:
        readout(cp, 88, 27, Freq::X, 10, Level::Y, 9);
        break;
    case 66:
        readout(cp, 23, 27, Freq::X, 10, Level::Y, 9);
        break;
    case 64:
        readout(cp, 28, 27, Freq::X, 10, Level::Y, 9);
        break;
    case 71:
        readout_71();
        break;
    default:
        break;
    }
}

// For each group of the current calculator, sets the cursor's visibility and the dimming of its
// readouts from the box, then refreshes the values if it is on. Groups whose panel is not there
// are skipped.
int Graphcursor(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    for (const CursorGroup &g : kCursorGroups) {
        if (g.calculator != cur_calculator)
            continue;
        int p = slot_handle(g.slot);
        if (!has(p, g.box) || !has(p, g.graph))
            continue;
        ui::get_value(p, g.box, cursor_on);
        bool on = cursor_on == 1;
        // Switching off merely makes the cursor transparent; it is not removed from the graph.
        ui::set_cursor_color(p, g.graph, 1, on ? ui::BLUE : ui::TRANSPARENT);
        for (int r : g.readouts)
            if (has(p, r))
                ui::set_attr(p, r, ui::Attr::Dimmed, on ? 0 : 1);
        if (on)
            read_cursor();
    }
    return 0;
}

// ---- Clear ----------------------------------------------------------------------------------

namespace {

// One graph per calculator: Graphclear stops at the first match, so a second row for the same
// calculator would have no effect.
struct ClearGraph {
    int calculator;
    Slot slot;
    int graph;
};
const ClearGraph kClearGraphs[] = {
    {1, Slot::Result, 13},       {2, Slot::Result, 13},       {3, Slot::Result, 13},
    {4, Slot::Result, 13},       {5, Slot::Result, 13},       {6, Slot::Result, 13},
    {7, Slot::Result, 13},       {33, Slot::Calculator, 81},  {34, Slot::Calculator, 44},
    {35, Slot::Calculator, 156}, {32, Slot::Sub2, 122},       {51, Slot::Calculator, 19},
    {52, Slot::Calculator, 19},  {53, Slot::Calculator, 15},  {55, Slot::Calculator, 15},
    {54, Slot::Calculator, 36},  {56, Slot::Calculator, 149}, {57, Slot::Calculator, 2},
    {59, Slot::Sub3, 42},        {61, Slot::Calculator, 66},  {63, Slot::Calculator, 88},
    {64, Slot::Calculator, 28},  {65, Slot::Calculator, 27},  {66, Slot::Calculator, 23},
    {71, Slot::Calculator, 80},  {75, Slot::Calculator, 140},
};

// Removes a reference contour and every plot of the graph numbered below it, as far
// as the graph holds them.
void clear_contour(int panel, int graph, int &handle) {
    // The plots are copied into a list first, so deleting them does not disturb the loop. With a
    // handle of 5, plots up to 5 go and 6 stays; the handle is then zeroed, so that a repeated
    // clear finds nothing.
    std::vector<ui::Plot> plots;
    ui::get_plots(panel, graph, plots);
    for (const ui::Plot &p : plots)
        if (p.handle <= handle)
            ui::delete_plot(panel, graph, p.handle);
    handle = 0;
}

} // namespace

// Removes the last drawn curve, then the kept rows from newest to oldest, then the reference
// contours of calculators 1 to 3.
int Graphclear(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_LEFT_CLICK)
        return 0;
    for (const ClearGraph &g : kClearGraphs) {
        if (g.calculator != cur_calculator)
            continue;
        int p = slot_handle(g.slot);
        if (!has(p, g.graph))
            return 0;
        // The last curve may not be in a closed row, for instance when it was drawn with the
        // history full, so it is deleted on its own.
        if (H.last_panel == p && H.last_graph == g.graph)
            delete_on(p, g.graph, H.last_plot);
        // The counter is about to serve as an index, so it is first brought within the rows.
        H.fig_count = std::clamp(H.fig_count, 0, kHistoryRows);
        while (H.fig_count > 0) {
            --H.fig_count;
            int r = H.fig_count;
            // A row drawn on another graph is dropped from the history, but its plot there is
            // left.
            if (H.plot_panel[r] == p && H.plot_graph[r] == g.graph)
                delete_on(p, g.graph, H.plot_ids[r]);
        }
        if (cur_calculator >= 1 && cur_calculator <= 3) {
            if (H.stc_drawn == 1)
                clear_contour(p, g.graph, H.stc_plot);
            if (H.rw_drawn == 1)
                clear_contour(p, g.graph, H.rw_plot);
            if (H.oitc_drawn == 1)
                clear_contour(p, g.graph, H.oitc_plot);
        }
        return 0;
    }
    return 0;
}

// Forgets all rows, handles and flags at once without deleting any plot from a graph.
void figures_reset() {
    figure_history = FigureHistory{};
}

void register_figures() {
    ui::register_ctrl_callback("Graphcursor", &Graphcursor);
    ui::register_ctrl_callback("Graphclear", &Graphclear);
}
