// Control valves against IEC 60534-8-3:2010 Annex A, IEC 60534-8-4:2015 and hand values.
#include "app/equipment/core/overall.h"
#include "app/equipment/core/valve_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace valve_core;

namespace {

double sum27(const float* l) {
    double s = 0;
    for (int i = 0; i < 27; ++i)
        s += std::pow(10.0, l[i] / 10.0);
    return 10 * std::log10(s);
}

// IEC 60534-8-3:2010 Annex A: P1 1 MPa, T1 450 K, rho1 5.3 kg/m3, gamma 1.22, M 19.8 g/mol,
// FLp/Fp = 0.792/0.98, Fd 0.296, downstream at 450 K; no multihole trim.
GasInput annex_a(double m, double p2_mpa, double cv, double d0) {
    GasInput in;
    in.p1 = 1e6;
    in.p2 = p2_mpa * 1e6;
    in.rho1 = 5.3;
    in.rho2 = in.p2 * 0.0198 / (8.314 * 450);
    in.gamma = 1.22;
    in.mass_flow = m;
    in.cv = cv;
    in.fl = 0.792 / 0.98;
    in.fd = 0.296;
    in.rw = 0.25;
    in.outlet_diameter = d0;
    return in;
}

TEST(GasValve, IecAnnexAExamplesOneToFive) {
    struct Case {
        double m, p2, cv, d0;
        int regime;
        double mach, fp;
    } cases[] = {
        {2.22, 0.72, 90, 0.1, 1, 0.9827, 7721},    {2.29, 0.69, 90, 0.1, 2, 1.0295, 8075},
        {2.59, 0.48, 90, 0.1, 3, 1.3215, 10365},   {1.18, 0.42, 40, 0.2031, 4, 1.4179, 16385},
        {1.19, 0.05, 40, 0.2031, 5, 2.6044, 6849},
    };
    for (const Case& c : cases) {
        GasResult r = gas_valve(annex_a(c.m, c.p2, c.cv, c.d0));
        EXPECT_EQ(r.regime, c.regime) << c.p2;
        EXPECT_NEAR(r.mach, c.mach, 2e-4) << c.p2;
        EXPECT_NEAR(r.fp, c.fp, 1.0) << c.p2;
        EXPECT_NEAR(r.p2c, 713.0e3, 100) << c.p2;
        EXPECT_NEAR(r.pvcc, 560.6e3, 100);
        EXPECT_NEAR(r.p2b, 422.2e3, 100);
        EXPECT_NEAR(r.p2ce, 57.8e3, 100);
        EXPECT_NEAR(r.alpha, 0.7862, 1e-4);
    }
    EXPECT_EQ(peak_band(16385), 27);  // example 4 peaks beyond the 10 kHz band
}

TEST(GasValve, PressuresExactlyAtTheBoundariesTakeTheUpperRegime) {
    GasResult ref = gas_valve(annex_a(2.22, 0.72, 90, 0.1));
    struct Case {
        double p2;
        int regime;
    } cases[] = {{ref.p2c, 1}, {ref.pvcc, 2}, {ref.p2b, 3}, {ref.p2ce, 4}};
    for (const Case& c : cases) {
        GasInput in = annex_a(2.22, 0.72, 90, 0.1);
        in.p2 = c.p2;
        EXPECT_EQ(gas_valve(in).regime, c.regime) << c.p2;
    }
}

TEST(GasValve, DefaultsOfTheEstimatorAndThePipeWall) {
    // the set-up defaults: self defined Cv 90, Fd 0.3, rw 0.25, fittings FL = 0.792/0.98,
    // multihole trim LH 8 mm, AH 1e-5 m2, D0 0.1 m, downstream 177 C, 2.22 kg/s
    GasInput in = annex_a(2.22, 0.72, 90, 0.1);
    in.fd = 0.3;
    in.multihole = true;
    in.hole_length = 0.008;
    in.hole_area = 1e-5;
    GasResult v = gas_valve(in);
    EXPECT_EQ(v.regime, 1);
    EXPECT_NEAR(v.exit_mach, 0.155, 5e-4);
    EXPECT_NEAR(v.mach, 0.983, 5e-4);
    EXPECT_NEAR(v.dj, 0.0115, 5e-5);
    EXPECT_NEAR(v.fp, 7830, 5);
    EXPECT_NEAR(v.lwi, 125.3, 0.05);
    PipeInput pipe;  // Di 0.203 m, ts 8 mm, 100 m, cs 5400 m/s, 101325 Pa, rho c 415
    PeakPipeResult p;
    ASSERT_TRUE(pipe_at_peak(v, in, pipe, p));
    EXPECT_NEAR(p.lpi, 146.8, 0.05);
    EXPECT_NEAR(p.fr, 8470, 5);
    EXPECT_NEAR(p.f0, 2960, 5);
    EXPECT_NEAR(p.tl, 51.0, 0.05);
    EXPECT_NEAR(p.lpae_1m, 91.0, 0.05);
    EXPECT_NEAR(p.lwae, 119.3, 0.05);
    // the spectra add up to their overall levels
    EXPECT_NEAR(sum27(p.internal_power), v.lwi, 0.01);
    EXPECT_NEAR(sum27(p.internal_pressure), p.lpi, 0.01);
    float a[27], lin = 0, la = 0;
    splest_overall_third(p.at_1m, a, &lin, &la);
    EXPECT_NEAR(la, p.lpae_1m, 0.01);
    splest_overall_third(p.external_power, a, &lin, &la);
    EXPECT_NEAR(la, p.lwae, 0.01);
    EXPECT_EQ(peak_band(v.fp), 25);  // 8 kHz band
    // the second variant doubles the power of a small efficiency: 3.01 dB more
    in.double_low_efficiency = true;
    GasResult v8 = gas_valve(in);
    EXPECT_NEAR(v8.lwi - v.lwi, 3.0103, 1e-3);
    PeakPipeResult p8;
    ASSERT_TRUE(pipe_at_peak(v8, in, pipe, p8));
    EXPECT_NEAR(p8.lpae_1m - p.lpae_1m, 3.0103, 1e-3);
}

TEST(GasValve, DoublingStopsAtAnEfficiencyOfFiveThousandths) {
    EXPECT_DOUBLE_EQ(acoustic_power(0.004, 1000, 0.25, true), 2.0);
    EXPECT_DOUBLE_EQ(acoustic_power(0.005, 1000, 0.25, true), 1.25);
    EXPECT_DOUBLE_EQ(acoustic_power(0.004, 1000, 0.25, false), 1.0);
    // a self-defined FL of 1.2 in regime V reaches an efficiency above 0.005: no doubling
    GasInput in = annex_a(1.19, 0.05, 40, 0.2031);
    in.fl = 1.2;
    in.gamma = 1.05;
    GasResult v = gas_valve(in);
    ASSERT_GE(v.eta, 0.005);
    in.double_low_efficiency = true;
    EXPECT_NEAR(gas_valve(in).lwi, v.lwi, 1e-6);
}

TEST(GasValve, PipeMachNumberOfOneHasNoWallLoss) {
    GasInput in = annex_a(2.22, 0.72, 90, 0.1);
    GasResult v = gas_valve(in);
    PipeInput pipe;
    pipe.di = 0.02;  // 4 W/(pi Di^2 rho2 c2) above 1
    PeakPipeResult p;
    EXPECT_FALSE(pipe_at_peak(v, in, pipe, p));
}

TEST(GasValve, ThirdBlockDecidesWhenTheRingFrequencyIsBelowThePeak) {
    // fr < fp < f0: a small pipe with a slow wall, and a hot light downstream gas
    GasInput in = annex_a(2.22, 0.72, 90, 0.1);
    GasResult v = gas_valve(in);
    v.c2 = 6000;  // f0 = (fr/4)(c2/343) above fp
    PipeInput pipe;
    pipe.di = 0.5;
    pipe.cs = 5400;  // fr = 3438 Hz below fp = 7721 Hz
    PeakPipeResult p;
    ASSERT_TRUE(pipe_at_peak(v, in, pipe, p));
    ASSERT_LT(p.fr, v.fp);
    ASSERT_GT(p.f0, v.fp);
    // third block: f <= f0 gives B - 40 lg(f0/f) - 7 lg(fr/f0), so two bands differ by
    // 40 lg of their frequency ratio
    EXPECT_NEAR(p.at_1m[16] - p.at_1m[13], 40 * std::log10(1000.0 / 500.0), 1e-3);
}

TEST(GasValve, PeakBandsAndTheSpectrumShape) {
    EXPECT_EQ(peak_band(21.9), 0);
    EXPECT_EQ(peak_band(22), 0);
    EXPECT_EQ(peak_band(28), 1);  // on an edge: the band above
    EXPECT_EQ(peak_band(11299), 26);
    EXPECT_EQ(peak_band(11300), 27);
    float s[27];
    valve_shape(100, 0, s);
    EXPECT_NEAR(s[0] - s[3], 3.5, 1e-4);  // 3.5 dB per octave above the peak
    EXPECT_NEAR(sum27(s), 100, 1e-3);
    valve_shape(100, 27, s);
    EXPECT_NEAR(s[26] - s[23], 5, 1e-4);  // 5 dB per octave over the two octaves below the peak
    EXPECT_NEAR(s[20] - s[19], 1, 1e-4);  // then 1 dB per band
    float tl[27];
    for (float& v : tl)
        v = 40;
    float oct[9];
    loss_octaves_of(tl, oct);
    EXPECT_NEAR(oct[4], 40, 1e-4);
}

TEST(ValveStyles, TableValues) {
    Coefficients c = style_coefficients(2, 120, 0.1);  // beyond 100 %: as the user would be held to 100
    EXPECT_NEAR(c.fd, 0.46 + 0.004 * 20, 1e-6);
    c = style_coefficients(2, 100, 0.203);
    EXPECT_NEAR(c.cv, 0.02 * 0.203 * 0.203 * 1e6, 1e-2);
    c = style_coefficients(6, 90, 0.1);  // t = 90: FL 0.73, Fd 0.66, k 0.034
    EXPECT_NEAR(c.fl, 0.73, 1e-6);
    EXPECT_NEAR(c.fd, 0.66, 1e-6);
    EXPECT_NEAR(c.cv, 0.034 * 1e4, 1e-2);
    c = style_coefficients(2, 5, 0.1);
    EXPECT_NEAR(c.fd, 0.08, 1e-6);
    c = style_coefficients(10, 90, 0.1);
    EXPECT_NEAR(c.cv, (0.013 + 0.00108 * 40) * 1e4, 1e-2);
    c = style_coefficients(1, 37, 0.1);
    EXPECT_FLOAT_EQ(c.fl, 0.8f);
    EXPECT_EQ(c.fd, 1.0);
    EXPECT_EQ(style_coefficients(9, 45, 0.1).rw, 0.5);
    EXPECT_FLOAT_EQ(style_coefficients(3, 40, 0.1).fl, 0.95f);
    EXPECT_NEAR(style_coefficients(3, 100, 0.1).fl, 0.92, 1e-6);
    // the extension below the first point turns negative: no flow coefficient
    EXPECT_LT(style_coefficients(8, 18, 0.1).cv, 0);
    EXPECT_LT(style_coefficients(9, 19, 0.1).cv, 0);
    EXPECT_LT(style_coefficients(10, 6, 0.1).cv, 0);
}

TEST(SimpleValve, DefaultsAndTheRingFrequency) {
    SimpleResult r = simple_valve(SimpleInput{});
    EXPECT_NEAR(r.lwi, 86.99, 0.005);  // 10 lg(1e-8 x 100 x 0.5e6/1000) + 120 = 87.0 dB
    EXPECT_NEAR(r.internal[4], r.lwi - 2.9, 1e-3);
    EXPECT_NEAR(r.internal[5], r.lwi - 2.9 - 3.0103, 1e-3);
    EXPECT_NEAR(r.fr, 17188.7, 0.1);
    EXPECT_NEAR(r.tl[4], 44.45, 0.01);
    EXPECT_NEAR(r.lwae, 73.22, 0.01);
    EXPECT_NEAR(r.lpae, 60.84, 0.01);
    EXPECT_TRUE(std::isnan(r.spl[3]));
    EXPECT_FALSE(std::isnan(r.spl[4]));
    // at f = fr the frequency term is 20 lg 2: R = 2.355 gives 19.74 dB
    SimpleInput at;
    at.cs = 8000 * 3.141592653589793 * 0.1;  // fr = 8 kHz
    SimpleResult rr = simple_valve(at);
    EXPECT_NEAR(rr.tl[8], 10 * std::log10(7850 * at.cs * 0.01 / (1000 * 1500 * 0.12)) + 10 + 20 * std::log10(2.0),
                1e-3);
}

TEST(FuelValve, PolynomialSpectrum) {
    EXPECT_NEAR(polynomial_drop(0), -4.9576, 1e-9);
    EXPECT_NEAR(polynomial_drop(1), -18.67, 0.005);
    EXPECT_NEAR(polynomial_drop(-1), -16.22, 0.005);
    float s[27];
    polynomial_spectrum(1000, 120, s);
    EXPECT_NEAR(sum27(s), 120, 1e-3);
    // its maximum lies at the band of the peak frequency
    int top = 0;
    for (int i = 1; i < 27; ++i)
        if (s[i] > s[top])
            top = i;
    EXPECT_EQ(top, 16);
    // the fuel-valve variant: Mj is kept in regime V and the break point picks the peak rule
    GasInput in = annex_a(1.19, 0.05, 40, 0.2031);
    in.variant = FUEL_VALVE;
    GasResult v = gas_valve(in);
    EXPECT_EQ(v.regime, 5);
    double mj = std::sqrt((2 / 0.22) * (std::pow(1e6 / (v.alpha * 0.05e6), 0.22 / 1.22) - 1));
    EXPECT_NEAR(v.mj, mj, 1e-3);
    EXPECT_NEAR(v.fp, 0.28 * v.cvcc / (v.dj * std::sqrt(mj * mj - 1)), 0.5);
    EXPECT_EQ(v.exit_mach, 0);
}

TEST(LiquidValve, IecExamplesOneAndTwo) {
    // IEC 60534-8-4:2015 examples 1 and 2 with the standard's settings: 33 bands 12.5 Hz to
    // 20 kHz, 3.2e9 and the air impedance 443.5 Pa s/m
    static const float k33[33] = {12.5f, 16, 20, 25, 31.5f, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
                                  630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000,
                                  12500, 16000, 20000};
    static const float a33[33] = {-63.4f, -56.7f, -50.5f, -44.7f, -39.4f, -34.6f, -30.2f, -26.2f, -22.5f,
                                  -19.1f, -16.1f, -13.4f, -10.9f, -8.6f, -6.6f, -4.8f, -3.2f, -1.9f, -0.8f, 0,
                                  0.6f, 1.0f, 1.2f, 1.3f, 1.2f, 1.0f, 0.5f, -0.1f, -1.1f, -2.5f, -4.3f, -6.6f, -9.3f};
    struct Case {
        double m, p2, standard, ours;
    } cases[] = {{30, 0.8e6, 65.47, 65.15}, {40, 0.65e6, 81.58, 81.09}};
    for (const Case& c : cases) {
        LiquidInput in;
        in.mass_flow = c.m;
        in.p1 = 1e6;
        in.p2 = c.p2;
        in.pv = 2320;
        in.rho = 997;
        in.c = 1400;
        in.cv = 90;
        in.valve_size = in.orifice = 0.1;
        in.di = 0.1071;
        in.fl = 0.92;
        in.fd = 0.42;
        in.ts = 0.0036;
        in.wall_density = 7800;
        in.cs = 5000;
        in.multihole = false;
        in.bands = k33;
        in.band_count = 33;
        in.pressure_constant = 3.2e9;
        in.rho_c = 443.5;
        LiquidResult r = liquid_valve(in);
        EXPECT_NEAR(r.xfz, 0.2543, 1e-4);
        EXPECT_NEAR(r.dj, 0.01758, 1e-5);
        EXPECT_NEAR(r.fr, 14860.4, 0.1);
        EXPECT_EQ(r.cavitating, c.m == 40);  // example 2: xF 0.351 above xFzp1 0.239
        double s = 0;
        for (int j = 0; j < 33; ++j)
            s += std::pow(10.0, (r.at_1m[j] + a33[j]) / 10);
        EXPECT_NEAR(10 * std::log10(s), c.standard, 0.05) << c.m;
        // this system's settings: 27 bands 25 Hz to 10 kHz, 3.18e9, 415
        in.bands = nullptr;
        in.pressure_constant = 3.18e9;
        in.rho_c = 415;
        LiquidResult ours = liquid_valve(in);
        float a[27], lin = 0, la = 0;
        splest_overall_third(ours.at_1m, a, &lin, &la);
        EXPECT_NEAR(la, c.ours, 0.1) << c.m;
    }
}

TEST(LiquidValve, CavitationAndItsBoundary) {
    LiquidInput in;  // the set-up defaults: water at 80 C, 0.1 to 0.05 MPa, multihole trim
    in.pv = water_vapour_pressure(80);
    EXPECT_NEAR(in.pv, 47410, 1);  // steam tables: 47.39 kPa
    LiquidResult r = liquid_valve(in);
    EXPECT_TRUE(r.cavitating);
    EXPECT_GT(r.xf, r.xfzp1);
    // the band sum replaces the formula level in cavitating flow
    double s = 0;
    for (int j = 0; j < 27; ++j)
        s += std::pow(10.0, r.internal_pressure[j] / 10);
    EXPECT_NEAR(10 * std::log10(s), r.lpi, 1e-3);
    // xF exactly xFzp1 counts as turbulent: choose p2 so that (p1 - p2)/(p1 - pv) = xFzp1
    LiquidInput eq = in;
    eq.p2 = in.p1 - r.xfzp1 * (in.p1 - in.pv);
    LiquidResult t = liquid_valve(eq);
    EXPECT_NEAR(t.xf, t.xfzp1, 1e-9);
    if (t.xf == t.xfzp1) {
        EXPECT_FALSE(t.cavitating);
    }
    // the capped pressure drop drives the power, the uncapped one the cavitation terms
    LiquidInput big = in;
    big.p2 = 0.048e6;
    LiquidResult b = liquid_valve(big);
    EXPECT_NEAR(b.dpc, 0.8 * 0.8 * (big.p1 - big.pv), 0.01);
    EXPECT_NEAR(b.xf, (big.p1 - big.p2) / (big.p1 - big.pv), 1e-12);
}

}  // namespace
