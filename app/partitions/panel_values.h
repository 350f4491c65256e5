#pragma once

// Reading and setting the controls of the partition panels.

#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <string>

namespace panel_values {

inline float real(int panel, int control) { return ui::float_value(panel, control); }

inline int integer(int panel, int control) { return ui::int_value(panel, control); }

// A text control as one line of a file, whatever the control holds.
inline std::string line(int panel, int control) {
    std::string s;
    ui::get_value(panel, control, s);
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

inline void dim(int panel, int control, bool dimmed) {
    ui::set_attr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

inline void visible(int panel, int control, bool shown) {
    ui::set_attr(panel, control, ui::Attr::Visible, shown ? 1 : 0);
}

} // namespace panel_values
