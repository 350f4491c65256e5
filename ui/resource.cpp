// The resource file: panels, controls and menus in JSON, keyed by resource number.
#include "ui/model.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace ui {
namespace detail {

namespace {
// Turns JSON text into a process-wide table of panel definitions that the rest of the program
// looks up by number. A load runs from load_resource_file() to load_resource_text(), which resets
// the live panels, empties the table and has parse_text() fill it again. Problems do not stop a
// load: they are gathered as lines of text and returned, so an empty result means success, while a
// non-empty one may still leave usable panels behind. Lookups hand out pointers into this shared
// table, which hold only until the next load.
std::map<int, PanelDef>& defs() {
    static std::map<int, PanelDef> d;
    return d;
}

using json = nlohmann::json;

// Matches the exact lower-case spelling. On an unknown word it returns false and leaves k
// untouched, so the caller must test the result before using k.
bool parse_kind(const std::string& s, Kind& k) {
    static const std::map<std::string, Kind> m = {
        {"numeric", Kind::Numeric}, {"string", Kind::String},     {"ring", Kind::Ring},
        {"list", Kind::List},       {"binary", Kind::Binary},     {"textbox", Kind::TextBox},
        {"table", Kind::Table},     {"picture", Kind::Picture},   {"graph", Kind::Graph},
        {"command", Kind::Command}, {"tab", Kind::Tab},           {"decoration", Kind::Decoration},
        {"textmessage", Kind::TextMessage}};
    auto it = m.find(s);
    if (it == m.end()) return false;
    k = it->second;
    return true;
}

// A missing key and an explicit null both give the default. A present value of an incompatible
// type throws instead, and inside parse_text() that costs the whole panel, not just the one field.
template <class T> T get_or(const json& j, const char* key, T def) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    return it->get<T>();
}

// Appends the items of one menu level to out and recurses for submenus. The ids set is passed down
// by reference, so a number must be unique across the whole menu bar, not just within its own
// submenu.
void parse_menu(const json& j, std::vector<MenuItem>& out, std::set<int>& ids, std::ostringstream& err,
                int panel) {
    for (auto& m : j) {
        MenuItem it;
        it.separator = get_or<bool>(m, "separator", false);
        it.id = get_or<int>(m, "id", 0);
        it.text = get_or<std::string>(m, "text", "");
        it.callback_name = get_or<std::string>(m, "callback", "");
        it.checked = get_or<bool>(m, "checked", false);
        it.dimmed = get_or<bool>(m, "dimmed", false);
        it.shortcut = get_or<std::string>(m, "shortcut", "");
        // Separators need no id. A missing, zero, negative or repeated id is reported, but the
        // item is kept, unlike a duplicate control, which is dropped.
        if (!it.separator) {
            if (it.id <= 0) err << "panel " << panel << ": menu item without id\n";
            else if (!ids.insert(it.id).second) err << "panel " << panel << ": duplicate menu id " << it.id << "\n";
        }
        if (m.contains("items")) parse_menu(m["items"], it.items, ids, err, panel);
        out.push_back(std::move(it));
    }
}

// Adds panels to the table without clearing it first; load_resource_text() does that. Unparsable
// text or a missing "panels" array ends the load at once with a single message, whereas faults
// inside a panel are collected and parsing goes on.
std::string parse_text(const std::string& text) {
    std::ostringstream err;
    json root;
    try {
        root = json::parse(text);
    } catch (const std::exception& e) {
        return std::string("resource file is not valid JSON: ") + e.what();
    }
    if (!root.is_object() || !root.contains("panels") || !root["panels"].is_array())
        return "resource file has no \"panels\" array";
    for (auto& pj : root["panels"]) {
        // The try block covers one panel, so an exception such as a missing "id" discards that
        // entry and the loop moves on to the next.
        try {
            PanelDef p;
            p.id = pj.at("id").get<int>();
            // The first panel with a given number wins; later ones are reported and skipped.
            if (defs().count(p.id)) {
                err << "duplicate panel " << p.id << "\n";
                continue;
            }
            p.title = get_or<std::string>(pj, "title", "");
            p.top = get_or<int>(pj, "top", 0);
            p.left = get_or<int>(pj, "left", 0);
            p.height = get_or<int>(pj, "height", 300);
            p.width = get_or<int>(pj, "width", 400);
            p.callback = get_or<std::string>(pj, "callback", "");
            p.columns = get_or<int>(pj, "columns", 4);
            // Control numbers need to be unique only within their panel, so the set starts empty
            // for each one.
            std::set<int> ids;
            if (pj.contains("controls")) {
                for (auto& cj : pj["controls"]) {
                    ControlDef c;
                    c.id = cj.at("id").get<int>();
                    if (!ids.insert(c.id).second) {
                        err << "panel " << p.id << ": duplicate control " << c.id << "\n";
                        continue;
                    }
                    std::string kind = get_or<std::string>(cj, "kind", "");
                    if (!parse_kind(kind, c.kind)) {
                        err << "panel " << p.id << " control " << c.id << ": unknown kind \"" << kind << "\"\n";
                        continue;
                    }
                    // An unknown type is only reported; the control stays, with the type
                    // ControlDef starts out with.
                    std::string type = get_or<std::string>(cj, "type", "");
                    if (type == "int") c.type = DataType::Int;
                    else if (type == "float") c.type = DataType::Float;
                    else if (type == "string") c.type = DataType::String;
                    else if (type == "double" || type.empty()) c.type = DataType::Double;
                    else err << "panel " << p.id << " control " << c.id << ": unknown type \"" << type << "\"\n";
                    // For these kinds an absent type means Int, replacing the Double just set. An
                    // explicit "double" is respected because type is then not empty.
                    if ((c.kind == Kind::Binary || c.kind == Kind::Ring || c.kind == Kind::List) && type.empty())
                        c.type = DataType::Int;
                    c.label = get_or<std::string>(cj, "label", "");
                    // A string goes to def_str, anything else to def_num, with true stored as 1
                    // and false as 0. Null is not taken as absent here: get<double>() throws on
                    // it.
                    if (cj.contains("default")) {
                        if (cj["default"].is_string()) c.def_str = cj["default"].get<std::string>();
                        else if (cj["default"].is_boolean()) c.def_num = cj["default"].get<bool>() ? 1 : 0;
                        else c.def_num = cj["default"].get<double>();
                    }
                    c.min = get_or<double>(cj, "min", -1e300);
                    c.max = get_or<double>(cj, "max", 1e300);
                    c.precision = get_or<int>(cj, "precision", 3);
                    // Only the exact word "indicator" makes a control read-only for this flag; any
                    // other mode counts as input.
                    c.input = get_or<std::string>(cj, "mode", "input") != "indicator";
                    c.dimmed = get_or<bool>(cj, "dimmed", false);
                    c.visible = get_or<bool>(cj, "visible", true);
                    c.scientific = get_or<bool>(cj, "scientific", false) ? NOTATION_EXPONENT : NOTATION_FIXED;
                    std::string format = get_or<std::string>(cj, "format", "");
                    // Runs after "scientific" has been read, so "general" overrides it whichever
                    // way that was set.
                    if (format == "general") c.scientific = NOTATION_GENERAL;
                    else if (!format.empty())
                        err << "panel " << p.id << " control " << c.id << ": unknown format \"" << format << "\"\n";
                    c.callback = get_or<std::string>(cj, "callback", "");
                    c.row = get_or<int>(cj, "row", 0);
                    c.col = get_or<int>(cj, "col", 0);
                    c.rowspan = get_or<int>(cj, "rowspan", 1);
                    c.colspan = get_or<int>(cj, "colspan", 1);
                    // Pixel placement needs both coordinates. With "top" alone the flag stays
                    // false, although the value is still stored.
                    c.pixel = cj.contains("top") && cj.contains("left");
                    c.top = get_or<int>(cj, "top", 0);
                    c.left = get_or<int>(cj, "left", 0);
                    c.height = get_or<int>(cj, "height", 0);
                    c.width = get_or<int>(cj, "width", 0);
                    c.rows = get_or<int>(cj, "rows", 0);
                    c.cols = get_or<int>(cj, "cols", 0);
                    // Zero is accepted, as are 100000 rows and 1000 columns; values beyond are
                    // reported but kept in the definition.
                    if (c.rows < 0 || c.cols < 0 || c.rows > 100000 || c.cols > 1000)
                        err << "panel " << p.id << " control " << c.id << ": table size out of range\n";
                    if (cj.contains("col_labels")) c.col_labels = cj["col_labels"].get<std::vector<std::string>>();
                    if (cj.contains("words"))
                        for (auto& wj : cj["words"])
                            c.words.push_back({wj.at("label").get<std::string>(), wj.at("value").get<double>()});
                    if (cj.contains("items"))
                        for (auto& ij : cj["items"])
                            c.items.push_back({ij.at("label").get<std::string>(), ij.at("value").get<double>()});
                    if (cj.contains("graph")) {
                        auto& g = cj["graph"];
                        GraphDef& d = c.graph;
                        d.x_name = get_or<std::string>(g, "x_name", "");
                        d.y_name = get_or<std::string>(g, "y_name", "");
                        d.y2_name = get_or<std::string>(g, "y2_name", "");
                        d.x_min = get_or<double>(g, "x_min", 0);
                        d.x_max = get_or<double>(g, "x_max", 1);
                        d.y_min = get_or<double>(g, "y_min", 0);
                        d.y_max = get_or<double>(g, "y_max", 1);
                        d.y2_min = get_or<double>(g, "y2_min", 0);
                        d.y2_max = get_or<double>(g, "y2_max", 1);
                        // An axis scales automatically unless its maximum is given. For example,
                        // {"x_max": 50} yields a fixed 0 to 50, while {"x_min": 10} alone stays
                        // automatic; an explicit "x_auto" overrides both.
                        d.x_auto = get_or<bool>(g, "x_auto", !g.contains("x_max"));
                        d.y_auto = get_or<bool>(g, "y_auto", !g.contains("y_max"));
                        d.y2_auto = get_or<bool>(g, "y2_auto", !g.contains("y2_max"));
                        d.x_log = get_or<bool>(g, "x_log", false);
                        d.y_log = get_or<bool>(g, "y_log", false);
                        d.y2_log = get_or<bool>(g, "y2_log", false);
                        d.right_axis = get_or<bool>(g, "right_axis", false);
                        d.cursors = get_or<int>(g, "cursors", 0);
                        if (g.contains("x_labels")) d.x_labels = g["x_labels"].get<std::vector<std::string>>();
                    }
                    p.controls.push_back(std::move(c));
                }
            }
            if (pj.contains("dialog")) {
                const json& dj = pj["dialog"];
                // Either true or an object marks a dialog, but only the object can name buttons; 0
                // means no button. An explicit false also keeps the search in the else branch from
                // running.
                p.dialog.dialog = dj.is_object() || (dj.is_boolean() && dj.get<bool>());
                if (dj.is_object()) {
                    p.dialog.default_ctrl = get_or<int>(dj, "default", 0);
                    p.dialog.cancel_ctrl = get_or<int>(dj, "cancel", 0);
                }
            } else {
                // Without a "dialog" key, the first command button in file order whose callback is
                // "OkCallback" makes the panel a dialog and serves as both default and cancel.
                // With id 3 the result is {true, 3, 3}.
                for (auto& c : p.controls)
                    if (c.kind == Kind::Command && c.callback == "OkCallback") {
                        p.dialog = {true, c.id, c.id};
                        break;
                    }
            }
            // Must follow the control loop, since it checks against the controls actually kept: a
            // button dropped for an unknown kind is reported here as well.
            for (int id : {p.dialog.default_ctrl, p.dialog.cancel_ctrl})
                if (id && std::none_of(p.controls.begin(), p.controls.end(),
                                       [id](const ControlDef& c) { return c.id == id; }))
                    err << "panel " << p.id << ": dialog button " << id << " is no control of the panel\n";
            if (pj.contains("menubar")) {
                p.has_menubar = true;
                // Menu ids have their own set, so a menu item and a control of the same panel may
                // share a number.
                std::set<int> mids;
                parse_menu(pj["menubar"], p.menubar, mids, err, p.id);
            }
            // Stored only once everything has been read, so an exception above never leaves a
            // half-built panel in the table.
            defs()[p.id] = std::move(p);
        } catch (const std::exception& e) {
            err << "panel entry malformed: " << e.what() << "\n";
        }
    }
    return err.str();
}
}  // namespace

// Returns nullptr for an unknown number. The pointer refers to the table's own entry: adding other
// panels does not move it, but the next load destroys it.
const PanelDef* find_panel_def(int resource) {
    auto it = defs().find(resource);
    return it == defs().end() ? nullptr : &it->second;
}

}  // namespace detail

// The old definitions are gone before the new text is examined, so text that is not valid JSON
// leaves the table empty.
std::string load_resource_text(const std::string& json_text) {
    reset_panels();
    detail::defs().clear();
    return detail::parse_text(json_text);
}

// If the file cannot be opened, it returns before anything is reset, so the panels already loaded
// stay in place.
std::string load_resource_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "cannot open the resource file " + path;
    std::ostringstream s;
    s << f.rdbuf();
    return load_resource_text(s.str());
}

bool resource_has_panel(int resource) { return detail::find_panel_def(resource) != nullptr; }

// The numbers come out in ascending order, as the map sorts them, not in file order.
std::vector<int> resource_panels() {
    std::vector<int> out;
    for (auto& [id, d] : detail::defs()) out.push_back(id);
    return out;
}

}  // namespace ui
