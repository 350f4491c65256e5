// The built program as the loudness calculator runs it: answers from
// "QexMooreThird.in", results to "QexMooreThird.out", option -p (and -d for a
// diffuse field), then the two values read back the way the calculator reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "harness.h"

using dualear_test::spawn_program;
using dualear_test::TempDir;

namespace {

struct Parsed {
  bool ok = false;
  double sones = 0, phons = 0;
};

// Up to and including the first '=' within 256 characters, a real; the rest of
// that line; up to the next '='; a real.
Parsed parse_like_calculator(const std::string& text) {
  Parsed p;
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq >= 256) return p;
  char* end = nullptr;
  p.sones = std::strtod(text.c_str() + eq + 1, &end);
  size_t nl = text.find('\n', eq);
  size_t eq2 = text.find('=', nl);
  if (end == text.c_str() + eq + 1 || nl == std::string::npos || eq2 == std::string::npos) return p;
  p.phons = std::strtod(text.c_str() + eq2 + 1, nullptr);
  p.ok = true;
  return p;
}

std::string line(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

std::string third_octave_script(const double (&t)[29]) {
  std::string s;
  for (int ch = 0; ch < 2; ch++) {
    s += "o\n";
    for (double v : t) s += line("%7.1f\n", v);
  }
  return s + "f\n";
}

TEST(dualearCalculator, ThirdOctaveSpectrumInBothChannels) {
  TempDir dir;
  double t[29];
  for (int k = 0; k < 29; k++) t[k] = 55.2;  // octave input of 60 dB, less 4.8
  dir.write("QexMooreThird.in", third_octave_script(t));
  ASSERT_EQ(spawn_program(dir, {"-p"}, "QexMooreThird.in", "QexMooreThird.out"), 0);
  const std::string out = dir.read("QexMooreThird.out");
  ASSERT_EQ(out.rfind("loudness       =", 0), 0u) << out;
  auto p = parse_like_calculator(out);
  ASSERT_TRUE(p.ok);
  // The same stimulus through the in-process program gives the same two lines.
  auto r = dualear_test::run({"-p", "-q"}, dir.read("QexMooreThird.in"));
  EXPECT_EQ(out, r.out);
  // Equal third-octave levels are pink noise: the same noise entered as a pink spectrum from
  // the lower edge of the 25 Hz band to the upper edge of the 16 kHz band, with the spectrum
  // level at 1 kHz that puts 55.2 dB into the 1 kHz band (231.6 Hz wide), is equally loud.
  const double spectrum_1k = 55.2 - 10 * std::log10(1000 * (std::pow(2, 1 / 6.0) - std::pow(2, -1 / 6.0)));
  std::string pink;
  for (int ch = 0; ch < 2; ch++)
    pink += "n\np\n1000\n" + line("%.4f\n", spectrum_1k) + line("%.3f,", 25 * std::pow(2, -1 / 6.0)) +
            line("%.3f\n", 16000 * std::pow(2, 1 / 6.0)) + "e\n";
  auto noise = dualear_test::results(dualear_test::run({"-p", "-q"}, pink + "f\n").out);
  ASSERT_EQ(noise.size(), 1u);
  EXPECT_NEAR(p.sones / noise[0].sones, 1.0, 0.005);
  EXPECT_NEAR(p.phons, noise[0].phons, 0.15);
  auto got = dualear_test::results(out);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].sones, p.sones);
  EXPECT_EQ(got[0].phons, p.phons);
}

TEST(dualearCalculator, AbsentBandsAndSingleBandSpectra) {
  TempDir dir;
  double silent[29] = {};
  dir.write("QexMooreThird.in", third_octave_script(silent));
  ASSERT_EQ(spawn_program(dir, {"-p"}, "QexMooreThird.in", "QexMooreThird.out"), 0);
  auto p = parse_like_calculator(dir.read("QexMooreThird.out"));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.sones, 0.0);
  EXPECT_EQ(p.phons, -25.0);

  // The 1 kHz band alone equals its 20 tones entered one by one, each 13.01 dB
  // below the band level, at 896.688 Hz + (j - 1) x 11.5782 Hz.
  double band[29] = {};
  band[16] = 70;
  dir.write("QexMooreThird.in", third_octave_script(band));
  ASSERT_EQ(spawn_program(dir, {"-p", "-d"}, "QexMooreThird.in", "QexMooreThird.out"), 0);
  auto from_band = parse_like_calculator(dir.read("QexMooreThird.out"));
  std::string tones;
  for (int ch = 0; ch < 2; ch++) {
    tones += "t\ni\n20\n";
    for (int j = 0; j < 20; j++) tones += line("%.4f\n", 896.688 + j * 11.5782);
    for (int j = 0; j < 20; j++) tones += "56.9897\n";
  }
  dir.write("tones.in", tones + "f\n");
  ASSERT_EQ(spawn_program(dir, {"-p", "-d"}, "tones.in", "tones.out"), 0);
  auto from_tones = parse_like_calculator(dir.read("tones.out"));
  ASSERT_TRUE(from_band.ok && from_tones.ok);
  EXPECT_NEAR(from_band.sones, from_tones.sones, 0.0015);
  EXPECT_NEAR(from_band.phons, from_tones.phons, 0.05);
}

TEST(dualearCalculator, TonesAndBandsScript) {
  TempDir dir;
  // One tone of 1 kHz at 40 dB per channel: 1 sone, 40 phon (free field);
  // 38.8 dB gives the same in a diffuse field.
  const struct {
    std::vector<std::string> args;
    const char* level;
  } cases[] = {{{"-p"}, "   40.0"}, {{"-d", "-p"}, "   38.8"}};
  for (const auto& c : cases) {
    std::string s;
    for (int ch = 0; ch < 2; ch++) s += std::string("m\ni\n1\n 1000.0\n") + c.level + "\ne\n";
    dir.write("QexMooreThird.in", s + "f\n");
    ASSERT_EQ(spawn_program(dir, c.args, "QexMooreThird.in", "QexMooreThird.out"), 0);
    auto p = parse_like_calculator(dir.read("QexMooreThird.out"));
    ASSERT_TRUE(p.ok);
    EXPECT_NEAR(p.sones, 1.000, 5e-4);
    EXPECT_NEAR(p.phons, 40.0, 0.05);
  }
  // One white band and no tones: "m", "i", "0", "w", count, edges, level, "e".
  std::string s;
  for (int ch = 0; ch < 2; ch++) s += "m\ni\n0\nw\n1\n  100.0\n  200.0\n   40.0\ne\n";
  dir.write("QexMooreThird.in", s + "f\n");
  ASSERT_EQ(spawn_program(dir, {"-p"}, "QexMooreThird.in", "QexMooreThird.out"), 0);
  const std::string out = dir.read("QexMooreThird.out");
  EXPECT_LT(out.find('='), 256u);
  EXPECT_TRUE(parse_like_calculator(out).ok);
}

TEST(dualearCalculator, ShortScriptFailsWithoutResult) {
  TempDir dir;
  dir.write("QexMooreThird.in", "o\n60\n60\n");
  EXPECT_EQ(spawn_program(dir, {"-p"}, "QexMooreThird.in", "QexMooreThird.out"), 1);
  EXPECT_EQ(dir.read("QexMooreThird.out"), "");
  // Without questions the short script fails the same way, as the manual says.
  EXPECT_EQ(spawn_program(dir, {"-p", "-q"}, "QexMooreThird.in", "QexMooreThird.out"), 1);
  EXPECT_EQ(dir.read("QexMooreThird.out"), "");
}

}  // namespace
