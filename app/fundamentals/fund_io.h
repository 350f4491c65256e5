#pragma once

// Reading the project-file sections and text tables of the fundamentals calculators.
// Every reader reads the whole of its part of the file into plain values first, checks
// them, and only then changes controls, so a short or damaged file leaves the panels
// as they were.

#include <cstddef>
#include <cstdio>
#include <functional>

#include "app/shell/input_rules.h"
#include <string>

namespace fund_io {

// One line into `line` (without its end); false at the end of the file or when the
// line does not fit.
bool read_line(std::FILE* f, char* line, std::size_t size);
// A line that holds one finite number (or one integer within a million) and nothing else.
bool read_real(std::FILE* f, float& v);
bool read_int(std::FILE* f, int& v);
// As read_int, and the value one of lo..hi.
bool read_int_in(std::FILE* f, int& v, int lo, int hi);
// A table row of `n` finite numbers separated by tabs or spaces, nothing after them.
bool read_row(std::FILE* f, float* values, int n);
// A table row of one word (a label of at most 63 characters, not read further) and one
// finite number, nothing after them.
bool read_labelled_row(std::FILE* f, float& value);

// A text table after its header: `rows` rows of `columns` numbers, or with `labelled` a
// word and one number (columns 1). Every value is offered to `admits` (row, column,
// value). A row that is missing, malformed or not admitted shows "File Warning" naming
// the row and what the table needs (`what`), and the result is false.
struct TableRow {
    float v[3];
};
bool read_table(std::FILE* f, int rows, int columns, bool labelled, const char* what, TableRow* out,
                const std::function<bool(int, int, float)>& admits);

// ---- reading and showing controls ------------------------------------------------------------
float value(int panel, int control);
int integer(int panel, int control);
// A result: shown, or dimmed with no number in the window when it has no finite value; a
// later value undims it.
void show_result(int panel, int control, double v);

// The value is the value of one of the items of a ring or list.
bool ring_has_value(int panel, int control, int value);
// What a section writes for a value: a result without a finite value is saved as 0 (the
// run after reading computes it again), so no file holds "nan" or "inf".
double saved(double v);

// The value lies within the range the control admits.
bool in_control_range(int panel, int control, double v);

// Message of a text table that cannot be taken ("File Warning").
void table_refused(const std::string& why);

// ---- inputs no physical system can have: the shell's rule tables -----------------------------
using input_rules::Rule;
using input_rules::refusal;
using input_rules::refuses_group_of;
using input_rules::checked;

}  // namespace fund_io
