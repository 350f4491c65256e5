/*
 * Checks typed inputs against a table of rules and shows at most one refusal per call. The
 * refuses_ functions all rely on refusal() for the sentence, and an empty sentence means the
 * inputs are usable.
 */
#include "app/shell/input_rules.h"

#include "ui/ui.h"
#include "ui/values.h"

namespace input_rules {

// Table order decides which refusal is reported. Handles are read through their pointers at each
// call, so rules of panels that are not open are skipped.
std::string refusal(const Rule* rules, std::size_t n, int group) {
    for (std::size_t i = 0; i < n; ++i) {
        const Rule& r = rules[i];
        if ((group >= 0 && r.group != group) || !ui::panel_exists(*r.panel)) continue;
        std::string why = r.check(ui::float_value(*r.panel, r.control));
        if (!why.empty()) return why;
    }
    return "";
}

// A control without a rule is accepted; with several rules, its first one decides the group.
bool refuses_group_of(const Rule* rules, std::size_t n, int panel, int control) {
    for (std::size_t i = 0; i < n; ++i)
        if (*rules[i].panel == panel && rules[i].control == control) {
            std::string why = refusal(rules, n, rules[i].group);
            if (why.empty()) return false;
            ui::unreasonable_input(why);
            return true;
        }
    return false;
}

bool refuses_group(const Rule* rules, std::size_t n, int group) {
    std::string why = refusal(rules, n, group);
    if (why.empty()) return false;
    ui::unreasonable_input(why);
    return true;
}

bool refuses_any(const Rule* rules, std::size_t n) {
    std::string why = refusal(rules, n, -1);
    if (why.empty()) return false;
    ui::unreasonable_input(why);
    return true;
}

}  // namespace input_rules
