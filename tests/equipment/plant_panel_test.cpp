// Types 10 to 17 (but the furnace) through panel 28; the turbine exhaust's exchange with
// functions/rotorburn.
#include "equipment_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// 74 numbers as the program writes them: overall 125 and 120 dB, then value i = 60 + i/2.
std::string burn_output(int count = 74) {
    std::string s;
    char buf[32];
    for (int i = 0; i < count; ++i) {
        // The first two values are the overall levels. The rest climb from 60 in steps of 0.5, so
        // a reader that is off by one position shows up as a 0.5 dB error.
        double v = i == 0 ? 125 : i == 1 ? 120 : 60 + 0.5 * (i - 2);
        std::snprintf(buf, sizeof buf, i < 2 ? "%14.6E" : "%12.4E", v);
        s += buf;
        // The breaks give rows of 2, 9, 9, 27 and 27 values: the overall levels, the octaves, the
        // A-weighted octaves, then two one-third octave rows, 74 values together.
        if (i == 1 || i == 10 || i == 19 || i == 46)
            s += '\n';
    }
    return s + "\n";
}

// Drives the plant panel with a script in place of the external program. A test that needs known
// results calls stand_in() before baumann_coney(), because selecting that exhaust method already
// starts the program.
class PlantTest : public EquipmentTest {
  protected:
    void stand_in(const std::string& output) {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the script copies it.
        std::ofstream(dir / "fixture.out") << output;
        fake_program("rotorburn", "echo run >> runs.log\ncp fixture.out rotorburn.OUT");
    }
    // Counts program starts, since the stand_in() script appends one line to runs.log each time.
    // Without a log the first getline fails and the count is 0.
    int runs() {
        std::ifstream f(dir / "runs.log");
        int n = 0;
        std::string line;
        while (std::getline(f, line))
            ++n;
        return n;
    }
    void baumann_coney() {
        choose(11);
        ui::user_select_index(p, 67, 3);  // the fourth item carries the value 5
        // ring() yields the item's value, not its position in the list. A failed ASSERT leaves
        // just this helper, and the calling test carries on.
        ASSERT_EQ(ring(67), 5);
    }
};

TEST_F(PlantTest, ExhaustAfterBaumannAndConeyRunsTheProgram) {
    open();
    baumann_coney();
    // The input file is compared as text: nine numbers in fixed order and format, with a tab after
    // the last one as well. Reordering or reformatting them breaks what the program is given.
    EXPECT_EQ(read_file(dir / "rotorburn.INP"),
              "100.000000\t1.200000e+06\t1.200000e+05\t200.000000\t0.250000\t800.000000\t400.000000\t"
              "1.400000\t0.029000\t\n");
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(label(119), "Combustor mass flow rate (kg/s)");
    EXPECT_TRUE(visible(103));
    EXPECT_FALSE(visible(70));
    EXPECT_FALSE(visible(112));
    // the overall A-weighted level is the sum of the A-weighted octave row
    double e = 0;
    // The controls are listed from the lowest band upwards, and their ids do not follow band
    // order. Levels add as energies, so each becomes 10^(L/10) before summing and the total goes
    // back through 10 lg.
    for (int c : {53, 54, 57, 56, 55, 52, 51, 50, 49})
        e += std::pow(10.0, v(c) / 10);
    EXPECT_NEAR(10 * std::log10(e), v(113), 0.2);
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_EQ(plots()[0].x.size(), 27u);
}

TEST_F(PlantTest, ResultFileLandsInFieldsRowsAndCurves) {
    open();
    stand_in(burn_output());
    baumann_coney();
    EXPECT_FLOAT_EQ(v(118), 125);
    EXPECT_FLOAT_EQ(v(113), 120);
    EXPECT_FLOAT_EQ(v(62), 60);    // octaves
    EXPECT_FLOAT_EQ(v(53), 64.5f);  // A-weighted octaves: values 11 to 19
    EXPECT_FLOAT_EQ(v(49), 68.5f);
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_FLOAT_EQ(plots()[0].y[0], 69);  // the one-third octaves follow the 18 octave values
    // Button 122 switches the plot to the last row of the file. Its final point is value 73
    // counted from 0, which is 60 + 0.5 x 71 = 95.5.
    ui::user_click(p, 122);
    EXPECT_FLOAT_EQ(plots()[0].y[26], 60 + 0.5f * 71);
    EXPECT_EQ(figure_history.hist_is_third[figure_history.fig_count - 1], 1);
}

TEST_F(PlantTest, FailedRunsKeepThePanel) {
    open();
    stand_in(burn_output());
    baumann_coney();
    int count = figure_history.fig_count;
    // The first script reports success but writes nothing. The second cuts the file at 300 bytes:
    // the first three rows take 29 + 109 + 109 = 247, so 53 bytes of the fourth row remain, four
    // whole values and a fragment. Both must count as failures although the shell reports no
    // error.
    for (const char* script : {"exit 0", "head -c 300 fixture.out > rotorburn.OUT"}) {
        fake_program("rotorburn", script);
        // A complete result is already lying there when the run starts. The expected message shows
        // that this leftover is not taken for the new run's output.
        std::ofstream(dir / "rotorburn.OUT") << burn_output();  // an earlier run's file
        ui::set_value(p, 119, 50.0f);
        drv.messages.clear();
        calculate();
        ASSERT_EQ(drv.messages.size(), 1u) << script;
        EXPECT_NE(drv.messages[0].text.find("rotorburn.OUT"), std::string::npos);
        EXPECT_FLOAT_EQ(v(118), 125);
        EXPECT_FLOAT_EQ(v(62), 60);
        EXPECT_EQ(figure_history.fig_count, count);
    }
    // With the directory gone the program cannot be started at all. This path also prints a line
    // to standard output, and the earlier results still stay on the panel.
    fs::remove_all(dir / "functions");
    drv.messages.clear();
    drv.stdout_log.clear();
    calculate();
    EXPECT_EQ(drv.stdout_log, "Error in calling the exe file\n");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_FLOAT_EQ(v(118), 125);
}

TEST_F(PlantTest, TurbineKindsShowWhatTheyUse) {
    open();
    choose(11);
    // 5 lg 100 + 120 = 130 dB. Without an enclosure the panel shows the formula; with one, as two
    // lines below, it shows the band sum of 128.03 dB.
    EXPECT_NEAR(v(118), 130, 1e-3);  // casing, 100 MW
    EXPECT_TRUE(visible(70));
    ui::user_select_index(p, 70, 2);
    EXPECT_NEAR(v(118), 128.03, 0.005);
    // Position 5 carries the value 4, so code that handles this ring has to use the value and not
    // the index.
    ui::user_select_index(p, 67, 5);  // wind turbines
    EXPECT_EQ(ring(67), 4);
    EXPECT_TRUE(visible(112));
    EXPECT_TRUE(visible(69));  // 100 MW: above 2 MW
    // Exactly 2 MW still belongs to the small machines, so ring 69 disappears. The level is then
    // 8.8 lg 2000 + 74.9 = 103.95 dBA.
    ui::user_commit_value(p, 119, 2);
    EXPECT_FALSE(visible(69));
    EXPECT_NEAR(v(113), 103.95, 0.005);
    EXPECT_NEAR(v(112), 93.60, 0.005);
    ui::user_commit_value(p, 119, 3);
    // Item 2 selects the maximum, which lies about 1.7 dB above the average of 105.50 dBA.
    ui::user_select_index(p, 69, 2);
    EXPECT_NEAR(v(113), 107.24, 0.01);
}

TEST_F(PlantTest, EngineRebuildsItsControlsWhenTheKindChanges) {
    open();
    choose(12);
    EXPECT_TRUE(visible(103));
    EXPECT_EQ(label(77), "Muffler");
    EXPECT_NEAR(v(118), 123.17, 0.005);
    EXPECT_NEAR(v(113), 123.17, 0.005);  // the lowered bands sum to it
    ui::user_select_index(p, 77, 3);
    // The length enters as -L/1.2: 10 lg 10 + 120 - 6 - 2.4/1.2 = 122.0 dB. The muffler choice
    // does not change this formula level.
    ui::user_commit_value(p, 103, 2.4);
    EXPECT_EQ(ring(77), 3);  // a run keeps the user's choices
    EXPECT_NEAR(v(118), 122.0, 0.005);
    // The same control numbers serve different inputs per kind: 77 turns from the muffler into the
    // engine speed, and the length field is hidden.
    ui::user_select_index(p, 67, 2);  // casing with roots blower
    EXPECT_FALSE(visible(103));
    EXPECT_EQ(label(77), "Engine speed");
    for (int c : {68, 69, 70})
        EXPECT_TRUE(visible(c)) << c;
    // under 600 rpm -5, unducted inlet +3: 10 lg 10 + 93 - 2 dB
    EXPECT_NEAR(v(118), 101, 1e-3);
    ui::user_select_index(p, 77, 2);
    ui::user_select_index(p, 68, 2);
    ui::user_select_index(p, 70, 1);
    EXPECT_NEAR(v(118), 100, 1e-3);  // 103 + 0 - 3 + 0
    // Changing the kind refills the rings, which drops the selections made above. Code that
    // restores a saved engine must therefore set the kind before the other rings.
    ui::user_select_index(p, 67, 3);  // refilled: back to the first items
    for (int c : {77, 68, 69, 70})
        EXPECT_EQ(ring(c), 0) << c;
    EXPECT_NEAR(v(118), 101, 1e-3);
}

TEST_F(PlantTest, TransformerRatingsAndSurface) {
    open();
    choose(16);
    EXPECT_NEAR(v(113), 98.64, 0.005);  // Lw 87.6 dB outdoors
    ui::user_select_index(p, 66, 1);
    // The surface now comes from the dimensions: 1.5 x 3 x (2 x 4 + 2 x 2 + 11.2) = 104.4 m2 for
    // height 3, length 4 and width 2. The blue text marks the changed state of the field.
    EXPECT_NEAR(v(103), 104.4, 1e-3);
    int color = 0;
    ui::get_attr(p, 103, ui::Attr::TextColor, color);
    EXPECT_EQ(color, ui::BLUE);
    EXPECT_FALSE(dimmed(100));
    ui::user_select_index(p, 72, 2);  // oil filled, no fan
    EXPECT_TRUE(visible(76));
    EXPECT_FALSE(visible(75));
    EXPECT_NEAR(v(97), 57, 1e-4);
    ui::user_select_index(p, 76, 14);
    // a rating of 20000 kVA or less is no transformer of this class: refused, the field
    // keeps what was typed (it was replaced by 22000 kVA and computed)
    double rating = v(97);
    ui::user_commit_value(p, 95, 15000);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "This input should have a value larger than 20000 KVA");
    EXPECT_NEAR(v(95), 15000, 1e-3);
    EXPECT_EQ(v(97), rating);
    drv.messages.clear();
    ui::user_commit_value(p, 95, 22000);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_NEAR(v(97), 12 * std::log10(22.0) + 55, 0.01);
    // A zero height is refused with a single message, and the surface computed earlier stays in
    // its field.
    ui::user_commit_value(p, 81, 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Transformer dimensions - height (H), (m) cannot be less than or equal to 0");
    EXPECT_NEAR(v(103), 104.4, 1e-3);
}

TEST_F(PlantTest, MotorCaptionsFollowTheKind) {
    open();
    choose(14);
    EXPECT_EQ(label(113), "Overall SPL @ 1m (dB)");
    // 10 lg 100 + 28 + 15 lg 1500 = 95.64 dB plus 10 lg(rho c / 400) of the ambient air
    EXPECT_NEAR(v(113), 95.64 + 10 * std::log10(ambient.rho_c / 400), 0.005);
    EXPECT_FALSE(visible(118));
    ui::user_select_index(p, 67, 2);
    EXPECT_EQ(label(113), "Overall PWL (dB)");
    EXPECT_EQ(text(137), "PWL (dB)");
    EXPECT_NEAR(v(113), 103.22, 0.005);  // 100 kW: -3 dB
    // the speed is not used by large motors
    ui::user_commit_value(p, 103, 0);
    EXPECT_TRUE(drv.messages.empty());
    // The zero speed was accepted while a large motor was selected and is still in the field.
    // Going back to a small motor recomputes with it, so the check reports it now.
    ui::user_select_index(p, 67, 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Motor speed (RPM) cannot be less than or equal to 0");
}

// Each case enters -1 and expects one message, unchanged levels and the same plot handle, which
// shows that the check stops the calculation before the curve is redrawn.
TEST_F(PlantTest, ZeroPowerOrSpeedStopsEveryType) {
    open();
    struct Case {
        int type, control;
        const char* text;
    } cases[] = {
        {10, 119, "Power (MW) cannot be less than or equal to 0"},
        {11, 119, "Power (MW) cannot be less than or equal to 0"},
        {12, 119, "Engine Power (kW) cannot be less than or equal to 0"},
        {14, 119, "Motor power (kW) cannot be less than or equal to 0"},
        {15, 119, "Generator power (MW) cannot be less than or equal to 0"},
        {15, 103, "Speed (RPM) cannot be less than or equal to 0"},
        {16, 103, "Measurement surface area (m2) for NEMA rating cannot be less than or equal to 0"},
        {17, 119, "Power (kW) cannot be less than or equal to 0"},
        {17, 103, "Speed of slowest shaft (RPM) cannot be less than or equal to 0"},
    };
    for (const Case& c : cases) {
        choose(c.type);
        float row1 = v(62), shown = v(113);
        auto before = plots();
        // Choosing a type computes as well, so messages from that step are dropped before the bad
        // value is entered.
        drv.messages.clear();
        ui::user_commit_value(p, c.control, -1);
        ASSERT_EQ(drv.messages.size(), 1u) << c.text;
        EXPECT_EQ(drv.messages[0].text, c.text);
        EXPECT_EQ(v(62), row1);
        EXPECT_EQ(v(113), shown);
        ASSERT_EQ(plots().size(), 1u);
        EXPECT_EQ(plots()[0].handle, before[0].handle);
    }
}

TEST_F(PlantTest, ExhaustProjectReopensAndRunsTheProgramOnceMore) {
    open();
    stand_in(burn_output());
    baumann_coney();
    // set_value() stores 750 without a user commit. The value can reach the program's input file
    // later through the saved project, which the search for it between two tabs confirms.
    ui::set_value(p, 82, 750.0f);
    save("burn.qex");
    int before = runs();
    // Leaving the type first means that what is checked after loading comes from the file and not
    // from controls left as they were.
    choose(0);
    ASSERT_EQ(load("burn.qex"), OPEN_DONE);
    EXPECT_EQ(ring(78), 11);
    EXPECT_EQ(ring(67), 5);
    EXPECT_FLOAT_EQ(v(82), 750);
    EXPECT_TRUE(visible(82));
    EXPECT_GT(runs(), before);
    EXPECT_NE(read_file(dir / "rotorburn.INP").find("\t750.000000\t"), std::string::npos);
    EXPECT_FLOAT_EQ(v(118), 125);
}

TEST_F(PlantTest, EngineCasingProjectReopensWithItsChoices) {
    open();
    choose(12);
    ui::user_select_index(p, 67, 3);
    ui::user_select_index(p, 77, 1);
    ui::user_select_index(p, 68, 2);
    ui::user_select_index(p, 69, 1);
    ui::user_select_index(p, 70, 2);
    float shown = v(118);
    save("casing.qex");
    choose(0);
    ASSERT_EQ(load("casing.qex"), OPEN_DONE);
    EXPECT_EQ(ring(78), 12);
    EXPECT_EQ(ring(67), 3);
    EXPECT_EQ(ring(77), 1);
    EXPECT_EQ(ring(68), 2);
    EXPECT_EQ(ring(69), 1);
    EXPECT_EQ(ring(70), 2);
    EXPECT_EQ(label(77), "Engine speed");
    EXPECT_FLOAT_EQ(v(118), shown);
    // 10 lg 10 + 93 = 103 dB, less 3 for natural gas, 1 for the V-type and 2 for the chosen speed
    // and inlet together, gives 97 dB.
    EXPECT_NEAR(shown, 10 + 93 - 2 - 3 - 1, 1e-3);
}

TEST_F(PlantTest, OtherTypesRoundTripTheirSection) {
    open();
    const int reals[23] = {119, 103, 100, 101, 81, 82, 83, 99, 97, 96, 95, 94,
                           93,  92,  91,  90,  87, 89, 88, 86, 84, 85, 102};
    for (int type : {10, 14, 15, 16, 17}) {
        choose(type);
        int n = 0;
        if (type != 15)  // generators have no kind ring
            ui::num_items(p, 67, n);
        if (n > 1)
            ui::user_select_index(p, 67, 1);
        if (type == 16) {
            ui::user_select_index(p, 76, 4);
            ui::user_select_index(p, 75, 2);
        }
        // Each control gets its own value, from 1.25 to 78.25 in steps of 3.5, so two swapped
        // entries in a section are noticed. Multiples of 0.25 are exact in binary and survive the
        // text format.
        for (int i = 0; i < 23; ++i)
            ui::set_value(p, reals[i], 1.25f + 3.5f * i);
        std::string name = "t" + std::to_string(type) + ".qex";
        save(name);
        choose(0);
        ASSERT_EQ(load(name), OPEN_DONE);
        EXPECT_EQ(ring(78), type);
        if (n > 1) {
            EXPECT_EQ(ring(67), 1) << type;
        }
        if (type == 16) {
            EXPECT_EQ(ring(76), 4);
            EXPECT_EQ(ring(75), 2);
        }
        for (int i = 0; i < 23; ++i)
            EXPECT_FLOAT_EQ(v(reals[i]), 1.25f + 3.5f * i) << "type " << type << " control " << reals[i];
    }
}

}  // namespace
