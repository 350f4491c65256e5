// The four-pole model's exchange files, plot range, gas constants and editor tables.
#include "app/reactive/core/fourpole_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fp = reactive::fourpole;

namespace {

// The first and third elements are the same 127 mm duct, with five parameters against the
// chamber's nine. The model is compared with default_model.inp on disk, so a number changed here
// has to change in that file too; the panel tests compare their written input with the same file.
fp::InputFile default_model() {
    fp::InputFile f;
    f.h = fp::InputHeader{};
    fp::ElementRow duct;
    duct.type = 1;
    duct.p = {1.206f, 342.9f, 0, 0.127f, 0.2f};
    fp::ElementRow chamber;
    chamber.type = 8;
    chamber.p = {1.206f, 342.9f, 0, 0.127f, 0.6f, 0.3f, 0.002f, 0.01f, 0.02f};
    f.elements = {duct, chamber, duct};
    return f;
}

// Written by hand from the layout of the input file: "%f" of 342.9 in single precision is
// 342.899994; the parameter count of each line comes from the type.
std::string default_input() {
    // Binary mode keeps the line ends as stored, since the comparison is byte for byte. If the
    // file cannot be opened the function returns an empty string, so a missing file shows up as a
    // text mismatch.
    std::ifstream f(std::string(QEX_TEST_DATA) + "/data/default_model.inp", std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The expected text does not come from format_input, so this catches a layout error that the
// writer and the reader share, which a round trip would let through.
TEST(FourPoleInput, DefaultModelIsWrittenAsByHand) { EXPECT_EQ(fp::format_input(default_model()), default_input()); }

TEST(FourPoleInput, ReadBackGivesTheModelWritten) {
    fp::InputFile in = default_model();
    in.h.anechoic_source = 1;
    in.h.zs_re = 1e-5f;
    in.h.mach = 0.05f;
    in.elements[1].type = 7;  // 13 parameters, the viscosity of 1.84e-5 printed as 0.000018
    // Parameter 11 is a 1 between zeros, so values shifted by one column on the way out or back
    // would show at p[10] below.
    in.elements[1].p = {1.2f, 340, 1.84e-5f, 0.1f, 0.02f, 0.03f, 0.2f, 0.001f, 0, 0, 1, 0, 0};
    fp::InputFile out;
    std::string error;
    ASSERT_TRUE(fp::parse_input(fp::format_input(in), out, error)) << error;
    EXPECT_EQ(out.h.n_elements, 3);
    EXPECT_FLOAT_EQ(out.h.mach, 0.05f);
    EXPECT_FLOAT_EQ(out.h.zs_re, 1e-5f);
    EXPECT_EQ(out.h.anechoic_source, 1);
    EXPECT_EQ(out.h.n_points, 2000);
    ASSERT_EQ(out.elements.size(), 3u);
    EXPECT_EQ(out.elements[1].type, 7);
    EXPECT_EQ(out.elements[1].count, 13);
    EXPECT_FLOAT_EQ(out.elements[1].p[2], 0.000018f);
    EXPECT_FLOAT_EQ(out.elements[1].p[10], 1.0f);
    // Comparing the two texts covers the fields that have no check of their own. The lambda hands
    // over a copy of the input with the viscosity as it was read back.
    EXPECT_EQ(fp::format_input(out), fp::format_input([&] {
                  fp::InputFile x = in;
                  x.elements[1].p[2] = 0.000018f;
                  return x;
              }()));
}

// Apart from the empty text, each case departs in one place from a valid file of one header line
// and one duct line. It must be refused with a message that contains the given fragment.
TEST(FourPoleInput, BadFilesAreRefusedWithTheReason) {
    // Thirteen values: the first is the number of elements, the tenth the number of points, the
    // last two the anechoic flags. head.substr(1) drops the leading 1, so "201" + head.substr(1)
    // announces 201 elements while one line follows.
    const std::string head = "1\t1.2\t343\t0\t0.05\t0.05\t0.5\t1e5\t0\t2000\t500\t0\t0\n";
    // Type, parameter count, then the five values of a duct. The tab at the end does not count as
    // a sixth value.
    const std::string duct = "1\t5\t1.2\t343\t0\t0.05\t0.3\t\n";
    struct Case {
        std::string text, reason;
    } cases[] = {
        {"", "empty"},
        {"0" + head.substr(1) + duct, "number of elements 0 is outside 1 to 200"},
        {"201" + head.substr(1) + duct, "number of elements 201"},
        {"1\t1.2\t343\t0\t0.05\t0.05\t0.5\t1e5\t0\t10001\t500\t0\t0\n" + duct, "number of points"},
        {"1\t1.2\t343\t0\t0.05\t0.05\t0.5\t1e5\t0\t0.5\t500\t0\t0\n" + duct, "number of points"},
        {"1\t1.2\tx\t0\t0.05\t0.05\t0.5\t1e5\t0\t2000\t500\t0\t0\n" + duct, "sound speed is not a number"},
        {"1\t1.2\tnan\t0\t0.05\t0.05\t0.5\t1e5\t0\t2000\t500\t0\t0\n" + duct, "sound speed is not a finite"},
        {"1\t1.2\t343\t0\t0.05\t0.05\t0.5\t1e5\t0\t2000\t500\t0\n" + duct, "line ends before the anechoic-outlet"},
        {head, "0 element lines of the 1 announced"},
        {head + duct + duct, "more element lines"},
        {head + "16\t3\t1.2\t343\t0\t\n", "element type 16 is outside 1 to 15"},
        {head + "0\t5\t1.2\t343\t0\t0.05\t0.3\t\n", "element type 0"},
        {head + "1\t14\t1.2\t343\t0\t0.05\t0.3\t\n", "parameter count 14"},
        {head + "1\t5\t1.2\t343\t0\t0.05\t\n", "line 2: the line ends before a parameter"},
        {head + "1\t5\t1.2\t343\t0\t0.05\t0.3\t7\n", "line 2: more values"},
        {head + "1.5\t5\t1.2\t343\t0\t0.05\t0.3\t\n", "not a whole number"},
    };
    for (const Case& c : cases) {
        fp::InputFile f;
        // A new string for each case, so that a message left by the case before cannot satisfy the
        // search for the reason.
        std::string error;
        EXPECT_FALSE(fp::parse_input(c.text, f, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Line ends of either kind, blank lines between, a flag other than 1 is off.
    fp::InputFile f;
    std::string error;
    // The 2000.7 points are cut to 2000, whereas the 0.5 in the cases above, which would be cut to
    // 0, is refused.
    std::string text = "1\t1.2\t343\t0\t0.05\t0.05\t0.5\t1e5\t0\t2000.7\t500\t2\t1\r\n\r\n" + duct;
    ASSERT_TRUE(fp::parse_input(text, f, error)) << error;
    EXPECT_EQ(f.h.n_points, 2000);
    EXPECT_EQ(f.h.anechoic_source, 0);
    EXPECT_EQ(f.h.anechoic_outlet, 1);
}

// With the third argument true the type decides how many values are read, and extra ones are
// passed over. The whole-file reader is stricter: in the cases above it refuses a duct line with a
// sixth value.
TEST(FourPoleInput, SectionLinesReadTheTypesOwnCount) {
    fp::ElementRow e;
    std::string error;
    // The count on the line says 13; a straight duct has 5, and what follows is not read.
    ASSERT_TRUE(fp::parse_element_line("1\t13\t1.2\t343\t0\t0.05\t0.3\t9\t9\t9\n", true, e, error)) << error;
    EXPECT_EQ(e.count, 5);
    EXPECT_FLOAT_EQ(e.p[4], 0.3f);
    // This would be 9 if reading ran on past the duct's fifth value.
    EXPECT_FLOAT_EQ(e.p[5], 0.0f);
    // Too few values for the type, a type outside the table, a count beyond 13.
    EXPECT_FALSE(fp::parse_element_line("8\t9\t1.2\t343\t0\t0.05\t0.3\n", true, e, error));
    EXPECT_FALSE(fp::parse_element_line("99\t3\t1\t2\t3\n", true, e, error));
    // The five values a duct needs are all there; the count of 99 alone gets the line refused,
    // although a wrong count of 13 passes above.
    EXPECT_FALSE(fp::parse_element_line("1\t99\t1.2\t343\t0\t0.05\t0.3\n", true, e, error));
    EXPECT_FALSE(fp::parse_element_line("", true, e, error));
}

// ---- result files -----------------------------------------------------------------------------

std::string out_file(int n_len, int n_points, const std::string& length_lines = "") {
    // Builds a result file of 2 + n_len + n_points lines: the header, the length lines given by
    // the caller, the single frequency, then the narrow-band points. A count of 6 is written as "
    // 6" and one of 150 as " 150", so it stays apart from the number before it. The caller must
    // pass as many length lines as n_len says, unless a mismatch is what the test wants.
    std::string s = "   0.2857E+04" + std::string(n_len >= 100 ? " " : "  ") + std::to_string(n_len) + "  0  0   0.1167E-02\n";
    s += length_lines;
    s += "   0.5000E+03   0.5833E+00   0.3168E+02  -0.1198E+02\n";
    for (int k = 0; k < n_points; ++k) {
        char line[128];
        // The four digits count up from 1000, so k = 0 gives 0.1000E+03 = 100 Hz and k = 3 gives
        // 0.1003E+03 = 100.3 Hz. The third column is TL and the fourth IL.
        std::snprintf(line, sizeof line, "   0.%04dE+03   0.1000E+00   0.1000E+02   0.2000E+01\n", 1000 + k);
        s += line;
    }
    return s;
}

TEST(FourPoleResults, SixLengthLinesThenTheFrequencies) {
    std::string lengths;
    for (int e = 1; e <= 6; ++e)
        lengths += "    " + std::to_string(e) + "   0.1463408E+00   0.3063408E+00   0.1473183E+00\n";
    fp::OutResult r;
    std::string error;
    // The 4 is the number of narrow-band points the file must hold, without the single-frequency
    // line; the 6 is the most length lines it may have.
    ASSERT_TRUE(fp::parse_out(out_file(6, 4, lengths), 4, 6, r, error)) << error;
    ASSERT_EQ(r.lengths.size(), 6u);
    EXPECT_EQ(r.lengths[5].element, 6);
    EXPECT_FLOAT_EQ(r.lengths[5].lc, 0.1473183f);
    EXPECT_FLOAT_EQ(r.f_limit, 2857.0f);
    EXPECT_FLOAT_EQ(r.f1, 500.0f);
    EXPECT_FLOAT_EQ(r.tl1, 31.68f);
    EXPECT_FLOAT_EQ(r.il1, -11.98f);
    ASSERT_EQ(r.freq.size(), 4u);
    EXPECT_FLOAT_EQ(r.freq[0], 100.0f);
    EXPECT_FLOAT_EQ(r.freq[3], 100.3f);
    EXPECT_FLOAT_EQ(r.tl[3], 10.0f);
    EXPECT_FLOAT_EQ(r.il[3], 2.0f);
}

TEST(FourPoleResults, AThreeDigitCountIsItsOwnField) {
    std::string lengths;
    for (int e = 1; e <= 150; ++e) lengths += "  " + std::to_string(e) + "   0.1E+00   0.2E+00   0.3E+00\n";
    fp::OutResult r;
    std::string error;
    // The limit of 200 elements lies above the 150 lines, so the count itself is accepted and the
    // test turns on how its three digits are read.
    ASSERT_TRUE(fp::parse_out(out_file(150, 2, lengths), 2, 200, r, error)) << error;
    EXPECT_EQ(r.lengths.size(), 150u);
    EXPECT_FLOAT_EQ(r.f_limit, 2857.0f);
}

// 0.1000E+11 in a result file stands for a value not computed and is read as NaN. The test applies
// this value by value: in the last line TL stays 5 while IL beside it becomes NaN.
TEST(FourPoleResults, SentinelsAreNotComputed) {
    std::string s = "   0.1000E+11  0  0  0   0.1000E+11\n"
                    "   0.5000E+03   0.1000E+11   0.1000E+11   0.1000E+11\n"
                    "   0.2000E+02   0.1000E+11   0.5000E+01   0.1000E+11\n";
    fp::OutResult r;
    std::string error;
    ASSERT_TRUE(fp::parse_out(s, 1, 1, r, error)) << error;
    EXPECT_TRUE(std::isnan(r.f_limit));
    EXPECT_TRUE(std::isnan(r.tl1));
    EXPECT_TRUE(std::isnan(r.il1));
    EXPECT_FLOAT_EQ(r.tl[0], 5.0f);
    EXPECT_TRUE(std::isnan(r.il[0]));
    fp::BandRows b;
    // The second row shows that a negative level is an ordinary value and passes through.
    ASSERT_TRUE(fp::parse_bands("  0.1600E+02  0.1000E+11\n  0.3150E+02  -0.1000E+01\n", 2, b, error));
    EXPECT_TRUE(std::isnan(b.value[0]));
    EXPECT_FLOAT_EQ(b.value[1], -1.0f);
    EXPECT_FLOAT_EQ(b.centre[1], 31.5f);
}

TEST(FourPoleResults, DamagedFilesAreRefused) {
    fp::OutResult r;
    std::string error;
    const std::string good = out_file(0, 3);
    // The undamaged file has 1 + 0 + 1 + 3 = 5 lines and must pass first, so that the refusals
    // below come from the damage or the changed expectations.
    EXPECT_TRUE(fp::parse_out(good, 3, 2, r, error)) << error;
    // points and elements are what the caller expects, so a sound file fails too when they do not
    // fit: the five lines of good are one short for 4 points and one too many for 2. Cutting 11
    // characters off good removes the last IL value and its line end, and "x" takes its place.
    struct Case {
        std::string text;
        int points, elements;
        std::string reason;
    } cases[] = {
        {"", 3, 2, "empty"},
        {good, 4, 2, "ends after 5 of its 6 lines"},
        {good, 2, 2, "more lines"},
        {out_file(3, 3), 3, 2, "number of length lines 3 is outside 0 to 2"},
        {out_file(1, 3, "    9   0.1E+00   0.2E+00   0.3E+00\n"), 3, 2, "element number 9"},
        {out_file(1, 3, "    1   0.1E+00   0.2E+00\n"), 3, 2, "line ends before Lc"},
        {good.substr(0, good.size() - 11) + "x\n", 3, 2, "IL is not a number"},
        {"   0.2857E+04  0  5  0   0.1167E-02\n", 3, 2, "points flag 5"},
        {good, 10001, 2, "no valid size"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(fp::parse_out(c.text, c.points, c.elements, r, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    fp::BandRows b;
    EXPECT_FALSE(fp::parse_bands("  0.1600E+02  0.1000E+01\n", 9, b, error));
    EXPECT_NE(error.find("ends after 1 of its 9"), std::string::npos) << error;
    // The number of lines is right here; the row lacks its second value.
    EXPECT_FALSE(fp::parse_bands("  0.1600E+02\n", 1, b, error));
}

// ---- plot range ------------------------------------------------------------------------------------

TEST(FourPolePlot, StartIntervalAndCount) {
    // 2000 points from 20 Hz to 5 kHz: the step (f[N-1] - f[0]) / N is 2.49 Hz.
    std::vector<float> f(2000);
    // The grid step is 4980 / 1999 = 2.4912 Hz, so 100 Hz falls between f[32] = 99.72 and f[33] =
    // 102.21.
    for (int i = 0; i < 2000; ++i) f[i] = 20.0f + i * (4980.0f / 1999.0f);
    fp::PlotRange r = fp::plot_range(f.data(), 2000, 100.0f, 10000);
    EXPECT_LE(f[r.start], 100.0f);
    EXPECT_GT(f[r.start + 1], 100.0f);
    // 4900 / 2.49 = 1967.9 is cut to 1967. From index 32 there are 1968 points left in the array,
    // so the count stays inside it.
    EXPECT_EQ(r.most, static_cast<int>(4900 / 2.49));
    EXPECT_EQ(r.count, r.most);
    // A request below the most that fits is taken as it is.
    EXPECT_EQ(fp::plot_range(f.data(), 2000, 100.0f, 50).count, 50);
    // Outside the computed range: the first or the last interval.
    EXPECT_EQ(fp::plot_range(f.data(), 2000, 5.0f, 10000).start, 0);
    // The start is held at the last interval, 1998 to 1999, which leaves two points to plot.
    fp::PlotRange last = fp::plot_range(f.data(), 2000, 6000.0f, 10000);
    EXPECT_EQ(last.start, 1998);
    EXPECT_EQ(last.count, 2);
    // A single point is plotted alone.
    EXPECT_EQ(fp::plot_range(f.data(), 1, 100.0f, 10).count, 1);
}

// ---- gas constants ----------------------------------------------------------------------------------

TEST(FourPoleGas, AirAtTwentyDegrees) {
    fp::GasIn air;  // 0.029 kg/mol, 1.4, S = 120 K, 1.827e-5 Pa s at 293.15 K; 20 C, 101325 Pa
    fp::GasOut out;
    std::string error;
    ASSERT_TRUE(fp::gas_constants(air, out, error));
    // sqrt(1.4 * 8.314 * 293 / 0.029), 101325 * 0.029 / (8.314 * 293),
    // 1.827e-5 (293 / 293.15)^1.5 (413.15 / 413)
    EXPECT_NEAR(out.c, 342.93, 0.01);
    EXPECT_NEAR(out.rho, 1.20625, 1e-4);
    EXPECT_NEAR(out.mu, 1.82626e-5, 1e-9);
    fp::GasIn bad = air;
    // The molar mass divides in the sound speed, so zero has to be refused before the formula is
    // reached.
    bad.molar_mass = 0;
    EXPECT_FALSE(fp::gas_constants(bad, out, error));
    EXPECT_NE(error.find("molar mass"), std::string::npos);
    bad = air;
    // With the offset of 273 used above, -300 C would be -27 K and the root in the sound speed
    // would have a negative argument.
    bad.temp_c = -300;
    EXPECT_FALSE(fp::gas_constants(bad, out, error));
    EXPECT_NE(error.find("-273"), std::string::npos);
}

// ---- editor tables ----------------------------------------------------------------------------------

TEST(FourPoleEditor, DimmedParametersFollowTheType) {
    // Draws the 13 parameters as one string, 'x' for dimmed and '.' for open, so position j in the
    // string is parameter j. A duct with five parameters is open at 1, 2, 4 and 5: viscosity, the
    // third, is dimmed although it lies within the count.
    auto dimmed = [](int type) {
        std::string s;
        for (int j = 1; j <= 13; ++j) s += fp::param_dimmed(type, j) ? 'x' : '.';
        return s;
    };
    EXPECT_EQ(dimmed(1), "..x..xxxxxxxx");
    EXPECT_EQ(dimmed(2), "..x...xxxxxxx");
    EXPECT_EQ(dimmed(5), "..x....xxxxxx");
    // Types 6 and 7 are the ones here that leave the viscosity open; type 6 ends at parameter 12.
    EXPECT_EQ(dimmed(6), "............x");
    EXPECT_EQ(dimmed(7), ".............");
    EXPECT_EQ(dimmed(8), "..x......xxxx");
    EXPECT_EQ(dimmed(12), "..x.........x");
    EXPECT_EQ(dimmed(15), "..x..........");
}

TEST(FourPoleEditor, LabelsSayWhatTheSolverReads) {
    // Extended-tube ends: type 4 takes the pipe first, type 5 the chamber first.
    EXPECT_EQ(fp::param_label(4, 4), "Pipe diameter d (m)");
    EXPECT_EQ(fp::param_label(4, 5), "Chamber diameter D (m)");
    EXPECT_EQ(fp::param_label(5, 4), "Chamber diameter D (m)");
    EXPECT_EQ(fp::param_label(5, 5), "Pipe diameter d (m)");
    // Type 15 reads its first three parameters as the gas, like every other type.
    EXPECT_EQ(fp::param_label(15, 1), "Density (kg/m3)");
    EXPECT_EQ(fp::param_label(15, 2), "Sound speed (m/s)");
    EXPECT_EQ(fp::param_label(15, 3), "Dynamic viscosity (Pa.s)");
    EXPECT_EQ(fp::param_label(8, 8), "Inlet offset a (m)");
    EXPECT_EQ(fp::param_label(1, 6), "Parameter 6 (not used)");
    // Starts at 4 because the first three are the gas. A parameter inside a type's count that fell
    // back to the "not used" label would be caught here.
    for (int t = 1; t <= 15; ++t)
        for (int j = 4; j <= fp::param_count(t); ++j)
            EXPECT_EQ(fp::param_label(t, j).find("not used"), std::string::npos) << t << " " << j;
}

TEST(FourPoleTable, BandTableBeforeAnyRunIsZeros) {
    float zero[27] = {};
    std::string s = fp::format_third_table(zero, zero, zero);
    // The frequency column comes first, then IL, then TL, each number five wide with one decimal.
    std::string want = "1/3 Octave Center frequency (Hz)\tIL(dB)\tTL(dB)\n";
    for (int b = 0; b < 27; ++b) want += "  0.0\t  0.0\t  0.0\n";
    EXPECT_EQ(s, want);
    float il[27] = {};
    // A value that is NaN must leave its cell empty but keep both tabs, otherwise TL would slide
    // into the IL column.
    il[3] = std::nanf("");
    s = fp::format_third_table(zero, il, zero);
    EXPECT_NE(s.find("\n  0.0\t\t  0.0\n"), std::string::npos);
}

}  // namespace
