#include "linerpass.hpp"

#include "aux_test_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using aux_test::put;
using aux_test::work_dir;
using linerpass::cd;
using linerpass::cf;
using linerpass::DuctInput;

namespace {

// Loads the built library in a child working in dir and calls its export, as
// qex6 does; the child reports 42 when the call came back.
int call_library(const fs::path& dir) {
  const std::string lib = std::string(QEX_FUNCTIONS_DIR) + "/linerpass.so";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) _exit(125);
    auto fn = reinterpret_cast<void (*)()>(dlsym(handle, "LINERPASS"));
    if (!fn) _exit(124);
    fn();
    dlclose(handle);
    _exit(42);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "rduct.inp" as the dissipative-muffler calculator writes it.
std::string caller_input(int mode, double mach, double c, double rho, double h, double d, double r1, double r2) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%d\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n", mode, mach, c, rho, h, d, r1, r2,
                0.0, 100.0, 0.0, 0.0, 1.4142);
  return buf;
}

// Independent check of the least-attenuated mode of a locally reacting lining
// (rigid-backed layer of impedance z and propagation coefficient kappa, no flow,
// no facing): q tan q = -pi eta tan(pi eta delta kappa) / z, q = pi g, solved by
// Newton from the low-frequency approximation q^2 = right-hand side.
double mode_attenuation(double eta, double delta, cd z, cd kappa) {
  const cd rhs = -M_PI * eta * std::tan(M_PI * eta * delta * kappa) / z;
  cd q = std::sqrt(rhs);
  for (int i = 0; i < 100; ++i) {
    const cd f = q * std::tan(q) - rhs;
    const cd fp = std::tan(q) + q / (std::cos(q) * std::cos(q));
    const cd dq = f / fp;
    q -= dq;
    if (std::abs(dq) < 1e-14) break;
  }
  const cd g = q / M_PI;
  // Axial decay exp(-Im k_x x): 20 lg e * pi * Re sqrt(g^2 - eta^2) per h/2.
  return 20 * std::log10(std::exp(1.0)) * M_PI * std::sqrt(g * g - eta * eta).real();
}

// Delany & Bazley's empirical layer properties at X = rho f / R.
void delany_bazley(double x, cd& z, cd& kappa) {
  z = cd(1 + 0.0571 * std::pow(x, -0.754), -0.087 * std::pow(x, -0.732));
  kappa = cd(1 + 0.0978 * std::pow(x, -0.700), -0.189 * std::pow(x, -0.595));
}

}  // namespace

TEST(LinerpassModel, PorousTermsTendToTheirLimits) {
  // x -> 0: P -> -1 and the propagation coefficient grows without bound.
  float a = 0, b = 0;
  linerpass::ABCALC(1e-12f, a, b);
  EXPECT_NEAR(a, -1.0f, 1e-6f);
  EXPECT_NEAR(b, 0.0f, 1e-6f);
  cf z, kappa;
  linerpass::ZIMP(1e-12f, z, kappa);
  EXPECT_GT(std::abs(kappa), 1e5f);
  // Within Delany & Bazley's range (0.01 < X < 1; their fit is loosest at its low end) the
  // model follows their fit to 3 % in the impedance and 5 % in the propagation coefficient.
  for (float x : {0.015f, 0.02f, 0.03f, 0.05f, 0.07f, 0.1f, 0.15f, 0.2f, 0.3f, 0.5f, 0.7f, 1.0f}) {
    cd zdb, kdb;
    delany_bazley(x, zdb, kdb);
    linerpass::ZIMP(x, z, kappa);
    EXPECT_NEAR(std::abs(cd(z) - zdb) / std::abs(zdb), 0, 0.03) << x;
    EXPECT_NEAR(std::abs(cd(kappa) - kdb) / std::abs(kdb), 0, 0.05) << x;
  }
}

TEST(LinerpassModel, AxialFactorWithFlow) {
  // M = 0.5, eta = 1, g = 2: (sqrt(0.75 * 4 - 1) - 0.5 i) / 0.75.
  const cd f = linerpass::FUN(0.5, 1.0, 2.0 * double(linerpass::kPi));
  EXPECT_NEAR(f.real(), std::sqrt(2.0) / 0.75, 1e-12);
  EXPECT_NEAR(f.imag(), -0.5 / 0.75, 1e-12);
  // Above its cut-on frequency (real g below eta) a mode propagates without decay.
  EXPECT_NEAR(linerpass::FUN(0.0, 1.0, 0.5 * double(linerpass::kPi)).real(), 0, 1e-12);
}

TEST(LinerpassModel, LiningArgumentOverflowsOnlyBeyond600) {
  EXPECT_FALSE(linerpass::lining_overflows(cd(600, 0)));
  EXPECT_FALSE(linerpass::lining_overflows(cd(-600, 600)));
  EXPECT_TRUE(linerpass::lining_overflows(cd(std::nextafter(600.0, 700.0), 0)));
  EXPECT_TRUE(linerpass::lining_overflows(cd(0, -600.001)));
}

TEST(LinerpassModel, ResidualIsTheRootSumSquareOfRelativeErrors) {
  // A lining whose term Y is 1 at every trial point: mu = 0, kappa1 chosen so
  // that tan(pi eta delta kappa1) = 1.
  linerpass::Lining lin;
  lin.eta = 0.5;
  lin.delta = 0.5;
  lin.z1 = cd(1, 0);
  lin.kappa1 = cd(1 / (4 * lin.eta * lin.delta) * M_PI / double(linerpass::kPi), 0);
  lin.kappa2 = cd(1e30, 0);
  const cd pig(0.4, 0.1);
  const cd r = pig * std::tan(pig) / std::tan(double(linerpass::kPi) * lin.eta * lin.delta * lin.kappa1);
  const cd w(r.real() * 1.001, r.imag() * (1 - 0.0015));
  const auto res = linerpass::residual(lin, pig, w);
  EXPECT_FALSE(res.overflow);
  EXPECT_NEAR(res.e, std::hypot(0.001 / 1.001, 0.0015 / (1 - 0.0015)), 1e-9);
}

TEST(LinerpassModel, ZeroCoordinateOfTheGuessDoesNotMove) {
  linerpass::SearchState st;
  cf z1, k1, k2;
  linerpass::ZPMPRM(0.3f, 3.6f, 3.6e16f, z1, k1, k2);
  cf guess(0.0f, 0.15f);
  int fail = 0;
  linerpass::INVERT(st, z1, 0.0f, 0.3f, guess, k1, k2, 0.0f, 0.33f, fail);
  EXPECT_EQ(fail, 0);
  EXPECT_EQ(guess.real(), 0.0f);
  EXPECT_NE(guess.imag(), 0.15f);
}

TEST(LinerpassSweep, StepModesGiveTheirNumberOfSteps) {
  const std::pair<int, std::size_t> cases[] = {{1, 141}, {2, 241}, {3, 341}, {4, 441}, {9, 441}, {0, 301}, {-2, 301}};
  for (const auto& [mode, count] : cases) {
    DuctInput in;
    in.mode = mode;
    EXPECT_EQ(linerpass::sweep(in).size(), count) << mode;
  }
}

TEST(LinerpassSweep, FrequencyGridCoversTheBandsOfTheCaller) {
  DuctInput in;
  in.c = 343;
  in.h = 0.3f;
  auto steps = linerpass::sweep(in);
  EXPECT_NEAR(steps.front().eta, 0.01, 1e-7);
  EXPECT_NEAR(steps.front().freq, 343 * 0.01 / 0.3, 1e-3);
  EXPECT_NEAR(steps.back().freq, 11300, 11300 * 1e-4);
  EXPECT_NEAR(steps.back().eta, 11300 * 0.3 / 343, 1e-3);

  // A small duct: the grid starts at 22 Hz, the lower edge of the 25 Hz band.
  in.h = 0.05f;
  in.d = 0.025f;
  steps = linerpass::sweep(in);
  EXPECT_NEAR(steps.front().freq, 22, 22 * 1e-5);
  EXPECT_NEAR(steps.back().freq, 11300, 11300 * 1e-4);
  int in_25_hz_band = 0;
  for (const auto& s : steps) in_25_hz_band += s.freq > 22 && s.freq <= 28;
  EXPECT_GT(in_25_hz_band, 0);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].freq, steps[i - 1].freq);
}

TEST(LinerpassSweep, LocallyReactingAttenuationMatchesTheEigenvalue) {
  // 300 mm passage, 50 mm lining of 10 000 Pa s/m2, no flow, no facing.
  DuctInput in;
  in.c = 343;
  in.rho = 1.2f;
  in.h = 0.3f;
  in.d = 0.05f;
  in.r1 = 1e4f;
  in.r2 = 1e20f;
  const auto steps = linerpass::sweep(in);
  const double delta = 2 * 0.05 / 0.3;
  int compared = 0;
  for (const auto& s : steps) {
    if (s.eta < 0.1 || s.eta > 0.6) continue;
    const double x = 1.2 * (s.freq) / 1e4;  // rho f / R
    // The mode search against the eigen-equation solved here, with the library's own material.
    cf zf, kappaf;
    linerpass::ZIMP(static_cast<float>(x), zf, kappaf);
    EXPECT_NEAR(s.atten, mode_attenuation(s.eta, delta, cd(zf), cd(kappaf)), 0.02 * s.atten) << s.eta;
    // Against Delany & Bazley's material inside their range of validity: within 6 % from
    // X = 0.025 up; towards the low end of their fit the two materials part (9 % at X = 0.02).
    if (x > 0.02) {
      cd z, kappa;
      delany_bazley(x, z, kappa);
      const double tolerance = x >= 0.025 ? 0.06 : 0.09;
      EXPECT_NEAR(s.atten, mode_attenuation(s.eta, delta, z, kappa), tolerance * s.atten) << s.eta;
    }
    ++compared;
  }
  EXPECT_GT(compared, 50);
  // Peak attenuation lies between 500 Hz and 1.6 kHz for this lining.
  const auto peak = std::max_element(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.atten < b.atten; });
  EXPECT_GT(peak->freq, 500);
  EXPECT_LT(peak->freq, 1600);
}

TEST(LinerpassSweep, AxialResistivityBeyondReachIsLocallyReacting) {
  DuctInput a;
  DuctInput b;
  b.r2 = 1e30f;
  const auto sa = linerpass::sweep(a);
  const auto sb = linerpass::sweep(b);
  ASSERT_EQ(sa.size(), sb.size());
  for (std::size_t i = 0; i < sa.size(); i += 10) EXPECT_EQ(sa[i].atten, sb[i].atten) << i;
}

TEST(LinerpassSweep, NoAttenuationIsClaimedOnceBothSearchesOverflow) {
  // A very thick lining drives the lining argument past its limit at high frequency.
  DuctInput in;
  in.h = 0.3f;
  in.d = 5.0f;
  const auto steps = linerpass::sweep(in);
  std::size_t first_zero = steps.size();
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].atten == 0) {
      first_zero = i;
      break;
    }
  ASSERT_LT(first_zero, steps.size());
  ASSERT_GT(first_zero, 1u);
  for (std::size_t i = first_zero; i < steps.size(); ++i) EXPECT_EQ(steps[i].atten, 0) << i;
  for (std::size_t i = 0; i < first_zero; ++i) EXPECT_TRUE(std::isfinite(steps[i].atten)) << i;
}

TEST(LinerpassFormat, FortranE15_4) {
  const std::pair<float, const char*> cases[] = {
      {0.01f, "     0.1000E-01"},   {11300.0f, "     0.1130E+05"}, {0.0f, "     0.0000E+00"},
      {-0.5f, "    -0.5000E+00"},   {9.99996f, "     0.1000E+02"}, {1.5f, "     0.1500E+01"},
      {1e-39f, "     0.1000E-38"},  {3.4e38f, "     0.3400E+39"}, {123456.0f, "     0.1235E+06"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(linerpass::format_e15_4(v), text) << v;
  EXPECT_EQ(linerpass::format_e15_4(std::nanf("")), "            NaN");
}

TEST(LinerpassLibrary, WritesTheFileTheCallerReads) {
  const fs::path dir = work_dir();
  put(dir / "rduct.inp", caller_input(3, 0.0, 343.0, 1.2, 0.3, 0.05, 10000.0, 1e20));
  put(dir / "rduct.out", std::string(100000, 'x'));  // longer than the new file
  ASSERT_EQ(call_library(dir), 42);
  std::ifstream out(dir / "rduct.out");
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(out, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u * 341);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 15u) << l;
  EXPECT_EQ(lines[0], "     0.1000E-01");
  EXPECT_EQ(lines[1], "     0.1143E+02");  // 343 * 0.01 / 0.3 Hz
  EXPECT_EQ(lines[3 * 340 + 1], "     0.1130E+05");
  // The caller reads the triples back with %e.
  FILE* f = std::fopen((dir / "rduct.out").c_str(), "r");
  ASSERT_NE(f, nullptr);
  float eta = 0, freq = 0, att = 0;
  int triples = 0;
  while (std::fscanf(f, "%e\t%e\t%e\n", &eta, &freq, &att) == 3) ++triples;
  std::fclose(f);
  EXPECT_EQ(triples, 341);
  EXPECT_NEAR(freq, 11300, 2);
}

TEST(LinerpassLibrary, UnusableInputLeavesNoOutputAndReturns) {
  const std::string good = caller_input(3, 0.0, 343.0, 1.2, 0.3, 0.05, 10000.0, 1e20);
  const std::string twelve = good.substr(0, good.rfind("1.414200"));
  struct Case {
    const char* name;
    std::string text;
    bool exists;
  } cases[] = {
      {"missing", "", false},
      {"empty", "", true},
      {"twelve values", twelve, true},
      {"word", "3\n0.0\nfast\n" + good.substr(good.find("1.200000")), true},
      {"fractional mode", "3.5\n" + good.substr(2), true},
      {"zero height", caller_input(3, 0.0, 343.0, 1.2, 0.0, 0.05, 10000.0, 1e20), true},
      {"sonic flow", caller_input(3, 1.0, 343.0, 1.2, 0.3, 0.05, 10000.0, 1e20), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = work_dir(c.name);
    if (c.exists) put(dir / "rduct.inp", c.text);
    put(dir / "rduct.out", "stale\n");
    EXPECT_EQ(call_library(dir), 42);
    EXPECT_FALSE(fs::exists(dir / "rduct.out"));
  }
}

TEST(LinerpassInput, EachValueIsReadFromItsOwnLine) {
  DuctInput in;
  std::string err;
  ASSERT_TRUE(linerpass::parse_input("2 ignored\n0.1 x\n\n340\n1.2\n0.2\n0.05\n2e4\n1d20\n0.5\n20\n0.001\n0.002\n1.4142\n",
                                     in, err))
      << err;
  EXPECT_EQ(in.mode, 2);
  EXPECT_FLOAT_EQ(in.mach, 0.1f);
  EXPECT_FLOAT_EQ(in.c, 340);
  EXPECT_FLOAT_EQ(in.r2, 1e20f);
  EXPECT_FLOAT_EQ(in.dh, 0.002f);
  // A step mode beyond int is just a large mode.
  ASSERT_TRUE(linerpass::parse_input("9999999999\n0\n340\n1.2\n0.2\n0.05\n2e4\n1e20\n0\n100\n0\n0\n1.4\n", in, err));
  EXPECT_EQ(linerpass::step_count(in.mode), 440);
}
