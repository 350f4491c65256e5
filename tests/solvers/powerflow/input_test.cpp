// Reading the three input files and the checks made while reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <memory>

#include "input.h"
#include "model_builder.h"
#include "outputs.h"
#include "properties.h"

using namespace powerflow;
using pftest::Group;
using pftest::Junction;
using pftest::Sub;

namespace {

// Parses both texts into one model. Failures are recorded with EXPECT, so the calling test carries
// on with whatever was read. The default junction text declares zero junctions.
std::unique_ptr<Model> read(const std::string& sub, const std::string& jn = "0\n") {
  auto m = std::make_unique<Model>();
  std::string err;
  EXPECT_TRUE(parse_subsystem_file(*m, sub, err)) << err;
  EXPECT_TRUE(parse_junction_file(*m, jn, err)) << err;
  return m;
}

std::vector<Sub> two_plates() { return {{9, {}}, {9, {}}}; }

// The error report lines after the four head lines.
std::vector<std::string> error_lines(Model& m) {
  // The loop relies on each line ending in CRLF, since b advances to two characters past the
  // position found.
  std::string s = errordata_text(m);
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < s.size()) {
    std::size_t e = s.find("\r\n", b);
    out.push_back(s.substr(b, e - b));
    b = e + 2;
  }
  // Three lines are dropped, so element 0 is the line with the two error counts and the messages
  // start at element 1.
  return std::vector<std::string>(out.begin() + 3, out.end());
}

}  // namespace

// 9.9 sets the error and 10 itself does not, so the boundary value counts as valid. An
// out-of-range frequency is recorded in the model while the parse still succeeds.
TEST(powerflow_input, AnalysisFrequencyLimit) {
  auto low = read(pftest::subsystem_file(9.9, two_plates()));
  auto lines = error_lines(*low);
  EXPECT_EQ(lines[0], "1 0 Number of error lines in subsystem data and number of error lines in junction data");
  EXPECT_EQ(lines[1], "Error: Analysis frequency must be >10 Hz ");
  EXPECT_EQ(lines.size(), 2u);
  auto ok = read(pftest::subsystem_file(10, two_plates()));
  EXPECT_FALSE(ok->system_error[kErrFrequency]);
}

TEST(powerflow_input, SubsystemCountIsBounded) {
  auto one = read(pftest::subsystem_file(1000, {{9, {}}}));
  EXPECT_TRUE(one->system_error[kErrSubsystemCount]);
  EXPECT_EQ(error_lines(*one)[1], "Error: Number of subsystems must be from 2 to 50 (1 given) ");

  // Three more than the limit: the error flag is set, the stored count is cut to 50, and slot 50
  // of the 1-based arrays is still filled.
  std::vector<Sub> many(53, Sub{9, {}});
  auto big = read(pftest::subsystem_file(1000, many));
  EXPECT_TRUE(big->system_error[kErrSubsystemCount]);
  EXPECT_EQ(big->n_subsystems, 50);
  EXPECT_EQ(big->sub_type[50], 9);
}

TEST(powerflow_input, DataLineChecks) {
  auto m = read(pftest::subsystem_file(
      1000, {{5, {{10, 0}}}, {7, {{10, 0}}}, {9, {{25, 7}, {41, 1.4}}}, {9, {{25, 7}, {41, 2.6}}}, {9, {{25, 15}}}}));
  EXPECT_TRUE(m->sub_error[1][10]);
  EXPECT_FALSE(m->sub_error[2][10]);
  EXPECT_FALSE(m->sub_error[3][25]);
  EXPECT_EQ(m->sub_option41_int[3], 1);
  EXPECT_TRUE(m->sub_error[4][25]);
  EXPECT_EQ(m->sub_excitation_type[5], 0);
  auto lines = error_lines(*m);
  EXPECT_EQ(lines[1], "Error: subsystem 1 data line 10, zero or invalid data value.");
  EXPECT_EQ(lines[2], "Error: subsystem 4 data line 25, flow direction not indicated.");
}

// The front end leaves line 13 of a user entered subsystem at 0: it has no area.
TEST(powerflow_input, UserSubsystemNeedsNoArea) {
  auto m = read(pftest::subsystem_file(1000, {{18, {{13, 0}}}, {9, {{13, 0}}}}));
  EXPECT_FALSE(m->sub_error[1][13]);
  EXPECT_TRUE(m->sub_error[2][13]);
}

TEST(powerflow_input, ListDirectedRecords) {
  // Commas and blanks separate values, a label follows them, and a read that
  // runs out of values continues on the next record.
  std::string f = "1000, label\n2\n1.2 x\n343\n9 9 types\n";
  for (int k = 6; k <= 43; ++k) {
    bool integer = (k >= 14 && k <= 20) || (k >= 22 && k <= 25);
    f += integer ? "1,\n1 the second value on its own record\n" : "0.5,0.5 label\n";
  }
  auto m = read(f);
  EXPECT_EQ(m->n_subsystems, 2);
  EXPECT_FLOAT_EQ(m->medium_density, 1.2f);
  EXPECT_FLOAT_EQ(m->sub_area[2], 0.5f);
  EXPECT_EQ(m->sub_excitation_type[2], 1);
  EXPECT_FLOAT_EQ(m->sub_core_shear_y[2], 0.5f);
}

TEST(powerflow_input, UnreadableValuesStopTheRead) {
  Model m;
  std::string err;
  // In turn: a real number where the integer count belongs, blank records until the text ends, a
  // word instead of a number, a value beyond the floating-point range, and a label where the
  // second subsystem type is due. Each text gets a fresh model, so nothing carries over.
  for (const char* bad : {"1000\n2.0\n", "1000\n\n\n", "abc\n", "1e99999\n", "1000\n2\n1.2\n343\n9\tlabel\n"}) {
    Model fresh;
    EXPECT_FALSE(parse_subsystem_file(fresh, bad, err)) << bad;
  }
  EXPECT_FALSE(parse_options_file(m, "1000\n0.23\n1.0\n1\n", err));
  EXPECT_FALSE(parse_junction_file(m, "1\n1 3 1 1 0.0 0 0.0\n1 2 3 0 0 1 0 0.0 0.0 text 0.0\n", err));
}

TEST(powerflow_input, JunctionFileCodes) {
  auto subs = pftest::subsystem_file(1000, {{9, {}}, {9, {}}, {9, {}}});
  Group g12;
  g12.s[0] = 1;
  g12.s[1] = 2;
  Group g_out = g12;
  g_out.s[2] = 4;  // not a subsystem
  Group g_neg = g12;
  g_neg.s[0] = -1;
  // A length of 0.0005 counts as zero for type 12, flagging both of its groups, but is accepted
  // for type 9. Type 40 fails for lack of a user factor, and the last junction names subsystems 4
  // and -1 when only 1 to 3 exist.
  std::string jn = pftest::junction_file({{12, 0.0005, 0, 0, {g12, g12}},
                                          {9, 0.0005, 0, 0, {g12}},
                                          {40, 0, 0, 0, {g12}},
                                          {23, 1, 0, 0, {g_out, g_neg}}});
  auto m = read(subs, jn);
  EXPECT_EQ(m->grp_error_code[1][1], kGrpZeroLength);
  EXPECT_EQ(m->grp_error_code[1][2], kGrpZeroLength);
  EXPECT_EQ(m->grp_error_code[2][1], 0);
  EXPECT_EQ(m->grp_error_code[3][1], kGrpNoUserClf);
  EXPECT_EQ(m->grp_error_code[4][1], kGrpWrongSubsystem);
  EXPECT_EQ(m->grp_error_code[4][2], kGrpWrongSubsystem);
  auto lines = error_lines(*m);
  // No subsystem errors, and five junction errors: two from junction 1, one from junction 3 and
  // two from junction 4.
  EXPECT_EQ(lines[0].substr(0, 4), "0 5 ");
  EXPECT_EQ(lines[1], "Error: Junction 1 Group 1 Cannot have zero length for a line connection");
  // Junction 1 takes elements 1 and 2, one for each group, so junction 3 comes next.
  EXPECT_EQ(lines[3], "Error: Junction 3 Group 1 No coupling loss factor provided for user entered junction (type 40)");
}

TEST(powerflow_input, JunctionAndGroupCountsAreBounded) {
  auto subs = pftest::subsystem_file(1000, {{9, {}}, {9, {}}});
  Group g;
  g.s[0] = 1;
  g.s[1] = 2;
  std::vector<Junction> js(52, Junction{23, 1, 0, 0, {g}});
  // Junction 1 gets 12 groups against a limit of 10. The count of 1 checked for junction 2 shows
  // that the two surplus group records are consumed and not mistaken for the next junction.
  js[0].groups.assign(12, g);
  auto m = read(subs, pftest::junction_file(js));
  EXPECT_EQ(m->n_junctions, 50);
  EXPECT_EQ(m->jn_group_count[1], 10);
  EXPECT_EQ(m->jn_group_count[2], 1);
  EXPECT_TRUE(m->system_error[kErrJunctionCount]);
  auto lines = error_lines(*m);
  // The junction count error is reported too, so the group message is searched for instead of
  // being expected at a fixed position.
  bool found = false;
  for (auto& l : lines) found |= l == "Error: Junction 1 Number of groups must be from 1 to 10 (12 given)";
  EXPECT_TRUE(found);
}

TEST(powerflow_input, OptionsFile) {
  Model m;
  std::string err;
  ASSERT_TRUE(parse_options_file(m, pftest::options_file(500, 0.23, 1, 3), err));
  // The bandwidth is given as a fraction of the frequency: 0.23 * 500 = 115 Hz.
  EXPECT_FLOAT_EQ(m.bandwidth_hz, 115.0f);
  EXPECT_EQ(m.n_iterations, 3);
  Model z;
  // Zero bandwidth is flagged, yet a positive width is still stored. The iteration count of 100000
  // is cut to 100.
  ASSERT_TRUE(parse_options_file(z, pftest::options_file(500, 0, 1, 100000), err));
  EXPECT_TRUE(z.system_error[kErrBandwidth]);
  EXPECT_GT(z.bandwidth_hz, 0.0f);
  EXPECT_EQ(z.n_iterations, 100);
}

TEST(powerflow_input, FindsFilesWhateverTheCase) {
  pftest::TempDir dir;
  // The temporary stream closes at the end of the statement, so the file exists before the search.
  // The result carries the spelling found on disk, and a name without a match gives an empty path.
  std::ofstream(dir / "PowerFlowCoupl.inp") << "0\n";
  EXPECT_EQ(find_input_file(dir, "powerflowcoupl.INP"), dir / "PowerFlowCoupl.inp");
  EXPECT_EQ(find_input_file(dir, "powerflow.INP"), "");
}

TEST(powerflow_subsystem_data_file, RoomBlockLinesInOrder) {
  auto m = std::make_unique<Model>();
  std::string err;
  ASSERT_TRUE(parse_subsystem_file(
      *m, pftest::subsystem_file(1000, {{16, {{7, 343}, {16, 5}, {37, 2}, {19, 2}, {30, 1.5}, {25, 0}, {21, 80}}}, {9, {}}}),
      err));
  ASSERT_TRUE(parse_options_file(*m, pftest::options_file(1000, 0.23), err));
  // The properties are computed after both files are read and before the text is made, because the
  // report is built from the model.
  subsystem_properties(*m);
  std::string s = subsysdat_text(*m);
  std::vector<int> rows;
  // Each nested find starts just past the previous CRLF, so b lands on the third one and b + 2
  // begins the first data row.
  std::size_t b = s.find("\r\n", s.find("\r\n", s.find("\r\n") + 2) + 2);  // after the three head lines
  for (std::size_t p = b + 2; p < s.size(); p = s.find("\r\n", p) + 2) {
    int sub = 0, row = 0;
    double v = 0;
    // A row starts with value, subsystem and line number. The scan ends at the first row that
    // lacks them or belongs to another subsystem.
    if (std::sscanf(s.c_str() + p, "%lf %d %d", &v, &sub, &row) != 3) break;
    if (sub != 1) break;
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<int>{6, 7, 8, 11, 13, 16, 16, 16, 18, 19, 19, 19, 21, 25, 100}));
  EXPECT_NE(s.find(" 0.150E+01 1 19 Reverberation time (s)\r\n"), std::string::npos);
  // The label with its leading blank is 19 characters, and 61 more blanks fill it to 80.
  EXPECT_NE(s.find("  1 16 3-D acoustic space" + std::string(80 - 19, ' ') + "\r\n"), std::string::npos);
}
