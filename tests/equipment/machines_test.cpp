// Fans, compressors, cooling towers and pumps against their empirical relations,
// evaluated by hand (values in the comments).
#include "app/equipment/core/machines_core.h"
#include "app/equipment/core/overall.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace machines_core;

namespace {

float sum(const float* bands) {
    float a[9], lin = 0, la = 0;
    splest_overall(bands, a, &lin, &la);
    return lin;
}

TEST(Fans, BackwardCurvedAtTheDefaults) {
    FanResult r = fan(FAN_BACKWARD, 1500, 30, 0.237f, 10);
    EXPECT_NEAR(r.blade_frequency, 750, 1e-3);
    EXPECT_NEAR(r.base_level, 47.75, 0.005);  // 10 lg 0.237 + 20 lg 10 + 34
    EXPECT_NEAR(r.speed_term, -0.2333, 1e-4);  // (1500 - 400)/3000 - 0.6
    // L = K - 5 (lg(f / (pi N / 60)) + 1 + C): 45.898 at 31.5 Hz, 38.390 at 1 kHz
    EXPECT_NEAR(r.internal[0], 45.898, 0.002);
    EXPECT_NEAR(r.internal[5], 38.390, 0.002);
    EXPECT_NEAR(sum(r.internal), 51.043, 0.002);
    // radiated: less the duct-wall correction 0, 0, 0, 5, 10, 15, 20, 22, 25
    EXPECT_NEAR(r.external[2], r.internal[2], 1e-5);
    EXPECT_NEAR(r.external[8], r.internal[8] - 25, 1e-4);
    EXPECT_NEAR(sum(r.external), 49.616, 0.002);
}

TEST(Fans, KindsDifferByTheirConstantAndTheAxialTone) {
    FanResult b = fan(FAN_BACKWARD, 1500, 30, 0.237f, 10);
    FanResult f = fan(FAN_FORWARD, 1500, 30, 0.237f, 10);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(f.internal[i] - b.internal[i], 2, 1e-4);
    // f_B = 1414 x 30 / 60 = 707 Hz, exactly the lower edge of the 1 kHz octave: +4 dB there
    FanResult a = fan(FAN_AXIAL, 1414, 30, 0.237f, 10);
    EXPECT_NEAR(a.blade_frequency, 707, 1e-3);
    EXPECT_NEAR(a.internal[5], 46.405 + 4, 0.002);
    FanResult plain = fan(FAN_FORWARD, 1414, 30, 0.237f, 10);
    for (int i = 0; i < 9; ++i) {
        if (i != 5) {
            EXPECT_NEAR(a.internal[i] - plain.internal[i], 6, 1e-4) << i;
        }
    }
}

TEST(Compressors, ClassTables) {
    const float* c4 = compressor_class_levels(4);
    ASSERT_NE(c4, nullptr);
    EXPECT_EQ(c4[5], 98);
    EXPECT_EQ(c4[6], 98);
    EXPECT_EQ(compressor_class_levels(0)[0], 79);
    EXPECT_EQ(compressor_class_levels(5), nullptr);
    EXPECT_EQ(compressor_class_levels(-1), nullptr);
}

TEST(AirCompressors, CentrifugalInteriorPeaksAtFourPointOneTimesTheTipSpeed) {
    AirInput in;
    in.kind = AIR_CENTRIFUGAL;
    in.method = 0;
    in.power_kw = 100;
    in.tip_speed = 100;
    AirResult r = air_compressor(in);
    EXPECT_NEAR(r.peak_frequency, 410, 1e-3);
    EXPECT_EQ(r.peak_band, 4);  // 353 <= 410 < 707
    EXPECT_NEAR(r.level, 94, 1e-4);  // 20 lg 100 + 50 lg 100 - 46, never raised
    // L - 4.5 - 3 |i - 4| sums to 94.098 dB: lowered by 0.098 dB to the formula level
    EXPECT_NEAR(r.bands[4], 89.5 - 0.098, 0.002);
    EXPECT_NEAR(r.bands[0], 77.5 - 0.098, 0.002);
    EXPECT_NEAR(sum(r.bands), 94, 0.002);
}

TEST(AirCompressors, PipeWallMethodShowsTheBandSum) {
    AirInput in;
    in.kind = AIR_CENTRIFUGAL;
    in.method = 1;
    in.power_kw = 100;
    in.tip_speed = 100;
    in.pipe_weight = 20;
    AirResult r = air_compressor(in);
    // 89.5 - (17 lg(20 x 500) - 48) = 89.5 - 20 = 69.5 dB at 500 Hz
    EXPECT_NEAR(r.bands[4], 69.5, 0.002);
    EXPECT_NEAR(r.level, sum(r.bands), 1e-3);
}

TEST(AirCompressors, RotaryAnchorsAtTheRotorFrequencyAndItsSquare) {
    AirInput in;
    in.kind = AIR_ROTARY;
    in.method = 0;
    in.power_kw = 100;
    in.count = 30;
    in.speed_rpm = 1500;
    AirResult r = air_compressor(in);
    EXPECT_NEAR(r.peak_frequency, 1500, 1e-3);  // n N / 30
    EXPECT_EQ(r.peak_band, 6);                  // 1500 Hz in the 2 kHz octave
    EXPECT_EQ(r.second_band, 7);                // 1500^2 / 400 = 5625 Hz in the 4 kHz octave
    // anchors: 63 Hz 10 lg P + 76.5 = 96.5, 500 Hz and 4 kHz 13.5 lg P + 72 = 99,
    // 2 kHz 20 lg P + 66.5 = 106.5; straight lines between them in band index
    const float raw[9] = {95.6667f, 96.5f, 97.3333f, 98.1667f, 99, 102.75f, 106.5f, 99, 91.5f};
    // they sum above L = 20 lg P + 68.5 = 108.5 dB and are lowered to it
    EXPECT_NEAR(r.level, 108.5, 1e-4);
    float excess = sum(raw) - 108.5f;
    EXPECT_NEAR(excess, 1.55, 0.01);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(r.bands[i], raw[i] - excess, 2e-3) << i;
}

TEST(AirCompressors, RotorFrequencyOutsideTheBandsKeepsBandZeroAsAnchor) {
    AirInput in;
    in.kind = AIR_AXIAL;
    in.method = 0;
    in.power_kw = 100;
    in.count = 1;
    in.speed_rpm = 10;  // 0.33 Hz
    AirResult r = air_compressor(in);
    EXPECT_EQ(r.peak_band, 0);
    EXPECT_EQ(r.second_band, 9);
    // from band 4 on: the line from band 0 (0 dB) to band 9 (99 dB)
    EXPECT_NEAR(r.bands[4], 44, 1e-3);
    EXPECT_NEAR(r.bands[8], 88, 1e-3);
    EXPECT_NEAR(r.bands[9], 99, 1e-3);
}

TEST(AirCompressors, ReciprocatingAndTheMethodTwoTable) {
    AirInput in;
    in.kind = AIR_RECIPROCATING;
    in.method = 2;
    in.power_kw = 100;
    in.count = 4;
    in.speed_rpm = 1500;
    AirResult r = air_compressor(in);
    EXPECT_NEAR(r.peak_frequency, 100, 1e-4);  // n N / 60
    // L = 10 lg P + 90 = 110 less 11, 15, 10, 11, 13, 10, 5, 8, 15: the bands sum to
    // 109.76 dB, below L, and are not raised
    EXPECT_NEAR(r.bands[6], 105, 1e-4);
    EXPECT_NEAR(r.bands[1], 95, 1e-4);
    EXPECT_NEAR(sum(r.bands), 109.76, 0.005);
    EXPECT_NEAR(r.level, 110, 1e-4);
}

TEST(AirCompressors, SmallCompressorIsItsTable) {
    AirInput in;
    in.kind = AIR_SMALL;
    in.method = 2;
    AirResult r = air_compressor(in);
    EXPECT_EQ(r.bands[0], 92);
    EXPECT_EQ(r.bands[8], 87);
    EXPECT_NEAR(r.level, sum(r.bands), 1e-4);
    EXPECT_FALSE(r.has_peak);
    EXPECT_EQ(air_method_count(AIR_CENTRIFUGAL), 4);
    EXPECT_EQ(air_method_count(AIR_AXIAL), 2);
}

TEST(CoolingTowers, PropellerFourKilowatts) {
    TowerResult r = cooling_tower(0, 0, 4);
    EXPECT_NEAR(r.power_level, 104.82, 0.005);  // 8 lg 4 + 100
    // the shape 8, 5, 5, 8, 11, 15, 18, 21, 29 sums 0.356 dB too high: lowered
    const float expected[9] = {96.46f, 99.46f, 99.46f, 96.46f, 93.46f, 89.46f, 86.46f, 83.46f, 75.46f};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(r.bands[i], expected[i], 0.005) << i;
    EXPECT_NEAR(r.power_level_a, 95.66, 0.005);
    EXPECT_EQ(r.directivity[3], 6);  // blow-through front
}

TEST(CoolingTowers, PowerBranches) {
    EXPECT_NEAR(cooling_tower(1, 0, 75).power_level, 115.0, 0.005);    // 8 lg 75 + 100
    EXPECT_NEAR(cooling_tower(1, 0, 75.1f).power_level, 114.76, 0.005);  // 10 lg 75.1 + 96
    EXPECT_NEAR(cooling_tower(3, 0, 60).power_level, 104.56, 0.005);   // 11 lg 60 + 85
    EXPECT_NEAR(cooling_tower(3, 0, 61).power_level, 7 * std::log10(61.0) + 93, 0.005);
    EXPECT_EQ(cooling_tower(1, 2, 10).directivity[8], -6);  // induced draft, rear as side
    EXPECT_EQ(cooling_tower(2, 1, 10).directivity[0], -1);  // underflow, side as front
}

TEST(CoolingTowers, CloseInLevels) {
    TowerResult r = cooling_tower(6, 0, 0);
    EXPECT_TRUE(r.close_in);
    EXPECT_EQ(r.discharge[1], 107);
    EXPECT_NEAR(r.intake_lin, sum(r.intake), 1e-5);
    EXPECT_GT(r.discharge_lin, r.discharge_a);
}

TEST(Pumps, SeventyKilowattsAtThreeThousandRpm) {
    PumpResult r = pump(0, 70);
    EXPECT_NEAR(r.level, 90.45, 0.005);  // 10 lg 70 + 72
    // 13, 12, 11, 9, 9, 6, 9, 13, 19 below it sums to 89.92 dB: not raised
    EXPECT_NEAR(sum(r.bands), 89.92, 0.005);
    EXPECT_NEAR(r.bands[5], 84.45, 0.005);
    EXPECT_NEAR(r.level_a, 88.01, 0.005);
    EXPECT_NEAR(pump(0, 75).level, 91.63, 0.005);  // 3 lg 75 + 86 from 75 kW on
    EXPECT_NEAR(pump(3, 10).level, 78, 1e-4);      // 10 lg 10 + 68
}

}  // namespace
