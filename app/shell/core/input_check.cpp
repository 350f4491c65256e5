/*
 * Turns range checks into refusal sentences, an empty string meaning the value is accepted. The
 * checks test for the accepted range, not the bad one, so a NaN, which fails every ordered
 * comparison, is refused.
 */
#include "app/shell/core/input_check.h"

#include <cstdio>

namespace input_check {

std::string number(double v) {
    char text[64];
    // Six significant digits, so a limit of 1234567 reads 1.23457e+06 in a message.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string positive(double v, const std::string& what, const std::string& unit) {
    // The unit follows the 0 directly, so any space between them must come from the caller.
    return v > 0 ? "" : what + " must be greater than 0" + unit + ".";
}

std::string not_negative(double v, const std::string& what, const std::string& unit) {
    return v >= 0 ? "" : what + " must be 0" + unit + " or more.";
}

std::string between(double v, double lo, double hi, const std::string& what, const std::string& unit) {
    if (v >= lo && v <= hi) return "";
    return what + " must lie between " + number(lo) + " and " + number(hi) + unit + ".";
}

std::string above_up_to(double v, double lo, double hi, const std::string& what, const std::string& unit) {
    if (v > lo && v <= hi) return "";
    return what + " must be greater than " + number(lo) + " and at most " + number(hi) + unit + ".";
}

std::string inside_unit(double v, const std::string& what) {
    if (v > 0 && v < 1) return "";
    return what + " must lie above 0 and below 1.";
}

std::string above_zero_up_to_one(double v, const std::string& what) {
    if (v > 0 && v <= 1) return "";
    return what + " must lie above 0 and up to 1.";
}

std::string first_refusal(std::initializer_list<std::string> sentences) {
    // Every sentence is already built by now; list order decides only which refusal is shown.
    for (const std::string& s : sentences)
        if (!s.empty()) return s;
    return "";
}

}  // namespace input_check
