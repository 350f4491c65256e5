// Page 3 of calculator 96: beam sections by `torsion`, checked against closed forms.
#include "sea_fixture.h"

#include <cmath>
#include <filesystem>

namespace {

// The dimension controls of section k (1 to 9), fields 1 to 4, and the result controls of
// section k, fields 1 to 5 (area, torsion constant, polar moment, two second moments).
int dim(int k, int field) {
    static const int c[9][4] = {{91, 56, 57, 58}, {90, 61, 60, 59}, {89, 88, 87, 86}, {85, 84, 83, 82}, {81, 80, 79, 78},
                                {77, 76, 75, 74}, {73, 72, 71, 70}, {69, 68, 67, 66}, {65, 64, 63, 62}};
    return c[k - 1][field - 1];
}
int res(int k, int field) {
    // Reading order: 55 down to 50, 14 down to 11, 49 down to 16, then 15.
    static const int order[45] = {55, 54, 53, 52, 51, 50, 14, 13, 12, 11, 49, 48, 47, 46, 45,
                                  44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30,
                                  29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15};
    return order[5 * (k - 1) + field - 1];
}
constexpr double kPi = 3.14159265358979;

}  // namespace

TEST_F(SeaTest, SectionsAgainstClosedForms) {
    open();
    // What `torsion` gives for the initial dimensions: the ellipse of axes 0.11 and 0.05 m
    // has A = pi/4 * 0.11 * 0.05 = 4.3197e-3 m^2, the angle (section 7) J = 1.0e-6 m^4.
    EXPECT_NEAR(v(p3, res(5, 1)), kPi * 0.055 * 0.025, 1e-8);
    EXPECT_NEAR(v(p3, res(7, 2)), 1.0e-6, 1e-10);

    // Solid circle r = 0.05: A = pi r^2, J = pi r^4 / 2, I = pi r^4 / 4.
    ui::user_commit_value(p3, dim(1, 1), 0.05);
    // Hollow circle 0.1 / 0.08: A = pi (R^2 - r^2), J = pi (R^4 - r^4) / 2.
    ui::user_commit_value(p3, dim(2, 1), 0.1);
    ui::user_commit_value(p3, dim(2, 2), 0.08);
    // Rectangle 0.02 x 0.3: I about the two axes b h^3 / 12.
    ui::user_commit_value(p3, dim(3, 1), 0.02);
    ui::user_commit_value(p3, dim(3, 2), 0.3);
    // Ellipse of axes 0.2 and 0.1 (semi-axes a = 0.1, b = 0.05): J = pi a^3 b^3 / (a^2 + b^2).
    ui::user_commit_value(p3, dim(5, 1), 0.2);
    ui::user_commit_value(p3, dim(5, 2), 0.1);
    ui::user_click(p3, 2);
    EXPECT_TRUE(drv.messages.empty());
    struct Expect {
        int k, field;
        double value;
    } expects[] = {
        {1, 1, 7.853982e-3}, {1, 2, 9.817477e-6}, {1, 3, 9.817477e-6}, {1, 4, 4.9087384e-6}, {1, 5, 4.9087384e-6},
        {2, 1, kPi * (0.01 - 0.0064)}, {2, 2, kPi * (1e-4 - 0.08 * 0.08 * 0.08 * 0.08) / 2},
        {3, 1, 0.006}, {3, 4, 0.3 * 0.02 * 0.02 * 0.02 / 12}, {3, 5, 0.02 * 0.3 * 0.3 * 0.3 / 12},
        {5, 1, kPi * 0.1 * 0.05}, {5, 2, kPi * 1e-3 * 1.25e-4 / (0.01 + 0.0025)},
        {5, 4, kPi * 0.1 * 0.05 * 0.05 * 0.05 / 4}, {5, 5, kPi * 0.05 * 0.1 * 0.1 * 0.1 / 4},
    };
    for (const Expect& e : expects) {
        EXPECT_NEAR(v(p3, res(e.k, e.field)), e.value, std::fabs(e.value) * 1e-5) << e.k << "/" << e.field;
        EXPECT_FALSE(dimmed(p3, res(e.k, e.field)));
    }
    // The polar moment is the sum of the two second moments.
    for (int k = 1; k <= 9; ++k)
        EXPECT_NEAR(v(p3, res(k, 3)), v(p3, res(k, 4)) + v(p3, res(k, 5)), v(p3, res(k, 3)) * 1e-5) << k;
    EXPECT_FLOAT_EQ(beam_section_input[4][0], 0.2f);
    EXPECT_NEAR(beam_section_output[4][1], kPi * 1e-3 * 1.25e-4 / 0.0125, 1e-10);
}

TEST_F(SeaTest, PageOneRunRefreshesTheSectionsUnseen) {
    open();
    ui::set_value(p3, dim(1, 1), 0.1);  // typed, page 3 never shown or calculated
    ui::user_click(p1, 15);
    auto l = lines("powerflow_torsion.inp");
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], "0.100000\t0.000000\t0.000000\t0.000000\t");
    EXPECT_NEAR(v(p3, res(1, 1)), kPi * 0.01, 1e-7);
    EXPECT_FALSE(std::filesystem::exists(dir / "functions_messages.txt"));
}

TEST_F(SeaTest, FailedTorsionLeavesNoStaleSections) {
    open();
    ui::user_click(p3, 2);
    ASSERT_TRUE(drv.messages.empty());
    fake_program("torsion", "echo 'torsion: section 3 cannot exist' >&2\nexit 1");
    ui::user_commit_value(p3, dim(1, 1), 0.2);
    ui::user_click(p3, 2);
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Error"}));
    EXPECT_NE(drv.messages[0].text.find("torsion"), std::string::npos);
    EXPECT_NE(drv.messages[0].text.find("section 3 cannot exist"), std::string::npos);
    for (int k = 1; k <= 9; ++k)
        for (int f = 1; f <= 5; ++f) EXPECT_TRUE(dimmed(p3, res(k, f)));
    // An old output file is not read again.
    EXPECT_FALSE(std::filesystem::exists(dir / "powerflow_torsion.out"));
    // A program that writes nothing, or too little, is no better.
    drv.messages.clear();
    fake_program("torsion", "echo '1 1 1 1 1 1' > powerflow_torsion.out");
    ui::user_click(p3, 2);
    EXPECT_EQ(message_titles(), (std::vector<std::string>{"Error"}));
    // A good run brings the results back.
    drv.messages.clear();
    real_programs();
    ui::user_click(p3, 2);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_NEAR(v(p3, res(1, 1)), kPi * 0.04, 1e-6);
    EXPECT_FALSE(dimmed(p3, res(9, 5)));
}
