// Boilers, turbines, engines, motors, generators, transformers and gears against their
// empirical relations evaluated by hand, with the rounded IEC 61672-1 A-weights.
#include "app/equipment/core/overall.h"
#include "app/equipment/core/plant_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plant_core;

namespace {

float sum(const float* bands) {
    float a[9], lin = 0, la = 0;
    splest_overall(bands, a, &lin, &la);
    return lin;
}

TEST(Turbines, GasTurbineCasingAndItsEnclosures) {
    Octaves o = turbine(GAS_CASING, 100, 0);
    const float expected[9] = {120, 123, 125, 126, 126, 126, 126, 126, 126};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(o.bands[i], expected[i], 1e-4) << i;
    EXPECT_NEAR(o.shown, 130, 1e-4);  // 5 lg 100 + 120, not the band sum 134.78
    EXPECT_NEAR(o.sum_a, 132.98, 0.005);
    // with an enclosure the band sum is shown: type 2 takes 4, 5, 5, 6, 6, 7, 8, 9, 10 dB
    Octaves e = turbine(GAS_CASING, 100, 2);
    EXPECT_NEAR(e.bands[8], 116, 1e-4);
    EXPECT_NEAR(e.shown, 128.03, 0.005);
}

TEST(Turbines, OtherKindsTakeTheirOwnFormula) {
    EXPECT_NEAR(turbine(STEAM, 1, 0).shown, 105, 1e-4);       // 4 lg(1000 kW) + 93
    EXPECT_NEAR(turbine(GAS_INLET, 10, 0).shown, 142, 1e-4);  // 15 lg 10 + 127
    EXPECT_NEAR(turbine(GAS_EXHAUST, 10, 0).shown, 143, 1e-4);
    EXPECT_NEAR(turbine(GAS_EXHAUST, 10, 0).bands[8], 122, 1e-4);
    // the enclosure applies to the casing only
    EXPECT_NEAR(turbine(STEAM, 1, 5).shown, 105, 1e-4);
}

TEST(WindTurbines, UpToTwoMegawattsTheShapeSumsToTheFormula) {
    WindResult r = wind_turbine(2, 2);
    EXPECT_EQ(r.column, 0);
    EXPECT_NEAR(r.a, 103.95, 0.005);      // 8.8 lg 2000 + 74.9
    EXPECT_NEAR(r.low_a, 93.60, 0.005);   // 10.3 lg 2000 + 59.6
    // octave 31.5 Hz from the bands 25, 31.5 and 40 Hz less their A-weights
    EXPECT_NEAR(r.oct[0], 113.39, 0.01);
    EXPECT_NEAR(r.oct[8], 83.01, 0.01);
    EXPECT_NEAR(r.lin, 120.75, 0.01);  // the 10 to 20 Hz bands count in the overall level
}

TEST(WindTurbines, LargerMachinesNormaliseOnTheAverage) {
    WindResult avg = wind_turbine(3, 1);
    EXPECT_EQ(avg.column, 2);
    EXPECT_NEAR(avg.a, 105.50, 0.005);
    EXPECT_NEAR(avg.low_a, 95.41, 0.005);
    WindResult mn = wind_turbine(3, 0), mx = wind_turbine(3, 2);
    EXPECT_NEAR(mn.a, 103.64, 0.01);
    // the maximum lies 1.7 dB above the average (107.24 dBA), not 10.8 dB (116.3)
    EXPECT_NEAR(mx.a, 107.24, 0.01);
    for (int k = 0; k < 9; ++k)
        EXPECT_GE(mx.oct_a[k] + 0.6, avg.oct_a[k]) << k;
}

TEST(Boilers, GeneralPurposeFourMegawatts) {
    Octaves o = boiler(0, 4);
    EXPECT_NEAR(o.formula, 109.41, 0.005);  // 4 lg 4000 + 95
    EXPECT_NEAR(o.shown, 109.41, 0.005);
    EXPECT_NEAR(o.sum, 109.19, 0.005);      // bands below the formula: kept
    EXPECT_NEAR(o.bands[0], o.formula - 6, 1e-4);
    EXPECT_NEAR(o.sum_a, 100.15, 0.005);
    EXPECT_NEAR(boiler(1, 100).formula, 114, 1e-4);  // 15 lg 100 + 84
}

TEST(Engines, TurbochargedExhaustLoweredToItsFormula) {
    EngineInput in;
    in.kind = EXHAUST_TURBO;
    in.power_kw = 10;
    in.length_m = 1;
    Octaves o = engine(in);
    EXPECT_NEAR(o.formula, 123.17, 0.005);  // 10 lg 10 + 120 - 6 - 1/1.2
    // no muffler: 5, 9, 3, ... below it sums 0.76 dB too high
    EXPECT_NEAR(o.bands[2], 123.1667 - 3 - 0.758, 0.002);
    EXPECT_NEAR(o.shown, 123.17, 0.005);  // the sum of the lowered bands
}

TEST(Engines, CasingCorrections) {
    EngineInput in;
    in.kind = CASING_PLAIN;
    in.power_kw = 100;
    in.speed = 2;      // above 1500 rpm: 0 dB
    in.air_inlet = 1;  // ducted air: 0 dB
    double base = engine(in).formula;
    EXPECT_NEAR(base, 113, 1e-4);  // 10 lg 100 + 93
    in.air_inlet = 0;              // unducted inlet to an unmuffled roots blower
    EXPECT_NEAR(engine(in).formula, base + 3, 1e-4);
    in.air_inlet = 1;
    in.fuel = 2;                   // natural gas only
    EXPECT_NEAR(engine(in).formula, base - 3, 1e-4);
    in.fuel = 0;
    in.speed = 0;                  // under 600 rpm
    EXPECT_NEAR(engine(in).formula, base - 5, 1e-4);
    in.cylinders = 1;              // V-type
    EXPECT_NEAR(engine(in).formula, base - 6, 1e-4);
    EngineInput inlet;
    inlet.kind = INLET_TURBO;
    inlet.power_kw = 100;
    inlet.length_m = 1.8f;
    EXPECT_NEAR(engine(inlet).formula, 104, 1e-4);  // 5 lg 100 + 95 - 1
}

TEST(Motors, SmallMotorsFromPowerAndSpeed) {
    Octaves tefc = motor(0, 100, 1500, 415);
    EXPECT_NEAR(tefc.formula, 95.80, 0.005);  // 10 lg 100 + 28 + 15 lg 1500 + 10 lg(415/400)
    EXPECT_NEAR(tefc.shown, 95.80, 0.005);
    EXPECT_NEAR(sum(tefc.bands), 95.80, 0.005);  // lowered by 0.25 dB
    EXPECT_NEAR(tefc.sum_a, 94.25, 0.005);
    EXPECT_NEAR(motor(0, 39.9f, 1500, 415).formula, 92.02, 0.005);
    EXPECT_NEAR(motor(0, 40, 1500, 415).formula, 91.82, 0.005);
    EXPECT_NEAR(motor(1, 40, 1500, 415).formula, 86.82, 0.005);
    EXPECT_NEAR(motor(0, 100, 1500, 400).formula, 95.64, 0.005);  // no ambient term for rho c = 400
}

TEST(Motors, LargeMotorsByPowerClass) {
    EXPECT_NEAR(motor(2, 749, 0, 415).shown, 103.22, 0.005);
    EXPECT_NEAR(motor(2, 750, 0, 415).shown, 106.22, 0.005);
    EXPECT_NEAR(motor(2, 4000, 0, 415).shown, 109.22, 0.005);
    EXPECT_NEAR(motor(6, 750, 0, 415).bands[5], 98, 1e-4);
}

TEST(Generators, HundredMegawattsAtFifteenHundredRpm) {
    Octaves o = generator(100, 1500);
    EXPECT_NEAR(o.shown, 124.96, 0.005);  // 10 lg 100 + 84 + 6.6 lg 1500
    EXPECT_NEAR(sum(o.bands), 124.96, 0.005);  // lowered by 0.39 dB
    EXPECT_NEAR(o.sum_a, 120.79, 0.005);
}

TEST(Transformers, RatingSurfaceAndLocation) {
    EXPECT_NEAR(transformer_surface(4, 2, 3), 104.4, 1e-3);  // 1.5 H (2 L + 2 W + 11.2)
    Octaves o = transformer(0, 70, 100);
    EXPECT_NEAR(o.bands[0], 87.6 - 1, 1e-3);  // Lw = 10 lg 100 + 70 - 2.4
    EXPECT_NEAR(o.bands[2], 87.6 + 7, 1e-3);
    EXPECT_NEAR(o.shown, 98.64, 0.005);  // the band sum
    EXPECT_EQ(nema_table(OIL_NO_FAN, 13), 71);
    EXPECT_EQ(nema_table(AIR_NO_FAN, 2), 55);
    EXPECT_EQ(nema_table(OIL_QUIET, 0), 57);
    EXPECT_NEAR(nema_large(OIL_NO_FAN, 22000), 12 * std::log10(22.0) + 55, 1e-4);
    EXPECT_NEAR(nema_large(OIL_FAN, 100000), 80, 1e-4);
    EXPECT_NEAR(nema_large(OIL_QUIET, 1000000), 82, 1e-4);
    EXPECT_TRUE(nema_oil_filled(OIL_FAN));
    EXPECT_FALSE(nema_oil_filled(AIR_FAN));
}

TEST(Gears, SpurGearSeventyKilowatts) {
    Octaves o = gear(0, 70, 150, 415);
    EXPECT_NEAR(o.bands[2], 92.07, 0.005);  // 4 lg 70 + 78 + 3 lg 150 + 0.16
    EXPECT_NEAR(o.bands[0], 92.07 - 6, 0.005);
    EXPECT_NEAR(o.bands[1], 92.07 - 3, 0.005);
    EXPECT_NEAR(o.shown, 100.96, 0.005);
    EXPECT_NEAR(gear(1, 70, 150, 415).bands[4], 82.07, 0.005);
}

}  // namespace
