// Hearing protectors and instrumentation against the standards' relations and hand
// calculations.
#include "app/fundamentals/core/protector_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace protector_core;

TEST(Protectors, PartTimeWearing) {
    // A_eff = -10 lg((1 - f) + f 10^(-A/10))
    auto independent = [](double a, double f) { return -10 * std::log10((1 - f) + f * std::pow(10, -a / 10)); };
    EXPECT_NEAR(part_time_protection(30, 90), 9.96, 0.005);
    EXPECT_NEAR(part_time_protection(30, 99), 19.59, 0.005);
    EXPECT_NEAR(part_time_protection(30, 100), 30, 1e-9);
    EXPECT_NEAR(part_time_protection(30, 0), 0, 1e-9);
    for (double p : {10.0, 50.0, 75.0, 95.0}) EXPECT_NEAR(part_time_protection(25, p), independent(25, p / 100), 1e-9);
}

TEST(Protectors, DeratedRatings) {
    // OSHA: LA - (NRR - 7)/2; NIOSH for earmuffs: LA - (0.75 NRR - 7)
    EXPECT_NEAR(derated_level(1, 100, 29), 100 - (29 - 7) / 2.0, 1e-12);
    EXPECT_NEAR(derated_level(1, 100, 29), 89, 1e-12);
    EXPECT_NEAR(derated_level(4, 100, 29), 100 - (0.75 * 29 - 7), 1e-12);
    EXPECT_NEAR(derated_level(4, 100, 29), 85.25, 1e-12);
    EXPECT_NEAR(derated_level(2, 100, 29), 100 - (0.5 * 29 - 7), 1e-12);
    EXPECT_NEAR(100 - derating(3) * 29, 91.3, 1e-12);  // LC - d N, type 3
    EXPECT_EQ(rating_percentage(1), 98);
    EXPECT_EQ(rating_percentage(4), 20);
    EXPECT_EQ(rating_percentage(7), 0);
    // at or above the 85 dB(A) action level: too little protection (an empty text before)
    EXPECT_STREQ(verdict(89), "Under Protected");
    EXPECT_STREQ(verdict(85), "Under Protected");
    EXPECT_STREQ(verdict(84.99), "Marginally Over Protected");
    EXPECT_STREQ(verdict(69.99), "Over Protected");
}

TEST(Protectors, HmlOfIso4869) {
    // LA 95, H 30, M 25, L 20: LC 100 (delta 5 > 2): PNR = M - (M - L)/8 (delta - 2) = 23.125
    EXPECT_NEAR(hml_reduction(95, 100, 30, 25, 20), 23.125, 1e-12);
    EXPECT_NEAR(95 - hml_reduction(95, 100, 30, 25, 20), 71.875, 1e-12);
    // LC 96 (delta 1 <= 2): PNR = M - (H - M)/4 (delta - 2) = 26.25
    EXPECT_NEAR(hml_reduction(95, 96, 30, 25, 20), 26.25, 1e-12);
    // LC 97 (delta exactly 2): 25, protected level 70.0 exactly
    EXPECT_NEAR(hml_reduction(95, 97, 30, 25, 20), 25, 1e-12);
    EXPECT_STREQ(verdict(95 - hml_reduction(95, 97, 30, 25, 20)), "Marginally Over Protected");
}

TEST(Protectors, ClassesOfAsNzs1269) {
    struct Case {
        double lx;
        int number;
        const char* range;
    };
    const Case cases[] = {{89.9, 1, "10-13"}, {90, 2, "14-17"},  {99.99, 3, "18-21"},
                          {100, 4, "22-25"},  {109.9, 5, "26 or greater"}, {110, 0, "not defined"}};
    for (const Case& c : cases) {
        ProtectorClass p = protector_class(c.lx, 100);
        EXPECT_EQ(p.number, c.number) << c.lx;
        EXPECT_STREQ(p.range, c.range) << c.lx;
    }
    EXPECT_EQ(protector_class(89.9, 100).lower_level, 87);
    EXPECT_EQ(protector_class(89.9, 100).upper_level, 90);
    EXPECT_EQ(protector_class(109.9, 100).lower_level, 74);
    EXPECT_TRUE(std::isnan(protector_class(109.9, 100).upper_level));
    EXPECT_TRUE(std::isnan(protector_class(110, 100).lower_level));
}

using namespace instrument_core;

TEST(Instruments, MicrophoneAndVent) {
    // -26 dB re 1 V/Pa is 50.119 mV/Pa; 94 dB re 20 uPa is 1.002374 Pa: 50.238 mV; 1 Pa
    // (93.979 dB) gives the sensitivity itself.
    EXPECT_NEAR(mic_voltage_mv(-26, 94), 50.1187 * 1.002374, 0.0005);
    EXPECT_NEAR(mic_voltage_mv(-26, 20 * std::log10(1 / 2e-5)), 50.1187, 0.0001);
    EXPECT_NEAR(mic_g(50.1187, -26), 93.9794, 1e-4);
    EXPECT_NEAR(mic_s(50.1187, 93.9794), -26, 1e-4);
    EXPECT_TRUE(std::isnan(mic_g(0, -26)));
    // Poiseuille: R = 8 mu l / (pi r^4)
    double mu = vent_viscosity(1.82e-5, 20);
    EXPECT_NEAR(mu, 1.82e-5, 1e-12);
    double r = vent_resistance(mu, 10, 0.05);
    EXPECT_NEAR(r, 8 * 1.82e-5 * 0.01 / (std::numbers::pi * std::pow(5e-5, 4)), 1e3);
    EXPECT_NEAR(r, 7.4153e10, 1e6);
    EXPECT_NEAR(vent_viscosity(1.82e-5, 40) / mu, 1.0473, 0.0001);
    double cv = cavity_compliance(100, 1.4, 101325);
    EXPECT_NEAR(cv, 7.0495e-13, 1e-17);
    double c = series_compliance(1e-12, cv);
    EXPECT_NEAR(c, 4.1347e-13, 1e-17);
    EXPECT_NEAR(vent_limit(r, c), 5.19, 0.005);
    EXPECT_TRUE(std::isnan(vent_resistance(mu, 10, 0)));
    EXPECT_TRUE(std::isnan(cavity_compliance(100, 0, 101325)));
}

TEST(Instruments, AccelerometerAndMounting) {
    // SDOF: response 1 / sqrt((1 - r^2)^2 + (2 zeta r)^2), r = f / fr
    Response a = accelerometer_response(30000, 1000, 0.01);
    double r = 1000.0 / 30000;
    EXPECT_NEAR(a.denominator, std::sqrt(std::pow(1 - r * r, 2) + std::pow(0.02 * r, 2)), 1e-12);
    EXPECT_NEAR(a.denominator, 0.99889, 0.000005);
    EXPECT_NEAR(a.error, 0.00111, 0.000005);
    EXPECT_NEAR(a.limit, 18000, 1e-9);
    Response none = accelerometer_response(0, 1000, 0.01);
    EXPECT_TRUE(std::isnan(none.denominator) && std::isnan(none.error) && std::isnan(none.limit));
    // aluminium plate: cL = sqrt(70e9 / (2700 (1 - 0.33^2))) = 5393.9 m/s
    EXPECT_NEAR(plate_mounting(70, 2700, 0.33, 5, 1000), 0.00037 * 2700 * 5393.9 * 25 / 1000, 0.01);
    EXPECT_NEAR(plate_mounting(70, 2700, 0.33, 5, 1000), 134.71, 0.005);
    EXPECT_TRUE(std::isnan(plate_mounting(70, 2700, 0.33, 5, 0)));
    EXPECT_TRUE(std::isnan(solid_mounting(70, 2700, 0.6, 5, 100)));  // no real wave speed
}

TEST(Instruments, VibrationLevelsOfIso1683) {
    const double f = 1000 / (2 * std::numbers::pi);  // omega = 1000
    Vibration in{1, 0, 0, 0, 0, 0};
    Vibration v = vibration(f, 11, in);
    EXPECT_NEAR(v.la, 120, 1e-9);  // re 1e-6 m/s2
    EXPECT_NEAR(v.velocity, 0.001, 1e-12);
    EXPECT_NEAR(v.lv, 120, 1e-9);  // re 1e-9 m/s
    EXPECT_NEAR(v.displacement, 2.828, 1e-9);
    // the level is of the r.m.s. displacement, 1 um re 1 pm: at omega = 1000 the three
    // references make acceleration, velocity and displacement levels equal
    EXPECT_NEAR(v.ld, 120, 1e-9);
    // every input gives back the same state
    for (int sel : {12, 21, 22, 31, 32}) {
        Vibration w = vibration(f, sel, v);
        EXPECT_NEAR(w.acceleration, 1, 1e-9) << sel;
    }
    EXPECT_NEAR(level_of(1e-3, 1e-9), 120, 1e-9);
    EXPECT_NEAR(value_of(120, 1e-6), 1, 1e-12);
    EXPECT_TRUE(std::isnan(level_of(0, 1e-6)));
    EXPECT_TRUE(std::isnan(vibration(0, 21, v).velocity));
}

TEST(Instruments, DampingRelations) {
    DampingInput in{1, 0.01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 10, 50, 1, 1, 343};
    Damping d = damping(in);
    // eta = 1/Q = delta/pi = df/f; a free decay loses 2 pi f eta of its energy per second:
    // T60 = ln(10^6)/(2 pi f eta) = 2.19881 s and DR = 60/T60 = 27.2875 dB/s at 100 Hz
    EXPECT_NEAR(d.q, 100, 1e-9);
    EXPECT_NEAR(d.t60, 2.19881, 5e-6);
    EXPECT_NEAR(d.dr, 27.2875, 5e-5);
    EXPECT_NEAR(d.t60 * d.dr, 60, 1e-9);
    // Sabine's room with that T60, 24 ln 10 V / (c S alpha): V 50 m3, S 10 m2, c 343
    EXPECT_NEAR(24 * std::log(10.0) * 50 / (343 * 10 * d.alpha), d.t60, 1e-9);
    EXPECT_NEAR(d.delta, 0.031416, 5e-7);
    EXPECT_NEAR(d.zeta, 0.0049999, 5e-8);
    EXPECT_NEAR(d.phi, 0.0099997, 5e-8);
    EXPECT_NEAR(d.df, 1, 1e-12);
    // each measure as the input gives back the same loss factor
    const struct {
        int selection;
        double Damping::*field;
        double DampingInput::*input;
    } measures[] = {{2, &Damping::q, &DampingInput::q},       {3, &Damping::zeta, &DampingInput::zeta},
                    {4, &Damping::delta, &DampingInput::delta}, {5, &Damping::phi, &DampingInput::phi},
                    {11, &Damping::t60, &DampingInput::t60},   {12, &Damping::dr, &DampingInput::dr},
                    {13, &Damping::df, &DampingInput::df},     {14, &Damping::b, &DampingInput::b},
                    {15, &Damping::alpha, &DampingInput::alpha}, {21, &Damping::w, &DampingInput::w}};
    for (const auto& m : measures) {
        DampingInput back = in;
        back.selection = m.selection;
        back.*m.input = d.*m.field;
        EXPECT_NEAR(loss_factor(back), 0.01, 1e-9) << m.selection;
    }
    DampingInput bad = in;
    bad.selection = 3;
    bad.zeta = 1;  // a damping ratio of 1 or more has no loss factor
    EXPECT_TRUE(std::isnan(damping(bad).q));
    bad.selection = 2;
    bad.q = 0;
    EXPECT_TRUE(std::isnan(damping(bad).eta));
    EXPECT_NEAR(damping_capacity(1, 0.9), 19, 1e-9);
    EXPECT_TRUE(std::isnan(damping_capacity(0, 0.9)));
}
