#pragma once

// Tables of the inputs that no physical system can have, for the calculators that compute
// a group of inputs when one of them is typed. Each rule names the panel handle that holds
// an input, the control, the group of inputs one routine reads together, and the sentence
// (input_check) that refuses a value, "" when it is usable.

#include <cstddef>
#include <iterator>
#include <string>

namespace input_rules {

struct Rule {
    const int* panel;
    int control;
    int group;
    std::string (*check)(double v);
};

// The first refusal among the rules of `group` (-1: of every group), or "".
std::string refusal(const Rule* rules, std::size_t n, int group);

// The group of (panel, control), refused with its one "Unreasonable Input" when one of its
// inputs is unusable: true then, and the caller computes nothing.
bool refuses_group_of(const Rule* rules, std::size_t n, int panel, int control);

// A control callback whose commit first checks the group of its control.
template <const auto& Rules, int (*F)(int, int, int, void*, int, int)>
int checked(int panel, int control, int event, void* data, int d1, int d2) {
    if (event == 1 && refuses_group_of(std::data(Rules), std::size(Rules), panel, control)) return 0;
    return F(panel, control, event, data, d1, d2);
}

// A callback that computes one group, whichever of its controls fired.
bool refuses_group(const Rule* rules, std::size_t n, int group);
template <const auto& Rules, int Group, int (*F)(int, int, int, void*, int, int)>
int checked_group(int panel, int control, int event, void* data, int d1, int d2) {
    if (event == 1 && refuses_group(std::data(Rules), std::size(Rules), Group)) return 0;
    return F(panel, control, event, data, d1, d2);
}

// The same for a calculator whose every input may feed any result: the commit of any of
// its inputs, and its Run, first check all of them.
bool refuses_any(const Rule* rules, std::size_t n);
template <const auto& Rules, int (*F)(int, int, int, void*, int, int)>
int checked_all(int panel, int control, int event, void* data, int d1, int d2) {
    if (event == 1 && refuses_any(std::data(Rules), std::size(Rules))) return 0;
    return F(panel, control, event, data, d1, d2);
}
template <const auto& Rules, void (*F)()>
void run_checked() {
    if (!refuses_any(std::data(Rules), std::size(Rules))) F();
}

}  // namespace input_rules
