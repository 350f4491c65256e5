// Calculator 56's numeric core: Wells' formula against hand values, the tabulated model's
// boundaries, the exchange files of the plenum program and the barrier's geometry.
#include "app/ducts/core/plenum_core.h"
#include "app/enclosures/core/inbar_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace plenum_core;

namespace {

constexpr double kPi = 3.141592653589793;

// Absorption a, the same in every band.
BarrierInputs plenum_3x2x2(float alpha, float alpha_b) {
    BarrierInputs b;
    b.L = 3;
    b.W = 2;
    b.H = 2;
    b.in = {1.5f, 0, 1};
    b.out = {1.5f, 2, 1};
    b.end1 = {0.5f, 1, 1.8f};
    b.end2 = {2.5f, 1, 1.8f};
    for (int i = 0; i < BANDS; ++i) {
        b.alpha[i] = alpha;
        b.alpha_b[i] = alpha_b;
    }
    return b;
}

} // namespace

TEST(PlenumWells, HandValues) {
    // S_out 0.1 m2, d 1 m, S 20 m2, alpha 0.2, theta 0, k 1: R = 5, 0.1/pi + 0.1/5.
    EXPECT_NEAR(wells_tl(0.1, 1, 1, 1, 20, 0.2), 12.854, 0.0005);
    // 3 x 2 x 2 m, centred 0.5 m openings (k 2, d 2 m, S 32 m2).
    Geometry g = plenum_geometry(3, 2, 2, {1.5f, 0, 1}, {1.5f, 2, 1});
    EXPECT_DOUBLE_EQ(g.surface, 32);
    EXPECT_DOUBLE_EQ(g.volume, 12);
    EXPECT_DOUBLE_EQ(g.theta_deg, 0);
    EXPECT_EQ(directivity_divisor(3, 2, 1.5f, 1), 2);
    double a = kPi * 0.25 * 0.25;
    const double alpha[] = {0.1, 0.3, 0.5, 0.9}, expect[] = {12.00, 16.55, 18.55, 20.71};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(wells_tl(a, g.cos_theta, 2, g.distance, g.surface, alpha[i]), expect[i], 0.005);
    // alpha 1: only the direct term, -10 lg(A / (2 pi 4)).
    EXPECT_NEAR(wells_tl(a, 1, 2, 2, 32, 1), -10 * std::log10(a / (8 * kPi)), 1e-9);
    // The estimate: k 2, theta in degrees; 60 degrees halves the direct term.
    EXPECT_NEAR(plenum_estimate(1, 0.1, 20, 0.2, 0), 14.447, 0.0005);
    EXPECT_NEAR(plenum_estimate(1, 0.1, 20, 0.2, 60), -10 * std::log10(0.1 * 0.5 / (2 * kPi) + 0.02), 1e-6);
    // theta from the offset: 1 m sideways over a 2 m width.
    Geometry h = plenum_geometry(3, 2, 2, {0.5f, 0, 1}, {1.5f, 2, 1});
    EXPECT_NEAR(h.theta_deg, std::atan(0.5) * 180 / kPi, 1e-5);
}

TEST(PlenumWells, QuartersAndCutoffs) {
    struct Case {
        float x, z;
        int k;
    } cases[] = {{0.75f, 1, 1}, {2.25f, 1, 1}, {1.5f, 0.5f, 1}, {1.5f, 1.5f, 1}, {0.76f, 0.51f, 2},
                 {-1, 1, 1},    {3, 1, 1},     {1.5f, 1.49f, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(directivity_divisor(3, 2, c.x, c.z), c.k) << c.x << " " << c.z;
    EXPECT_FLOAT_EQ(cutoff_circular(342.9f, 0.5f), 0.586f * 342.9f / 0.5f);
    EXPECT_FLOAT_EQ(cutoff_rectangular(342.9f, 0.5f, 0.6f), 285.75f); // the height is larger
    EXPECT_FLOAT_EQ(cutoff_rectangular(342.9f, 0.5f, 0.5f), 342.9f);
    EXPECT_FLOAT_EQ(cutoff_rectangular(342.9f, 0.6f, 0.5f), 285.75f);
}

TEST(PlenumTabulated, LawsAndBoundaries) {
    const float row[5] = {0, -1, -3, -4, -6};
    EXPECT_DOUBLE_EQ(angle_correction(0, row), 0);
    EXPECT_DOUBLE_EQ(angle_correction(7.5, plenum_high_angle[0]), 0.5);
    EXPECT_DOUBLE_EQ(angle_correction(15, row), 0);
    EXPECT_DOUBLE_EQ(angle_correction(22.5, row), -1);
    EXPECT_DOUBLE_EQ(angle_correction(26.25, row), -2);
    EXPECT_DOUBLE_EQ(angle_correction(45, row), -6);
    // 50 degrees continues the 37.5 to 45 degree line: -4 - 12.5 x 2 / 7.5.
    EXPECT_NEAR(angle_correction(50, row), -4 - 12.5 * 2 / 7.5, 1e-12);

    TabulatedInputs t;
    t.g = plenum_geometry(3, 2, 2, {1.5f, 0, 1}, {1.5f, 2, 1});
    t.k = 2;
    t.a_out = kPi * 0.0625;
    t.f_c = 400; // band 12's centre: that band is on the high law
    bool low = false;
    // Band 0, V 12 m3 (column 1): 0.3 x 32 + 0 + configuration 0's 1 dB.
    EXPECT_NEAR(tabulated_tl(t, 0, 0.5, low), 10.6, 1e-5);
    EXPECT_TRUE(low);
    t.config = 3;
    EXPECT_NEAR(tabulated_tl(t, 6, 0.5, low), 0.3 * 32 + 12, 1e-5);
    EXPECT_NEAR(tabulated_tl(t, 11, 0.5, low), 0.3 * 32 + 14, 1e-5);
    EXPECT_TRUE(low);
    // Band 13 at alpha 0.1: X = A/R + A/(2 pi d^2) = 0.063035, 3.505 X^-0.359.
    EXPECT_NEAR(tabulated_tl(t, 13, 0.1, low), 9.4544, 0.0005);
    EXPECT_FALSE(low);
    EXPECT_NEAR(tabulated_tl(t, 12, 0.1, low), 9.4544, 0.0005);
    EXPECT_FALSE(low);
    // Exactly 1.4 m3 takes column 1, just below it column 0.
    t.f_c = 20000;
    t.config = 0;
    t.g = plenum_geometry(1, 1, 1.4f, {0.5f, 0, 0.7f}, {0.5f, 1, 0.7f});
    EXPECT_NEAR(tabulated_tl(t, 4, 0.5, low), 0.3 * t.g.surface + 1, 1e-5);
    t.g = plenum_geometry(1, 1, 1.39f, {0.5f, 0, 0.7f}, {0.5f, 1, 0.7f});
    EXPECT_NEAR(tabulated_tl(t, 4, 0.5, low), 1.0 * t.g.surface + 1, 1e-5);
}

TEST(PlenumProgram, InputLayouts) {
    ProgramInputs p;
    p.code = 0;
    p.points = 200;
    p.L = 0.4f;
    p.H = 0.25f;
    p.W = 0.8f;
    p.in_a = 0.04f;
    p.out_a = 0.03f;
    p.rho = 1.206f;
    p.c = 342.9f;
    p.resistance = 40;
    p.reactance = -1.5f;
    p.orders_l = 4;
    p.orders_h = 5;
    EXPECT_EQ(program_input_text(p), "0\n200\n0.400000\n0.250000\n0.800000\n0.040000\n0.030000\n25.000000\n"
                                     "10000.000000\n1.206000\n342.899994\n40.000000\n-1.500000\n4\n5\n");
    p.code = 3;
    p.in_a = 0.5f;
    p.in_b = 0.4f;
    p.out_a = 0.6f;
    p.out_b = 0.3f;
    p.x_in = 0.8f;
    p.z_in = 0.5f;
    p.x_out = 2;
    p.z_out = 1.5f;
    EXPECT_EQ(program_input_text(p), "3\n200\n0.400000\n0.250000\n0.800000\n0.500000\n0.400000\n0.600000\n"
                                     "0.300000\n0.800000\n0.500000\n2.000000\n1.500000\n25.000000\n10000.000000\n"
                                     "1.206000\n342.899994\n");
    p.code = 1;
    std::string one = program_input_text(p);
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 17);
    p.code = 2;
    std::string two = program_input_text(p);
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 15);
}

TEST(PlenumProgram, OutputLinesAndBands) {
    float f[4], s[4], tl[4];
    int over = 0;
    ASSERT_TRUE(parse_program_output("28 0.1 10\n22 0.1 20\n  25 0 300\n1000 0 5 extra\n", 4, f, s, tl, over));
    EXPECT_EQ(over, -1); // exactly 300 dB is accepted
    EXPECT_FLOAT_EQ(f[3], 1000);
    EXPECT_FLOAT_EQ(tl[1], 20);
    ASSERT_TRUE(parse_program_output("28 0.1 10\n22 0.1 300.5\n25 0 7\n", 3, f, s, tl, over));
    EXPECT_EQ(over, 1);
    EXPECT_FLOAT_EQ(tl[1], 300.5f); // the point keeps its value
    EXPECT_FLOAT_EQ(tl[2], 7);
    EXPECT_FALSE(parse_program_output("28 0.1 10\n22 0.1\n", 2, f, s, tl, over));        // short
    EXPECT_FALSE(parse_program_output("28 0.1 10\n22 x 20\n", 2, f, s, tl, over));       // not a number
    EXPECT_FALSE(parse_program_output("28 0.1 10\n22 0.1 2e99\n", 2, f, s, tl, over));   // beyond a float
    EXPECT_FALSE(parse_program_output("28 0.1 10\n22 0.1 nan\n", 2, f, s, tl, over));
    EXPECT_FALSE(parse_program_output("", 1, f, s, tl, over));

    // 28 Hz is band 0's upper edge, 22 Hz its lower edge (in no band); 25 and 28 Hz at 10
    // and 20 dB average in transmission: -10 lg((0.1 + 0.01) / 2).
    float pf[4] = {28, 22, 25, 1000}, pl[4] = {10, 40, 20, 5}, out[BANDS];
    band_losses(pf, pl, 4, out);
    EXPECT_NEAR(out[0], -10 * std::log10(0.055), 1e-5);
    EXPECT_FLOAT_EQ(out[16], 5);
    EXPECT_FLOAT_EQ(out[1], 0); // no points
    float lonely = 22;
    band_losses(&lonely, pl, 1, out);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 0);

    float t[BANDS] = {};
    t[3] = 10;
    t[4] = 20;
    t[5] = 30;
    EXPECT_NEAR(octave_loss(t, 1), -10 * std::log10((0.1 + 0.01 + 0.001) / 3), 1e-5);
    EXPECT_FLOAT_EQ(octave_loss(t, 0), 0);
}

TEST(PlenumBarrier, ParallelToTheInletWall) {
    BarrierInputs b = plenum_3x2x2(0.5f, 0.5f);
    BarrierPaths p = barrier_paths(b);
    ASSERT_TRUE(p.valid);
    // The line y = 1 crosses the plenum from x = 0 to x = 3: l = 3, S_b = 2 x 1.8,
    // S_o = 3 x 2 - 3.6; side +1 (the inlet's) is the strip of plan area 3 next to the inlet
    // wall: 2 x 3 + 2 x (1 + 3 + 1) = 16, the other side the same.
    EXPECT_FLOAT_EQ(p.barrier_area, 3.6f);
    EXPECT_NEAR(p.open_area, 2.4f, 1e-5);
    EXPECT_NEAR(p.surface_in, 16, 1e-5);
    EXPECT_NEAR(p.surface_out, 16, 1e-5);
    EXPECT_NEAR(p.top[0], std::sqrt(1.64), 1e-4);
    EXPECT_NEAR(p.end1[0], std::sqrt(2.0), 1e-5);
    float il[BANDS];
    barrier_il(b, 342.9f, il);
    // By hand at 1 kHz: N_t = (2/0.3429)(2 sqrt(1.64) - 2), N_e = (2/0.3429)(2 sqrt 2 - 2),
    // K = 2.4/12.2: 10 lg(1/(16 pi) + 0.25) - 10 lg(D/(16 pi) + 4K^2/(2.4(1 - K^2))).
    EXPECT_NEAR(il[16], 5.9596, 0.0005);
    EXPECT_NEAR(il[0], 5.1865, 0.0005);
    EXPECT_NEAR(il[26], 6.0358, 0.0005);
}

TEST(PlenumBarrier, TheIndoorBarrierModelAgrees) {
    // The same room, barrier and absorption through the indoor-barrier calculator's model
    // (directivity 1, no ceiling gain) at the octave centres.
    BarrierInputs b = plenum_3x2x2(0.3f, 0.6f);
    b.end1 = {0.2f, 0.7f, 1.6f};
    b.end2 = {2.6f, 1.3f, 1.7f};
    b.in = {1.1f, 0, 0.8f};
    b.out = {1.9f, 2, 1.2f};
    inbar_core::InbarInputs r;
    r.room_length = 3;
    r.room_width = 2;
    r.room_height = 2;
    r.source = {1.1f, 0, 0.8f};
    r.receiver = {1.9f, 2, 1.2f};
    r.end1 = {0.2f, 0.7f, 1.6f};
    r.end2 = {2.6f, 1.3f, 1.7f};
    r.directivity = 1;
    r.ceiling_gain_on = 0;
    for (int j = 0; j < 9; ++j) {
        r.absorption_rows[0][j] = 0.3f;
        r.absorption_rows[1][j] = r.absorption_rows[2][j] = 0.3f;
        r.absorption_rows[3][j] = 0.6f;
    }
    inbar_core::InbarAreas a;
    ASSERT_EQ(inbar_core::inbar_areas(r, a), inbar_core::INBAR_OK);
    float nr[9];
    ASSERT_EQ(inbar_core::inbar_nr(r, a, 342.9f, oct_centre, nr), inbar_core::INBAR_OK);
    float il[BANDS];
    barrier_il(b, 342.9f, il);
    for (int j = 0; j < 9; ++j)
        EXPECT_NEAR(il[3 * j + 1], nr[j], 0.002) << j;
}

TEST(PlenumBarrier, GeometryCases) {
    // Parallel to the y axis at x = 1: side +1 is x <= 1, p = 2 + W, a = W, whichever end
    // comes first.
    BarrierInputs b = plenum_3x2x2(0.5f, 0.5f);
    b.in = {0.5f, 0, 1};
    b.out = {2, 2, 1};
    b.end1 = {1, 0.2f, 1.8f};
    b.end2 = {1, 1.8f, 1.8f};
    BarrierPaths p = barrier_paths(b);
    EXPECT_NEAR(p.surface_in, 2 * 2 + 2 * 4, 1e-5);
    EXPECT_NEAR(p.surface_out, 2 * 4 + 2 * 6, 1e-5);
    std::swap(b.end1, b.end2);
    BarrierPaths q = barrier_paths(b);
    EXPECT_NEAR(q.surface_in, p.surface_in, 1e-5);

    // Cutting the corner at the origin: A = (0, 0.8) on x = 0, B = (0.8, 0) on y = 0; side +1
    // is the triangle y_A x_B / 2 = 0.32 with walls 1.6 long.
    b = plenum_3x2x2(0.5f, 0.5f);
    b.in = {0.3f, 0, 1};
    b.end1 = {0, 0.8f, 1.8f};
    b.end2 = {0.8f, 0, 1.8f};
    p = barrier_paths(b);
    EXPECT_NEAR(p.surface_in, 2 * 0.32f + 2 * 1.6f, 1e-5);

    float il[BANDS];
    // Inlet and outlet on one side.
    b = plenum_3x2x2(0.5f, 0.5f);
    b.end1 = {0.5f, 1, 1.8f};
    b.end2 = {2.5f, 1.5f, 1.8f};
    b.out = {1.5f, 2, 1};
    b.end1.y = b.end2.y = 2.5f; // the line misses the plan
    barrier_il(b, 342.9f, il);
    EXPECT_FALSE(barrier_paths(b).valid);
    b.end1 = {0.5f, 1.9f, 1.8f};
    b.end2 = {2.5f, 1.9f, 1.8f};
    b.out = {1.5f, 2, 1}; // y = 2 lies beyond the line, the inlet before it: screened
    EXPECT_TRUE(barrier_paths(b).valid);
    b.out.y = 1.8f; // both before the line
    barrier_il(b, 342.9f, il);
    for (float v : il)
        EXPECT_EQ(v, 0);

    // Top edge below the straight line: 0.01 m below gives an angle sum of pi + 0.02 (still
    // screening), 0.1 m below pi + 0.2 (not).
    b = plenum_3x2x2(0.5f, 0.5f);
    b.end1.z = b.end2.z = 0.99f;
    EXPECT_TRUE(barrier_paths(b).valid);
    b.end1.z = b.end2.z = 0.9f;
    EXPECT_FALSE(barrier_paths(b).valid);
    barrier_il(b, 342.9f, il);
    EXPECT_EQ(il[10], 0);
    // A barrier filling the whole cross-section leaves no open area.
    b = plenum_3x2x2(0.5f, 0.5f);
    b.end1 = {0, 1, 2};
    b.end2 = {3, 1, 2};
    EXPECT_FALSE(barrier_paths(b).valid);
    // A barrier end on the straight path (the outlet sees past it).
    b = plenum_3x2x2(0.5f, 0.5f);
    b.end1 = {1.6f, 1, 1.8f};
    EXPECT_FALSE(barrier_paths(b).valid);
}
