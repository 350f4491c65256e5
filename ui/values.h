#pragma once

// The value of a numbered control in the type a computation wants, 0 when the control does
// not hold one: every calculator reads its inputs this way.
#include "ui/ui.h"

#include <initializer_list>
#include <string>

namespace ui {

inline float float_value(int panel, int control) {
    float v = 0.0f;
    get_value(panel, control, v);
    return v;
}

inline double double_value(int panel, int control) {
    double v = 0.0;
    get_value(panel, control, v);
    return v;
}

inline int int_value(int panel, int control) {
    int v = 0;
    get_value(panel, control, v);
    return v;
}

// An input no physical system can have, refused where the calculator uses it (on commit
// or on Run): the one "Unreasonable Input" message, whose sentence names the field and
// the range it admits. The caller computes nothing from the value, leaves the field as
// typed for the user to mend, and leaves the results of the last computation on show,
// dimmed with `dim_results` where they no longer belong to the inputs shown.
inline void unreasonable_input(const std::string &why) { message_popup("Unreasonable Input", why); }

// Dims (results that no longer belong to the inputs shown) or undims result controls.
inline void dim_results(int panel, std::initializer_list<int> controls, bool dimmed) {
    for (int c : controls)
        set_attr(panel, c, Attr::Dimmed, dimmed ? 1 : 0);
}

} // namespace ui
