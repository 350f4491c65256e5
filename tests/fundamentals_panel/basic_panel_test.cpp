// Calculator 13 driven through its panels as a user would.
#include "shell_fixture.h"

#include "app/fundamentals/basic.h"

namespace {
class Fundamentals : public ShellTest {
  protected:
    int p14 = 0, p122 = 0;
    void open() {
        start();
        ui::user_menu(menu_bar, 22);    // part 1
        ui::user_click(part_panel, 10);  // Basic
        ASSERT_EQ(cur_calculator, 13);
        p14 = calculator_panel;
        p122 = sub_panel_1;
        ASSERT_EQ(ui::panel_resource(p14), 14);
        ASSERT_EQ(ui::panel_resource(p122), 122);
    }
    double v(int panel, int control) {
        double x = 0;
        ui::get_value(panel, control, x);
        return x;
    }
};
}  // namespace

TEST_F(Fundamentals, OpensWithTitleAndRunsItsRow) {
    open();
    std::string title;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Title, title);
    EXPECT_EQ(title, " QEX - Fundamentals and criteria - Fundamentals - Untitled New");
    // The run of opening fills the band tables of the hidden page too.
    double cell = 0;
    ui::get_table_cell(p122, 17, 12, 3, cell);
    EXPECT_NEAR(cell, 707.95, 0.005);
    int decimals = -1;
    ui::get_table_cell_precision(p122, 19, 10, 2, decimals);
    EXPECT_EQ(decimals, 2);
    int visible = 1;
    ui::get_panel_attr(p122, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 0);
    ui::user_click(p14, 82);
    ui::get_panel_attr(p122, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
}

TEST_F(Fundamentals, IncoherentSumAndBackCalculation) {
    open();
    ui::user_commit_value(p14, 47, 90);
    ui::user_commit_value(p14, 46, 90);
    EXPECT_NEAR(v(p14, 45), 93.0103, 1e-3);
    ui::set_value(p14, 45, 93.0103f);
    ui::user_double_click(p14, 47);
    EXPECT_NEAR(v(p14, 47), 90.0, 1e-3);
    ui::set_value(p14, 45, 85.0f);  // below the known level
    ui::user_double_click(p14, 47);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "Please input carefully");
    EXPECT_NEAR(v(p14, 47), 90.0, 1e-3);
}

TEST_F(Fundamentals, CoherentSumAndPhaseBackCalculation) {
    open();
    ui::user_commit_value(p14, 44, 90);
    ui::user_commit_value(p14, 43, 90);
    ui::user_commit_value(p14, 40, 0);
    EXPECT_NEAR(v(p14, 42), 96.0206, 1e-3);
    ui::user_commit_value(p14, 40, 90);
    EXPECT_NEAR(v(p14, 42), 93.0103, 1e-3);
    ui::set_value(p14, 42, 93.0103f);
    ui::user_double_click(p14, 40);  // second phase: -90
    EXPECT_NEAR(v(p14, 40), -90.0, 0.05);
    ui::set_value(p14, 42, 110.0f);  // |x| > 1
    ui::user_double_click(p14, 40);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Input carefully please");
}

TEST_F(Fundamentals, GroupDifferenceFollowsTheCounts) {
    open();
    ui::set_value(p14, 12, 1);
    ui::set_value(p14, 11, 1);
    ui::set_value(p14, 64, 20.0f);
    ui::user_commit_value(p14, 54, 30);
    EXPECT_NEAR(v(p14, 8), 10.0, 1e-4);
    ui::user_commit_value(p14, 12, 3);
    int dimmed = 1;
    ui::get_attr(p14, 66, ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 0);
    ui::get_attr(p14, 67, ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 1);
    EXPECT_EQ(nr_count_a, 3);
}

TEST_F(Fundamentals, ComputedWavelengthIsBlueAndTypedFrequencyBlack) {
    open();
    ui::user_commit_value(p14, 77, 340);
    ui::user_commit_value(p14, 78, 1000);
    EXPECT_NEAR(v(p14, 32), 0.34, 1e-6);
    int c32 = 0, c78 = -1;
    ui::get_attr(p14, 32, ui::Attr::TextColor, c32);
    ui::get_attr(p14, 78, ui::Attr::TextColor, c78);
    EXPECT_EQ(c32, ui::BLUE);
    EXPECT_EQ(c78, ui::BLACK);
    ui::user_commit_value(p14, 32, 0.68);
    EXPECT_NEAR(v(p14, 78), 500.0, 1e-3);
    ui::get_attr(p14, 78, ui::Attr::TextColor, c78);
    EXPECT_EQ(c78, ui::BLUE);
}

TEST_F(Fundamentals, WaveQuantitiesUseTheAmbientRecord) {
    open();
    ui::user_commit_value(p14, 74, 94);
    ui::user_select_index(p14, 81, 0);  // plane
    EXPECT_NEAR(v(p14, 23), 0.0024239, 1e-7);
    EXPECT_NEAR(v(p14, 27), 93.86, 0.01);
    int dimmed = 0;
    ui::get_attr(p14, 72, ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 1);
    ui::user_select_index(p14, 81, 1);  // spherical, 100 Hz at 1 m
    EXPECT_NEAR(v(p14, 23), 0.0027614, 1e-7);
    EXPECT_NEAR(v(p14, 28), 0.0013260, 1e-7);
}

TEST_F(Fundamentals, DopplerClampsToTheConstantsPanelSoundSpeed) {
    open();
    ui::user_commit_value(p122, 9, 1000);
    ui::user_commit_value(p122, 8, 400);
    EXPECT_NEAR(v(p122, 8), 342.5571, 1e-3);
    ui::user_commit_value(p122, 8, 34.29);
    EXPECT_NEAR(v(p122, 14), 1111.11, 0.01);
}

TEST_F(Fundamentals, ModulationBothWays) {
    open();
    ui::user_commit_value(p122, 10, 80);
    ui::user_commit_value(p122, 6, 74);
    EXPECT_NEAR(v(p122, 3), 0.33228, 1e-5);
    ui::user_commit_value(p122, 3, 0.33228);
    EXPECT_NEAR(v(p122, 4), 6.0, 1e-3);
    EXPECT_NEAR(v(p122, 6), 74.0, 1e-3);
}
