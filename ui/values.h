#pragma once

// The value of a numbered control in the type a computation wants, 0 when the control does
// not hold one: every calculator reads its inputs this way.
#include "ui/ui.h"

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

} // namespace ui
