// Enclosure core: correction, noise reduction, the four levels, partial enclosure and
// cooling air, against hand calculations and the room equation.
#include "app/enclosures/core/enclosure_core.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enclosure_core;

namespace {

// Zero coefficients for all elements. The refusal test passes them to make the total absorption
// zero, which the correction formula would have to divide by.
float g_no_alpha[ELEMENTS][BANDS] = {};

// Sets one element's coefficient in all bands and leaves the other rows alone. Taking the array by
// reference keeps its dimensions, so the loop can run over the row without a separate length.
void fill(float (&a)[ELEMENTS][BANDS], int element, float v) {
    for (float &x : a[element])
        x = v;
}

} // namespace

// The reduction is the wall's transmission loss less the correction. A flat 30 dB wall lets the
// preset show through: 30 - 15 = 15 at the lowest band and 30 - 3 = 27 at the highest.
TEST(EnclosureCore, PresetThreeWithWallOfThirtyDecibels) {
    float tl[BANDS], nr[BANDS];
    for (float &t : tl)
        t = 30.0f;
    noise_reduction(tl, correction_presets[2], false, 50.0f, nr);
    const float expected[BANDS] = {15, 17, 19, 21, 23, 25, 26, 27, 27};
    for (int b = 0; b < BANDS; ++b)
        EXPECT_FLOAT_EQ(nr[b], expected[b]) << b;
}

// With transmission loss and correction both zero, the result is the liner's gain alone. The gain
// starts above the fifth band and is linear in the liner value, so 50 gives 12 dB in the last band
// and 100 gives 24.
TEST(EnclosureCore, LinerGainScalesWithItsValue) {
    float tl[BANDS] = {}, zero[BANDS] = {}, nr50[BANDS], nr100[BANDS];
    noise_reduction(tl, zero, true, 50.0f, nr50);
    noise_reduction(tl, zero, true, 100.0f, nr100);
    const float gain[BANDS] = {0, 0, 0, 0, 0, 0.5f, 1.5f, 4, 12};
    for (int b = 0; b < BANDS; ++b) {
        EXPECT_FLOAT_EQ(nr50[b], gain[b]) << b;
        EXPECT_FLOAT_EQ(nr100[b], 2 * gain[b]) << b;
    }
}

TEST(EnclosureCore, OneElementCountsAlone) {
    float alpha[ELEMENTS][BANDS] = {};
    // The second element has an area and a coefficient but lies beyond the count of 1. If it were
    // counted, the total would be 17 and the correction about -2.24 dB instead of 1.14.
    fill(alpha, 0, 0.5f);
    fill(alpha, 1, 0.9f);
    float areas[ELEMENTS] = {10, 7, 0, 0, 0, 0};
    float total = 0, c[BANDS];
    ASSERT_EQ(element_correction(1, 10.0f, areas, alpha, total, c), ENCL_OK);
    EXPECT_FLOAT_EQ(total, 10.0f);
    // 10 lg(0.3 + 10 (1 - 0.5) / (10 x 0.5)) = 10 lg 1.3
    for (float v : c)
        EXPECT_NEAR(v, 1.1394, 1e-4);
}

TEST(EnclosureCore, TwoElementsFollowTheClassicalEnclosureRelation) {
    float alpha[ELEMENTS][BANDS] = {};
    fill(alpha, 0, 0.8f);
    fill(alpha, 1, 0.2f);
    float areas[ELEMENTS] = {3, 7, 0, 0, 0, 0};
    float total = 0, c[BANDS];
    ASSERT_EQ(element_correction(2, 20.0f, areas, alpha, total, c), ENCL_OK);
    // mean 0.38 over 10 m2: 10 lg(0.3 + 20 x 0.62 / 3.8) = 5.5184 dB
    EXPECT_FLOAT_EQ(total, 10.0f);
    EXPECT_NEAR(c[4], 5.5184, 1e-4);
}

TEST(EnclosureCore, ElementsThatCannotGiveACorrectionAreRefused) {
    float areas[ELEMENTS] = {3, 7, 0, 0, 0, 0};
    float total = 0, c[BANDS] = {};
    // Areas are fine here, but the absorbed total is 0, so the quotient in the correction has no
    // value. The zero areas further down end in the same status for the same reason.
    EXPECT_EQ(element_correction(2, 10.0f, areas, g_no_alpha, total, c), ENCL_BAD_ABSORPTION);
    float alpha[ELEMENTS][BANDS] = {};
    fill(alpha, 0, 0.5f);
    EXPECT_EQ(element_correction(2, 0.0f, areas, alpha, total, c), ENCL_BAD_WALL_AREA);
    float none[ELEMENTS] = {};
    EXPECT_EQ(element_correction(1, 10.0f, none, alpha, total, c), ENCL_BAD_ABSORPTION);
    // A coefficient above 1 is refused as such, before any mean is formed; so is a
    // negative area that another element's area would have made up for.
    fill(alpha, 0, 1.5f);
    // With area 3 and coefficient 1.5 the argument of the logarithm would be 0.3 + 10 (1 - 1.5) /
    // 4.5 = -0.81.
    EXPECT_EQ(element_correction(1, 10.0f, areas, alpha, total, c), ENCL_BAD_ELEMENT);
    fill(alpha, 0, 0.5f);
    fill(alpha, 1, 0.5f);
    // These sum to 4 m2, so a check of the total alone would let them pass. Each area has to be
    // checked for itself.
    float negative[ELEMENTS] = {-3, 7, 0, 0, 0, 0};
    EXPECT_EQ(element_correction(2, 10.0f, negative, alpha, total, c), ENCL_BAD_ELEMENT);
    // A count beyond six is held to the six elements the state has.
    fill(alpha, 0, 0.5f);
    // Counting to nine would run past the end of both arrays. The four elements after the first
    // two have no area, so the total stays 3 + 7 = 10.
    EXPECT_EQ(element_correction(9, 10.0f, areas, alpha, total, c), ENCL_OK);
    EXPECT_FLOAT_EQ(total, 10.0f);
}

namespace {

// The numbers keep the hand calculation short: a wall area of 10 adds exactly 10 lg 10 = 10 dB,
// and a distance of 1 reduces the spreading term to Q / 4 pi. Unequal q1 and q2 show which level
// uses which.
Surroundings outdoors() {
    Surroundings s;
    s.in_room = false;
    s.length = s.width = s.height = 0; // no room at all: the reverberant term is simply absent
    s.distance = 1;
    s.q1 = 2;
    s.q2 = 1;
    s.wall_area = 10;
    return s;
}

} // namespace

TEST(EnclosureCore, LevelsOutdoorsFromTheSoundPower) {
    Surroundings s = outdoors();
    float nr[BANDS];
    Levels lv;
    for (int b = 0; b < BANDS; ++b) {
        nr[b] = 20;
        lv.lw[b] = 100;
    }
    tie_levels(KNOWN_LW, nr, s, lv);
    // Lp1 = 100 - 20 - 10; Lp2 = 70 + 10 + 10 lg(2 / 4 pi); Lp2p = 100 + 10 lg(1 / 4 pi)
    EXPECT_NEAR(lv.lp1[3], 70.0, 1e-4);
    EXPECT_NEAR(lv.lp2[3], 72.0182, 1e-3);
    EXPECT_NEAR(lv.lp2p[3], 89.0079, 1e-3);
    // A room of zero size has a room constant of 0, and the reverberant term 4 / R would be
    // infinite. A finite level shows that the term is left out outdoors.
    EXPECT_TRUE(std::isfinite(lv.lp2[0]));
    // Each level as the known one gives back the others.
    for (Known k : {KNOWN_LP1, KNOWN_LP2, KNOWN_LP2P}) {
        // The copy keeps the known level. Lw is wiped, and so is Lp1 unless it is the known one,
        // so the checks below can only pass if those levels are worked out again.
        Levels back = lv;
        for (float &v : back.lw)
            v = 0;
        if (k != KNOWN_LP1)
            for (float &v : back.lp1)
                v = 0;
        tie_levels(k, nr, s, back);
        EXPECT_NEAR(back.lw[5], 100.0, 1e-3) << k;
        EXPECT_NEAR(back.lp1[5], 70.0, 1e-3) << k;
    }
}

TEST(EnclosureCore, LevelsInARoomFollowTheRoomEquation) {
    Surroundings s;
    s.in_room = true;
    s.length = 10;
    s.width = 8;
    s.height = 4;
    for (float &a : s.alpha)
        a = 0.2f;
    s.distance = 3;
    // Lp2 takes q1 and Lp2p takes q2, so they must be equal here for both levels to come out the
    // same. The wall area drops out: it is subtracted on the way to Lp1 and added back for Lp2.
    s.q1 = 2;
    s.q2 = 2;
    s.wall_area = 10;
    float nr[BANDS] = {};
    Levels lv;
    for (float &v : lv.lw)
        v = 100;
    tie_levels(KNOWN_LW, nr, s, lv);
    // S = 304 m2, R = S a / (1 - a) = 76 m2: 100 + 10 lg(2 / (4 pi 9) + 4 / 76) = 88.470 dB
    EXPECT_NEAR(lv.lp2p[2], 88.470, 1e-3);
    EXPECT_NEAR(lv.lp2[2], 88.470, 1e-3); // no reduction, same directivity
}

// With no level known there is nothing to start from, so the call writes nothing: the 55 stays and
// Lw keeps its initial 0.
TEST(EnclosureCore, NoneKnownLeavesTheLevels) {
    Surroundings s = outdoors();
    float nr[BANDS] = {};
    Levels lv;
    lv.lp2[4] = 55;
    tie_levels(KNOWN_NONE, nr, s, lv);
    EXPECT_EQ(lv.lp2[4], 55);
    EXPECT_EQ(lv.lw[4], 0);
}

TEST(EnclosureCore, SurroundingsAFormulaCannotUse) {
    struct Case {
        const char *what;
        // Each case spoils one thing in fresh, usable surroundings, so the status can only come
        // from that change. Lambdas without captures convert to this plain function pointer.
        void (*spoil)(Surroundings &);
        int status;
    } cases[] = {
        {"fine", [](Surroundings &) {}, ENCL_OK},
        {"wall", [](Surroundings &s) { s.wall_area = 0; }, ENCL_BAD_WALL_AREA},
        {"alpha", [](Surroundings &s) { s.alpha[8] = 0; }, ENCL_BAD_ROOM_ALPHA},
        {"alpha above 1", [](Surroundings &s) { s.alpha[0] = 1.2f; }, ENCL_BAD_ROOM_ALPHA},
        {"room", [](Surroundings &s) { s.height = 0; }, ENCL_BAD_ROOM_SIZE},
        {"r", [](Surroundings &s) { s.distance = 0; }, ENCL_BAD_DISTANCE},
        {"q1", [](Surroundings &s) { s.q1 = -1; }, ENCL_BAD_Q1},
        {"q2", [](Surroundings &s) { s.q2 = 0; }, ENCL_BAD_Q2},
        {"outdoors ignores the room",
         [](Surroundings &s) {
             s.in_room = false;
             s.height = 0;
             s.alpha[3] = 0;
         },
         ENCL_OK},
    };
    for (const Case &c : cases) {
        Surroundings s;
        // Only the room's size and absorption are set. The other defaults must already be usable
        // and indoors, or the "fine" and room cases would not give their status.
        s.length = s.width = s.height = 5;
        for (float &a : s.alpha)
            a = 0.3f;
        c.spoil(s);
        EXPECT_EQ(check_surroundings(s), c.status) << c.what;
    }
}

// The enclosed fraction f of the power is reduced and the rest escapes: -10 lg(f 10^(-NR/10) + 1 -
// f). So f = 1 gives back the full 20 dB and f = 0 gives nothing.
TEST(EnclosureCore, PartialEnclosure) {
    double nr = 0;
    ASSERT_EQ(partial_enclosure_nr(20, 1.0f, nr), ENCL_OK);
    EXPECT_NEAR(nr, 20.0, 1e-9);
    ASSERT_EQ(partial_enclosure_nr(20, 0.0f, nr), ENCL_OK);
    EXPECT_NEAR(nr, 0.0, 1e-12);
    // -10 lg(0.9 x 0.01 + 0.1) = 9.626 dB
    ASSERT_EQ(partial_enclosure_nr(20, 0.9f, nr), ENCL_OK);
    EXPECT_NEAR(nr, 9.626, 1e-3);
    // A fraction of 1.1 would put 0.011 - 0.1, a negative number, under the logarithm, and -0.1
    // would turn the reduction into a gain.
    EXPECT_EQ(partial_enclosure_nr(20, 1.1f, nr), ENCL_BAD_FRACTION);
    EXPECT_EQ(partial_enclosure_nr(20, -0.1f, nr), ENCL_BAD_FRACTION);
}

// The flow is the heat divided by 1218 times the temperature difference, so 5000 / (1218 x 10) =
// 0.41051. A difference of 0 would divide by zero and is refused.
TEST(EnclosureCore, CoolingAir) {
    double flow = 0;
    ASSERT_EQ(cooling_flow(1218, 1, flow), ENCL_OK);
    EXPECT_DOUBLE_EQ(flow, 1.0);
    ASSERT_EQ(cooling_flow(5000, 10, flow), ENCL_OK);
    EXPECT_NEAR(flow, 0.41051, 1e-5);
    EXPECT_EQ(cooling_flow(1218, 0, flow), ENCL_BAD_TEMPERATURE);
}
