#pragma once

// Project-file sections of the reactive calculators: one value a line through the
// shell's `cur_file`, written "%e" or "%d" and read whole before any control changes.

#include <cstddef>
#include <vector>

namespace reactive {

struct SectionLine {
    int* panel;   // the shell's slot holding the panel (calculator_panel, sub_panel_2, ...)
    int control;  // 0: a value that is not a control (the caller handles it)
    bool integer;
};

// Writes every line from its control (lines with control 0 take `special` in order).
void write_section(const std::vector<SectionLine>& lines, const std::vector<int>& special = {});
// Reads every line; false when one is missing, not a number, not finite, or an integer
// that its switch or ring cannot take. Nothing is changed on the panels.
bool read_section(const std::vector<SectionLine>& lines, std::vector<double>& values);
// The same, without the switch or ring check on the lines listed in `free` (0-based).
bool read_section_lenient(const std::vector<SectionLine>& lines, std::vector<double>& values,
                          const std::vector<std::size_t>& free);
// Puts the values read into their controls.
void apply_section(const std::vector<SectionLine>& lines, const std::vector<double>& values);

}  // namespace reactive
