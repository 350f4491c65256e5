// Gas flow in pipes, pipe elements and furnaces against hand evaluations of their relations.
#include "app/equipment/core/furnace_core.h"
#include "app/equipment/core/overall.h"
#include "app/equipment/core/pipe_flow_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pipe_flow_core;

namespace {

double sum(const float* l, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += std::pow(10.0, l[i] / 10.0);
    return 10 * std::log10(s);
}

// Type 9 at its defaults: 1 to 0.72 MPa, gamma 1.4, D 0.203 m, U 100 m/s, c 343 m/s, 20 C
// both sides, inside density 11.892437 kg/m3, outside 1.206 kg/m3.
GasPipeInput type9_defaults() {
    GasPipeInput in;
    in.jet.p1 = 1e6;
    in.jet.p2 = 0.72e6;
    in.jet.gamma = 1.4;
    in.jet.diameter = 0.203;
    in.jet.speed = 100;
    in.jet.rho1 = 11.892437;
    in.jet.mach = 100.0 / 343;
    in.jet.theta = 1;
    in.jet.delta = 11.892437 / 1.206;
    in.wall = 0.008;
    in.inside_sound_speed = 343;
    in.outside_pressure = 101325;
    return in;
}

TEST(PipeJet, TypeNineDefaults) {
    GasPipeResult r = gas_pipe(type9_defaults());
    EXPECT_EQ(r.jet.regime, 1);             // P2 above P2C = 617.9 kPa
    EXPECT_NEAR(r.jet.uvc, 259.2, 0.05);    // vena contracta speed
    EXPECT_NEAR(r.jet.dj, 0.05763, 5e-6);   // 0.0046 x 0.46 sqrt(20000 D^2 x 0.9)
    EXPECT_NEAR(r.jet.fp, 899.5, 0.1);
    EXPECT_NEAR(r.jet.eta, 1.039e-6, 0.001e-6);  // 5e-5 M^5 theta^2 delta
    EXPECT_NEAR(r.jet.lw, 119.74, 0.005);   // pi eta dP D^2 U / 4
    EXPECT_NEAR(sum(r.power_oct, 9), r.jet.lw, 0.01);
    // octave mass law: 17 lg(7800 x 0.008 x 1000) - 48 = 33.52 dB, +5.12 dB per octave
    EXPECT_NEAR(r.mass_law[5], 33.52, 0.005);
    EXPECT_NEAR(r.mass_law[6] - r.mass_law[5], 17 * std::log10(2.0), 1e-4);
    EXPECT_NEAR(r.external_oct[5], r.power_oct[5] - r.mass_law[5], 1e-4);
    EXPECT_TRUE(r.outlet_defined);
}

TEST(PipeJet, VacuumLineIsEtaTimesTheKineticPower) {
    GasPipeInput in = type9_defaults();
    in.jet.vacuum = true;
    JetResult r = pipe_jet_estimate(in.jet);
    // pi (eta/2) rho1 D^2 U^3 / 4 = 0.19988 W: 113.01 dB (10 lg 11.89 = 10.75 dB above the
    // form without the density)
    EXPECT_NEAR(r.lw, 113.01, 0.005);
}

TEST(PipeJet, RegimeBoundaries) {
    JetInput in = type9_defaults().jet;
    JetResult ref = pipe_jet_estimate(in);
    in.p2 = ref.p2c;
    EXPECT_EQ(pipe_jet_estimate(in).regime, 1);
    in.p2 = ref.p2b;
    JetResult at_b = pipe_jet_estimate(in);
    EXPECT_EQ(at_b.regime, 3);
    EXPECT_GE(at_b.mj * at_b.mj, 2 - 1e-9);
    EXPECT_NEAR(at_b.fp, 0.28 * at_b.uvcc / (at_b.dj * std::sqrt(at_b.mj * at_b.mj - 1)), 1e-6);
    in.p2 = (ref.p2b + ref.p2c) / 2;
    EXPECT_EQ(pipe_jet_estimate(in).regime, 2);
}

TEST(PipeJet, OutletTermUndefinedFromAPressureRatioOfFourPointTwoSeven) {
    GasPipeInput in = type9_defaults();
    in.jet.p2 = in.jet.p1 / 4.3;
    GasPipeResult r = gas_pipe(in);
    EXPECT_FALSE(r.outlet_defined);
    EXPECT_TRUE(std::isnan(r.at_1m[10]));
    in.jet.p2 = in.jet.p1 / 4.2;
    EXPECT_TRUE(gas_pipe(in).outlet_defined);
}

TEST(PipeWall, RingFrequencyAndTheTwoAreaTerms) {
    float lp[27];
    for (float& v : lp)
        v = 100;
    WallInput w;
    w.wall_speed = 5400;
    w.diameter = 0.203;
    WallResult r22 = pipe_wall_radiation(w, lp);
    EXPECT_NEAR(r22.fr, 8467.36, 0.01);
    // TL falls to its minimum just below fr (6.3 and 8 kHz) and rises at 10 kHz
    EXPECT_LT(r22.tl[25], r22.tl[22]);
    EXPECT_GT(r22.tl[26], r22.tl[25]);
    EXPECT_GT(r22.tl[0], r22.tl[10]);
    // a band at f = fr: TL0 + 20 lg 2
    w.wall_speed = 1000 * 3.141592653589793 * 0.203;  // fr = 1 kHz
    WallResult at = pipe_wall_radiation(w, lp);
    EXPECT_NEAR(at.tl[16], at.tl0 + 20 * std::log10(2.0), 1e-3);
    w.area = AREA_HALF_PERIMETER;
    WallResult r19 = pipe_wall_radiation(w, lp);
    EXPECT_NEAR(at.power[5] - r19.power[5], 0.0103, 1e-4);  // 10 lg 0.5 + 8 - 5
}

TEST(ReferenceSpectrum, SegmentsAndExtensions) {
    // at the defaults the 25 Hz band has S = 0.159 and the 10 kHz band S = 63.8
    EXPECT_EQ(reference_segment(3.141592653589793 * 25 * 0.203 / 100), 1);
    EXPECT_EQ(reference_segment(3.141592653589793 * 10000 * 0.203 / 100), 17);
    EXPECT_EQ(reference_segment(0.1), 0);
    EXPECT_EQ(reference_segment(0.05), 0);
    EXPECT_EQ(reference_segment(100), 18);
    EXPECT_EQ(reference_segment(150), 18);
    EXPECT_NEAR(reference_level(0.2), 27, 1e-5);
    EXPECT_NEAR(reference_level(0.175), 26.9, 1e-5);
    EXPECT_NEAR(reference_level(0.05), 25.6 - 24 * 0.05, 1e-5);  // 24 dB per unit of S below 0.1
    EXPECT_NEAR(reference_level(110), -2, 1e-5);                 // 0.2 dB per unit of S beyond 100
}

TEST(PolynomialPipe, DefaultsOfTypeTwentyTwo) {
    const double rho = 0.2e6 * 0.0198 / (8.314 * 546);
    EXPECT_NEAR(rho, 0.8724, 1e-4);
    EXPECT_NEAR(std::sqrt(8.314 * 1.22 * 546 / 0.0198), 528.9, 0.05);
    float lp0[27], lp1[27];
    for (int i = 0; i < 27; ++i) {
        lp0[i] = static_cast<float>(polynomial_pipe_level(0, third_centre[i], 0.203, 100, rho));
        lp1[i] = static_cast<float>(polynomial_pipe_level(1, third_centre[i], 0.203, 100, rho));
    }
    // levels re 20 uPa exactly: 10 lg(p^2 / 4e-10), 0.021 dB below the round "+ 94"
    EXPECT_NEAR(sum(lp0, 27), 94.23, 0.005);
    EXPECT_NEAR(sum(lp1, 27), 113.42, 0.005);
    EXPECT_NEAR(lp1[0] - lp0[0], 19.2, 0.05);
    EXPECT_NEAR(lp1[26] - lp0[26], 4.2, 0.05);
    int top = 0;
    for (int i = 1; i < 27; ++i)
        if (lp1[i] > lp1[top])
            top = i;
    EXPECT_EQ(top, 3);  // 50 Hz
    // pi f D / U = 1: the constant coefficient alone
    double f1 = 100 / (3.141592653589793 * 0.203);
    EXPECT_NEAR(polynomial_pipe_level(0, f1, 0.203, 100, rho),
                10 * -5.637f + 10 * std::log10(rho * rho * 1e6 * 0.203 / 8 / 4e-10), 1e-3);
}

TEST(PipeElement, DefaultsAndTheShapeBoundaries) {
    ElementInput in;  // 5400 m/s, 100 m/s, 0.2 m, 5 mm, K 0.1, rho 1.7115 kg/m3
    ElementResult r = pipe_element(in);
    EXPECT_NEAR(r.fp, 100, 1e-9);
    EXPECT_NEAR(r.fr, 8384.7, 0.05);
    EXPECT_NEAR(r.fmax, 7965.5, 0.05);
    EXPECT_EQ(r.valid, 8);
    EXPECT_NEAR(r.bands[0], 83.94, 0.005);
    EXPECT_EQ(r.bands[8], 0);
    EXPECT_NEAR(element_shape(0.5), 7, 1e-12);
    EXPECT_NEAR(element_shape(5), 14 - 10 * std::log10(5.0), 1e-12);
    EXPECT_NEAR(element_shape(12), 41.9 - 36.1 * std::log10(12.0), 1e-12);
    EXPECT_NEAR(element_shape(0.4999), 11.4 * std::log10(0.4999) + 10.4, 1e-12);
    in.wall_speed = 5;  // fmax below 31.5 Hz: no valid band
    EXPECT_EQ(pipe_element(in).valid, 0);
}

TEST(Furnace, OilBurnerDefaults) {
    using namespace furnace_core;
    int kp = -1;
    Source air = air_flow(3, 10, 0.1, &kp);
    EXPECT_NEAR(air.level, 107.11, 0.005);  // 44 lg 10 + 17 lg 3 + 55
    EXPECT_EQ(kp, 2);                        // 100 Hz: the 125 Hz octave
    EXPECT_NEAR(air.bands[1] - air.bands[0], 5, 1e-4);
    EXPECT_NEAR(air.bands[2] - air.bands[3], 5, 1e-4);
    float a[9], lin = 0, la = 0;
    splest_overall(air.bands, a, &lin, &la);
    EXPECT_NEAR(lin, air.level, 1e-3);
    Source burn = combustion(320, 0.1);
    EXPECT_NEAR(burn.level, 81.26, 0.005);  // 10 lg(4.18e-6 x 320 x 0.1) + 120
    EXPECT_NEAR(burn.bands[4] - burn.bands[3], 6, 1e-4);
    Source none;
    const Source* parts[3] = {&none, &air, &burn};
    Total t = total(parts, 3, 0.0);  // the oil burner's 0 dB enters the level only
    EXPECT_NEAR(t.level, 107.12, 0.005);
    EXPECT_NEAR(one_metre_term(415), -10.84, 0.005);
}

TEST(Furnace, GasBurnerAndSourcesWithoutPower) {
    using namespace furnace_core;
    double fc = 0;
    Source jet = fuel_jet(furnace_core::JetInput{}, &fc);
    EXPECT_NEAR(fc, 460, 1e-9);
    EXPECT_NEAR(jet.level, 117.80, 0.005);
    int top = 0;
    for (int k = 1; k < 9; ++k)
        if (jet.bands[k] > jet.bands[top])
            top = k;
    EXPECT_EQ(top, 4);  // 500 Hz
    Source air = air_flow(3, 10, 0.1), burn = combustion(320, 0.1);
    const Source* parts[3] = {&jet, &air, &burn};
    EXPECT_NEAR(total(parts, 3, std::nan("")).level, 118.15, 0.005);
    // no power: no number, no part in the total
    furnace_core::JetInput still;
    still.jet_speed = 0;
    Source quiet = fuel_jet(still);
    EXPECT_FALSE(quiet.present);
    EXPECT_TRUE(std::isnan(quiet.level));
    Source calm = air_flow(3, 0, 0.1);
    EXPECT_FALSE(calm.present);
    const Source* some[3] = {&quiet, &calm, &burn};
    Total t = total(some, 3, std::nan(""));
    EXPECT_NEAR(t.level, burn.level, 1e-9);
    EXPECT_NEAR(t.bands[4], burn.bands[4], 1e-3);
    EXPECT_EQ(air_peak_band(22), 0);
    EXPECT_EQ(air_peak_band(44), 1);
    EXPECT_EQ(air_peak_band(11299), 8);
    EXPECT_EQ(air_peak_band(11300), 9);
}

}  // namespace
