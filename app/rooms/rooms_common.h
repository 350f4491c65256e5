#pragma once

// Panel helpers shared by the room-acoustics calculators.

namespace rooms {

float read_f(int panel, int control);
int read_i(int panel, int control);
void show(int panel, int control, double v);
void dim(int panel, int control, bool dimmed);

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
