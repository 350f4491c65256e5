#pragma once

// Reading and writing the numbered controls of the sources calculators' panels.
#include "ui/ui.h"

#include <string>

namespace sources_panel {

float real(int panel, int control);
int integer(int panel, int control);
void dim(int panel, int control, bool dimmed);
// Writes a result. A value that no formula could give (infinite or not a number) is never
// written: the field is dimmed instead until the next finite result, which undims it.
// Returns true when the value was written.
bool show(int panel, int control, double v);
// "" when `v` fits the range of `field`, else the sentence that refuses the value typed into
// `typed` for it (a result beyond its field would be saved into a project that cannot be
// opened again). An infinite value does not fit; a NaN is a result without a value and
// is left to `show`.
std::string fits_field(int panel, int typed, int field, double v);
// The sentence that refuses a value typed at the very end of its field, which the value
// computed back from the quantity it gives would pass.
std::string too_close_to_end(int panel, int typed);
// Plain write of a value known to be finite.
void put(int panel, int control, double v);

// Of values the user may type or have computed from another: the computed ones blue, the
// typed one black, as the panels' notes say.
void computed(int panel, int control, bool yes);

// Copies graph `control` of `panel` to the clipboard and says so.
void copy_graph(int panel, int control);

} // namespace sources_panel
