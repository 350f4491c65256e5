/*
 * Gives the reactive calculators short ways to read, set, dim and colour controls, to replace or
 * record curves, and to run the zoom graph and the equivalent-radius popup. In the popup,
 * Cal_equivalent_radius checks the inputs and hands over to popup_equivalent_radius, which shows
 * the radius; Use_the_result then copies it into the calculator in use. The callbacks are found by
 * the names registered at the end.
 */
#include "app/reactive/reactive_common.h"

#include "app/reactive/core/refusals.h"
#include "app/reactive/core/relations.h"
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace reactive {

float read_f(int panel, int control) { return ui::float_value(panel, control); }

int read_i(int panel, int control) { return ui::int_value(panel, control); }

void show(int panel, int control, double v) { ui::set_value(panel, control, v); }

void dim(int panel, int control, bool dimmed) { ui::set_attr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0); }

void dim_all(int panel, std::initializer_list<int> controls, bool dimmed) {
    for (int c : controls) dim(panel, c, dimmed);
}

void highlight(int panel, int control, bool on) {
    int rgb = on ? ui::BLUE : ui::BLACK;
    ui::set_attr(panel, control, ui::Attr::TextColor, rgb);
    ui::set_attr(panel, control, ui::Attr::LabelColor, rgb);
}

bool messages_muted = false;

void show_messages(const Messages& m) {
    if (messages_muted) return;
    // A doubt raised more than once in a computation (two ends alike, a duct evaluated
    // again) is said once.
    for (size_t i = 0; i < m.size(); ++i) {
        bool said = false;
        for (size_t j = 0; j < i; ++j) said = said || (m[j].title == m[i].title && m[j].text == m[i].text);
        if (!said) ui::message_popup(m[i].title, m[i].text);
    }
}

void replace_plot(int panel, int graph, int& handle, const float* x, const float* y, int n, ui::PlotStyle style) {
    // The plot may already be gone from the graph, so its handle is tested before the delete.
    if (handle > 0 && ui::plot_exists(panel, graph, handle) == 1) ui::delete_plot(panel, graph, handle);
    std::vector<double> xs(x, x + n), ys(y, y + n);
    int h = ui::plot_xy(panel, graph, xs, ys, style, plot_color);
    // A failed plot stores 0, so the next call has nothing to delete.
    handle = h > 0 ? h : 0;
}

void record_third_curve(int panel, int graph, const float y[27]) {
    history_replace_newest(panel, graph);
    // With the history full, the curve is neither drawn nor stored.
    if (history_full()) return;
    int r = history_row();
    history_plot(panel, graph, band_index_x, y, 27);
    for (int i = 0; i < 27; ++i) figure_history.hist_third[r][i] = y[i];
    figure_history.hist_is_third[r] = 1;
}

std::string limit_label(double f_lim) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "above the model's limit, %.0f Hz", f_lim);
    return buf;
}

int Zoom_draw(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    int graph = 0, x_box = 0, y_box = 0;
    if (cur_calculator == 52) {
        graph = 6, x_box = 13, y_box = 12;
    } else if (cur_calculator == 51 || cur_calculator == 1 || cur_calculator == 2) {
        graph = 8, x_box = 16, y_box = 15;
    } else {
        return 0;
    }
    int p = zoom_panel;
    // A box reading 1 gives a linear axis, any other value a logarithmic one.
    ui::set_axis_log(p, graph, ui::Axis::X, read_i(p, x_box) != 1);
    ui::set_axis_log(p, graph, ui::Axis::Y, read_i(p, y_box) != 1);
    return 0;
}

float popup_equivalent_radius(int popup) {
    float A = read_f(popup, 6), q = read_f(popup, 5);
    // Inputs the popup refuses leave its results as they were; the cavity's own check says why.
    if (!popup_refusal(A, q).empty()) return read_f(popup, 4);
    float F = popup_radius_factor(q);
    // The radius of a circle of the same area, scaled by the shape factor: an area of 3.14 with a
    // factor of 1 gives about 1.
    float r = F * std::sqrt(A / kPi);
    show(popup, 4, r);
    show(popup, 3, F);
    return r;
}

int Cal_equivalent_radius(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    float A = read_f(panel, 6), q = read_f(panel, 5);
    std::string why = popup_refusal(A, q);
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return 0;
    }
    // q is the major side over the minor one, so 2.5 is the 0.4 of the message (1 / 2.5). This
    // only warns; the radius is still worked out.
    if (q > 2.5f)
        ui::message_popup("Warning",
                          "The ratio of minor to major dimension of the hole is less than 0.4, so the calculation of "
                          "effective length will not be reliable");
    popup_equivalent_radius(panel);
    return 0;
}

// The target fields take a diameter, hence the doubling: a radius of 0.05 is entered as 0.1. In
// calculators other than 51 and 52 nothing is copied.
int Use_the_result(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    float re = read_f(panel, 4);
    if (cur_calculator == 51)
        show(sub_panel_4, 11, 2.0f * re);
    else if (cur_calculator == 52)
        show(sub_panel_2, 10, 2.0f * re);
    return 0;
}

int help_nothing(int, int, int, void*, int, int) { return 0; }

void register_reactive_common() {
    ui::register_ctrl_callback("Zoom_draw", &Zoom_draw);
    ui::register_ctrl_callback("Cal_equivalent_radius", &Cal_equivalent_radius);
    ui::register_ctrl_callback("Use_the_result", &Use_the_result);
}

}  // namespace reactive
