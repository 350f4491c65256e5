// Noise rating curves, band loudness, speech, room and community criteria against
// hand calculations and the standards the tables come from.
#include "app/fundamentals/core/criteria_core.h"
#include "app/fundamentals/core/stevens_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace criteria_core;

namespace {

struct Oct {
    float v[N_OCT];
    explicit Oct(float level = 0) {
        for (float& x : v) x = level;
    }
};

// IEC 61672-1 Annex E A-weighting at frequency f.
double a_weight(double f) {
    const double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
    auto a = [&](double x) {
        double x2 = x * x;
        return 20 * std::log10(f4 * f4 * x2 * x2 /
                               ((x2 + f1 * f1) * std::sqrt(x2 + f2 * f2) * std::sqrt(x2 + f3 * f3) * (x2 + f4 * f4)));
    };
    return a(f) - a(1000);
}

}  // namespace

TEST(CriteriaInput, OctaveEntriesInDbaBecomeLinear) {
    float e[N_OCT];
    for (float& x : e) x = 40;
    Spectrum s;
    octave_input(e, false, s);
    EXPECT_FLOAT_EQ(s.dba[0], 40);
    EXPECT_NEAR(s.oct[0], 96.7, 1e-4);  // 40 + 56.7
    EXPECT_NEAR(s.oct[9], 41.1, 1e-4);  // 40 + 1.1
    EXPECT_NEAR(s.dba_total, 50.0, 1e-6);
    octave_input(e, true, s);  // linear entries are A-weighted for the dBA column
    EXPECT_NEAR(s.dba[0], 40 - 56.7, 1e-4);
    EXPECT_NEAR(s.oct[5], 40, 1e-4);
    EXPECT_NEAR(s.lin_total, 50.0, 1e-5);
}

TEST(CriteriaInput, ThirdOctaveSumsAgainstIec61672) {
    float e[N_THIRD];
    for (float& x : e) x = 60;
    Spectrum s;
    third_input(e, true, s);
    for (int k = 0; k < N_OCT; ++k) {
        EXPECT_NEAR(s.oct[k], 60 + 10 * std::log10(3.0), 1e-4) << k;
        double energy = 0;
        for (int i = 3 * k; i < 3 * k + 3; ++i) {
            double f = 1000 * std::pow(10.0, (i - 19) / 10.0);  // exact base-ten centre
            energy += std::pow(10.0, (60 + a_weight(f)) / 10);
        }
        EXPECT_NEAR(s.dba[k], 10 * std::log10(energy), 0.05) << k;
    }
    EXPECT_NEAR(s.lin_total, 60 + 10 * std::log10(30.0), 1e-4);
    EXPECT_NEAR(s.third_lin[0], 60, 1e-4);
    EXPECT_NEAR(s.third_dba[19], 60, 1e-4);  // 1 kHz
}

TEST(CriteriaRatings, NcCurveItselfRatesItsNumberAtTheHighestBand) {
    Oct o;
    for (int i = 0; i < 8; ++i) o.v[i + 2] = nc_curves[3][i];  // NC-30
    Rating r = rate_nc(o.v);
    EXPECT_FLOAT_EQ(r.value, 30);
    EXPECT_EQ(r.text, "8 kHz");
    // ANSI S12.2 NC-30 as published: 57, 48, 41, 35, 31, 29, 28, 27 dB
    const float nc30[8] = {57, 48, 41, 35, 31, 29, 28, 27};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(nc_curves[3][i], nc30[i]);
}

TEST(CriteriaRatings, NcOutsideItsCurves) {
    Oct o;
    o.v[2] = 80 + 3;  // 63 Hz 3 dB above NC-65
    Rating r = rate_nc(o.v);
    EXPECT_NEAR(r.value, 70, 1e-4);
    EXPECT_EQ(r.text, "O");
    o.v[2] = 47 - 4;  // 4 dB below NC-15
    r = rate_nc(o.v);
    EXPECT_NEAR(r.value, 10, 1e-4);
    EXPECT_EQ(r.text, "O");
    // Below NC-15 each band extends its curves' own spacing: at 500 Hz NC-15 and NC-20 are
    // 22 and 26 dB (5 NC per 4 dB), so 500 Hz alone at 18 dB rates 15 - 4 x 5/4 = NC 10; at
    // 1 kHz (17 and 22 dB, 5 NC per 5 dB) 13 dB alone rates 15 - 4 = NC 11.
    const struct {
        int band;  // octave index, 500 Hz = 5
        float level, nc;
    } below[] = {{5, 18, 10}, {6, 13, 11}};
    for (const auto& c : below) {
        Oct q;
        q.v[c.band] = c.level;
        r = rate_nc(q.v);
        EXPECT_NEAR(r.value, c.nc, 1e-4) << c.band;
        EXPECT_EQ(r.text, "O");
    }
}

TEST(CriteriaRatings, TiesNameTheHighestBandForNcAndTheLowestForNrAndRnc) {
    Oct o;
    o.v[2] = nc_curves[5][0];  // NC-40 at 63 Hz and at 1 kHz
    o.v[6] = nc_curves[5][4];
    EXPECT_EQ(rate_nc(o.v).text, "1 kHz");
    Oct n;
    n.v[3] = nr_level(8, 2);  // NR-40 at 125 Hz, and the same rating at 1 kHz (a = 0, b = 1)
    n.v[6] = (n.v[3] - nr_curve_a[2]) / nr_curve_b[2];
    Rating r = rate_nr(n.v);
    EXPECT_NEAR(r.value, 40, 1e-4);
    EXPECT_EQ(r.text, "125 Hz");
    Oct q;
    q.v[4] = rnc_curves[4][4];  // RNC-30 at 250 Hz and at 4 kHz
    q.v[8] = rnc_curves[4][8];
    r = rate_rnc(q.v, 0, 0, 0);
    EXPECT_NEAR(r.value, 30, 1e-4);
    EXPECT_EQ(r.text, "250 Hz");
}

TEST(CriteriaRatings, NrCurvesOfIsoR1996) {
    // NR-50 as published: 89.5 (31.5 Hz, with a = 55.5), 75.0, 65.5, 58.5, 53.5, 50, 47.3, 45.2, 43.5 dB
    const float nr50[9] = {89.55f, 75.0f, 65.5f, 58.5f, 53.5f, 50.0f, 47.25f, 45.15f, 43.5f};
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(nr_level(10, j), nr50[j], 0.01) << j;
    Oct o;
    for (int j = 0; j < 9; ++j) o.v[j + 1] = nr_level(10, j);
    EXPECT_NEAR(rate_nr(o.v).value, 50, 1e-3);
    EXPECT_EQ(rate_nr(Oct(-20).v).text, "O");  // no band above NR 0 sets a band
}

TEST(CriteriaRatings, NcbRoundingAndTexts) {
    Oct o(0);
    for (int k = 5; k <= 8; ++k) o.v[k] = 9.49f;
    EXPECT_EQ(rate_ncb(o.v).text, "O");
    for (int k = 5; k <= 8; ++k) o.v[k] = 9.5f;
    EXPECT_NE(rate_ncb(o.v).text, "O");
    // A spectrum on NCB-40 is neutral.
    Oct c;
    for (int k = 0; k < N_OCT; ++k) c.v[k] = ncb_curves[30][k];
    c.v[0] = c.v[1] = 60;  // no vibration
    c.v[2] = 60;
    Rating r = rate_ncb(c.v);
    EXPECT_NEAR(r.value, (45 + 42 + 38 + 35) / 4.0, 1e-4);
    EXPECT_EQ(r.text, "N");
    // Hiss: 8 kHz above NCB-m
    c.v[9] += 10;
    EXPECT_EQ(rate_ncb(c.v).text, "H ");
    // A low band above NCB-65 counts 0; m falls below 10 and the hiss test is skipped.
    Oct low = c;
    low.v[3] = low.v[4] = low.v[5] = 90;
    EXPECT_EQ(rate_ncb(low.v).text, "R ");
}

TEST(CriteriaRatings, RcRoundingAndCombinedTexts) {
    Oct o(20);
    o.v[5] = o.v[6] = o.v[7] = 50.49f;
    EXPECT_NE(rate_rc(o.v).text, "O");
    o.v[5] = o.v[6] = o.v[7] = 50.5f;
    EXPECT_EQ(rate_rc(o.v).text, "O");
    Oct t(0);
    t.v[5] = t.v[6] = t.v[7] = 30;  // RC 30, reference 55 dB at 63 Hz, 25 dB at 2 kHz
    t.v[2] = 70;                    // above 69 dB and 5 dB over the reference
    t.v[7] = 33;                    // 3 dB over the line at 2 kHz: RC becomes 31
    Rating r = rate_rc(t.v);
    EXPECT_NEAR(r.value, 31, 1e-4);
    EXPECT_EQ(r.text, "R H RV");
    EXPECT_EQ(rate_rc(Oct(0).v).text, "O");
}

TEST(CriteriaRatings, RncRumblyAndAboveFifty) {
    Oct quiet(10);
    quiet.v[0] = 70;  // at or below 75 dB: inaudible, ignored
    Rating r = rate_rnc(quiet.v, 0, 0, 0);
    EXPECT_LT(r.value, 41);
    quiet.v[0] = 78;
    r = rate_rnc(quiet.v, 0, 0, 0);
    EXPECT_NEAR(r.value, 10 + 5 * 6 + 5 * (78 - 77.5) / (80 - 77.5), 1e-4);
    EXPECT_EQ(r.text, "NA: rumbly");
    Oct q2(10);
    q2.v[1] = 80;
    EXPECT_EQ(rate_rnc(q2.v, 0, 0, 0).text, "NA: >50");
    // The corrections change the RNC rating only.
    Oct c(30);
    float before = rate_rnc(c.v, 0, 0, 0).value;
    EXPECT_GT(rate_rnc(c.v, 0, 0, 35).value, before);
}

TEST(StevensLoudness, OneBandAt1kHz) {
    Oct o(0);
    o.v[6] = 40;
    OctaveLoudness l;
    octave_loudness(o.v, l);
    EXPECT_NEAR(l.sones[6], 1.44, 1e-5);
    EXPECT_EQ(l.sones[5], 0);
    EXPECT_NEAR(l.total, 1.44, 1e-5);
    EXPECT_NEAR(l.level, 45.3, 0.05);
    EXPECT_FALSE(l.saturated);
    EXPECT_STREQ(stevens_core::phon_range_mark(l.level), " ");
}

TEST(StevensLoudness, SaturationAndLowTotals) {
    using namespace stevens_core;
    EXPECT_NEAR(band_loudness(120, 30).sones, 298, 1e-9);
    EXPECT_FALSE(band_loudness(120, 30).saturated);
    EXPECT_TRUE(band_loudness(121, 30).saturated);
    EXPECT_STREQ(saturation_mark(true), "G298");
    // 40 (0 + 0.00005)^0.35: about 1.25 phons, outside 40 to 100.
    EXPECT_NEAR(phons_of_sones(0), 40 * std::pow(0.00005, 0.35), 1e-9);
    EXPECT_NEAR(phons_of_sones(0), 1.25, 0.01);
    EXPECT_STREQ(phon_range_mark(phons_of_sones(0)), "P.E.");
    EXPECT_NEAR(phons_of_sones_third(0), phons_of_sones(0), 1e-12);
    EXPECT_NEAR(phons_of_sones(1), 40, 1e-12);
    EXPECT_NEAR(phons_of_sones(0.5), 31.4, 0.05);
    EXPECT_NEAR(phons_of_sones_third(2), 50, 1e-9);
    // the two routes agree from 1 sone up within the rounding of 33.22
    EXPECT_NEAR(phons_of_sones(64), phons_of_sones_third(64), 0.01);
    // Equivalent levels meet at the limit T = 10 + 7 (30 - n).
    EXPECT_NEAR(equivalent_level(10 + 7 * 9, 21), 1.2 * 73 + 2.4 * 21 - 74, 1e-9);
    float silent[N_THIRD] = {};
    ThirdLoudness t = third_loudness(silent);
    EXPECT_EQ(t.total, 0);
    EXPECT_NEAR(t.level, phons_of_sones(0), 1e-12);
}

TEST(Speech, DistancesAndEfforts) {
    Speech s = speech(50, 3);
    EXPECT_NEAR(s.normal, 2.51, 0.005);
    EXPECT_NEAR(s.raised, 5.62, 0.005);
    EXPECT_NEAR(s.very_loud, 10.0, 1e-9);
    EXPECT_NEAR(s.shout, 19.95, 0.005);
    EXPECT_STREQ(s.effort, "RAISED");
    EXPECT_STREQ(s.induced1, "RAISED");  // 3 dB
    EXPECT_STREQ(s.induced2, "RAISED");  // 5 dB
    EXPECT_STREQ(speech(50, 25).effort, "NOT possible to communicate");
    EXPECT_STREQ(speech(60, 1).induced1, "VERY LOUD");  // 6 dB
    EXPECT_STREQ(speech(60, 1).induced2, "VERY LOUD");  // 10 dB
    EXPECT_STREQ(speech(39.9, 1).induced1, "NORMAL");
    EXPECT_STREQ(speech(39.9, 1).induced2, "NORMAL");
    EXPECT_STREQ(speech(64, 1).induced2, "SHOUT");  // 12 dB
}

TEST(RoomCriteria, ReverberationTimes) {
    EXPECT_NEAR(room_criteria(0, 3000).upper, 0.96, 0.005);
    EXPECT_NEAR(room_criteria(10, 4000).upper, 1.47, 0.005);
    Room r = room_criteria(7, 100);
    EXPECT_NEAR(r.lower, 0.66, 1e-9);
    EXPECT_NEAR(r.upper, 0.72, 1e-9);
    EXPECT_TRUE(r.show_volume);
    EXPECT_EQ(room_criteria(19, 100).design_level, 25);
    EXPECT_FALSE(room_criteria(2, 100).show_upper);
    EXPECT_NEAR(reverberation_t(50000), 1.4, 1e-9);
    EXPECT_NEAR(reverberation_t(300 * 166), 1.4, 1e-9);  // the two ends meet
    EXPECT_EQ(room_criteria(21, 100).design_level, 0);
}

TEST(Community, ReactionClasses) {
    Community c = community(50, 46, 0, 0, 0);
    EXPECT_NEAR(c.e, 10, 1e-9);
    EXPECT_STREQ(c.reaction_class, "Little");
    EXPECT_FALSE(c.above_background);
    EXPECT_STREQ(community(65.1, 40, 0, 0, 0).reaction_class, "Extreme");
    // night (-10) and tonal (-5) corrections raise the corrected level
    EXPECT_NEAR(community(45, 30, 0, -10, -5).corrected, 60, 1e-9);
    EXPECT_TRUE(community(45, 30, 0, 0, 0).above_background);
    EXPECT_STREQ(community(45, 30, 10, 0, 0).reaction_class, "Marginal");
}

// ---- noise descriptors --------------------------------------------------------------------

#include "app/fundamentals/core/descriptors_core.h"

TEST(Descriptors, ExposureOfOnePeriod) {
    using namespace descriptors_core;
    float l[PERIODS] = {}, t[PERIODS] = {};
    for (float& x : l) x = 120;  // periods without duration have no effect
    l[0] = 85;
    t[0] = 8;
    Exposure e = exposure(l, t);
    EXPECT_NEAR(e.laeq, 85, 1e-9);
    EXPECT_NEAR(e.lex8h, 85, 1e-9);
    EXPECT_NEAR(e.ea, 1.012, 0.0005);   // (20 uPa)2 10^8.5 8 h
    EXPECT_NEAR(e.lae, 129.6, 0.05);    // 85 + 10 lg 28800
    t[0] = 4;
    e = exposure(l, t);
    EXPECT_NEAR(e.laeq, 85, 1e-9);
    EXPECT_NEAR(e.lex8h, 81.99, 0.005);
    t[0] = 0;
    e = exposure(l, t);
    EXPECT_TRUE(std::isnan(e.laeq));
    EXPECT_TRUE(std::isnan(e.lex8h));
    EXPECT_TRUE(std::isnan(e.ea));
    EXPECT_TRUE(std::isnan(e.lae));
}

TEST(Descriptors, DayNightLevels) {
    using namespace descriptors_core;
    float h[HOURS];
    for (float& x : h) x = 50;
    // 9 night hours +10 dB: 10 lg((15 + 90)/24) = 6.41 dB over the level
    EXPECT_NEAR(ldn(h), 56.41, 0.005);
    // three evening hours +5 dB (weight 10^0.5): 10 lg((12 + 9.487 + 90)/24) = 6.67 dB
    EXPECT_NEAR(lden(h), 56.67, 0.005);
}

TEST(Descriptors, ImpactPrivacyAndAirflow) {
    using namespace descriptors_core;
    float p[RANGES] = {};
    p[5] = 100;
    Impact i = impact(p);
    EXPECT_NEAR(i.weighted, 32, 1e-4);
    EXPECT_NEAR(i.index, 0.32, 1e-6);
    p[5] = 0;
    EXPECT_TRUE(std::isnan(impact(p).index));
    float tl[PRIVACY_BANDS];
    for (float& x : tl) x = 40;
    EXPECT_NEAR(privacy_q(tl, 30), 70, 1e-9);
    EXPECT_STREQ(privacy_class(70), "Ranging between intelligible and unintelligible");
    EXPECT_STREQ(privacy_class(69.9), "Intelligible");
    EXPECT_STREQ(privacy_class(90), "Inaudible");
    // 27.3 (40/2500)^1.53 1.84e-5 / 1e-10 Pa s/m2
    Airflow a = airflow(40, 2500, 1e-5, 0.05, 1.84e-5);
    EXPECT_NEAR(a.resistivity, 8980, 10);
    EXPECT_NEAR(a.resistance, a.resistivity * 0.05, 1e-6);
    EXPECT_TRUE(std::isnan(airflow(40, 0, 1e-5, 0.05, 1.84e-5).resistivity));
    EXPECT_TRUE(std::isnan(airflow(40, 2500, 0, 0.05, 1.84e-5).resistance));
}
