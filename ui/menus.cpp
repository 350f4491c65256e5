// Menu bars and their items.
#include "ui/layer.h"

namespace ui {
namespace detail {

// Finds, reads, changes and removes the items of menu bars. A bar holds its menus as a tree of
// MenuItem values, each with its own nested items, and the helpers here search it depth first by
// id. The public calls look up the bar, then the item, and report a miss through fail. After a
// change they tell the view with menu_changed.
static MenuItem* find_in(std::vector<MenuItem>& items, int id) {
    for (auto& it : items) {
        if (it.id == id) return &it;
        if (MenuItem* sub = find_in(it.items, id)) return sub;
    }
    return nullptr;
}

// The pointer leads into the bar's own vectors: an insert or erase among the item's siblings or
// the menus above it can leave it dangling, so look it up again after such a change.
MenuItem* find_menu_item(MenuBar& bar, int item) { return find_in(bar.menus, item); }

// True when the item or a menu that holds it is dimmed (a dimmed menu offers none of
// its items, also not through their shortcut keys).
bool dimmed_on_path(const std::vector<MenuItem>& items, int id, bool above) {
    for (auto& it : items) {
        if (it.id == id) return above || it.dimmed;
        // Looks before descending, so that only the branch holding the id passes its dimming on:
        // for item 7 in an undimmed submenu of a dimmed menu, `above` arrives as true. The
        // const_cast only satisfies find_in's signature; nothing is written.
        if (!it.items.empty() && find_in(const_cast<std::vector<MenuItem>&>(it.items), id))
            return dimmed_on_path(it.items, id, above || it.dimmed);
    }
    // An id found nowhere gives back the caller's `above`.
    return above;
}

static bool erase_in(std::vector<MenuItem>& items, int id) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->id == id) {
            // The erase ends the search at once, since `it` is no longer valid after it. The
            // item's submenu goes with it.
            items.erase(it);
            return true;
        }
        if (erase_in(it->items, id)) return true;
    }
    return false;
}

void resolve_menu_callbacks(std::vector<MenuItem>& items) {
    for (auto& it : items) {
        // An item without a name keeps the callback it has; a name that is not registered sets it
        // to null.
        if (!it.callback_name.empty()) {
            auto f = menu_callbacks().find(it.callback_name);
            it.callback = f == menu_callbacks().end() ? nullptr : f->second;
        }
        resolve_menu_callbacks(it.items);
    }
}

}  // namespace detail

using namespace detail;

int get_menu_bar(int panel) {
    Panel* p = find_panel(panel);
    if (!p) return fail(ERR_BAD_PANEL, "get_menu_bar", panel, 0);
    // Handle 0 marks a panel whose resource has no menu bar.
    if (!p->menu_bar) return fail(ERR_BAD_MENU, "get_menu_bar: panel has none", panel, 0);
    return p->menu_bar;
}

int set_menu_attr(int menu_bar, int item, MenuAttr a, int v) {
    MenuBar* bar = find_menu_bar(menu_bar);
    // An unknown bar and an unknown item both end as a null `it` and give the same ERR_BAD_MENU.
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

// Adds an item inside an existing menu and returns its new id. `menu` must name an item already in
// the tree, so a top-level menu cannot be added this way.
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
        // Only the direct items of `menu` are searched. With ids 4, 5, 6, before = 5 gives 4, new,
        // 5, 6; an id not among them appends, as -1 does.
        pos = std::find_if(m->items.begin(), m->items.end(), [&](const MenuItem& x) { return x.id == before; });
    }
    m->items.insert(pos, it);
    g_view->menu_changed(menu_bar);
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

// Gives the live tree, not a copy: later edits show through it, and it dies with the bar when the
// panel is discarded.
const std::vector<MenuItem>* menu_tree(int menu_bar) {
    MenuBar* bar = find_menu_bar(menu_bar);
    return bar ? &bar->menus : nullptr;
}

}  // namespace ui
