#pragma once

// Reading and writing the room calculators' project-file sections and text tables
// through the shell's stream `cur_file`.

#include <string>
#include <vector>

namespace rooms {

// Values of one line each ("%d\n" or "%e\n"); false when the line is missing, is not a
// number, or is not finite.
bool read_int_line(int& v);
bool read_real_line(float& v);
void write_int_line(int v);
void write_real_line(float v);

// True when the ring or list has an item of that value.
bool has_item(int panel, int control, double value);

// One line of a project-file section: a control of the panel in a shell slot, written
// "%d\n" or "%e\n".
struct Field {
    const int* panel;  // the slot, e.g. &calculator_panel
    int control;
    bool integer;
};
void save_fields(const std::vector<Field>& fields);
// Reads every line before it changes a control; a line that is missing, not a number, not
// finite, a value no item of a ring or list has, or a switch other than 0 or 1 refuses the
// whole section (-1). Returns 0 when the controls were set.
int open_fields(const std::vector<Field>& fields);

// Reads `n` rows of whitespace-separated numbers from `cur_file` (after its header line);
// false when a row is short or holds anything that is not a finite number.
bool read_rows(int n, int columns, std::vector<std::vector<float>>& rows);

// The message of a table that could not be read.
void table_not_read();

}  // namespace rooms
