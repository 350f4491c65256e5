// The exchange files of the jet-noise program.
#include "app/equipment/core/exchange.h"

#include <gtest/gtest.h>

#include <string>

using namespace exchange;

namespace {

// 228 numbers: value i is i + 0.5, one record a line as the program writes them.
std::string numbered_output(int count = kOutputNumbers) {
    std::string s;
    char buf[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "%12.4E", i + 0.5);
        s += buf;
        // Nine fields fill a line. 228 numbers make 25 full lines and one of three, which the
        // newline added on return ends.
        if (i % 9 == 8)
            s += '\n';
    }
    return s + "\n";
}

TEST(JetExchange, InputFileOfTheDefaults) {
    EXPECT_EQ(input_text(JetInput{}),
              "0\n1.530000e+05\t1.013000e+05\t600.000000\t20.000000\t5.000000\t0.020000\t20.000000\t"
              "20.000000\t1.400000\t0.029000\t\n");
    JetInput bc;
    bc.method = 1;
    EXPECT_EQ(input_text(bc).substr(0, 2), "1\n");
}

TEST(JetExchange, OutputLandsInScalarsRowsAndCurves) {
    JetOutput out;
    // The 228 numbers split in file order into 12 scalars, 4 x 9 octave values, 4 x 27
    // one-third-octave values, then 2 x 9 and 2 x 27 for the first two rows. As value i is i +
    // 0.5, each expected number names its own position.
    ASSERT_TRUE(parse_output(numbered_output(), out));
    EXPECT_FLOAT_EQ(out.scalars[0], 0.5f);
    EXPECT_FLOAT_EQ(out.scalars[11], 11.5f);
    // four octave spectra: rows 3 to 6
    EXPECT_FLOAT_EQ(out.oct[2][0], 12.5f);
    // Position 12 + 3 x 9 + 8 = 47, the last octave value of the first group.
    EXPECT_FLOAT_EQ(out.oct[5][8], 47.5f);
    // four one-third-octave spectra: the curves of rows 3 to 6
    EXPECT_FLOAT_EQ(out.third[2][0], 48.5f);
    EXPECT_FLOAT_EQ(out.third[5][26], 155.5f);
    // then rows 1 and 2, octaves and one-third octaves
    EXPECT_FLOAT_EQ(out.oct[0][0], 156.5f);
    // Position 156 + 9 + 8 = 173, just before the last one-third-octave group starts at 174.
    EXPECT_FLOAT_EQ(out.oct[1][8], 173.5f);
    EXPECT_FLOAT_EQ(out.third[0][0], 174.5f);
    EXPECT_FLOAT_EQ(out.third[1][26], 227.5f);
}

TEST(JetExchange, ShortOrDamagedOutputIsRefusedAndChangesNothing) {
    JetOutput out;
    // A marker value: it must survive each refused parse below, which shows that a failure leaves
    // the caller's output alone.
    out.scalars[0] = 42;
    EXPECT_FALSE(parse_output(numbered_output(227), out));
    EXPECT_FALSE(parse_output("", out));
    std::string damaged = numbered_output();
    // 1.0050E+02 is value 100. The replacement has the same ten characters, so the count and
    // position of the other fields stay as they were.
    damaged.replace(damaged.find("1.0050E+02"), 10, "   nan    ");
    EXPECT_FALSE(parse_output(damaged, out));
    std::string text = numbered_output();
    // The field still begins with a readable number, 5.0500E+0, so this case fails only if the
    // whole field is checked and not just its start.
    text.replace(text.find("5.0500E+01"), 10, "5.0500E+0x");
    EXPECT_FALSE(parse_output(text, out));
    EXPECT_EQ(out.scalars[0], 42);
    // numbers beyond the 228th are ignored
    EXPECT_TRUE(parse_output(numbered_output(230), out));
}

TEST(BurnExchange, InputLineOfTheDefaults) {
    EXPECT_EQ(burn_input_text(BurnInput{}),
              "100.000000\t1.200000e+06\t1.200000e+05\t200.000000\t0.250000\t800.000000\t400.000000\t"
              "1.400000\t0.029000\t\n");
}

TEST(BurnExchange, OutputReadByWhitespaceWhateverTheFieldWidths) {
    std::string text = " 1.250000E+02  1.200000E+02\n";
    // After the two overall levels come 9 + 9 + 27 + 27 = 72 values counting up from 60, so
    // third[0] is 60 + 18 = 78 and third_a[26] is 60 + 71 = 131.
    for (int i = 0; i < 72; ++i)
        text += std::to_string(60 + i) + (i % 5 == 4 ? "\n" : "\t");
    BurnOutput out;
    ASSERT_TRUE(parse_burn_output(text, out));
    EXPECT_FLOAT_EQ(out.overall, 125);
    EXPECT_FLOAT_EQ(out.overall_a, 120);
    EXPECT_FLOAT_EQ(out.oct[0], 60);
    EXPECT_FLOAT_EQ(out.oct_a[8], 77);
    EXPECT_FLOAT_EQ(out.third[0], 78);
    EXPECT_FLOAT_EQ(out.third_a[26], 131);
    BurnOutput kept;
    // The text ends in tab, 131, tab; cutting five characters removes exactly the last number and
    // leaves 73 of the 74.
    EXPECT_FALSE(parse_burn_output(text.substr(0, text.size() - 5), kept));
    EXPECT_EQ(kept.overall, 0);
}

}  // namespace
