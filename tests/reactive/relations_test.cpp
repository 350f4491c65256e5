// End corrections, resistance and equivalent radius against published values.
#include "app/reactive/core/relations.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reactive;

TEST(EndCorrection, FreeEndIsWithinHalfAPercentOfLevineAndSchwinger) {
    // (8a/3pi)(1 - 1.25 x 0.2251) = 0.6100 a; Levine and Schwinger (1948): 0.6133 a.
    const float a = 0.05f;
    EXPECT_NEAR(end_free(a) / a, 0.6100, 1e-4);
    // The ratio is 0.6100/0.6133 = 0.9946, so 0.0054 of the 0.006 tolerance is already used.
    EXPECT_NEAR(end_free(a) / (0.6133f * a), 1.0, 0.006);
}

TEST(EndCorrection, WideBaffleGivesRayleighsValueWithoutMessage) {
    Messages m;
    float Db = 100.0f;
    // The diameter ratio here is 0.1/100 = 0.001. A leftover term of 1.25 x 0.001 would shift the
    // result by 5e-5, far beyond the 1e-7 allowed, so the wide-baffle limit must be met closely.
    EXPECT_NEAR(end_in_baffle(0.05f, Db, m, "Warning", "x"), 8.0 * 0.05 / (3.0 * M_PI), 1e-7);
    EXPECT_TRUE(m.empty());
}

TEST(EndCorrection, BaffleNoLargerThanTheOpening) {
    Messages m;
    float Db = 0.1f;  // equal to the diameter: the free-end blocking 0.2251, no message
    EXPECT_NEAR(end_in_baffle(0.05f, Db, m, "Warning", "x"), end_free(0.05f), 1e-7);
    EXPECT_TRUE(m.empty());
    Db = 0.08f;  // smaller: message, replaced by the diameter
    EXPECT_NEAR(end_in_baffle(0.05f, Db, m, "Warning", "too small"), end_free(0.05f), 1e-7);
    // The first call left m empty, so this one message belongs to the second call.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "too small");
    // Db is passed by reference and written back: 0.08 becomes 2 x 0.05 = 0.1.
    EXPECT_FLOAT_EQ(Db, 0.1f);
}

TEST(EndCorrection, IntoATubeWarnsAbove06AndCapsAt08) {
    const float r = 0.05f;
    struct Case {
        float D, xi;
        // xi is 2r/D, except in the last case, where 0.9 is held at 0.8. There 1 - 1.25 x 0.8 = 0,
        // so the correction ends at zero instead of turning negative.
        bool message;
    } cases[] = {{0.2f, 0.5f, false}, {0.1f / 0.7f, 0.7f, true}, {0.1f / 0.9f, 0.8f, true}};
    for (const Case& c : cases) {
        // A new list for each case keeps the count per call; the capped case still gives one
        // message, not two.
        Messages m;
        EXPECT_NEAR(end_into_tube(r, c.D, m, "t"), 8.0 * r / (3.0 * M_PI) * (1.0 - 1.25 * c.xi), 1e-6) << c.xi;
        EXPECT_EQ(m.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(m[0].title, "Inaccurate end correction");
        }
    }
}

TEST(EndCorrection, SideOfAWideDuctTendsTo08216AndJumpsAtOneFifth) {
    const float r = 0.01f;
    EXPECT_NEAR(end_into_duct_side(r, 1e4f) / r, 0.8216, 1e-4);
    EXPECT_NEAR(end_into_duct_side(r, 2 * r / 0.2f) / r, 0.781, 5e-4);
    // The ratio 0.2 still gives 0.781 and 0.2001 gives 0.832. The step is about a hundred times
    // the tolerance, so smoothing it fails here.
    EXPECT_NEAR(end_into_duct_side(r, 2 * r / 0.2001f) / r, 0.832, 5e-4);
}

TEST(EquivalentRadius, HydraulicBelowOneAndAHalfThenTheTable) {
    // Below 1.5 the result is twice area over perimeter: 2 x 0.01/0.4 = 0.05.
    EXPECT_FLOAT_EQ(equivalent_radius(0.01f, 0.4f, 1.2f), 0.05f);
    // 1.5 and 1.75 interpolate between the factors 1.0 and 0.96 of ratios 1 and 2
    EXPECT_NEAR(equivalent_radius(0.01f, 0.4f, 1.5f), 0.98 * std::sqrt(0.01 / M_PI), 1e-6);
    EXPECT_NEAR(equivalent_radius(0.01f, 0.4f, 1.75f), 0.97 * std::sqrt(0.01 / M_PI), 1e-6);
    EXPECT_NEAR(equivalent_radius(0.01f, 0.4f, 100.0f), 0.39 * std::sqrt(0.01 / M_PI), 1e-6);
    // Past the last table ratio, 100, the factor stays at 0.39 and is not extrapolated.
    EXPECT_NEAR(equivalent_radius(0.01f, 0.4f, 500.0f), 0.39 * std::sqrt(0.01 / M_PI), 1e-6);
}

TEST(EquivalentRadius, PopupFactorAtItsAnchors) {
    EXPECT_FLOAT_EQ(popup_radius_factor(1), 1.0f);
    EXPECT_FLOAT_EQ(popup_radius_factor(5), 0.86f);
    EXPECT_FLOAT_EQ(popup_radius_factor(10), 0.73f);
    EXPECT_NEAR(popup_radius_factor(100), 0.39f, 1e-6);
}

TEST(Resistance, BoundaryLayerOfAir) {
    // sqrt(2 mu / (rho omega)) at 100 Hz: sqrt(2 x 1.84e-5 / (1.206 x 628.32)) = 0.2204 mm
    Gas g;
    // The expected value rests on the default density and viscosity of Gas.
    EXPECT_NEAR(boundary_layer(g, 100.0f), 2.2038e-4, 1e-7);
}

TEST(Eq9p75, RootOfTheClosedTubeResonance) {
    // tan(kL') tan(kLc) = Sn/Sc by Newton's method in double precision.
    const double Sc = 0.0314159, Sn = 0.0019635, Le = 0.133, Lc = 0.3183;
    // Starting at 0 would divide by a zero slope. From 1.0 the iteration settles on the lowest
    // root, near 1.18, well below the first pole at pi/(2 Lc) = 4.93.
    double k = 1.0;
    for (int i = 0; i < 50; ++i) {
        double f = std::tan(k * Le) * std::tan(k * Lc) - Sn / Sc;
        double df = Le / std::pow(std::cos(k * Le), 2) * std::tan(k * Lc) +
                    Lc / std::pow(std::cos(k * Lc), 2) * std::tan(k * Le);
        k -= f / df;
    }
    EXPECT_NEAR(eq9p75_of_4th_book(Sc, Sn, Le, Lc) / k, 1.0, 2e-4);
    // equal lengths: the interval is (0, pi/(2 L'))
    float k2 = eq9p75_of_4th_book(1.0f, 1.0f, 0.2f, 0.2f);
    // With equal areas and lengths tan(kL') = 1, so k = (pi/4)/0.2 = 3.927, the middle of the
    // interval.
    EXPECT_NEAR(k2, M_PI / 4.0 / 0.2, 1e-3 * k2);
}
