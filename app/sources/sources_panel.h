#pragma once

// Reading and writing the numbered controls of the sources calculators' panels.
#include "ui/ui.h"

namespace sources_panel {

float real(int panel, int control);
int integer(int panel, int control);
void dim(int panel, int control, bool dimmed);
// Writes a result. A value that no formula could give (infinite or not a number) is never
// written: the field is dimmed instead until the next finite result, which undims it.
// Returns true when the value was written.
bool show(int panel, int control, double v);
// Plain write of a value known to be finite.
void put(int panel, int control, double v);

// Of values the user may type or have computed from another: the computed ones blue, the
// typed one black, as the panels' notes say.
void computed(int panel, int control, bool yes);

// Copies graph `control` of `panel` to the clipboard and says so.
void copy_graph(int panel, int control);

} // namespace sources_panel
