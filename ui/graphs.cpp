// Graphs: plots, axes and cursors.
#include "ui/layer.h"
#include <algorithm>
#include <cmath>

namespace ui {
namespace detail {

// Tells a level in dB from a rate: "Level (dB re 1 pm)" and "(dB)" count, "Slope (dB/s)" does not.
// The last "(dB" in the name decides, and axis_range gives such axes a least span.
bool level_axis(const std::string& name) {
    size_t at = name.rfind("(dB");
    if (at == std::string::npos) return false;
    size_t after = at + 3;
    return after >= name.size() || name[after] != '/';
}

namespace {
// Range of the data plotted against one axis; false when there is none.
bool data_range(const Control& c, int axis, bool log, double& lo, double& hi) {
    // The limits start crossed, so lo stays above hi when no point is accepted and the final
    // comparison returns false.
    lo = 1e300;
    hi = -1e300;
    for (const Plot& p : c.plots) {
        // Limit lines and bands hold a placeholder 0 in the coordinate they do not use, which
        // would drag the scale to zero.
        if (p.limit) continue;
        // Index 0 is the x axis and takes the plots of both sides; 1 is the left y axis and 2 the
        // right.
        if (axis > 0 && (p.right_axis ? 2 : 1) != axis) continue;
        const std::vector<double>& v = axis == 0 ? p.x : p.y;
        for (double d : v) {
            if (!std::isfinite(d) || (log && d <= 0)) continue;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        // Bars need their zero line in view on the left axis: heights from 3 to 5 give a range
        // from 0 to 5. A logarithmic axis cannot show zero and is left out.
        if (p.style == PlotStyle::Bars && axis == 1 && !log) {
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 0.0);
        }
    }
    return lo <= hi;
}
}  // namespace

// Works out the range to draw. The stored limits hold for a fixed axis; with autoscale the data
// replace them and are then padded and widened. The order matters: the least span is tested after
// padding, so the padding counts towards it.
void axis_range(const Control& c, int index, double& lo, double& hi) {
    const AxisState& a = c.axes[index];
    bool categorical = index == 0 && c.def && !c.def->graph.x_labels.empty();
    lo = a.min;
    hi = a.max;
    if (a.autoscale && data_range(c, index, a.log, lo, hi)) {
        // A min_span of 0 or more set by the caller wins, and 0 switches the widening off. A
        // negative one selects the default: 10 on a linear y axis in dB, otherwise none.
        double span = a.min_span >= 0 ? a.min_span : (index > 0 && !a.log && level_axis(a.name) ? 10.0 : 0.0);
        if (lo == hi && span <= 0) {
            // A single value needs some width around it: 80 gives 72 to 88, 0 gives -1 to 1, and
            // 100 on a logarithmic axis gives 50 to 200.
            double pad = a.log ? lo * 0.5 : (lo == 0 ? 1 : std::fabs(lo) * 0.1);
            lo -= pad;
            hi += a.log ? pad * 2 : pad;
        } else if (index > 0 && !a.log) {
            // Linear y axes get 5 percent of room at each end, so 60 to 80 is shown as 59 to 81. A
            // numeric or logarithmic x axis ends at its data.
            double pad = (hi - lo) * 0.05;
            lo -= pad;
            hi += pad;
        } else if (categorical) {
            // Half a step at each end leaves room for the outer categories: positions 1 to 3 are
            // shown as 0.5 to 3.5.
            lo -= 0.5;
            hi += 0.5;
        }
        // Widens about the middle, so that small ripples in a level do not fill the graph: a
        // constant 80 dB is shown from 75 to 85.
        if (span > 0 && !a.log && hi - lo < span) {
            double mid = 0.5 * (lo + hi);
            lo = mid - 0.5 * span;
            hi = mid + 0.5 * span;
        }
    }
    if (!(lo < hi)) hi = lo + 1;
    // Zero has no place on a logarithmic axis, so the lower end moves to three decades below the
    // top: 0 to 1000 becomes 1 to 1000.
    if (a.log && lo <= 0) lo = hi > 1 ? hi * 1e-3 : 1e-3;
}

}  // namespace detail

using namespace detail;

// A missing control and one that is no graph are passed to fail() with different codes, but both
// give null, and the callers here return ERR_BAD_CONTROL for either.
static Control* graph_control(int panel, int control, const char* what) {
    Control* c = find_control(panel, control);
    if (!c) {
        fail(ERR_BAD_CONTROL, what, panel, control);
        return nullptr;
    }
    if (c->def->kind != Kind::Graph) {
        fail(ERR_TYPE, what, panel, control);
        return nullptr;
    }
    return c;
}

static int add_plot(int panel, int control, Plot p, const char* what) {
    Control* c = graph_control(panel, control, what);
    if (!c) return ERR_BAD_CONTROL;
    // The counter only goes up here and delete_plot leaves it alone, so a handle kept after its
    // plot is deleted does not come to mean a newer plot.
    p.handle = c->next_plot++;
    c->plots.push_back(std::move(p));
    notify_control(panel, control);
    return c->plots.back().handle;
}

int plot_xy(int panel, int control, const std::vector<double>& x, const std::vector<double>& y,
            PlotStyle style, int color, bool right_axis) {
    Plot p;
    // Surplus values of the longer vector are dropped, so x and y stay paired: 5 x and 3 y make 3
    // points.
    size_t n = std::min(x.size(), y.size());
    p.x.assign(x.begin(), x.begin() + static_cast<long>(n));
    p.y.assign(y.begin(), y.begin() + static_cast<long>(n));
    p.style = style;
    p.color = color;
    p.right_axis = right_axis;
    return add_plot(panel, control, std::move(p), "plot_xy");
}

int plot_text(int panel, int control, double x, double y, const std::string& text, int color) {
    Plot p;
    p.x = {x};
    p.y = {y};
    // A plot with text is passed over by snap_cursor, yet its anchor point still counts in the
    // autoscaled range.
    p.text = text;
    p.color = color;
    return add_plot(panel, control, std::move(p), "plot_text");
}

int plot_polygon(int panel, int control, const std::vector<double>& x, const std::vector<double>& y,
                 int color, int fill_color) {
    Plot p;
    size_t n = std::min(x.size(), y.size());
    p.x.assign(x.begin(), x.begin() + static_cast<long>(n));
    p.y.assign(y.begin(), y.begin() + static_cast<long>(n));
    p.polygon = true;
    p.filled = fill_color != TRANSPARENT;
    p.fill_color = fill_color;
    p.color = color;
    return add_plot(panel, control, std::move(p), "plot_polygon");
}

int plot_limit(int panel, int control, Axis axis, double value, const std::string& label, int color) {
    Plot p;
    // Only the coordinate on the chosen axis means anything. The limit code is 1 for a value on x
    // and 2 for one on either y axis, where right_axis tells the two apart. Being a limit, it does
    // not stretch an autoscaled axis.
    p.x = {axis == Axis::X ? value : 0.0};
    p.y = {axis == Axis::X ? 0.0 : value};
    p.limit = axis == Axis::X ? 1 : 2;
    p.right_axis = axis == Axis::Y2;
    p.text = label;
    p.color = color;
    return add_plot(panel, control, std::move(p), "plot_limit");
}

int plot_band(int panel, int control, double x_from, double x_to, int color, int fill_color) {
    Plot p;
    // The ends may come in either order: 200 and 100 are stored as 100 to 200.
    p.x = {std::min(x_from, x_to), std::max(x_from, x_to)};
    p.y = {0.0, 0.0};  // every plot has a y for each x: readers of the points rely on it
    p.limit = 3;
    p.polygon = true;
    p.filled = fill_color != TRANSPARENT;
    p.fill_color = fill_color;
    p.color = color;
    return add_plot(panel, control, std::move(p), "plot_band");
}

int set_plot_name(int panel, int control, int plot, const std::string& name) {
    Control* c = graph_control(panel, control, "set_plot_name");
    if (!c) return ERR_BAD_CONTROL;
    for (auto& p : c->plots)
        if (p.handle == plot) {
            p.name = name;
            notify_control(panel, control);
            return OK;
        }
    // An unknown handle is answered by the return code alone, without fail() or a notification.
    return ERR_BAD_PLOT;
}

int delete_plot(int panel, int control, int plot) {
    Control* c = graph_control(panel, control, "delete_plot");
    if (!c) return ERR_BAD_CONTROL;
    // A handle of -1 empties the graph and succeeds even when it holds no plots.
    if (plot == -1) {
        c->plots.clear();
    } else {
        auto it = std::find_if(c->plots.begin(), c->plots.end(), [&](const Plot& p) { return p.handle == plot; });
        if (it == c->plots.end()) return ERR_BAD_PLOT;  // deleting a gone plot is harmless
        c->plots.erase(it);
    }
    // Cursors attached to a deleted plot are set free but keep their x and y, so they stay where
    // they stood. Plot 0 marks a free cursor, which is why no plot may have the handle 0.
    for (auto& cur : c->cursors)
        if (cur.plot != 0 && (plot == -1 || cur.plot == plot)) {
            cur.plot = 0;
            cur.point = -1;
        }
    notify_control(panel, control);
    return OK;
}

int plot_exists(int panel, int control, int plot) {
    Control* c = graph_control(panel, control, "plot_exists");
    if (!c) return ERR_BAD_CONTROL;
    for (auto& p : c->plots)
        if (p.handle == plot) return 1;
    return 0;
}

int get_plots(int panel, int control, std::vector<Plot>& out) {
    Control* c = graph_control(panel, control, "get_plots");
    if (!c) return ERR_BAD_CONTROL;
    // The caller gets a copy: changing it does not alter the graph, and later plots do not appear
    // in it.
    out = c->plots;
    return OK;
}

int set_plot_color(int panel, int control, int plot, int color) {
    Control* c = graph_control(panel, control, "set_plot_color");
    if (!c) return ERR_BAD_CONTROL;
    for (auto& p : c->plots)
        if (p.handle == plot) {
            p.color = color;
            notify_control(panel, control);
            return OK;
        }
    return ERR_BAD_PLOT;
}

int set_axis(int panel, int control, Axis axis, double min, double max, bool autoscale) {
    Control* c = graph_control(panel, control, "set_axis");
    if (!c) return ERR_BAD_CONTROL;
    AxisState& a = c->axes[static_cast<int>(axis)];
    // The limits are stored even with autoscale on, but axis_range then prefers the range of the
    // data.
    a.min = min;
    a.max = max;
    a.autoscale = autoscale;
    notify_control(panel, control);
    return OK;
}

int get_axis(int panel, int control, Axis axis, AxisState& out) {
    Control* c = graph_control(panel, control, "get_axis");
    if (!c) return ERR_BAD_CONTROL;
    out = c->axes[static_cast<int>(axis)];
    return OK;
}

int set_axis_min_span(int panel, int control, Axis axis, double span) {
    Control* c = graph_control(panel, control, "set_axis_min_span");
    if (!c) return ERR_BAD_CONTROL;
    // Takes effect only while the axis autoscales and is linear; a negative span brings back the
    // default chosen in axis_range.
    c->axes[static_cast<int>(axis)].min_span = span;
    notify_control(panel, control);
    return OK;
}

// Gives the limits as computed from the present plots, where get_axis gives the stored settings.
int shown_axis_range(int panel, int control, Axis axis, double& min, double& max) {
    Control* c = graph_control(panel, control, "shown_axis_range");
    if (!c) return ERR_BAD_CONTROL;
    detail::axis_range(*c, static_cast<int>(axis), min, max);
    return OK;
}

int set_axis_name(int panel, int control, Axis axis, const std::string& name) {
    Control* c = graph_control(panel, control, "set_axis_name");
    if (!c) return ERR_BAD_CONTROL;
    // The name also steers the scale: with "(dB" in it, an autoscaled linear y axis gets the
    // default least span of 10.
    c->axes[static_cast<int>(axis)].name = name;
    notify_control(panel, control);
    return OK;
}

int set_axis_log(int panel, int control, Axis axis, bool log) {
    Control* c = graph_control(panel, control, "set_axis_log");
    if (!c) return ERR_BAD_CONTROL;
    c->axes[static_cast<int>(axis)].log = log;
    notify_control(panel, control);
    return OK;
}

// Cursors are numbered from 1. Null stands for a bad control as well as a bad number, so the
// callers return ERR_BAD_INDEX for both.
static Cursor* cursor_of(int panel, int control, int cursor, const char* what) {
    Control* c = graph_control(panel, control, what);
    if (!c) return nullptr;
    if (cursor < 1 || cursor > static_cast<int>(c->cursors.size())) {
        fail(ERR_BAD_INDEX, what, panel, control);
        return nullptr;
    }
    return &c->cursors[cursor - 1];
}

int num_cursors(int panel, int control, int& n) {
    Control* c = graph_control(panel, control, "num_cursors");
    if (!c) return ERR_BAD_CONTROL;
    n = static_cast<int>(c->cursors.size());
    return OK;
}

int set_cursor(int panel, int control, int cursor, double x, double y) {
    Cursor* cur = cursor_of(panel, control, cursor, "set_cursor");
    if (!cur) return ERR_BAD_INDEX;
    cur->x = x;
    cur->y = y;
    // Placing a cursor by hand detaches it from its plot, so get_cursor_plot then reports plot 0
    // and point -1.
    cur->plot = 0;
    cur->point = -1;
    notify_control(panel, control);
    return OK;
}

int get_cursor(int panel, int control, int cursor, double& x, double& y) {
    Cursor* cur = cursor_of(panel, control, cursor, "get_cursor");
    if (!cur) return ERR_BAD_INDEX;
    x = cur->x;
    y = cur->y;
    return OK;
}

int set_cursor_color(int panel, int control, int cursor, int color) {
    Cursor* cur = cursor_of(panel, control, cursor, "set_cursor_color");
    if (!cur) return ERR_BAD_INDEX;
    cur->color = color;
    notify_control(panel, control);
    return OK;
}

int get_cursor_color(int panel, int control, int cursor, int& color) {
    Cursor* cur = cursor_of(panel, control, cursor, "get_cursor_color");
    if (!cur) return ERR_BAD_INDEX;
    color = cur->color;
    return OK;
}

int get_cursor_plot(int panel, int control, int cursor, int& plot, int& point) {
    Cursor* cur = cursor_of(panel, control, cursor, "get_cursor_plot");
    if (!cur) return ERR_BAD_INDEX;
    plot = cur->plot;
    point = cur->point;
    return OK;
}

// Moves the cursor to the nearest point of an ordinary curve by comparing squared distances, which
// order the points as the true distances would.
int snap_cursor(int panel, int control, int cursor, double x, double y) {
    Control* c = graph_control(panel, control, "snap_cursor");
    Cursor* cur = cursor_of(panel, control, cursor, "snap_cursor");
    if (!c || !cur) return ERR_BAD_INDEX;
    double best = std::numeric_limits<double>::infinity();
    // Distances in axis units normalised by the plotted span, so x and y weigh alike.
    double xs = 1, ys = 1;
    {
        double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
        for (auto& p : c->plots)
            for (size_t i = 0; i < p.x.size() && !p.limit; ++i) {
                xmin = std::min(xmin, p.x[i]); xmax = std::max(xmax, p.x[i]);
                ymin = std::min(ymin, p.y[i]); ymax = std::max(ymax, p.y[i]);
            }
        if (xmax > xmin) xs = xmax - xmin;
        if (ymax > ymin) ys = ymax - ymin;
    }
    // The requested position is stored first, so the cursor stays there, free, when no point
    // qualifies.
    cur->x = x;
    cur->y = y;
    cur->plot = 0;
    cur->point = -1;
    for (auto& p : c->plots) {
        // Labels, polygons, limits and bands are no measured points to read off, so the cursor
        // does not catch on them.
        if (!p.text.empty() || p.polygon || p.limit) continue;
        for (size_t i = 0; i < p.x.size(); ++i) {
            double dx = (p.x[i] - x) / xs, dy = (p.y[i] - y) / ys;
            double d = dx * dx + dy * dy;
            // The strict comparison keeps the earlier point on a tie, and a NaN distance fails it,
            // so gaps in a curve are not chosen.
            if (d < best) {
                best = d;
                cur->x = p.x[i];
                cur->y = p.y[i];
                cur->plot = p.handle;
                cur->point = static_cast<int>(i);
            }
        }
    }
    notify_control(panel, control);
    return OK;
}

}  // namespace ui
