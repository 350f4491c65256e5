// Values and attributes of controls.
#include "ui/layer.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace ui {

using namespace detail;

// Reads and writes the state of a control found by panel and control number, with a status code as
// the result. Numeric reads meet in get_number and numeric writes in detail::set_number, which
// settle by kind whether the number, the text or the selected item is involved. Value reads call
// note_read once the control is found. Changes made here end in notify_control for values and
// notify_attr for attributes, after the fields are updated, while a text box write is handed to
// reset_text_box.
bool control_exists(int panel, int control) { return find_control(panel, control) != nullptr; }

// These kinds keep their value in num. Strings and text messages use str instead, and text boxes
// use lines.
static bool numeric_like(const Control& c) {
    Kind k = c.def->kind;
    return k == Kind::Numeric || k == Kind::Ring || k == Kind::List || k == Kind::Binary ||
           (k == Kind::Command) || k == Kind::Tab;
}

// Brings a number to what the declared type can hold. For Int, the default rounding mode sends
// halves to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4; Float loses the digits beyond
// single precision.
static double stored_number(const Control& c, double v) {
    if (c.def->type == DataType::Int) return std::nearbyint(v);
    if (c.def->type == DataType::Float) return static_cast<double>(static_cast<float>(v));
    return v;
}

static int get_number(int panel, int control, double& out, const char* what) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, what, panel, control);
    note_read(panel, control);
    if (!numeric_like(*c)) {
        if (c->def->kind == Kind::String || c->def->kind == Kind::TextMessage) {
            // Text is read up to the first character that fits no number: "12abc" gives 12, and
            // text without a leading number gives 0.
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
    // NaN, infinities and numbers outside the int range, such as 3e9, read as 0, because
    // converting them would have no defined result. Otherwise lround sends halves away from zero,
    // so 2.5 reads as 3.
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
// As in the other numeric overloads, v keeps its old content when the read fails.
int get_value(int panel, int control, double& v) { return get_number(panel, control, v, "get_value"); }
int get_value(int panel, int control, std::string& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_value", panel, control);
    note_read(panel, control);
    if (c->def->kind == Kind::TextBox) {
        v.clear();
        // The newline goes before every line but the first, so "a" and "b" give "a\nb" with none
        // at the end.
        for (size_t i = 0; i < c->lines.size(); ++i) v += (i ? "\n" : "") + c->lines[i];
    } else if (c->def->kind == Kind::Ring || c->def->kind == Kind::List) {
        // The text of a ring or list is the label of the selected item, not its number; an index
        // outside the items gives empty text.
        v = c->index >= 0 && c->index < static_cast<int>(c->items.size()) ? c->items[c->index].label : "";
    } else if (numeric_like(*c)) {
        std::ostringstream s;
        // Default stream formatting keeps six significant digits, so 1234567 becomes
        // "1.23457e+06"; the control's precision attribute plays no part.
        s << c->num;
        v = s.str();
    } else {
        v = c->str;
    }
    return OK;
}

// Stores a number in the form its kind needs and notifies once on success. Limits are not applied
// here, so a program may store a value outside min and max; user_commit_value clamps before
// calling.
int detail::set_number(int panel, int control, double v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "set_value", panel, control);
    Kind k = c->def->kind;
    if (k == Kind::Ring || k == Kind::List) {
        // The value must equal an item's value exactly, and the first match wins among duplicates.
        // Index and num change together, so the selection and the number agree.
        for (size_t i = 0; i < c->items.size(); ++i)
            if (c->items[i].value == v) {
                c->index = static_cast<int>(i);
                c->num = v;
                notify_control(panel, control);
                return OK;
            }
        // ring_refused is asked first, and when it returns true the error is not passed to fail.
        // Either way the caller gets a bad index and the selection stays.
        if (ring_refused(panel, control, v)) return ERR_BAD_INDEX;
        return fail(ERR_BAD_INDEX, "set_value: no ring item with that value", panel, control);
    }
    if (k == Kind::String || k == Kind::TextMessage) {
        std::ostringstream s;
        s << v;
        c->str = s.str();
    } else if (numeric_like(*c)) {
        // binary_written receives the number as given, before it is reduced to 0 or 1: a write of
        // 5 is passed on as 5 and stored as 1.
        if (k == Kind::Binary) binary_written(panel, control, v);
        c->num = k == Kind::Binary ? (v != 0 ? 1.0 : 0.0) : stored_number(*c, v);
        c->has_typed = false;
        c->typed.clear();
        c->typed_why.clear();
    } else {
        return fail(ERR_TYPE, "set_value", panel, control);
    }
    notify_control(panel, control);
    return OK;
}

int set_value(int panel, int control, int v) { return set_number(panel, control, v); }
int set_value(int panel, int control, float v) { return set_number(panel, control, v); }
int set_value(int panel, int control, double v) { return set_number(panel, control, v); }
// The pointer must not be null, since a std::string is built from it.
int set_value(int panel, int control, const char* v) { return set_value(panel, control, std::string(v)); }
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

int default_value(int panel, int control) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "default_value", panel, control);
    const ControlDef* d = c->def;
    // Starts again from the control's definition; the typed fields are then cleared separately, as
    // set_number does after storing a number.
    init_control(*c, *d);
    c->has_typed = false;
    c->typed.clear();
    c->typed_why.clear();
    notify_control(panel, control);
    return OK;
}

int get_default_value(int panel, int control, double& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_default_value", panel, control);
    if (!numeric_like(*c)) return fail(ERR_TYPE, "get_default_value", panel, control);
    // Applies the same rounding as a write, so an Int control whose definition says 2.5 reports 2.
    // The current value is not touched.
    v = stored_number(*c, c->def->def_num);
    return OK;
}

int control_kind(int panel, int control, Kind& k) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "control_kind", panel, control);
    k = c->def->kind;
    return OK;
}

// An attribute not listed returns from the default branch, so notify_attr runs only after a field
// was assigned.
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
    // Kept within 0 to 15: 20 becomes 15 and -1 becomes 0.
    case Attr::Precision: c->precision = std::clamp(v, 0, 15); break;
    case Attr::CtrlMode: c->input = v != 0; break;
    case Attr::TabStyle: c->tab_style = v; break;
    // The general notation is tested first so that it is kept as it is; of the rest, any nonzero
    // number means exponent and zero means fixed.
    case Attr::Scientific: c->scientific = v == NOTATION_GENERAL ? NOTATION_GENERAL : v != 0 ? NOTATION_EXPONENT : NOTATION_FIXED; break;
    // Moving a limit does not adjust the current value.
    case Attr::MinValue: c->min = v; break;
    case Attr::MaxValue: c->max = v; break;
    default: return fail(ERR_BAD_ATTRIBUTE, "set_attr", panel, control);
    }
    notify_attr(panel, control);
    return OK;
}

int set_attr(int panel, int control, Attr a, double v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "set_attr", panel, control);
    if (a == Attr::MinValue) c->min = v;
    else if (a == Attr::MaxValue) c->max = v;
    else return set_attr(panel, control, a, static_cast<int>(v));
    notify_attr(panel, control);
    return OK;
}

int set_attr(int panel, int control, Attr a, const std::string& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "set_attr", panel, control);
    if (a != Attr::Label) return fail(ERR_BAD_ATTRIBUTE, "set_attr", panel, control);
    c->label = v;
    notify_attr(panel, control);
    return OK;
}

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
    // The limits end up here too, as they may hold fractions; they are read through the double
    // overload.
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
        // Starting from 0 means that v becomes 0 when the int overload refuses the attribute.
        int i = 0;
        int s = get_attr(panel, control, a, i);
        v = i;
        return s;
    }
    return OK;
}

int get_attr(int panel, int control, Attr a, std::string& v) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_attr", panel, control);
    // The label is the one attribute held as text, so this overload and its setter refuse the
    // others.
    if (a != Attr::Label) return fail(ERR_BAD_ATTRIBUTE, "get_attr", panel, control);
    v = c->label;
    return OK;
}

}  // namespace ui
