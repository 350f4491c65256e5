// The exchange files of the SEA front end: what it writes for `powerflow` and `torsion`,
// and what it takes back from them.
#include "app/sea/core/sea_files.h"
#include "app/shell/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace sea_core;

namespace {

// Reads in binary so that the comparison with the golden text is byte for byte, line endings
// included. A file that cannot be opened gives an empty string, so the test then fails on the
// comparison and not on an open error.
std::string golden(const std::string& name) {
    std::ifstream f(std::string(QEX_TEST_DATA) + "/golden/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Three subsystems: a sandwich plate by Clarkson with a 12.34 um plate thickness and a
// 0.3 mm^2 area, a sandwich plate by Yoerkie, and a room.
SubsystemFile three_subsystems() {
    SubsystemFile f;
    f.frequency = 500;
    f.n = 3;
    f.density = 1.21f;
    f.sound_speed = 343;
    f.type[0] = 12;
    f.type[1] = 25;
    f.type[2] = 16;
    auto set = [&](int line, float a, float b, float c) {
        f.data[row(line)][0] = a;
        f.data[row(line)][1] = b;
        f.data[row(line)][2] = c;
    };
    set(6, 7800, 7800, 1.206f);
    set(7, 2.07e11f, 2.07e11f, 342.9f);
    set(8, 0.3f, 0.3f, 0.05f);
    set(9, 1e-5f, 1e-5f, 1e-5f);
    set(10, 1e-5f, 0, 1e-5f);
    set(11, 1, 1, 1);
    set(12, 1.234e-5f, 0.003f, 0.003f);
    set(13, 3e-7f, 1, 1);
    set(14, 1.1f, 2.1f, 0);
    for (int k : {15, 16, 18}) set(k, 1, 1, 1);
    set(17, 2, 2, 2);
    set(19, 8, 8, 8);
    set(21, 1, 1, 60);
    set(23, 2, 2, 2);
    set(24, 2, 2, 2);
    for (int k : {26, 27, 29, 43}) set(k, 1, 1, 1);
    for (int k = 30; k <= 42; ++k) set(k, 0.1f, 0.1f, 0.1f);
    set(28, 0.1f, 0.1f, 0.1f);
    return f;
}

// The newline that ends the last line adds no empty entry, so the size is the number of lines in
// the file. A carriage return would stay at the end of its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

// With six decimals 3e-7 would print as 0.000000 and -1.234e-5 as -0.000012, so such values change
// to exponent form. Zero has no digits to lose and stays fixed, as does 0.001.
TEST(SeaFiles, SmallRealsKeepTheirDigits) {
    EXPECT_EQ(fixed_or_exp(0), "0.000000");
    EXPECT_EQ(fixed_or_exp(0.001), "0.001000");
    EXPECT_EQ(fixed_or_exp(3e-7), "3.000000e-07");
    EXPECT_EQ(fixed_or_exp(-1.234e-5), "-1.234000e-05");
    EXPECT_EQ(fixed_or_exp(1000), "1000.000000");
}

// The golden file pins the whole text; the checks after it name single lines, so that a failure
// there points at the rule that was broken.
TEST(SeaFiles, SubsystemFileAsTheSolverReadsIt) {
    const SubsystemFile f = three_subsystems();
    const std::string text = write_subsystem_file(f);
    EXPECT_EQ(text, golden("powerflow_n3.inp"));
    auto l = lines_of(text);
    ASSERT_EQ(l.size(), 43u);
    EXPECT_EQ(l[4], "12\t25\t16\tSubsystem type (5)");
    EXPECT_EQ(l[13].substr(0, 18), "    1\t    2\t    0\t");  // 1.1 and 2.1 as whole numbers
    EXPECT_EQ(l[12].substr(0, 13), "3.000000e-07\t");

    SubsystemFile back;
    std::string err;
    ASSERT_TRUE(read_subsystem_file(text, back, err)) << err;
    EXPECT_EQ(back.n, 3);
    EXPECT_FLOAT_EQ(back.frequency, 500);
    EXPECT_FLOAT_EQ(back.density, 1.21f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.type[i], f.type[i]);
        for (int k = 0; k < kLines; ++k)
            EXPECT_NEAR(back.data[k][i], f.data[k][i], std::fabs(f.data[k][i]) * 1e-6) << "line " << k + 6;
    }
}

// Each case but the empty and the cut one spoils a single line of a good file, so a refusal can
// only come from that line.
TEST(SeaFiles, DamagedSubsystemFilesAreRefused) {
    const std::string good = write_subsystem_file(three_subsystems());
    // `n` counts from 1, as the lines of the file do: with_line(5, ...) replaces the subsystem
    // types. `good` itself stays as it is for the next case.
    auto with_line = [&](int n, const std::string& replacement) {
        auto l = lines_of(good);
        l[static_cast<size_t>(n - 1)] = replacement;
        std::string s;
        for (auto& x : l) s += x + "\n";
        return s;
    };
    // The cases lie just past a limit where there is one: 51 subsystems where 50 fit, type 26
    // after the valid 25. "nan" and "inf" are spellings that the C library reads as numbers, and
    // 1e39 is finite as a double but above the largest float, about 3.4e38, so being readable is
    // not enough for a value to be accepted.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no subsystems", with_line(2, "0\tNumber of subsystems (2)")},
        {"51 subsystems", with_line(2, "51\tNumber of subsystems (2)")},
        {"count in words", with_line(2, "three")},
        {"type 26", with_line(5, "12\t26\t16\tSubsystem type (5)")},
        {"two types for three", with_line(5, "12\t25\tSubsystem type (5)")},
        {"short data line", with_line(20, "1\t1\tlabel")},
        {"not a number", with_line(30, "0.1\tnan\t0.1\tlabel")},
        {"infinite", with_line(30, "0.1\tinf\t0.1\tlabel")},
        {"beyond a float", with_line(30, "0.1\t1e39\t0.1\tlabel")},
        {"cut short", good.substr(0, good.size() / 2)},
    };
    for (const Case& c : cases) {
        SubsystemFile f;
        // No file can give a count of -7, so finding it afterwards shows that the refused read did
        // not store its count.
        f.n = -7;
        std::string err;
        EXPECT_FALSE(read_subsystem_file(c.text, f, err)) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
        EXPECT_EQ(f.n, -7) << c.what;
    }
}

// Covers both directions: nine lines of four dimensions out, nine rows of a section number and
// five results back.
TEST(SeaFiles, TorsionExchange) {
    float in[kSections][4] = {};
    in[0][0] = 0.05f;
    // 3e-4 already goes out in exponent form, while 0.001 stays fixed: the change lies between the
    // two.
    in[5][0] = 3e-4f;
    auto l = lines_of(write_torsion_input(in));
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], "0.050000\t0.000000\t0.000000\t0.000000\t");
    EXPECT_EQ(l[5].substr(0, 13), "3.000000e-04\t");

    // The first value has 16 decimals and a three-digit exponent, to be read into a float. It is
    // the area of a circle of radius 0.05: pi * 0.0025 = 7.854e-3.
    std::string out;
    for (int k = 1; k <= 9; ++k)
        out += "  " + std::to_string(k) + "   7.8539818525314338E-003 9.8E-006 9.8E-006 4.9E-006 4.9E-006\n";
    float res[kSections][5] = {};
    std::string err;
    ASSERT_TRUE(read_torsion_output(out, res, err)) << err;
    EXPECT_FLOAT_EQ(res[8][0], 7.8539818e-3f);
    EXPECT_FLOAT_EQ(res[8][4], 4.9e-6f);

    // 42 occurs nowhere in the rows above, so any value stored by a refused read shows.
    float keep[kSections][5];
    for (auto& r : keep)
        for (float& x : r) x = 42;
    // Among the refused texts are eight good rows without the ninth, a single row of three
    // numbers, and nothing at all.
    for (const std::string& bad : {out.substr(0, out.rfind("  9")), out + "", std::string("1 2 3\n"),
                                   std::string("")}) {
        if (bad == out) continue;
        EXPECT_FALSE(read_torsion_output(bad, keep, err));
        // In the text of eight rows the first one is sound, so an unchanged first entry means that
        // nothing is stored before the whole text has been accepted.
        EXPECT_EQ(keep[0][0], 42);
    }
    // Row 2 now calls itself section 7. There are still nine complete rows, so the refusal rests
    // on the section number, which must match the place of the row.
    std::string swapped = out;
    swapped.replace(swapped.find("  2 "), 4, "  7 ");
    EXPECT_FALSE(read_torsion_output(swapped, keep, err));
}

// The file has one line for the count, then for each junction a line of its own followed by one
// line per group. One junction with one group and one with two give 1 + 2 + 3 = 6 lines.
TEST(SeaFiles, JunctionFileAsTheSolverReadsIt) {
    SeaJunction j[2];
    j[0].jn_type = 1;
    j[0].jn_group_count = 1;
    j[0].jn_clf_method = 1;
    j[0].jn_mass_or_length = 0;
    j[0].jn_pinned = 0;
    j[0].jn_gyration_radius = 0.01f;
    j[0].groups[0] = {{1, 2, 0, 0, 0}, 1, 0, 0, 0, 0, 0};
    j[1].jn_type = 5;
    j[1].jn_group_count = 2;
    j[1].jn_clf_method = 2;
    j[1].jn_mass_or_length = 2.5f;
    j[1].jn_pinned = 1;
    j[1].jn_gyration_radius = 0.0005f;
    j[1].groups[0] = {{2, 3, 0, 0, 0}, 2, 2, 1e6f, 0, 0, 0.05f};
    j[1].groups[1] = {{3, 4, 0, 0, 0}, 3, 3, 0, 2.5e3f, 0.003f, 0.0002f};
    const std::string text = write_junction_file(j, 2);
    EXPECT_EQ(text, golden("powerflowcoupl_2.inp"));
    auto l = lines_of(text);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "2\tNumber of junctions in the overall system.");
    const char* ends[] = {"(8)", "(19)", "(26)", "(37)", "(48)"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l[static_cast<size_t>(i + 1)].substr(l[static_cast<size_t>(i + 1)].size() - std::string(ends[i]).size()), ends[i]);
    }
    EXPECT_EQ(l[3].substr(0, 21), "2\t5\t2\t2\t2.500000\t1\t5.");

    SeaJunction back[50];
    int n = 0;
    std::string err;
    ASSERT_TRUE(read_junction_file(text, back, n, err)) << err;
    ASSERT_EQ(n, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(back[k].jn_type, j[k].jn_type);
        EXPECT_EQ(back[k].jn_group_count, j[k].jn_group_count);
        EXPECT_EQ(back[k].jn_clf_method, j[k].jn_clf_method);
        EXPECT_EQ(back[k].jn_pinned, j[k].jn_pinned);
        EXPECT_FLOAT_EQ(back[k].jn_mass_or_length, j[k].jn_mass_or_length);
        EXPECT_FLOAT_EQ(back[k].jn_gyration_radius, j[k].jn_gyration_radius);
        // Only the groups in use are compared, since the file has no lines for the others.
        for (int g = 0; g < j[k].jn_group_count; ++g) {
            const SeaJunctionGroup &a = back[k].groups[g], &b = j[k].groups[g];
            for (int p = 0; p < 5; ++p) EXPECT_EQ(a.grp_sub[p], b.grp_sub[p]);
            EXPECT_EQ(a.grp_point_count, b.grp_point_count);
            EXPECT_EQ(a.grp_flex_subsystem, b.grp_flex_subsystem);
            EXPECT_FLOAT_EQ(a.grp_lin_stiffness, b.grp_lin_stiffness);
            EXPECT_FLOAT_EQ(a.grp_rot_stiffness, b.grp_rot_stiffness);
            EXPECT_FLOAT_EQ(a.grp_user_clf, b.grp_user_clf);
            EXPECT_FLOAT_EQ(a.grp_beam_dimension, b.grp_beam_dimension);
        }
    }
    // Counts and indices out of range, and lines missing, change nothing.
    auto replaced = [&](size_t i, const std::string& s) {
        // Works on a copy, so each bad text differs from the good one in one line. Here `i` counts
        // from 0: 0 is the count, 1 the first junction, 2 its group, 4 the first group of the
        // second junction.
        auto m = l;
        m[i] = s;
        std::string t;
        for (auto& x : m) t += x + "\n";
        return t;
    };
    // In order: 51 and 0 junctions, type 13, seven groups, subsystems 51 and -1, a NaN loss
    // factor, and the last group line cut off.
    for (const std::string& bad :
         {replaced(0, "51"), replaced(0, "0"), replaced(1, "1\t13\t1\t1\t0\t0\t0.01"),
          replaced(1, "1\t1\t7\t1\t0\t0\t0.01"), replaced(2, "1\t51\t0\t0\t0\t1\t0\t0\t0\t0\t0"),
          replaced(2, "1\t-1\t0\t0\t0\t1\t0\t0\t0\t0\t0"), replaced(4, "3\t4\t0\t0\t0\t3\t3\t0\t0\tNaN\t0"),
          text.substr(0, text.rfind("3\t4\t"))}) {
        // In the last two cases the first junction is sound and the fault comes later, so the 99
        // survives only if nothing is stored before the end of the file has been checked.
        SeaJunction keep[50];
        keep[0].jn_type = 99;
        int kept = 9;
        EXPECT_FALSE(read_junction_file(bad, keep, kept, err));
        EXPECT_EQ(kept, 9);
        EXPECT_EQ(keep[0].jn_type, 99);
    }
}

TEST(SeaFiles, OptionsFile) {
    // As a float 0.23 is about 0.230000004; six decimals bring it back to the value entered.
    auto l = lines_of(write_options_file(1000, 0.23f, 1, 1));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "1000.000000\tAnalysis frequency (Hz) (1)");
    EXPECT_EQ(l[1], "0.230000\tBandwidth (2)");
    EXPECT_EQ(l[2], "1\tReady to invert coupling loss factor matrix, 1=Y or 0=N? (Data entered in panel 3, not with "
                    "the above data) (3)");
    EXPECT_EQ(l[3], "1\tNumber of iterations to refine result (4)");
}

// ---- what the solver returns ------------------------------------------------------------------

TEST(SeaResults, ErrorReport) {
    // The first three lines give one value each and the fourth the numbers of subsystem and
    // junction messages to follow. Words after the values and CR LF line ends are accepted.
    ErrorReport r;
    std::string err;
    ASSERT_TRUE(read_error_report("1 Inversion\r\n 0.123E+02 Condition\r\n 0.231E+03 Bandwidth\r\n0 0 counts\r\n", r,
                                  err))
        << err;
    EXPECT_EQ(r.inversion, 1);
    EXPECT_DOUBLE_EQ(r.condition, 12.3);
    EXPECT_DOUBLE_EQ(r.bandwidth_hz, 231);
    EXPECT_TRUE(r.subsystem_lines.empty());

    // The counts 25 and 2 decide which list a message goes to: the first 25 are subsystem lines,
    // the next two junction lines. An infinite condition number is a valid result, not damage.
    std::string many = "0\n Infinity\n 0.231E+03\n25 2\n";
    for (int i = 1; i <= 25; ++i)
        many += "Error: subsystem " + std::to_string(i) + " data line 10, zero or invalid data value.\n";
    many += "Error: Junction 1 Group 1 Cannot have zero length for a line connection\n";
    many += "Error: Junction 2 Group 1 No coupling loss factor provided for user entered junction (type 40)\n";
    ASSERT_TRUE(read_error_report(many, r, err)) << err;
    EXPECT_TRUE(std::isinf(r.condition));
    ASSERT_EQ(r.subsystem_lines.size(), 25u);
    ASSERT_EQ(r.junction_lines.size(), 2u);
    // error_item gives the message without its leading "Error: ".
    EXPECT_EQ(error_item(r.subsystem_lines[2]), "subsystem 3 data line 10, zero or invalid data value.");
    EXPECT_EQ(error_item(r.junction_lines[1]),
              "Junction 2 Group 1 No coupling loss factor provided for user entered junction (type 40)");

    // Nothing, a blank line, a flag of 999, a flag of 2 with a word after it, and a report that
    // announces three messages but holds one.
    for (const char* bad : {"", "\n", "999\n", "2 x\n1\n1\n0 0\n", "1\n1\n1\n3 0\nError: one\n"}) {
        // The reads above left a flag of 0. A fresh report starts at 999, which is neither of the
        // two flags a file may hold, so 999 afterwards means that no flag was stored.
        r = {};
        EXPECT_FALSE(read_error_report(bad, r, err)) << bad;
        EXPECT_EQ(r.inversion, 999);
    }
}

TEST(SeaResults, SubsystemDataBlocks) {
    std::string text = "2 Number of subsystems\n1\t1\tBeam, infinite, axial waves\n2\t16\t3-D acoustic space\n";
    // A block ends at its line of data line number 100, wherever that is.
    text += " 0.78E+04 1 6 Density\n 0.20E+12 1 7 Young's modulus\n 0.35E+03 1 100 Modes in band\n";
    // The line numbers run from 6 to 35 and start again, so none of these 99 rows closes the
    // block. With the closing row below, the block has exactly 100 rows, the most allowed.
    for (int k = 0; k < 99; ++k) text += " 0.10E+01 2 " + std::to_string(6 + k % 30) + " Line\n";
    text += " -Infinity 2 100 Last line of the block\n";
    SubsystemData d;
    std::string err;
    ASSERT_TRUE(read_subsystem_data(text, d, err)) << err;
    ASSERT_EQ(d.subsystems.size(), 2u);
    EXPECT_EQ(d.subsystems[1].number, 2);
    EXPECT_EQ(d.subsystems[1].type, 16);
    EXPECT_EQ(d.subsystems[1].name, "3-D acoustic space");
    ASSERT_EQ(d.blocks.size(), 2u);
    EXPECT_EQ(d.blocks[0].size(), 3u);
    EXPECT_EQ(d.blocks[0][2].line, 100);
    EXPECT_EQ(d.blocks[0][1].label, "Young's modulus");
    ASSERT_EQ(d.blocks[1].size(), 100u);
    EXPECT_TRUE(std::isinf(d.blocks[1][99].value));

    // A block that runs past 100 lines, a block missing, or a subsystem beyond 50 is refused.
    std::string too_long = text;
    // Placed before the closing row, this makes the second block 101 rows long.
    too_long.insert(too_long.find(" -Infinity"), " 0.10E+01 2 6 One line too many\n");
    for (const std::string& bad :
         {too_long, text.substr(0, text.find(" -Infinity")), std::string("51\n"), std::string("")}) {
        EXPECT_FALSE(read_subsystem_data(bad, d, err));
        // `d` still holds the two subsystems of the good read: a refused text does not clear them.
        EXPECT_EQ(d.subsystems.size(), 2u);
    }
}

TEST(SeaResults, JunctionRows) {
    // A row is junction, group, type, variant, five subsystem numbers with 0 for an unused place,
    // then four reals, the last of them `tl`. Infinity and NaN are accepted here, though the
    // readers of the input files refuse them.
    std::string text = "3\n";
    text += "1 1 21 2 1 2 0 0 0 0.123E-02 0.456E-02 0.100E+00 0.500E+03\n";
    text += "2 1 40 0 2 3 0 0 0 Infinity NaN 0.000E+00 0.100E+02\n";
    text += "3 2 33 0 1 2 3 0 0 0.1E-01 0.2E-01 0.0E+00 0.3E+02\n";
    std::vector<JunctionRow> rows;
    std::string err;
    ASSERT_TRUE(read_junction_results(text, rows, err)) << err;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].variant, 2);
    EXPECT_DOUBLE_EQ(rows[0].tl, 500);
    EXPECT_TRUE(std::isinf(rows[1].clf1));
    EXPECT_TRUE(std::isnan(rows[1].clf2));
    EXPECT_EQ(rows[2].sub[2], 3);
    EXPECT_DOUBLE_EQ(rows[2].tl, 30);

    // Fifty junctions of six groups: 300 rows, more than 99.
    std::string big = "300\n";
    // 50 * 6 = 300 rows.
    for (int j = 1; j <= 50; ++j)
        for (int g = 1; g <= 6; ++g)
            big += std::to_string(j) + " " + std::to_string(g) + " 6 0 1 2 0 0 0 1E-3 2E-3 0 0\n";
    ASSERT_TRUE(read_junction_results(big, rows, err)) << err;
    EXPECT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows.back().junction, 50);

    // The second text announces two rows, but its 60 characters hold the first row and just the
    // junction number of the second. The last three have one number too high each: junction 51,
    // group 7, variant 4.
    for (const std::string& bad : {std::string("501\n"), std::string("2\n") + text.substr(2, 60),
                                   std::string("1\n51 1 1 0 1 2 0 0 0 1 1 1 1\n"),
                                   std::string("1\n1 7 1 0 1 2 0 0 0 1 1 1 1\n"),
                                   std::string("1\n1 1 1 4 1 2 0 0 0 1 1 1 1\n")}) {
        EXPECT_FALSE(read_junction_results(bad, rows, err)) << bad;
        // The 300 rows of the last good read are still there.
        EXPECT_EQ(rows.size(), 300u);
    }
}

TEST(SeaResults, ResultRows) {
    // A row has six values, among them the modes second, the velocity level fourth and the sound
    // pressure level last. A level is a logarithm, so a subsystem with no response has -Infinity,
    // which must be read as a value.
    std::string text = "3\n1 353 0.1784E-02 152.5 0.0 0.0\n2 0 0.0 -Infinity 0.0 -Infinity\n3 12 0.0 0.0 0.4 86.0\n";
    std::vector<ResultRow> rows;
    std::string err;
    ASSERT_TRUE(read_results(text, rows, err)) << err;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].modes, 353);
    EXPECT_TRUE(std::isinf(rows[1].velocity_level) && rows[1].velocity_level < 0);
    EXPECT_DOUBLE_EQ(rows[2].spl, 86.0);
    // An infinite or undefined value is shown in the solver's own spelling.
    EXPECT_EQ(solver_value_text(rows[1].spl), "-Infinity");
    EXPECT_EQ(solver_value_text(std::nan("")), "NaN");
    // Nothing, a count of zero, two rows announced and one given, a row of five values, and a word
    // in place of the modes.
    for (const char* bad : {"", "0\n", "2\n1 1 1 1 1 1\n", "1\n1 1 1 1 1\n", "1\n1 x 1 1 1 1\n"}) {
        EXPECT_FALSE(read_results(bad, rows, err)) << bad;
        EXPECT_EQ(rows.size(), 3u);
    }
}
