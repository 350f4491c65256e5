/*
 * Holds the model of a panel-based user interface and the functions a program uses to read and
 * change it. Panels, their controls and their menu bars live in file-level maps keyed by integer
 * handles; setters look the object up, change it and tell the current View, while getters only
 * read. Functions named user_ stand for operator actions: they go through the same setters and
 * then fire the callback registered under the name in the definition. A transaction copies the
 * whole state and puts a collecting view in place of the real one, so commit can replay the net
 * changes and rollback can put the copy back. Failures are returned as negative codes, and most
 * pass through one reporting function that also feeds the error hook.
 */
#include "ui/model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>

namespace ui {
namespace detail {

namespace {
// Panels are held through unique_ptr, so a Panel pointer stays valid while other panels come and
// go. It dies when its panel is discarded or when a transaction is rolled back, because rollback
// rebuilds the whole map.
std::map<int, std::unique_ptr<Panel>> g_panels;
// Handles in load order. A parent has to exist before its child can be loaded, so a parent stands
// ahead of its children here.
std::vector<int> g_panel_order;
std::map<int, MenuBar> g_menu_bars;
int g_next_panel = 1;
int g_next_menu_bar = 1;
int g_next_menu_item = 10000;  // ids of items added at run time
// Handle of the active panel, or 0 when there is none. Panel handles start at 1, so 0 is free for
// this and for "no parent".
int g_active_panel = 0;
ErrorHook g_error_hook;

// The map is built on first use, so a registration made from another file's static initialiser
// finds it constructed.
std::unordered_map<std::string, CtrlCallback>& ctrl_callbacks() {
    static std::unordered_map<std::string, CtrlCallback> m;
    return m;
}
std::unordered_map<std::string, PanelCallback>& panel_callbacks() {
    static std::unordered_map<std::string, PanelCallback> m;
    return m;
}
std::unordered_map<std::string, MenuCallback>& menu_callbacks() {
    static std::unordered_map<std::string, MenuCallback> m;
    return m;
}

class SilentView : public View {
  public:
    void message(const std::string&, const std::string&) override {}
    int confirm(const std::string&, const std::string&) override { return 0; }
    int select_file(const std::string&, const std::string&, const std::string&,
                    const std::string&, bool, std::string&) override {
        return FILE_NONE;
    }
    void stdout_text(const std::string&) override {}
    int copy_to_clipboard(int, int) override { return 0; }
    int print_control(int, int) override { return 0; }
};
SilentView g_silent;
View* g_view = &g_silent;
}  // namespace

// Reports an error to the hook, if one is set, and hands the code back so callers can write
// "return fail(...)". A control of 0 means the error concerns no control and leaves that part out.
// The menu functions pass a menu bar handle and an item id in the two number slots, and load_panel
// may pass a resource id, so the word "panel" in the text is not always a panel handle.
int fail(int code, const char* what, int panel, int control) {
    if (g_error_hook) {
        std::ostringstream s;
        s << what << ": panel " << panel;
        // The resource id is added because handles depend on load order while the resource id does
        // not. It reads -1 when the panel itself is unknown, as with a stale handle.
        if (control) s << " (resource " << (find_panel(panel) ? find_panel(panel)->resource : -1)
                       << ") control " << control;
        s << " -> " << code;
        g_error_hook(s.str());
    }
    return code;
}

// Quiet lookup: an unknown handle gives nullptr and no report. Callers that treat this as an error
// call fail themselves.
Panel* find_panel(int handle) {
    auto it = g_panels.find(handle);
    return it == g_panels.end() ? nullptr : it->second.get();
}

Control* find_control(int panel, int control) {
    Panel* p = find_panel(panel);
    if (!p) return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : &it->second;
}

MenuBar* find_menu_bar(int handle) {
    auto it = g_menu_bars.find(handle);
    return it == g_menu_bars.end() ? nullptr : &it->second;
}

// Searches depth first, testing an item before its submenu, so with duplicate ids the first in
// that order wins. The pointer refers into a vector and goes stale once items are inserted into or
// erased from that vector or one that holds it.
static MenuItem* find_in(std::vector<MenuItem>& items, int id) {
    for (auto& it : items) {
        if (it.id == id) return &it;
        if (MenuItem* sub = find_in(it.items, id)) return sub;
    }
    return nullptr;
}

MenuItem* find_menu_item(MenuBar& bar, int item) { return find_in(bar.menus, item); }

// True when the item or a menu that holds it is dimmed (a dimmed menu offers none of
// its items, also not through their shortcut keys).
static bool dimmed_on_path(const std::vector<MenuItem>& items, int id, bool above) {
    // Follows the one branch that contains the id and gathers the dimmed flags on the way down. An
    // enabled "Save" inside a dimmed "File" enters the inner call with above set to true, so the
    // result is true.
    for (auto& it : items) {
        if (it.id == id) return above || it.dimmed;
        if (!it.items.empty() && find_in(const_cast<std::vector<MenuItem>&>(it.items), id))
            return dimmed_on_path(it.items, id, above || it.dimmed);
    }
    return above;
}

// Erasing an item takes its submenu along, because the children are stored inside it. The function
// returns straight after the erase, as the iterator is no longer valid then.
static bool erase_in(std::vector<MenuItem>& items, int id) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->id == id) {
            items.erase(it);
            return true;
        }
        if (erase_in(it->items, id)) return true;
    }
    return false;
}

static void resolve_menu_callbacks(std::vector<MenuItem>& items) {
    for (auto& it : items) {
        // Items without a callback name keep the callback they have. Those added through
        // new_menu_item got theirs directly, and this function runs again over live menu bars each
        // time a menu callback is registered.
        if (!it.callback_name.empty()) {
            auto f = menu_callbacks().find(it.callback_name);
            it.callback = f == menu_callbacks().end() ? nullptr : f->second;
        }
        resolve_menu_callbacks(it.items);
    }
}

// Sets a control to the state its definition describes. It runs when a panel is loaded and again
// from default_value. The control keeps a pointer to the definition, so the definition must
// outlive the panel.
static void init_control(Control& c, const ControlDef& d) {
    c.def = &d;
    c.dimmed = d.dimmed;
    c.visible = d.visible;
    c.scientific = d.scientific;
    c.input = d.input;
    c.precision = d.precision;
    c.label = d.label;
    c.min = d.min;
    c.max = d.max;
    c.items = d.items;
    c.num = d.def_num;
    c.str = d.def_str;
    c.index = -1;
    // A definition gives its position either in pixels or as row and column. In the second case
    // the height and width are stored as 0.
    c.top = d.pixel ? d.top : d.row;
    c.left = d.pixel ? d.left : d.col;
    c.height = d.pixel ? d.height : 0;
    c.width = d.pixel ? d.width : 0;
    // A ring or list starts on the first item whose value equals the default number, or on item 0
    // if none does. With items 1, 5, 10 and default 5 the index is 1; with default 7 it is 0 and
    // num becomes 1. An empty list keeps index -1.
    if ((d.kind == Kind::Ring || d.kind == Kind::List) && !c.items.empty()) {
        c.index = 0;
        for (size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i].value == d.def_num) {
                c.index = static_cast<int>(i);
                break;
            }
        c.num = c.items[c.index].value;
    }
    if (d.kind == Kind::TextBox && !d.def_str.empty()) {
        std::istringstream s(d.def_str);
        std::string line;
        while (std::getline(s, line)) c.lines.push_back(line);
    }
    if (d.kind == Kind::Table) {
        c.rows = d.rows;
        c.cols = d.cols;
        // The three cell vectors run in parallel and share one index, row by row, so they must
        // have the same length at all times. set_table_size replaces them together for the same
        // reason.
        c.cells.assign(static_cast<size_t>(c.rows * c.cols), 0.0);
        c.cell_precision.assign(static_cast<size_t>(c.rows * c.cols), d.precision);
        c.cell_text.assign(static_cast<size_t>(c.rows * c.cols), std::string());
    }
    if (d.kind == Kind::Graph) {
        const GraphDef& g = d.graph;
        // Slot 0 is the x axis, 1 the left y axis and 2 the right y axis. data_range and
        // axis_range rely on this numbering, and the Axis enum is cast straight to it.
        c.axes[0] = {g.x_min, g.x_max, g.x_auto, g.x_log, g.x_name, 1};
        c.axes[1] = {g.y_min, g.y_max, g.y_auto, g.y_log, g.y_name, 1};
        c.axes[2] = {g.y2_min, g.y2_max, g.y2_auto, g.y2_log, g.y2_name, 1};
        // The number of cursors is fixed by the definition. Nothing later in this code adds or
        // removes one, so callers address them by position.
        c.cursors.assign(static_cast<size_t>(g.cursors), Cursor{});
    }
    if (d.kind == Kind::Picture) c.image = d.def_str;
}

static void notify_control(int panel, int control);
static bool ring_refused(int panel, int control, double v);

// Removes a panel with its descendants, its menu bar and its place in the load order. An unknown
// handle does nothing.
static void erase_panel(int handle) {
    // Children first: a child goes with its parent.
    std::vector<int> children;
    // The child handles are collected first, because the recursive calls erase from g_panels and
    // would upset a loop still running over it.
    for (auto& [h, p] : g_panels)
        if (p->parent == handle) children.push_back(h);
    for (int c : children) erase_panel(c);
    Panel* p = find_panel(handle);
    if (!p) return;
    // The view is told while the panel is still in the map, so a real view can look it up one last
    // time. A discard replayed by commit_transaction differs: there the panel is already gone.
    g_view->panel_discarded(handle);
    if (p->menu_bar) g_menu_bars.erase(p->menu_bar);
    g_panels.erase(handle);
    g_panel_order.erase(std::remove(g_panel_order.begin(), g_panel_order.end(), handle),
                        g_panel_order.end());
    if (g_active_panel == handle) g_active_panel = 0;
}

// Sends one event to the control's callback and returns its result, or 0 when the control names no
// callback or the name is not registered. Both control and callback are looked up afresh on each
// call, so a callback registered after loading works, and a control removed by an earlier callback
// yields an error code instead of a stale pointer.
static int fire_ctrl(int panel, int control, int event, int d1 = 0, int d2 = 0) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "event", panel, control);
    if (c->def->callback.empty()) return 0;
    auto f = ctrl_callbacks().find(c->def->callback);
    if (f == ctrl_callbacks().end() || !f->second) return 0;
    return f->second(panel, control, event, nullptr, d1, d2);
}


// Tells whether an axis name ends up on a decibel level rather than a decibel ratio per something.
// The last "(dB" decides: "Level (dBm)" and "Gain (dB)" are accepted, "Slope (dB/oct)" is not
// because of the slash, and a name without "(dB" is not.
bool level_axis(const std::string& name) {
    size_t at = name.rfind("(dB");
    if (at == std::string::npos) return false;
    size_t after = at + 3;
    return after >= name.size() || name[after] != '/';
}

namespace {
// Range of the data plotted against one axis; false when there is none.
bool data_range(const Control& c, int axis, bool log, double& lo, double& hi) {
    // The start values are inverted on purpose, so the first usable sample replaces both and lo <=
    // hi at the end shows that something was found.
    lo = 1e300;
    hi = -1e300;
    for (const Plot& p : c.plots) {
        // Limit lines do not count, so a limit far from the data does not stretch the axis.
        if (p.limit) continue;
        // The x axis is shared by the plots of both y axes; a y axis looks only at the plots
        // assigned to it.
        if (axis > 0 && (p.right_axis ? 2 : 1) != axis) continue;
        const std::vector<double>& v = axis == 0 ? p.x : p.y;
        for (double d : v) {
            // NaN and infinity are skipped, and so are zero and negative samples on a log axis,
            // since they have no logarithm.
            if (!std::isfinite(d) || (log && d <= 0)) continue;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        // Bars on the left linear axis pull zero into the range, so bars of 40 to 50 give 0 to 50
        // and keep their base in view.
        if (p.style == PlotStyle::Bars && axis == 1 && !log) {
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 0.0);
        }
    }
    return lo <= hi;
}
}  // namespace

// Works out the range to show for one axis. Without autoscale the configured limits are used; with
// it the data range is taken, padded and, on a linear axis, widened to a minimum span. The last
// two lines then mend an empty range and a log axis that starts at or below zero.
void axis_range(const Control& c, int index, double& lo, double& hi) {
    const AxisState& a = c.axes[index];
    bool categorical = index == 0 && c.def && !c.def->graph.x_labels.empty();
    lo = a.min;
    hi = a.max;
    if (a.autoscale && data_range(c, index, a.log, lo, hi)) {
        // A min_span of 0 or more was set by the caller and wins, with 0 meaning no minimum. A
        // negative one selects the default: 10 units for a linear y axis with a decibel level
        // name, otherwise none.
        double span = a.min_span >= 0 ? a.min_span : (index > 0 && !a.log && level_axis(a.name) ? 10.0 : 0.0);
        if (lo == hi && span <= 0) {
            // A single value needs room around it. On a linear axis 100 becomes 90 to 110 and 0
            // becomes -1 to 1; on a log axis 10 becomes 5 to 20, a factor of two either way.
            double pad = a.log ? lo * 0.5 : (lo == 0 ? 1 : std::fabs(lo) * 0.1);
            lo -= pad;
            hi += a.log ? pad * 2 : pad;
        } else if (index > 0 && !a.log) {
            // Linear y axes get 5 percent at each end, so 0 to 100 becomes -5 to 105 and the curve
            // stays off the frame. A numeric x axis is left tight to the data.
            double pad = (hi - lo) * 0.05;
            lo -= pad;
            hi += pad;
        } else if (categorical) {
            // With text labels along x, half a step at each end gives the first and last category
            // full width: positions 0 to 3 are shown as -0.5 to 3.5.
            lo -= 0.5;
            hi += 0.5;
        }
        // Keeps a nearly flat trace from being blown up to full height. Data from -50 to -48 has
        // been padded to -50.1 to -47.9; with a span of 10 it is centred on -49 and shown as -54
        // to -44.
        if (span > 0 && !a.log && hi - lo < span) {
            double mid = 0.5 * (lo + hi);
            lo = mid - 0.5 * span;
            hi = mid + 0.5 * span;
        }
    }
    // Written as a negation so that a NaN limit also enters the branch, not just equal or reversed
    // limits.
    if (!(lo < hi)) hi = lo + 1;
    // A log axis cannot start at zero or below. With limits 0 and 100 the lower end becomes 0.1,
    // three decades under the top.
    if (a.log && lo <= 0) lo = hi > 1 ? hi * 1e-3 : 1e-3;
}

}  // namespace detail

using namespace detail;

// ---- callbacks --------------------------------------------------------------------
void register_ctrl_callback(const std::string& name, CtrlCallback fn) { ctrl_callbacks()[name] = fn; }
void register_panel_callback(const std::string& name, PanelCallback fn) { panel_callbacks()[name] = fn; }
// Menu items store the resolved function, unlike controls and panels, which are looked up by name
// at each event. Menu bars already loaded must therefore be resolved again here, or a callback
// registered late would not reach them.
void register_menu_callback(const std::string& name, MenuCallback fn) {
    menu_callbacks()[name] = fn;
    for (auto& [h, bar] : g_menu_bars) resolve_menu_callbacks(bar.menus);
}
CtrlCallback find_ctrl_callback(const std::string& name) {
    auto f = ctrl_callbacks().find(name);
    return f == ctrl_callbacks().end() ? nullptr : f->second;
}

// Walks submenus too and adds a line for each named menu callback with no registry entry.
// Duplicates are left in; the caller removes them.
static void collect_menu_names(const std::vector<MenuItem>& items, std::vector<std::string>& out) {
    for (auto& it : items) {
        if (!it.callback_name.empty() && !menu_callbacks().count(it.callback_name))
            out.push_back("menu callback " + it.callback_name);
        collect_menu_names(it.items, out);
    }
}

// Checks the panel definitions rather than the loaded panels, so it can run before anything is
// loaded. The registries must have been filled by then, or the names still to come are listed as
// well.
std::vector<std::string> unregistered_callbacks() {
    std::vector<std::string> out;
    for (int r : resource_panels()) {
        const PanelDef* d = find_panel_def(r);
        if (!d->callback.empty() && !panel_callbacks().count(d->callback))
            out.push_back("panel callback " + d->callback);
        for (auto& c : d->controls)
            if (!c.callback.empty() && !ctrl_callbacks().count(c.callback))
                out.push_back("control callback " + c.callback);
        collect_menu_names(d->menubar, out);
    }
    // unique only drops equal neighbours, so the sort has to come first. A callback shared by
    // several controls then appears once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void set_error_hook(ErrorHook hook) { g_error_hook = std::move(hook); }

// ---- panels ---------------------------------------------------------------------------
int load_panel(int parent, int resource) {
    // Creates a live panel from a definition and returns its handle, or a negative code. Both
    // checks come before a handle is taken, so a failed load changes nothing. Parent 0 makes a
    // top-level panel.
    const PanelDef* d = find_panel_def(resource);
    if (!d) return fail(ERR_NO_RESOURCE, "load_panel: no such resource panel", resource, 0);
    if (parent != 0 && !find_panel(parent)) return fail(ERR_BAD_PANEL, "load_panel: parent", parent, 0);
    auto p = std::make_unique<Panel>();
    p->handle = g_next_panel++;
    p->resource = resource;
    p->parent = parent;
    p->def = d;
    p->title = d->title;
    p->top = d->top;
    p->left = d->left;
    p->height = d->height;
    p->width = d->width;
    for (auto& cd : d->controls) {
        // Keeps the definition's order separately for controls(), apart from the container that is
        // keyed by control id.
        p->order.push_back(cd.id);
        init_control(p->controls[cd.id], cd);
    }
    if (d->has_menubar) {
        MenuBar bar;
        bar.handle = g_next_menu_bar++;
        bar.panel = p->handle;
        // The menus are copied, so checking, dimming or adding items on one panel leaves the
        // definition and other panels loaded from it as they were.
        bar.menus = d->menubar;
        resolve_menu_callbacks(bar.menus);
        p->menu_bar = bar.handle;
        g_menu_bars[bar.handle] = std::move(bar);
    }
    int h = p->handle;
    g_panels[h] = std::move(p);
    g_panel_order.push_back(h);
    // The view is told last, once the panel, its menu bar and its place in the order are stored,
    // so it can query them from inside the call.
    g_view->panel_loaded(h);
    return h;
}

int discard_panel(int panel) {
    if (!find_panel(panel)) return fail(ERR_BAD_PANEL, "discard_panel", panel, 0);
    erase_panel(panel);
    return OK;
}

int display_panel(int panel) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "display_panel", panel, 0);
    p->visible = true;
    // Counts display requests, also when the panel is already visible. Showing a panel through
    // PanelAttr::Visible does not count.
    ++p->display_count;
    g_view->panel_changed(panel);
    return OK;
}

int hide_panel(int panel) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "hide_panel", panel, 0);
    p->visible = false;
    g_view->panel_changed(panel);
    return OK;
}

bool panel_exists(int panel) { return find_panel(panel) != nullptr; }
int panel_resource(int panel) {
    Panel* p = find_panel(panel);
    return p ? p->resource : ERR_BAD_PANEL;
}
int panel_parent(int panel) {
    Panel* p = find_panel(panel);
    return p ? p->parent : ERR_BAD_PANEL;
}

// Sets one integer attribute. Negative sizes become 0, while positions may be negative. An
// unsupported attribute returns before the view is told.
int set_panel_attr(int panel, PanelAttr a, int v) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "set_panel_attr", panel, 0);
    switch (a) {
    case PanelAttr::Top: p->top = v; break;
    case PanelAttr::Left: p->left = v; break;
    case PanelAttr::Height: p->height = std::max(0, v); break;
    case PanelAttr::Width: p->width = std::max(0, v); break;
    case PanelAttr::Visible: p->visible = v != 0; break;
    default: return fail(ERR_BAD_ATTRIBUTE, "set_panel_attr", panel, 0);
    }
    g_view->panel_changed(panel);
    return OK;
}

int set_panel_attr(int panel, PanelAttr a, const std::string& v) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "set_panel_attr", panel, 0);
    if (a != PanelAttr::Title) return fail(ERR_BAD_ATTRIBUTE, "set_panel_attr", panel, 0);
    p->title = v;
    g_view->panel_changed(panel);
    return OK;
}

int get_panel_attr(int panel, PanelAttr a, int& v) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "get_panel_attr", panel, 0);
    switch (a) {
    case PanelAttr::Top: v = p->top; break;
    case PanelAttr::Left: v = p->left; break;
    case PanelAttr::Height: v = p->height; break;
    case PanelAttr::Width: v = p->width; break;
    case PanelAttr::Visible: v = p->visible; break;
    default: return fail(ERR_BAD_ATTRIBUTE, "get_panel_attr", panel, 0);
    }
    return OK;
}

int get_panel_attr(int panel, PanelAttr a, std::string& v) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "get_panel_attr", panel, 0);
    if (a != PanelAttr::Title) return fail(ERR_BAD_ATTRIBUTE, "get_panel_attr", panel, 0);
    v = p->title;
    return OK;
}

// Records the active panel without telling the view. The record falls back to 0 when that panel is
// discarded.
int set_active_panel(int panel) {
    if (!find_panel(panel)) return fail(ERR_BAD_PANEL, "set_active_panel", panel, 0);
    g_active_panel = panel;
    return OK;
}
int get_active_panel() { return g_active_panel; }
int get_active_ctrl(int panel) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "get_active_ctrl", panel, 0);
    return p->active_ctrl;
}
int set_active_ctrl(int panel, int control) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "set_active_ctrl", panel, 0);
    if (!p->controls.count(control)) return fail(ERR_BAD_CONTROL, "set_active_ctrl", panel, control);
    p->active_ctrl = control;
    return OK;
}

// Returns a copy, so a caller may load or discard panels while looping over the result.
std::vector<int> panels() { return g_panel_order; }
std::vector<int> controls(int panel) {
    Panel* p = find_panel(panel);
    return p ? p->order : std::vector<int>{};
}
std::string panel_callback_name(int panel) {
    Panel* p = find_panel(panel);
    return p && p->def ? p->def->callback : std::string();
}

DialogInfo panel_dialog(int panel) {
    Panel* p = find_panel(panel);
    return p && p->def ? p->def->dialog : DialogInfo{};
}

// Discards through the top-level panels, since erase_panel takes the children along and informs
// the view. The handles are gathered first because erasing alters g_panel_order. The handle
// counters are left alone, so old handles do not come back to life on new panels.
void reset_panels() {
    std::vector<int> tops;
    for (int h : g_panel_order)
        if (find_panel(h) && find_panel(h)->parent == 0) tops.push_back(h);
    for (int h : tops) erase_panel(h);
    g_panels.clear();
    g_panel_order.clear();
    g_menu_bars.clear();
    g_active_panel = 0;
}

// ---- values -------------------------------------------------------------------------
bool control_exists(int panel, int control) { return find_control(panel, control) != nullptr; }

// Kinds whose value lives in num. The others keep text, lines, cells or plots and are handled
// apart by the callers.
static bool numeric_like(const Control& c) {
    Kind k = c.def->kind;
    return k == Kind::Numeric || k == Kind::Ring || k == Kind::List || k == Kind::Binary ||
           (k == Kind::Command) || k == Kind::Tab;
}

// Brings a number to what the control's data type can hold. An Int control rounds, by default with
// halves going to the even number, so 2.5 is stored as 2 and 3.5 as 4. A Float control passes
// through single precision, so 2.1 is stored as about 2.0999999.
static double stored_number(const Control& c, double v) {
    if (c.def->type == DataType::Int) return std::nearbyint(v);
    if (c.def->type == DataType::Float) return static_cast<double>(static_cast<float>(v));
    return v;
}

// Shared reader behind the numeric get_value overloads. The what text names the calling function
// in the error report.
static int get_number(int panel, int control, double& out, const char* what) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, what, panel, control);
    if (!numeric_like(*c)) {
        if (c->def->kind == Kind::String || c->def->kind == Kind::TextMessage) {
            // Text is read as far as it looks like a number: "12 V" gives 12 and "abc" gives 0,
            // both with OK.
            out = std::atof(c->str.c_str());
            return OK;
        }
        return fail(ERR_TYPE, what, panel, control);
    }
    out = c->num;
    return OK;
}

int get_value(int panel, int control, int& v) {
    double d = 0;
    int s = get_number(panel, control, d, "get_value");
    if (s < 0) return s;
    // The range test precedes the conversion because a double outside the range of int cannot be
    // converted meaningfully. Such a value, NaN or infinity reads as 0 with status OK.
    if (!std::isfinite(d) || d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min())
        v = 0;
    else
        v = static_cast<int>(std::lround(d));
    return OK;
}
int get_value(int panel, int control, float& v) {
    double d = 0;
    int s = get_number(panel, control, d, "get_value");
    if (s < 0) return s;
    v = static_cast<float>(d);
    return OK;
}
int get_value(int panel, int control, double& v) { return get_number(panel, control, v, "get_value"); }
// Gives a textual form of the value by kind: the joined lines of a text box, the label of the
// selected ring or list item, a formatted number, or the stored text. A ring or list with no
// selection gives an empty string.
int get_value(int panel, int control, std::string& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_value", panel, control);
    if (c->def->kind == Kind::TextBox) {
        v.clear();
        // The line break goes in front of each line but the first, so the result has no trailing
        // break.
        for (size_t i = 0; i < c->lines.size(); ++i) v += (i ? "\n" : "") + c->lines[i];
    } else if (c->def->kind == Kind::Ring || c->def->kind == Kind::List) {
        v = c->index >= 0 && c->index < static_cast<int>(c->items.size()) ? c->items[c->index].label : "";
    } else if (numeric_like(*c)) {
        std::ostringstream s;
        // Uses the stream's default of six significant digits, not the control's precision:
        // 1234567 comes out as 1.23457e+06.
        s << c->num;
        v = s.str();
    } else {
        v = c->str;
    }
    return OK;
}

// Common path of the numeric set_value overloads and of user_commit_value. The control's limits
// are not applied here: user_commit_value clamps beforehand, and input_problems compares
// afterwards.
static int set_number(int panel, int control, double v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "set_value", panel, control);
    Kind k = c->def->kind;
    if (k == Kind::Ring || k == Kind::List) {
        for (size_t i = 0; i < c->items.size(); ++i)
            if (c->items[i].value == v) {
                c->index = static_cast<int>(i);
                c->num = v;
                notify_control(panel, control);
                return OK;
            }
        // While inputs are being watched, the refused value is recorded for input_problems and the
        // error hook stays quiet. The caller gets ERR_BAD_INDEX either way, and the selection is
        // unchanged.
        if (ring_refused(panel, control, v)) return ERR_BAD_INDEX;
        return fail(ERR_BAD_INDEX, "set_value: no ring item with that value", panel, control);
    }
    if (k == Kind::String || k == Kind::TextMessage) {
        std::ostringstream s;
        s << v;
        c->str = s.str();
    } else if (numeric_like(*c)) {
        // A binary control keeps just 0 or 1, so 5 is stored as 1.
        c->num = k == Kind::Binary ? (v != 0 ? 1.0 : 0.0) : stored_number(*c, v);
    } else {
        return fail(ERR_TYPE, "set_value", panel, control);
    }
    notify_control(panel, control);
    return OK;
}

int set_value(int panel, int control, int v) { return set_number(panel, control, v); }
int set_value(int panel, int control, float v) { return set_number(panel, control, v); }
int set_value(int panel, int control, double v) { return set_number(panel, control, v); }
int set_value(int panel, int control, const char* v) { return set_value(panel, control, std::string(v)); }
// Text goes to text boxes, strings and text messages. Rings and lists are refused as well, so an
// item cannot be chosen by its label through this call.
int set_value(int panel, int control, const std::string& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "set_value", panel, control);
    if (c->def->kind == Kind::TextBox) return reset_text_box(panel, control, v);
    if (c->def->kind == Kind::String || c->def->kind == Kind::TextMessage) {
        c->str = v;
        notify_control(panel, control);
        return OK;
    }
    return fail(ERR_TYPE, "set_value: text into a numeric control", panel, control);
}

// Restores more than the value: label, limits, precision, dimming, visibility, position and the
// item list also return to the definition, so changes made to them at run time are lost.
int default_value(int panel, int control) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "default_value", panel, control);
    const ControlDef* d = c->def;
    init_control(*c, *d);
    notify_control(panel, control);
    return OK;
}

int control_kind(int panel, int control, Kind& k) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "control_kind", panel, control);
    k = c->def->kind;
    return OK;
}

// Sets one integer attribute and tells the view once. Changing the limits leaves the current value
// alone, even if it now lies outside them.
int set_attr(int panel, int control, Attr a, int v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "set_attr", panel, control);
    switch (a) {
    case Attr::Dimmed: c->dimmed = v != 0; break;
    case Attr::Visible: c->visible = v != 0; break;
    case Attr::Top: c->top = v; break;
    case Attr::Left: c->left = v; break;
    case Attr::Height: c->height = v; break;
    case Attr::Width: c->width = v; break;
    case Attr::TextColor: c->text_color = v; break;
    case Attr::LabelColor: c->label_color = v; break;
    case Attr::MarkColor: c->mark_color = v; break;
    // Decimals are held between 0 and 15, the number of decimal digits a double carries reliably.
    case Attr::Precision: c->precision = std::clamp(v, 0, 15); break;
    case Attr::CtrlMode: c->input = v != 0; break;
    case Attr::TabStyle: c->tab_style = v; break;
    // NOTATION_GENERAL is tested first because the test for non-zero would otherwise turn it into
    // exponent notation. Other non-zero values mean exponent and 0 means fixed, so a plain on/off
    // flag works too.
    case Attr::Scientific: c->scientific = v == NOTATION_GENERAL ? NOTATION_GENERAL : v != 0 ? NOTATION_EXPONENT : NOTATION_FIXED; break;
    case Attr::MinValue: c->min = v; break;
    case Attr::MaxValue: c->max = v; break;
    default: return fail(ERR_BAD_ATTRIBUTE, "set_attr", panel, control);
    }
    notify_control(panel, control);
    return OK;
}

int set_attr(int panel, int control, Attr a, double v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "set_attr", panel, control);
    if (a == Attr::MinValue) c->min = v;
    else if (a == Attr::MaxValue) c->max = v;
    else return set_attr(panel, control, a, static_cast<int>(v));
    notify_control(panel, control);
    return OK;
}

int set_attr(int panel, int control, Attr a, const std::string& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "set_attr", panel, control);
    if (a != Attr::Label) return fail(ERR_BAD_ATTRIBUTE, "set_attr", panel, control);
    c->label = v;
    notify_control(panel, control);
    return OK;
}

// The limits are not offered here, as they may have fractions; asking for them gives
// ERR_BAD_ATTRIBUTE. The double overload returns them.
int get_attr(int panel, int control, Attr a, int& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_attr", panel, control);
    switch (a) {
    case Attr::Dimmed: v = c->dimmed; break;
    case Attr::Visible: v = c->visible; break;
    case Attr::Top: v = c->top; break;
    case Attr::Left: v = c->left; break;
    case Attr::Height: v = c->height; break;
    case Attr::Width: v = c->width; break;
    case Attr::TextColor: v = c->text_color; break;
    case Attr::LabelColor: v = c->label_color; break;
    case Attr::MarkColor: v = c->mark_color; break;
    case Attr::Precision: v = c->precision; break;
    case Attr::CtrlMode: v = c->input; break;
    case Attr::TabStyle: v = c->tab_style; break;
    case Attr::Scientific: v = c->scientific; break;
    default: return fail(ERR_BAD_ATTRIBUTE, "get_attr", panel, control);
    }
    return OK;
}

int get_attr(int panel, int control, Attr a, double& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_attr", panel, control);
    if (a == Attr::MinValue) v = c->min;
    else if (a == Attr::MaxValue) v = c->max;
    else {
        int i = 0;
        int s = get_attr(panel, control, a, i);
        // Assigned even when the inner call failed, in which case v becomes 0.
        v = i;
        return s;
    }
    return OK;
}

int get_attr(int panel, int control, Attr a, std::string& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_attr", panel, control);
    if (a != Attr::Label) return fail(ERR_BAD_ATTRIBUTE, "get_attr", panel, control);
    v = c->label;
    return OK;
}

// ---- rings and lists ----------------------------------------------------------------
static Control* list_control(int panel, int control, const char* what) {
    // Finds a control and requires it to be a ring or list. The hook receives the precise reason,
    // while the callers return ERR_BAD_CONTROL for both an unknown control and a wrong kind.
    Control* c = find_control(panel, control);
    if (!c) {
        fail(ERR_BAD_CONTROL, what, panel, control);
        return nullptr;
    }
    if (c->def->kind != Kind::Ring && c->def->kind != Kind::List) {
        fail(ERR_TYPE, what, panel, control);
        return nullptr;
    }
    return c;
}

int clear_items(int panel, int control) {
    Control* c = list_control(panel, control, "clear_items");
    if (!c) return ERR_BAD_CONTROL;
    c->items.clear();
    // With no items there is no selection: index -1 and num 0. The next insert_item selects the
    // item it adds.
    c->index = -1;
    c->num = 0;
    notify_control(panel, control);
    return OK;
}

int insert_item(int panel, int control, int index, const std::string& label, double value) {
    Control* c = list_control(panel, control, "insert_item");
    if (!c) return ERR_BAD_CONTROL;
    int n = static_cast<int>(c->items.size());
    // An index outside 0 to n, such as -1, appends.
    if (index < 0 || index > n) index = n;
    c->items.insert(c->items.begin() + index, Item{label, value});
    // If nothing was selected, item 0 becomes the selection. Otherwise the same item stays
    // selected: with index 1 chosen, inserting at 0 or 1 moves the selection to 2, and inserting
    // at 2 leaves it.
    if (c->index < 0) {
        c->index = 0;
    } else if (index <= c->index && n > 0) {
        ++c->index;
    }
    // num mirrors the value of the selected item, so it is read again whenever the index may have
    // changed.
    c->num = c->items[c->index].value;
    notify_control(panel, control);
    return OK;
}

int num_items(int panel, int control, int& n) {
    Control* c = list_control(panel, control, "num_items");
    if (!c) return ERR_BAD_CONTROL;
    n = static_cast<int>(c->items.size());
    return OK;
}

int get_index(int panel, int control, int& index) {
    Control* c = list_control(panel, control, "get_index");
    if (!c) return ERR_BAD_CONTROL;
    index = c->index;
    return OK;
}

int set_index(int panel, int control, int index) {
    Control* c = list_control(panel, control, "set_index");
    if (!c) return ERR_BAD_CONTROL;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return fail(ERR_BAD_INDEX, "set_index", panel, control);
    c->index = index;
    c->num = c->items[index].value;
    notify_control(panel, control);
    return OK;
}

// Chooses an item by value but, unlike set_value, does not fail when there is none: the index
// becomes -1, num keeps the requested value and the result is OK.
int select_value(int panel, int control, double v) {
    Control* c = list_control(panel, control, "select_value");
    if (!c) return ERR_BAD_CONTROL;
    c->index = -1;
    c->num = v;
    // Values kept in single precision still choose their item (2.1f is not 2.1).
    for (size_t i = 0; i < c->items.size(); ++i)
        if (static_cast<float>(c->items[i].value) == static_cast<float>(v)) {
            c->index = static_cast<int>(i);
            // Takes the item's own value, so a request for 2.1f leaves num at the item's exact
            // 2.1.
            c->num = c->items[i].value;
            break;
        }
    notify_control(panel, control);
    return OK;
}

int get_item_label(int panel, int control, int index, std::string& label) {
    Control* c = list_control(panel, control, "get_item_label");
    if (!c) return ERR_BAD_CONTROL;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return fail(ERR_BAD_INDEX, "get_item_label", panel, control);
    label = c->items[index].label;
    return OK;
}

int get_item_value(int panel, int control, int index, double& value) {
    Control* c = list_control(panel, control, "get_item_value");
    if (!c) return ERR_BAD_CONTROL;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return fail(ERR_BAD_INDEX, "get_item_value", panel, control);
    value = c->items[index].value;
    return OK;
}

// ---- text boxes -------------------------------------------------------------------------
static Control* text_control(int panel, int control, const char* what) {
    // Same contract as list_control, for text boxes: the hook gets the precise code and callers
    // return ERR_BAD_CONTROL.
    Control* c = find_control(panel, control);
    if (!c) {
        fail(ERR_BAD_CONTROL, what, panel, control);
        return nullptr;
    }
    if (c->def->kind != Kind::TextBox) {
        fail(ERR_TYPE, what, panel, control);
        return nullptr;
    }
    return c;
}

int insert_text_line(int panel, int control, int index, const std::string& line) {
    Control* c = text_control(panel, control, "insert_text_line");
    if (!c) return ERR_BAD_CONTROL;
    int n = static_cast<int>(c->lines.size());
    // An index below 0 or beyond the end appends, so -1 adds a line at the bottom.
    if (index < 0 || index > n) index = n;
    c->lines.insert(c->lines.begin() + index, line);
    notify_control(panel, control);
    return OK;
}

int num_text_lines(int panel, int control, int& n) {
    Control* c = text_control(panel, control, "num_text_lines");
    if (!c) return ERR_BAD_CONTROL;
    n = static_cast<int>(c->lines.size());
    return OK;
}

int get_text_line(int panel, int control, int index, std::string& line) {
    Control* c = text_control(panel, control, "get_text_line");
    if (!c) return ERR_BAD_CONTROL;
    if (index < 0 || index >= static_cast<int>(c->lines.size()))
        return fail(ERR_BAD_INDEX, "get_text_line", panel, control);
    line = c->lines[index];
    return OK;
}

// Replaces the whole content. A final line break adds no empty line: "a\nb\n" gives two lines, and
// empty text gives none.
int reset_text_box(int panel, int control, const std::string& text) {
    Control* c = text_control(panel, control, "reset_text_box");
    if (!c) return ERR_BAD_CONTROL;
    c->lines.clear();
    if (!text.empty()) {
        std::istringstream s(text);
        std::string line;
        while (std::getline(s, line)) c->lines.push_back(line);
    }
    notify_control(panel, control);
    return OK;
}

// ---- tables -----------------------------------------------------------------------------
static Control* table_control(int panel, int control, const char* what) {
    Control* c = find_control(panel, control);
    if (!c) {
        fail(ERR_BAD_CONTROL, what, panel, control);
        return nullptr;
    }
    if (c->def->kind != Kind::Table) {
        fail(ERR_TYPE, what, panel, control);
        return nullptr;
    }
    return c;
}

// Turns a 1-based row and column into an index into the cell vectors, or -1 when outside the
// table. With 3 columns, row 2 column 1 gives (2 - 1) * 3 + 0 = 3.
static int cell_index(Control& c, int row, int col) {
    if (row < 1 || row > c.rows || col < 1 || col > c.cols) return -1;
    return (row - 1) * c.cols + (col - 1);
}

int set_table_size(int panel, int control, int rows, int cols) {
    Control* c = table_control(panel, control, "set_table_size");
    if (!c) return ERR_BAD_CONTROL;
    // The upper bounds keep rows * cols at 100 million or less, which fits an int in the products
    // below. Zero rows or columns are accepted and give an empty table.
    if (rows < 0 || cols < 0 || rows > 100000 || cols > 1000) return fail(ERR_BAD_INDEX, "set_table_size", panel, control);
    std::vector<double> cells(static_cast<size_t>(rows * cols), 0.0);
    std::vector<int> prec(static_cast<size_t>(rows * cols), c->def->precision);
    std::vector<std::string> text(static_cast<size_t>(rows * cols));
    // Cells keep their row and column, not their index, so the overlap is copied one by one. Going
    // from 3 columns to 2 moves row 2 column 1 from index 3 to index 2. New cells hold 0, the
    // definition's precision and no text.
    for (int r = 1; r <= std::min(rows, c->rows); ++r)
        for (int k = 1; k <= std::min(cols, c->cols); ++k) {
            cells[(r - 1) * cols + k - 1] = c->cells[cell_index(*c, r, k)];
            prec[(r - 1) * cols + k - 1] = c->cell_precision[cell_index(*c, r, k)];
            text[(r - 1) * cols + k - 1] = c->cell_text[cell_index(*c, r, k)];
        }
    // The size may change only after the copy, because cell_index works from c->rows and c->cols
    // and must still see the old layout above.
    c->rows = rows;
    c->cols = cols;
    c->cells = std::move(cells);
    c->cell_precision = std::move(prec);
    c->cell_text = std::move(text);
    notify_control(panel, control);
    return OK;
}

int get_table_size(int panel, int control, int& rows, int& cols) {
    Control* c = table_control(panel, control, "get_table_size");
    if (!c) return ERR_BAD_CONTROL;
    rows = c->rows;
    cols = c->cols;
    return OK;
}

int set_table_cell(int panel, int control, int row, int col, double v) {
    Control* c = table_control(panel, control, "set_table_cell");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "set_table_cell", panel, control);
    c->cells[i] = v;
    // Writing a number removes the cell's text. The reverse does not hold: set_table_cell_text
    // leaves the number in place.
    c->cell_text[i].clear();
    notify_control(panel, control);
    return OK;
}

int get_table_cell(int panel, int control, int row, int col, double& v) {
    Control* c = table_control(panel, control, "get_table_cell");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "get_table_cell", panel, control);
    v = c->cells[i];
    return OK;
}

int set_table_cell_text(int panel, int control, int row, int col, const std::string& text) {
    Control* c = table_control(panel, control, "set_table_cell_text");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "set_table_cell_text", panel, control);
    c->cell_text[i] = text;
    notify_control(panel, control);
    return OK;
}

int get_table_cell_text(int panel, int control, int row, int col, std::string& text) {
    Control* c = table_control(panel, control, "get_table_cell_text");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "get_table_cell_text", panel, control);
    text = c->cell_text[i];
    return OK;
}

int set_table_cell_precision(int panel, int control, int row, int col, int decimals) {
    Control* c = table_control(panel, control, "set_table_cell_precision");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "set_table_cell_precision", panel, control);
    c->cell_precision[i] = std::clamp(decimals, 0, 15);
    notify_control(panel, control);
    return OK;
}

int get_table_cell_precision(int panel, int control, int row, int col, int& decimals) {
    Control* c = table_control(panel, control, "get_table_cell_precision");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "get_table_cell_precision", panel, control);
    decimals = c->cell_precision[i];
    return OK;
}

// ---- pictures -------------------------------------------------------------------------
int display_image_file(int panel, int control, const std::string& path) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "display_image_file", panel, control);
    if (c->def->kind != Kind::Picture) return fail(ERR_TYPE, "display_image_file", panel, control);
    // Only the path is stored here; the file is neither opened nor checked, so a wrong path still
    // returns OK.
    c->image = path;
    notify_control(panel, control);
    return OK;
}

// ---- graphs -------------------------------------------------------------------------
static Control* graph_control(int panel, int control, const char* what) {
    // Same contract as list_control, for graphs.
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

// Common end of the plot_ functions: gives the plot its handle, appends it and returns the handle.
// Handles are counted per graph, so a plot handle means something only together with its panel and
// control.
static int add_plot(int panel, int control, Plot p, const char* what) {
    Control* c = graph_control(panel, control, what);
    if (!c) return ERR_BAD_CONTROL;
    p.handle = c->next_plot++;
    c->plots.push_back(std::move(p));
    notify_control(panel, control);
    return c->plots.back().handle;
}

int plot_xy(int panel, int control, const std::vector<double>& x, const std::vector<double>& y,
            PlotStyle style, int color, bool right_axis) {
    Plot p;
    // Surplus values are dropped so that x and y have equal length, which the loops over points
    // depend on. Five x and three y values give three points.
    size_t n = std::min(x.size(), y.size());
    p.x.assign(x.begin(), x.begin() + static_cast<long>(n));
    p.y.assign(y.begin(), y.begin() + static_cast<long>(n));
    p.style = style;
    p.color = color;
    p.right_axis = right_axis;
    return add_plot(panel, control, std::move(p), "plot_xy");
}

// A text is a plot with a single point. That point counts for autoscaling, but snap_cursor passes
// over it.
int plot_text(int panel, int control, double x, double y, const std::string& text, int color) {
    Plot p;
    p.x = {x};
    p.y = {y};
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
    // TRANSPARENT as the fill colour means an outline without filling.
    p.filled = fill_color != TRANSPARENT;
    p.fill_color = fill_color;
    p.color = color;
    return add_plot(panel, control, std::move(p), "plot_polygon");
}

// A limit line stores its value in one coordinate and 0 in the other, and the limit field says
// which one counts: 1 for a line at an x value, 2 for one at a y value. Autoscaling and cursor
// snapping both skip it.
int plot_limit(int panel, int control, Axis axis, double value, const std::string& label, int color) {
    Plot p;
    p.x = {axis == Axis::X ? value : 0.0};
    p.y = {axis == Axis::X ? 0.0 : value};
    p.limit = axis == Axis::X ? 1 : 2;
    p.right_axis = axis == Axis::Y2;
    p.text = label;
    p.color = color;
    return add_plot(panel, control, std::move(p), "plot_limit");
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
    // An unknown plot handle is returned as an error without calling fail, so the hook does not
    // hear of it.
    return ERR_BAD_PLOT;
}

// Deletes one plot, or the whole set when the handle is -1.
int delete_plot(int panel, int control, int plot) {
    Control* c = graph_control(panel, control, "delete_plot");
    if (!c) return ERR_BAD_CONTROL;
    if (plot == -1) {
        c->plots.clear();
    } else {
        auto it = std::find_if(c->plots.begin(), c->plots.end(), [&](const Plot& p) { return p.handle == plot; });
        if (it == c->plots.end()) return ERR_BAD_PLOT;  // deleting a gone plot is harmless
        c->plots.erase(it);
    }
    // Cursors attached to a deleted plot are released, so get_cursor_plot does not name a plot
    // that no longer exists. They keep their x and y.
    for (auto& cur : c->cursors)
        if (cur.plot != 0 && (plot == -1 || cur.plot == plot)) {
            cur.plot = 0;
            cur.point = -1;
        }
    notify_control(panel, control);
    return OK;
}

// Three results: 1 for present, 0 for absent and a negative code for a bad control, so a plain
// truth test would take the error for a yes.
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
    // The limits are stored as given. With autoscale on and usable data, the shown range comes
    // from the data instead.
    a.min = min;
    a.max = max;
    a.autoscale = autoscale;
    notify_control(panel, control);
    return OK;
}

// Returns the configured state. While autoscale is on, the range on show can differ from its min
// and max; shown_axis_range gives that one.
int get_axis(int panel, int control, Axis axis, AxisState& out) {
    Control* c = graph_control(panel, control, "get_axis");
    if (!c) return ERR_BAD_CONTROL;
    out = c->axes[static_cast<int>(axis)];
    return OK;
}

// Sets the smallest range autoscaling may show on a linear axis. 0 switches the minimum off, and a
// negative value returns to the default chosen from the axis name.
int set_axis_min_span(int panel, int control, Axis axis, double span) {
    Control* c = graph_control(panel, control, "set_axis_min_span");
    if (!c) return ERR_BAD_CONTROL;
    c->axes[static_cast<int>(axis)].min_span = span;
    notify_control(panel, control);
    return OK;
}

int shown_axis_range(int panel, int control, Axis axis, double& min, double& max) {
    Control* c = graph_control(panel, control, "shown_axis_range");
    if (!c) return ERR_BAD_CONTROL;
    detail::axis_range(*c, static_cast<int>(axis), min, max);
    return OK;
}

int set_axis_name(int panel, int control, Axis axis, const std::string& name) {
    Control* c = graph_control(panel, control, "set_axis_name");
    if (!c) return ERR_BAD_CONTROL;
    // The name also affects scaling: on a linear y axis a decibel level name brings the default
    // minimum span of 10.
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

// Cursors are numbered from 1. A null result covers a bad control as well as a bad number; callers
// return ERR_BAD_INDEX for both, and the hook gets the exact code.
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
    // Placing a cursor freely detaches it: plot 0 and point -1 mean that it sits on no plot.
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

// Moves a cursor to the plotted point nearest to x, y and records the plot and point index. If the
// graph has no point to snap to, the cursor stays at the requested position, detached.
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
        // The scales stay 1 when the points do not differ in a direction, which avoids a division
        // by zero. With spans of 1000 in x and 1 in y, a point 100 away in x (0.1) counts as
        // nearer than one 0.5 away in y (0.5).
        if (xmax > xmin) xs = xmax - xmin;
        if (ymax > ymin) ys = ymax - ymin;
    }
    cur->x = x;
    cur->y = y;
    cur->plot = 0;
    cur->point = -1;
    for (auto& p : c->plots) {
        if (!p.text.empty() || p.polygon || p.limit) continue;
        for (size_t i = 0; i < p.x.size(); ++i) {
            double dx = (p.x[i] - x) / xs, dy = (p.y[i] - y) / ys;
            double d = dx * dx + dy * dy;
            // Squared distance is enough for comparing. The strict test keeps the first of equally
            // near points, and a point with a NaN coordinate is not chosen because the comparison
            // is false.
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

// ---- menus ----------------------------------------------------------------------------
int get_menu_bar(int panel) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "get_menu_bar", panel, 0);
    // Menu bar handles start at 1, so 0 in the panel means it has none.
    if (!p->menu_bar) return fail(ERR_BAD_MENU, "get_menu_bar: panel has none", panel, 0);
    return p->menu_bar;
}

int set_menu_attr(int menu_bar, int item, MenuAttr a, int v) {
    MenuBar* bar = find_menu_bar(menu_bar);
    MenuItem* it = bar ? find_menu_item(*bar, item) : nullptr;
    if (!it) return fail(ERR_BAD_MENU, "set_menu_attr", menu_bar, item);
    if (a == MenuAttr::Checked) it->checked = v != 0;
    else if (a == MenuAttr::Dimmed) it->dimmed = v != 0;
    else return fail(ERR_BAD_ATTRIBUTE, "set_menu_attr", menu_bar, item);
    g_view->menu_changed(menu_bar);
    return OK;
}

int set_menu_attr(int menu_bar, int item, MenuAttr a, const std::string& v) {
    MenuBar* bar = find_menu_bar(menu_bar);
    MenuItem* it = bar ? find_menu_item(*bar, item) : nullptr;
    if (!it) return fail(ERR_BAD_MENU, "set_menu_attr", menu_bar, item);
    if (a != MenuAttr::Text) return fail(ERR_BAD_ATTRIBUTE, "set_menu_attr", menu_bar, item);
    it->text = v;
    g_view->menu_changed(menu_bar);
    return OK;
}

int get_menu_attr(int menu_bar, int item, MenuAttr a, int& v) {
    MenuBar* bar = find_menu_bar(menu_bar);
    MenuItem* it = bar ? find_menu_item(*bar, item) : nullptr;
    if (!it) return fail(ERR_BAD_MENU, "get_menu_attr", menu_bar, item);
    if (a == MenuAttr::Checked) v = it->checked;
    else if (a == MenuAttr::Dimmed) v = it->dimmed;
    else return fail(ERR_BAD_ATTRIBUTE, "get_menu_attr", menu_bar, item);
    return OK;
}

int get_menu_attr(int menu_bar, int item, MenuAttr a, std::string& v) {
    MenuBar* bar = find_menu_bar(menu_bar);
    MenuItem* it = bar ? find_menu_item(*bar, item) : nullptr;
    if (!it) return fail(ERR_BAD_MENU, "get_menu_attr", menu_bar, item);
    if (a != MenuAttr::Text) return fail(ERR_BAD_ATTRIBUTE, "get_menu_attr", menu_bar, item);
    v = it->text;
    return OK;
}

// Adds an item to the menu with id menu, in front of the item before, and returns the new id. With
// before at -1 or not found in that menu, the search ends at end() and the item is appended.
int new_menu_item(int menu_bar, int menu, int before, const std::string& text, MenuCallback cb) {
    MenuBar* bar = find_menu_bar(menu_bar);
    MenuItem* m = bar ? find_menu_item(*bar, menu) : nullptr;
    if (!m) return fail(ERR_BAD_MENU, "new_menu_item", menu_bar, menu);
    MenuItem it;
    it.id = g_next_menu_item++;
    it.text = text;
    it.callback = cb;
    auto pos = m->items.end();
    if (before != -1) {
        pos = std::find_if(m->items.begin(), m->items.end(), [&](const MenuItem& x) { return x.id == before; });
    }
    m->items.insert(pos, it);
    g_view->menu_changed(menu_bar);
    // Read from the local item, since the one in the menu is a copy.
    return it.id;
}

int discard_menu_item(int menu_bar, int item) {
    MenuBar* bar = find_menu_bar(menu_bar);
    if (!bar || !erase_in(bar->menus, item)) return fail(ERR_BAD_MENU, "discard_menu_item", menu_bar, item);
    g_view->menu_changed(menu_bar);
    return OK;
}

bool menu_item_exists(int menu_bar, int item) {
    MenuBar* bar = find_menu_bar(menu_bar);
    return bar && find_menu_item(*bar, item);
}

// Gives direct access to the live items, not a copy. The pointer ends with the menu bar, which
// goes when its panel is discarded, and pointers to items inside go stale when items are added or
// removed.
const std::vector<MenuItem>* menu_tree(int menu_bar) {
    MenuBar* bar = find_menu_bar(menu_bar);
    return bar ? &bar->menus : nullptr;
}

// ---- user actions ---------------------------------------------------------------------
static Control* user_control(int panel, int control, const char* what) {
    Control* c = find_control(panel, control);
    if (!c) fail(ERR_BAD_CONTROL, what, panel, control);
    return c;
}

// Acts as if the user had entered a number: the value is stored first and events follow, so a
// callback reads the new value. If storing fails, no event is sent.
int user_commit_value(int panel, int control, double v) {
    Control* c = user_control(panel, control, "user_commit_value");
    if (!c) return ERR_BAD_CONTROL;
    if (c->def->kind == Kind::Numeric) {
        // With limits 0 and 10 an entry of 12 is stored as 10. Program writes through set_value
        // are not clamped in this way.
        v = std::clamp(v, c->min, c->max);  // a typed entry is coerced into the range
    }
    int s = set_number(panel, control, v);
    if (s < 0) return s;
    Kind k = c->def->kind;
    // Choosing kinds report the change before the commit; the other kinds send just the commit.
    // The results of the callbacks are not passed on.
    if (k == Kind::Ring || k == Kind::List || k == Kind::Binary) fire_ctrl(panel, control, EVENT_VAL_CHANGED);
    fire_ctrl(panel, control, EVENT_COMMIT);
    return OK;
}

int user_commit_text(int panel, int control, const std::string& v) {
    Control* c = user_control(panel, control, "user_commit_text");
    if (!c) return ERR_BAD_CONTROL;
    int s = set_value(panel, control, v);
    if (s < 0) return s;
    fire_ctrl(panel, control, EVENT_COMMIT);
    return OK;
}

int user_select_index(int panel, int control, int index) {
    int s = set_index(panel, control, index);
    if (s < 0) return s;
    fire_ctrl(panel, control, EVENT_VAL_CHANGED);
    fire_ctrl(panel, control, EVENT_COMMIT);
    return OK;
}

int user_click(int panel, int control) {
    if (!user_control(panel, control, "user_click")) return ERR_BAD_CONTROL;
    fire_ctrl(panel, control, EVENT_LEFT_CLICK);
    // The click callback may have discarded the panel, for instance on a Close button. The check
    // stops here quietly, where fire_ctrl would report an unknown control.
    if (find_control(panel, control)) fire_ctrl(panel, control, EVENT_COMMIT);
    return OK;
}

int user_double_click(int panel, int control) {
    if (!user_control(panel, control, "user_double_click")) return ERR_BAD_CONTROL;
    fire_ctrl(panel, control, EVENT_LEFT_CLICK);
    if (find_control(panel, control)) fire_ctrl(panel, control, EVENT_LEFT_DOUBLE_CLICK);
    return OK;
}

int user_right_click(int panel, int control) {
    if (!user_control(panel, control, "user_right_click")) return ERR_BAD_CONTROL;
    fire_ctrl(panel, control, EVENT_RIGHT_CLICK);
    return OK;
}

int user_right_double_click(int panel, int control) {
    if (!user_control(panel, control, "user_right_double_click")) return ERR_BAD_CONTROL;
    fire_ctrl(panel, control, EVENT_RIGHT_DOUBLE_CLICK);
    return OK;
}

// A cursor dragged by the user snaps to the nearest point, whereas set_cursor puts it exactly
// where asked. The callback runs after the move and can read the point through get_cursor_plot.
int user_move_cursor(int panel, int control, int cursor, double x, double y) {
    int s = snap_cursor(panel, control, cursor, x, y);
    if (s < 0) return s;
    fire_ctrl(panel, control, EVENT_COMMIT);
    return OK;
}

int user_menu(int menu_bar, int item) {
    MenuBar* bar = find_menu_bar(menu_bar);
    MenuItem* it = bar ? find_menu_item(*bar, item) : nullptr;
    if (!it) return fail(ERR_BAD_MENU, "user_menu", menu_bar, item);
    // A dimmed item, or one in a dimmed menu, is not an error: the action is dropped and OK
    // returned.
    if (dimmed_on_path(bar->menus, item, false)) return OK;
    int panel = bar->panel;
    if (it->callback) it->callback(menu_bar, item, nullptr, panel);
    return OK;
}

int user_panel_event(int panel, int event, int d1, int d2) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "user_panel_event", panel, 0);
    if (!p->def || p->def->callback.empty()) return OK;
    auto f = panel_callbacks().find(p->def->callback);
    if (f == panel_callbacks().end() || !f->second) return OK;
    // Returns the callback's own result, unlike the control actions above, so the caller can act
    // on what the panel answered. A panel without a registered callback gives OK.
    return f->second(panel, event, nullptr, d1, d2);
}

int user_commit_cell(int panel, int control, int row, int col, double v) {
    int s = set_table_cell(panel, control, row, col, v);
    if (s < 0) return s;
    // The row and column travel as the two event data values, so the callback knows which cell was
    // committed.
    fire_ctrl(panel, control, EVENT_COMMIT, row, col);
    return OK;
}

// Makes both the panel and the control active. No callback is fired and the view is not told.
int user_focus(int panel, int control) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "user_focus", panel, 0);
    if (!p->controls.count(control)) return fail(ERR_BAD_CONTROL, "user_focus", panel, control);
    g_active_panel = panel;
    p->active_ctrl = control;
    return OK;
}

// ---- transactions ----------------------------------------------------------------------
namespace detail {
namespace {

// The view while a transaction is open: it keeps what the model tells the view and
// passes on only what needs an answer now (dialogs, the screen, the event loop).
class HoldingView : public View {
  public:
    View* real = nullptr;
    // Loading, discarding and changing go into one set of handles, because commit compares the
    // panels before and after to tell which happened. Sets also fold repeats: a hundred writes to
    // one control lead to a single notice.
    std::set<int> panels, menus;
    std::set<std::pair<int, int>> controls;
    // Messages are a list, so order and repeats are kept. They appear at commit and are dropped by
    // a rollback.
    std::vector<std::pair<std::string, std::string>> messages;

    void panel_loaded(int panel) override { panels.insert(panel); }
    void panel_discarded(int panel) override { panels.insert(panel); }
    void panel_changed(int panel) override { panels.insert(panel); }
    void control_changed(int panel, int control) override { controls.insert({panel, control}); }
    void menu_changed(int menu_bar) override { menus.insert(menu_bar); }
    void message(const std::string& title, const std::string& text) override { messages.push_back({title, text}); }
    // A question needs its answer to continue, so it reaches the user at once, and a later
    // rollback cannot take it back.
    int confirm(const std::string& title, const std::string& text) override { return real->confirm(title, text); }
    int select_file(const std::string& dir, const std::string& default_name, const std::string& filter,
                    const std::string& title, bool save, std::string& path) override {
        return real->select_file(dir, default_name, filter, title, save, path);
    }
    void stdout_text(const std::string& text) override { real->stdout_text(text); }
    void wait_cursor(bool on) override { real->wait_cursor(on); }
    int copy_to_clipboard(int panel, int control) override { return real->copy_to_clipboard(panel, control); }
    int print_control(int panel, int control) override { return real->print_control(panel, control); }
    void screen_size(int& height, int& width) override { real->screen_size(height, width); }
    int dialog_font_height() override { return real->dialog_font_height(); }
    void run_loop() override { real->run_loop(); }
    void quit_loop() override { real->quit_loop(); }
    void process_events() override {}  // the user waits for the transaction
};

// Full copy of the model at the start of a transaction. Panels are held by value, since copying
// the pointers would let later changes show through; the definitions they point to are shared.
struct Saved {
    std::map<int, Panel> panels;
    std::vector<int> order;
    std::map<int, MenuBar> menu_bars;
    int next_panel = 0, next_menu_bar = 0, next_menu_item = 0, active_panel = 0;
};

bool g_in_transaction = false;
HoldingView g_holding;
Saved g_saved;
bool g_watching = false;
std::vector<std::pair<int, int>> g_watched;  // input controls written while watching
std::vector<InputProblem> g_ring_problems;

}  // namespace

// The setters for controls end here. While watching, it notes each control once, whichever
// property was changed, and then informs the current view, which during a transaction is the
// collecting one.
static void notify_control(int panel, int control) {
    if (g_watching && std::find(g_watched.begin(), g_watched.end(), std::make_pair(panel, control)) == g_watched.end())
        g_watched.push_back({panel, control});
    g_view->control_changed(panel, control);
}

// Takes over a ring value that matches no item while watching is on and returns true so that
// set_number skips the error report. When watching is off it returns false and the normal report
// follows.
static bool ring_refused(int panel, int control, double v) {
    if (!g_watching) return false;
    g_ring_problems.push_back({panel, control, v, true});
    return true;
}

}  // namespace detail

bool in_transaction() { return g_in_transaction; }

bool begin_transaction() {
    // Transactions do not nest. A caller that gets false does not own the open one and should
    // leave ending it to whoever began it.
    if (g_in_transaction) return false;
    g_saved = Saved{};
    for (auto& [h, p] : g_panels) g_saved.panels.emplace(h, *p);
    g_saved.order = g_panel_order;
    g_saved.menu_bars = g_menu_bars;
    g_saved.next_panel = g_next_panel;
    g_saved.next_menu_bar = g_next_menu_bar;
    g_saved.next_menu_item = g_next_menu_item;
    g_saved.active_panel = g_active_panel;
    g_holding = HoldingView{};
    // The real view has to be remembered before g_view is redirected; in the other order the
    // collecting view would forward to itself.
    g_holding.real = g_view;
    g_view = &g_holding;
    g_in_transaction = true;
    return true;
}

// Shared last step of commit and rollback. It clears the saved state and the watch lists, so
// whatever is needed from them must be taken beforehand.
static void end_transaction() {
    g_view = g_holding.real;
    g_in_transaction = false;
    g_watching = false;
    g_watched.clear();
    g_ring_problems.clear();
    g_saved = Saved{};
}

void commit_transaction() {
    if (!g_in_transaction) return;
    // The collected notices move to a local, so they survive if a view starts a new transaction
    // while they are being replayed. The plain pointer real is still intact afterwards for
    // end_transaction.
    HoldingView held = std::move(g_holding);
    // Handles that existed at the start. If these are 1 and 2, and the transaction discards 2 and
    // loads 3, the view hears discarded 2, loaded 3 and changed 3. A panel both loaded and
    // discarded in between is not mentioned.
    std::set<int> before;
    for (auto& [h, p] : g_saved.panels) before.insert(h);
    // Closed before the replay, so the real view is back in place and a query made from its
    // handlers sees normal operation.
    end_transaction();
    View& v = *g_view;
    // Parents were loaded before their children: handles grow with the load order.
    for (int h : held.panels)
        if (before.count(h) && !find_panel(h)) v.panel_discarded(h);
    for (int h : g_panel_order)
        if (!before.count(h)) v.panel_loaded(h);
    // New panels also get a change notice, because their title, position or visibility may have
    // been set after loading.
    for (int h : g_panel_order)
        if (held.panels.count(h) || !before.count(h)) v.panel_changed(h);
    for (auto& [h, c] : held.controls)
        if (find_control(h, c)) v.control_changed(h, c);
    for (int m : held.menus)
        if (find_menu_bar(m)) v.menu_changed(m);
    for (auto& [title, text] : held.messages) v.message(title, text);
}

// Puts the saved model back without telling the view, which has heard nothing of the changes.
// Panel and Control pointers taken before this call are invalid afterwards, even for panels that
// still exist.
void rollback_transaction() {
    if (!g_in_transaction) return;
    g_panels.clear();
    for (auto& [h, p] : g_saved.panels) g_panels.emplace(h, std::make_unique<Panel>(std::move(p)));
    g_panel_order = g_saved.order;
    g_menu_bars = g_saved.menu_bars;
    // Handles are never given twice, also not after a rollback.
    g_active_panel = g_saved.active_panel;
    end_transaction();
}

// Starts recording control writes from this point of an open transaction. A second call forgets
// what was noted so far, and outside a transaction the call has no effect.
void watch_inputs() {
    if (!g_in_transaction) return;
    g_watching = true;
    g_watched.clear();
    g_ring_problems.clear();
}

// Lists ring values that were refused, then numeric inputs whose value is not finite or lies
// outside the limits. Call it before commit or rollback, as both empty the lists.
std::vector<InputProblem> input_problems() {
    std::vector<InputProblem> out = g_ring_problems;
    for (auto [h, id] : g_watched) {
        const Control* c = find_control(h, id);
        // Controls that are not inputs may show values outside their limits, so they are passed
        // over, as are controls that have gone since.
        if (!c || !c->input || c->def->kind != Kind::Numeric) continue;
        // Compares the present value with the present limits. Writing 15 to a control limited to
        // 10 and then raising the limit to 20 is no problem, whatever the order of the two calls.
        if (!std::isfinite(c->num) || c->num < c->min || c->num > c->max) out.push_back({h, id, c->num, false});
    }
    return out;
}

// ---- view -------------------------------------------------------------------------------
void set_view(View* v) { g_view = v ? v : &g_silent; }
// Returns the view in use, which is the collecting one while a transaction is open.
View& view() { return *g_view; }
// Inside a transaction the message is held back until commit, while confirm_popup and
// file_select_popup reach the user immediately.
void message_popup(const std::string& title, const std::string& text) { g_view->message(title, text); }
int confirm_popup(const std::string& title, const std::string& text) { return g_view->confirm(title, text); }
int file_select_popup(const std::string& dir, const std::string& default_name, const std::string& filter,
                      const std::string& title, bool save, std::string& path) {
    return g_view->select_file(dir, default_name, filter, title, save, path);
}
void stdout_print(const std::string& text) { g_view->stdout_text(text); }
int run_user_interface() {
    g_view->run_loop();
    return 0;
}
void quit_user_interface(int) { g_view->quit_loop(); }
// Does nothing during a transaction, so user actions cannot reach a half-changed model through
// this call.
void process_system_events() { g_view->process_events(); }

}  // namespace ui
