#pragma once

// Exhaust stack (calculator 55): directivity of an open outlet from the built-in table or
// from the directivity library's curve, and the levels with and without the stack. Pure
// functions over plain values.
#include "solvers/ventlobe/outlet_table.h"

#include <string>
#include <string_view>

namespace stack_core {

// The outlet's table, shared with the directivity library.
using outlet_table::stack_directivity_table;
using outlet_table::stack_ka_nodes;
using outlet_table::table_di;
using outlet_table::table_row;
// Ten directivities of an outlet of diameter D: the nine octave centres of `freq`, then the
// extra frequency in freq[9].
void table_directivity(float diameter, float angle, const float freq[10], float c, float di[10]);

// "directivity_cut.inp": c, rho, D, L and the angle truncated to whole degrees.
std::string directivity_input_text(float c, float rho, float diameter, float length, float angle);
// The 27 lines of "DIRECTIVITY.OUT": frequency, a value not used, directivity. False when
// fewer than 27 lines of three numbers are there.
bool parse_directivity_output(std::string_view text, float freq[27], float dir[27]);
// The octaves from lines 2, 5, ..., 26 and the extra frequency f linear in frequency between
// the lines around it (extended below the second and above the last line).
void library_directivity(const float freq[27], const float dir[27], float f_extra, float di[10]);

// An angle of the panel: its magnitude, at most 180 degrees (`clamped` set when it was more).
float checked_angle(float angle, bool &clamped);

struct StackBands {
    float il[10] = {}, ae[10] = {}, aes[10] = {};
    float source[10] = {};  // PWL, or SPLr measured at the measurement point
    float aem[10] = {};
    float di_stack[10] = {}, di_outlet[10] = {}, di_meas[10] = {};
};
struct StackLevels {
    float nr[10] = {};   // noise reduction by the stack
    float pwl[10] = {};  // source power
    float spl[10] = {};  // level observed with the stack
};
// mode 0: source = PWL; mode 2: source = SPLr at distance R; any other mode: PWL 0.
StackLevels stack_levels(const StackBands &b, float r, float r0, float R, int mode, float rho_c);

} // namespace stack_core
