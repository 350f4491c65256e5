// Room applications: reverberation control, mean coefficient, occupied halls, auditoria
// and optimum reverberation times.
#include "app/rooms/core/apps_core.h"
#include "app/rooms/core/room_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace apps;

namespace {

TEST(Applications, ReverberationControl) {
    double r1 = room::room_constant_from_alpha(0.1, 100), r2 = room::room_constant_from_alpha(0.5, 100);
    EXPECT_NEAR(r1, 11.1, 0.05);
    EXPECT_NEAR(r2, 100, 1e-9);
    EXPECT_NEAR(reverberant_reduction(r1, r2), 9.5, 0.05);
    EXPECT_NEAR(room::alpha_from_room_constant(r1, 100), 0.1, 1e-12);
}

TEST(Applications, MeanCoefficientSkipsEmptySurfaces) {
    float area[3] = {10, 0, 30}, alpha[3] = {0.2f, 0.9f, 0.6f};
    double s = 0;
    EXPECT_NEAR(mean_coefficient(area, alpha, 3, s), (2 + 18) / 40.0, 1e-6);
    EXPECT_EQ(s, 40);
}

TEST(Applications, OccupiedHallAndAuditorium) {
    EXPECT_NEAR(occupied_value(0, 2, 2.0), 0.59 * 2.0 + 0.36, 1e-6);
    EXPECT_NEAR(occupied_value(2, 4, 3.0), 1.08 * 3.0 - 2.67, 1e-6);
    // all areas zero: the air alone, 24 ln 10 V / (c 4 m V), 10 dB/km being
    // m = 10 / (1000 x 10 lg e) = 2.3026e-3 /m: 17.4978 s
    EXPECT_NEAR(auditorium_t60(5000, 342.9, 0, 10), 17.4978, 5e-5);
}

TEST(Applications, OptimumTimes) {
    double t[10];
    optimum_times(1000, 5, 0, t);
    EXPECT_NEAR(t[4], 1.125, 1e-9);  // 5 (0.0118 x 10 + 0.107)
    EXPECT_NEAR(t[9], 1.125, 1e-9);
    EXPECT_NEAR(t[0], 2.475, 1e-9);
    double u[10], four[10];
    optimum_times(1000, 9, 0, u);
    optimum_times(1000, 4, 0, four);
    for (int b = 0; b < 10; ++b) EXPECT_DOUBLE_EQ(u[b], four[b]);
    optimum_times(1000, 9, 100, u);
    for (int b = 0; b < 10; ++b) EXPECT_GT(u[b], four[b]) << b;
    // so many persons that their absorption exceeds the room's: no finite time
    optimum_times(1000, 9, 100000, u);
    for (int b = 0; b < 10; ++b) EXPECT_TRUE(std::isnan(u[b])) << b;
    EXPECT_EQ(band_of_interest(100), 2);     // 125 Hz
    EXPECT_EQ(band_of_interest(31.5), 0);
    EXPECT_EQ(band_of_interest(8000), 8);
    EXPECT_EQ(band_of_interest(10000), 9);   // 16 kHz
}

}  // namespace
