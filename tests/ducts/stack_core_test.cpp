// Calculator 55's core: the directivity table, the library's curve and the levels.
#include "app/ducts/core/stack_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stack_core;

TEST(StackTable, RowsAndColumns) {
    float row[12];
    table_row(0, row);
    EXPECT_FLOAT_EQ(row[0], 0.43f);
    EXPECT_FLOAT_EQ(row[11], 13.04f);
    for (float a : {150.0f, 165.0f, 180.0f}) {
        table_row(a, row);
        EXPECT_FLOAT_EQ(row[4], -4.42f) << a;
    }
    // 37.5 degrees at ka = 1: 2.32 + (1.52 - 2.32) x 7.5/15 = 1.92 dB.
    table_row(37.5f, row);
    EXPECT_NEAR(table_di(row, 1.0), 1.92, 1e-5);
    // 135 degrees: halfway between the 120 and 150 rows.
    table_row(135, row);
    EXPECT_NEAR(row[3], (-2.46 - 2.83) / 2, 1e-5);
    // ka on a node belongs to the interval ending there; at or below 0.2 the first column.
    table_row(0, row);
    EXPECT_NEAR(table_di(row, 0.4), 0.87, 1e-6);
    EXPECT_NEAR(table_di(row, 0.1), 0.43, 1e-6);
    // ka 200 at 90 degrees extends the 70 to 100 segment: about -22.0 dB, not -18.41.
    table_row(90, row);
    double expect = -16.59 + (-18.41 + 16.59) * (std::log10(200.0) - std::log10(70.0)) /
                                 (std::log10(100.0) - std::log10(70.0));
    EXPECT_NEAR(table_di(row, 200), expect, 1e-4);
    EXPECT_NEAR(table_di(row, 200), -22.0, 0.1);
}

TEST(StackTable, TenDirectivitiesOfAnOutlet) {
    // D 0.5 m, 500 Hz, c 342.9, 0 degrees: ka = pi 0.5 x 500/342.9 = 2.29, between 2 and 4:
    // 5.14 + 2.83 (lg ka - lg 2)/(lg 4 - lg 2) = 5.69 dB.
    const float f[10] = {31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 500};
    float di[10];
    table_directivity(0.5f, 0, f, 342.9f, di);
    double ka = M_PI * 0.5 * 500 / 342.9;
    EXPECT_NEAR(di[4], 5.14 + 2.83 * (std::log10(ka) - std::log10(2.0)) / std::log10(2.0), 1e-4);
    EXPECT_NEAR(di[4], 5.69, 0.005);
    EXPECT_FLOAT_EQ(di[9], di[4]);
}

TEST(StackLibrary, InputFileAndCurve) {
    // The angle is truncated to whole degrees.
    EXPECT_EQ(directivity_input_text(342.9f, 1.206f, 0.5f, 6, 45.6f),
              "342.899994\n1.206000\n0.500000\n6.000000\n45\n");
    float freq[27], dir[27];
    std::string text;
    for (int i = 0; i < 27; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%f\t%f\t%f\n", 100.0 * (i + 1), 0.1 * i, 2.0 * i);
        text += buf;
    }
    ASSERT_TRUE(parse_directivity_output(text, freq, dir));
    EXPECT_FALSE(parse_directivity_output(text.substr(0, text.size() / 2), freq, dir));
    float di[10];
    // Octaves from lines 2, 5, ..., 26; the extra frequency linear in frequency.
    library_directivity(freq, dir, 250, di);
    EXPECT_FLOAT_EQ(di[0], 2);
    EXPECT_FLOAT_EQ(di[8], 50);
    EXPECT_FLOAT_EQ(di[9], 3); // between 200 Hz (2) and 300 Hz (4)
    library_directivity(freq, dir, 300, di);
    EXPECT_FLOAT_EQ(di[9], 4); // on a line: its value
    library_directivity(freq, dir, 50, di);
    EXPECT_FLOAT_EQ(di[9], -1); // below the first line: from the first two
    library_directivity(freq, dir, 2800, di);
    EXPECT_FLOAT_EQ(di[9], 54); // above the last line: from the last two
}

TEST(StackLevels, AnglesAndLevels) {
    bool clamped = false;
    EXPECT_EQ(checked_angle(-30, clamped), 30);
    EXPECT_FALSE(clamped);
    EXPECT_EQ(checked_angle(200, clamped), 180);
    EXPECT_TRUE(clamped);

    StackBands b;
    for (int k = 0; k < 10; ++k) {
        b.ae[k] = b.aes[k] = 3;
        b.di_stack[k] = b.di_outlet[k] = 2;
        b.source[k] = 100;
    }
    // r = r0, IL 0, equal attenuations and directivities: no noise reduction.
    StackLevels s = stack_levels(b, 20, 20, 0, 0, 415);
    for (float nr : s.nr)
        EXPECT_NEAR(nr, 0, 1e-6);
    // PWL 100, IL 10, DIs 0, Aes 0, r 10 m, rho c 415:
    // Lp = Lw - IL + DI - 10 lg 4 pi r^2 + 10 lg(rho c/400) = 59.17 dB.
    StackBands e;
    for (int k = 0; k < 10; ++k) {
        e.source[k] = 100;
        e.il[k] = 10;
    }
    s = stack_levels(e, 10, 10, 0, 0, 415);
    EXPECT_NEAR(s.spl[3], 100 - 10 - 10 * std::log10(400 * M_PI) + 10 * std::log10(415.0 / 400), 1e-4);
    EXPECT_NEAR(s.spl[3], 59.17, 0.005);
    // Mode 2 at r = R, IL 0, Aes = Aem and the same geometry: SPL = SPLr.
    for (int k = 0; k < 10; ++k) {
        b.aem[k] = b.aes[k];
        b.di_meas[k] = b.di_stack[k];
        b.source[k] = 70 + k;
    }
    s = stack_levels(b, 12, 30, 12, 2, 415);
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(s.spl[k], 70 + k, 1e-4) << k;
    // Another mode: PWL 0.
    s = stack_levels(b, 12, 30, 12, 1, 415);
    EXPECT_EQ(s.pwl[5], 0);
    // A zero distance gives no finite level.
    s = stack_levels(b, 12, 0, 12, 0, 415);
    EXPECT_FALSE(std::isfinite(s.nr[0]));
}
