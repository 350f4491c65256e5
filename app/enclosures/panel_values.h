#pragma once

// Reading one control of a calculator panel as the computations want it.
#include "ui/ui.h"
#include "ui/values.h"

namespace encl_values {

inline float real(int panel, int control) { return ui::float_value(panel, control); }

inline int integer(int panel, int control) { return ui::int_value(panel, control); }

} // namespace encl_values
