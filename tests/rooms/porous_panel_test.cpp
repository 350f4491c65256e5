// Calculator 33 through its panels: the graph's axis, the project-file section, the
// tube-data table and the export.
#include "rooms_fixture.h"

#include <cstdio>
#include <fstream>

namespace {

// Fixture holding the panel handles of calculator 33. The handles stay 0 until open33() copies
// them from the globals that open() fills, so each test calls it first. A test that loads a
// project has to take them from the globals again before reading controls.
class Porous : public RoomsTest {
  protected:
    int p73 = 0, p4 = 0, p72 = 0, p32 = 0, p30 = 0;
    void open33() {
        open(33);
        p73 = calculator_panel;
        p4 = sub_panel_1;
        p72 = sub_panel_2;
        p32 = sub_panel_3;
        p30 = sub_panel_4;
    }
};

// Three axis states are checked in turn on graph control 81: coefficients get 0 to 1 with
// autoscale off, an impedance item chosen in control 88 turns autoscale on, and limits typed in
// the axis panel override both.
TEST_F(Porous, AutomaticAxisShowsZeroToOneForCoefficients) {
    open33();
    ui::AxisState a;
    ui::get_axis(p73, 81, ui::Axis::Y, a);
    EXPECT_FALSE(a.autoscale);
    EXPECT_EQ(a.min, 0.0);
    EXPECT_EQ(a.max, 1.0);
    // impedances are not coefficients: the axis follows the values
    ui::user_commit_value(p73, 88, 1);
    ui::get_axis(p73, 81, ui::Axis::Y, a);
    EXPECT_TRUE(a.autoscale);
    // a fixed range from the axis panel
    ui::user_commit_value(p4, 5, 0);
    // Control 4 is the lower limit and control 2 the upper, which the -100 and 5000 read back
    // below confirm.
    ui::user_commit_value(p4, 4, -100);
    ui::user_commit_value(p4, 2, 5000);
    ui::get_axis(p73, 81, ui::Axis::Y, a);
    EXPECT_FALSE(a.autoscale);
    EXPECT_EQ(a.min, -100.0);
    EXPECT_EQ(a.max, 5000.0);
    std::string title;
    ui::get_axis(p73, 81, ui::Axis::Y, a);
    EXPECT_EQ(a.name, "Norm. Imped. Modulus (kg/m2s)");
}

// Round trip: distinct values are saved, the controls are overwritten, and the file must restore
// them. Ten layers are filled although the layer count is 3, so the section has to carry the
// unused layers too.
TEST_F(Porous, SectionKeepsEveryLayerAndTheRadioPairs) {
    open33();
    ui::user_commit_value(p73, 62, 1);
    ui::user_commit_value(p30, 3, 3);
    for (int j = 1; j <= 10; ++j) {
        // Layers run backwards through the control numbers: resistivity of layer 1 is control 13
        // and of layer 10 control 4, thickness goes from 24 down to 15.
        ui::set_value(p30, 14 - j, 1000.0f * j);
        ui::set_value(p30, 25 - j, 0.01f * j);
    }
    ui::user_click(p73, 60);  // cavity not partitioned
    ui::user_click(p73, 45);  // other holes
    ui::user_commit_value(p73, 87, 1);  // tube mode
    ui::user_commit_value(p73, 88, 7);
    save_project("p.qex");
    drv.messages.clear();
    std::vector<std::string> section = section_of("p.qex");
    ASSERT_EQ(section.size(), 122u);
    EXPECT_EQ(section[0], "7");     // plotted item
    EXPECT_EQ(section[2], "0");     // partition flag
    EXPECT_EQ(section[99], "3");    // layer count
    EXPECT_EQ(section[102], "1.000000e+03");  // layer 1 sigma
    // Ten resistivities start at index 102 and ten thicknesses at 112, so layer 10 ends the
    // section at 121. In single precision 0.01f * 10 rounds to just below 0.1, hence the printed
    // 9.999999e-02.
    EXPECT_EQ(section[121], "9.999999e-02");  // layer 10 thickness

    // Everything changed, then the file read back.
    ui::user_commit_value(p73, 87, 0);
    ui::user_click(p73, 63);
    ui::user_click(p73, 54);
    // Control 14 is left out because it lies between the two runs of layer fields.
    for (int c : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) ui::set_value(p30, c, 7.0f);
    ui::set_value(p30, 3, 9);
    ASSERT_EQ(open_project("p.qex"), OPEN_DONE);
    // Opening a project can replace the panels, so the handles are fetched anew.
    p73 = calculator_panel;
    p30 = sub_panel_4;
    EXPECT_EQ(v(p30, 3), 3);
    for (int j = 1; j <= 10; ++j) {
        EXPECT_FLOAT_EQ(v(p30, 14 - j), 1000.0f * j) << j;
        EXPECT_FLOAT_EQ(v(p30, 25 - j), 0.01f * j) << j;
    }
    EXPECT_EQ(v(p73, 63), 0);
    EXPECT_EQ(v(p73, 60), 1);
    // the hole shape comes from control 54 alone
    EXPECT_EQ(v(p73, 54), 0);
    EXPECT_EQ(v(p73, 45), 1);
    EXPECT_EQ(v(p73, 87), 1);
    EXPECT_EQ(v(p73, 88), 7);
    std::string item;
    ui::get_value(p73, 88, item);
    EXPECT_EQ(item, "Overall real(ZN) for selected items");
    for (auto& m : drv.messages) ADD_FAILURE() << m.title << ": " << m.text;
}

// A rejected section must leave no trace, even of values that precede the bad entry.
TEST_F(Porous, DamagedSectionChangesNothing) {
    open33();
    save_project("p.qex");
    std::vector<std::string> good = section_of("p.qex");
    ASSERT_EQ(good.size(), 122u);
    // Edited before the copies are made, so every damaged case carries 55555 at index 13. If
    // loading applied values as it read them, control 59 would show it instead of 10000.
    good[13] = "5.555500e+04";  // flow resistivity, read before the damage
    std::vector<std::string> cases[4] = {good, good, good, good};
    cases[0].resize(60);                 // short
    cases[1][20] = "abc";                // not a number
    cases[2][10] = "7";                  // no such model
    cases[3][0] = "11";                  // no such plotted item
    for (auto& c : cases) {
        write("bad.qex", project_with(c, "p.qex"));
        drv.messages.clear();
        EXPECT_EQ(open_project("bad.qex"), OPEN_REJECTED);
        EXPECT_EQ(drv.messages.size(), 1u);
        EXPECT_EQ(v(calculator_panel, 59), 10000.0f);
    }
    // The same section undamaged is accepted and puts 55555 in control 59, which proves that the
    // check in the loop watches the right control.
    write("good.qex", project_with(good, "p.qex"));
    EXPECT_EQ(open_project("good.qex"), OPEN_DONE);
    EXPECT_EQ(v(calculator_panel, 59), 55555.0f);
}

TEST_F(Porous, TubeDataTable) {
    open33();
    // Controls by octave band from 31.5 Hz to 8 kHz. The Lo controls are not in one run: the first
    // two bands are 12 and 2, then 19 down to 13.
    const int l0[9] = {12, 2, 19, 18, 17, 16, 15, 14, 13};
    const int d1[9] = {11, 10, 9, 8, 7, 6, 5, 4, 3};
    for (int i = 0; i < 9; ++i) {
        ui::set_value(p73, l0[i], 1.5f * i);
        ui::set_value(p73, d1[i], 0.125f * (i + 1));
    }
    save_table(1, "t.txt");
    std::vector<std::string> l = lines_of(read_file(dir / "t.txt"));
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0], "Frequency (Hz)\t Lo (dB)  \t D1 (m) ");
    EXPECT_EQ(l[1], " 31.5\t  0.0\t   0.125");
    EXPECT_EQ(l[9], "8000.0\t 12.0\t   1.125");
    // Zeroing Lo means the 3.0 expected in control 19 (band 3, 1.5 * 2) has to come from the file.
    for (int i = 0; i < 9; ++i) ui::set_value(p73, l0[i], 0.0f);
    load_table(1, "t.txt");
    EXPECT_FLOAT_EQ(v(p73, 19), 3.0f);
    EXPECT_FLOAT_EQ(v(p73, 4), 1.0f);
    // a table cut short changes nothing
    write("short.txt", "Frequency (Hz)\t Lo (dB)  \t D1 (m) \n31.5\t9\t1\n63\t9\n");
    load_table(1, "short.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    // The first row of the short file is complete and gives 9 for this control, so 0 shows that no
    // row was applied before the cut was found.
    EXPECT_FLOAT_EQ(v(p73, 12), 0.0f);
}

TEST_F(Porous, ExportHoldsEveryBlock) {
    open33();
    // 50 mm of 10 kPa s/m2, Delany-Bazley: alpha_n 0.034 at 125 Hz, 0.886 at 1 kHz (rigid backing)
    ui::user_commit_value(p73, 89, 1);
    export_to("x.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "x.xls"));
    // Title and heading lines alternate with the data rows: 9 octave bands twice, 27 third-octave
    // bands, then 9991 rows for 10 to 10000 Hz in 1 Hz steps, and the end line.
    ASSERT_EQ(l.size(), 2u + 2 + 9 + 3 + 9 + 3 + 27 + 3 + 9991 + 1);
    EXPECT_EQ(l[2], "Flow resistance measurements");
    // Rows of the first block start at index 4 with 31.5 Hz, so 125 Hz is at 6 and 1 kHz at 9.
    // Thirteen characters cover the frequency, the tab and three decimals.
    EXPECT_EQ(l[6].substr(0, 13), "  125.0\t0.034");
    EXPECT_EQ(l[9].substr(0, 13), " 1000.0\t0.886");
    EXPECT_EQ(l[14], "Impedance tube measurements");
    EXPECT_EQ(l[26], "Flow resistance measurement calculation in 1/3 octave band");
    EXPECT_EQ(l[56], "Flow resistance measurement calculation from 10 Hz to 10000 Hz");
    EXPECT_EQ(l[58].substr(0, 7), "   10.0");
    EXPECT_EQ(l[58 + 9990].substr(0, 7), "10000.0");
    EXPECT_EQ(l.back(), "QEX output END");
}

}  // namespace
