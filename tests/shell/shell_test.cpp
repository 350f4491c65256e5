// Start-up, settings file, window layouts, exit and the ambient conditions.
#include "shell_fixture.h"

#include "app/shell/records.h"
#include "app/shell/registry.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

TEST_F(ShellTest, EveryResourceCallbackIsRegistered) {
    auto missing = ui::unregistered_callbacks();
    std::string all;
    for (auto& m : missing) all += m + "\n";
    EXPECT_TRUE(missing.empty()) << all;
}

TEST_F(ShellTest, FirstStartOpensPartFourCalculatorOneIn1024Layout) {
    start();
    EXPECT_EQ(cur_part, 4);
    EXPECT_EQ(cur_calculator, 1);
    EXPECT_EQ(display_mode, 1);
    int checked = 0;
    ui::get_menu_attr(menu_bar, 38, ui::MenuAttr::Checked, checked);
    EXPECT_EQ(checked, 1);
    ui::get_menu_attr(menu_bar, 37, ui::MenuAttr::Checked, checked);
    EXPECT_EQ(checked, 0);
    int h = 0, w = 0, top = 0;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Height, h);
    ui::get_panel_attr(main_panel, ui::PanelAttr::Width, w);
    ui::get_panel_attr(main_panel, ui::PanelAttr::Top, top);
    EXPECT_EQ(h, 713);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(top, 25);
    EXPECT_GT(panel(123), 0);  // the part-4 results panel
    int visible = 0;
    ui::get_panel_attr(info_panel, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
    std::string text;
    ui::get_value(info_panel, 3, text);
    EXPECT_EQ(text.rfind("QEX is designed to look the best", 0), 0u);
    int color = 0;
    ui::get_cursor_color(result_panel, 13, 1, color);
    EXPECT_EQ(color, ui::TRANSPARENT);
    for (auto& r : recent_files) EXPECT_EQ(r, "Untitled_New");
    EXPECT_FALSE(fs::exists(dir / "pictures" / "part.ico"));
    exit_qex(0);
    EXPECT_EQ(read_file(dir / "pictures" / "part.ico"),
              "4\t1\t1\t3\t1\t0\nUntitled_New\nUntitled_New\nUntitled_New\nUntitled_New\n0\n25\t0\t713\t1024\n");
    EXPECT_TRUE(drv.loop_quit);
}

TEST_F(ShellTest, SettingsRoundTripAndLayoutFieldIgnored) {
    write_settings("2\t21\t1\t2\t-1\t0\n/home/a/wall one.qex\n/b.qex\nUntitled_New\nUntitled_New\n0\n");
    start();
    EXPECT_EQ(cur_part, 2);
    EXPECT_EQ(cur_calculator, 21);
    EXPECT_EQ(help_variant, 2);
    EXPECT_EQ(display_mode, 1);  // always the 1024x768 layout at start
    EXPECT_EQ(recent_files[0], "/home/a/wall one.qex");
    EXPECT_EQ(recent_files[1], "/b.qex");
    std::string item;
    ui::get_menu_attr(menu_bar, recent_items[0], ui::MenuAttr::Text, item);
    EXPECT_EQ(item, "/home/a/wall one.qex");
    EXPECT_FALSE(ui::menu_item_exists(menu_bar, 10));
    EXPECT_FLOAT_EQ(ambient.rho_c, 1.206f * 342.9f);  // as on a first start
    exit_qex(0);
    EXPECT_EQ(read_file(dir / "pictures" / "part.ico"),
              "2\t21\t1\t2\t1\t0\n/home/a/wall one.qex\n/b.qex\nUntitled_New\nUntitled_New\n0\n25\t0\t713\t1024\n");
}

// At the first start on a screen larger than the 1024 x 768 layout the window takes the
// screen below its 25-pixel margin; the size the user then gives it is written at exit
// (a seventh line) and comes back at the next start, as far as the screen has room.
TEST_F(ShellTest, TheWindowFitsTheScreenAtFirstAndKeepsTheSizeTheUserGaveIt) {
    auto main_geometry = [] {
        int t = 0, l = 0, h = 0, w = 0;
        ui::get_panel_attr(main_panel, ui::PanelAttr::Top, t);
        ui::get_panel_attr(main_panel, ui::PanelAttr::Left, l);
        ui::get_panel_attr(main_panel, ui::PanelAttr::Height, h);
        ui::get_panel_attr(main_panel, ui::PanelAttr::Width, w);
        return std::vector<int>{t, l, h, w};
    };
    drv.screen_height = 1080;
    drv.screen_width = 1920;
    start();
    EXPECT_EQ(main_geometry(), (std::vector<int>{25, 0, 1055, 1920}));
    EXPECT_EQ(large_screen, 1);
    int c37 = 1, c38 = 1;
    ui::get_menu_attr(menu_bar, 37, ui::MenuAttr::Checked, c37);
    ui::get_menu_attr(menu_bar, 38, ui::MenuAttr::Checked, c38);
    EXPECT_EQ(c37 + c38, 0);
    // The composite wall's panel takes the room (designed 360 wide at 430 of 800).
    ui::user_click(part_panel, 2);
    int w = 0;
    ui::get_panel_attr(calculator_panel, ui::PanelAttr::Width, w);
    EXPECT_EQ(w, 360 * 1920 / 800);
    // The user makes it 1280 x 900.
    ui::set_panel_attr(main_panel, ui::PanelAttr::Height, 900);
    ui::set_panel_attr(main_panel, ui::PanelAttr::Width, 1280);
    ui::user_panel_event(main_panel, ui::EVENT_PANEL_SIZE);
    exit_qex(0);
    EXPECT_EQ(read_file(dir / "pictures" / "part.ico").substr(0, 12), "4\t3\t1\t3\t1\t1\n");
    ui::reset_panels();
    shell_reset();
    start();
    EXPECT_EQ(main_geometry(), (std::vector<int>{25, 0, 900, 1280}));
    // On a smaller screen the window keeps to it.
    exit_qex(0);
    ui::reset_panels();
    shell_reset();
    drv.screen_height = 768;
    drv.screen_width = 1024;
    start();
    EXPECT_EQ(main_geometry(), (std::vector<int>{25, 0, 743, 1024}));
    // A line that is no size is passed by: the layout as before.
    exit_qex(0);
    ui::reset_panels();
    shell_reset();
    write_settings("4\t1\t1\t3\t1\t0\nUntitled_New\nUntitled_New\nUntitled_New\nUntitled_New\n0\n25\t0\tbig\t-4\n");
    start();
    EXPECT_EQ(main_geometry(), (std::vector<int>{25, 0, 713, 1024}));
}

TEST_F(ShellTest, ChosenSmallLayoutIsWrittenAtExit) {
    start();
    ui::user_menu(menu_bar, 37);
    EXPECT_EQ(display_mode, -1);
    int h = 0;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Height, h);
    EXPECT_EQ(h, 600);
    exit_qex(0);
    EXPECT_EQ(read_file(dir / "pictures" / "part.ico").substr(0, 10), "4\t1\t1\t3\t-1");
}

// Whatever size the main window takes (the two layouts, the user's resizing), the open
// panels are fitted to it again from their design geometry: none is left reaching out
// of the window, and a larger window is used.
TEST_F(ShellTest, PanelsFollowTheMainWindowSize) {
    start();
    auto geometry = [](int panel) {
        int t = 0, l = 0, h = 0, w = 0;
        ui::get_panel_attr(panel, ui::PanelAttr::Top, t);
        ui::get_panel_attr(panel, ui::PanelAttr::Left, l);
        ui::get_panel_attr(panel, ui::PanelAttr::Height, h);
        ui::get_panel_attr(panel, ui::PanelAttr::Width, w);
        return std::vector<int>{t, l, h, w};
    };
    // The part toolbar is designed at (22, 178), 50 x 610; the results panel at (90, 10).
    EXPECT_EQ(geometry(part_panel), (std::vector<int>{26, 227, 59, 780}));  // x 713/600, 1024/800
    ui::user_menu(menu_bar, 37);  // 800 x 600
    EXPECT_EQ(geometry(part_panel), (std::vector<int>{22, 178, 50, 610}));
    EXPECT_EQ(geometry(result_panel)[0], 90);
    EXPECT_EQ(geometry(result_panel)[1], 10);
    ui::user_menu(menu_bar, 38);  // 1024 x 768
    EXPECT_EQ(geometry(part_panel), (std::vector<int>{26, 227, 59, 780}));
    ui::set_panel_attr(main_panel, ui::PanelAttr::Height, 900);
    ui::set_panel_attr(main_panel, ui::PanelAttr::Width, 1280);
    ui::user_panel_event(main_panel, ui::EVENT_PANEL_SIZE);
    EXPECT_EQ(geometry(part_panel), (std::vector<int>{33, 284, 75, 976}));  // x 1.5, 1.6
    EXPECT_EQ(geometry(result_panel)[0], 135);
    EXPECT_EQ(geometry(result_panel)[1], 16);
    // A calculator opened now is fitted to the same size.
    ui::user_menu(menu_bar, 22);
    ui::user_click(part_panel, 10);
    EXPECT_EQ(geometry(calculator_panel)[0], 135);  // (90, 8)
    EXPECT_EQ(geometry(calculator_panel)[1], 12);
}

TEST_F(ShellTest, LargeScreenSettingCoversTheScreen) {
    drv.screen_height = 1080;
    drv.screen_width = 1920;
    write_settings("1\t13\t1\t3\t1\t1\nUntitled_New\nUntitled_New\nUntitled_New\nUntitled_New\n0\n");
    start();
    int c37 = 1, c38 = 1, h = 0, w = 0, top = 0;
    ui::get_menu_attr(menu_bar, 37, ui::MenuAttr::Checked, c37);
    ui::get_menu_attr(menu_bar, 38, ui::MenuAttr::Checked, c38);
    ui::get_panel_attr(main_panel, ui::PanelAttr::Height, h);
    ui::get_panel_attr(main_panel, ui::PanelAttr::Width, w);
    ui::get_panel_attr(main_panel, ui::PanelAttr::Top, top);
    EXPECT_EQ(c37 + c38, 0);
    EXPECT_EQ(top, 25);
    EXPECT_EQ(h, 1055);
    EXPECT_EQ(w, 1920);
}

TEST_F(ShellTest, DamagedSettingsFallBackToFirstStart) {
    for (const char* bad : {"", "garbage\n", "12\t1\t1\t3\t1\t0\n", "1\t1\t1\t3\t1\t0\n" /* calculator 1 is not in part 1 */,
                            "4\t1\t9\t3\t1\t0\n" /* no such wall model */, "4\t77\t1\t3\t1\t0\n"}) {
        SCOPED_TRACE(bad);
        shell_reset();
        ui::reset_panels();
        write_settings(bad);
        start();
        EXPECT_EQ(cur_part, 4);
        EXPECT_EQ(cur_calculator, 1);
    }
}

TEST_F(ShellTest, RecentLinesLoseOnlyTheirLineEnd) {
    write_settings("4\t3\t1\t3\t1\t0\r\nC:/a.qex\r\nb\nc\nd");
    start();
    EXPECT_EQ(recent_files[0], "C:/a.qex");
    EXPECT_EQ(recent_files[1], "b");
    EXPECT_EQ(recent_files[3], "d");  // unterminated last line keeps its character
}

TEST_F(ShellTest, ResizeSubPanelScalesToTheMainWindow) {
    start();
    int p = ui::load_panel(main_panel, 14);
    ui::set_panel_attr(p, ui::PanelAttr::Top, 90);
    ui::set_panel_attr(p, ui::PanelAttr::Left, 8);
    ui::set_panel_attr(p, ui::PanelAttr::Height, 500);
    ui::set_panel_attr(p, ui::PanelAttr::Width, 785);
    resize_sub_panel(p);
    int top, left, h, w;
    ui::get_panel_attr(p, ui::PanelAttr::Top, top);
    ui::get_panel_attr(p, ui::PanelAttr::Left, left);
    ui::get_panel_attr(p, ui::PanelAttr::Height, h);
    ui::get_panel_attr(p, ui::PanelAttr::Width, w);
    EXPECT_EQ(top, 106);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(h, 594);
    EXPECT_EQ(w, 1004);
    EXPECT_FLOAT_EQ(scale_top, 713.0f / 600.0f);
    resize_sub_panel(p);  // not idempotent: scales again
    ui::get_panel_attr(p, ui::PanelAttr::Top, top);
    EXPECT_EQ(top, 125);
}

TEST_F(ShellTest, MainWindowCloseWritesSettingsAndWidthSetsLargeScreen) {
    start();
    ui::set_panel_attr(main_panel, ui::PanelAttr::Width, 1280);
    ui::user_panel_event(main_panel, ui::EVENT_PANEL_SIZE);
    EXPECT_EQ(large_screen, 1);
    ui::user_panel_event(main_panel, ui::EVENT_CLOSE);
    EXPECT_TRUE(fs::exists(dir / "pictures" / "part.ico"));
    EXPECT_EQ(read_file(dir / "pictures" / "part.ico").substr(0, 11), "4\t1\t1\t3\t1\t1");
}

TEST_F(ShellTest, SettingsThatCannotBeWrittenLeaveNoFile) {
    start();
    fs::remove_all(dir / "pictures");
    exit_qex(0);
    EXPECT_FALSE(fs::exists(dir / "pictures"));
    EXPECT_TRUE(drv.loop_quit);
}

TEST_F(ShellTest, LargeFontOnASmallScreenWarns) {
    drv.font_height = 15;
    drv.screen_height = 600;
    drv.screen_width = 800;
    start();
    EXPECT_EQ(large_font, 1);
    ASSERT_FALSE(drv.messages.empty());
    EXPECT_EQ(drv.messages[0].title, "Warning");
}

// ---- ambient conditions --------------------------------------------------------------

static float value(int panel, int control) {
    float v = 0;
    ui::get_value(panel, control, v);
    return v;
}

TEST_F(ShellTest, CalConstantAtTwentyAndZeroDegrees) {
    start();
    cal_constant();
    // sqrt(1.4 * 8.314 * 293 / 0.029), 101325 * 0.029 / (8.314 * 293), Sutherland at 293 K
    EXPECT_NEAR(ambient.c_air, 342.93, 0.01);
    EXPECT_NEAR(ambient.rho_air, 1.2062, 0.0001);
    EXPECT_NEAR(ambient.rho_c, 413.66, 0.02);
    EXPECT_NEAR(ambient.mu_air, 1.8263e-5, 1e-9);
    EXPECT_NEAR(value(constants_panel, 16), 342.93, 0.01);
    ui::set_value(constants_panel, 12, 0.0f);
    cal_constant();
    EXPECT_NEAR(ambient.c_air, 331.02, 0.01);
    EXPECT_NEAR(ambient.rho_air, 1.2946, 0.0001);
}

TEST_F(ShellTest, InputsThatWouldMakeEveryResultNaNAreRefused) {
    start();
    struct Case {
        int control;
        float bad;
    } cases[] = {{17, 0.0f}, {12, -273.0f}, {7, 0.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.control);
        float before = value(constants_panel, c.control);
        drv.messages.clear();
        ui::set_value(constants_panel, c.control, c.bad);
        ui::user_click(constants_panel, 20);  // Sounspeed
        ASSERT_EQ(drv.messages.size(), 1u);
        EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
        EXPECT_EQ(value(constants_panel, c.control), before);
        EXPECT_NEAR(ambient.c_air, 342.9, 0.01);
    }
}

TEST_F(ShellTest, GasListAndDefaults) {
    start();
    ui::user_select_index(constants_panel, 30, 2);
    EXPECT_NEAR(value(constants_panel, 8), 1.8205e-5, 1e-10);
    EXPECT_EQ(value(constants_panel, 6), 120.0f);
    int mode = 1;
    ui::get_attr(constants_panel, 17, ui::Attr::CtrlMode, mode);
    EXPECT_EQ(mode, 0);
    ui::user_select_index(constants_panel, 30, 1);  // no viscosity given
    EXPECT_NEAR(value(constants_panel, 8), 9.999e-5, 1e-9);
    EXPECT_EQ(value(constants_panel, 6), 9999.0f);
    ui::user_select_index(constants_panel, 30, 0);
    ui::get_attr(constants_panel, 17, ui::Attr::CtrlMode, mode);
    EXPECT_EQ(mode, 1);
    cal_constant();
    float rho_c = ambient.rho_c;
    ui::user_click(constants_panel, 21);  // Defaults
    EXPECT_FLOAT_EQ(ambient.c_air, 342.9f);
    EXPECT_FLOAT_EQ(value(constants_panel, 16), 342.9f);
    EXPECT_FLOAT_EQ(value(constants_panel, 7), 293.15f);
    EXPECT_FLOAT_EQ(ambient.rho_c, rho_c);
}

// A gas of the list is named only where the molar mass of its row is that gas's
// (standard atomic weights); the other rows are shown by their molar mass.
TEST_F(ShellTest, GasListNamesAreTrue) {
    start();
    const std::map<std::string, double> molar_mass = {
        {"Acetylene", 0.026038},     {"Air", 0.028965},          {"Argon", 0.039948},
        {"Benzene", 0.078112},       {"n-Butane", 0.058122},     {"Isobutane", 0.058122},
        {"Butylene", 0.056106},      {"Carbon dioxide", 0.044010}, {"Carbon monoxide", 0.028010},
        {"Chlorine", 0.070906},      {"Ethane", 0.030069},       {"Ethylene", 0.028053},
        {"Freon-11", 0.137368},      {"Freon-12", 0.120914},     {"Freon-13", 0.104459},
        {"Helium", 0.0040026},       {"n-Heptane", 0.100202},    {"Hydrogen", 0.0020159},
        {"Hydrogen chloride", 0.036461}, {"Hydrogen fluoride", 0.020006}, {"Methane", 0.016043},
        {"Methyl chloride", 0.050488}, {"Nitrogen", 0.028014},   {"n-Octane", 0.114229},
        {"Oxygen", 0.031999},        {"n-Pentane", 0.072149},    {"Propane", 0.044097},
        {"Propylene", 0.042081},     {"Steam", 0.018015},        {"Sulphur dioxide", 0.064066},
        {"Water vapour", 0.018015}};
    int n = 0;
    ui::num_items(constants_panel, 30, n);
    ASSERT_EQ(n, 41);  // the 40 rows of the gas table and the standard air values
    for (int i = 1; i < n; ++i) {
        std::string label;
        ui::get_item_label(constants_panel, 30, i, label);
        SCOPED_TRACE(label);
        ui::user_select_index(constants_panel, 30, i);
        double m = value(constants_panel, 17);
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g kg/mol", m);
        EXPECT_NE(label.find(shown), std::string::npos);  // every label shows the row's molar mass
        if (label.rfind("Gas of ", 0) == 0) continue;
        std::string name = label.substr(0, label.find(" ("));
        auto it = molar_mass.find(name);
        ASSERT_NE(it, molar_mass.end()) << "a name for a row that no gas of the list fits";
        EXPECT_NEAR(m, it->second, 0.005 * it->second);
    }
}

// The gas list always names the gas whose values the panel shows.
TEST_F(ShellTest, GasListAndValuesAgree) {
    start();
    auto shown = [] {
        int i = -1;
        ui::get_value(constants_panel, 30, i);
        return i;
    };
    // air's standard values at start, named with their own molar mass, not the 0.02897 of
    // the list's air row
    EXPECT_EQ(shown(), 40);
    std::string label;
    ui::get_value(constants_panel, 30, label);
    EXPECT_EQ(label, "Air (0.029 kg/mol)");
    ui::user_select_index(constants_panel, 30, 20);  // helium
    ui::user_click(constants_panel, 21);             // Defaults
    EXPECT_EQ(shown(), 40);
    EXPECT_FLOAT_EQ(value(constants_panel, 17), 0.029f);
    int mode = 0;
    ui::get_attr(constants_panel, 17, ui::Attr::CtrlMode, mode);
    EXPECT_EQ(mode, 1);
    ui::user_click(constants_panel, 20);  // Recompute: air, sqrt(1.4 * 8.314 * 293 / 0.029)
    EXPECT_NEAR(value(constants_panel, 16), 342.93, 0.01);
    // Typing a property of one's own makes the gas user-defined.
    ui::user_commit_value(constants_panel, 17, 0.030);
    EXPECT_EQ(shown(), 0);
    ui::user_commit_value(constants_panel, 17, 0.029);
    EXPECT_EQ(shown(), 40);
    // Helium chosen and Recompute: sqrt(1.66 * 8.314 * 293 / 0.004) = 1005.46 m/s; the
    // record is helium's now, and so is the panel the Ambient button shows.
    ui::user_select_index(constants_panel, 30, 20);
    ui::user_click(constants_panel, 20);
    EXPECT_NEAR(value(constants_panel, 16), 1005.46, 0.01);
    ui::user_click(main_panel, 11);
    EXPECT_EQ(shown(), 19);
}

TEST_F(ShellTest, FinishedRunsTheCalculatorExceptFourPole) {
    start();
    static int runs;
    runs = 0;
    CalculatorEntry saved58 = *calculator_entry(58), saved59 = *calculator_entry(59);
    calculator_entry(58)->run = [] { ++runs; };
    calculator_entry(59)->run = [] { ++runs; };
    ui::user_menu(menu_bar, 27);  // part 5 opens at calculator 51
    ui::user_click(part_panel, 11);  // duct modes
    ASSERT_EQ(cur_calculator, 58);
    runs = 0;
    ui::set_value(constants_panel, 16, 340.0f);
    ui::user_click(constants_panel, 22);
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(ambient.c_air, 340.0f);
    ui::user_click(part_panel, 2);  // the four-pole calculator opens unrun
    runs = 0;
    ui::set_value(constants_panel, 16, 331.0f);
    ui::set_value(constants_panel, 15, 1.29f);
    ui::user_click(constants_panel, 22);
    EXPECT_EQ(runs, 0);
    // The values still reach the four-pole header and its panel.
    EXPECT_FLOAT_EQ(transfermat_setup.fp_c, 331.0f);
    EXPECT_FLOAT_EQ(transfermat_setup.fp_rho, 1.29f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 24), 331.0f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 25), 1.29f);
    *calculator_entry(58) = saved58;
    *calculator_entry(59) = saved59;
}

TEST_F(ShellTest, TransferCopiesAmbientIntoTheOpenCalculator) {
    start();
    ui::user_menu(menu_bar, 23);  // part 2, calculator 21
    EXPECT_FLOAT_EQ(value(calculator_panel, 54), 342.9f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 9), 1.206f);
    ui::user_menu(menu_bar, 24);  // part 8, calculator 22
    EXPECT_FLOAT_EQ(value(calculator_panel, 9), 101.325f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 17), 20.0f);
}
