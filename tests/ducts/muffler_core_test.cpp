// Calculator 53's numeric core against published tables and hand calculations.
#include "app/ducts/core/muffler_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace muffler_core;

namespace {

double lg(double x) { return std::log10(x); }

// -10 lg of the mean transmission of the values given.
double mean_loss(std::initializer_list<double> v) {
    double s = 0;
    for (double x : v)
        s += std::pow(10.0, -x / 10);
    return -10 * lg(s / v.size());
}

} // namespace

// ---- element terms ---------------------------------------------------------------------------

TEST(MufflerElements, ExitLossFollowsAshraesEndReflectionTable) {
    // 0.15 m duct at 125 Hz: 14 dB ending in free space, 13 dB flush with a wall.
    EXPECT_FLOAT_EQ(exit_atten(125, 0.15f, true), 14);
    EXPECT_FLOAT_EQ(exit_atten(125, 0.15f, false), 13);
    // Every tabulated entry lies within 2 dB of the end-reflection fit
    // 10 lg[1 + (a1 c / (pi f D))^1.88], a1 = 1 in free space, 0.7 flush, wherever the fit
    // exceeds 1 dB.
    const float D[] = {0.0375f, 0.075f, 0.15f, 0.2f, 0.25f, 0.3f, 0.4f, 0.51f, 0.61f,
                       0.71f,   0.81f,  0.91f, 1.22f, 1.83f, 3.66f, 7.32f, 14.64f};
    const float F[] = {31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000};
    for (bool free : {true, false})
        for (float d : D)
            for (float f : F) {
                double a1 = free ? 1.0 : 0.7;
                double fit = 10 * lg(1 + std::pow(a1 * 343 / (M_PI * f * d), 1.88));
                if (fit > 1) {
                    EXPECT_NEAR(exit_atten(f, d, free), fit, 2.0) << d << " m, " << f << " Hz, free " << free;
                }
            }
}

TEST(MufflerElements, ExitLossBetweenRowsAndBeyondTheTable) {
    // D = 0.25 m at 750 Hz: between 500 Hz (2 dB) and 1 kHz (1 dB) of row 0.25.
    EXPECT_NEAR(exit_atten(750, 0.25f, true), 1.5, 1e-5);
    // D = 0.35 m at 500 Hz: halfway between rows 0.3 (2 dB) and 0.4 (1 dB).
    EXPECT_NEAR(exit_atten(500, 0.35f, true), 1.5, 1e-5);
    // 20 m: the line through 7.32 m (1 dB) and 14.64 m (0 dB) goes negative, clipped at 0.
    EXPECT_EQ(exit_atten(31.5f, 20, true), 0);
    // Below 0.0375 m the line through the two first rows is extended: 37 + 6 = 43 dB at 0.
    EXPECT_NEAR(exit_atten(31.5f, 0.0f, true), 43, 1e-4);
}

TEST(MufflerElements, ElbowStepsFollowAshrae) {
    // w = 0.3 m at 1 kHz: f w = 11.8 kHz in, the 7.5 - 15 column.
    const float c = 342.9f;
    EXPECT_EQ(bend_atten(1000, c, 0.3f, false, 1, 1), 11); // lined, no vanes
    EXPECT_EQ(bend_atten(1000, c, 0.3f, false, 1, 0), 8);  // unlined
    EXPECT_EQ(bend_atten(1000, c, 0.3f, false, 2, 1), 7);  // vanes, lined
    EXPECT_EQ(bend_atten(1000, c, 0.3f, false, 2, 0), 6);  // vanes, unlined
    EXPECT_EQ(bend_atten(1000, c, 0.3f, true, 1, 1), 3);   // round
    // x exactly 0.14 takes the second column; just below, the first.
    EXPECT_EQ(bend_atten(1, 1, 0.14f, false, 1, 1), 1);
    EXPECT_EQ(bend_atten(1, 1, 0.1399f, false, 1, 1), 0);
    // Far above: 10, 3, 7, 4 and 3 dB.
    EXPECT_EQ(bend_atten(20000, c, 1, false, 1, 1), 10);
    EXPECT_EQ(bend_atten(20000, c, 1, false, 1, 0), 3);
    EXPECT_EQ(bend_atten(20000, c, 1, false, 2, 1), 7);
    EXPECT_EQ(bend_atten(20000, c, 1, false, 2, 0), 4);
    EXPECT_EQ(bend_atten(20000, c, 1, true, 2, 0), 3);
}

TEST(MufflerElements, UnlinedDuctRowsAreAshraesDecibelsPerFoot) {
    // ASHRAE: 6 x 6 in duct, 63 Hz, 0.30 dB/ft = 0.98 dB/m.
    EXPECT_NEAR(table_8_11_ashrae(63, 0.15f * 0.15f), 0.30 / 0.3048, 0.005);
    // 12 x 12 in at 500 Hz: 0.06 dB/ft; 48 x 48 in at 250 Hz: 0.07 dB/ft.
    EXPECT_NEAR(table_8_11_ashrae(500, 0.305f * 0.305f), 0.06 / 0.3048, 0.005);
    EXPECT_NEAR(table_8_11_ashrae(250, 1.22f * 1.22f), 0.07 / 0.3048, 0.005);
    // Round duct up to 7 in: 0.10 dB/ft at 1 kHz and above.
    EXPECT_NEAR(table_8_12_ashrae(2000, 3.14159f * 0.15f * 0.15f / 4), 0.10 / 0.3048, 0.005);
}

TEST(MufflerElements, UnlinedDuctTableRowsAndInterpolation) {
    // A square duct of exactly 0.305 m returns the 0.305 row.
    const float S = 0.305f * 0.305f;
    const float ashrae[5] = {1.15f, 0.66f, 0.33f, 0.2f, 0.2f};
    const float vdi[5] = {0.6f, 0.6f, 0.45f, 0.3f, 0.2f};
    const float f[5] = {63, 125, 250, 500, 1000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(table_8_11_ashrae(f[i], S), ashrae[i], 1e-4) << f[i];
        EXPECT_NEAR(table_8_11_vdi2081(f[i], S), vdi[i], 1e-4) << f[i];
    }
    // Halfway in area between the 0.305 and 0.61 rows: the mean of the two rows.
    float mid = (0.305f * 0.305f + 0.61f * 0.61f) / 2;
    EXPECT_NEAR(table_8_11_ashrae(63, mid), (1.15 + 0.82) / 2, 1e-4);
    // Beyond the last row the last row; below the first the first.
    EXPECT_NEAR(table_8_11_vdi2081(63, 9), 0.3, 1e-6);
    EXPECT_NEAR(table_8_11_ashrae(63, 0.001f), 0.98, 1e-6);
    // A circular duct of 2 m uses row 4; VDI row 3 at 500 Hz is 0.01.
    float round2 = 3.14159265f * 2 * 2 / 4;
    EXPECT_NEAR(table_8_12_ashrae(63, round2), 0.03, 1e-6);
    EXPECT_NEAR(table_8_12_vdi2081(500, round2), 0.05, 1e-6);
    EXPECT_NEAR(table_8_12_vdi2081(500, 3.14159265f * 0.5f * 0.5f / 4), 0.01, 1e-6);
    // Column choice: 99 Hz is the 63 Hz column, 100 Hz the 125 Hz column.
    EXPECT_NEAR(table_8_12_ashrae(99, 0.01f), 0.1, 1e-6);
    EXPECT_NEAR(table_8_12_ashrae(800, 0.01f), 0.33, 1e-6);
}

TEST(MufflerElements, InletAttenuationInTheLogarithmOfX) {
    const float S = 1; // sqrt(S) = 1: x = f / c
    EXPECT_EQ(inlet_atten(0.1f, 1, S), 0);
    EXPECT_NEAR(inlet_atten(0.15f, 1, S), 2.5 * std::log(1.5) / std::log(2.0), 1e-5);
    EXPECT_NEAR(inlet_atten(0.2f, 1, S), 2.5, 1e-5);
    EXPECT_NEAR(inlet_atten(0.4f, 1, S), 7, 1e-5);
    EXPECT_EQ(inlet_atten(1, 1, S), 10);
    EXPECT_EQ(inlet_atten(5, 1, S), 10);
    // 0.3 m square duct, c 342.9: 6.13, 7.29 and 8.05 dB at 400, 500 and 630 Hz; their
    // octave is the loss of the mean transmission, 7.09 dB, not an energy sum.
    const float s03 = 0.09f;
    float a = inlet_atten(400, 342.9f, s03), b = inlet_atten(500, 342.9f, s03), c = inlet_atten(630, 342.9f, s03);
    EXPECT_NEAR(a, 6.13, 0.005);
    EXPECT_NEAR(b, 7.29, 0.005);
    EXPECT_NEAR(c, 8.05, 0.005);
    EXPECT_NEAR(octave_of_three(a, b, c), 7.09, 0.005);
}

TEST(MufflerElements, ExpansionChamberChart) {
    const float c = 340;
    // Chamber a whole number of half wavelengths long: phase 0. Ratio 2, lining 4 dB: 5 - 4.
    EXPECT_NEAR(expansion_atten(340, c, 4, 2, 1), 1, 1e-5);
    EXPECT_NEAR(expansion_atten(170, c, 0, 2, 1), 0, 1e-5);
    // A quarter wavelength: phase 0.5. Ratio 2, no lining: 2.5 dB; ratio 0.5 is ratio 2.
    EXPECT_NEAR(expansion_atten(85, c, 0, 2, 1), 2.5, 1e-5);
    EXPECT_NEAR(expansion_atten(85, c, 0, 0.5f, 1), 2.5, 1e-5);
    // Ratio 2.5, phase 0.5, L = 0: halfway between 2.5 and 4.5.
    EXPECT_NEAR(expansion_atten(85, c, 0, 2.5f, 1), 3.5, 1e-5);
    // Phase 0.25 (an eighth of a wavelength), ratio 4, L = 2: 3.7 + (7.5 - 3.7) / 2 - 2.
    EXPECT_NEAR(expansion_atten(42.5f, c, 2, 4, 1), 3.7 + 1.9 - 2, 1e-5);
    // Ratio 1 gives no gain; ratio 12 extends the 6 to 9 segment; L = 20 extends 14 to 18.
    EXPECT_NEAR(expansion_atten(85, c, 7, 1, 1), 0, 1e-5);
    EXPECT_NEAR(expansion_atten(340, c, 0, 12, 1), 0, 1e-5);
    EXPECT_NEAR(expansion_atten(85, c, 0, 12, 1), 12.4 + (12.4 - 8.9) / 3 * 3, 1e-4);
    EXPECT_NEAR(expansion_atten(340, c, 20, 2, 1), 15.5 + 4.0 / 4 * 6 - 20, 1e-4);
}

TEST(MufflerElements, FlowResistivityAndTemperature) {
    // 20000 Pa s/m2 at 20 degrees C taken to 100 degrees C: 20000 (373/293)^0.5.
    EXPECT_NEAR(flow_resistivity_at(20000, 20, 100), 22566, 1);
    EXPECT_NEAR(flow_resistivity_at(20000, 20, 20), 20000, 1e-3);
}

TEST(MufflerElements, TermsAndTheSelectedTotal) {
    ElementInputs in;
    in.S = 0.09f;
    in.exit_diameter = 0.3385f;
    in.ratio = 2;
    in.chamber = 1;
    in.limit_lined = 5;
    in.limit_total = 100;
    for (int &i : in.include)
        i = 0;
    Terms none = terms_at(in, 500, 30);
    EXPECT_EQ(none.total, 0);
    // The lined value is limited before the expansion loss uses it.
    EXPECT_EQ(none.lined, 5);
    EXPECT_FLOAT_EQ(none.expansion, expansion_atten(500, in.c, 5, 2, 1));
    for (int &i : in.include)
        i = 1;
    Terms all = terms_at(in, 500, 30);
    EXPECT_NEAR(all.total, all.lined + all.inlet + all.exit + all.expansion + all.bend, 1e-4);
    in.limit_total = 8;
    EXPECT_EQ(terms_at(in, 500, 30).total, 8);
}

// ---- the library exchange -------------------------------------------------------------------

TEST(MufflerLiner, InputFileHasThirteenLinesWithTheDefaults) {
    LinerRunInput in;
    in.mach = 10 / 342.9f;
    in.c = 342.9f;
    in.rho = 1.206f;
    in.h = 0.3f;
    in.thickness = 0.1f;
    in.r1 = 10000;
    EXPECT_EQ(rduct_input_text(in), "3\n0.029163\n342.899994\n1.206000\n0.300000\n0.100000\n10000.000000\n"
                                    "100000000000000000000.000000\n0.000000\n100.000000\n0.000000\n0.000000\n"
                                    "1.414200\n");
}

TEST(MufflerLiner, RunsOfEachConfiguration) {
    LinerSetup s;
    s.height = 0.2f;
    s.width = 0.5f;
    struct Case {
        int config;
        bool height, width;
        float h_height, h_width;
    } cases[] = {{1, true, true, 0.2f, 0.5f},
                 {2, true, false, 0.2f, 0},
                 {3, false, true, 0, 0.5f},
                 {4, true, false, 0.4f, 0},
                 {5, false, true, 0, 1.0f}};
    for (const Case &c : cases) {
        s.config = c.config;
        LinerRuns r = liner_runs(s);
        EXPECT_EQ(r.height.used, c.height) << c.config;
        EXPECT_EQ(r.width.used, c.width) << c.config;
        if (c.height) {
            EXPECT_FLOAT_EQ(r.height.h, c.h_height);
            EXPECT_FLOAT_EQ(r.height.half, c.h_height / 2);
        }
        if (c.width) {
            EXPECT_FLOAT_EQ(r.width.h, c.h_width);
            EXPECT_FLOAT_EQ(r.width.half, c.h_width / 2);
        }
    }
    s.circular = true;
    s.config = 3;
    LinerRuns r = liner_runs(s);
    EXPECT_TRUE(r.height.used);
    EXPECT_FALSE(r.width.used);
    EXPECT_FLOAT_EQ(r.height.h, 0.2f);
}

TEST(MufflerLiner, OutputFileIsReadAsTriples) {
    std::string text;
    for (int i = 0; i < kPoints; ++i)
        text += "     0.1000E-01\n     0." + std::to_string(1000 + i) + "E+03\n    -0.2500E+00\n";
    LinerCurve c;
    ASSERT_TRUE(parse_rduct_output(text, c));
    EXPECT_FLOAT_EQ(c.eta[0], 0.01f);
    EXPECT_FLOAT_EQ(c.freq[340], 134.0f);
    EXPECT_FLOAT_EQ(c.atten[7], -0.25f);
    // One value short, or a word in place of a number: no result.
    EXPECT_FALSE(parse_rduct_output(text.substr(0, text.rfind("-0.25")), c));
    std::string bad = text;
    bad.replace(bad.find("0.1000E-01"), 10, "NaN       ");
    EXPECT_FALSE(parse_rduct_output(bad, c));
    bad = text;
    bad.replace(bad.find("0.1000E-01"), 10, "0.1000E-0x");
    EXPECT_FALSE(parse_rduct_output(bad, c));
}

// ---- bands, narrow band and the single frequency --------------------------------------------

TEST(MufflerLiner, InterpolationCoversTheLastIntervalAndClipsAtZero) {
    float x[kPoints], y[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        x[i] = 100.0f + i;
        y[i] = 2.0f * i;
    }
    // Between the last two points (the interval the search used to miss).
    EXPECT_FLOAT_EQ(interp_rudel_lined_atten(439.5f, x, y), 679);
    EXPECT_FLOAT_EQ(interp_rudel_lined_atten(440, x, y), 680);
    EXPECT_FLOAT_EQ(interp_rudel_lined_atten(450, x, y), 700);
    EXPECT_FLOAT_EQ(interp_rudel_lined_atten(150.25f, x, y), 100.5f);
    // Below the first point: the line through the first two, clipped at 0.
    EXPECT_FLOAT_EQ(interp_rudel_lined_atten(100.5f, x, y), 1);
    EXPECT_EQ(interp_rudel_lined_atten(50, x, y), 0);
}

namespace {

// A curve whose points lie at the band edges and centres: 10 dB everywhere, 20 dB at the
// upper edge of the 25 Hz band; h = 0.2 m, so eta = f h / c with c = 340.
LinerCurve fixture_curve() {
    LinerCurve c;
    // 24 Hz is inside the 25 Hz band (22 to 28 Hz), 28 Hz on its upper edge (still in it),
    // 22 Hz on its lower edge (not in it); nothing between 28 and 44 Hz.
    const float first[4] = {20, 22, 24, 28};
    for (int i = 0; i < 4; ++i)
        c.freq[i] = first[i];
    for (int i = 4; i < kPoints; ++i)
        c.freq[i] = 45.0f + 30.0f * (i - 4);
    for (int i = 0; i < kPoints; ++i) {
        c.eta[i] = c.freq[i] * 0.2f / 340;
        c.atten[i] = 10;
    }
    c.atten[3] = 20;
    return c;
}

} // namespace

TEST(MufflerLiner, BandsFromAFixtureByHand) {
    LinerSetup s;
    s.config = 2; // the height run only
    s.height = 0.2f;
    s.length = 0.5f; // a = 10 dB over h/2 = 0.1 m is 50 dB over 0.5 m
    LinerCurve c = fixture_curve();
    LinerResult r = combine_runs(s, &c, nullptr, 1000, 340);
    // Band 0 (22 < f <= 28): 24 Hz (50 dB) and 28 Hz (100 dB).
    EXPECT_NEAR(r.band[0], mean_loss({50, 100}), 1e-4);
    // Bands 1 and 2 (28 to 44 Hz) and 4 (57 to 71 Hz) hold no point: 0.
    EXPECT_EQ(r.band[1], 0);
    EXPECT_EQ(r.band[2], 0);
    EXPECT_EQ(r.band[4], 0);
    EXPECT_NEAR(r.band[3], 50, 1e-4);
    EXPECT_NEAR(r.band[5], 50, 1e-4);
    // The width pair holds zeros: 0 dB added.
    EXPECT_NEAR(r.band[20], 50, 1e-4);
    EXPECT_EQ(r.att_2[100], 0);
    // Control 34: eta > 2 first at f > 3400 Hz: the grid point 3405 Hz, half 1702.5.
    EXPECT_NEAR(r.half_limit, 3405.0 / 2, 0.05);
    // Single frequency: on the grid.
    EXPECT_NEAR(r.band[27], 50, 1e-4);
    // Running mean: at 1005 Hz the points from 711.4 to 1419.6 Hz, all 50 dB.
    EXPECT_NEAR(r.smooth_nb[36], 50, 1e-4);
}

// A long lining: 10 dB over h/2 = 0.1 m is 5000 dB over 50 m. The energy mean of equal
// values is that value, in the bands and in the running mean alike (their powers 10^-500
// used to vanish, which showed 0 dB, or to leave a sum too small to divide, "inf").
TEST(MufflerLiner, ThousandsOfDecibelsKeepTheirMean) {
    LinerSetup s;
    s.config = 2;
    s.height = 0.2f;
    s.length = 50;
    LinerCurve c = fixture_curve();
    LinerResult r = combine_runs(s, &c, nullptr, 1000, 340);
    EXPECT_NEAR(r.band[5], 5000, 0.01);
    EXPECT_NEAR(r.band[0], 5000 - 10 * std::log10(0.5), 0.01); // 5000 and 10000 dB
    for (int i = 4; i < kPoints; ++i) {
        ASSERT_TRUE(std::isfinite(r.smooth_nb[i])) << i;
        EXPECT_NEAR(r.smooth_nb[i], 5000, 0.01) << i;
    }
}

TEST(MufflerLiner, NoModeAboveEtaTwoShowsZero) {
    LinerSetup s;
    s.config = 2;
    s.height = 0.2f;
    LinerCurve c = fixture_curve();
    for (float &e : c.eta)
        e = 1;
    EXPECT_EQ(combine_runs(s, &c, nullptr, 1000, 340).half_limit, 0);
}

TEST(MufflerLiner, CircularDuctCountsItsRunTwice) {
    LinerSetup s;
    s.circular = true;
    s.height = 0.2f;
    s.length = 0.1f;
    LinerCurve c = fixture_curve();
    LinerResult r = combine_runs(s, &c, nullptr, 1000, 340);
    EXPECT_NEAR(r.band[5], 20, 1e-4);
    EXPECT_NEAR(r.band[27], 20, 1e-4);
    EXPECT_NEAR(r.total_nb[50], 20, 1e-4);
}

TEST(MufflerLiner, OneWallScalesByTheHeight) {
    // Configuration 4: the run is made with h = 2H, and a dB over h/2 = H is a L/H dB.
    LinerSetup s;
    s.config = 4;
    s.height = 0.1f;
    s.length = 0.5f;
    EXPECT_FLOAT_EQ(liner_runs(s).height.h, 0.2f);
    LinerCurve c = fixture_curve();
    LinerResult r = combine_runs(s, &c, nullptr, 1000, 340);
    EXPECT_NEAR(r.band[5], 50, 1e-4);
    // Control 34 follows the run's h = 0.2 m.
    EXPECT_NEAR(r.half_limit, 3405.0 / 2, 0.05);
}

TEST(MufflerLiner, SingleFrequencyBelowTheGridIsExtrapolatedAndClipped) {
    LinerSetup s;
    s.config = 2;
    s.height = 0.2f;
    s.length = 0.1f;
    LinerCurve c = fixture_curve();
    c.atten[0] = 2; // 2 dB at 20 Hz, 10 dB at 22 Hz over 0.1 m: 4 dB per Hz
    c.atten[1] = 10;
    LinerResult r = combine_runs(s, &c, nullptr, 19.5f, 340);
    EXPECT_NEAR(r.band[27], 0, 1e-5); // 2 - 0.5 * 4 = 0
    EXPECT_EQ(combine_runs(s, &c, nullptr, 10, 340).band[27], 0);
    EXPECT_NEAR(combine_runs(s, &c, nullptr, 21, 340).band[27], 6, 1e-4);
}

TEST(MufflerLiner, TwoGridsAddOnTheHeightGrid) {
    LinerSetup s;
    s.config = 1;
    s.height = 0.2f;
    s.width = 0.4f;
    s.length = 0.1f;
    LinerCurve h = fixture_curve(), w = fixture_curve();
    for (int i = 0; i < kPoints; ++i) {
        w.freq[i] = 10.0f + 40.0f * i; // another grid, attenuation rising with frequency
        w.atten[i] = w.freq[i] / 1000;
        w.eta[i] = w.freq[i] * 0.4f / 340;
    }
    LinerResult r = combine_runs(s, &h, &w, 1000, 340);
    // At the height run's 1005 Hz point: 10 dB over 0.1 m = 10 dB, plus the width run read at
    // 1005 Hz: 1.005 dB over 0.2 m = 0.5025 dB over 0.1 m.
    ASSERT_FLOAT_EQ(r.freq_1[36], 1005);
    EXPECT_NEAR(r.total_nb[36], 10 + 0.5025, 1e-4);
    // The single frequency combines each run on its own grid.
    EXPECT_NEAR(r.band[27], 10 + 0.5, 1e-4);
    // Control 34: the height run reaches eta = 2 at 3400 Hz, the width run at 1700 Hz
    // (first point above: 1730 Hz); the smaller one counts.
    EXPECT_NEAR(r.half_limit, 1730.0 / 2, 0.05);
}
