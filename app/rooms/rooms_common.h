#pragma once

// Panel helpers shared by the room-acoustics calculators.

#include <string>

namespace rooms {

float read_f(int panel, int control);
int read_i(int panel, int control);
// A result. One without a finite value (the level reflected by a wall that reflects
// nothing) is dimmed and shows nothing: a result alone then holds no number, one that is
// also an input keeps the number it held (an input never holds an undefined one); the next
// value shows it again.
void show(int panel, int control, double v);
// A result that does not exist: dimmed as above.
void show_none(int panel, int control);
void dim(int panel, int control, bool dimmed);
// A value the calculator computed from the ones typed is shown blue, a typed one black.
void show_computed(int panel, int control, bool computed);

// A value a calculator writes into a field must fit it, or a saved project would not open
// again: "" when it does, else the sentence naming the typed input, the field and its range.
std::string fits_field(int panel, int typed, int field, double v);

// Records a nine-octave curve in the figure history and draws it on the graph against
// the octave positions (non-finite points are left out by the graph).
void record_octave_curve(int panel, int graph, const float y[9]);
// Records `row` (27 one-third-octave values) in the figure history and draws `y` (27
// values) against the band positions.
void record_third_curve(int panel, int graph, const float row[27], const float y[27]);

// Items of a ring or list, as (label, value) pairs.
struct Item {
    const char* label;
    double value;
};
// Replaces the items of a list, keeping its value where the new items have it and
// taking the first item otherwise.
void rebuild_list(int panel, int control, const Item* items, int n);

}  // namespace rooms
