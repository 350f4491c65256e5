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

TEST(TorsionSections, HollowCircleAndChannelAgainstHandValues) {
  constexpr double pi = 3.14159265358979323846;
  // Tube of 200 mm outer and 190 mm inner radius.
  const auto tube = props(2, 0.2, 0.19);
  const double r4 = 0.2 * 0.2 * 0.2 * 0.2 - 0.19 * 0.19 * 0.19 * 0.19;
  EXPECT_NEAR(tube.area, pi * (0.04 - 0.0361), 1e-7 * tube.area);
  EXPECT_NEAR(tube.j, pi * r4 / 2, 1e-7 * tube.j);
  EXPECT_NEAR(tube.i1, pi * r4 / 4, 1e-7 * tube.i1);
  EXPECT_NEAR(tube.i2, pi * r4 / 4, 1e-7 * tube.i2);
  // Thin-walled limit: J = 2 pi r^3 t with the mean radius.
  EXPECT_NEAR(props(2, 0.1005, 0.0995).j, 2 * pi * 0.1 * 0.1 * 0.1 * 0.001, 1e-4 * tube.j);

  // Channel: flanges 10 mm x 200 mm, web 20 mm thick and 350 mm between the flanges. Second
  // moments from the three rectangles and the parallel-axis rule.
  const double a = 0.01, b = 0.02, c = 0.2, d = 0.35;
  const auto ch = props(8, a, b, c, d);
  const double flange = c * a, web = b * d, area = 2 * flange + web;
  EXPECT_NEAR(ch.area, 0.011, 1e-15);
  const double arm = (d + a) / 2;  // flange centre from the axis of symmetry
  EXPECT_NEAR(ch.i1, 2 * (c * a * a * a / 12 + flange * arm * arm) + b * d * d * d / 12, 1e-15);
  const double xbar = (2 * flange * c / 2 + web * b / 2) / area;  // from the back of the web
  const double i2 = 2 * (a * c * c * c / 12 + flange * (c / 2 - xbar) * (c / 2 - xbar)) +
                    d * b * b * b / 12 + web * (b / 2 - xbar) * (b / 2 - xbar);
  EXPECT_NEAR(ch.i2, i2, 1e-15);
  EXPECT_NEAR(ch.i2, 3.418485e-5, 1e-11);
  EXPECT_DOUBLE_EQ(ch.jp, ch.i1 + ch.i2);
  // Torsion: the thin-walled sum (2 c a^3 + d b^3) / 3 raised by 15 % for the flange-web
  // junctions, as the program's factor 0.38333333 does.
  EXPECT_NEAR(ch.j, 1.15 * (2 * c * a * a * a + d * b * b * b) / 3, 1e-6 * ch.j);
}

TEST(TorsionSections, RectangleSidesInEitherOrder) {
  // A 10 mm x 600 mm strip: J ~ a^3 b (1/3 - 0.21 a/b) whichever side comes first.
  const auto strip = props(3, 0.6, 0.01);
  EXPECT_NEAR(strip.j, 1.979e-7, 0.001e-7);
  EXPECT_EQ(strip.j, props(3, 0.01, 0.6).j);
  EXPECT_NEAR(strip.i1, 0.6 * 0.6 * 0.6 * 0.01 / 12, 1e-15);
}

TEST(TorsionSections, SectionsThatDoNotExistAreRefused) {
  struct Case {
    int kind;
    torsion::Dimensions dim;
    const char* message;
  } cases[] = {
      {1, {0, 0, 0, 0}, "section 1 (solid circle): its radius"},
      {1, {-0.05, 0, 0, 0}, "section 1"},
      {2, {0, 1, 0, 0}, "section 2 (hollow circle): its outer radius"},
      {2, {0.2, 0.2, 0, 0}, "section 2 (hollow circle): its inner radius"},
      {2, {0.2, -0.1, 0, 0}, "its inner radius"},
      {3, {0.01, 0, 0, 0}, "section 3 (solid rectangle)"},
      {4, {0, 0, 0, 0}, "section 4 (rectangular box): its outer sides"},
      {4, {0.35, 0.34, 0.55, 0.55}, "each inner side"},
      {4, {0.35, 0, 0.55, 0.54}, "each inner side"},
      {5, {0.1, -0.05, 0, 0}, "section 5 (ellipse)"},
      {6, {0.01, 0.02, 0.2, 0}, "section 6 (I-section): all four"},
      {6, {0.01, 0.3, 0.2, 0.3}, "the web thickness"},
      {7, {0, 0, 0, 0}, "section 7 (angle): all four"},
      {7, {0.2, 0.02, 0.2, 0.35}, "the leg thickness"},
      {8, {0.01, 0.02, 0.2, std::nan("")}, "section 8 (channel)"},
      {9, {0.01, 0.02, -0.2, 0.35}, "section 9 (T-section)"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(torsion::check_section(c.kind, c.dim, err)) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // The solid limit of the tube is a section.
  std::string err;
  EXPECT_TRUE(torsion::check_section(2, {0.2, 0, 0, 0}, err)) << err;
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

  // The golden input is the beam-section page's initial dimensions; its initial results table
  // (seven significant digits) holds, except the ellipse's area, which is pi p q with the
  // semi-axes 0.055 and 0.025, and the angle's torsion constant, whose legs twist with their
  // own thicknesses: (0.2 x 0.01^3 + 0.35 x 0.02^3) / 3.
  const double table[9][5] = {
      {0.007853982, 9.817477e-6, 9.817477e-6, 4.9087384e-6, 4.9087384e-6},
      {0.012252212, 0.00046619665, 0.00046619665, 0.00023309833, 0.00023309833},
      {0.006, 1.979e-7, 0.00018005, 5e-8, 0.00018},
      {0.0089, 0.0004117361, 0.00058754836, 0.00019642417, 0.00039112417},
      {3.14159265 * 0.055 * 0.025, 2.2375107e-6, 3.9417173e-6, 6.749516e-7, 3.2667656e-6},
      {0.01, 1.0546667e-6, 0.00015466666, 0.00014113334, 1.3533333e-5},
      {0.009, 1.0e-6, 9.516458e-5, 1.8182378e-5, 7.69822e-5},
      {0.011, 1.2266667e-6, 0.00023527652, 0.00020109167, 3.418485e-5},
      {0.009, 1.12e-6, 0.000128775, 0.000121875, 6.9e-6},
  };
  std::istringstream values(out);
  for (int row = 0; row < 9; ++row) {
    int number = 0;
    values >> number;
    EXPECT_EQ(number, row + 1);
    for (int k = 0; k < 5; ++k) {
      double v = 0;
      values >> v;
      EXPECT_TRUE(std::isfinite(v) && v > 0) << row + 1 << " " << k;
      EXPECT_NEAR(v, table[row][k], 2e-7 * table[row][k]) << "section " << row + 1 << " value " << k;
    }
  }
}

TEST(TorsionProgram, BadInputLeavesNoOutputAndFails) {
  const std::string nine_rows = "1 0 0 0\n1 0 0 0\n1 1 0 0\n2 1 2 1\n1 1 0 0\n1 1 1 1\n1 1 2 1\n1 1 1 1\n1 1 1 ";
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
      {"degenerate", "1 0 0 0\n0,1 0 0\n1 1 0 0\n2 1 2 1\n1 1 0 0\n1 1 1 1\n1 1 2 1\n1 1 1 1\n1 1 1 1\n"},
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
  ASSERT_TRUE(torsion::parse_input("1 2\n3 4 99 99\n6 5 7 8\n9\n10\n11\n12 13\n"
                                   "2 1 2 1\r\n1,1,1,1\n1\t1\t1\t1\t\n\n1 1 2 1\n3 3 3 3 junk\n2 2 2 2\n",
                                   in, err))
      << err;
  EXPECT_EQ(in[0].a, 1);
  EXPECT_EQ(in[0].d, 4);
  EXPECT_EQ(in[1].a, 6);
  EXPECT_EQ(in[2].a, 9);
  EXPECT_EQ(in[2].d, 12);
  EXPECT_EQ(in[3].a, 2);  // 13 was skipped with the rest of its line
  EXPECT_EQ(in[8].d, 2);
}
