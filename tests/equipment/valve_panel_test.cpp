// Control valves through panel 28.
#include "equipment_fixture.h"

#include <cmath>

namespace {

using ValveTest = EquipmentTest;

// Both plots share one figure slot: after either click exactly one plot is open, and its band flag
// must match the rows it draws, 27 one-third octaves or 9 octaves. A flag left over from the
// previous plot would treat octave rows as one-third octaves.
TEST_F(ValveTest, SecondVariantPlotsItsRowsWithTheirOwnBands) {
    open();
    choose(8);
    ui::user_click(p, 122);  // external power: its 27 one-third octaves
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_EQ(plots()[0].x.size(), 27u);
    // fig_count is a count, so the newest history entry sits at fig_count - 1.
    EXPECT_EQ(figure_history.hist_is_third[figure_history.fig_count - 1], 1);
    ui::user_click(p, 108);  // the reference octaves
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_EQ(plots()[0].x.size(), 9u);
    EXPECT_EQ(figure_history.hist_is_third[figure_history.fig_count - 1], 0);
    EXPECT_EQ(text(140), "SPL @ 1m (dB)\n   Table 10.14");
    ui::AxisState ax;
    ui::get_axis(p, 80, ui::Axis::Y, ax);
    EXPECT_EQ(ax.name, "octave SPL @ 1m (dB)");
}

// Type 7 gives outside levels from the 500 Hz octave upwards, so four of the nine octaves are
// blank and five remain to plot.
TEST_F(ValveTest, SimplifiedValveShowsNoLevelBelowFiveHundredHertzOutside) {
    open();
    choose(7);
    // The NaN check matters as much as the dimming: a dimmed field that still held a number could
    // pass an invalid level on to the plot or the totals.
    for (int c : {34, 35, 39, 38}) {
        EXPECT_TRUE(dimmed(c)) << c;
        EXPECT_TRUE(std::isnan(v(c))) << c;
    }
    EXPECT_FALSE(std::isnan(v(36)));
    ui::user_click(p, 120);
    ASSERT_EQ(plots().size(), 1u);
    ASSERT_EQ(plots()[0].x.size(), 5u);
    // The x values count one-third octave bands from 0 at 25 Hz, so 500 Hz is 13. Octave points on
    // this scale step by three.
    EXPECT_EQ(plots()[0].x[0], 13);
    ui::user_click(p, 123);
    EXPECT_EQ(plots()[0].x.size(), 5u);
    EXPECT_EQ(text(140), "The above values are only valid above 500Hz");
}

// Picking a gas writes its molar mass and ratio of specific heats into the inputs and locks the
// molar mass; index 0 hands that field back to the user.
TEST_F(ValveTest, GasFromTheTableAndTheWarningWhileRebuilding) {
    open();
    choose(6);
    ui::user_select_index(p, 72, 2);  // air
    EXPECT_NEAR(v(97), 0.02897, 1e-6);
    EXPECT_NEAR(v(84), 1.4, 1e-6);
    // mode starts at 1, the opposite of the expected 0, so a read that failed to write it could
    // not pass the check.
    int color = 0, mode = 1;
    ui::get_attr(p, 97, ui::Attr::TextColor, color);
    ui::get_attr(p, 97, ui::Attr::CtrlMode, mode);
    EXPECT_EQ(color, ui::BLUE);
    EXPECT_EQ(mode, 0);
    ui::user_select_index(p, 72, 0);
    ui::get_attr(p, 97, ui::Attr::CtrlMode, mode);
    EXPECT_EQ(mode, 1);
    // exit Mach number 0.3 or more: a warning, except while the panel is being rebuilt
    drv.messages.clear();
    // At a fixed mass flow a lower downstream pressure means thinner gas and a faster outlet,
    // which takes the exit Mach number past the limit.
    ui::user_commit_value(p, 92, 0.2);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    drv.messages.clear();
    // The inputs are still those that warned a moment ago, so only the flag can explain the
    // silence. It is a global and goes back to 0 before the check, or later calculations would
    // stay silent too.
    est_rebuilding = 1;
    calculate();
    est_rebuilding = 0;
    EXPECT_TRUE(drv.messages.empty());
}

// A refused input must give one message and leave the old results and the old figure in place. The
// message texts are compared in full, so a changed wording in the panel needs the same change
// here.
TEST_F(ValveTest, InputsWithoutAValueStopTheRun) {
    open();
    // The control number alone does not name the quantity: 82 is a pipe length for type 6 and a
    // pipe diameter for type 7, so each row pairs it with its type.
    struct Case {
        int type, control;
        double value;
        const char* text;
    } cases[] = {
        {6, 89, 0, "D0 (m) cannot be less than or equal to 0"},
        // pressures, a flow capacity and a flow that used to be replaced by a value of the
        // program's own choice after an "Error", and computed
        {6, 93, 0, "Upstream pressure (MPa) cannot be less than or equal to 0"},
        {6, 92, -1, "Downstream pressure (MPa) cannot be less than or equal to 0"},
        {6, 92, 1.5, "Downstream pressure cannot be equal or greater than upstream pressure"},
        {6, 101, 150, "The Percentage of valve flow capacity (%) must be in the range of 0 to 100"},
        {6, 96, 0, "Mass flow rate cannot be less than or equal to 0"},
        {6, 84, 0, "Ratio of specific heats must be greater than 1"},
        {6, 86, -0.2, "Pipe inside diameter (m) cannot be less than or equal to 0"},
        {6, 81, 0, "Pipe wall thickness (m) cannot be less than or equal to 0"},
        {6, 82, 0, "The length of downstream pipe (m) cannot be less than or equal to 0"},
        {6, 83, 0, "Longitudinal sound speed in steel pipes (m/s) cannot be less than or equal to 0"},
        {6, 84, 0.9, "Ratio of specific heats must be greater than 1"},
        {6, 94, -273, "The downstream temperature must be above -273 deg C"},
        {6, 86, 0.02,
         "The Mach number of the flow in the downstream pipe is 1 or more: the pipe is too small for this flow (no "
         "level outside the pipe can be given)"},
        {20, 89, 0, "D0 (m) cannot be less than or equal to 0"},
        {7, 119, 0, "Mass flow rate (Kg/s) cannot be less than or equal to 0"},
        {7, 103, 0, "Upstream Pressure (MPa) cannot be less than or equal to 0"},
        {7, 100, 1, "Downstream pressure cannot be equal or greater than upstream pressure"},
        {7, 82, 0, "Downstream pipe internal diameter (m) cannot be less than or equal to 0"},
        {23, 83, 0.2, "The downstream pressure must be below the upstream pressure"},
        {23, 97, 0, "Downstream pipe internal diameter (m) cannot be less than or equal to 0"},
        {23, 85, 0.04, "The upstream pressure must be above the vapour pressure of the liquid"},
    };
    for (const Case& c : cases) {
        // Choosing the type again before each row keeps the bad value of one row from reaching the
        // next.
        choose(c.type);
        // The results are read before the bad value goes in. EXPECT_EQ fails on NaN, so the later
        // comparison also shows that the starting run gave real numbers.
        float row1 = v(62), row2 = v(53);
        auto before = plots();
        drv.messages.clear();
        ui::user_commit_value(p, c.control, c.value);
        ASSERT_EQ(drv.messages.size(), 1u) << c.text;
        EXPECT_EQ(drv.messages.back().title, "Unreasonable Input");
        EXPECT_EQ(drv.messages.back().text, c.text);
        EXPECT_EQ(v(62), row1) << c.text;
        EXPECT_EQ(v(53), row2) << c.text;
        ASSERT_EQ(plots().size(), 1u);
        // An equal handle means the figure was left alone; a redraw with the same data would still
        // fail here.
        EXPECT_EQ(plots()[0].handle, before[0].handle) << c.text;
    }
    // a rotary style below the start of its table has no flow coefficient
    choose(6);
    ui::user_select_index(p, 67, 8);
    // Cleared after the style change, so that only the message caused by the new travel is
    // counted.
    drv.messages.clear();
    ui::user_commit_value(p, 101, 10);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text,
              "The flow coefficient Cv of the valve must be greater than 0: the angle of travel is too small for this "
              "valve type");
}

// valve_gas_cal returns the overall internal power level and leaves its nine octave levels in
// noise_oct. The return value must agree with what the panel shows, and the octaves must add up to
// it by energy.
TEST_F(ValveTest, FuelValveGivesTheInternalPowerOfTheValve) {
    open();
    choose(6);
    ui::user_select_index(p, 73, 1);  // without multihole trim, as the fuel valve
    float lwi = v(104);
    float level = valve_gas_cal();
    EXPECT_NEAR(level, lwi, 0.01);
    double s = 0;
    for (int j = 0; j < 9; ++j)
        s += std::pow(10.0, noise_oct[j] / 10);
    EXPECT_NEAR(10 * std::log10(s), level, 1e-3);
    EXPECT_EQ(est_subtype, 0);
    // a valve it cannot compute: NaN and the message
    ui::set_value(p, 84, 1.0f);
    // A ratio of specific heats of exactly 1 is refused because the gas formulas divide by gamma -
    // 1. Clearing here leaves only the message of the call below to be counted.
    drv.messages.clear();
    EXPECT_TRUE(std::isnan(valve_gas_cal()));
    ASSERT_EQ(drv.messages.size(), 1u);
}

// For each valve type the inputs are moved to chosen settings, saved, wiped by a change of type
// and loaded again.
TEST_F(ValveTest, SectionsKeepTheValveRingsAndTheFittingsSwitch) {
    open();
    const int reals[23] = {119, 103, 100, 101, 81, 82, 83, 99, 97, 96, 95, 94,
                           93,  92,  91,  90,  87, 89, 88, 86, 84, 85, 102};
    for (int type : {6, 7, 8, 20, 23}) {
        choose(type);
        if (type != 7) {
            ui::user_select_index(p, 67, 1);
        }
        // For controls 73 to 76 the stored ring value is the index plus one, so index 1 is read
        // back as 2. Rings 66 and 67 give back the index itself.
        if (type == 6 || type == 8 || type == 20) {
            ui::user_select_index(p, 72, 0);
            ui::user_select_index(p, 73, 1);
            ui::user_select_index(p, 76, 1);
            ui::user_select_index(p, 75, 0);
            ui::user_select_index(p, 74, 0);
            ui::user_commit_value(p, 124, 0);
        }
        if (type == 23) {
            ui::user_select_index(p, 66, 1);
            ui::user_select_index(p, 74, 1);
        }
        // The numbers are captured after the rings are set, because a ring can rewrite them, as
        // the gas table does with the molar mass.
        float values[23];
        for (int i = 0; i < 23; ++i)
            values[i] = v(reals[i]);
        std::string name = "v" + std::to_string(type) + ".qex";
        save(name);
        // Leaving the valve type first means the load has to restore the type as well as the
        // values; otherwise ring 78 would pass without being read from the file.
        choose(0);
        ASSERT_EQ(load(name), OPEN_DONE) << type;
        EXPECT_EQ(ring(78), type);
        if (type != 7) {
            EXPECT_EQ(ring(67), 1) << type;
        }
        if (type == 6 || type == 8 || type == 20) {
            EXPECT_EQ(ring(73), 2);
            EXPECT_EQ(ring(76), 2);
            EXPECT_EQ(ring(75), 1);
            EXPECT_EQ(ring(74), 1);
            EXPECT_EQ(ring(124), 0);
        }
        if (type == 23) {
            EXPECT_EQ(ring(66), 1);
            EXPECT_EQ(ring(74), 2);
        }
        for (int i = 0; i < 23; ++i)
            EXPECT_FLOAT_EQ(v(reals[i]), values[i]) << "type " << type << " control " << reals[i];
    }
}

}  // namespace
