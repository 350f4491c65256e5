// Duct modes and wave speeds against hand calculations and textbook formulas.
#include "app/reactive/core/ductmodes_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reactive;

TEST(DuctModes, CountsCutOnAndPhaseSpeed) {
    DuctModeIn in;  // 1 kHz, 0.3 m x 0.3 m and 0.3 m, mode (1,0) and circular (1,0)
    DuctModeOut out;
    duct_modal_properties(in, out);
    // 2.57 x 0.765^2 + 2.46 x 0.875 = 4.119, truncated
    EXPECT_EQ(out.count_rect, 4);
    // (f d / c)^2 + 1.5 f d / c = 0.7654 + 1.3123 = 2.08
    EXPECT_EQ(out.count_circ, 2);
    // c / (2a) = 571.5 Hz; phase speed c / sqrt(1 - (fc/f)^2)
    EXPECT_NEAR(out.cuton_rect, 571.5, 0.01);
    EXPECT_NEAR(out.phase_rect, 342.9 / std::sqrt(1 - 0.5715 * 0.5715), 0.05);
    // (1,0) circular mode: 1.8412 c / (pi d) = 669.9 Hz; the two-decimal table gives 669.5
    EXPECT_NEAR(out.cuton_circ / 669.9, 1.0, 1e-3);
    EXPECT_NEAR(out.phase_circ, 342.9 / std::sqrt(1 - std::pow(out.cuton_circ / 1000.0, 2)), 0.05);
    EXPECT_TRUE(out.phase_rect_real && out.phase_circ_real);
}

TEST(DuctModes, PlaneWaveAndBelowCutOn) {
    DuctModeIn in;
    in.m = in.n = 0;
    in.order = in.radial = 0;
    DuctModeOut out;
    duct_modal_properties(in, out);
    EXPECT_EQ(out.cuton_rect, 0.0f);
    EXPECT_EQ(out.cuton_circ, 0.0f);
    EXPECT_NEAR(out.phase_rect, 342.9, 1e-3);
    EXPECT_NEAR(out.phase_circ, 342.9, 1e-3);
    in.f = 400.0f;
    in.m = 1;
    in.order = 1;
    duct_modal_properties(in, out);
    EXPECT_FALSE(out.phase_rect_real);
    EXPECT_FALSE(out.phase_circ_real);
    EXPECT_EQ(out.phase_rect, 0.0f);
    EXPECT_EQ(out.phase_circ, 0.0f);
}

TEST(DuctModes, UnlinedAttenuationRowsAndDoubling) {
    struct Case {
        float a, b, band1, band4;
    } cases[] = {
        {0.4f, 0.25f, 1.15f, 0.20f},  // q = 13: row 1
        {2.0f, 1.0f, 0.49f, 0.07f},   // q = 3: row 4
        {1.0f, 0.4f, 0.82f, 0.10f},   // q = 7: row 3
        {0.4f, 0.4f, 1.31f, 0.16f},   // q = 10: row 2
        // q = 40 extrapolates beyond row 0: 1.15 + (0.98 - 1.15)/13 x 27
        {0.1f, 0.1f, 1.15f - 0.17f / 13.0f * 27.0f, 0.20f + 0.13f / 13.0f * 27.0f},
    };
    for (const Case& c : cases) {
        DuctModeIn in;
        in.a = c.a;
        in.b = c.b;
        in.L = 2.0f;
        DuctModeOut out;
        duct_modal_properties(in, out);
        EXPECT_NEAR(out.att_rect[0], 2 * c.band1, 2e-4) << c.a << " x " << c.b;
        EXPECT_NEAR(out.att_rect[3], 2 * c.band4, 2e-4) << c.a << " x " << c.b;
        EXPECT_FLOAT_EQ(out.att_rect[7], out.att_rect[3]);
        in.doubled = true;
        DuctModeOut twice;
        duct_modal_properties(in, twice);
        EXPECT_FLOAT_EQ(twice.att_rect[0], 2 * out.att_rect[0]);
    }
}

TEST(DuctModes, CircularAttenuationSwitchesBelow018m) {
    DuctModeIn in;
    in.L = 10.0f;
    in.d = 0.18f;
    DuctModeOut out;
    duct_modal_properties(in, out);
    for (float v : out.att_circ) EXPECT_NEAR(v, 0.3, 1e-6);
    in.d = 0.179f;
    duct_modal_properties(in, out);
    EXPECT_NEAR(out.att_circ[3], 0.3, 1e-6);
    EXPECT_NEAR(out.att_circ[4], 1.0, 1e-6);
}

TEST(WaveSpeeds, SteelBarPlateBulkAndWaterInASteelPipe) {
    float bar = 0, plate = 0, bulk = 0;
    solid_speed(200.0f, 7800.0f, 0.3f, bar, plate, bulk);
    EXPECT_NEAR(bar, 5064, 1);
    EXPECT_NEAR(plate, 5308, 1);
    EXPECT_NEAR(bulk, 5875, 1);
    // Korteweg: B_eff = B / (1 + (D/t)(B/E)) = 2.2 / 1.22 GPa; c = 1342.9 m/s; free 1483.2 m/s
    float c = 0, B = 0, cp = 0;
    liquid_speed(2.2f, 1000.0f, 200.0f, 0.1f, 0.005f, c, B, cp);
    EXPECT_NEAR(c, 1483.2, 0.1);
    EXPECT_NEAR(B, 1.80328, 1e-4);
    EXPECT_NEAR(cp, 1342.9, 0.1);
    // air at 20 deg C (293 K here): sqrt(1.4 x 8.314 x 293 / 0.029) = 342.93 m/s
    float cg = 0, rho = 0;
    gas_speed(1.4f, 101.325f, 20.0f, 0.029f, cg, rho);
    EXPECT_NEAR(cg, 342.93, 0.01);
    EXPECT_NEAR(rho, 101325 * 0.029 / (8.314 * 293), 1e-4);
}
