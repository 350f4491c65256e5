// The one number formatting of every panel.
#include "ui/format.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
    double v;
    int decimals, notation;
    const char* shown;
};

TEST(FormatNumber, FixedExponentAndGeneralNotation) {
    const Case cases[] = {
        {142.65, 1, ui::NOTATION_FIXED, "142.7"},
        {93.0103, 2, ui::NOTATION_FIXED, "93.01"},
        {0.02, 3, ui::NOTATION_EXPONENT, "2.000e-02"},
        {123456789.0, 14, ui::NOTATION_GENERAL, "123456789"},
        {0.1 + 0.2, 14, ui::NOTATION_GENERAL, "0.3"},
        {-1e20, 14, ui::NOTATION_GENERAL, "-1e+20"},
        {2.5e15, 2, ui::NOTATION_FIXED, "2.50e+15"},  // no row of sixteen digits
        {std::numeric_limits<double>::infinity(), 2, ui::NOTATION_FIXED, "Inf"},
        {-std::numeric_limits<double>::infinity(), 2, ui::NOTATION_FIXED, "-Inf"},
        {std::nan(""), 2, ui::NOTATION_FIXED, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::format_number(c.v, c.decimals, c.notation), c.shown) << c.v;
}

// A value that rounds to zero has no sign, in every notation.
TEST(FormatNumber, NeverMinusZero) {
    const Case cases[] = {
        {-0.0, 0, ui::NOTATION_FIXED, "0"},
        {-0.4, 0, ui::NOTATION_FIXED, "0"},
        {-0.004, 2, ui::NOTATION_FIXED, "0.00"},
        {-1e-300, 1, ui::NOTATION_FIXED, "0.0"},
        {-0.0, 3, ui::NOTATION_EXPONENT, "0.000e+00"},
        {-0.0, 5, ui::NOTATION_GENERAL, "0"},
        {-0.006, 2, ui::NOTATION_FIXED, "-0.01"},  // a number that shows stays negative
        {-0.5, 0, ui::NOTATION_FIXED, "0"},        // printf rounds half to even
    };
    for (const Case& c : cases) EXPECT_EQ(ui::format_number(c.v, c.decimals, c.notation), c.shown) << c.v;
}

// A field too narrow for the fixed form shows the number in exponent form, never the
// last digits of a row of them.
TEST(FormatNumber, WithinAWidth) {
    EXPECT_EQ(ui::format_number_within(1e9, 2, ui::NOTATION_FIXED, 12), "1.00e+09");
    EXPECT_EQ(ui::format_number_within(-123456789.5, 2, ui::NOTATION_FIXED, 9), "-1.23e+08");
    EXPECT_EQ(ui::format_number_within(1e9, 2, ui::NOTATION_FIXED, 5), "1e+09");
    EXPECT_EQ(ui::format_number_within(12.5, 2, ui::NOTATION_FIXED, 12), "12.50");
}

}  // namespace
