// Calculator 61's core against textbook values (Harris' shock and vibration handbook,
// Den Hartog, Wahl's helical springs) and the ISO 1683 reference values.
#include "app/vibration/core/isolator_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace isolator_core;

namespace {
constexpr double kPi = std::numbers::pi;
}

TEST(SingleIsolator, NaturalFrequencyFromDeflection) {
    // f0 = 15.76 / sqrt(d) Hz with d in mm.
    EXPECT_NEAR(natural_frequency_from_deflection(25), 15.76 / 5, 0.001);
    EXPECT_NEAR(natural_frequency_from_deflection(1), 15.76, 0.01);
    // 15.76 is rounded (15.7637...): 0.05 % in f0 is 0.1 % in d.
    EXPECT_NEAR(static_deflection(15.76 / 5), 25, 0.03);
}

TEST(SingleIsolator, TransmissibilityInDecibels) {
    struct Case {
        double r, zeta, db;
    };
    // Hand values of 20 lg sqrt((1 + (2 z r)^2) / ((1 - r^2)^2 + (2 z r)^2)).
    const Case cases[] = {
        {1, 0.05, 20.04},            // 1 / (2 zeta) = 10
        {3, 0, -18.06},              // 1 / (r^2 - 1) = 1/8
        {5, 0.05, -26.64},           // sqrt(1.25 / 576.25)
        {std::sqrt(2.0), 0, 0},      // every curve passes 0 dB at r = sqrt 2
        {std::sqrt(2.0), 0.3, 0},
        {0.001, 0.2, 0},             // far below resonance the force passes whole
    };
    for (const Case &c : cases)
        EXPECT_NEAR(transmissibility_db(c.r, c.zeta), c.db, 0.005) << c.r << " " << c.zeta;
    EXPECT_TRUE(std::isinf(transmissibility(1, 0)));
}

TEST(SingleIsolator, FrequenciesOfTheDampedSystem) {
    SingleInputs in;
    in.from_deflection = false;
    in.stiffness_mn = 1;
    in.mass = 100;
    in.with_spring_mass = true;
    in.spring_mass = 30;
    in.zeta = 0.1;
    in.forcing_f = 30;
    SingleResult r = single_isolator(in);
    ASSERT_EQ(r.problem, nullptr);
    // sqrt(1e6 / 110) / 2 pi.
    EXPECT_NEAR(r.f0, 15.1749, 1e-4);
    EXPECT_NEAR(r.damped, 15.1749 * std::sqrt(0.99), 1e-4);
    EXPECT_NEAR(r.displacement_peak, 15.1749 * std::sqrt(0.98), 1e-4);
    EXPECT_NEAR(r.acceleration_peak, 15.1749 / std::sqrt(0.98), 1e-4);
    EXPECT_NEAR(r.ratio, 30 / 15.1749, 1e-4);
    // The mass alone when the spring mass is left out.
    in.with_spring_mass = false;
    EXPECT_NEAR(single_isolator(in).f0, 100 / (2 * kPi), 1e-9);

    // Past 1/sqrt 2 the response peaks are gone; past 1 the free motion does not swing.
    in.zeta = 0.75;
    r = single_isolator(in);
    EXPECT_TRUE(std::isnan(r.displacement_peak));
    EXPECT_TRUE(std::isnan(r.acceleration_peak));
    EXPECT_FALSE(std::isnan(r.damped));
    in.zeta = 1;
    EXPECT_TRUE(std::isnan(single_isolator(in).damped));
}

TEST(SingleIsolator, CurveFromATenthToNineTenths) {
    SingleInputs in;
    in.zeta = 0;
    in.deflection_mm = 25;
    SingleResult r = single_isolator(in);
    EXPECT_EQ(r.r[0], 0.1);
    EXPECT_EQ(r.r[9], 1.0);
    EXPECT_NEAR(r.r[kCurvePoints - 1], 9.9, 1e-12);
    EXPECT_NEAR(r.f[19], 2 * r.f0, 1e-12);
    // The undamped resonance itself has no finite value; r = 3 is 1/8.
    EXPECT_FALSE(std::isfinite(r.db[9]));
    EXPECT_NEAR(r.db[29], -18.06, 0.005);
}

TEST(SingleIsolator, InputsThatAdmitNoFrequency) {
    SingleInputs in;
    in.deflection_mm = 0;
    EXPECT_STREQ(single_isolator(in).problem, "The static deflection must be greater than 0 mm.");
    in = SingleInputs{};
    in.zeta = -0.1;
    EXPECT_NE(single_isolator(in).problem, nullptr);
    in = SingleInputs{};
    in.from_deflection = false;
    in.mass = 0;
    EXPECT_STREQ(single_isolator(in).problem, "The mass must be greater than 0 kg.");
    in.mass = 100;
    in.stiffness_mn = -1;
    EXPECT_STREQ(single_isolator(in).problem, "The stiffness must be greater than 0 MN/m.");
    // A deflection is not needed when the stiffness and mass give the frequency.
    in.stiffness_mn = 1;
    in.deflection_mm = 0;
    EXPECT_EQ(single_isolator(in).problem, nullptr);
}

TEST(CoilSpring, OpenCoiledSpring) {
    SpringInputs in; // 8 mm steel wire, D = 50 mm, 6 coils, alpha = 5 degrees, M = 100 kg
    SpringResult r = coil_spring(in);
    ASSERT_EQ(r.problem, nullptr);
    // k = d^4 cos a / (8 n D^3 (cos^2 a / G + 2 sin^2 a / E)), G = E / 2.6 (hand: 53977 N/m).
    EXPECT_NEAR(r.stiffness, 53977.0, 1);
    // Wire of length pi D n: 0.37189 kg; surges (j/2) sqrt(k/m_s).
    EXPECT_NEAR(r.mass, 0.37189, 1e-5);
    EXPECT_NEAR(r.surge[0], 190.49, 0.01);
    EXPECT_NEAR(r.surge[1], 2 * 190.49, 0.02);
    EXPECT_NEAR(r.surge[2], 3 * 190.49, 0.03);
    EXPECT_NEAR(r.f_without_mass, 3.6976, 1e-4);
    EXPECT_NEAR(r.f_with_mass, 3.6953, 1e-4);
    // Closely coiled (alpha = 0): Wahl's G d^4 / (8 n D^3) = 54088 N/m.
    in.helix_deg = 0;
    EXPECT_NEAR(coil_spring(in).stiffness, 54088.2, 0.1);
}

TEST(CoilSpring, DimensionsThatMakeNoSpring) {
    auto problem = [](void (*change)(SpringInputs &)) {
        SpringInputs in;
        change(in);
        return coil_spring(in).problem != nullptr;
    };
    EXPECT_TRUE(problem([](SpringInputs &s) { s.load = 0; }));
    EXPECT_TRUE(problem([](SpringInputs &s) { s.coil_diameter = 0; }));
    EXPECT_TRUE(problem([](SpringInputs &s) { s.wire_mm = -1; }));
    EXPECT_TRUE(problem([](SpringInputs &s) { s.density = 0; }));
    EXPECT_TRUE(problem([](SpringInputs &s) { s.coils = 0; }));
    EXPECT_TRUE(problem([](SpringInputs &s) { s.young_mpa = 0; }));
    EXPECT_TRUE(problem([](SpringInputs &s) { s.poisson = -1; }));
    EXPECT_TRUE(problem([](SpringInputs &s) { s.helix_deg = 90; }));
    EXPECT_FALSE(problem([](SpringInputs &s) { s.poisson = 0.5; }));
}

namespace {

// The frequency ratio above resonance where T(r) falls to t, by bisection.
double ratio_by_bisection(double t, double zeta) {
    double lo = std::sqrt(2.0), hi = 1000;
    for (int i = 0; i < 200; ++i) {
        double mid = (lo + hi) / 2;
        (transmissibility(mid, zeta) > t ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

TEST(ReverseDesign, RatioForAWantedTransmissibility) {
    ReverseInputs in;
    in.forcing_f = 30;
    in.zeta = 0;
    in.transmissibility = 0.1;
    ReverseResult r = reverse_design(in);
    ASSERT_EQ(r.problem, nullptr);
    EXPECT_NEAR(r.ratio, std::sqrt(11.0), 1e-9);
    EXPECT_NEAR(r.isolation_db, 20, 1e-9);
    EXPECT_NEAR(r.f0, 9.0453, 1e-4);
    EXPECT_NEAR(r.deflection_mm, 3.0371, 1e-4);

    in.zeta = 0.1;
    EXPECT_NEAR(reverse_design(in).ratio, 3.656, 0.0005);
    for (double t : {0.5, 0.1, 0.01})
        for (double z : {0.0, 0.05, 0.3, 1.0})
            EXPECT_NEAR(reverse_design({30, z, true, t, 0}).ratio, ratio_by_bisection(t, z), 1e-6) << t << " " << z;
    // The isolation in dB gives the same design; T = 1 is reached at r = sqrt 2.
    EXPECT_NEAR(reverse_design({30, 0.1, false, 0, 20}).ratio, 3.656, 0.0005);
    EXPECT_NEAR(reverse_design({30, 0.1, false, 0, 20}).transmissibility, 0.1, 1e-12);
    EXPECT_NEAR(reverse_design({30, 0.2, true, 1, 0}).ratio, std::sqrt(2.0), 1e-9);
}

TEST(ReverseDesign, WantsWhatCanBeReached) {
    EXPECT_NE(reverse_design({30, 0.1, true, 0, 0}).problem, nullptr);
    EXPECT_NE(reverse_design({30, 0.1, true, 1.5, 0}).problem, nullptr);
    EXPECT_NE(reverse_design({30, 0.1, false, 0, -3}).problem, nullptr);
    EXPECT_NE(reverse_design({0, 0.1, true, 0.1, 0}).problem, nullptr);
    EXPECT_NE(reverse_design({30, -0.1, true, 0.1, 0}).problem, nullptr);
}

TEST(DampingConverter, LossFactorOfATenth) {
    Damping d = damping_from_loss(0.1, 10);
    ASSERT_EQ(d.problem, nullptr);
    EXPECT_NEAR(d.decrement, 0.3142, 5e-5);
    EXPECT_NEAR(d.ratio, 0.04994, 5e-6);
    // T60 = 6 ln 10 / (2 pi f eta) = 2.19881 s at 10 Hz (not the rounded 2.2).
    EXPECT_NEAR(d.t60, 2.19881, 5e-6);
    // Each measure leads back to the others.
    for (Damping back : {damping_from_decrement(d.decrement, 10), damping_from_ratio(d.ratio, 10),
                         damping_from_t60(d.t60, 10)}) {
        ASSERT_EQ(back.problem, nullptr);
        EXPECT_NEAR(back.loss, 0.1, 1e-9);
        EXPECT_NEAR(back.decrement, d.decrement, 1e-9);
        EXPECT_NEAR(back.ratio, d.ratio, 1e-9);
        EXPECT_NEAR(back.t60, d.t60, 1e-9);
    }
    // Without a frequency there is no reverberation time.
    EXPECT_TRUE(std::isnan(damping_from_loss(0.1, 0).t60));
    EXPECT_TRUE(std::isnan(damping_from_t60(2.2, std::nan("")).loss));
}

TEST(DampingConverter, MeasuresOutsideTheirRange) {
    EXPECT_NE(damping_from_loss(0, 10).problem, nullptr);
    EXPECT_NE(damping_from_decrement(-1, 10).problem, nullptr);
    EXPECT_NE(damping_from_ratio(0, 10).problem, nullptr);
    EXPECT_NE(damping_from_ratio(1, 10).problem, nullptr);
    EXPECT_NE(damping_from_t60(0, 10).problem, nullptr);
}

TEST(UnitConverter, LevelsReIso1683) {
    // 9.81 m/s2 at 50 Hz: v = a / w, x = a / w^2; levels re 1e-6 m/s2, 1e-9 m/s, 1e-12 m.
    Units u = convert_units(Quantity::Acceleration, 9.81, 50);
    ASSERT_EQ(u.problem, nullptr);
    EXPECT_NEAR(u.velocity, 31.2262, 1e-4);
    EXPECT_NEAR(u.displacement, 99.3961, 1e-4);
    EXPECT_NEAR(u.acceleration_db, 139.833, 1e-3);
    EXPECT_NEAR(u.velocity_db, 149.890, 1e-3);
    EXPECT_NEAR(u.displacement_db, 159.947, 1e-3);
    // From any of the six the same state.
    const Units from[5] = {convert_units(Quantity::Velocity, u.velocity, 50),
                           convert_units(Quantity::Displacement, u.displacement, 50),
                           convert_units_from_level(Quantity::Acceleration, u.acceleration_db, 50),
                           convert_units_from_level(Quantity::Velocity, u.velocity_db, 50),
                           convert_units_from_level(Quantity::Displacement, u.displacement_db, 50)};
    for (const Units &v : from) {
        EXPECT_NEAR(v.acceleration, 9.81, 1e-9);
        EXPECT_NEAR(v.displacement_db, u.displacement_db, 1e-9);
    }
    // A force of 1 N is 120 dB re 1e-6 N.
    EXPECT_NEAR(unit_level(1), 120, 1e-12);
    EXPECT_NEAR(unit_from_level(100), 0.1, 1e-12);
    EXPECT_NE(convert_units(Quantity::Acceleration, 1, 0).problem, nullptr);
    EXPECT_NE(convert_units(Quantity::Velocity, 0, 50).problem, nullptr);
}
