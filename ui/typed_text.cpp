// Text typed into a number field: read as a number where it is one, refused by name where
// it is not, and kept in the field for the user to mend.
#include "ui/layer.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ui {

using namespace detail;

namespace {

FieldSentenceHook g_sentence_hook = nullptr;

std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool same_word(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Digits with at most one point (and a digit somewhere), an optional sign before them and
// an optional exponent after: the only way the program writes a number, whatever the
// desktop's language.
bool decimal_notation(const std::string& s) {
    std::size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            digits = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t first = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == first) return false;
    }
    return i == n;
}

std::string shown_limit(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// What is wrong with the text, after the field's sentence.
std::string what_was_typed(const std::string& text) {
    std::string t = trimmed(text);
    if (t.empty()) return "The field is empty: type a number.";
    if (decimal_notation(t)) return quoted_text(t, 40) + " lies beyond the numbers the program can hold.";
    if (t.find(',') != std::string::npos)
        return quoted_text(t, 40) + " is not a number: write decimals with a point, as in 1.5, and no separators "
                           "between thousands.";
    return quoted_text(t, 40) + " is not a number.";
}

}  // namespace

bool read_typed_number(int panel, int control, const std::string& text, double& v) {
    Control* c = find_control(panel, control);
    if (!c) {
        fail(ERR_BAD_CONTROL, "read_typed_number", panel, control);
        return false;
    }
    std::string t = trimmed(text);
    for (const Item& w : c->def->words)
        if (!t.empty() && same_word(t, w.label)) {
            v = w.value;
            return true;
        }
    if (!decimal_notation(t)) return false;
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // Out of range both ways: a number too large is no number, and one too small to hold
    // would silently become 0 or lose its digits.
    if (errno == ERANGE || !std::isfinite(d) || end != t.c_str() + t.size()) return false;
    v = d;
    return true;
}

std::string generic_field_sentence(int panel, int control) {
    Control* c = find_control(panel, control);
    if (!c) return "";
    std::string label = trimmed(c->label);
    while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
    if (label.empty()) label = "This field";
    std::string s = label + " takes a number";
    bool low = c->min > -1e299, high = c->max < 1e299;
    if (low && high)
        s += " from " + shown_limit(c->min) + " to " + shown_limit(c->max);
    else if (low)
        s += " of " + shown_limit(c->min) + " or more";
    else if (high)
        s += " of " + shown_limit(c->max) + " or less";
    for (std::size_t i = 0; i < c->def->words.size(); ++i)
        s += (i == 0 ? ", or " : " or ") + c->def->words[i].label;
    return s + ".";
}

void set_field_sentence_hook(FieldSentenceHook hook) { g_sentence_hook = hook; }

int user_type_text(int panel, int control, const std::string& text) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "user_type_text", panel, control);
    if (c->def->kind == Kind::String) return user_commit_text(panel, control, text);
    if (c->def->kind != Kind::Numeric) return fail(ERR_TYPE, "user_type_text", panel, control);
    double v = 0;
    if (read_typed_number(panel, control, text, v)) return user_commit_value(panel, control, v);
    // The application's own sentence for the field, asked while the field still holds its
    // value; the hook may open and roll back a transaction, which renews the controls.
    std::string sentence = g_sentence_hook ? g_sentence_hook(panel, control) : std::string();
    if (sentence.empty()) sentence = generic_field_sentence(panel, control);
    std::string why = sentence + " " + what_was_typed(text);
    c = find_control(panel, control);
    if (!c) return ERR_BAD_CONTROL;
    c->has_typed = true;
    c->typed = text;
    c->typed_why = why;
    notify_attr(panel, control);
    message_popup("Unreasonable Input", why);
    return OK;
}

int get_typed_text(int panel, int control, std::string& text) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_typed_text", panel, control);
    text = c->typed;
    return c->has_typed ? 1 : 0;
}

int get_typed_text_message(int panel, int control, std::string& text) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "get_typed_text_message", panel, control);
    text = c->typed_why;
    return OK;
}

}  // namespace ui
