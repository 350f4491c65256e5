#pragma once
// One number a line, as the project-file sections of calculators 71 to 75 hold them.

#include <cstdio>

namespace section_lines {

// An integer line within +-1000000 ("%d"); false for anything else, the file read past the line.
bool read_int(std::FILE* f, int& v);
// A finite real line ("%e" or "%f"); false for anything else.
bool read_real(std::FILE* f, float& v);

}  // namespace section_lines
