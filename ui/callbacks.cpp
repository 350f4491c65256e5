// Callbacks registered by name, and the check that the resource names none unregistered.
#include "ui/layer.h"
#include <algorithm>

namespace ui {

using namespace detail;

// Registering a name again replaces the function held for it, so the last registration wins.
void register_ctrl_callback(const std::string& name, CtrlCallback fn) { ctrl_callbacks()[name] = fn; }
void register_panel_callback(const std::string& name, PanelCallback fn) { panel_callbacks()[name] = fn; }
void register_menu_callback(const std::string& name, MenuCallback fn) {
    menu_callbacks()[name] = fn;
    // Bars already in g_menu_bars are resolved again, so a menu callback may be registered after
    // the bar that names it; panel and control callbacks get no such pass here.
    for (auto& [h, bar] : g_menu_bars) resolve_menu_callbacks(bar.menus);
}
// An unknown name gives null, so the caller must test the result before calling it.
CtrlCallback find_ctrl_callback(const std::string& name) {
    auto f = ctrl_callbacks().find(name);
    return f == ctrl_callbacks().end() ? nullptr : f->second;
}

static void collect_menu_names(const std::vector<MenuItem>& items, std::vector<std::string>& out) {
    for (auto& it : items) {
        if (!it.callback_name.empty() && !menu_callbacks().count(it.callback_name))
            out.push_back("menu callback " + it.callback_name);
        // Submenus are searched even when the parent item names no callback of its own.
        collect_menu_names(it.items, out);
    }
}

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
    // std::unique drops only neighbouring duplicates, so the sort must come first; a name missing
    // from five controls is then listed once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void set_error_hook(ErrorHook hook) { g_error_hook = std::move(hook); }

}  // namespace ui
