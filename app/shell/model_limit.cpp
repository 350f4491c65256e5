#include "app/shell/model_limit.h"

#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The mark is known by its colours, so no handle outlives the graph it was drawn on.
constexpr int kEdge = 0x7F7F80;
constexpr int kShade = 0xC8C8C9;

bool is_mark(const ui::Plot &p) {
    return p.limit == 3 && p.color == kEdge && p.fill_color == kShade;
}

} // namespace

void clear_model_limit(int panel, int graph) {
    std::vector<ui::Plot> plots;
    if (ui::get_plots(panel, graph, plots) != ui::OK)
        return;
    for (const ui::Plot &p : plots)
        if (is_mark(p))
            ui::delete_plot(panel, graph, p.handle);
}

void mark_model_limit(int panel, int graph, double x_from, double x_to, const std::string &label) {
    clear_model_limit(panel, graph);
    std::vector<ui::Plot> plots;
    if (ui::get_plots(panel, graph, plots) != ui::OK)
        return;
    double x_lo = 1e300, x_hi = -1e300;
    for (const ui::Plot &p : plots) {
        if (!p.text.empty() || p.polygon || p.limit)
            continue;
        for (size_t i = 0; i < p.x.size() && i < p.y.size(); ++i) {
            if (!std::isfinite(p.x[i]) || !std::isfinite(p.y[i]))
                continue;
            x_lo = std::min(x_lo, p.x[i]), x_hi = std::max(x_hi, p.x[i]);
        }
    }
    const double from = std::max(x_from, x_lo), to = std::min(x_to, x_hi);
    if (!(to > from))
        return;
    // Over the whole height the graph shows, however flat or steep its curves are.
    int shade = ui::plot_band(panel, graph, from, to, kEdge, kShade);
    // The label goes into the graph's legend, below the axes: written on the graph, at any width,
    // it would cover the curves or the shade it explains.
    if (shade > 0)
        ui::set_plot_name(panel, graph, shade, "Shaded: " + label);
}

double third_band_position(double f, double f0) {
    return 10.0 * std::log10(f / f0);
}

void mark_beyond_limit(int panel, int control, bool beyond) {
    ui::set_attr(panel, control, ui::Attr::TextColor, beyond ? ui::GREY : ui::BLACK);
}
