// Room modes against hand values, the asymptotic mode count and Bessel-function zeros
// recomputed independently.
#include "app/rooms/core/modes_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace modes;

namespace {

constexpr double kC = 342.9;

TEST(CylinderRoots, TableAgreesWithTheDerivativeZeros) {
    // J'm = (J(m-1) - J(m+1)) / 2 (J'0 = -J1) from the library's Bessel functions, its zeros
    // by bisection between sign changes on a fine scan.
    auto djm = [](int m, double x) {
        return m == 0 ? -std::cyl_bessel_j(1.0, x)
                      : 0.5 * (std::cyl_bessel_j(m - 1.0, x) - std::cyl_bessel_j(m + 1.0, x));
    };
    for (int m : {0, 1, 7, 29}) {
        std::vector<double> zeros;
        if (m == 0) zeros.push_back(0.0);
        double x = std::max(1e-3, static_cast<double>(m)), prev = djm(m, x);
        while (zeros.size() < 30) {
            double next = x + 0.01, cur = djm(m, next);
            if ((prev < 0) != (cur < 0)) {
                double a = x, b = next, fa = prev;
                for (int i = 0; i < 60; ++i) {
                    double c = 0.5 * (a + b), fc = djm(m, c);
                    if ((fa < 0) != (fc < 0)) {
                        b = c;
                    } else {
                        a = c;
                        fa = fc;
                    }
                }
                zeros.push_back(0.5 * (a + b));
            }
            x = next;
            prev = cur;
        }
        for (int n = 0; n < 30; ++n)
            EXPECT_NEAR(cyl_mode_roots[m][n], zeros[n] / std::numbers::pi, 6e-5) << m << " " << n;
    }
    EXPECT_FLOAT_EQ(cyl_mode_roots[0][1], 1.2197f);
    EXPECT_FLOAT_EQ(cyl_mode_roots[1][0], 0.5861f);
    EXPECT_FLOAT_EQ(cyl_mode_roots[29][29], 42.7485f);
}

TEST(Modes, LowestModesOfABoxAndACylinder) {
    std::vector<Mode> m;
    rectangular_modes(3, 4, 5, kC, m);
    std::vector<Row> rows = mode_rows(m);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].mode.f, 0.0);
    EXPECT_STREQ(mode_type(rows[0].mode), "");
    struct Want {
        int i, j, k;
        double f;
        const char* type;
    };
    // (c/2) sqrt((i/3)^2 + (j/4)^2 + (k/5)^2)
    const Want box[4] = {{0, 0, 1, 34.29, "axial"}, {0, 1, 0, 42.86, "axial"}, {0, 1, 1, 54.89, "tangential"},
                         {1, 0, 0, 57.15, "axial"}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(rows[r + 1].number, r + 1);
        EXPECT_EQ(rows[r + 1].mode.packed(), box[r].k * 10000 + box[r].j * 100 + box[r].i);
        EXPECT_NEAR(rows[r + 1].mode.f, box[r].f, 0.005);
        EXPECT_STREQ(mode_type(rows[r + 1].mode), box[r].type);
    }
    EXPECT_EQ(row_text(rows[1]),
              "1        0       0      1                    34.29                            axial");
    // cylinder R 3, L 5: (c/2) sqrt((psi/R)^2 + (k/L)^2)
    cylindrical_modes(3, 5, kC, m);
    rows = mode_rows(m);
    const Want cyl[3] = {{1, 0, 0, 33.50, "axial"}, {0, 0, 1, 34.29, "axial"}, {1, 0, 1, 47.93, "tangential"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rows[r + 1].mode.packed(), cyl[r].k * 10000 + cyl[r].j * 100 + cyl[r].i);
        EXPECT_NEAR(rows[r + 1].mode.f, cyl[r].f, 0.005);
        EXPECT_STREQ(mode_type(rows[r + 1].mode), cyl[r].type);
    }
}

TEST(Modes, DegenerateModesOfACubeInEnumerationOrder) {
    std::vector<Mode> m;
    rectangular_modes(4, 4, 4, kC, m);
    std::vector<Row> rows = mode_rows(m);
    // rows 1 to 3: 0 0 1, 0 1 0, 1 0 0, all at c/8
    EXPECT_EQ(rows[1].mode.packed(), 10000);
    EXPECT_EQ(rows[2].mode.packed(), 100);
    EXPECT_EQ(rows[3].mode.packed(), 1);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(rows[r].number, r);
        EXPECT_DOUBLE_EQ(rows[r].mode.f, rows[1].mode.f);
    }
    // numbers stay consecutive; a group that starts at position 99 runs past 99
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].number, static_cast<int>(r));
    EXPECT_GE(rows.size(), 100u);
}

TEST(Modes, EnumerationMatchesTheAsymptoticCount) {
    // 10 x 8 x 3 m: N(200) = 277.2, N(300) = 843.5 against the modes enumerated below them
    // (the zero mode does not count).
    Geometry g = rectangular(10, 8, 3);
    std::vector<Mode> m;
    rectangular_modes(10, 8, 3, kC, m);
    const int listed[2] = {277, 844};
    int n = 0;
    for (double f : {200.0, 300.0}) {
        int below = 0;
        for (const Mode& x : m)
            if (x.f > 0 && x.f < f) ++below;
        EXPECT_EQ(below, listed[n++]) << f;
        EXPECT_NEAR(below, mode_count(f, g, kC), 0.01 * mode_count(f, g, kC)) << f;
    }
    EXPECT_NEAR(mode_count(200, g, kC), 277.2, 0.05);
    EXPECT_NEAR(mode_count(300, g, kC), 843.5, 0.05);
}

TEST(Modes, GeometryAndSabineCheck) {
    Geometry g = cylindrical(3, 5);
    EXPECT_NEAR(g.volume, std::numbers::pi * 45, 1e-9);
    EXPECT_NEAR(g.area, 2 * std::numbers::pi * 3 * 8, 1e-9);
    EXPECT_NEAR(g.mean_free_path(), 4 * g.volume / g.area, 1e-12);
    EXPECT_TRUE(sabine_rectangular(3, 4, 5));
    EXPECT_FALSE(sabine_rectangular(1, 4, 5));
    EXPECT_TRUE(sabine_cylindrical(3, 5));
    EXPECT_FALSE(sabine_cylindrical(1, 10));
}

TEST(Modes, LubmanDeviationAndDiffuseLimits) {
    EXPECT_NEAR(spatial_deviation(23.2, 1.0), 2.18, 0.005);
    // V 60, S 94, Le 48 (5 x 4 x 3 m), T 0.5 s: overlap (2.2/T) dN/df reaches 3 at 158 Hz
    Geometry g = rectangular(5, 4, 3);
    EXPECT_EQ(diffuse_limit(MODAL_OVERLAP, THIRD_OCTAVE, 0, 0, 0.5, g, kC), 158);
    // band of width 100 Hz: no mode counts below 50 Hz even for one required mode
    EXPECT_GE(diffuse_limit(MODE_COUNT, GIVEN_WIDTH, 100, 1, 1, g, kC), 50);
    // the first third-octave band holding 20 modes: N(1.1225 x) - N(x / 1.1225) >= 20
    int f = diffuse_limit(MODE_COUNT, THIRD_OCTAVE, 0, 20, 1, g, kC);
    EXPECT_GE(mode_count(1.1225 * f, g, kC) - mode_count(f / 1.1225, g, kC), 20);
    EXPECT_LT(mode_count(1.1225 * (f - 1), g, kC) - mode_count((f - 1) / 1.1225, g, kC), 20);
    // nothing below 4000 Hz: 0
    EXPECT_EQ(diffuse_limit(MODE_COUNT, GIVEN_WIDTH, 10, 1000000, 1, g, kC), 0);
    double f1, f2;
    band_limits(GIVEN_WIDTH, 30, 100, f1, f2);
    EXPECT_EQ(f1, 0.0);
    EXPECT_EQ(f2, 80.0);
}

}  // namespace
