#pragma once

// Reading and dimming the numbered controls of the propagation calculators' panels.

#include "ui/ui.h"
#include "ui/values.h"

namespace prop_panel {

inline float rf(int panel, int control) { return ui::float_value(panel, control); }

inline int ri(int panel, int control) { return ui::int_value(panel, control); }

inline double rd(int panel, int control) { return ui::double_value(panel, control); }

inline void dim(int panel, int control, bool on) { ui::set_attr(panel, control, ui::Attr::Dimmed, on ? 1 : 0); }

}  // namespace prop_panel
