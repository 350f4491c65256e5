// The model against values it was not built from: the hearing threshold of ISO 389-7, the
// equal-loudness contours of ISO 226:2003, the threshold-equalising noise and loudness summation
// across a noise band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "harness.h"

using namespace dualear;

namespace {

// Binaural loudness (sones) of a frontal free-field tone of `spl` dB in both ears.
double tone_sones(double f, double spl) {
  reset_state();
  allocate_work_vectors();
  dvec freq = dvector(1, 1), level = dvector(1, 1);
  for (cur_channel = 1; cur_channel <= 2; cur_channel++) {
    freq[1] = f;
    level[1] = free_field_db(f) + spl - middle_ear_db(f);
    component_erb_levels(freq, level, 1);
    channel_pattern(freq, 1);
  }
  return binaural_loudness();
}

// Level at which the tone reaches the given loudness.
double level_for(double f, double sones) {
  double lo = -40, hi = 120;
  for (int i = 0; i < 60; i++) {
    const double mid = 0.5 * (lo + hi);
    (tone_sones(f, mid) < sones ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// ISO 226:2003, formula (1), with the standard's parameters of three frequencies.
struct Iso226 {
  double f, alpha, lu, tf;  // Hz, exponent, magnitude of the linear transfer (dB), threshold (dB)
};
constexpr Iso226 kIso226[] = {{100, 0.367, -8.1, 26.5}, {1000, 0.250, 0.0, 2.4}, {4000, 0.242, 1.2, -5.4}};

double iso226_spl(const Iso226& p, double phon) {
  const double af = 4.47e-3 * (std::pow(10, 0.025 * phon) - 1.15) +
                    std::pow(0.4 * std::pow(10, (p.tf + p.lu) / 10 - 9), p.alpha);
  return 10 / p.alpha * std::log10(af) - p.lu + 94;
}

std::string script_line(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

double binaural(const std::string& one_channel) {
  const auto r = dualear_test::run({"-q", "-p"}, one_channel + one_channel + "f\n");
  const auto got = dualear_test::results(r.out);
  EXPECT_EQ(got.size(), 1u) << r.err;
  return got.empty() ? -1 : got[0].sones;
}

}  // namespace

// The model's middle-ear and outer-ear transfer was derived from the binaural free-field hearing
// threshold of ISO 389-7 (the threshold row of ISO 226:2003): relative to 1 kHz, the tone level
// that just reaches the model's threshold loudness follows the standard within 0.35 dB (the
// standard gives 0.1 dB; the model sits 0.2 dB high at every frequency tested).
TEST(dualearAnchors, HearingThresholdFollowsIso389_7) {
  const struct {
    double f, threshold;
  } iso389_7[] = {{100, 26.5}, {250, 11.4}, {4000, -5.4}, {8000, 12.6}};
  constexpr double kThresholdSones = 0.003;
  const double at_1k = level_for(1000, kThresholdSones);
  for (const auto& c : iso389_7)
    EXPECT_NEAR(level_for(c.f, kThresholdSones) - at_1k, c.threshold - 2.4, 0.35) << c.f << " Hz";
}

// Equal loudness away from 1 kHz. Above 500 Hz the model keeps every contour parallel to its
// threshold curve, while the contours of ISO 226:2003 are not (at 4 kHz the 40-phon contour lies
// 42 dB above threshold, at 1 kHz 37.6 dB); at 100 Hz the standard's contours are more
// compressed than the model's. Stated tolerance: 6 phon, from 40 to 80 phon.
TEST(dualearAnchors, LoudnessLevelOfTonesAgainstIso226Contours) {
  for (const Iso226& p : kIso226) {
    for (double phon : {40.0, 60.0, 80.0}) {
      const double spl = iso226_spl(p, phon);
      const double model = sone_to_phon(tone_sones(p.f, spl));
      EXPECT_NEAR(model, phon, p.f == 1000 ? 0.1 : 6.0) << p.f << " Hz at " << spl << " dB";
    }
  }
  // The formula itself: the 40-phon contour at 100 Hz and 4 kHz as the standard tabulates it.
  EXPECT_NEAR(iso226_spl(kIso226[0], 40), 64.37, 0.01);
  EXPECT_NEAR(iso226_spl(kIso226[2], 40), 36.65, 0.01);
}

// Threshold-equalising noise: its level in one ERB around f, plus the signal-to-noise ratio K(f)
// at the output of the auditory filter at masked threshold (Moore, Glasberg and Baer 1997), is the
// same at every frequency, so that a tone is just masked at the same level everywhere. The
// program's convention: that sum is the level per ERB the user gives.
TEST(dualearAnchors, TenNoiseEqualisesMaskedThreshold) {
  const struct {
    double f, k;
  } published[] = {{50, 13.5},   {63, 10.0},  {80, 7.2},    {100, 4.9},   {125, 3.1},
                   {160, 1.6},   {200, 0.4},  {250, -0.4},  {315, -1.2},  {400, -1.85},
                   {500, -2.4},  {630, -2.7}, {750, -2.85}, {800, -2.9},  {1000, -3.0},
                   {2000, -3.0}, {4000, -3.0}, {10000, -3.0}};
  constexpr double kLevel = 40;  // dB per ERB
  for (const auto& c : published) {
    // A band 1 Hz wide around f: one component at f carrying 1 Hz of the noise.
    std::string script = "n\nt\n1\n" + script_line("%.1f\n", c.f - 0.5) +
                         script_line("%.1f\n", c.f + 0.5) + script_line("%g\n", kLevel) + "e\n";
    const auto r = dualear_test::call(script, [] {
      dvec freq = dvector(1, MAX_COMPS), level = dvector(1, MAX_COMPS);
      int n = 0;
      get_stimulus(freq, level, n);
      ASSERT_EQ(n, 1);
      std::fprintf(io.out, "%.9g %.9g\n", freq[1], level[1]);
    }, false, false);
    double f = 0, spectrum = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "%lf %lf", &f, &spectrum), 2) << r.out << r.err;
    EXPECT_DOUBLE_EQ(f, c.f);
    const double erb = 24.7 * (4.37 * c.f / 1000 + 1);  // Glasberg and Moore 1990
    EXPECT_NEAR(spectrum + 10 * std::log10(erb) + c.k, kLevel, 0.02) << c.f << " Hz";
  }
}

// Loudness summation (Moore and Glasberg's description, after Zwicker, Flottorp and Stevens): a
// noise band narrower than the auditory filter's ERB (132 Hz at 1 kHz) is as loud as a tone of
// the same power; wider bands of the same power grow louder, at 60 dB and 1.8 kHz width by 10 to
// 16 phon.
TEST(dualearAnchors, NoiseBandLoudnessAgainstBandwidth) {
  const double tone = binaural("t\ni\n1\n1000\n60\n");
  ASSERT_GT(tone, 0);
  double previous = 0;
  for (double width : {20.0, 50.0, 100.0, 320.0, 640.0, 1280.0, 1800.0}) {
    const std::string band = "n\nw\n1\n" + script_line("%g\n", 1000 - width / 2) +
                             script_line("%g\n", 1000 + width / 2) +
                             script_line("%.6f\n", 60 - 10 * std::log10(width)) + "e\n";
    const double sones = binaural(band);
    if (width <= 100) {
      EXPECT_NEAR(sones / tone, 1.0, 0.02) << width << " Hz";
    }
    EXPECT_GT(sones, previous * 0.999) << width << " Hz";
    previous = sones;
  }
  const double rise = sone_to_phon(previous) - sone_to_phon(tone);
  EXPECT_GT(rise, 10.0);
  EXPECT_LT(rise, 16.0);
}
