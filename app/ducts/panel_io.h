#pragma once

// Reading and writing the numbered controls of the duct calculators' panels.
#include "ui/ui.h"
#include "ui/values.h"

#include <cstdio>
#include <string>

namespace ducts_io {

inline float real(int panel, int control) { return ui::float_value(panel, control); }

inline int integer(int panel, int control) { return ui::int_value(panel, control); }

inline void show(int panel, int control, double v) { ui::set_value(panel, control, static_cast<float>(v)); }

inline void dim(int panel, int control, bool dimmed) { ui::set_attr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0); }

inline void visible(int panel, int control, bool shown) {
    ui::set_attr(panel, control, ui::Attr::Visible, shown ? 1 : 0);
}

inline void label(int panel, int control, const std::string &text) {
    ui::set_attr(panel, control, ui::Attr::Label, text);
}

struct Item {
    const char *label;
    int value;
};

// Empties a ring or list, fills it with `items` and selects the item of value `keep`
// (the first item when none has it). Returns the value selected.
int refill(int panel, int control, const Item *items, int n, int keep);

// Keeps a curve on a result graph as a row of the figure history: `third` for 27
// one-third-octave values against the band positions, otherwise 9 octave values at the
// octave positions. Returns false when the history is full (nothing drawn then).
bool record_curve(int panel, int graph, const float *y, bool third);

// The whole of a file; false when it cannot be opened.
bool read_text(const char *path, std::string &text);

// The next line of a text table that is not blank: up to `n` numbers separated by tabs or
// blanks into `out`, `got` of them read before anything that is not a number. False at the
// end of the file.
bool read_table_row(FILE *f, float *out, int n, int &got);

} // namespace ducts_io
