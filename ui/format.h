// The text a number is shown as on a panel: in a numeric field, a table cell or a
// graph label. One place, so that every panel writes the same quantity the same way.
#pragma once

#include <string>

namespace ui {

// Fixed notation with `decimals` decimals (NOTATION_FIXED), exponent notation with
// `decimals` decimals in the mantissa (NOTATION_EXPONENT), or the shorter of the two
// with decimals + 1 significant digits (NOTATION_GENERAL). Fixed notation of a number
// of 1e15 or more is an unreadable row of digits: such numbers are written in exponent
// notation. A value that rounds to zero is written without a sign (never "-0", "-0.00"
// or "-0.0e+00"); NaN gives "" and infinities "Inf" and "-Inf".
std::string format_number(double v, int decimals, int notation);

// The same number in no more than `max_chars` characters where that is possible: the
// fixed form when it fits, else exponent notation with as many decimals as fit (at
// least one significant digit). Used where a field is too narrow for the fixed form.
std::string format_number_within(double v, int decimals, int notation, int max_chars);

}  // namespace ui
