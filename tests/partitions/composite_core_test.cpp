// The composite wall's energy sum and path models against hand calculations.
#include "app/partitions/core/composite_core.h"

#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace composite_core;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double c = 342.9;

Composite flat(int bands, int count, std::initializer_list<std::pair<float, float>> elements) {
    Composite k;
    k.count = count;
    int i = 0;
    for (auto [area, tl] : elements) {
        k.area[i] = area;
        k.element_tl[i++] = std::vector<float>(bands, tl);
    }
    for (; i < 6; ++i)
        k.element_tl[i] = std::vector<float>(bands, 0.0f); // unused, whatever they hold
    for (Path *p : {&k.crack, &k.slit, &k.ceiling, &k.flanking})
        p->tl = std::vector<float>(bands, 0.0f);
    return k;
}

} // namespace

// 3 m2 at 30 dB and 7 m2 at 40 dB: -10 lg((3e-3 + 7e-4) / 10) = 34.32 dB.
TEST(Composite, AreaWeightedEnergySum) {
    Composite k = flat(9, 2, {{3, 30}, {7, 40}});
    CompositeResult r = composite(k);
    EXPECT_FLOAT_EQ(r.total_area, 10);
    for (float v : r.tl)
        EXPECT_NEAR(v, 34.32, 0.005);
    // One element alone is its own TL.
    Composite one = flat(27, 1, {{4, 37.5f}});
    for (float v : composite(one).tl)
        EXPECT_NEAR(v, 37.5, 1e-4);
}

// 1 % of open area (0 dB) in a 40 dB wall: -10 lg(0.99e-4 + 0.01) = 19.96 dB.
TEST(Composite, OpenAreaDominates) {
    Composite k = flat(9, 1, {{9.9f, 40}});
    k.slit.on = 1;
    k.slit.area = 0.1f;
    CompositeResult r = composite(k);
    EXPECT_NEAR(r.total_area, 10.0, 1e-5);
    EXPECT_NEAR(r.tl[4], 19.96, 0.005);
}

// Ceiling and flanking paths take the total area without adding to it.
TEST(Composite, CeilingAndFlankingTakeTheTotalArea) {
    Composite k = flat(9, 1, {{10, 40}});
    k.ceiling.on = 1;
    k.ceiling.tl = std::vector<float>(9, 40.0f);
    k.flanking.on = 1;
    k.flanking.area = 123; // overwritten
    k.flanking.tl = std::vector<float>(9, 40.0f);
    CompositeResult r = composite(k);
    EXPECT_FLOAT_EQ(r.total_area, 10);
    EXPECT_FLOAT_EQ(r.ceiling_area, 10);
    EXPECT_FLOAT_EQ(r.flanking_area, 10);
    EXPECT_NEAR(r.tl[0], 40 - 10 * std::log10(3.0), 1e-4);
}

// The crack table for 10 mm: 0 dB up to about 140 Hz, 7.1 dB at 1 kHz, 13.0 at 5 kHz,
// 15.5 at 10 kHz; octaves 0, 0, 0.2, 2.1, 4.6, 7.1, 9.6, 12.1, 14.6 dB.
TEST(Crack, TenMillimetres) {
    std::vector<float> t = empirical_tl(10);
    EXPECT_EQ(t[7], 0.0f); // 125 Hz, below the crossing
    EXPECT_GT(t[8], 0.0f); // 160 Hz, above it
    EXPECT_NEAR(t[16], 7.1, 0.05);
    EXPECT_FLOAT_EQ(t[23], 13.0f);
    EXPECT_NEAR(t[26], 15.5, 0.05);
    std::vector<float> o = octaves_of(t);
    const float expected[9] = {0, 0, 0.2f, 2.1f, 4.6f, 7.1f, 9.6f, 12.1f, 14.6f};
    for (int b = 0; b < 9; ++b)
        EXPECT_NEAR(o[b], expected[b], 0.05) << b;
    // 20 mm is the table row itself; 3 mm and 100 mm extrapolate, capped at 20 dB.
    EXPECT_FLOAT_EQ(empirical_tl(20)[23], 10.7f);
    EXPECT_NEAR(empirical_tl(3)[16], 10.0, 0.05);
    for (float v : empirical_tl(100))
        EXPECT_LT(v, 0.5f);
    for (float v : empirical_tl(0.5))
        EXPECT_LE(v, 20.0f);
}

// Method 0, d = 100 mm, w = 5 mm, n = 1: tau = 2 w / (k d^2): 2.6 dB at 100 Hz, 12.6 dB at
// 1 kHz; the upper valid frequency c / (4 pi w) = 5457 Hz.
TEST(Slit, NarrowSlit) {
    Slit s;
    s.depth_mm = 100;
    s.width_mm = 5;
    s.position = 1;
    std::vector<float> t = slit_tl(s, c);
    EXPECT_NEAR(t[6], 2.6, 0.05);
    EXPECT_NEAR(t[16], 12.6, 0.05);
    bool upper = false;
    EXPECT_NEAR(slit_valid_frequency(s, c, upper), 5457, 1);
    EXPECT_TRUE(upper);
    // At an edge (n = 0.5) the slit passes twice as much where it does not pass all.
    s.position = 0;
    EXPECT_NEAR(slit_tl(s, c)[16], 12.6 - 10 * std::log10(2.0), 0.05);
}

// Method 1, same slit, m = 1: 11.2 dB at 125 Hz and 12.3 dB at 1 kHz; m = 8: 2.1 and
// 3.3 dB; where tau would exceed 1 the TL is 0 dB.
TEST(Slit, EndCorrection) {
    Slit s;
    s.depth_mm = 100;
    s.width_mm = 5;
    s.length_m = 2;
    s.method = 1;
    s.factor = 1;
    std::vector<float> one = slit_tl(s, c);
    EXPECT_NEAR(one[7], 11.2, 0.05);
    EXPECT_NEAR(one[16], 12.3, 0.05);
    s.factor = 8;
    std::vector<float> eight = slit_tl(s, c);
    EXPECT_NEAR(eight[7], 2.1, 0.05);
    EXPECT_NEAR(eight[16], 3.3, 0.05);
    for (float v : eight)
        EXPECT_GE(v, 0.0f);
    bool upper = true;
    EXPECT_NEAR(slit_valid_frequency(s, c, upper), c / 2, 1e-6);
    EXPECT_FALSE(upper);
    // A slit wide against the wavelength (8 / kw - 0.577 <= 0) passes sound freely.
    s.width_mm = 1000;
    s.factor = 1;
    std::vector<float> wide = slit_tl(s, c);
    double k = 2 * kPi * 10000 / c;
    ASSERT_LE(8 / (k * 1.0) - 0.577222, 0);
    EXPECT_EQ(wide[26], 0.0f);
}

TEST(Slit, EmpiricalWidthDoublesAtAnEdge) {
    Slit s;
    s.method = 2;
    s.width_mm = 3;
    s.position = 1;
    EXPECT_EQ(slit_empirical_width(s), 3);
    s.position = 0;
    EXPECT_EQ(slit_empirical_width(s), 6);
    EXPECT_EQ(slit_tl(s, c), empirical_tl(6));
}

TEST(Ceiling, EqualPairsGiveTheLaboratoryValues) {
    Ceiling k;
    for (auto &p : k.pair)
        p[0] = p[1] = 2.5;
    std::vector<float> lab(27);
    for (int i = 0; i < 27; ++i)
        lab[i] = 30 + i;
    std::vector<float> t = ceiling_tl(k, lab, third_centre, 27, c);
    for (int i = 0; i < 27; ++i)
        EXPECT_NEAR(t[i], lab[i], 1e-4);
    // Site dimension 1 half the laboratory one: +10 lg 2 by the first ratio; with the
    // correction on from f1 = 0.015 c / 0.1 = 51.4 Hz: 10 lg(1/2) up to
    // f2 = 0.3 c / 1.25 = 82.3 Hz, 10 lg(1/4) above.
    k.pair[0][0] = 1.25;
    k.limit = 0.1;
    t = ceiling_tl(k, lab, third_centre, 27, c);
    const double third = 10 * std::log10(2.0);
    EXPECT_NEAR(t[0] - lab[0], third, 1e-4);      // 25 Hz
    EXPECT_NEAR(t[4] - lab[4], 0.0, 1e-4);        // 63 Hz
    EXPECT_NEAR(t[8] - lab[8], -third, 1e-4);     // 160 Hz
    EXPECT_NEAR(t[20] - lab[20], -third, 1e-4);   // 2.5 kHz
}

TEST(Paths, Refusals) {
    EXPECT_NE(crack_refusal(0).find("crack width"), std::string::npos);
    EXPECT_EQ(crack_refusal(5), "");
    Slit s;
    s.width_mm = 0;
    EXPECT_NE(slit_refusal(s).find("slit width"), std::string::npos);
    s.width_mm = 5;
    s.depth_mm = 0;
    EXPECT_NE(slit_refusal(s).find("slit depth"), std::string::npos);
    s.method = 2;
    EXPECT_EQ(slit_refusal(s), ""); // the table does not use the depth
    s.method = 1;
    s.depth_mm = 50;
    s.length_m = 0;
    EXPECT_NE(slit_refusal(s).find("slit length"), std::string::npos);
    Ceiling k;
    k.pair[2][1] = 0;
    EXPECT_NE(ceiling_refusal(k).find("laboratory dimension 3"), std::string::npos);
}

// Areas 1, 2 and 7 m2 at 20, 30 and 40 dB: total 10 m2, composite 29.0 dB.
TEST(ThreeElements, ForwardAndBackward) {
    Three t;
    t.area[0] = 1, t.area[1] = 2, t.area[2] = 7;
    t.tl[0] = 20, t.tl[1] = 30, t.tl[2] = 40;
    float total = 0, tl = 0;
    ASSERT_TRUE(three_forward(t, total, tl));
    EXPECT_FLOAT_EQ(total, 10);
    EXPECT_NEAR(tl, 28.96, 0.005);
    float area = 0;
    ASSERT_TRUE(three_solve_area(t, 2, 10, area));
    EXPECT_FLOAT_EQ(area, 7);
    EXPECT_FALSE(three_solve_area(t, 2, 2, area));
    EXPECT_TRUE(three_solve_area(t, 2, 3, area)); // exactly 0 is accepted
    EXPECT_EQ(area, 0.0f);
    float solved = 0;
    ASSERT_TRUE(three_solve_tl(t, 2, 10, tl, solved));
    EXPECT_NEAR(solved, 40, 0.01);
    EXPECT_FALSE(three_solve_tl(t, 2, 10, 45, solved)); // the others already pass more
    Three none = t;
    none.area[2] = 0;
    EXPECT_FALSE(three_solve_tl(none, 2, 10, 25, solved));
    Three empty;
    EXPECT_FALSE(three_forward(empty, total, tl));
}
