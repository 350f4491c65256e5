#pragma once

// Reading and writing the vibration panels, drawing their curves into the figure history,
// and reading and writing their project-file sections.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace vib_io {

float real(int panel, int control);
int integer(int panel, int control);
bool dimmed(int panel, int control);
void dim(int panel, int control, bool dimmed);
void dim(int panel, std::initializer_list<int> controls, bool dimmed);
// A result: written and shown when finite; otherwise the control is dimmed and keeps
// whatever it showed (the result does not exist for these inputs).
void result(int panel, int control, double v);
// An input the calculator fills itself (blue indicator) or one the user types (black).
void computed(int panel, int control, bool is_computed);
// "Unreasonable Input" with the reason.
void unreasonable(const char *why);

// A control callback that runs F on commit, and one that does nothing (help items).
template <void (*F)()> int on_commit(int, int, int event, void *, int, int) {
    if (event == 1)
        F();
    return 0;
}
int nothing(int, int, int, void *, int, int);

// Draws n points of (x, y) on the graph as the newest kept figure (the shell's writing
// rule): points without a finite value are left out of the plot; with `keep` the n values
// of y also become the figure's row of `curve_tf_log_vib`. False when the history is full
// (nothing drawn then).
bool record_curve(int panel, int graph, const float *x, const float *y, int n, bool keep = true);

// One line of a project-file section: the control it belongs to and, for an integer, the
// values it admits.
struct Line {
    int control;
    bool integer = false;
    int lo = 0, hi = 0;
};
inline Line real_line(int control) { return {control}; }
inline Line int_line(int control, int lo, int hi) { return {control, true, lo, hi}; }
// Writes the controls one a line ("%e" reals, "%d" integers).
void write_section(FILE *f, int panel, const std::vector<Line> &lines);
// Reads the whole section into `values` (nothing else changes); false when a line is
// missing or is not what it should be.
bool read_section(FILE *f, const std::vector<Line> &lines, std::vector<double> &values);
// Sets the controls to the values read.
void apply_section(int panel, const std::vector<Line> &lines, const std::vector<double> &values);

// The text table being loaded, for the messages that name it.
std::string table_name();

} // namespace vib_io
