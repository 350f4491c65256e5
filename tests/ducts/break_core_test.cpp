// Calculator 57's core against ASHRAE's break-out and break-in method (after Cummings and
// Ver) and its limits.
#include "app/ducts/core/break_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace break_core;

namespace {

const float kOct[9] = {31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000};

BreakInputs example() {
    // 0.3 x 0.6 m duct, 6.3 kg/m2 walls, 10 m long, 0.1 dB/m.
    BreakInputs in;
    in.a = 0.3f;
    in.b = 0.6f;
    in.mass = 6.3f;
    in.length = 10;
    for (int k = 0; k < 9; ++k)
        in.freq_out[k] = in.freq_in[k] = kOct[k];
    in.freq_out[9] = 1500;
    in.freq_in[9] = 200;
    for (float &l : in.lw_inside)
        l = 100;
    for (float &l : in.lw_outside)
        l = 90;
    return in;
}

} // namespace

TEST(DuctBreak, BreakOutOfAshraesExample) {
    BreakResult r = duct_break(example());
    EXPECT_NEAR(r.a_pl, 20.00, 0.005);
    EXPECT_NEAR(r.f_l, 1442.5, 0.05);
    const double tl[9] = {20.00, 21.44, 24.41, 27.42, 30.43, 33.44, 37.01, 43.03, 45.00};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(r.tl_out[k], tl[k], 0.005) << k;
    // Radiated power: Lwi - TLout + A_PL + C.
    EXPECT_NEAR(r.lw_radiated[3], 100 - 27.42 + 20 + r.correction[3], 0.006);
}

TEST(DuctBreak, DecayCorrectionLimits) {
    // Y << 1: C -> 0; Y >> 1: C -> -10 lg Y.
    const float P = 1.8f, S = 0.18f;
    EXPECT_NEAR(decay_correction(45, P, S, 0.0001f, 0.01f), 0, 1e-3);
    double x = std::pow(10, -0.5) * P / S; // TL 5 dB
    double y = (x + 1.0 / (10 * std::log10(std::exp(1.0)))) * 100; // 1 dB/m in nepers
    EXPECT_NEAR(decay_correction(5, P, S, 1, 100), -10 * std::log10(y), 1e-4);
    // No decay at all gives no correction rather than 0/0.
    EXPECT_EQ(decay_correction(45, P, S, 0, 0), 0);
}

TEST(DuctBreak, TransmissionLossLimits) {
    // A light, short duct: the wall formula gives less than A_PL, which holds.
    EXPECT_NEAR(tl_out(63, 0.5f, 0.3f, 0.6f, 10), 20, 1e-4);
    // A heavy wall at high frequency: 45 dB exactly.
    EXPECT_EQ(tl_out(8000, 50, 0.3f, 0.6f, 10), 45);
}

TEST(DuctBreak, BreakIn) {
    BreakInputs in = example();
    BreakResult r = duct_break(in);
    EXPECT_NEAR(r.f_c, 342.9 / 1.2, 1e-3); // 285.75 Hz
    // Above the cut-off: TLin = TLout - 3 and Lwi' = Lwo' - TLout.
    for (int k = 4; k < 9; ++k) {
        EXPECT_NEAR(r.tl_in[k], r.tl_out[k] - 3, 1e-4);
        EXPECT_NEAR(r.lw_entering[k], 90 - r.tl_out[k], 1e-4);
    }
    // Below it, the larger of 10 lg(L/a' + L/b') and TLout - 4 - 10 lg(a'/b') + 20 lg(f/f_c).
    double low = 10 * std::log10(10 / 0.6 + 10 / 0.3);
    double shifted = 24.41 - 4 - 10 * std::log10(2.0) + 20 * std::log10(125 / 285.75);
    EXPECT_NEAR(r.tl_in[2], std::max(low, shifted), 0.005);
    EXPECT_NEAR(r.lw_entering[2], 90 - r.tl_in[2] - 3, 1e-4);
    // A square duct: a' = b' = a.
    in.b = 0.3f;
    EXPECT_NEAR(duct_break(in).f_c, 342.9 / 0.6, 1e-3);
}

TEST(DuctBreak, ExtraFrequencyOfEachDirection) {
    // Band 9 of the break-in uses TLout at its own extra frequency (200 Hz), not at the
    // break-out one (1500 Hz).
    BreakInputs in = example();
    BreakResult r = duct_break(in);
    EXPECT_NEAR(r.tl_out[9], tl_out(1500, 6.3f, 0.3f, 0.6f, 10), 1e-5);
    double out200 = tl_out(200, 6.3f, 0.3f, 0.6f, 10);
    double low = 10 * std::log10(10 / 0.6 + 10 / 0.3);
    double shifted = out200 - 4 - 10 * std::log10(2.0) + 20 * std::log10(200 / 285.75);
    EXPECT_NEAR(r.tl_in[9], std::max(low, shifted), 1e-4);
    // With the switch off every band uses 0.1 dB/m whatever is typed.
    in.attenuation[3] = 5;
    EXPECT_FLOAT_EQ(duct_break(in).correction[3], r.correction[3]);
    in.use_attenuation = true;
    EXPECT_LT(duct_break(in).correction[3], r.correction[3]);
}
