#include "reflectpath.hpp"

#include "aux_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using aux_test::put;
using aux_test::slurp;
using aux_test::work_dir;
using reflectpath::Input;

namespace {

constexpr double kDeg = 180 / 3.14159265;

int run_program(const fs::path& dir) { return aux_test::run_program("reflectpath", dir); }

// Still air at 343 m/s, no gradient.
Input still(double xs, double ys, double zs, double xr, double yr, double zr, double zrg = 0) {
  Input in;
  in.jcirc = 0;
  in.xs = xs;
  in.ys = ys;
  in.zs = zs;
  in.xr = xr;
  in.yr = yr;
  in.zr = zr;
  in.zrg = zrg;
  in.type1 = 1;
  in.soundsp = 343;
  in.temperature = 20;
  in.tgrad = 0;
  in.windsp = 0;
  in.xi = 0.2;
  in.wheight = 10;
  in.z0 = 0.1;
  return in;
}

}  // namespace

TEST(ReflectpathStraight, FlatGroundGivesTheImageSourcePathsWhateverTheDirection) {
  // Source and receiver 2 m up, 100 m apart: image 2 m below ground.
  const double dsrs = std::hypot(100.0, 4.0);
  const double leg = std::hypot(50.0, 2.0);
  struct Case {
    const char* name;
    Input in;
    double xp, yp;
  } cases[] = {
      {"along x", still(0, 0, 2, 100, 0, 2), 50, 0},
      {"receiver at smaller x", still(100, 0, 2, 0, 0, 2), 50, 0},
      {"separated only in y", still(0, 0, 2, 0, 100, 2), 0, 50},
      {"diagonal", still(10, 20, 2, 70, 100, 2), 40, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = reflectpath::compute(c.in);
    const auto& row = r.straight;
    EXPECT_NEAR(row.dcsr, 100, 1e-9);
    EXPECT_NEAR(row.direct, 100, 1e-9);
    EXPECT_NEAR(row.reflected, dsrs, 1e-9);
    EXPECT_NEAR(row.angle, std::asin(2 / leg) * kDeg, 1e-9);
    EXPECT_NEAR(row.dcs, 50, 1e-9);
    EXPECT_NEAR(row.to_point, leg, 1e-9);
    EXPECT_NEAR(row.from_point, leg, 1e-9);
    EXPECT_NEAR(row.deltad, dsrs - 100, 1e-9);
    EXPECT_NEAR(row.deltat, (dsrs - 100) / 343, 1e-12);
    EXPECT_NEAR(r.xsp, c.xp, 1e-9);
    EXPECT_NEAR(r.ysp, c.yp, 1e-9);
    EXPECT_NEAR(r.zsp, 0, 1e-9);
    EXPECT_EQ(r.iflag[0], 0);
    EXPECT_FALSE(r.has_curved);
  }
}

TEST(ReflectpathStraight, SlopedGroundMirrorsInTheGroundLine) {
  // Ground rising from z = 0 under the source to z = 10 under the receiver 100 m away.
  const auto r = reflectpath::compute(still(0, 0, 5, 100, 0, 15, 10));
  const double len = std::hypot(100.0, 10.0);
  const double ux = 100 / len, uz = 10 / len, nx = -10 / len, nz = 100 / len;
  const double sn = 5 * nz;                                  // source height across the ground
  const double ix = 0 - 2 * sn * nx, iz = 5 - 2 * sn * nz;  // image source
  const double rn = 100 * nx + 15 * nz;                      // receiver height across the ground
  // The reflection point divides the ground between the feet in the ratio of the heights.
  const double fs_ = 5 * uz, fr = 100 * ux + 15 * uz;
  const double along = fs_ + (fr - fs_) * sn / (sn + rn);
  const double px = along * ux, pz = along * uz;
  EXPECT_NEAR(r.straight.reflected, std::hypot(100 - ix, 15 - iz), 1e-9);
  EXPECT_NEAR(r.xsp, px, 1e-9);
  EXPECT_NEAR(r.zsp, pz, 1e-9);
  EXPECT_NEAR(r.straight.to_point, std::hypot(px, 5 - pz), 1e-9);
  EXPECT_NEAR(r.straight.angle, std::asin(sn / std::hypot(px, 5 - pz)) * kDeg, 1e-9);
  EXPECT_NEAR(r.straight.hr, 5, 1e-12);
  EXPECT_EQ(r.iflag[0], 0);
}

TEST(ReflectpathStraight, ReflectionBeyondTheSpanIsFlagged) {
  // Receiver below the ground: the line to the image meets the ground behind it.
  Input in = still(0, 0, 2, 100, 0, -1);
  in.jcirc = 1;
  const auto r = reflectpath::compute(in);
  EXPECT_EQ(r.straight.reflected, 9999);
  EXPECT_EQ(r.straight.angle, 9999);
  EXPECT_EQ(r.iflag[0], 1);
}

TEST(ReflectpathGradients, FlagsAndRowsFollowTheSonicGradient) {
  // Lapse without wind: negative gradient, row 2 even with straight rays asked for.
  Input lapse = still(0, 0, 2, 100, 0, 2);
  lapse.tgrad = -0.01;
  auto r = reflectpath::compute(lapse);
  const double s = 10.025 * -0.01 / std::sqrt(293.15);
  ASSERT_TRUE(r.has_curved);
  EXPECT_EQ(r.iflag, (std::array<int, 6>{0, 0, 0, 0, 0, 1}));
  EXPECT_NEAR(r.curved.rc, 343 / s, 1e-6);
  EXPECT_NEAR(r.curved.rcr, 343 / s, 1e-6);
  EXPECT_EQ(r.straight.rcr, 1e10);  // no critical angle without wind
  for (int i = 0; i < 12; ++i) EXPECT_EQ(r.curved.values()[i], r.straight.values()[i]) << i;

  // Upwind (negative wind component) with a small positive temperature gradient:
  // critical angle acos(dT-term / wind-term).
  Input upwind = still(0, 0, 2, 100, 0, 2);
  upwind.windsp = -2;
  upwind.tgrad = 0.01;
  r = reflectpath::compute(upwind);
  const double dudh = -2 * 0.2 / 10, dtdh = 10.025 * 0.01 / std::sqrt(293.15);
  EXPECT_NEAR(r.straight.rcr, std::acos(dtdh / dudh) * kDeg, 1e-9);
  EXPECT_NEAR(r.curved.rcs, 343 / (dudh + dtdh), 1e-6);

  // Still air, straight rays: one row, no flag record.
  r = reflectpath::compute(still(0, 0, 2, 100, 0, 2));
  EXPECT_FALSE(r.has_curved);

  // A low wind reference height is flagged.
  Input low = still(0, 0, 2, 100, 0, 2);
  low.jcirc = 1;
  low.wheight = 2;
  EXPECT_EQ(reflectpath::compute(low).iflag[4], 1);

  // A gradient of at most 1e-6 keeps straight rays, with the speed at the wind height.
  Input faint = still(0, 0, 2, 100, 0, 2);
  faint.jcirc = 1;
  faint.tgrad = 1e-6;
  r = reflectpath::compute(faint);
  ASSERT_TRUE(r.has_curved);
  EXPECT_NEAR(r.curved.speed, 343 + 1e-6 * 10.025 / std::sqrt(293.0) * 10, 1e-9);
  EXPECT_EQ(r.curved.direct, r.straight.direct);
  EXPECT_EQ(r.curved.reflected, r.straight.reflected);
  EXPECT_EQ(r.curved.rc, 1e10);
  EXPECT_EQ(r.iflag, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
}

TEST(ReflectpathCurved, DownwardRefractionBendsBothRays) {
  // Power-law wind of 3 m/s at 10 m: gradient 3 * 0.2 / 10 = 0.06 1/s, radius about c / 0.06.
  Input in = still(0, 0, 2, 100, 0, 2);
  in.jcirc = 1;
  in.windsp = 3;
  const auto r = reflectpath::compute(in);
  ASSERT_TRUE(r.has_curved);
  EXPECT_EQ(r.iflag, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
  const auto& c = r.curved;
  const double bm = 3 / std::log(101.0);
  const double c_ground = 343, c_source = 343 + bm * std::log(2 / 0.1 + 1);
  EXPECT_NEAR(c.rc, c_source / 0.06, 0.01 * c.rc);
  // Arc over a chord of 100 m: 100 + 100^3 / (24 R^2).
  EXPECT_NEAR(c.direct, 100 + 1e6 / (24 * c.rc * c.rc), 1e-4);
  // Symmetric geometry: the reflection point stays midway, both legs alike.
  EXPECT_NEAR(c.dcs, 50, 5e-3);
  EXPECT_NEAR(c.to_point, c.from_point, 0.01);
  EXPECT_NEAR(c.rcs, c.rcr, 0.01 * c.rcs);
  // The bent rays meet the ground more steeply and the path difference shrinks.
  EXPECT_GT(c.angle, r.straight.angle);
  EXPECT_LT(c.deltad, r.straight.deltad);
  EXPECT_GT(c.reflected, 100);
  // Mean speed lies between the ground and source-height speeds.
  EXPECT_GT(c.speed, c_ground);
  EXPECT_LT(c.speed, c_source + 0.1);
}

TEST(ReflectpathFormat, FortranE15_8) {
  const std::pair<double, const char*> cases[] = {
      {100, " 0.10000000E+03"},         {1e10, " 0.10000000E+11"},  {0, " 0.00000000E+00"},
      {-58580.718, "-0.58580718E+05"},  {9999, " 0.99990000E+04"},  {0.079968026, " 0.79968026E-01"},
      {9.999999999, " 0.10000000E+02"}, {1e-120, " 0.10000000-119"}, {-2.5e200, "-0.25000000+201"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(reflectpath::format_e(v, 15, 8), text) << v;
  EXPECT_EQ(reflectpath::format_e(std::nan(""), 15, 8), "            NaN");
}

TEST(ReflectpathProgram, WritesTheGoldenRecords) {
  for (const char* name : {"flat", "lapse"}) {
    SCOPED_TRACE(name);
    const fs::path dir = work_dir(name);
    fs::copy_file(fs::path(QEX_TEST_DATA) / (std::string(name) + ".inp"), dir / "reflectpath.inp");
    put(dir / "reflect_path.out", "stale\nstale\nstale\n");
    ASSERT_EQ(run_program(dir), 0);
    const std::string out = slurp(dir / "reflect_path.out");
    EXPECT_EQ(out, slurp(fs::path(QEX_TEST_DATA) / (std::string(name) + ".out")));
    EXPECT_EQ(out.substr(0, out.find('\n')).size(), 240u);
    EXPECT_EQ(slurp(dir / "stderr.txt"), "");
  }
}

TEST(ReflectpathProgram, BadInputLeavesNoOutputAndFails) {
  const std::string good = slurp(fs::path(QEX_TEST_DATA) / "flat.inp");
  struct Case {
    const char* name;
    std::string text;
    bool exists;
  } cases[] = {
      {"missing", "", false},
      {"empty", "", true},
      {"short", good.substr(0, good.rfind("0.100000")), true},
      {"word", "1\n0 0 two\n", true},
      {"no roughness", good.substr(0, good.rfind("0.100000")) + "0.0\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = work_dir(c.name);
    if (c.exists) put(dir / "reflectpath.inp", c.text);
    put(dir / "reflect_path.out", "stale\n");
    EXPECT_NE(run_program(dir), 0);
    EXPECT_FALSE(fs::exists(dir / "reflect_path.out"));
    EXPECT_NE(slurp(dir / "stderr.txt"), "");
  }
}
