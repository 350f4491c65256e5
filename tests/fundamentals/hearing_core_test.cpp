// Hearing damage, noise dose, ear scales and the loudness exchange files against the
// standards' printed values and hand calculations.
#include "app/fundamentals/core/ear_core.h"
#include "app/fundamentals/core/hearing_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hearing_core;

namespace {
ShiftInput shift_input(float lex, float years, float q, int freq, float age = 18, int sex = 0) {
    return {lex, years, 0, age, q, freq, sex};
}
}  // namespace

TEST(Iso1999, PrintedNiptsValues) {
    // ISO 1999:1990 Annex: 4 kHz, 90 dB(A), 20 years: median 13 dB, worst 10 % 18 dB.
    EXPECT_NEAR(hearing_shift(shift_input(90, 20, 50, 4)).nq, 13, 0.5);
    EXPECT_NEAR(hearing_shift(shift_input(90, 20, 10, 4)).nq, 18, 0.5);
    // 90 dB(A), 30 years, Q = 10 %: 0, 9 and 19 dB at 1, 2 and 4 kHz.
    EXPECT_NEAR(hearing_shift(shift_input(90, 30, 10, 1)).nq, 0, 0.5);
    EXPECT_NEAR(hearing_shift(shift_input(90, 30, 10, 2)).nq, 9, 0.5);
    EXPECT_NEAR(hearing_shift(shift_input(90, 30, 10, 4)).nq, 19, 0.5);
}

TEST(Iso7029, MedianAgeThresholds) {
    // H50 = alpha (Y - 18)^2: a 60-year-old man at 4 kHz 0.016 x 42^2 = 28.2 dB, a woman 15.9 dB
    EXPECT_NEAR(hearing_shift(shift_input(70, 0, 50, 4, 60, 0)).h50, 28.224, 1e-3);
    EXPECT_NEAR(hearing_shift(shift_input(70, 0, 50, 4, 60, 1)).h50, 15.876, 1e-3);
    // Y = 18: HQ = k bu (Q <= 50) or -k bl (Q > 50)
    EXPECT_NEAR(hearing_shift(shift_input(70, 0, 10, 4)).hq, 1.282 * 8.34, 1e-4);
    EXPECT_NEAR(hearing_shift(shift_input(70, 0, 90, 4)).hq, -1.282 * 6.67, 1e-4);
}

TEST(Iso1999, FractilesAndEdges) {
    EXPECT_EQ(fractile_index(47), 0);
    EXPECT_EQ(fractile_index(45), 1);
    EXPECT_EQ(fractile_index(5), 9);
    EXPECT_EQ(fractile_index(95), 9);
    EXPECT_EQ(fractile_index(52), 0);
    // a fractile outside the method's range is held to 5 .. 95 and shown so
    EXPECT_EQ(hearing_shift(shift_input(90, 20, 0, 4)).q, 5);
    EXPECT_EQ(hearing_shift(shift_input(90, 20, 100, 4)).q, 95);
    Shift q50 = hearing_shift(shift_input(95, 20, 50, 4, 40));
    EXPECT_DOUBLE_EQ(q50.nq, q50.n50);
    EXPECT_DOUBLE_EQ(q50.hq, q50.h50);
    // theta = 10: both N50 forms give (u + v) D2
    EXPECT_NEAR(hearing_shift(shift_input(95, 10, 50, 4)).n50, (0.025 + 0.025) * 400, 1e-4);
    EXPECT_NEAR(hearing_shift(shift_input(95, 9.9999f, 50, 4)).n50, (0.025 + 0.025) * 400, 1e-3);
    // Below 10 years every fractile is the 10-year one scaled by lg(theta + 1)/lg 11 (ISO 1999):
    // 4 kHz, 95 dB(A), Q = 10 %: N50 = (0.025 + 0.025) 400 = 20, du = (0.005 + 0.009) 400 = 5.6,
    // N10 = 20 + 1.282 x 5.6 = 27.179 dB at 10 years; 0.28907 of it at 1 year, 0.039747 at 0.1 year,
    // where a spread at lg 0.1 put the 10 % below the median.
    struct Short { float years; double n50, n10; } shorts[] = {
        {10, 20.0, 27.1792}, {1, 5.78130, 7.85655}, {0.1f, 0.794949, 1.08030}};
    for (const Short& c : shorts) {
        SCOPED_TRACE(c.years);
        EXPECT_NEAR(hearing_shift(shift_input(95, c.years, 10, 4)).n50, c.n50, 2e-4);
        EXPECT_NEAR(hearing_shift(shift_input(95, c.years, 10, 4)).nq, c.n10, 2e-4);
        EXPECT_LE(hearing_shift(shift_input(95, c.years, 90, 4)).nq, c.n50);
    }
    EXPECT_GE(hearing_shift(shift_input(95, 1e-30f, 10, 4)).nq, 0.0);
    // at or below L0 no noise shift; H' = HQ
    Shift low = hearing_shift(shift_input(70, 20, 10, 4, 50));
    EXPECT_EQ(low.nq, 0);
    EXPECT_DOUBLE_EQ(low.h_prime, low.hq);
    // no exposure years: no shift (lg theta has no value)
    EXPECT_EQ(hearing_shift(shift_input(100, 0, 10, 4)).nq, 0);
    EXPECT_EQ(hearing_shift(shift_input(100, -3, 10, 4)).nq, 0);
    // extra years 0: control 5 is HQ + NQ - 0.0083 HQ NQ
    Shift s = hearing_shift(shift_input(95, 20, 10, 4, 50));
    EXPECT_NEAR(s.combined, s.hq + s.nq - 0.0083 * s.hq * s.nq, 1e-9);
    EXPECT_NEAR(s.h_prime, s.hq + s.nq - s.hq * s.nq / 120, 1e-9);
}

TEST(DailyDose, OshaAndNiosh) {
    float l[PERIODS] = {}, t[PERIODS] = {};
    // OSHA: 4 h at 95 + 4 h at 90 dB(A), Lc 90, q 5: dose 1.5, TWA 92.92 dB, 5.33 h permitted
    l[0] = 95, t[0] = 4, l[1] = 90, t[1] = 4;
    Dose d = daily_dose(l, t, 90, 5);
    EXPECT_NEAR(d.dose, 1.5, 0.001);
    EXPECT_NEAR(d.twa, 92.92, 0.005);
    EXPECT_NEAR(d.time_at_twa, 5.33, 0.005);
    EXPECT_NEAR(d.lex_8h, 10 * std::log10((4 * std::pow(10, 9.5) + 4e9) / 8), 1e-9);
    // NIOSH: 2 h at 94 + 6 h at 82 dB(A), Lc 85, q 3: dose 2.375
    float l2[PERIODS] = {94, 82}, t2[PERIODS] = {2, 6};
    EXPECT_NEAR(daily_dose(l2, t2, 85, 3).dose, 2.375, 0.001);
    // one period of 8 h at 90, q 5, Lc 90: TWA 90, dose 1, 8 h
    float l3[PERIODS] = {90}, t3[PERIODS] = {8};
    Dose d3 = daily_dose(l3, t3, 90, 5);
    EXPECT_NEAR(d3.twa, 90, 1e-9);
    EXPECT_NEAR(d3.dose, 1, 1e-9);
    EXPECT_NEAR(d3.time_at_twa, 8, 1e-9);
    // a period below 90 dB(A) counts for the energy but not for D' with q = 5 only
    float l4[PERIODS] = {89.9f}, t4[PERIODS] = {8};
    Dose q5 = daily_dose(l4, t4, 90, 5);
    EXPECT_TRUE(std::isnan(q5.twa));
    EXPECT_TRUE(std::isnan(q5.dose));
    EXPECT_NEAR(q5.lex_8h, 89.9, 1e-4);
    EXPECT_FALSE(std::isnan(daily_dose(l4, t4, 90, 3).twa));
    // more than 8 h: the permitted times use the total duration
    float l5[PERIODS] = {90}, t5[PERIODS] = {10};
    EXPECT_NEAR(daily_dose(l5, t5, 90, 5).time_at_average, 10, 1e-9);
    // no duration at all: no level
    float l6[PERIODS] = {90}, t6[PERIODS] = {};
    Dose none = daily_dose(l6, t6, 90, 5);
    EXPECT_TRUE(std::isnan(none.leq));
    EXPECT_TRUE(std::isnan(none.lex_8h));
}

TEST(EventLaws, ImpactAndImpulse) {
    double d = 0;
    ASSERT_TRUE(solve_dose(IMPACT, 1, 1, 177.6387, d));
    EXPECT_NEAR(d, 1, 1e-9);
    double l1 = 0, l2 = 0;
    ASSERT_TRUE(solve_level(IMPACT, 100, 1, 1, l1));
    ASSERT_TRUE(solve_level(IMPACT, 200, 1, 1, l2));
    EXPECT_NEAR(l1 - l2, 3.0, 0.001);  // doubling N lowers the level by 3 dB
    // the two impulse segments meet at 144.15 dB, where N B / D = 100000
    Segment lo = segment_of_level(IMPULSE, 144.15), hi = segment_of_level(IMPULSE, 144.16);
    EXPECT_NEAR(std::pow(10, (lo.k - 144.15) / lo.s), 100000, 100);
    EXPECT_NEAR(std::pow(10, (hi.k - 144.15) / hi.s), 100000, 100);
    EXPECT_EQ(segment_of_ratio(IMPULSE, 99999).k, 175.2128);
    EXPECT_EQ(segment_of_ratio(IMPULSE, 100000).k, 227.1978);
    int n = 0;
    // D 10^((K - L)/S) / B = 2.9 is cut to 2
    ASSERT_TRUE(solve_count(IMPACT, 1, 2.9, 177.6387, n));
    EXPECT_EQ(n, 2);
    double b = 0;
    ASSERT_TRUE(solve_per_event(IMPACT, 4, 2, 177.6387, b));
    EXPECT_NEAR(b, 0.5, 1e-9);
    // what has no value is refused
    EXPECT_FALSE(solve_count(IMPACT, 0, 1, 100, n));
    EXPECT_FALSE(solve_per_event(IMPULSE, 0, 1, 100, b));
    EXPECT_FALSE(solve_level(IMPACT, 1, 1, 0, l1));
    EXPECT_FALSE(solve_level(IMPACT, 0, 1, 1, l1));
    EXPECT_FALSE(solve_count(IMPACT, 1e-30, 1e10, 100, n));  // beyond the integer range
}

// ---- ear scales ---------------------------------------------------------------------------

using namespace ear_core;

TEST(EarScales, BasilarAndCriticalBands) {
    EXPECT_NEAR(basilar_frequency(0), 165.4 * (std::pow(10, 2.1) - 0.88), 1e-6);
    EXPECT_NEAR(basilar_frequency(0), 20677, 1);
    EXPECT_NEAR(basilar_frequency(17.5), 1710, 1);
    EXPECT_NEAR(basilar_frequency(35), 19.848, 1e-6);
    EXPECT_EQ(critical_band_row(0.3), 0);
    EXPECT_EQ(critical_band_row(7.8), 14);
    EXPECT_EQ(critical_band_table[14][1], 840);
    EXPECT_EQ(critical_band_table[14][4], 150);
    EXPECT_EQ(critical_band_row(30), 47);
    EXPECT_EQ(critical_band_table[47][1], 15500);
    for (int r = 0; r < CRITICAL_BANDS; ++r) {
        EXPECT_FLOAT_EQ(critical_band_table[r][0], 0.5f * (r + 1));
        EXPECT_FLOAT_EQ(critical_band_table[r][4], critical_band_table[r][3] - critical_band_table[r][2]);
    }
}

TEST(EarScales, SonesAndPhons) {
    EXPECT_NEAR(phons_from_sones(1), 40, 1e-12);
    EXPECT_NEAR(phons_from_sones(2), 50, 0.01);
    EXPECT_NEAR(sones_from_phons(50), 2, 1e-12);
    EXPECT_NEAR(sones_from_phons(30), 0.439, 0.0005);
    EXPECT_STREQ(estimate_mark(30), "Poor Estimate");
    EXPECT_STREQ(estimate_mark(40), " ");
    EXPECT_STREQ(estimate_mark(100.5), "Poor Estimate");
    EXPECT_TRUE(std::isnan(sones_from_phons(0)));
}

TEST(EarScales, Iso226Contours) {
    EXPECT_NEAR(hearing_threshold(1000), 2.4, 1e-6);
    EXPECT_NEAR(hearing_threshold(4000), -5.4, 1e-5);
    EXPECT_NEAR(hearing_threshold(16), 86, 1e-5);
    EXPECT_NEAR(phons_to_spl(1000, 40), 40.0, 0.05);
    EXPECT_NEAR(spl_to_phons(1000, 40), 40.0, 0.05);
    EXPECT_NEAR(phons_to_spl(100, 60), 78.65, 0.05);  // ISO 226:2003, 60 phon at 100 Hz
    EXPECT_NEAR(spl_to_phons(100, 78.65), 60, 0.05);
    // a tone at its threshold: 40 lg 0.005135 + 94
    EXPECT_NEAR(spl_to_phons(1000, 2.4), 40 * std::log10(0.005135) + 94, 1e-6);
    EXPECT_NEAR(spl_to_phons(1000, 2.4), 2.4, 0.05);
    // extrapolated beyond the table's ends
    auto line = [](double f, double f1, double v1, double f2, double v2) {
        return v1 + (v2 - v1) * (std::log10(f) - std::log10(f1)) / (std::log10(f2) - std::log10(f1));
    };
    EXPECT_NEAR(contour_at(0.8).tf, line(0.8, 1, 129, 1.25, 127), 1e-4);
    EXPECT_NEAR(contour_at(16000).tf, line(16000, 10000, 13.9, 12500, 12.3), 1e-4);
    // a loudness level far below 0 phons has no sound pressure level
    EXPECT_TRUE(std::isnan(phons_to_spl(4000, -100)));
}

TEST(Loudness, ExchangeFiles) {
    float o[10], t[SPECTRUM_BANDS];
    for (float& x : o) x = 60;
    thirds_from_octaves(o, t);
    for (float x : t) EXPECT_NEAR(x, 55.2, 1e-5);
    std::string iso = iso532_input(t);
    EXPECT_EQ(iso.rfind("# 28 third octave levels from 25 Hz to 12500 Hz\n# Only the numbers", 0), 0u);
    EXPECT_NE(iso.find("\n   25.0\t:  55.2\n"), std::string::npos);
    EXPECT_NE(iso.find("\n12500.0\t:  55.2\n"), std::string::npos);
    EXPECT_EQ(iso.find("16000"), std::string::npos);
    std::string script = binaural_spectrum_script(t);
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 2 * 30 + 1);
    EXPECT_EQ(script.substr(0, 10), "o\n   55.2\n");
    ToneBand one;
    one.tones = 1;
    one.tone_freq[0] = 1000;
    one.tone_level[0] = 40;
    EXPECT_EQ(binaural_tone_script(one), "m\ni\n1\n 1000.0\n   40.0\ne\nm\ni\n1\n 1000.0\n   40.0\ne\nf\n");
    ToneBand band;
    band.bands = 1;
    band.band_low[0] = 500;
    band.band_high[0] = 25000;  // sent as 18000.0
    band.band_level[0] = 30;
    EXPECT_EQ(binaural_tone_script(band),
              "m\ni\n0\nw\n1\n  500.0\n18000.0\n   30.0\ne\nm\ni\n0\nw\n1\n  500.0\n18000.0\n   30.0\ne\nf\n");
    ToneBand many;
    many.tones = 12;  // taken as 10
    EXPECT_EQ(binaural_tone_script(many).substr(0, 7), "m\ni\n10\n");
    double s = 0, p = 0;
    EXPECT_TRUE(parse_binaural_output("------\nloudness       =     1.000 sones\nloudness level =    40.0   phons\n", s, p));
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(p, 40.0);
    EXPECT_FALSE(parse_binaural_output("garbage\n", s, p));
    EXPECT_FALSE(parse_binaural_output("loudness = x\n", s, p));
    EXPECT_FALSE(parse_binaural_output(std::string(300, '-') + "=1\n=2\n", s, p));
    EXPECT_TRUE(parse_iso532_output("head\nhead\nfree field;83.3;103.8\n", s, p));
    EXPECT_DOUBLE_EQ(s, 83.3);
    EXPECT_DOUBLE_EQ(p, 103.8);
    EXPECT_FALSE(parse_iso532_output("head\nhead\n", s, p));
    EXPECT_FALSE(parse_iso532_output("", s, p));
}

TEST(Loudness, Method1975) {
    float o[10];
    for (float& x : o) x = 0;
    o[6] = 40;
    Loudness1975 l = loudness_1975(o);
    EXPECT_NEAR(l.total, 1.44, 1e-6);
    float t[SPECTRUM_BANDS];
    for (float& x : t) x = 60;
    octaves_from_thirds(t, o);
    EXPECT_EQ(o[0], -200);
    EXPECT_NEAR(o[5], 60 + 10 * std::log10(3.0), 1e-4);
    o[6] = 200;  // far beyond the index table
    EXPECT_TRUE(loudness_1975(o).saturated);
}
