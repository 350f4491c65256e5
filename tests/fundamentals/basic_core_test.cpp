/*
 * Checks the acoustics formulas of basic_core against values worked out by hand. Functions that
 * can fail return a status and write their result through a reference, so the tests assert
 * BASIC_OK before they read the number. On a refusal the reference must keep its old value, which
 * is why those tests seed it with an arbitrary number and look for it afterwards. Inverse pairs
 * are checked in both directions, and each test builds its own inputs, so the order of the tests
 * does not matter.
 */
#include "app/fundamentals/core/basic_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace basic_core;

namespace {

// Pressure uses 20 lg over 2e-5 Pa, while power and intensity use 10 lg over 1e-12. So 94 dB is
// 2e-5 x 10^4.7 = 1.0024 Pa, and 0.01 W is 10 lg(1e10) = 100 dB.
TEST(LevelConversion, PressurePowerIntensityBothWays) {
    EXPECT_NEAR(pressure_from_spl(94.0), 1.0024, 1e-4);
    EXPECT_NEAR(pressure_from_spl(0.0), 2e-5, 1e-12);
    double l = 0;
    ASSERT_EQ(spl_from_pressure(1.0, l), BASIC_OK);
    EXPECT_NEAR(l, 93.979, 1e-3);  // 20 lg(1 / 2e-5)
    EXPECT_NEAR(power_from_pwl(120.0), 1.0, 1e-12);
    EXPECT_NEAR(power_from_pwl(90.0), 1e-3, 1e-15);
    ASSERT_EQ(pwl_from_power(0.01, l), BASIC_OK);
    EXPECT_NEAR(l, 100.0, 1e-9);
    // The tolerance shrinks with the result: at 1e-6 W/m2 a loose 1e-6 would accept even zero.
    EXPECT_NEAR(intensity_from_sil(60.0), 1e-6, 1e-18);
    ASSERT_EQ(sil_from_intensity(1e-12, l), BASIC_OK);
    EXPECT_NEAR(l, 0.0, 1e-9);
}

// The logarithm has no value at zero or below, so each conversion reports this instead of
// returning minus infinity or NaN.
TEST(LevelConversion, NoEnergyHasNoLevel) {
    double l = 42;
    EXPECT_EQ(spl_from_pressure(0.0, l), BASIC_NO_LEVEL);
    EXPECT_EQ(pwl_from_power(-1.0, l), BASIC_NO_LEVEL);
    EXPECT_EQ(sil_from_intensity(0.0, l), BASIC_NO_LEVEL);
    EXPECT_EQ(l, 42);
}

TEST(IncoherentSum, EqualLevelsAddThreeDecibels) {
    double t = 0;
    ASSERT_EQ(incoherent_sum(90, 90, t), BASIC_OK);
    EXPECT_NEAR(t, 93.0103, 1e-4);
    double o = 0;
    // The total is rounded to four decimals and passed as a float, hence the wider tolerance of
    // 1e-3.
    ASSERT_EQ(incoherent_other(93.0103f, 90.0f, o), BASIC_OK);
    EXPECT_NEAR(o, 90.0, 1e-3);
    // Energies add: 10^8 + 10^9 = 1.1 x 10^9, which is 90.4139 dB. The weaker source adds only
    // 0.41 dB.
    ASSERT_EQ(incoherent_sum(80, 90, t), BASIC_OK);
    EXPECT_NEAR(t, 90.4139, 1e-4);
}

TEST(IncoherentSum, TotalBelowKnownLevelIsRefused) {
    double o = 7;
    EXPECT_EQ(incoherent_other(85, 90, o), BASIC_NEGATIVE_DIFFERENCE);
    EXPECT_EQ(o, 7);
    // A total equal to the known level leaves nothing for the other source.
    EXPECT_EQ(incoherent_other(90, 90, o), BASIC_NO_LEVEL);
    EXPECT_EQ(o, 7);
}

// The squared total pressure is p1^2 + p2^2 + 2 p1 p2 cos(phase). At 90 degrees the cross term
// vanishes and the sum equals the incoherent one; the cosine is even, so -90 gives the same.
TEST(CoherentSum, PhaseDecidesTheSum) {
    double t = 0;
    ASSERT_EQ(coherent_sum(90, 90, 0, t), BASIC_OK);
    EXPECT_NEAR(t - 90, 6.0206, 1e-4);
    ASSERT_EQ(coherent_sum(90, 90, 90, t), BASIC_OK);
    EXPECT_NEAR(t - 90, 3.0103, 1e-4);
    ASSERT_EQ(coherent_sum(90, 90, -90, t), BASIC_OK);
    EXPECT_NEAR(t - 90, 3.0103, 1e-4);
    // 90 and 84 dB in phase: pressure ratios 31623 + 15849 = 47472 -> 93.528 dB.
    ASSERT_EQ(coherent_sum(90, 84, 0, t), BASIC_OK);
    EXPECT_NEAR(t, 93.528, 1e-3);
}

TEST(CoherentSum, BackCalculatedLevelsRoundTrip) {
    struct Case { double l1, l2, phase; };
    // With phases from 0 to 90 degrees the total is never below either level, so the quadratic for
    // the unknown pressure has a single positive root and the round trip is unique.
    for (Case c : {Case{90, 90, 0}, Case{90, 84, 60}, Case{70, 75, 45}, Case{60, 60, 90}}) {
        double t = 0, o = 0;
        ASSERT_EQ(coherent_sum(c.l1, c.l2, c.phase, t), BASIC_OK);
        ASSERT_EQ(coherent_other_level(t, c.l2, c.phase, o), BASIC_OK);
        EXPECT_NEAR(o, c.l1, 1e-6) << c.l1 << " " << c.l2 << " " << c.phase;
        ASSERT_EQ(coherent_other_level(t, c.l1, c.phase, o), BASIC_OK);
        EXPECT_NEAR(o, c.l2, 1e-6);
    }
}

TEST(CoherentSum, DestructiveTotalGivesTheLargerRoot) {
    // Below the known level two pressures make the same total; the larger one is returned,
    // and it does make that total.
    double t = 0, o = 0;
    ASSERT_EQ(coherent_sum(70, 75, 135, t), BASIC_OK);
    ASSERT_EQ(coherent_other_level(t, 75, 135, o), BASIC_OK);
    // Relative to the reference pressure, 70 dB is 3162 and 75 dB is 5623. At 135 degrees the two
    // roots add up to 2 x 5623 x 0.7071 = 7953, so the other root is 4790, or 73.6 dB. The bound
    // of 70.5 tells it from the original 70.
    EXPECT_GT(o, 70.5);
    double again = 0;
    ASSERT_EQ(coherent_sum(o, 75, 135, again), BASIC_OK);
    EXPECT_NEAR(again, t, 1e-9);
}

// The unknown pressure is -p2 cos(phase) + sqrt(D) with D = Et - E2 sin^2(phase). A negative D has
// no real root; a negative result has no level. For 85 dB against 90 dB in phase it is 17783 -
// 31623, below zero.
TEST(CoherentSum, ImpossibleTotalsAreRefused) {
    double o = 5;
    // In antiphase: D = Et - E2 + E2 = Et > 0 always; at 90 degrees D = Et - E2 < 0.
    EXPECT_EQ(coherent_other_level(80, 90, 90, o), BASIC_NEGATIVE_DIFFERENCE);
    // At 0 degrees a total below the known level needs a negative pressure.
    EXPECT_EQ(coherent_other_level(85, 90, 0, o), BASIC_NO_LEVEL);
    EXPECT_EQ(o, 5);
    // Equal levels in antiphase cancel to no level at all.
    double t = 3;
    EXPECT_EQ(coherent_sum(90, 90, 180, t), BASIC_NO_LEVEL);
    EXPECT_EQ(t, 3);
}

// The phase comes from cos = (Et - E1 - E2) / (2 p1 p2), which must lie between -1 and 1. Doubling
// the energy of two equal sources makes it 0, so 90 degrees.
TEST(CoherentPhase, EqualLevelsThreeDecibelsUpAreNinetyDegrees) {
    double deg = 0;
    ASSERT_EQ(coherent_phase_difference(90 + 10 * std::log10(2.0), 90, 90, deg), BASIC_OK);
    EXPECT_NEAR(deg, 90.0, 1e-9);
    // Just below the in-phase maximum 96.0206 the phase is small; just above it, impossible.
    ASSERT_EQ(coherent_phase_difference(96.0205, 90, 90, deg), BASIC_OK);
    EXPECT_LT(deg, 1.0);
    EXPECT_EQ(coherent_phase_difference(96.0207, 90, 90, deg), BASIC_PHASE_OUT_OF_RANGE);
    double keep = 11;
    EXPECT_EQ(coherent_phase_difference(97, 90, 90, keep), BASIC_PHASE_OUT_OF_RANGE);
    // The other end of the range: 90 and 80 dB in antiphase still leave 31623 - 10000 = 21623, or
    // 86.7 dB, so a total of 60 dB cannot occur.
    EXPECT_EQ(coherent_phase_difference(60, 90, 80, keep), BASIC_PHASE_OUT_OF_RANGE);
    EXPECT_EQ(keep, 11);
}

// Both ends of the range are kept with their sign: 540 becomes 180 and -540 becomes -180, while
// 181 wraps to -179.
TEST(CoherentPhase, Normalisation) {
    struct Case { double in, out; };
    for (Case c : {Case{200, -160}, Case{540, 180}, Case{-540, -180}, Case{360, 0}, Case{-360, 0},
                   Case{180, 180}, Case{-180, -180}, Case{181, -179}, Case{-181, 179},
                   Case{725, 5}, Case{-725, -5}, Case{90, 90}, Case{-400.5, -40.5}}) {
        EXPECT_NEAR(normalise_phase(c.in), c.out, 1e-9) << c.in;
    }
    // EXPECT_NEAR cannot tell -0 from 0, so the sign is checked separately; a negative zero could
    // be displayed as -0.
    EXPECT_FALSE(std::signbit(normalise_phase(-360)));
    // A huge angle must come back rather than loop for ever.
    double big = normalise_phase(1e20);
    // Near 1e20 neighbouring doubles are 16384 apart, so subtracting 360 would change nothing and
    // a plain loop would not end. Only the range is checked, since the angle has no meaningful
    // remainder at that size.
    EXPECT_GE(big, -180);
    EXPECT_LE(big, 180);
}

TEST(GroupDifference, EntriesEnterWithNegativeExponent) {
    // The unused entries are 0 and must stay out of the sum: a 0 enters as 10^0 = 1 and would
    // swamp the 0.01 of the entry 20.
    float a[NR_ENTRIES] = {20}, b[NR_ENTRIES] = {30};
    double d = 0;
    ASSERT_EQ(group_difference(a, 1, b, 1, d), BASIC_OK);
    EXPECT_NEAR(d, 10.0, 1e-6);
    // Three equal entries: -20 + 10 lg 3 against -30.
    float a3[NR_ENTRIES] = {20, 20, 20, 99, 99, 99, 99, 99, 99, 99};
    ASSERT_EQ(group_difference(a3, 3, b, 1, d), BASIC_OK);
    EXPECT_NEAR(d, 10.0 + 4.7712, 1e-4);
}

TEST(GroupDifference, CountsAreBoundedAndEmptyGroupsReported) {
    float a[NR_ENTRIES] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    float b[NR_ENTRIES] = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
    double d = 0;
    ASSERT_EQ(group_difference(a, 50, b, 10, d), BASIC_OK);  // 50 is read as 10
    EXPECT_NEAR(d, 10.0, 1e-6);
    double keep = 1;
    EXPECT_EQ(group_difference(a, 0, b, 3, keep), BASIC_EMPTY_GROUP);
    // A negative count is clamped to 0 and so ends as an empty group too, rather than as an error
    // of its own.
    EXPECT_EQ(group_difference(a, 3, b, -2, keep), BASIC_EMPTY_GROUP);
    EXPECT_EQ(keep, 1);
    EXPECT_EQ(clamp_group_count(11), 10);
    EXPECT_EQ(clamp_group_count(-1), 0);
}

TEST(Speeds, GasLiquidSolid) {
    GasResult g = gas_properties(1.4f, 101.325f, 20.0f, 0.029f);
    EXPECT_NEAR(g.c_adiabatic, 342.93, 0.01);
    EXPECT_NEAR(g.c_isothermal, 289.83, 0.01);
    // The temperature is taken as 273 + 20 = 293 K: 101325 x 0.029 / (8.314 x 293) = 1.2062. With
    // 273.15 the density would be 1.2056 and miss this tolerance.
    EXPECT_NEAR(g.density, 1.2062, 1e-4);

    LiquidResult l = liquid_properties(2.2f, 1000, 200, 0.05f, 0.005f, 0, 0);
    EXPECT_NEAR(l.c_free, 1483.2, 0.1);
    // Thin-walled steel pipe, 2a/h = 20: Ke = 2.2 / (1 + 0.011 * 20) = 1.80328 GPa.
    EXPECT_NEAR(l.k_effective, 1.80328, 1e-5);
    EXPECT_NEAR(l.c_effective, 1342.86, 0.01);
    // The q s^2 / rho term adds to 2a/h: q 2, s 100, rho 1000 -> +20.
    l = liquid_properties(2.2, 1000, 200, 0.05, 0.005, 100, 2);
    // The bracket is now 1 + 0.011 x (20 + 20) = 1.44. The arguments are doubles here, which
    // allows 1e-9; 2.2f alone is off by about 5e-8.
    EXPECT_NEAR(l.k_effective, 2.2 / 1.44, 1e-9);

    SolidResult s = solid_properties(200, 7800, 0.3f);
    // The bar speed is sqrt(E / rho). Poisson's ratio of 0.3 stiffens the plate by 1 / (1 - 0.09)
    // and the bulk solid by 0.7 / (1.3 x 0.4), so the speeds must rise in this order.
    EXPECT_NEAR(s.c_bar, 5063.7, 0.1);
    EXPECT_NEAR(s.c_plate, 5308.2, 0.1);
    EXPECT_NEAR(s.c_bulk, 5875.1, 0.1);
}

TEST(Wavelength, BothWays) {
    EXPECT_NEAR(wavelength(343, 1000), 0.343, 1e-12);
    EXPECT_NEAR(frequency_from_wavelength(343, 0.343), 1000, 1e-9);
    EXPECT_NEAR(wavenumber(0.343), 18.3183, 1e-4);
}

TEST(WaveQuantities, PlaneWaveAt94dB) {
    WaveResult w = wave_quantities(94, 1, WAVE_PLANE, 100, 342.9f, 1.206f);
    EXPECT_NEAR(w.pressure, 1.0024, 1e-4);
    EXPECT_NEAR(w.velocity, 0.0024239, 1e-7);
    EXPECT_NEAR(w.intensity, 0.0024297, 1e-7);
    // Intensity and pressure levels agree only at rho c = 400. Here rho c is 413.5, which lowers
    // the intensity level by 10 lg(413.5 / 400) = 0.14 dB.
    EXPECT_NEAR(w.intensity_level, 93.86, 0.005);
    EXPECT_EQ(w.reactive, 0.0);
    EXPECT_NEAR(w.potential_energy, 3.5428e-6, 1e-10);
    EXPECT_NEAR(w.kinetic_energy, 3.5428e-6, 1e-10);
    EXPECT_NEAR(w.total_energy, 2 * 3.5428e-6, 2e-10);
}

// Same pressure as the plane wave, so the active intensity and potential energy stay the same. The
// velocity grows by sqrt(1 + 1/kr^2) = 1.139, and the reactive part is the active intensity
// divided by kr.
TEST(WaveQuantities, SphericalWaveAt100HzOneMetre) {
    WaveResult w = wave_quantities(94, 1, 2, 100, 342.9f, 1.206f);
    EXPECT_NEAR(w.kr, 1.8324, 1e-4);
    EXPECT_NEAR(w.velocity, 0.0027614, 1e-7);
    EXPECT_NEAR(w.intensity, 0.0024297, 1e-7);
    EXPECT_NEAR(w.reactive, 0.0013260, 1e-7);
    EXPECT_NEAR(w.potential_energy, 3.5428e-6, 1e-10);
    EXPECT_GT(w.kinetic_energy, w.potential_energy);  // near field: velocity exceeds p / rho c
}

TEST(BandTables, OctaveRowsFromOneThirdRows) {
    // The columns are band number, centre, lower edge and upper edge. An octave takes its lower
    // edge from the first of its three one-third octaves and its upper edge from the last, so 1000
    // Hz runs from 707.95 to 1412.54.
    float oct[OCT_ROWS][4];
    octave_band_table(third_band_table, oct);
    EXPECT_EQ(oct[11][0], 30);
    EXPECT_EQ(oct[11][1], 1000);
    EXPECT_NEAR(oct[11][2], 707.95, 1e-3);
    EXPECT_NEAR(oct[11][3], 1412.54, 1e-3);
    EXPECT_FLOAT_EQ(oct[0][1], 0.5f);
    EXPECT_NEAR(oct[0][2], 0.35, 1e-6);
    EXPECT_NEAR(oct[0][3], 0.71, 1e-6);
    EXPECT_EQ(oct[15][1], 16000);
    EXPECT_NEAR(oct[15][2], 11220.18, 1e-2);
    EXPECT_NEAR(oct[15][3], 22387.21, 1e-2);
    const float centres[OCT_ROWS] = {0.5f, 1, 2, 4, 8, 16, 31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    for (int r = 0; r < OCT_ROWS; ++r) EXPECT_FLOAT_EQ(oct[r][1], centres[r]) << r;
}

// Row and column decide the decimals, not the value: 1 and 16 are whole numbers but still show
// one. Rows count from 1 here, so octave row 8 is 63 Hz, which is index 7 in the table of the test
// above.
TEST(BandTables, DecimalsRule) {
    struct Case { float value; int row, col; bool octave; int decimals; };
    for (Case c : {
             Case{-4, 1, 1, false, 0},       // band number
             Case{0.35f, 1, 3, false, 2},    // edge
             Case{0.4f, 1, 2, false, 1},     // low centre
             Case{1, 5, 2, false, 1},        // whole low centre still one decimal
             Case{31.5f, 20, 2, false, 1},
             Case{40, 21, 2, false, 0},      // row 21 and above: whole centres bare
             Case{891.25f, 34, 3, false, 2},
             Case{16, 6, 2, true, 1},        // octave rows below 8
             Case{31.5f, 7, 2, true, 1},
             Case{63, 8, 2, true, 0},
             Case{707.95f, 12, 3, true, 2},
         }) {
        EXPECT_EQ(band_cell_decimals(c.value, c.row, c.col, c.octave), c.decimals)
            << c.value << " row " << c.row << " col " << c.col;
    }
}

TEST(Modulation, DepthAndIndex) {
    // The depth in dB is 20 lg((1 + m) / (1 - m)), so 6 dB gives m = 0.9953 / 2.9953 = 0.33228.
    EXPECT_NEAR(modulation_index(6), 0.33228, 1e-5);
    EXPECT_NEAR(modulation_depth(0.33228), 6.0, 1e-4);
    EXPECT_EQ(modulation_index(0), 0.0);
    EXPECT_EQ(modulation_depth(0), 0.0);
}

TEST(Doppler, ShiftAndSpeedClamp) {
    double f = 0;
    float c = 342.9f;
    // Direction 0 divides by 1 - v/c and gives 1000 / 0.9 = 1111.1 Hz; direction 1 multiplies by 1
    // + v/c and gives 1100 Hz.
    ASSERT_EQ(doppler_shift(1000, 0, 0.1 * c, c, f), BASIC_OK);
    EXPECT_NEAR(f, 1111.1, 0.05);
    ASSERT_EQ(doppler_shift(1000, 1, 0.1 * c, c, f), BASIC_OK);
    EXPECT_NEAR(f, 1100.0, 1e-9);
    // Speeds at or above c are held at 0.999 c = 342.5571 m/s, because the divisor 1 - v/c would
    // reach zero at c and turn negative beyond it.
    EXPECT_NEAR(doppler_speed(400, c), 342.5571, 1e-4);
    EXPECT_NEAR(doppler_speed(c, c), 342.5571, 1e-4);
    EXPECT_EQ(doppler_speed(100, c), 100);
    double keep = 3;
    EXPECT_EQ(doppler_shift(1000, 2, 10, c, keep), BASIC_BAD_DIRECTION);
    EXPECT_EQ(keep, 3);
}

}  // namespace
