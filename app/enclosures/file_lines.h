#pragma once

// Line readers of the enclosure subsystem's project-file sections: one value a line,
// never trusted before it parses whole.
#include <cstdio>

namespace encl_files {

// The next line as a finite real; false when it is missing or is not one.
bool read_real(FILE *f, float &v);
// The next line as an integer; false when it is missing, not one or absurdly large.
bool read_int(FILE *f, int &v);
// The next line of a text table as `n` finite reals separated by tabs or blanks (more
// fields may follow); false when it is missing or short.
bool read_row(FILE *f, float *out, int n);
// A switch read from a file is on only at exactly 1.
inline int as_switch(int v) { return v == 1 ? 1 : 0; }

} // namespace encl_files
