// What the user does, as the views report it: the value is set, then the control's callback hears the events it expects.
#include "ui/layer.h"
#include <algorithm>

namespace ui {
namespace detail {

// Turns a reported user gesture into a change of control state followed by calls to the registered
// callbacks. The commit functions first store the value through a setter and stop on a negative
// status, so a callback finds the new value already in place. They then fire their events inside
// committed, which passes the writes made meanwhile to the one global commit hook. Clicks and
// cursor moves fire directly and bypass that hook, while menu and panel events look up their own
// callbacks.
static int fire_ctrl(int panel, int control, int event, int d1 = 0, int d2 = 0) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "event", panel, control);
    if (c->def->callback.empty()) return 0;
    // The definition holds only a name, resolved anew for each event; a name with no usable
    // function behind it counts as no callback, not as an error.
    auto f = ctrl_callbacks().find(c->def->callback);
    if (f == ctrl_callbacks().end() || !f->second) return 0;
    return f->second(panel, control, event, nullptr, d1, d2);
}

}  // namespace detail

using namespace detail;

namespace {
UserCommitHook g_commit_hook = nullptr;

// Runs the callbacks of a user's commit and tells the hook what they wrote; inside a
// transaction (the program's own doing) the hook hears nothing.
template <class F> void committed(int panel, int control, F&& callbacks) {
    if (!g_commit_hook || in_transaction()) {
        callbacks();
        return;
    }
    // The setter has already run by now, so the span logged from this mark covers what the
    // callbacks write, not the user's own value.
    std::size_t mark = begin_write_log();
    callbacks();
    std::vector<std::pair<int, int>> written = end_write_log(mark);
    g_commit_hook(panel, control, written);
}
}  // namespace

// There is one hook at a time: a new one replaces the old, and null turns the reporting off.
void set_user_commit_hook(UserCommitHook hook) { g_commit_hook = hook; }

static Control* user_control(int panel, int control, const char* what) {
    Control* c = find_control(panel, control);
    if (!c) fail(ERR_BAD_CONTROL, what, panel, control);
    return c;
}

int user_commit_value(int panel, int control, double v) {
    Control* c = user_control(panel, control, "user_commit_value");
    if (!c) return ERR_BAD_CONTROL;
    if (c->def->kind == Kind::Numeric) {
        // Other kinds skip this step, and set_number checks no range itself. With limits 0 and 10,
        // an entry of 12 is stored as 10.
        v = std::clamp(v, c->min, c->max);  // a typed entry is coerced into the range
    }
    int s = set_number(panel, control, v);
    if (s < 0) return s;
    Kind k = c->def->kind;
    committed(panel, control, [&] {
        // These kinds hear the change before the commit; a numeric control hears the commit alone.
        // Each fire_ctrl looks the control up again, so no stale pointer is used if the first
        // callback removes it.
        if (k == Kind::Ring || k == Kind::List || k == Kind::Binary) fire_ctrl(panel, control, EVENT_VAL_CHANGED);
        fire_ctrl(panel, control, EVENT_COMMIT);
    });
    return OK;
}

// Text boxes, strings and text messages accept text; for other kinds set_value reports an error.
int user_commit_text(int panel, int control, const std::string& v) {
    Control* c = user_control(panel, control, "user_commit_text");
    if (!c) return ERR_BAD_CONTROL;
    int s = set_value(panel, control, v);
    if (s < 0) return s;
    committed(panel, control, [&] { fire_ctrl(panel, control, EVENT_COMMIT); });
    return OK;
}

int user_select_index(int panel, int control, int index) {
    int s = set_index(panel, control, index);
    if (s < 0) return s;
    committed(panel, control, [&] {
        fire_ctrl(panel, control, EVENT_VAL_CHANGED);
        fire_ctrl(panel, control, EVENT_COMMIT);
    });
    return OK;
}

int user_click(int panel, int control) {
    if (!user_control(panel, control, "user_click")) return ERR_BAD_CONTROL;
    fire_ctrl(panel, control, EVENT_LEFT_CLICK);
    // The click callback may have removed the control, and firing again would then report an error
    // for a click that was valid.
    if (find_control(panel, control)) fire_ctrl(panel, control, EVENT_COMMIT);
    return OK;
}

int user_double_click(int panel, int control) {
    if (!user_control(panel, control, "user_double_click")) return ERR_BAD_CONTROL;
    // The single click comes first, then the double click if the control still exists; no commit
    // follows.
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

int user_move_cursor(int panel, int control, int cursor, double x, double y) {
    int s = snap_cursor(panel, control, cursor, x, y);
    if (s < 0) return s;
    fire_ctrl(panel, control, EVENT_COMMIT);
    return OK;
}

int user_menu(int menu_bar, int item) {
    MenuBar* bar = find_menu_bar(menu_bar);
    // A missing bar also gives a null item, so both cases end in the same error.
    MenuItem* it = bar ? find_menu_item(*bar, item) : nullptr;
    if (!it) return fail(ERR_BAD_MENU, "user_menu", menu_bar, item);
    // Choosing a dimmed item is no error: it returns OK without running the callback.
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
    // The callback's own result goes back to the caller here, whereas control events drop theirs.
    return f->second(panel, event, nullptr, d1, d2);
}

int user_commit_cell(int panel, int control, int row, int col, double v) {
    int s = set_table_cell(panel, control, row, col, v);
    if (s < 0) return s;
    // The cell's row and column reach the callback as its two data arguments.
    committed(panel, control, [&] { fire_ctrl(panel, control, EVENT_COMMIT, row, col); });
    return OK;
}

int user_focus(int panel, int control) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "user_focus", panel, 0);
    // Both checks come before the first assignment, so a bad control leaves the previous focus as
    // it was.
    if (!p->controls.count(control)) return fail(ERR_BAD_CONTROL, "user_focus", panel, control);
    g_active_panel = panel;
    p->active_ctrl = control;
    return OK;
}

}  // namespace ui
