#include "torsion.hpp"

#include "aux_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using aux_test::put;
using aux_test::slurp;
using aux_test::work_dir;

namespace {

int run_program(const fs::path& dir) { return aux_test::run_program("torsion", dir); }

torsion::Properties props(int kind, double a, double b = 0, double c = 0, double d = 0) {
  return torsion::section_properties(kind, {a, b, c, d});
}

}  // namespace

TEST(TorsionSections, SolidCircleAndThinStripMatchHandValues) {
  const auto circle = props(1, 0.05);
  EXPECT_NEAR(circle.area, 7.853982e-3, 1e-9);
  EXPECT_NEAR(circle.j, 9.817477e-6, 1e-12);
  EXPECT_NEAR(circle.i1, 4.9087384e-6, 5e-13);
  EXPECT_NEAR(circle.i2, 4.9087384e-6, 5e-13);
  EXPECT_DOUBLE_EQ(circle.jp, circle.i1 + circle.i2);

  // Thin strip 0.01 x 0.6 m: J ~ a^3 b (1/3 - 0.21 a/b) = 1.979e-7.
  const auto strip = props(3, 0.01, 0.6);
  EXPECT_NEAR(strip.j, 1.979e-7, 0.001e-7);
  EXPECT_NEAR(strip.area, 0.006, 1e-15);
  EXPECT_NEAR(strip.i2, 0.01 * 0.216 / 12, 1e-15);
}

TEST(TorsionSections, SinglePrecisionPiAndFactorsAreKept) {
  EXPECT_EQ(props(1, 1).area, 3.1415927410125732);
  EXPECT_EQ(props(3, 1, 1).j, 0.3333333432674408 - 0.20999999344348907 * (11.0 / 12.0));
  // An ellipse with both axes 2 is the unit circle of row 1.
  const auto ellipse = props(5, 2, 2);
  EXPECT_EQ(ellipse.area, 3.1415927410125732);
  EXPECT_EQ(ellipse.i1, 3.1415927410125732 / 4);
  EXPECT_EQ(ellipse.i2, 3.1415927410125732 / 4);
}

TEST(TorsionSections, AngleTwistsEachLegWithItsOwnThickness) {
  // Legs 0.1 m long, 10 mm and 20 mm thick: J = (0.1*0.01^3 + 0.1*0.02^3)/3 = 3e-7.
  const auto angle = props(7, 0.01, 0.02, 0.1, 0.1);
  EXPECT_NEAR(angle.j, 3e-7, 1e-12);
  EXPECT_NEAR(angle.area, 0.001 + 0.002, 1e-15);
  // Equal legs: the textbook thin-angle value 2 * (1/3) L t^3.
  EXPECT_NEAR(props(7, 0.01, 0.01, 0.1, 0.09).j, (0.1 + 0.09) * 1e-6 / 3, 1e-12);
}

TEST(TorsionSections, ThinWalledSectionsAgainstHandValues) {
  // I-section 200 wide, flanges 10, web 8 x 180 (mm).
  const auto i = props(6, 0.01, 0.008, 0.2, 0.18);
  EXPECT_NEAR(i.area, 2 * 0.002 + 0.00144, 1e-15);
  EXPECT_NEAR(i.i1, (0.2 * 0.008 - 0.192 * 0.005832) / 12, 1e-15);  // (c (2a+d)^3 - (c-b) d^3)/12
  EXPECT_DOUBLE_EQ(i.jp, i.i1 + i.i2);
  // T-section with flange 0.1 x 0.01 and stem 0.01 x 0.09: centroid by moments.
  const auto t = props(9, 0.01, 0.01, 0.1, 0.09);
  const double y = (0.001 * 0.095 + 0.0009 * 0.045) / 0.0019;
  const double i1 = 0.1 * 0.01 * 0.01 * 0.01 / 12 + 0.001 * (0.095 - y) * (0.095 - y) + 0.01 * 0.09 * 0.09 * 0.09 / 12 +
                    0.0009 * (y - 0.045) * (y - 0.045);
  EXPECT_NEAR(t.i1, i1, 1e-12);
  // Box 0.1 x 0.1 outer, 0.08 inner: Bredt J = 2 t A_m^2 / perimeter term of the formula.
  const auto box = props(4, 0.1, 0.08, 0.1, 0.08);
  EXPECT_NEAR(box.j, 1e-5, 1e-17);  // 2 t a^2 c^2 / (a + c) on the outer sides, t = 0.01
  EXPECT_NEAR(box.i1, (1e-4 - 0.08 * 0.08 * 0.08 * 0.08) / 12, 1e-15);
}

TEST(TorsionSections, ZeroDimensionsGiveZeroOrUndefinedButNeverFail) {
  // 0/0 is undefined where a formula divides by a dimension; everything else is 0.
  const char* nan_fields[10] = {"", "", "", "j", "j", "j", "", "jp i1 i2", "jp i2", "jp i1"};
  for (int kind = 1; kind <= 9; ++kind) {
    const auto p = props(kind, 0);
    const std::string nan = nan_fields[kind];
    const std::pair<const char*, double> fields[] = {{"area", p.area}, {"j", p.j}, {"jp", p.jp}, {"i1", p.i1}, {"i2", p.i2}};
    for (const auto& [name, v] : fields) {
      const bool listed = (" " + nan + " ").find(std::string(" ") + name + " ") != std::string::npos;
      if (listed)
        EXPECT_TRUE(std::isnan(v)) << kind << " " << name;
      else
        EXPECT_EQ(v, 0) << kind << " " << name;
    }
  }
}

TEST(TorsionFormat, ValuesUseFixedOrScientificFieldsOf25) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {3.1415927410125732, "  3.1415927410125732     "},
      {0.015625, "  1.5625000000000000E-002"},
      {-0.015625, " -1.5625000000000000E-002"},
      {0.1, " 0.10000000000000001     "},  // 17 significant digits of the double
      {0.5, " 0.50000000000000000     "},
      {0.0, "  0.0000000000000000     "},
      {-0.0, " -0.0000000000000000     "},
      {1e17, "  1.0000000000000000E+017"},
      {1e16, "  10000000000000000.     "},
      {1e-300, "  1.0000000000000000E-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(torsion::format_value(c.v), c.text) << c.v;
  EXPECT_EQ(torsion::format_value(std::numeric_limits<double>::quiet_NaN()), std::string(22, ' ') + "NaN");
  EXPECT_EQ(torsion::format_value(-std::numeric_limits<double>::infinity()), std::string(16, ' ') + "-Infinity");
}

TEST(TorsionProgram, WritesTheGoldenRecords) {
  const fs::path dir = work_dir();
  fs::copy_file(fs::path(QEX_TEST_DATA) / "golden.inp", dir / "powerflow_torsion.inp");
  put(dir / "powerflow_torsion.out", "stale\n");
  ASSERT_EQ(run_program(dir), 0);
  const std::string out = slurp(dir / "powerflow_torsion.out");
  EXPECT_EQ(out, slurp(fs::path(QEX_TEST_DATA) / "golden.out"));
  std::istringstream lines(out);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.size(), 142u);
    ++n;
  }
  EXPECT_EQ(n, 9);
  EXPECT_EQ(slurp(dir / "stderr.txt"), "");
}

TEST(TorsionProgram, BadInputLeavesNoOutputAndFails) {
  const std::string nine_rows = "1 0 0 0\n1 0 0 0\n1 1 0 0\n1 1 1 1\n1 1 0 0\n1 1 1 1\n1 1 1 1\n1 1 1 1\n1 1 1 ";
  struct Case {
    const char* name;
    const char* text;  // nullptr: no input file at all
  } cases[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"35 numbers", "1 0 0 0\n1 0 0 0\n1 1 0 0\n1 1 1 1\n1 1 0 0\n1 1 1 1\n1 1 1 1\n1 1 1 1\n1 1 1\n"},
      {"word", "1 0 0 0\n1 0 x 0\n"},
      {"trailing letters", "1 0 0 0\n1 0 0m 0\n"},
      {"infinite", "1 0 0 0\n1e999 0 0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = work_dir() / c.name;
    fs::create_directories(dir);
    if (c.text) put(dir / "powerflow_torsion.inp", c.text);
    put(dir / "powerflow_torsion.out", "stale\n");
    EXPECT_NE(run_program(dir), 0);
    EXPECT_FALSE(fs::exists(dir / "powerflow_torsion.out"));
    EXPECT_NE(slurp(dir / "stderr.txt"), "");
  }
  // The same nine rows complete are accepted.
  const fs::path ok = work_dir() / "complete";
  fs::create_directories(ok);
  put(ok / "powerflow_torsion.inp", nine_rows + "1\n");
  EXPECT_EQ(run_program(ok), 0);
  EXPECT_TRUE(fs::exists(ok / "powerflow_torsion.out"));
}

TEST(TorsionInput, RecordsContinueOnNextLineAndSkipExtras) {
  torsion::Input in;
  std::string err;
  ASSERT_TRUE(torsion::parse_input("1 2\n3 4 99 99\n5 6 7 8\n9\n10\n11\n12 13\n"
                                   "1 1 1 1\r\n1,1,1,1\n1\t1\t1\t1\t\n\n1 1 1 1\n3 3 3 3 junk\n2 2 2 2\n",
                                   in, err))
      << err;
  EXPECT_EQ(in[0].a, 1);
  EXPECT_EQ(in[0].d, 4);
  EXPECT_EQ(in[1].a, 5);
  EXPECT_EQ(in[2].a, 9);
  EXPECT_EQ(in[2].d, 12);
  EXPECT_EQ(in[3].a, 1);  // 13 was skipped with the rest of its line
  EXPECT_EQ(in[8].d, 2);
}
