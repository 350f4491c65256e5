/*
 * Numbers become text by way of a printf format built at run time, after which a value that
 * rounded to zero loses its minus sign. The width-limited form starts from the same text and, when
 * it is too long, gives up mantissa decimals one at a time in exponent notation.
 */
#include "ui/format.h"

#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {

std::string printf_number(double v, char conversion, int decimals) {
    char buf[400];
    char spec[16];
    std::snprintf(spec, sizeof spec, "%%.%d%c", decimals, conversion);
    std::snprintf(buf, sizeof buf, spec, v);
    return buf;
}

// "-0", "-0.000" and "-0.00e+00" lose their sign: a value too small to show is no
// negative number.
std::string unsigned_zero(std::string s) {
    if (s.size() > 1 && s[0] == '-') {
        size_t end = s.find_first_of("eE");
        // Only the mantissa is searched for a digit from 1 to 9, so "-0.00" loses its sign and
        // "-0.01" keeps it.
        bool zero = std::none_of(s.begin() + 1, end == std::string::npos ? s.end() : s.begin() + end,
                                 [](char c) { return c >= '1' && c <= '9'; });
        if (zero) s.erase(0, 1);
    }
    return s;
}

}  // namespace

std::string format_number(double v, int decimals, int notation) {
    if (std::isnan(v)) return "";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    int prec = std::clamp(decimals, 0, 15);
    // One digit stands before the point, hence prec + 1: with 2 decimals 1234.5 becomes
    // "1.23e+03".
    if (notation == NOTATION_GENERAL) return unsigned_zero(printf_number(v, 'g', prec + 1));
    if (notation == NOTATION_EXPONENT || std::fabs(v) >= 1e15) return unsigned_zero(printf_number(v, 'e', prec));
    return unsigned_zero(printf_number(v, 'f', prec));
}

std::string format_number_within(double v, int decimals, int notation, int max_chars) {
    std::string s = format_number(v, decimals, notation);
    if (static_cast<int>(s.size()) <= max_chars || !std::isfinite(v)) return s;
    // Exponent notation with fewer decimals until it fits; one significant digit at least.
    for (int d = std::clamp(decimals, 0, 15); d >= 0; --d) {
        std::string e = format_number(v, d, NOTATION_EXPONENT);
        // The last try is returned even when too long: -1e10 in 4 characters still gives the 6 of
        // "-1e+10".
        if (static_cast<int>(e.size()) <= max_chars || d == 0) return e;
    }
    return s;
}

}  // namespace ui
