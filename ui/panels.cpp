// Panels: loading from the resource, placing, showing and discarding.
#include "ui/layer.h"
#include <algorithm>
#include <sstream>

namespace ui {
namespace detail {

// Creates panels from their resource definitions, keeps them in g_panels and g_panel_order, and
// removes them again. load_panel builds the record, sets up its controls with init_control,
// registers it and then tells the view; erase_panel undoes this, children first. Panels and
// controls keep pointers to their definitions, which must therefore outlive them. The attribute
// calls change the record, then report panel_changed to the view.
void init_control(Control& c, const ControlDef& d) {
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
    // Off the grid, top and left are pixels; on it they hold the row and column, and the size
    // stays 0.
    c.top = d.pixel ? d.top : d.row;
    c.left = d.pixel ? d.left : d.col;
    c.height = d.pixel ? d.height : 0;
    c.width = d.pixel ? d.width : 0;
    // A ring or list starts on the first item whose value equals the default exactly, else on item
    // 0, and num follows the item. With values 10, 20, 30, a default of 20 gives index 1; a
    // default of 25 gives index 0 and num 10.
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
        // Splits at newlines; a newline at the very end adds no empty line.
        std::istringstream s(d.def_str);
        std::string line;
        while (std::getline(s, line)) c.lines.push_back(line);
    }
    if (d.kind == Kind::Table) {
        c.rows = d.rows;
        c.cols = d.cols;
        // The three vectors run in parallel, row by row: in a table of 3 rows and 4 columns, row
        // 1, column 2 is element 1 * 4 + 2 = 6 of 12.
        c.cells.assign(static_cast<size_t>(c.rows * c.cols), 0.0);
        c.cell_precision.assign(static_cast<size_t>(c.rows * c.cols), d.precision);
        c.cell_text.assign(static_cast<size_t>(c.rows * c.cols), std::string());
    }
    if (d.kind == Kind::Graph) {
        const GraphDef& g = d.graph;
        // The order is fixed: 0 x, 1 y, 2 right y, as axis_range counts them.
        c.axes[0] = {g.x_min, g.x_max, g.x_auto, g.x_log, g.x_name, 1};
        c.axes[1] = {g.y_min, g.y_max, g.y_auto, g.y_log, g.y_name, 1};
        c.axes[2] = {g.y2_min, g.y2_max, g.y2_auto, g.y2_log, g.y2_name, 1};
        c.cursors.assign(static_cast<size_t>(g.cursors), Cursor{});
    }
    // For a picture the default string is the image path, the same field display_image_file
    // writes.
    if (d.kind == Kind::Picture) c.image = d.def_str;
}

static void erase_panel(int handle) {
    // Children first: a child goes with its parent.
    std::vector<int> children;
    for (auto& [h, p] : g_panels)
        if (p->parent == handle) children.push_back(h);
    for (int c : children) erase_panel(c);
    Panel* p = find_panel(handle);
    if (!p) return;
    // The view hears of it while the record still exists. `p` is dead once g_panels.erase has run,
    // so its menu bar is dropped before that.
    g_view->panel_discarded(handle);
    if (p->menu_bar) g_menu_bars.erase(p->menu_bar);
    g_panels.erase(handle);
    g_panel_order.erase(std::remove(g_panel_order.begin(), g_panel_order.end(), handle),
                        g_panel_order.end());
    if (g_active_panel == handle) g_active_panel = 0;
}

}  // namespace detail

using namespace detail;

// Returns the new panel's handle, or the code from fail. Parent 0 makes a top-level panel; another
// parent must already be loaded. Both checks come before a handle is taken, so a refused load uses
// up none.
int load_panel(int parent, int resource) {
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
        p->order.push_back(cd.id);
        // The map creates the control in place and does not move it later, so pointers to it hold
        // while the panel lives.
        init_control(p->controls[cd.id], cd);
    }
    if (d->has_menubar) {
        MenuBar bar;
        bar.handle = g_next_menu_bar++;
        bar.panel = p->handle;
        // The bar gets its own copy of the menus, so checks, dimming and added items do not reach
        // the definition or other panels loaded from it.
        bar.menus = d->menubar;
        resolve_menu_callbacks(bar.menus);
        p->menu_bar = bar.handle;
        g_menu_bars[bar.handle] = std::move(bar);
    }
    // The handle is read before the move, which leaves `p` empty. The view is told last, when the
    // panel can be found.
    int h = p->handle;
    g_panels[h] = std::move(p);
    g_panel_order.push_back(h);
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
    // Counted even if the panel is already visible, so a repeated call still brings it to the
    // front. Setting PanelAttr::Visible does not count.
    ++p->display_count;
    g_view->panel_changed(panel);
    return OK;
}

int hide_panel(int panel) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "hide_panel", panel, 0);
    // Hiding keeps the record, its control values and its place as active panel.
    p->visible = false;
    g_view->panel_changed(panel);
    return OK;
}

bool panel_exists(int panel) { return find_panel(panel) != nullptr; }
// Answers an unknown handle with the error code alone, without going through fail and its hook.
// panel_parent does the same.
int panel_resource(int panel) {
    Panel* p = find_panel(panel);
    return p ? p->resource : ERR_BAD_PANEL;
}
int panel_parent(int panel) {
    Panel* p = find_panel(panel);
    return p ? p->parent : ERR_BAD_PANEL;
}

int set_panel_attr(int panel, PanelAttr a, int v) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "set_panel_attr", panel, 0);
    switch (a) {
    case PanelAttr::Top: p->top = v; break;
    case PanelAttr::Left: p->left = v; break;
    // A negative size becomes 0, so -5 is stored as 0; top and left may be negative.
    case PanelAttr::Height: p->height = std::max(0, v); break;
    case PanelAttr::Width: p->width = std::max(0, v); break;
    case PanelAttr::Visible: p->visible = v != 0; break;
    // Returns before panel_changed, so a refused attribute causes no refresh.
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

int set_active_panel(int panel) {
    if (!find_panel(panel)) return fail(ERR_BAD_PANEL, "set_active_panel", panel, 0);
    g_active_panel = panel;
    return OK;
}
// 0 means no panel is active, as after the active one was discarded.
int get_active_panel() { return g_active_panel; }
int get_active_ctrl(int panel) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "get_active_ctrl", panel, 0);
    return p->active_ctrl;
}
int set_active_ctrl(int panel, int control) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "set_active_ctrl", panel, 0);
    // The control must belong to this very panel, since ids are looked up per panel.
    if (!p->controls.count(control)) return fail(ERR_BAD_CONTROL, "set_active_ctrl", panel, control);
    p->active_ctrl = control;
    return OK;
}

// Returns a copy in load order, so a caller may discard panels while going through it.
std::vector<int> panels() { return g_panel_order; }
std::vector<int> controls(int panel) {
    Panel* p = find_panel(panel);
    return p ? p->order : std::vector<int>{};
}
// The name comes from the definition; an unknown control gives an empty string.
std::string control_callback_name(int panel, int control) {
    Control* c = find_control(panel, control);
    return c && c->def ? c->def->callback : std::string();
}

std::string panel_callback_name(int panel) {
    Panel* p = find_panel(panel);
    return p && p->def ? p->def->callback : std::string();
}

DialogInfo panel_dialog(int panel) {
    Panel* p = find_panel(panel);
    return p && p->def ? p->def->dialog : DialogInfo{};
}

void reset_panels() {
    // Top-level handles are copied out first, because erase_panel shortens g_panel_order. Children
    // go with their parents, so the view hears of each panel once.
    std::vector<int> tops;
    for (int h : g_panel_order)
        if (find_panel(h) && find_panel(h)->parent == 0) tops.push_back(h);
    for (int h : tops) erase_panel(h);
    // Clears what the walk from the top did not reach. The handle counters are not set back, so
    // later panels get new handles.
    g_panels.clear();
    g_panel_order.clear();
    g_menu_bars.clear();
    g_active_panel = 0;
}

}  // namespace ui
