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

// One imperial unit in metric units, from the unit definitions (NIST SP 811, Appendix B):
// every row converts both ways with these values, to single precision.
TEST_F(ShellTest, UnitConverterFactorsAreTheDefinedOnes) {
    start();
    int p = converter_panel;
    struct Row {
        const char* unit;
        int metric, imperial;
        double metric_per_imperial;
    } rows[] = {
        {"ft", 45, 35, 0.3048},          {"yd", 43, 33, 0.9144},
        {"in", 44, 31, 25.4},            {"mile", 42, 29, 1.609344},
        {"imp. gallon", 40, 17, 4.54609}, {"imp. pint", 39, 16, 0.56826125},
        {"lb", 41, 26, 0.45359237},      {"oz", 38, 15, 28.349523125},
        {"dyne", 36, 13, 1e-5},          {"lbf", 34, 12, 4.4482216152605},
        {"erg", 37, 14, 1e-7},           {"hp", 32, 11, 745.69987158227},
        {"lbf/ft2", 30, 10, 47.880258980336}, {"atm", 28, 9, 101325},
        {"mile/h", 27, 8, 1.609344},     {"lb/ft3", 25, 7, 16.018463373960},
        {"kcal (IT)", 22, 5, 4.1868},    {"Btu/ft3", 20, 4, 37258.945807831},
        {"Btu/lb", 18, 3, 2326},
    };
    for (auto& r : rows) ui::set_value(p, r.imperial, 1.0f);
    ui::user_click(p, 48);  // imperial to metric
    for (auto& r : rows) EXPECT_NEAR(value(p, r.metric), r.metric_per_imperial, 1e-6 * r.metric_per_imperial) << r.unit;
    for (auto& r : rows) ui::set_value(p, r.metric, 1.0f);
    ui::user_click(p, 47);  // metric to imperial
    for (auto& r : rows)
        EXPECT_NEAR(value(p, r.imperial), 1 / r.metric_per_imperial, 1e-6 / r.metric_per_imperial) << r.unit;
    // The two checks the rounded table failed: a metre is 3.28084 ft, a standard
    // atmosphere exactly 101325 Pa.
    ui::set_value(p, 45, 1.0f);
    ui::set_value(p, 28, 101325.0f);
    ui::user_click(p, 47);
    EXPECT_NEAR(value(p, 35), 3.2808399, 1e-6);
    EXPECT_FLOAT_EQ(value(p, 9), 1.0f);
}

// In double precision, whatever the operation.
TEST_F(ShellTest, FourFunctionCalculator) {
    start();
    int p = converter_panel;
    struct Case {
        double a, b;
        int op;
        double result;
    } cases[] = {
        {123456789, 0, 0, 123456789},           // single precision gave 123456792
        {123456789, 0.000001, 1, 123456788.999999},
        {12345.6789, 1000, 2, 12345678.9},
        {1e-6, 3, 3, 3.333333333333333e-7},     // single precision showed 0.000000
        {7, 2, 3, 3.5},
    };
    for (auto& c : cases) {
        ui::set_value(p, 23, c.a);
        ui::set_value(p, 21, c.b);
        ui::set_value(p, 46, c.op);
        ui::user_click(p, 49);
        double r = 0;
        ui::get_value(p, 19, r);
        EXPECT_NEAR(r, c.result, 1e-15 * std::fabs(c.result)) << c.a << " op " << c.op << " " << c.b;
    }
    ui::set_value(p, 23, 1.0);
    ui::set_value(p, 21, 0.0);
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

// With no number field at the keyboard there is nothing to cut, copy or paste: the
// user is told, and nothing changes.
TEST_F(ShellTest, EditMenuWithoutANumberFieldTellsTheUser) {
    start();
    ui::set_value(constants_panel, 11, 2.5f);
    ui::user_focus(constants_panel, 11);
    ui::user_menu(menu_bar, 41);  // copy 2.5
    ASSERT_TRUE(drv.messages.empty());
    for (auto [panel, control] : {std::pair{result_panel, 13}, {constants_panel, 20}}) {  // a graph, a button
        ui::user_focus(panel, control);
        for (int item : {40, 41, 42}) {
            drv.messages.clear();
            ui::user_menu(menu_bar, item);
            ASSERT_EQ(drv.messages.size(), 1u) << item;
            EXPECT_EQ(drv.messages[0].title, "QEX prompting");
        }
    }
    ui::user_focus(constants_panel, 12);
    ui::user_menu(menu_bar, 42);
    EXPECT_FLOAT_EQ(value(constants_panel, 12), 2.5f);  // the copied number is still there
}

// Enlarge shows the enlarged figure a calculator keeps, or tells that there is none.
TEST_F(ShellTest, EnlargeWithoutAnEnlargedFigureTellsTheUser) {
    start();
    for (int tab : {10, 2}) {  // partitions (its enlarged graph holds no curve), composite (has none)
        ui::user_click(part_panel, tab);
        drv.messages.clear();
        ui::user_click(result_panel, 27);
        ASSERT_EQ(drv.messages.size(), 1u) << tab;
        EXPECT_EQ(drv.messages[0].title, "QEX prompting");
        EXPECT_EQ(drv.messages[0].text, "There is no enlarged figure of this graph.");
    }
    // Once the calculator has drawn its enlarged figure, Enlarge shows it.
    ui::user_click(part_panel, 10);
    ui::plot_xy(zoom_panel, 8, {0, 1}, {10, 20}, ui::PlotStyle::Line, ui::RED);
    drv.messages.clear();
    ui::user_click(result_panel, 27);
    EXPECT_TRUE(drv.messages.empty());
    int shown = 0;
    ui::get_panel_attr(zoom_panel, ui::PanelAttr::Visible, shown);
    EXPECT_EQ(shown, 1);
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

// A desktop without a program for PDF files: its opener ends with status 3 ("no method
// available"). One File Warning names the document, so the user can open it by hand.
TEST_F(ShellTest, HelpDocumentWithAFailingOpenerIsReportedWithItsPath) {
    start();
    std::filesystem::path opener = dir / "no_method.sh";
    std::ofstream(opener) << "#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    help_viewer = opener.string();
    for (auto [item, name] : {std::pair{47, "QEX_manual.pdf"}, {48, "QEX_release_notes.pdf"}}) {
        std::ofstream(dir / "help" / name) << "%PDF";
        drv.messages.clear();
        ui::user_menu(menu_bar, item);
        ASSERT_EQ(drv.messages.size(), 1u) << name;
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        EXPECT_NE(drv.messages[0].text.find((dir / "help" / name).string()), std::string::npos)
            << drv.messages[0].text;
    }
    // An opener that works says nothing.
    help_viewer = "true";
    drv.messages.clear();
    ui::user_menu(menu_bar, 47);
    EXPECT_TRUE(drv.messages.empty());
    help_viewer = "xdg-open";
}

TEST_F(ShellTest, AboutWinfontAndRevisionHistory) {
    start();
    // The display advice speaks of this desktop's settings, not of Windows'.
    std::string advice;
    ui::get_value(info_panel, 3, advice);
    ui::hide_panel(info_panel);
    ui::user_menu(menu_bar, 49);
    std::string again;
    ui::get_value(info_panel, 3, again);
    EXPECT_EQ(again, advice);
    EXPECT_NE(advice.find("display scaling"), std::string::npos);
    EXPECT_NE(advice.find("font size"), std::string::npos);
    EXPECT_EQ(advice.find("Windows"), std::string::npos);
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
