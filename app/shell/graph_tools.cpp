// The small tools next to the result graphs: colour ring, overlap box, print, y-axis
// window, zoom, and the graph callback (cursor moves and copy to the clipboard).
#include "app/shell/catalogue.h"
#include "app/shell/figures.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Holds the status returned by the latest attempt to copy a graph, which is compared with ui::OK;
// it is not a bitmap handle.
int clip_bitmap = 0;

namespace {

// One row ties a calculator to a graph and to the tools beside it, which may sit on another panel.
// Panels are given as slots, not handles, because handles change while the program runs;
// slot_handle looks up the current one when a tool is used. For calculator 32, graph 122, ring 24
// and overlap box 22 are all looked up on Sub2.
struct GraphTool {
    int calculator;
    Slot graph_slot;
    int graph;
    Slot tool_slot;
    int ring, overlap_box; // 0: none
    bool copy, print;
};

// Calculator 14 copies graph 276 and prints graph 4 of sub_panel_1 (two rows).
const GraphTool kTools[] = {
    {12, Slot::Calculator, 2, Slot::Calculator, 0, 0, false, true},
    {14, Slot::Calculator, 276, Slot::Calculator, 0, 0, true, false},
    {14, Slot::Sub1, 4, Slot::Calculator, 0, 0, false, true},
    {22, Slot::Extra, 3, Slot::Calculator, 0, 0, true, false},
    {23, Slot::Extra, 3, Slot::Calculator, 0, 0, true, false},
    {24, Slot::Calculator, 4, Slot::Calculator, 0, 0, true, false},
    {32, Slot::Sub2, 122, Slot::Sub2, 24, 22, true, true},
    {33, Slot::Calculator, 81, Slot::Calculator, 42, 40, true, true},
    {34, Slot::Calculator, 44, Slot::Calculator, 25, 23, true, true},
    {35, Slot::Calculator, 156, Slot::Calculator, 73, 71, true, true},
    {1, Slot::Result, 13, Slot::Result, 25, 23, true, true},
    {2, Slot::Result, 13, Slot::Result, 25, 23, true, true},
    {3, Slot::Result, 13, Slot::Result, 25, 23, true, true},
    {4, Slot::Result, 13, Slot::Result, 20, 18, true, true},
    {5, Slot::Result, 13, Slot::Result, 20, 18, true, true},
    {6, Slot::Result, 13, Slot::Result, 20, 18, true, true},
    {7, Slot::Result, 13, Slot::Result, 20, 18, true, true},
    {51, Slot::Calculator, 19, Slot::Calculator, 23, 20, true, true},
    {52, Slot::Calculator, 19, Slot::Calculator, 23, 20, true, true},
    {53, Slot::Calculator, 15, Slot::Calculator, 23, 21, true, true},
    {54, Slot::Calculator, 36, Slot::Calculator, 59, 57, true, true},
    {55, Slot::Calculator, 15, Slot::Calculator, 23, 21, true, true},
    {56, Slot::Calculator, 149, Slot::Calculator, 182, 180, true, true},
    {57, Slot::Calculator, 2, Slot::Calculator, 21, 19, true, true},
    {59, Slot::Sub3, 42, Slot::Sub3, 22, 20, true, true},
    {61, Slot::Calculator, 66, Slot::Calculator, 28, 26, true, true},
    {63, Slot::Calculator, 88, Slot::Calculator, 21, 19, true, true},
    {64, Slot::Calculator, 28, Slot::Calculator, 21, 19, true, true},
    {65, Slot::Calculator, 27, Slot::Calculator, 14, 12, true, true},
    {66, Slot::Calculator, 23, Slot::Calculator, 21, 19, true, true},
    {71, Slot::Calculator, 80, Slot::Calculator, 12, 10, true, true},
    {75, Slot::Calculator, 140, Slot::Calculator, 7, 5, true, true},
};

// The order of the tests matters: a handle of 0 is rejected before the ui is asked, and the
// control is looked up only on a panel that exists.
bool has(int panel, int control) {
    return panel > 0 && ui::panel_exists(panel) && ui::control_exists(panel, control);
}

// Calls `f` for each row of the current calculator, in table order. A calculator may have several
// rows (14 has two), so `f` must cope with being called more than once; with no row nothing
// happens.
template <class F> void for_open_calculator(F f) {
    for (const GraphTool &t : kTools)
        if (t.calculator == cur_calculator)
            f(t);
}

int Tl_graph(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT) {
        read_cursor();
    } else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) {
        // Ends the search after the first successful copy. A row that cannot be copied, or whose
        // copy fails, leaves this false so that a later row of the same calculator still gets its
        // turn.
        bool copied = false;
        for_open_calculator([&](const GraphTool &t) {
            int p = slot_handle(t.graph_slot);
            if (copied || !t.copy || !has(p, t.graph))
                return;
            clip_bitmap = ui::view().copy_to_clipboard(p, t.graph);
            copied = clip_bitmap == ui::OK;
        });
        // The message appears only after a copy succeeded; a failed one passes silently.
        if (copied)
            ui::message_popup("QEX prompting",
                              "The figure has been put in clipboard of Windows and you can paste "
                              "it into other applications");
    }
    return 0;
}

int Graphcolor(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    for_open_calculator([](const GraphTool &t) {
        int p = slot_handle(t.tool_slot);
        if (!t.ring || !has(p, t.ring))
            return;
        // Preset in case the read does not deliver a value.
        int v = 0;
        ui::get_value(p, t.ring, v);
        // The range check keeps the index inside the six palette entries. Ring value 2 selects
        // 0x0000FF, while a value outside 0 to 5 leaves the colour as it was. Curves already drawn
        // are not recoloured.
        if (v >= 0 && v <= 5)
            plot_color = palette[v];
    });
    return 0;
}

// Reads the box straight into the shared `overlap`. Nothing is redrawn here: the setting matters
// when the next curve is drawn, which replaces the newest one unless overlap is on.
int Graphoverlap(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    for_open_calculator([](const GraphTool &t) {
        int p = slot_handle(t.tool_slot);
        if (t.overlap_box && has(p, t.overlap_box))
            ui::get_value(p, t.overlap_box, overlap);
    });
    return 0;
}

int Graphprint(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_LEFT_CLICK)
        return 0;
    for_open_calculator([](const GraphTool &t) {
        int p = slot_handle(t.graph_slot);
        if (t.print && has(p, t.graph))
            ui::view().print_control(p, t.graph);
    });
    return 0;
}

// Moves the left y axis window by `step` dB on the graphs that have a step.
void shift_y_axis(int sign) {
    // Both stay 0 for a calculator without a step, and has() then ends the routine before any axis
    // is touched.
    int p = 0, graph = 0;
    double step = 0;
    // Calculator numbers 1 to 8 count here only within part 4, whereas 71 and 75 are recognised by
    // number alone.
    if (cur_part == 4 && cur_calculator >= 1 && cur_calculator <= 8) {
        p = result_panel;
        graph = 13;
        step = 6;
    } else if (cur_calculator == 71) {
        p = calculator_panel;
        graph = 80;
        step = 10;
    } else if (cur_calculator == 75) {
        p = calculator_panel;
        graph = 140;
        step = 10;
    }
    if (!has(p, graph))
        return;
    // The window moved is the one shown, also when the axis scales itself to the data.
    std::vector<ui::Plot> plots;
    // A curve counts when it belongs to the left axis and is not a text label, since right-axis
    // curves and labels say nothing about this window. Without such a curve, a self-scaling axis
    // has no range to start from, but an axis with a fixed window can still be moved.
    if (ui::get_plots(p, graph, plots) != ui::OK ||
        std::none_of(plots.begin(), plots.end(), [](const ui::Plot &pl) { return !pl.right_axis && pl.text.empty(); })) {
        ui::AxisState a;
        ui::get_axis(p, graph, ui::Axis::Y, a);
        if (a.autoscale)
            return; // nothing plotted: no window to move
    }
    double lo = 0, hi = 0;
    // Both ends move by the same amount, so the span is kept: with a step of 10, a window of 0 to
    // 80 becomes 10 to 90 for sign +1 and -10 to 70 for sign -1.
    ui::shown_axis_range(p, graph, ui::Axis::Y, lo, hi);
    ui::set_axis(p, graph, ui::Axis::Y, lo + sign * step, hi + sign * step, false);
}

// Lowers both limits, so the curves appear to move up on the graph.
int Yaxis_min_low(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        shift_y_axis(-1);
    return 0;
}

int Yaxis_max_high(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        shift_y_axis(+1);
    return 0;
}

int Graphzoom(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Calculators 1 and 2 need the part test as well, while 51 and 52 are accepted by number
    // alone.
    bool zooms = (cur_part == 4 && (cur_calculator == 1 || cur_calculator == 2)) ||
                 cur_calculator == 51 || cur_calculator == 52;
    // The enlarged copy is graph 8 of panel 133 (calculators 1, 2 and 51) or graph 6 of
    // panel 134 (52), drawn by the calculator; where there is none, or it holds no
    // curve yet, the user is told so instead of shown an empty panel.
    int graph = cur_calculator == 52 ? 6 : 8;
    std::vector<ui::Plot> plots;
    // The tests run from left to right, so the plots are read only from a zoom graph that exists.
    // Text labels and plots without points do not count as a curve, and a graph holding just those
    // leads to the message below.
    if (zooms && has(zoom_panel, graph) && ui::get_plots(zoom_panel, graph, plots) == ui::OK &&
        std::any_of(plots.begin(), plots.end(), [](const ui::Plot &p) { return !p.x.empty() && p.text.empty(); })) {
        ui::display_panel(zoom_panel);
        return 0;
    }
    ui::message_popup("QEX prompting", "There is no enlarged figure of this graph.");
    return 0;
}

} // namespace

// The callbacks are local to this file and are reached through the pointers handed over here. Each
// string is the name the ui knows the callback by, so it has to stay as it is even if the function
// is renamed.
void register_graph_tools() {
    ui::register_ctrl_callback("Tl_graph", &Tl_graph);
    ui::register_ctrl_callback("Graphcolor", &Graphcolor);
    ui::register_ctrl_callback("Graphoverlap", &Graphoverlap);
    ui::register_ctrl_callback("Graphprint", &Graphprint);
    ui::register_ctrl_callback("Yaxis_min_low", &Yaxis_min_low);
    ui::register_ctrl_callback("Yaxis_max_high", &Yaxis_max_high);
    ui::register_ctrl_callback("Graphzoom", &Graphzoom);
}
