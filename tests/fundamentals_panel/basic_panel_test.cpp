// Calculator 13 driven through its panels as a user would.
#include "shell_fixture.h"

#include "app/fundamentals/basic.h"

namespace {
// The handles p14 and p122 are valid only after open(), which checks by resource number that the
// expected panels came up.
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
    // The precision starts at -1, so the 2 can only come from the table cell.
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

TEST_F(Fundamentals, GroupDifferenceFollowsTheCounts) {
    open();
    // Setting a value does not run the calculator; the commit of control 54 does, with the other
    // inputs already in place. With both counts at 1 the result is 30 - 20 = 10.
    ui::set_value(p14, 12, 1);
    ui::set_value(p14, 11, 1);
    ui::set_value(p14, 64, 20.0f);
    ui::user_commit_value(p14, 54, 30);
    EXPECT_NEAR(v(p14, 8), 10.0, 1e-4);
    // Raising the first count to 3 enables control 66 and leaves 67, which goes with the second
    // count, dimmed.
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
    // 340 / 1000 = 0.34: the pair typed last fixes the third quantity, and blue marks that one as
    // computed.
    EXPECT_NEAR(v(p14, 32), 0.34, 1e-6);
    int c32 = 0, c78 = -1;
    ui::get_attr(p14, 32, ui::Attr::TextColor, c32);
    ui::get_attr(p14, 78, ui::Attr::TextColor, c78);
    EXPECT_EQ(c32, ui::BLUE);
    EXPECT_EQ(c78, ui::BLACK);
    // Typing the wavelength turns the relation round: 340 / 0.68 = 500, and the frequency typed
    // earlier now becomes the computed, blue value.
    ui::user_commit_value(p14, 32, 0.68);
    EXPECT_NEAR(v(p14, 78), 500.0, 1e-3);
    ui::get_attr(p14, 78, ui::Attr::TextColor, c78);
    EXPECT_EQ(c78, ui::BLUE);
}
