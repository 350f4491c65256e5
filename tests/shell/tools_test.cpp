// Unit converter, four-function calculator, Edit menu and help documents.
#include "shell_fixture.h"

#include "app/shell/help.h"

#include <cmath>
#include <fstream>

static float value(int panel, int control) {
    float v = 0;
    ui::get_value(panel, control, v);
    return v;
}

TEST_F(ShellTest, UnitConverterBothWays) {
    start();
    int p = converter_panel;
    ui::set_value(p, 44, 1.0f);    // mm
    ui::set_value(p, 24, 100.0f);  // degrees C
    ui::user_click(p, 47);
    EXPECT_NEAR(value(p, 31), 0.03937008, 1e-8);
    EXPECT_FLOAT_EQ(value(p, 6), 212.0f);
    EXPECT_FLOAT_EQ(value(p, 35), 0.0f);
    ui::user_click(p, 48);
    EXPECT_NEAR(value(p, 44), 1.0, 1e-6);
    EXPECT_NEAR(value(p, 24), 100.0, 1e-4);
    ui::set_value(p, 6, -40.0f);
    ui::user_click(p, 48);
    EXPECT_FLOAT_EQ(value(p, 24), -40.0f);
    for (int c : {45, 44, 24}) ui::set_value(p, c, 0.0f);
    ui::user_click(p, 47);
    EXPECT_FLOAT_EQ(value(p, 6), 32.0f);
    for (int c : {35, 31, 6}) ui::set_value(p, c, 0.0f);
    ui::user_click(p, 48);
    EXPECT_NEAR(value(p, 24), -17.777779, 1e-5);
}

TEST_F(ShellTest, FourFunctionCalculator) {
    start();
    int p = converter_panel;
    ui::set_value(p, 23, 7.0f);
    ui::set_value(p, 21, 2.0f);
    ui::set_value(p, 46, 3);
    ui::user_click(p, 49);
    EXPECT_FLOAT_EQ(value(p, 19), 3.5f);
    ui::set_value(p, 23, 1.0f);
    ui::set_value(p, 21, 0.0f);
    ui::user_click(p, 49);
    EXPECT_TRUE(std::isinf(value(p, 19)));
}

TEST_F(ShellTest, EditMenuMovesOneNumber) {
    start();
    int p = constants_panel;
    ui::user_menu(menu_bar, 42);  // paste before any copy writes 0
    ui::user_focus(p, 11);
    ui::user_menu(menu_bar, 42);
    EXPECT_FLOAT_EQ(value(p, 11), 0.0f);
    ui::set_value(p, 11, 2.5f);
    ui::user_menu(menu_bar, 41);  // copy
    ui::user_focus(p, 12);
    ui::user_menu(menu_bar, 42);
    EXPECT_FLOAT_EQ(value(p, 12), 2.5f);
    EXPECT_FLOAT_EQ(value(p, 11), 2.5f);
    ui::set_value(p, 12, 7.0f);
    ui::user_menu(menu_bar, 40);  // cut
    EXPECT_FLOAT_EQ(value(p, 12), 0.0f);
    ui::user_focus(p, 11);
    ui::user_menu(menu_bar, 42);
    EXPECT_FLOAT_EQ(value(p, 11), 7.0f);
}

TEST_F(ShellTest, HelpDocumentsOpenByArgumentVectorAndMissingOnesAreReported) {
    start();
    help_viewer = "true";
    ui::user_menu(menu_bar, 47);  // the manual is not in this program directory
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    std::ofstream(dir / "help" / "QEX_release_notes.pdf") << "%PDF";
    ui::user_menu(menu_bar, 48);
    EXPECT_EQ(drv.messages.size(), 1u);
    help_viewer = "xdg-open";
}

TEST_F(ShellTest, AboutWinfontAndRevisionHistory) {
    start();
    ui::hide_panel(info_panel);
    ui::user_menu(menu_bar, 51);
    int v = 0;
    ui::get_panel_attr(about_panel, ui::PanelAttr::Visible, v);
    EXPECT_EQ(v, 1);
    ui::user_right_click(main_panel, 7);
    ui::get_panel_attr(info_panel, ui::PanelAttr::Visible, v);
    EXPECT_EQ(v, 0);  // a single right click does nothing
    ui::user_right_double_click(main_panel, 7);
    ui::get_panel_attr(info_panel, ui::PanelAttr::Visible, v);
    EXPECT_EQ(v, 1);
    int lines = 0;
    ui::num_text_lines(info_panel, 3, lines);
    EXPECT_EQ(lines, 24);
    std::string second;
    ui::get_text_line(info_panel, 3, 1, second);
    EXPECT_EQ(second, "Revision History");
}
