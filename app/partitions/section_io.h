#pragma once

// Reading project-file sections and material files line by line: each reader returns
// false for a missing line or one that does not hold what it should, so that a section
// can be read and checked whole before any control changes.

#include <cstdio>
#include <string>
#include <vector>

namespace section_io {

// A real on a line of its own ("%e" or "%f"), finite and within single precision.
bool read_real(FILE *f, float &v);
// An integer on a line of its own, within [lo, hi].
bool read_int(FILE *f, int &v, int lo, int hi);
// A whole line as a name: at most `max_chars` characters are kept, the rest of the line
// is skipped, the line feed (and a carriage return before it) is not part of the name.
// False only at the end of the file.
bool read_name(FILE *f, std::string &name, std::size_t max_chars = 200);

// One row of a text table: the numbers of a line, separated by blanks or tabs. False when
// the file has ended or the line holds anything else, or not exactly `columns` numbers.
bool read_row(FILE *f, std::vector<float> &row, std::size_t columns);

} // namespace section_io

// The header line of a text table into `text_header`, the whole line however long: a
// header never becomes data.
void read_table_header();
