// Text boxes: lines of text.
#include "ui/layer.h"
#include <sstream>

namespace ui {

using namespace detail;

// Returns null both for a missing control and for one that is not a text box, having already
// reported which it was. Callers need only return, without a second report.
static Control* text_control(int panel, int control, const char* what) {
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
    // An index outside 0 to n means append: with 3 lines, both -1 and 7 become 3.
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
    // Stricter than inserting: an index equal to the line count is an error here, as there is no
    // line to return.
    if (index < 0 || index >= static_cast<int>(c->lines.size()))
        return fail(ERR_BAD_INDEX, "get_text_line", panel, control);
    line = c->lines[index];
    return OK;
}

int reset_text_box(int panel, int control, const std::string& text) {
    Control* c = text_control(panel, control, "reset_text_box");
    if (!c) return ERR_BAD_CONTROL;
    c->lines.clear();
    // Splits at newlines. A final newline adds no extra line, so "a\nb\n" gives two lines, while
    // "a\n\nb" gives three with an empty one between.
    if (!text.empty()) {
        std::istringstream s(text);
        std::string line;
        while (std::getline(s, line)) c->lines.push_back(line);
    }
    notify_control(panel, control);
    return OK;
}

}  // namespace ui
