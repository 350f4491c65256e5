#pragma once

// Reading and dimming the numbered controls of the propagation calculators' panels.

#include "ui/ui.h"

namespace prop_panel {

inline float rf(int panel, int control) {
    float v = 0;
    ui::get_value(panel, control, v);
    return v;
}

inline int ri(int panel, int control) {
    int v = 0;
    ui::get_value(panel, control, v);
    return v;
}

inline double rd(int panel, int control) {
    double v = 0;
    ui::get_value(panel, control, v);
    return v;
}

inline void dim(int panel, int control, bool on) { ui::set_attr(panel, control, ui::Attr::Dimmed, on ? 1 : 0); }

}  // namespace prop_panel
