// Traffic noise methods against their standards' relations and hand evaluations.
#include "app/equipment/core/traffic_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace traffic_core;

namespace {

// ---- CNOSSOS-EU (Directive (EU) 2015/996) ----

TEST(Cnossos, LightVehiclesOnSmaNl8) {
    CnossosInput in;
    in.surface = 4;  // NL05
    in.flow[0] = 1000;
    in.speed[0] = 70;
    CnossosResult r = cnossos(in);
    // 1 kHz: rolling 97.3 - 0.7, propulsion 84.2 + min(-0.7, 0)
    EXPECT_NEAR(r.rolling[0][4], 96.6, 1e-9);
    EXPECT_NEAR(r.propulsion[0][4], 83.5, 1e-9);
    EXPECT_NEAR(r.vehicle[0][4], 96.81, 0.005);
    EXPECT_NEAR(r.flow_term[0], -18.45, 0.005);  // 10 lg(1000/(1000 x 70))
    EXPECT_NEAR(r.line[0][4], 78.36, 0.005);
    EXPECT_NEAR(r.total_a, 81.11, 0.005);
}

TEST(Cnossos, MediumHeavyVehiclesAndTheGradient) {
    CnossosInput in;
    in.surface = 3;  // NL04: zero corrections for category 2
    in.flow[1] = 100;
    in.speed[1] = 70;
    CnossosResult r = cnossos(in);
    EXPECT_NEAR(r.propulsion[1][4], 98.6, 1e-9);
    EXPECT_NEAR(r.rolling[1][4], 97.4, 1e-9);
    EXPECT_NEAR(r.vehicle[1][4], 101.05, 0.005);
    in.gradient = -5;  // (min(12, 5) - 4)/0.7 (v - 20)/100 = 0.714 dB on the propulsion
    CnossosResult down = cnossos(in);
    EXPECT_NEAR(down.propulsion[1][4] - r.propulsion[1][4], 0.714, 0.001);
    EXPECT_NEAR(cnossos_gradient(0, -5, 70), 0, 1e-12);
    EXPECT_NEAR(cnossos_gradient(0, -8, 70), 2, 1e-12);
    EXPECT_NEAR(cnossos_gradient(2, 20, 80), 12 / 0.8 * 0.8, 1e-9);  // held at 12 %
}

TEST(Cnossos, StudsTemperatureAndCrossings) {
    CnossosInput in;
    in.surface = 3;
    in.flow[0] = 100;
    in.speed[0] = 100;
    CnossosResult plain = cnossos(in);
    in.stud_a[0] = 3;
    in.stud_b[0] = 1;  // p = 3 x 1 / 12 = 0.25, at 90 km/h (speeds held to 50..90)
    CnossosResult studs = cnossos(in);
    double dl = 2.9 - 6.4 * std::log10(90.0 / 70);
    EXPECT_NEAR(studs.rolling[0][4] - plain.rolling[0][4], 10 * std::log10(0.75 + 0.25 * std::pow(10, dl / 10)), 1e-9);
    EXPECT_NEAR(studs.rolling[0][0], plain.rolling[0][0], 1e-9);  // a = b = 0 at 63 Hz
    in.stud_a[0] = 0;
    in.temperature = 0;  // K (20 - t) = 0.08 x 20
    EXPECT_NEAR(cnossos(in).rolling[0][4] - plain.rolling[0][4], 1.6, 1e-9);
    in.temperature = 20;
    in.lights = true;
    in.lights_distance = 50;  // g = 0.5
    CnossosResult lights = cnossos(in);
    EXPECT_NEAR(lights.propulsion[0][4] - plain.propulsion[0][4], 5.5 * 0.5, 1e-9);
    EXPECT_NEAR(lights.rolling[0][4] - plain.rolling[0][4], -4.5 * 0.5, 1e-9);
    in.lights_distance = 150;  // beyond 100 m: none
    EXPECT_NEAR(cnossos(in).propulsion[0][4], plain.propulsion[0][4], 1e-9);
}

TEST(Cnossos, CategoriesWithoutTrafficOrWithoutASource) {
    CnossosInput in;
    in.flow[0] = 0;
    in.speed[0] = 70;
    CnossosResult r = cnossos(in);
    EXPECT_EQ(r.flow_term[0], -1000);
    in.flow[4] = 100;  // two-wheelers: propulsion only
    in.speed[4] = 50;
    r = cnossos(in);
    EXPECT_EQ(r.rolling[4][3], 0);
    in.flow[5] = 100;  // the sixth category: rolling of category 1, no propulsion
    in.speed[5] = 70;
    r = cnossos(in);
    EXPECT_EQ(r.propulsion[5][3], 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(r.rolling[5][i], r.rolling[0][i], 1e-12) << i;
}

// ---- CoRTN (1988) ----

TEST(Cortn, SpeedAndHeavyVehiclesAndTheReferenceGeometry) {
    EXPECT_NEAR(cortn_speed_heavy(75, 0), 0.01, 0.001);
    EXPECT_NEAR(cortn_l10_18h(10000, 75, 0, 0), 69.1, 0.05);
    CortnInput ref;
    ref.distance = 10;
    ref.height = 0.5;  // d' = 13.5 m
    CortnCorrections c = cortn_corrections(ref);
    EXPECT_NEAR(c.slant, 13.5, 1e-12);
    EXPECT_NEAR(c.distance, 0, 1e-12);
}

TEST(Cortn, DistanceAndGroundAtTenMetres) {
    CortnInput in;
    in.distance = 10;
    in.height = 4;
    in.ground = 100;
    CortnCorrections c = cortn_corrections(in);
    EXPECT_NEAR(c.slant, 13.946, 5e-4);
    EXPECT_NEAR(c.distance, -0.141, 5e-4);
    // the mean propagation height (4 + 0.5)/2 lies below (10 + 5)/6: 5.2 lg(3 x 4 / 13.5)
    EXPECT_NEAR(c.ground, -0.266, 5e-4);
    EXPECT_NEAR(cortn_l10_hour(1000, 75, 0, c.total), 71.80, 0.005);
    in.height = 4.5;  // (d + 5)/3 - 0.5: no ground correction from here
    EXPECT_EQ(cortn_corrections(in).ground, 0);
    in.height = 4.49;  // continuous: 5.2 lg(3 x 4.49 / 13.5) is nearly 0 just below
    EXPECT_NEAR(cortn_corrections(in).ground, -0.005, 0.0005);
}

TEST(Cortn, BarrierCorrections) {
    EXPECT_NEAR(cortn_barrier(1, true), -15.4, 1e-9);
    EXPECT_NEAR(cortn_barrier(0.1, true), -9.35, 0.005);
    EXPECT_EQ(cortn_barrier(0.0005, true), -5);
    EXPECT_EQ(cortn_barrier(20, true), -30);
    EXPECT_EQ(cortn_barrier(1.5, false), 0);
    EXPECT_EQ(cortn_barrier(0.00005, false), -5);
    // only the more negative of ground and barrier counts
    CortnInput in;
    in.distance = 30;
    in.height = 1;
    in.ground = 100;
    in.direct = 30;
    in.over = 31;  // illuminated, delta 1 m: 0 dB
    CortnCorrections c = cortn_corrections(in);
    EXPECT_NEAR(c.total, c.distance + c.ground + c.surface, 1e-9);
    in.shadow = true;  // -15.4 dB, more negative than the ground
    c = cortn_corrections(in);
    EXPECT_NEAR(c.total, c.distance + c.barrier + c.surface, 1e-9);
    in.surface = 999999;
    in.heavy = 50;
    EXPECT_NEAR(cortn_corrections(in).surface, 4 - 0.03 * 50 / 100, 1e-12);
}

TEST(Cortn, HoursWithoutTraffic) {
    double l10[18];
    for (double& v : l10)
        v = 70;
    EXPECT_NEAR(cortn_mean(l10, 18), 70, 1e-9);
    l10[3] = cortn_l10_hour(0, 75, 10, 0);
    EXPECT_TRUE(std::isnan(l10[3]));
    EXPECT_NEAR(cortn_mean(l10, 18), 70 + 10 * std::log10(17.0 / 18), 1e-9);
}

// ---- FHWA (RD-77-108) ----

TEST(Fhwa, DistanceAdjustment) {
    EXPECT_NEAR(fhwa_distance(15, 180, 0, 0).adjustment, 0, 1e-12);
    EXPECT_NEAR(fhwa_distance(30, 180, 0, 0).adjustment, -3.01, 0.005);
    FhwaDistance end = fhwa_distance(0.1, 10, 10, 20);
    EXPECT_TRUE(end.end_on);
    EXPECT_NEAR(end.adjustment, -6.22, 0.005);  // 10 lg((15/pi) 10/200)
    // it is the limit of the finite-segment form: D 0.01 m, phi = (1/d1 - 1/d2) D (radians)
    double d = 0.01, phi = (1.0 / 10 - 1.0 / 20) * d * 180 / 3.141592653589793;
    EXPECT_NEAR(fhwa_distance(0.31, phi, 0, 0).adjustment + 10 * std::log10(0.31 / 0.01), end.adjustment, 0.01);
    EXPECT_NEAR(fhwa_distance(0.1, 10, 0, 0).d1, 0.01, 1e-12);
    EXPECT_NEAR(fhwa_distance(0.1, 10, 5, 5).d2, 5.001, 1e-12);
}

TEST(Fhwa, DayNightAndCommunityLevels) {
    double h[24];
    for (double& v : h)
        v = 60;
    FhwaDay d = fhwa_day(h);
    EXPECT_NEAR(d.l24, 60, 1e-9);
    EXPECT_NEAR(d.ldn, 66.41, 0.005);   // 10 lg(105/24)
    EXPECT_NEAR(d.cnel, 66.65, 0.005);  // 10 lg(111/24), evening weight 3
    // 10 lg(N pi D0 / (1000 S)) with D0 = 15 m: 10 lg(1000 pi 15 / 100000) = -3.2676
    EXPECT_NEAR(fhwa_flow(1000, 100), -3.2676, 5e-5);
    EXPECT_TRUE(std::isnan(fhwa_flow(0, 100)));
    h[12] = fhwa_flow(0, 100);  // an hour without traffic counts as no energy
    EXPECT_NEAR(fhwa_day(h).l24, 60 + 10 * std::log10(23.0 / 24), 1e-9);
}

// ---- CRN (1995) ----

TEST(Rail, CoachesAndLocomotives) {
    RailInput in;  // 10 MK III/IV coaches at 160 km/h
    RailResult r = rail(in);
    EXPECT_NEAR(r.vehicle_sel, 81.28, 0.005);  // 31.2 + 20 lg 160 + 6.0
    EXPECT_NEAR(r.train_sel, 91.28, 0.005);
    in.locomotive = true;
    in.type = 6;  // electric
    in.speed = 100;
    rail_type_correction(true, 6, in.correction);
    EXPECT_NEAR(rail(in).vehicle_sel, 86.0, 1e-9);
    in.type = 5;  // Class 60 under full power
    rail_type_correction(true, 5, in.correction);
    EXPECT_NEAR(rail(in).vehicle_sel, 87.6, 1e-9);
    EXPECT_TRUE(rail_rolling(true, 7));
    EXPECT_FALSE(rail_rolling(true, 8));
    EXPECT_FALSE(rail_rolling(true, 0));
    double c = 0;
    EXPECT_FALSE(rail_type_correction(true, 9, c));
}

TEST(Rail, PropagationTerms) {
    RailInput in;
    in.distance = 25;
    RailResult r = rail(in);
    EXPECT_NEAR(r.slant, 25, 1e-12);
    EXPECT_NEAR(r.distance, 0, 1e-12);
    EXPECT_NEAR(r.air, 0, 1e-12);
    EXPECT_NEAR(rail_ground(1, 5, 1), 2.1, 0.005);  // -3 lg(0.2)
    EXPECT_EQ(rail_ground(1, 20, 1), 0);
    EXPECT_NEAR(rail_screening(0, true), -5.55, 0.005);
    EXPECT_EQ(rail_screening(3, true), -21);
    // night and day: 10 lg N - 43.3 and - 48.1
    in.night_trains = 1;
    in.day_trains = 1;
    r = rail(in);
    EXPECT_NEAR(r.night - r.receiver_sel, -43.3, 1e-9);
    EXPECT_NEAR(r.night - r.day, 4.8, 1e-9);
    in.day_trains = 0;
    EXPECT_TRUE(std::isnan(rail(in).day));
}

// CRN takes whichever of the ground and the screening correction attenuates more (they do
// not add). Receiver 100 m away at the source height: distance -10 lg 4 = -6.021, air
// 0.2 - 0.8 = -0.6, view 10 lg pi - 5 = -0.029: -6.649 dB before ground or screening.
// Ground at H = 1.5 m: -0.6 P 4.5 lg 4 = -1.626 P. Shadow: -7.75 lg(203 delta + 5.2), -21 beyond
// 2.5 m; illuminated: 2.14 lg(delta + 0.001) + 0.88 up to 0.4 m, then 0.
TEST(Rail, GroundOrScreeningWhicheverAttenuatesMore) {
    const struct {
        bool shadow;
        double absorbent, delta, total;
    } cases[] = {
        {true, 0, 0.05, -15.841},  {true, 0, 0.5, -22.367},  {true, 0, 3, -27.649},
        {true, 1, 0.05, -15.841},  {true, 1, 0.5, -22.367},  {true, 1, 3, -27.649},
        {false, 0, 0.05, -8.535},  {false, 0, 0.5, -6.649},  {false, 0, 3, -6.649},
        {false, 1, 0.05, -8.535},  {false, 1, 0.5, -8.275},  {false, 1, 3, -8.275},
    };
    for (const auto& c : cases) {
        RailInput in;
        in.distance = in.direct = 100;
        in.absorbent = c.absorbent;
        in.shadow = c.shadow;
        in.over = 100 + c.delta;
        RailResult r = rail(in);
        EXPECT_NEAR(r.total, c.total, 0.001) << c.shadow << " " << c.absorbent << " " << c.delta;
        EXPECT_NEAR(r.total - r.distance - r.air - r.view, std::min(r.ground, r.screening), 1e-9);
    }
}

}  // namespace
