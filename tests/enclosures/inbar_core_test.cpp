// Indoor-barrier core: the barrier line in the room, the room parts, the edge search, the
// shadow tests and the noise reduction against the Moreland-Musa formula.
#include "app/enclosures/core/inbar_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace inbar_core;

namespace {

// Room 10 m x 8 m x 3 m, barrier 2 m high from (3, 7) to (7, 1), source and receiver on
// either side.
InbarInputs example() {
    // The line from source to receiver crosses the barrier at right angles through its middle, (5,
    // 4), which is also the centre of the room. Several expected values below rest on this
    // symmetry, so moving one point changes more than one test.
    InbarInputs in;
    in.room_length = 10;
    in.room_width = 8;
    in.room_height = 3;
    in.source = {2, 2, 1};
    in.receiver = {8, 6, 1.2f};
    in.end1 = {3, 7, 2};
    in.end2 = {7, 1, 2};
    in.directivity = 1;
    in.ceiling_gain_on = 0;
    for (int b = 0; b < BANDS; ++b) {
        in.absorption_rows[0][b] = 0.1f;
        in.absorption_rows[3][b] = 0.3f;
    }
    return in;
}

// Length from source to edge point to receiver, worked out in double and apart from findlms, so
// that it can serve as a reference for it.
double path(double xs, double ys, double zs, double xr, double yr, double zr, double x, double y, double z) {
    return std::hypot(x - xs, y - ys, z - zs) + std::hypot(x - xr, y - yr, z - zr);
}

} // namespace

TEST(InbarCore, ExampleRoomAreasAndParts) {
    InbarInputs in = example();
    InbarAreas a;
    ASSERT_EQ(inbar_areas(in, a), INBAR_OK);
    // The barrier line is carried on to the walls: its slope is -6/4 = -1.5, so it meets y = 8 at
    // x = 3 - 1/1.5 = 7/3 and y = 0 at x = 7 + 1/1.5 = 23/3.
    EXPECT_NEAR(a.ax, 7.0 / 3, 1e-5);
    EXPECT_NEAR(a.ay, 8.0, 1e-6);
    EXPECT_NEAR(a.bx, 23.0 / 3, 1e-5);
    EXPECT_NEAR(a.by, 0.0, 1e-6);
    // barrier 7.211 m long and 2 m high; the cut 9.615 m by 3 m
    EXPECT_NEAR(a.barrier_area, 14.422, 1e-3);
    // The cut less the barrier: 9.615 x 3 - 14.422 = 14.422 m2. That it equals the barrier area is
    // a coincidence of these dimensions.
    EXPECT_NEAR(a.open_area, 14.422, 1e-3);
    // 2 (80 + 30 + 24) = 268 m2. The line runs through the centre of the room, so each part gets
    // half, 134 m2.
    EXPECT_NEAR(a.room_surface, 268.0, 1e-4);
    EXPECT_NEAR(a.plus_surface, 134.0, 1e-3);
    EXPECT_NEAR(a.minus_surface, 134.0, 1e-3);
}

TEST(InbarCore, ExampleNoiseReductionMatchesMorelandMusa) {
    InbarInputs in = example();
    InbarAreas a;
    ASSERT_EQ(inbar_areas(in, a), INBAR_OK);
    float nr[BANDS];
    BandTrace t[BANDS];
    ASSERT_EQ(inbar_nr(in, a, 342.9f, oct_centre, nr, t), INBAR_OK);
    // With the exact shortest path over the top (edge point (5, 4, 2)): N = 1.2891,
    // 17.4169, 17.4169 at 1 kHz; NR = 3.3330 dB; with the ceiling gain 4.4440 dB.
    EXPECT_NEAR(t[5].n[0], 1.2891, 1e-3);
    // Both side paths have the same length, as the two ends lie symmetrically about the sight
    // line. Round an end the path is 10.200 m against 7.214 m direct, and 2 x 2.986 / 0.3429 =
    // 17.417.
    EXPECT_NEAR(t[5].n[1], 17.4169, 1e-3);
    EXPECT_NEAR(t[5].n[2], 17.4169, 1e-3);
    EXPECT_NEAR(nr[5], 3.3330, 2e-3);
    in.ceiling_gain_on = 1;
    ASSERT_EQ(inbar_nr(in, a, 342.9f, oct_centre, nr), INBAR_OK);
    // The ceiling adds a third of the reduction: 3.3330 + 1.1110 = 4.4440 dB, so the limit of this
    // band is not reached.
    EXPECT_NEAR(nr[5], 4.4440, 2e-3);
}

TEST(InbarCore, CeilingGainLimitsAndNegativeReductions) {
    InbarInputs in = example();
    InbarAreas a;
    ASSERT_EQ(inbar_areas(in, a), INBAR_OK);
    float off[BANDS], on[BANDS];
    ASSERT_EQ(inbar_nr(in, a, 342.9f, oct_centre, off), INBAR_OK);
    in.ceiling_gain_on = 1;
    ASSERT_EQ(inbar_nr(in, a, 342.9f, oct_centre, on), INBAR_OK);
    for (int b = 0; b < BANDS; ++b) {
        // The limit caps positive gains only. A negative reduction is made a third worse without
        // any cap: -3 dB becomes -4 dB.
        double gain = off[b] < 0 ? off[b] / 3.0 : std::min<double>(off[b] / 3.0, ceiling_gain_limit[b]);
        EXPECT_NEAR(on[b], off[b] + gain, 1e-4) << b;
    }
    // In these bands a positive reduction must come back unchanged, which together with the loop
    // above means their limit is 0. Negative ones still move, hence the condition.
    for (int b : {0, 1, 2, 7, 8}) {
        if (off[b] > 0) {
            EXPECT_FLOAT_EQ(on[b], off[b]) << b;
        }
    }
}

TEST(InbarCore, CornerTriangle) {
    InbarInputs in = example();
    // The line cuts off the corner at the origin, a triangle with legs of 2 m and 3 m: 2 + 3 = 5 m
    // of wall and 2 x 3 / 2 = 3 m2 of floor.
    in.end1 = {0, 2, 1};
    in.end2 = {3, 0, 1};
    InbarAreas a;
    ASSERT_EQ(inbar_areas(in, a), INBAR_OK);
    EXPECT_NEAR(a.plus_wall_length, 5.0, 1e-5);
    EXPECT_NEAR(a.plus_floor_area, 3.0, 1e-5);
}

TEST(InbarCore, BarrierParallelToYEitherWayRound) {
    InbarInputs in = example();
    in.source = {2, 4, 1};
    in.receiver = {8, 4, 1};
    // The ends lie 3 m and 2 m to either side of the sight line y = 4, so the two side paths
    // differ and a mix-up of the ends would have something to show.
    in.end1 = {5, 1, 2};
    in.end2 = {5, 6, 2};
    InbarAreas a, b;
    ASSERT_EQ(inbar_areas(in, a), INBAR_OK);
    float nr1[BANDS], nr2[BANDS];
    ASSERT_EQ(inbar_nr(in, a, 342.9f, oct_centre, nr1), INBAR_OK);
    // Swapping the ends reverses the direction of the line, yet the +1 part must stay on the same
    // side and the total reduction must not change.
    std::swap(in.end1, in.end2);
    ASSERT_EQ(inbar_areas(in, b), INBAR_OK);
    ASSERT_EQ(inbar_nr(in, b, 342.9f, oct_centre, nr2), INBAR_OK);
    // x <= 5 is the +1 part: 2 x 5 + 8 m of wall, 40 m2 of floor
    EXPECT_NEAR(a.plus_wall_length, 18.0, 1e-5);
    EXPECT_NEAR(a.plus_floor_area, 40.0, 1e-5);
    EXPECT_FLOAT_EQ(a.plus_surface, b.plus_surface);
    EXPECT_FLOAT_EQ(a.minus_surface, b.minus_surface);
    for (int k = 0; k < BANDS; ++k)
        EXPECT_NEAR(nr1[k], nr2[k], 1e-4) << k;
}

// Each setup spoils the valid example in one way. Where a setup meets several conditions, the
// expected status also fixes which test comes first: with the receiver on the source the two are
// on the same side too, but the distance is reported.
TEST(InbarCore, EachShadowWarningAndEachUnusableInput) {
    struct Case {
        const char *what;
        void (*setup)(InbarInputs &);
        int status;
    } cases[] = {
        {"same side", [](InbarInputs &in) { in.receiver = {1, 1, 1}; }, INBAR_SAME_SIDE},
        {"over the top",
         [](InbarInputs &in) {
             in.source = {2, 4, 1};
             // Halfway, at x = 5, the sight line is at 1 + 2.5 / 2 = 2.25 m, above the 2 m top.
             in.receiver = {8, 4, 3.5f};
             in.end1 = {5, 1, 2};
             in.end2 = {5, 7, 2};
         },
         INBAR_TOP_VISIBLE},
        {"past end 1",
         [](InbarInputs &in) {
             // The sight line y = 1 passes 1 m outside the end at y = 2 and, at 1 m height, below
             // the top, so only the side is open. The next case is the same with the ends
             // exchanged.
             in.source = {2, 1, 1};
             in.receiver = {8, 1, 1};
             in.end1 = {5, 2, 2};
             in.end2 = {5, 6, 2};
         },
         INBAR_END1_VISIBLE},
        {"past end 2",
         [](InbarInputs &in) {
             in.source = {2, 1, 1};
             in.receiver = {8, 1, 1};
             in.end1 = {5, 6, 2};
             in.end2 = {5, 2, 2};
         },
         INBAR_END2_VISIBLE},
        {"room coefficient", [](InbarInputs &in) { in.absorption_rows[0][4] = 0; }, INBAR_BAD_ROOM_ALPHA},
        {"no distance", [](InbarInputs &in) { in.receiver = in.source; }, INBAR_BAD_DISTANCE},
        {"barrier fills the section",
         [](InbarInputs &in) {
             // The barrier becomes 7.211 x 5 = 36.06 m2, more than the 28.84 m2 of the whole cut.
             in.end1.z = 5;
             in.end2.z = 5;
         },
         INBAR_BAD_OPEN_AREA},
        {"line misses the room",
         [](InbarInputs &in) {
             // Along the room this line runs from y = -3.25 to y = -0.75, outside it throughout.
             // Source and receiver are then on one side as well, so the area test has to come
             // before the side test.
             in.end1 = {1, -3, 2};
             in.end2 = {5, -2, 2};
         },
         INBAR_BAD_OPEN_AREA},
    };
    for (const Case &c : cases) {
        InbarInputs in = example();
        c.setup(in);
        InbarAreas a;
        // The areas succeed for every case in the table; it is inbar_nr that turns the input down.
        ASSERT_EQ(inbar_areas(in, a), INBAR_OK) << c.what;
        float nr[BANDS] = {};
        EXPECT_EQ(inbar_nr(in, a, 342.9f, oct_centre, nr), c.status) << c.what;
        EXPECT_EQ(nr[5], 0.0f) << c.what;
    }
    InbarInputs in = example();
    // A room without height is the exception, stopped by inbar_areas itself.
    in.room_height = 0;
    InbarAreas a;
    EXPECT_EQ(inbar_areas(in, a), INBAR_BAD_ROOM_SIZE);
}

TEST(InbarCore, FindlmsQuarterPointBranchOnASymmetricPath) {
    // S and R in the plane x = 5 normal to the edge through its middle: the two ends tie
    // at every pass, and the quarter points close in on the middle from both sides.
    float x = 0, y = 0, z = 0;
    float len = findlms(5, -3, 1, 5, 4, 1.5f, 0, 0, 2, 10, 0, 2, &x, &y, &z);
    EXPECT_NEAR(x, 5.0, 1e-3);
    EXPECT_LT(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(z, 2.0f);
    EXPECT_NEAR(len, path(5, -3, 1, 5, 4, 1.5, 5, 0, 2), 1e-3);
}

TEST(InbarCore, FindlmsStopsOffTheShortestPointInALopsidedCase) {
    float x = 0, y = 0, z = 0;
    float len = findlms(3, -0.5f, 1, 8, 4, 1, 0, 0, 2, 10, 0, 2, &x, &y, &z);
    EXPECT_NEAR(x, 5.0, 1e-3);
    EXPECT_NEAR(len, 7.390, 1e-3);
    // The true shortest path, by a fine scan of the edge: 7.244 m at x = 4.067.
    double best = 1e9, best_x = 0;
    // A 0.1 mm scan of the 10 m edge. Unfolding gives the same point: the source is 1.118 m and
    // the receiver 4.123 m from the edge, so x = 3 + 5 x 1.118 / 5.241 = 4.067.
    for (int i = 0; i <= 100000; ++i) {
        double xi = i * 1e-4;
        double l = path(3, -0.5, 1, 8, 4, 1, xi, 0, 2);
        if (l < best) {
            best = l;
            best_x = xi;
        }
    }
    EXPECT_NEAR(best, 7.244, 1e-3);
    EXPECT_NEAR(best_x, 4.067, 1e-3);
    EXPECT_GT(len, best + 0.1);
}

TEST(InbarCore, FindlmsFindsTheMinimumOfAnOrdinaryPath) {
    float x = 0, y = 0, z = 0;
    // The horizontal sight line is perpendicular to this edge, so the shortest path crosses at its
    // foot, (5, 4).
    findlms(2, 2, 1, 8, 6, 1.2f, 3, 7, 2, 7, 1, 2, &x, &y, &z);
    EXPECT_NEAR(x, 5.0, 1e-3);
    EXPECT_NEAR(y, 4.0, 1e-3);
}
