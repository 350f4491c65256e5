// Pipe flow, pipe elements and furnaces through panel 28.
#include "equipment_fixture.h"

#include <cmath>

namespace {

// Adds a visibility query for whole panels, because the material list opens as a panel of its own
// beside the equipment panel p.
class PipesTest : public EquipmentTest {
  protected:
    bool panel_visible(int panel) {
        // Starting from 0 makes a panel count as hidden unless the query reports exactly 1. This
        // local hides the fixture's v() inside the method.
        int v = 0;
        ui::get_panel_attr(panel, ui::PanelAttr::Visible, v);
        return v == 1;
    }
};

// Follows one input across the limit and back. The outlet term is undefined from a pressure ratio
// of about 4.27: the default 1/0.72 = 1.39 lies below it, 1/0.2 = 5 above.
TEST_F(PipesTest, GasPipeWithoutALevelOutsideAtHighPressureRatios) {
    open();
    choose(9);
    EXPECT_NEAR(v(104), 119.74, 0.005);
    ui::user_click(p, 122);
    EXPECT_EQ(plots()[0].x.size(), 9u);  // radiated power: an octave curve
    ui::user_click(p, 121);
    EXPECT_EQ(plots()[0].x.size(), 27u);
    // Row 4 has to be the displayed curve before the pressure changes, otherwise the fallback to
    // row 1 further down would prove nothing.
    ui::user_click(p, 120);
    drv.messages.clear();
    ui::user_commit_value(p, 103, 0.2);  // P1/P2 = 5
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    EXPECT_TRUE(std::isnan(v(107)));
    EXPECT_TRUE(dimmed(107));
    for (int c : {34, 35, 39, 38, 36, 33, 32, 31, 17}) {
        EXPECT_TRUE(std::isnan(v(c))) << c;
        EXPECT_TRUE(dimmed(c)) << c;
    }
    // no row-4 curve: row 1 is shown instead
    EXPECT_EQ(spl_draw_which(), 1);
    EXPECT_FALSE(std::isnan(v(62)));
    drv.messages.clear();
    // Returning to a valid ratio must bring back the number and undo the dimming without any other
    // action.
    ui::user_commit_value(p, 103, 0.72);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FALSE(dimmed(107));
    EXPECT_NEAR(v(107), 88.76, 0.01);
}

TEST_F(PipesTest, PipeElementLimitsItsBandsAndOpensTheMaterialListOnce) {
    open();
    choose(21);
    EXPECT_NEAR(v(62), 83.94, 0.005);
    // The element's default upper limit is 7965.5 Hz, just under the 8 kHz centre. The last band
    // therefore shows a dimmed 0, and the curve has 8 points instead of 9.
    EXPECT_TRUE(dimmed(58));
    EXPECT_EQ(v(58), 0);
    EXPECT_FALSE(dimmed(59));
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_EQ(plots()[0].x.size(), 8u);
    // Hidden first, so that finding it visible afterwards can only come from the ring selection.
    ui::hide_panel(material_panel);
    ui::user_select_index(p, 67, 1);
    EXPECT_TRUE(panel_visible(material_panel));
    EXPECT_EQ(list_caller, 21);
    ui::hide_panel(material_panel);
    // Recalculating with the ring unchanged must not reopen the list, or it would pop up after
    // every edit.
    calculate();
    EXPECT_FALSE(panel_visible(material_panel));
    ui::user_select_index(p, 67, 1);  // the kind ring again raises the flag
    EXPECT_TRUE(panel_visible(material_panel));
    ui::hide_panel(material_panel);
    // a wall this slow leaves no valid band: an empty curve
    ui::user_select_index(p, 67, 0);
    ui::hide_panel(material_panel);
    // The ring frequency is proportional to the wall speed: 8384.7 x 5 / 5400 is about 7.8 Hz, far
    // below the 31.5 Hz band.
    ui::user_commit_value(p, 119, 5);
    EXPECT_TRUE(dimmed(62));
    EXPECT_EQ(plots()[0].x.size(), 0u);
}

TEST_F(PipesTest, FurnaceSourcesWithoutPowerShowNoNumber) {
    open();
    choose(13);
    EXPECT_NEAR(v(118), 107.11, 0.005);
    // A source that does not apply shows a dimmed 0, while one that applies but has no power shows
    // NaN. The two states must stay distinct.
    EXPECT_EQ(v(117), 0);  // oil burner
    EXPECT_TRUE(dimmed(117));
    ui::user_select_index(p, 67, 1);
    EXPECT_NEAR(v(117), 117.80, 0.005);
    // Jet 117.80, air 107.11 and combustion 81.26 dB add as energies, so the jet nearly sets the
    // total. Silencing the sources in turn leaves 107.12 dB, then combustion alone.
    EXPECT_NEAR(v(112), 118.15, 0.005);
    ui::user_commit_value(p, 103, 0);  // a still fuel jet
    EXPECT_TRUE(std::isnan(v(117)));
    EXPECT_TRUE(std::isnan(v(62)));
    EXPECT_NEAR(v(112), 107.12, 0.005);  // air and combustion only
    ui::user_commit_value(p, 96, 0);     // no air flow either
    EXPECT_TRUE(std::isnan(v(118)));
    EXPECT_NEAR(v(112), 81.26, 0.005);
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(PipesTest, FurnaceWithFuelValve) {
    open();
    choose(18);
    EXPECT_NEAR(v(117), 125.34, 0.005);  // the valve's LwI at type 6's default inputs
    EXPECT_NEAR(v(112), 125.405, 0.002);  // 10 lg(10^12.534 + 10^10.711 + 10^8.126)
    EXPECT_NEAR(v(118), 107.11, 0.005);
    float row1 = v(62);
    drv.messages.clear();
    // The limit itself is refused, and the run stops before row 1 is rewritten.
    ui::user_commit_value(p, 84, 1);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Ratio of specific heats must be greater than 1");
    EXPECT_EQ(v(62), row1);
}

// Each case commits one value at or beyond its limit and expects the message to use that type's
// own label, with the earlier results left on screen.
TEST_F(PipesTest, InputsWithoutAResultStopTheRun) {
    open();
    struct Case {
        int type, control;
        double value;
        const char* text;
    } cases[] = {
        {9, 81, 0, "Pipe inside diameter (m) cannot be less than or equal to 0"},
        {9, 99, 0, "External static pressure (MPa) cannot be less than or equal to 0"},
        {9, 96, -300, "Inside fluid temperature (Degrees Celsius) must be above -273 degrees C"},
        {19, 100, 0, "Flow speed (m/s) cannot be less than or equal to 0"},
        {19, 83, -1, "Longitudinal sound speed in pipe material (m/s) cannot be less than or equal to 0"},
        {22, 95, -273, "Upstream temperature (C) must be above -273 degrees C"},
        {22, 83, 0, "The length of downstream pipe radiating sound (m) cannot be less than or equal to 0"},
        {21, 81, 0, "Dynamic pressure loss factor K cannot be less than or equal to 0"},
        {13, 95, 0, "Smallest dimension of air opening (m) cannot be less than or equal to 0"},
        {18, 82, 0, "D_min of air opening (m) cannot be less than or equal to 0"},
    };
    for (const Case& c : cases) {
        choose(c.type);
        float row1 = v(62);
        auto before = plots();
        drv.messages.clear();
        ui::user_commit_value(p, c.control, c.value);
        ASSERT_FALSE(drv.messages.empty()) << c.text;
        // Just the last message is compared, so a commit that raises several still passes.
        EXPECT_EQ(drv.messages.back().text, c.text);
        // NaN never equals itself, so a row that was NaN before and after has to be accepted
        // separately as unchanged.
        EXPECT_TRUE(v(62) == row1 || (std::isnan(v(62)) && std::isnan(row1))) << c.text;
        ASSERT_EQ(plots().size(), 1u);
        // An unchanged handle shows that the old curve was kept, not replaced by a new one with
        // the same values.
        EXPECT_EQ(plots()[0].handle, before[0].handle) << c.text;
    }
}

TEST_F(PipesTest, GasBurnerTemperaturesAreAboveAbsoluteZero) {
    open();
    choose(13);
    ui::user_select_index(p, 67, 1);  // gas burner: the two temperatures apply
    struct Case {
        int control;
        double value;
        const char* text;
    } cases[] = {
        {100, -300, "Fuel jet temperature (Degrees Celsius) must be above -273 degrees C"},
        {101, -273, "Ambient temperature (Degrees Celsius) must be above -273 degrees C"},
    };
    for (const Case& c : cases) {
        // A valid 20 degrees gives each case a computed baseline. Committing it again at the end
        // keeps one case's bad value from reaching the next.
        ui::user_commit_value(p, c.control, 20);
        float row1 = v(62);
        drv.messages.clear();
        ui::user_commit_value(p, c.control, c.value);
        ASSERT_EQ(drv.messages.size(), 1u) << c.text;
        EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
        EXPECT_EQ(drv.messages[0].text, c.text);
        EXPECT_TRUE(v(62) == row1 || (std::isnan(v(62)) && std::isnan(row1))) << c.text;
        ui::user_commit_value(p, c.control, 20);
    }
}

TEST_F(PipesTest, ReferenceSpectrumTypeReadsTheGasListAndTheTemperature) {
    open();
    choose(19);
    EXPECT_EQ(ring(67), 2);
    EXPECT_EQ(est_subtype, 0);
    ui::user_select_index(p, 67, 1);
    EXPECT_EQ(est_subtype, 1);
    ui::user_select_index(p, 72, 2);  // air
    EXPECT_NEAR(v(97), 0.02897, 1e-6);
    EXPECT_NEAR(v(96), 1.4, 1e-6);
    // Starts at 1 so that the expected 0 must have been read from the control.
    int mode = 1;
    ui::get_attr(p, 96, ui::Attr::CtrlMode, mode);
    EXPECT_EQ(mode, 0);
    ui::user_select_index(p, 72, 0);
    ui::user_commit_value(p, 97, 0.0198);
    ui::user_commit_value(p, 96, 1.22);
    ui::user_select_index(p, 67, 0);
    // Baseline with the gas given by its density. Molar mass and heat ratio stay as typed, so the
    // comparison below differs only in how the density is obtained.
    float by_density = v(104);
    // the same gas given by its temperature: T1 = P1 M / (8.314 rho1) = 449.3 K = 176.3 C
    ui::user_select_index(p, 75, 1);
    ui::user_commit_value(p, 95, 1e6 * 0.0198 / (8.314 * 5.3) - 273);
    EXPECT_NEAR(v(104), by_density, 0.01);
}

TEST_F(PipesTest, SectionsOfThePipeAndFurnaceTypesRoundTrip) {
    open();
    const int reals[23] = {119, 103, 100, 101, 81, 82, 83, 99, 97, 96, 95, 94,
                           93,  92,  91,  90,  87, 89, 88, 86, 84, 85, 102};
    for (int type : {9, 13, 18, 19, 21, 22}) {
        choose(type);
        // Type 21 stays at index 0 because index 1 would open the material list.
        ui::user_select_index(p, 67, type == 21 ? 0 : 1);
        float values[23];
        for (int i = 0; i < 23; ++i)
            values[i] = v(reals[i]);
        int kind = ring(67);
        std::string name = "p" + std::to_string(type) + ".qex";
        save(name);
        // Moving to another type first means the values compared below must come from the loaded
        // file, not from fields left untouched.
        choose(0);
        ASSERT_EQ(load(name), OPEN_DONE) << type;
        EXPECT_EQ(ring(78), type);
        EXPECT_EQ(ring(67), kind) << type;
        for (int i = 0; i < 23; ++i) {
            // NaN cannot pass an equality check, so a control that held no number before saving is
            // not compared.
            if (std::isnan(values[i]))
                continue;
            EXPECT_FLOAT_EQ(v(reals[i]), values[i]) << "type " << type << " control " << reals[i];
        }
    }
}

}  // namespace
