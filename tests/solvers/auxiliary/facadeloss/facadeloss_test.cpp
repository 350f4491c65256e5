/*
 * Checks the facade reflection model at two levels. The plane and cylinder tests start from a base
 * case with a hand-solvable geometry, change a few fields and compare the result of compute with
 * closed-form values, flags and zeroed terms. The program tests run the built executable in a
 * fresh folder, where it reads facadeloss.inp and writes facadeloss.OUT, and compare files and
 * exit status.
 */
#include "facadeloss.hpp"

#include "aux_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using aux_test::put;
using aux_test::slurp;
using aux_test::work_dir;
using facadeloss::Input;
using facadeloss::Point;

namespace {

int run_program(const fs::path& dir) { return aux_test::run_program("facadeloss", dir); }

// The plane x = 0 with source (5,2,1) and receiver (5,8,1): image-source geometry
// gives the reflection point (0,5,1), both legs sqrt(34), direct path 6.
Input plane_case() {
  Input in;
  in.plcy = 1;
  in.cspeed = 340;
  in.source = {5, 2, 1};
  in.receiver = {5, 8, 1};
  in.p1 = {0, 0, 0};
  in.p2 = {0, 10, 0};
  in.p3 = {0, 0, 10};
  return in;
}

// A cylinder of diameter 4 and height 10 around the z axis. Source and receiver form 3-4-5 and
// 8-15-17 triangles with the axis, so their horizontal distances from it are exactly 5 and 17.
Input cylinder_case() {
  Input in;
  in.plcy = 0;
  in.cspeed = 340;
  in.source = {4, 3, 1};
  in.receiver = {8, 15, 1};
  in.dcyl = 4;
  in.zt = 10;
  return in;
}

// About -1.02 dB: the reflected path is 2 sqrt(34) = 11.66 long against 6 direct, and the negative
// sign marks a gain in level.
const double kPlaneTerm = -10 * std::log10(1 + 36.0 / 136.0);  // (6 / (2 sqrt 34))^2

}  // namespace

TEST(FacadelossPlane, ImageSourceGeometryAndTerm) {
  const auto r = facadeloss::compute(plane_case());
  EXPECT_EQ(r.iflag, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_NEAR(r.point.x, 0, 1e-12);
  EXPECT_NEAR(r.point.y, 5, 1e-12);
  EXPECT_NEAR(r.point.z, 1, 1e-12);
  EXPECT_NEAR(r.rs, std::sqrt(34.0), 1e-12);
  EXPECT_NEAR(r.rr, std::sqrt(34.0), 1e-12);
  // The incidence angle is measured from the normal: each leg runs 3 along the wall and 5 away
  // from it, hence atan(3/5), about 31 degrees.
  EXPECT_NEAR(r.theta, std::atan(0.6) * 180 / M_PI, 1e-6);
  for (double a : r.aref) EXPECT_NEAR(a, kPlaneTerm, 1e-9);
}

TEST(FacadelossPlane, AbsorptionAndDirectivityEnterTheTerm) {
  Input in = plane_case();
  in.soundabs.fill(0.9);
  in.dindex.fill(3);
  const auto r = facadeloss::compute(in);
  EXPECT_EQ(r.iflag[1], 1);  // reported, still used
  // Absorption 0.9 leaves a tenth of the energy and a directivity index of 3 dB multiplies it by
  // 10^0.3, so the term shrinks to about -0.22 dB.
  for (double a : r.aref) EXPECT_NEAR(a, -10 * std::log10(1 + 0.1 * 36.0 / 136.0 * std::pow(10, 0.3)), 1e-9);
}

TEST(FacadelossPlane, NoReflectionCases) {
  struct Case {
    const char* name;
    Point receiver;
    Point p3;
    Point p2;
    int flag1;
  } cases[] = {
      {"opposite sides", {-5, 8, 1}, {0, 0, 10}, {0, 10, 0}, 1},
      {"point above the reflector", {5, 8, 1}, {0, 0, 0.5}, {0, 10, 0}, 1},
      {"collinear corners", {5, 8, 1}, {0, 20, 0}, {0, 10, 0}, 1},
  };
  // Each case must zero the distances, angle and terms, yet keep the point finite. Collinear
  // corners are the critical one, since they span no plane and a normal taken from them has zero
  // length.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input in = plane_case();
    in.receiver = c.receiver;
    in.p2 = c.p2;
    in.p3 = c.p3;
    const auto r = facadeloss::compute(in);
    EXPECT_EQ(r.iflag, (std::array<int, 4>{c.flag1, 0, 0, 0}));
    EXPECT_EQ(r.rs, 0);
    EXPECT_EQ(r.rr, 0);
    EXPECT_EQ(r.theta, 0);
    for (double a : r.aref) EXPECT_EQ(a, 0);
    EXPECT_TRUE(std::isfinite(r.point.x) && std::isfinite(r.point.y) && std::isfinite(r.point.z));
  }
  // Outside the rectangle the computed point is still reported.
  Input in = plane_case();
  in.p3 = {0, 0, 0.5};
  EXPECT_NEAR(facadeloss::compute(in).point.y, 5, 1e-12);
}

TEST(FacadelossPlane, SizeCriterionUsesTheTwoEdgesOfTheReflector) {
  // A 10 m long, 2 m high strip: its diagonal is over 10 m but the 2 m edge sets
  // the size, so the bands up to 500 Hz (2 / (2 cos theta)^2 * rs rr/(rs+rr) = 1.98
  // against f/c) get no reflection.
  Input in = plane_case();
  in.p3 = {0, 0, 2};
  const auto r = facadeloss::compute(in);
  EXPECT_EQ(r.iflag, (std::array<int, 4>{0, 0, 0, 1}));
  // At 500 Hz f/c is 1.47, below 1.98; at 1000 Hz it is 2.94, so index 4 is the first band that
  // reflects.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.aref[i], 0) << i;
  for (int i = 4; i < 8; ++i) EXPECT_NEAR(r.aref[i], kPlaneTerm, 1e-9) << i;
}

TEST(FacadelossCylinder, ReflectionFromTheSideOfACylinder) {
  const auto r = facadeloss::compute(cylinder_case());
  EXPECT_TRUE(r.cylinder);
  EXPECT_EQ(r.iflag, (std::array<int, 4>{0, 0, 0, 1}));
  EXPECT_NEAR(r.rs, 5, 1e-12);
  EXPECT_NEAR(r.rr, 17, 1e-12);
  // Half the angle between the two legs seen from the axis, from their bearings.
  const double half = (std::atan2(15, 8) - std::atan2(3, 4)) / 2;
  EXPECT_NEAR(r.theta, half * 180 / M_PI, 1e-6);
  // The absorption stands in for the spreading by the curved surface: 1 - dcyl cos(half) / (2 rs),
  // with 2 rs = 10, gives about 0.61.
  const double alpha = 1 - 4 * std::cos(half) / 10;
  const double dsr = std::hypot(4, 12);
  // Full absorption is how a band without reflection shows up here, as 1 - 1 removes the reflected
  // energy.
  EXPECT_EQ(r.soundabs[0], 1);  // too small at 63 and 125 Hz
  EXPECT_EQ(r.soundabs[1], 1);
  for (int i = 2; i < 8; ++i) {
    EXPECT_NEAR(r.soundabs[i], alpha, 1e-6);
    // The direct distance is sqrt(160) and the reflected path 5 + 17 = 22, which makes the term
    // about -0.53 dB.
    EXPECT_NEAR(r.aref[i], -10 * std::log10(1 + (1 - alpha) * std::pow(dsr / 22, 2)), 1e-6);
  }
}

TEST(FacadelossCylinder, SpecialGeometries) {
  struct Case {
    const char* name;
    double dcyl, zt;
    Point receiver;
    std::array<int, 4> flags;
  } cases[] = {
      {"receiver within twice the source distance", 4, 10, {6, 7, 1}, {0, 0, 1, 0}},
      {"cylinder blocks the line", 6, 10, {8, 15, 1}, {1, 0, 0, 0}},
      {"reflection above the top", 4, 0.5, {8, 15, 1}, {1, 0, 0, 1}},
      {"thin cylinder absorbs", 1, 10, {8, 15, 1}, {0, 1, 0, 1}},
      {"receiver straight above the source", 1, 10, {4, 3, 40}, {0, 0, 1, 0}},
  };
  // The limits follow from the base case. Receiver (6,7) is 9.2 from the axis, short of 2 * 5. The
  // line from source to receiver passes 2.85 from the axis, so a radius of 3 blocks it while the
  // usual 2 does not. Diameter 1 gives an absorption of about 0.90. A receiver straight above has
  // no horizontal separation from the source, hence the check for finite values.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input in = cylinder_case();
    in.dcyl = c.dcyl;
    in.zt = c.zt;
    in.receiver = c.receiver;
    const auto r = facadeloss::compute(in);
    EXPECT_EQ(r.iflag, c.flags);
    for (double a : r.aref) EXPECT_EQ(a, 0);
    EXPECT_TRUE(std::isfinite(r.point.z) && std::isfinite(r.theta));
  }
}

TEST(FacadelossProgram, WritesTheGoldenRecords) {
  for (const char* name : {"plane", "cylinder"}) {
    SCOPED_TRACE(name);
    const fs::path dir = work_dir(name);
    // copy_file refuses an existing target, so this relies on work_dir having emptied the folder.
    fs::copy_file(fs::path(QEX_TEST_DATA) / (std::string(name) + ".inp"), dir / "facadeloss.inp");
    // The old content must be replaced, not appended to, for the byte comparison to hold.
    put(dir / "facadeloss.OUT", "stale\n");
    ASSERT_EQ(run_program(dir), 0);
    EXPECT_EQ(slurp(dir / "facadeloss.OUT"), slurp(fs::path(QEX_TEST_DATA) / (std::string(name) + ".out")));
    EXPECT_EQ(slurp(dir / "stderr.txt"), "");
  }
}

TEST(FacadelossProgram, BadInputLeavesNoOutputAndFails) {
  // The short plane case is cut from this valid file just before its last corner, so only the
  // missing values can cause the failure.
  const std::string plane = slurp(fs::path(QEX_TEST_DATA) / "plane.inp");
  struct Case {
    const char* name;
    std::string text;
    bool exists;
  } cases[] = {
      {"missing", "", false},
      {"empty", "", true},
      {"short plane", plane.substr(0, plane.rfind("0.000000\t0.000000\t10.000000")), true},
      {"short cylinder", "2 340\n0 0 0 0 0 0 0 0\n4 3 1\n8 15 1 0\n4 0 0\n", true},
      {"fractional type", "1.5 340\n", true},
      {"word", "1 340\n0 0 0 zero 0 0 0 0\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = work_dir(c.name);
    if (c.exists) put(dir / "facadeloss.inp", c.text);
    // Planted so that the check below proves a failed run removes an earlier result, which could
    // otherwise pass for a new one.
    put(dir / "facadeloss.OUT", "stale\n");
    EXPECT_NE(run_program(dir), 0);
    EXPECT_FALSE(fs::exists(dir / "facadeloss.OUT"));
    EXPECT_NE(slurp(dir / "stderr.txt"), "");
  }
}
