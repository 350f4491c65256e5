#pragma once

// The sentences that refuse an input no physical system can have. Each names the field
// and the range it admits; each returns "" when the value is usable, so that a calculator
// takes the first refusal of a list (`first_refusal`) and shows it as its one
// "Unreasonable Input" message.

#include <initializer_list>
#include <string>

namespace input_check {

// "<what> must be greater than 0<unit>." unless v > 0 (a NaN is refused too).
std::string positive(double v, const std::string& what, const std::string& unit = "");
// "<what> must be 0<unit> or more." unless v >= 0.
std::string not_negative(double v, const std::string& what, const std::string& unit = "");
// "<what> must lie between <lo> and <hi><unit>." unless lo <= v <= hi.
std::string between(double v, double lo, double hi, const std::string& what, const std::string& unit = "");
// "<what> must be greater than <lo> and at most <hi><unit>." unless lo < v <= hi.
std::string above_up_to(double v, double lo, double hi, const std::string& what,
                        const std::string& unit = "");
// "<what> must lie above 0 and below 1." unless 0 < v < 1 (a coefficient that a formula
// divides by 1 - v as well as by v).
std::string inside_unit(double v, const std::string& what);
// "<what> must lie above 0 and up to 1." unless 0 < v <= 1 (a coefficient that a formula
// divides by).
std::string above_zero_up_to_one(double v, const std::string& what);
// The first non-empty sentence, or "".
std::string first_refusal(std::initializer_list<std::string> sentences);

// A number as the messages write it: at most six significant digits, no trailing zeros.
std::string number(double v);

}  // namespace input_check
