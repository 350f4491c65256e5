// Rings and lists: their items and the chosen one.
#include "ui/layer.h"

namespace ui {

using namespace detail;

// Edits and queries the items of ring and list controls. Calls start in list_control, which turns
// away unknown controls and other kinds. A chosen `index` and `num` move together, `num` being
// that item's value; index -1 means no item is chosen. Writes end in notify_control, so the view
// learns of them.
static Control* list_control(int panel, int control, const char* what) {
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
    // Without items there is nothing to choose; an index left from before would point past the
    // end.
    c->index = -1;
    c->num = 0;
    notify_control(panel, control);
    return OK;
}

int insert_item(int panel, int control, int index, const std::string& label, double value) {
    Control* c = list_control(panel, control, "insert_item");
    if (!c) return ERR_BAD_CONTROL;
    int n = static_cast<int>(c->items.size());
    // An index outside 0..n appends: with 3 items, both -1 and 7 become 3.
    if (index < 0 || index > n) index = n;
    c->items.insert(c->items.begin() + index, Item{label, value});
    // The choice stays on the same item, not the same position: with index 1 chosen, an insert at
    // 0 or 1 makes it 2, an insert at 2 leaves it. If nothing was chosen, item 0 becomes the
    // choice.
    if (c->index < 0) {
        c->index = 0;
    } else if (index <= c->index && n > 0) {
        ++c->index;
    }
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
    note_read(panel, control);
    index = c->index;
    return OK;
}

int set_index(int panel, int control, int index) {
    Control* c = list_control(panel, control, "set_index");
    if (!c) return ERR_BAD_CONTROL;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return fail(ERR_BAD_INDEX, "set_index", panel, control);
    // The range check comes first, so a refused index leaves the old choice in place.
    c->index = index;
    c->num = c->items[index].value;
    notify_control(panel, control);
    return OK;
}

int select_value(int panel, int control, double v) {
    Control* c = list_control(panel, control, "select_value");
    if (!c) return ERR_BAD_CONTROL;
    // A value that no item has is kept in num with index -1, and the call still returns OK.
    c->index = -1;
    c->num = v;
    // Values kept in single precision still choose their item (2.1f is not 2.1).
    for (size_t i = 0; i < c->items.size(); ++i)
        if (static_cast<float>(c->items[i].value) == static_cast<float>(v)) {
            c->index = static_cast<int>(i);
            // The item's own double replaces v, so 2.1f is stored as 2.1; the first match wins.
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

}  // namespace ui
