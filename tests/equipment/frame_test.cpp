// The frame of calculator 71 driven through panel 28: dispatch, rows, history, checks.
#include "equipment_fixture.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr int kRadio[6] = {123, 122, 121, 120, 108, 98};

TEST_F(EquipmentTest, OpensOnTheFanWithItsDefaultsComputed) {
    open();
    std::string title;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Title, title);
    EXPECT_NE(title.find("Sound Power and SPL Estimation - "), std::string::npos);
    EXPECT_EQ(ring(78), 0);
    EXPECT_EQ(label(67), "Fan Type");
    EXPECT_NEAR(v(118), 750, 1e-3);     // 1500 rpm x 30 blades / 60
    EXPECT_NEAR(v(62), 45.898, 2e-3);   // internal power at 31.5 Hz (see the core tests)
    EXPECT_NEAR(v(105), 51.043, 2e-3);  // its overall level
    EXPECT_NEAR(v(113), 49.616, 2e-3);  // radiated power overall
    EXPECT_EQ(text(137), "Internal PWL (dB)");
    auto pl = plots();
    ASSERT_EQ(pl.size(), 1u);
    ASSERT_EQ(pl[0].x.size(), 9u);
    EXPECT_EQ(pl[0].x[0], 1);
    EXPECT_EQ(pl[0].x[8], 25);
    EXPECT_NEAR(pl[0].y[0], 45.898, 2e-3);
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_EQ(figure_history.hist_is_third[0], 0);
}

TEST_F(EquipmentTest, OverlapOffReplacesTheCurveAndKeepsTheCount) {
    open();
    for (int i = 0; i < 3; ++i)
        calculate();
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_EQ(plots().size(), 1u);
    // the second row chosen: its values are plotted in place of the first
    ui::user_click(p, 122);
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_NEAR(plots()[0].y[8], v(49), 1e-4);
    EXPECT_EQ(figure_history.fig_count, 1);
}

TEST_F(EquipmentTest, FiftiethCurveWarnsAndNoFiftyFirstIsKept) {
    open();
    ui::user_commit_value(p, 10, 1);  // overlap on
    for (int i = 0; i < 48; ++i)
        calculate();
    EXPECT_EQ(figure_history.fig_count, 49);
    EXPECT_TRUE(drv.messages.empty());
    calculate();
    EXPECT_EQ(figure_history.fig_count, 50);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Error");
    EXPECT_EQ(drv.messages[0].text, "Too Many figures, please clear and then continue");
    EXPECT_EQ(plots().size(), 50u);
    // a further run shows its results and the message, but draws and keeps nothing
    ui::user_commit_value(p, 119, 3000);
    EXPECT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(figure_history.fig_count, 50);
    EXPECT_EQ(plots().size(), 50u);
    EXPECT_NEAR(v(118), 1500, 1e-3);
    // Clear empties the graph and the history
    ui::user_click(p, 160);
    EXPECT_EQ(plots().size(), 0u);
    EXPECT_EQ(figure_history.fig_count, 0);
    calculate();
    EXPECT_EQ(plots().size(), 1u);
}

TEST_F(EquipmentTest, ChoosingARowAndChangingTheType) {
    open();
    EXPECT_EQ(spl_draw_which(), 1);
    ui::user_click(p, 122);
    EXPECT_EQ(spl_draw_which(), 2);
    EXPECT_EQ(ring(123), 0);
    // none on counts as row 1; of two on, the later one in the order of the rows wins
    for (int r : kRadio)
        ui::set_value(p, r, 0);
    EXPECT_EQ(spl_draw_which(), 1);
    ui::set_value(p, 121, 1);
    ui::set_value(p, 108, 1);
    EXPECT_EQ(spl_draw_which(), 5);
    ui::set_value(p, 108, 0);
    ui::set_value(p, 121, 0);
    ui::user_click(p, 122);
    choose(4);
    EXPECT_EQ(spl_draw_which(), 1);
    EXPECT_EQ(ring(123), 1);
    EXPECT_EQ(label(67), "Pump type");
}

TEST_F(EquipmentTest, NothingOfThePreviousTypeStaysVisible) {
    // without the jet type's program its runs end at once (with a message)
    std::filesystem::remove_all(dir / "functions");
    open();
    std::set<int> fresh[24];
    for (int u = 0; u < 24; ++u) {
        choose(0);
        choose(u);
        fresh[u] = visible_controls();
    }
    for (int t = 0; t < 24; ++t)
        for (int u = 0; u < 24; ++u) {
            choose(t);
            choose(u);
            EXPECT_EQ(visible_controls(), fresh[u]) << "type " << u << " after type " << t;
        }
}

TEST_F(EquipmentTest, ZeroOrNegativeInputsStopTheRunWithTheirCaption) {
    open();
    struct Case {
        int type, control;
        const char* text;
    } cases[] = {
        {0, 119, "Fan rotational speed (rpm) cannot be less than or equal to 0"},
        {0, 103, "Number of blades on fan cannot be less than or equal to 0"},
        {0, 100, "Volume flow rate (m3/s) cannot be less than or equal to 0"},
        {0, 101, "Pressure difference between inlet and outlet (Pa) cannot be less than or equal to 0"},
        {3, 119, "Fan power (kW) cannot be less than or equal to 0"},
        {4, 119, "Drive motor power (kW) cannot be less than or equal to 0"},
    };
    for (const Case& c : cases) {
        choose(c.type);
        float row1 = v(62);
        int count = figure_history.fig_count;
        auto before = plots();
        drv.messages.clear();
        ui::user_commit_value(p, c.control, 0);
        ASSERT_EQ(drv.messages.size(), 1u) << c.text;
        EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
        EXPECT_EQ(drv.messages[0].text, c.text);
        EXPECT_EQ(v(62), row1);
        EXPECT_EQ(figure_history.fig_count, count);
        ASSERT_EQ(plots().size(), before.size());
        EXPECT_EQ(plots()[0].handle, before[0].handle);
    }
}

TEST_F(EquipmentTest, AirCompressorChecksOnlyWhatItsKindUses) {
    open();
    choose(1);
    EXPECT_EQ(ring(66), 0);
    ui::user_select_index(p, 67, 1);  // centrifugal: power and tip speed
    EXPECT_TRUE(visible(100));
    EXPECT_FALSE(visible(81));
    EXPECT_NEAR(v(118), 410, 1e-3);
    EXPECT_NEAR(v(113), 94, 1e-3);
    drv.messages.clear();
    ui::user_commit_value(p, 100, -5);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Impeller tip speed (m/s) cannot be less than or equal to 0");
    ui::user_commit_value(p, 100, 100);
    // rotary: the count is the number of blades; its zero is refused
    ui::user_select_index(p, 67, 2);
    EXPECT_EQ(label(81), "Number of blades");
    EXPECT_FALSE(visible(100));
    drv.messages.clear();
    ui::user_commit_value(p, 81, 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Number of blades cannot be less than or equal to 0");
    // the small compressor uses none of them
    ui::user_select_index(p, 67, 0);
    EXPECT_TRUE(dimmed(118));
    EXPECT_EQ(label(113), "Overall SPL @ 1m (dB)");
    // a method the new kind does not offer falls back to its first
    ui::user_select_index(p, 67, 1);
    ui::user_select_index(p, 66, 3);
    EXPECT_EQ(ring(66), 3);
    ui::user_select_index(p, 67, 4);
    EXPECT_EQ(ring(66), 0);
}

TEST_F(EquipmentTest, TowerRowThreeWithACloseInKindPlotsRowOne) {
    open();
    choose(3);
    EXPECT_TRUE(visible(121));
    ui::user_click(p, 121);  // the directivity of the propeller tower
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_EQ(plots()[0].y[3], 6);  // blow-through front DIm at 250 Hz
    ui::user_select_index(p, 67, 5);  // close-in levels: no third row
    EXPECT_FALSE(visible(121));
    EXPECT_EQ(spl_draw_which(), 1);
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_EQ(plots()[0].y[1], 100);  // axial intake at 63 Hz
    EXPECT_EQ(text(137), "In. SPL (dB)");
}

TEST_F(EquipmentTest, ConstantsButtonShowsTheAssumedAir) {
    open();
    ui::user_click(p, 165);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Constants");
    EXPECT_EQ(drv.messages[0].text.substr(0, 30), "For all calculations in this m");
    choose(5);
    drv.messages.clear();
    ui::user_click(p, 165);
    EXPECT_TRUE(drv.messages.empty());
    int shown = 0;
    ui::get_panel_attr(constants_panel, ui::PanelAttr::Visible, shown);
    EXPECT_EQ(shown, 1);
}

TEST_F(EquipmentTest, CursorReadsTheBandOfTheCurveShown) {
    open();
    ui::user_commit_value(p, 25, 1);
    ui::user_move_cursor(p, 80, 1, 16, 38);  // the 1 kHz point of the fan's internal power
    EXPECT_NEAR(v(4), 1000, 1e-3);
    EXPECT_NEAR(v(3), v(61), 1e-3);
}

}  // namespace
