#pragma once

// Reading one control of a calculator panel as the computations want it.
#include "ui/ui.h"

namespace encl_values {

inline float real(int panel, int control) {
    float v = 0.0f;
    ui::get_value(panel, control, v);
    return v;
}

inline int integer(int panel, int control) {
    int v = 0;
    ui::get_value(panel, control, v);
    return v;
}

} // namespace encl_values
