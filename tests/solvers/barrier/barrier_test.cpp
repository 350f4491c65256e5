#include "barrier.h"

#include "aux_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using aux_test::put;
using aux_test::slurp;
using aux_test::work_dir;
using namespace barrier;

namespace {

constexpr double kC = 342.9;
constexpr double kLambda = kC / 1000.0;
constexpr double kPi = 3.14159265358979323846;

// The input geometry of one case: points as x, y, z, ground z.
struct Case {
    int type = 1, option = 0, ray = 0;
    double z0 = 0.03;
    Point s, r, b1, b2, b3, b4;
    double c = kC, temp = 20, dtdz = 0, wind = 0, p = 0.2, href = 10;
};

// One barrier in x = bx from y1 to y2 with a level top, on ground 0; the copies of B1 and B2 that
// the calculator writes as B3 and B4.
Case one_barrier(Point s, Point r, double bx, double top, double y1 = -1000, double y2 = 1000) {
    Case k;
    k.s = s;
    k.r = r;
    k.b1 = k.b3 = {bx, y1, top, 0};
    k.b2 = k.b4 = {bx, y2, top, 0};
    return k;
}

// "barrier.inp" as the calculator writes it.
std::string input_text(const Case &k) {
    std::string s;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d\t%d\t%d\t%f\n", k.type, k.option, k.ray, k.z0);
    s += buf;
    for (const Point &p : {k.s, k.r, k.b1, k.b2, k.b3, k.b4}) {
        std::snprintf(buf, sizeof buf, "%f\t%f\t%f\t%f\n", p.x, p.y, p.z, p.ground);
        s += buf;
    }
    std::snprintf(buf, sizeof buf, "%f\t%f\t%f\t%f\t%f\t%f\n", k.c, k.temp, k.dtdz, k.wind, k.p,
                  k.href);
    return s + buf;
}

Output compute_case(const Case &k) {
    Input in;
    std::string err;
    EXPECT_TRUE(parse_input(input_text(k), in, err)) << err;
    return compute(in);
}

double hyp(double a, double b, double c = 0) { return std::sqrt(a * a + b * b + c * c); }

bool absent(const Row &row) {
    if (row.col[col_fresnel] != kAbsent)
        return false;
    for (int c = 0; c < kColumns; ++c)
        if (c != col_fresnel && row.col[c] != 0)
            return false;
    return true;
}

// "barrier.out" read with the calculator's formats: "%d\n", three "%lf\t", 34 "%d\t", then per
// row "%d\t", eleven "%lf\t" and the description skipped up to its line end (at most 256
// characters).
struct CallerView {
    int flag = 0;
    double vals[3] = {};
    int ints[34] = {};
    int codes[9] = {};
    double cols[11][9] = {};
};

bool caller_read(const fs::path &file, CallerView &v) {
    FILE *f = std::fopen(file.c_str(), "r");
    if (!f)
        return false;
    bool ok = std::fscanf(f, "%d\n", &v.flag) == 1;
    for (int i = 0; ok && i < 3; ++i)
        ok = std::fscanf(f, "%lf\t", &v.vals[i]) == 1;
    for (int i = 0; ok && i < 34; ++i)
        ok = std::fscanf(f, "%d\t", &v.ints[i]) == 1;
    for (int r = 0; ok && r < 9; ++r) {
        ok = std::fscanf(f, "%d\t", &v.codes[r]) == 1;
        for (int c = 0; ok && c < 11; ++c)
            ok = std::fscanf(f, "%lf\t", &v.cols[c][r]) == 1;
        int ch = 0;
        for (int k = 0; ok && k < 256 && (ch = std::fgetc(f)) != EOF && ch != '\n'; ++k) {
        }
        ok = ok && ch == '\n';
    }
    std::fclose(f);
    return ok;
}

} // namespace

// --- Geometry against hand values ---------------------------------------------------------------

TEST(BarrierPaths, LongBarrierTopPathAndMenounouSecondFresnelNumber) {
    const Output out = compute_case(one_barrier({-10, 0, 1, 0}, {10, 0, 1, 0}, 0, 3));
    const Row &top = out.rows[1];
    EXPECT_NEAR(top.col[col_length], 20.39608, 1e-5);
    EXPECT_NEAR(top.col[col_direct], 20.0, 1e-9);
    EXPECT_NEAR(top.col[col_fresnel], 2.31017, 1e-5);
    // The source mirrored in the barrier plane falls on the receiver: N2 = 2 L / lambda.
    EXPECT_NEAR(top.col[col_src_leg2], 118.962, 1e-3);
    EXPECT_NEAR(top.col[col_a], hyp(10, 2), 1e-9);
    EXPECT_NEAR(top.col[col_b], hyp(10, 2), 1e-9);
    EXPECT_EQ(out.ints[kIntNoBarrier], 0);
    EXPECT_EQ(out.flag, 0);
}

TEST(BarrierPaths, FiniteBarrierTopAndEndPaths) {
    Case k = one_barrier({-5, 0, 1, 0}, {5, 2, 2, 0}, 0, 6, -3, 3);
    k.option = 1;
    const Output out = compute_case(k);
    const Row &top = out.rows[1];
    EXPECT_NEAR(top.col[col_length], 13.62182, 1e-5);
    // A = |S - (0, y, 6)| = sqrt(50 + y^2) gives the crossing y.
    EXPECT_NEAR(std::sqrt(top.col[col_a] * top.col[col_a] - 50), 1.0496, 1e-4);

    const Row &end_b2 = out.rows[6];  // B2 at y = 3
    EXPECT_NEAR(end_b2.col[col_length], 10.97562, 1e-5);
    EXPECT_NEAR(end_b2.col[col_direct], hyp(10, 2, 1), 1e-9);
    EXPECT_NEAR(end_b2.col[col_fresnel], 4.25005, 1e-5);
    // A = |S - (0, 3, z)| = sqrt(34 + (z - 1)^2) gives the crossing height.
    EXPECT_NEAR(1 + std::sqrt(end_b2.col[col_a] * end_b2.col[col_a] - 34), 1.53348, 1e-5);

    const Row &end_b1 = out.rows[5];  // B1 at y = -3
    EXPECT_NEAR(end_b1.col[col_length], 12.94072, 1e-5);
    EXPECT_GT(end_b1.col[col_fresnel], 0);
}

TEST(BarrierPaths, TwoBarriersTautStringOverBothOrOnlyTheEdgeThatBendsIt) {
    Case k = one_barrier({-5, 0, 1, 0}, {10, 0, 1, 0}, 0, 3);
    k.type = 2;
    k.b3 = {1, -1000, 3, 0};
    k.b4 = {1, 1000, 3, 0};
    Row top = compute_case(k).rows[1];
    EXPECT_NEAR(top.col[col_length], 15.60471, 1e-5);
    EXPECT_NEAR(top.col[col_a], 5.38516, 1e-5);
    EXPECT_NEAR(top.col[col_b], 9.21954, 1e-5);
    EXPECT_NEAR(top.col[col_length] - top.col[col_a] - top.col[col_b], 1.0, 1e-6);  // e

    // A lower second edge that the string over the first clears does not bend it.
    k.b3.z = k.b4.z = 1.5;
    top = compute_case(k).rows[1];
    EXPECT_NEAR(top.col[col_length], hyp(5, 2) + hyp(10, 2), 1e-6);
    EXPECT_NEAR(top.col[col_b], hyp(10, 2), 1e-6);

    // The same second barrier in front: the string now runs over the first barrier only.
    k.b3.x = k.b4.x = -1;
    top = compute_case(k).rows[1];
    EXPECT_NEAR(top.col[col_length], hyp(5, 2) + hyp(10, 2), 1e-6);

    // A second barrier behind the receiver is ignored.
    k.b3 = {12, -1000, 8, 0};
    k.b4 = {12, 1000, 8, 0};
    top = compute_case(k).rows[1];
    EXPECT_NEAR(top.col[col_length], hyp(5, 2) + hyp(10, 2), 1e-6);
}

TEST(BarrierPaths, BrightZoneGivesNegativeFresnelNumbers) {
    // The receiver above the line of sight over a 3 m barrier.
    Output out = compute_case(one_barrier({-10, 0, 1, 0}, {10, 0, 10, 0}, 0, 3));
    const double l = hyp(10, 2) + hyp(10, 7), d = hyp(20, 9);
    EXPECT_NEAR(out.rows[1].col[col_length], l, 1e-6);
    EXPECT_NEAR(out.rows[1].col[col_fresnel], -2 * (l - d) / kLambda, 1e-6);

    // Two low barriers below the line of sight: the path over the edge closer to it counts.
    Case k = one_barrier({-5, 0, 1, 0}, {10, 0, 1, 0}, 0, 0.5);
    k.type = 2;
    k.b3 = {1, -1000, 0.8, 0};
    k.b4 = {1, 1000, 0.8, 0};
    out = compute_case(k);
    const double l2 = hyp(6, 0.2) + hyp(9, 0.2);
    EXPECT_NEAR(out.rows[1].col[col_length], l2, 1e-6);
    EXPECT_NEAR(out.rows[1].col[col_fresnel], -2 * (l2 - 15) / kLambda, 1e-6);

    // An end path whose line of sight passes beyond that end in plan.
    // The line from S to R crosses the barrier plane at y = 4, beyond the end B2 at y = 3.
    k = one_barrier({-5, 0, 1, 0}, {5, 8, 1, 0}, 0, 6, -3, 3);
    k.option = 1;
    out = compute_case(k);
    const double l6 = hyp(hyp(5, 3) + hyp(5, 5), 0);
    EXPECT_NEAR(out.rows[6].col[col_length], l6, 1e-6);
    EXPECT_NEAR(out.rows[6].col[col_fresnel], -2 * (l6 - hyp(10, 8)) / kLambda, 1e-6);
    EXPECT_GT(out.rows[5].col[col_fresnel], 0);
}

TEST(BarrierPaths, ReceiverSideReflectionOnSteppedGround) {
    const Output out = compute_case(one_barrier({-6, 0, 2, 0}, {6, 0, 2, -0.5}, 0, 4));
    const Row &row = out.rows[3];
    EXPECT_NEAR(row.col[col_length], 15.54410, 1e-5);
    EXPECT_NEAR(row.col[col_direct], 13.0, 1e-9);
    EXPECT_NEAR(row.col[col_angle], 49.399, 1e-3);
    // The point lies at x on the receiver ground: edge (0, 0, 4) to (x, 0, -0.5).
    EXPECT_NEAR(std::sqrt(row.col[col_rec_leg1] * row.col[col_rec_leg1] - 4.5 * 4.5), 3.857, 1e-3);
    EXPECT_NEAR(row.col[col_rec_leg1] + row.col[col_rec_leg2], hyp(6, 7), 1e-9);
    EXPECT_NEAR(row.col[col_rec_leg2], hyp(6, 7) * 2.5 / 7, 1e-9);  // point to R: 2.5/7 of it

    // Source side over ground 0: image at -2, angle atan(6/6) to the 4 m edge.
    const Row &src = out.rows[2];
    EXPECT_NEAR(src.col[col_angle], 45.0, 1e-9);
    EXPECT_NEAR(src.col[col_src_leg1], hyp(2, 2), 1e-9);
    EXPECT_NEAR(src.col[col_src_leg2], hyp(4, 4), 1e-9);
    // Both sides: the two angles and all four legs.
    const Row &both = out.rows[4];
    EXPECT_NEAR(both.col[col_angle], 45.0, 1e-9);
    EXPECT_NEAR(both.col[col_angle2], 49.399, 1e-3);
    EXPECT_NEAR(both.col[col_direct], hyp(12, 1), 1e-9);  // image (-6, 0, -2) to (6, 0, -3)
    EXPECT_NEAR(both.col[col_length], hyp(6, 6) + hyp(6, 7), 1e-9);
}

TEST(BarrierPaths, EndPathReflectedOnTheReceiverSideWhenTheSourceSideCannot) {
    // The source stands on a 2 m platform; the barrier ground and the receiver ground are 0.
    Case k = one_barrier({-5, 0, 3, 2}, {5, 0, 0.5, 0}, 0, 4, -3, 3);
    k.option = 1;
    const Output out = compute_case(k);
    const Row &row = out.rows[8];  // end B2 at y = 3
    const double plan = 2 * hyp(5, 3);
    EXPECT_EQ(row.col[col_angle2], side_receiver);
    EXPECT_NEAR(row.col[col_length], hyp(plan, 3.5), 1e-6);
    EXPECT_NEAR(row.col[col_direct], hyp(10, 3.5), 1e-9);
    // The path crosses the end at 3 - 3.5/2 = 1.25 m and falls 1.75 m to the receiver image.
    const double leg = hyp(plan / 2, 1.75);
    EXPECT_NEAR(row.col[col_angle], std::atan(1.75 / (plan / 2)) * 180 / kPi, 1e-6);
    EXPECT_NEAR(row.col[col_src_leg1], leg * 1.25 / 1.75, 1e-6);
    EXPECT_NEAR(row.col[col_src_leg2], leg * 0.5 / 1.75, 1e-6);
    EXPECT_EQ(out.flag, 0);
}

TEST(BarrierPaths, UnscreenedReflectionSideCodes) {
    struct Side {
        Case k;
        int code31, side;
    };
    Case two = one_barrier({-5, 0, 1, 0}, {10, 0, 1, 0}, 0, 3);
    two.type = 2;
    two.b3 = {1, -1000, 3, 0};
    two.b4 = {1, 1000, 3, 0};
    Case wide = two;
    wide.b1.x = wide.b2.x = -2;
    wide.b3.x = wide.b4.x = 8;
    const Side cases[] = {
        {one_barrier({-10, 0, 1, 0}, {10, 0, 1, 0}, 0, 3), 0, side_source},  // at the foot
        {two, 1, side_receiver},                                              // point x 2.5
        {wide, 2, side_between},
    };
    for (const Side &c : cases) {
        const Output out = compute_case(c.k);
        const Row &row = out.rows[0];
        EXPECT_EQ(out.ints[kIntRow0Side], c.code31);
        EXPECT_EQ(row.col[col_angle2], c.side);
        EXPECT_EQ(row.col[col_fresnel], kAbsent);
        EXPECT_NEAR(row.col[col_direct], c.k.r.x - c.k.s.x, 1e-9);
        EXPECT_NEAR(row.col[col_length], hyp(c.k.r.x - c.k.s.x, 2), 1e-9);
        EXPECT_NEAR(row.col[col_angle], std::atan(2 / (c.k.r.x - c.k.s.x)) * 180 / kPi, 1e-9);
    }
}

TEST(BarrierPaths, AbsentRowsAndNoBarrierBetween) {
    // End paths off: rows 5 to 8 absent; every present row starts with a letter.
    Output out = compute_case(one_barrier({-10, 0, 1, 0}, {10, 0, 1, 0}, 0, 3));
    for (int r = 5; r < kRows; ++r)
        EXPECT_TRUE(absent(out.rows[r])) << r;
    for (const Row &row : out.rows)
        EXPECT_TRUE(!row.text.empty() && std::isalpha(static_cast<unsigned char>(row.text[0])));

    // The barrier behind the receiver: nothing between, integer 33 = -1, rows 1-8 absent.
    Case k = one_barrier({-10, 0, 1, 0}, {10, 0, 1, 0}, 20, 3);
    k.option = 1;
    out = compute_case(k);
    EXPECT_EQ(out.ints[kIntNoBarrier], -1);
    for (int r = 1; r < kRows; ++r)
        EXPECT_TRUE(absent(out.rows[r])) << r;
    EXPECT_EQ(out.rows[0].col[col_fresnel], kAbsent);
    EXPECT_NEAR(out.rows[0].col[col_direct], 20, 1e-9);
    EXPECT_EQ(out.flag, 0);

    // A source on a 0.5 m step above a barrier whose top is lower than that step: the leg from
    // the source image never reaches the source ground before the barrier, so the source-side
    // rows are absent and the first line says so.
    out = compute_case(one_barrier({-1, 0, 1, 0.5}, {10, 0, 1, 0}, 0, 0.4));
    EXPECT_TRUE(absent(out.rows[2]));
    EXPECT_TRUE(absent(out.rows[4]));
    EXPECT_EQ(out.flag, 1);
}

TEST(BarrierPaths, RefractionStraightensRaysByLoweringEdges) {
    Case k = one_barrier({-50, 0, 1.5, 0}, {50, 0, 1.5, 0}, 0, 4);
    k.wind = 5;
    k.href = 10;
    k.p = 0.2;
    const Output straight = compute_case(k);
    EXPECT_EQ(straight.vals[1], 0.0);
    EXPECT_EQ(straight.vals[2], 0.0);
    EXPECT_NEAR(straight.rows[1].col[col_length] - 100, 0.124922, 1e-6);

    k.ray = 1;
    const Output bent = compute_case(k);
    EXPECT_NEAR(bent.vals[1], 0.456170, 1e-6);
    EXPECT_NEAR(bent.vals[2], 751.69, 0.01);
    EXPECT_NEAR(bent.rows[1].col[col_length] - 100, 0.014013, 1e-6);
    // A = |S - (0, 0, 4 - lowering)|.
    const double a = bent.rows[1].col[col_a];
    EXPECT_NEAR(4 - (1.5 + std::sqrt(a * a - 2500)), 1.66291, 1e-5);

    // Temperature gradient alone, +10 K/km at 20 C.
    k.wind = 0;
    k.dtdz = 0.01;
    EXPECT_NEAR(compute_case(k).vals[1], 0.0058485, 1e-7);
    // Logarithmic profile: du/dz = u_ref / (h ln(h_ref / z0)).
    k.dtdz = 0;
    k.wind = 5;
    k.ray = 2;
    EXPECT_NEAR(compute_case(k).vals[1], 5 / (1.5 * std::log(10 / 0.03)), 1e-9);
    // Wind against the sound (g < 0) raises the edge and lengthens the path.
    k.wind = -5;
    EXPECT_GT(compute_case(k).rows[1].col[col_length] - 100, 0.124922);
    // The plane-wave code keeps rays straight.
    k.ray = 3;
    const Output plane = compute_case(k);
    EXPECT_EQ(plane.vals[1], 0.0);
    EXPECT_NEAR(plane.rows[1].col[col_length] - 100, 0.124922, 1e-6);
}

// --- The exchange ------------------------------------------------------------------------------

TEST(BarrierProgram, GoldenLayoutReadBackAsTheCallerReadsIt) {
    const fs::path dir = work_dir();
    Case k = one_barrier({-5, 0, 1, 0}, {5, 2, 2, 0}, 0, 6, -3, 3);
    k.option = 1;
    put(dir / kInputName, input_text(k));
    ASSERT_EQ(aux_test::run_program("barrier", dir), 0) << slurp(dir / "stderr.txt");
    const std::string text = slurp(dir / kOutputName);
    EXPECT_EQ(text, slurp(fs::path(QEX_TEST_DATA) / "golden.out"));
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LT(line.size() + 1, 256u) << line;
    }
    EXPECT_EQ(count, 12);

    CallerView v;
    ASSERT_TRUE(caller_read(dir / kOutputName, v));
    EXPECT_EQ(v.flag, 0);
    EXPECT_EQ(v.ints[kIntNoBarrier], 0);
    EXPECT_EQ(v.ints[kIntRow0Side], 0);
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(v.codes[r], r);
    EXPECT_EQ(v.cols[col_fresnel][0], kAbsent);
    EXPECT_NEAR(v.cols[col_length][1], 13.62182, 1e-5);
    EXPECT_NEAR(v.cols[col_length][5], 12.94072, 1e-5);
    EXPECT_NEAR(v.cols[col_length][6], 10.97562, 1e-5);
    EXPECT_NEAR(v.cols[col_fresnel][6], 4.25005, 1e-5);
    for (int r = 0; r < 9; ++r)
        EXPECT_GT(v.cols[col_fresnel][r], 0) << r;  // the caller refuses N <= 0 for two methods
}

TEST(BarrierProgram, RefusesInputTheRulesCannotUse) {
    const Case good = one_barrier({-10, 0, 1, 0}, {10, 0, 1, 0}, 0, 3);
    const std::string good_text = input_text(good);
    const auto with = [&](auto change) {
        Case k = good;
        change(k);
        return input_text(k);
    };
    struct Bad {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "barrier.inp ends before the barrier type"},
        {good_text.substr(0, good_text.rfind('\n', good_text.size() - 2) + 1), "ends before"},
        {"1\t0\tx\t0.03\n", "\"x\" is not a valid value for the ray code"},
        {with([](Case &k) { k.ray = 4; }), "ray code 4"},
        {with([](Case &k) { k.s.z = 0; }), "the source at z 0 m is not above its ground"},
        {with([](Case &k) { k.r.ground = 2; }), "the receiver"},
        {with([](Case &k) { k.b2.z = -1; }), "the top of B2"},
        {with([](Case &k) {
             k.type = 2;
             k.b3.z = 0;
         }),
         "the top of B3"},
        {with([](Case &k) { k.b2.y = k.b1.y; }), "B1 and B2 have the same y"},
        {with([](Case &k) {
             k.type = 2;
             k.b4.y = k.b3.y;
         }),
         "B3 and B4"},
        {with([](Case &k) { k.c = 0; }), "speed of sound"},
        {with([](Case &k) { k.temp = -273.15; }), "air temperature"},
        {with([](Case &k) {
             k.ray = 1;
             k.href = 0;
         }),
         "reference height"},
        {with([](Case &k) {
             k.ray = 2;
             k.z0 = 0;
         }),
         "roughness length"},
        {with([](Case &k) {
             k.ray = 2;
             k.z0 = 10;
         }),
         "roughness length"},
        {with([](Case &k) { k.r.x = NAN; }), "is not a valid value for the receiver"},
        {with([](Case &k) { k.wind = INFINITY; }), "the atmosphere line"},
    };
    const fs::path dir = work_dir();
    for (const Bad &c : cases) {
        put(dir / kInputName, c.text);
        put(dir / kOutputName, "stale\n");
        std::ostringstream err;
        EXPECT_EQ(run(dir, err), 1) << c.message;
        const std::string message = err.str();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_FALSE(fs::exists(dir / kOutputName)) << c.message;
    }
    // Values that only refracted rays use do not matter for straight ones.
    put(dir / kInputName, with([](Case &k) {
            k.href = 0;
            k.z0 = 0;
        }));
    std::ostringstream err;
    EXPECT_EQ(run(dir, err), 0) << err.str();
}

TEST(BarrierProgram, BuiltProgramFailsWithoutInputAndLeavesNoOutput) {
    const fs::path dir = work_dir();
    put(dir / kOutputName, "stale\n");
    EXPECT_EQ(aux_test::run_program("barrier", dir), 1);
    EXPECT_FALSE(fs::exists(dir / kOutputName));
    EXPECT_EQ(slurp(dir / "stderr.txt"), "barrier: cannot open barrier.inp\n");
}
