// Fixed-width number fields of the solver's text files, as a Fortran program
// writes them (Iw, I0, Ew.d), and the CR LF line end.
#pragma once

#include <string>

namespace powerflow {

// Integer right-aligned in w columns; w asterisks when it does not fit.
std::string fmt_i(long long v, int w);
// Integer in exactly as many columns as it needs.
std::string fmt_i0(long long v);
// Real as 0.ddddE+xx right-aligned in w columns, d significant digits.
std::string fmt_e(double v, int w, int d);
// The same field appended to out.
void append_e(std::string& out, double v, int w, int d);

inline constexpr const char* kEol = "\r\n";

}  // namespace powerflow
