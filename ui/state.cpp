// The tables of the panel layer: panels, menu bars and registered callbacks, and the lookups into them.
#include "ui/layer.h"
#include <sstream>

namespace ui {
namespace detail {

// Each panel sits behind its own pointer, so a Panel keeps its address while others are added or
// removed. rollback_transaction rebuilds them all, so no Panel pointer outlives it.
std::map<int, std::unique_ptr<Panel>> g_panels;
std::vector<int> g_panel_order;
std::map<int, MenuBar> g_menu_bars;
// Counting starts at 1, which leaves 0 free to mean no panel, as in g_active_panel.
int g_next_panel = 1;
int g_next_menu_bar = 1;
int g_next_menu_item = 10000;  // ids of items added at run time
int g_active_panel = 0;
ErrorHook g_error_hook;

// The table is built on the first call, so a static initializer in another source file can
// register callbacks whatever the initialization order.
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

// Hands the code straight back, so a caller can report and return in one statement. A control of 0
// leaves the resource and control out of the text.
int fail(int code, const char* what, int panel, int control) {
    if (g_error_hook) {
        std::ostringstream s;
        s << what << ": panel " << panel;
        if (control) s << " (resource " << (find_panel(panel) ? find_panel(panel)->resource : -1)
                       << ") control " << control;
        s << " -> " << code;
        g_error_hook(s.str());
    }
    return code;
}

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

}  // namespace detail

}  // namespace ui
