// Calculators 23 and 26 through their panels: overall levels, project sections, tables,
// export and report, and files that do not hold what they should.
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "app/sources/power_panel.h"
#include "app/sources/rayleigh_panel.h"
#include "app/sources/soundpower.h"
#include "tests/shell/project_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class PowerPanels : public ProjectPanelTest {
  protected:
    void SetUp() override {
        ProjectPanelTest::SetUp();
        start();
    }
    void open(int calculator) {
        ui::user_menu(menu_bar, 23); // part 2
        ui::user_click(part_panel, calculator == 23 ? 5 : 4);
        ASSERT_EQ(cur_calculator, calculator);
    }
    void table(int slot, bool save, const std::string &name) {
        drv.file_answers.push_back({save ? ui::FILE_NEW : ui::FILE_EXISTING, path(name)});
        if (save)
            save_to_text(slot);
        else
            input_from_text(slot);
    }
    std::string read(const std::string &name) { return read_file(dir / name); }
};

} // namespace

using namespace power_panel;

TEST_F(PowerPanels, ProjectKeepsEveryPanelOfSoundPower) {
    open(23);
    // One input of each panel, the selectors, the K lists and the near-field rule of 76.
    ui::user_commit_value(calculator_panel, FF_LPT, 71.5);
    ui::user_commit_value(calculator_panel, FF_K, 5);
    ui::user_commit_value(calculator_panel, AV_POINTS[29], 64.25);
    ui::user_commit_value(sub_panel_1, LAB_RA_T60[8], 0.75);
    ui::user_commit_value(sub_panel_1, LAB_CURVE, 3);
    ui::user_commit_value(sub_panel_2, FLD_TS_LP2[4], 77.5);
    ui::user_commit_value(sub_panel_2, FLD_Q, 3);
    ui::user_commit_value(sub_panel_3, VO_VALUE[2], 3.5e-5);
    ui::user_commit_value(sub_panel_3, NO_YMAX, 111);
    ui::user_commit_value(sub_panel_3, NO_RULE2, 1);
    save_as("power.qex");
    filenew();
    open(23);
    ASSERT_EQ(open_file("power.qex"), OPEN_DONE);
    EXPECT_FLOAT_EQ(value(calculator_panel, FF_LPT), 71.5f);
    EXPECT_FLOAT_EQ(value(calculator_panel, FF_K), 5);
    EXPECT_FLOAT_EQ(value(calculator_panel, AV_POINTS[29]), 64.25f);
    EXPECT_FLOAT_EQ(value(sub_panel_1, LAB_RA_T60[8]), 0.75f);
    EXPECT_FLOAT_EQ(value(sub_panel_1, LAB_CURVE), 3);
    EXPECT_FLOAT_EQ(value(sub_panel_2, FLD_TS_LP2[4]), 77.5f);
    EXPECT_FLOAT_EQ(value(sub_panel_2, FLD_Q), 3);
    EXPECT_NEAR(value(sub_panel_3, VO_VALUE[2]), 3.5e-5, 1e-10);
    EXPECT_FLOAT_EQ(value(sub_panel_3, NO_YMAX), 111);
    EXPECT_FLOAT_EQ(value(sub_panel_3, NO_RULE2), 1);
    EXPECT_FLOAT_EQ(value(sub_panel_3, NO_RULE1), 0);

    // The section is 272 lines between the header and the ambient trailer.
    std::string text = read("power.qex");
    std::istringstream in(text);
    std::string line;
    int lines = 0;
    while (std::getline(in, line))
        ++lines;
    EXPECT_GE(lines, 272 + 2);
}

TEST_F(PowerPanels, DamagedSectionChangesNothing) {
    open(23);
    save_as("good.qex");
    std::string text = read("good.qex");
    // The criterion of the absolute method (line 9 of the section) out of its range 1..3;
    // the free-field level after it must not reach the panel.
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    for (int n = 0; std::getline(in, line); ++n)
        out << (n == 9 ? "7" : n == 10 ? "7.0" : line) << "\n";
    write("bad.qex", out.str());
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    EXPECT_NE(value(calculator_panel, FF_LPT), 7.0f);
}

TEST_F(PowerPanels, TablesRoundTripAndBadTablesAreRefused) {
    open(23);
    // Slot 9 keeps accelerations of any magnitude to three digits.
    ui::user_commit_value(sub_panel_3, VO_VALUE[0], 1.234e-7);
    ui::user_commit_value(sub_panel_3, VO_VALUE[8], 4.56e3);
    table(9, true, "vib.txt");
    EXPECT_NE(read("vib.txt").find("1.23e-07"), std::string::npos);
    ui::user_commit_value(sub_panel_3, VO_VALUE[0], 1);
    table(9, false, "vib.txt");
    EXPECT_NEAR(value(sub_panel_3, VO_VALUE[0]), 1.23e-7, 1e-12);
    EXPECT_NEAR(value(sub_panel_3, VO_VALUE[8]), 4560, 1e-3);
    // Slot 1 always holds 30 points, whatever n.
    ui::user_commit_value(calculator_panel, AV_POINTS[29], 55.5);
    table(1, true, "points.txt");
    ui::user_commit_value(calculator_panel, AV_POINTS[29], 0);
    table(1, false, "points.txt");
    EXPECT_FLOAT_EQ(value(calculator_panel, AV_POINTS[29]), 55.5f);
    // A short table, and a header of more than 500 characters, change nothing.
    write("short.txt", "Frequency\n31.5\t70\n63\t71\n");
    ui::user_commit_value(sub_panel_1, LAB_FF_LPT[0], 42);
    table(2, false, "short.txt");
    EXPECT_EQ(drv.messages.size(), 1u);
    EXPECT_FLOAT_EQ(value(sub_panel_1, LAB_FF_LPT[0]), 42);
    std::string rows;
    for (int k = 0; k < 9; ++k)
        rows += "100\t50\n";
    write("long.txt", std::string(600, 'x') + "\n" + rows);
    table(2, false, "long.txt");
    EXPECT_EQ(drv.messages.size(), 2u);
    EXPECT_FLOAT_EQ(value(sub_panel_1, LAB_FF_LPT[0]), 42);
}

TEST_F(PowerPanels, ExportHoldsEightSectionsOfNineBands) {
    open(23);
    ui::user_click(calculator_panel, 105);
    ui::user_click(calculator_panel, 106);
    ui::user_click(calculator_panel, 107);
    drv.file_answers.push_back({ui::FILE_NEW, path("power.xls")});
    export_to_excel();
    std::string text = read("power.xls");
    for (const char *title : {"Laboratory measurement - Free Field Measurement", "Absolute method",
                              "Field Measurement - Reference Source Method", "Two test surface method",
                              "Nearfield Measurement", "Virabtion Measurement"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    // The free-field rows: 31.5 Hz at 60 dB at 1 m with K = 8 gives 68 dB.
    EXPECT_NE(text.find("   31.5\t 60.0\t 68.0\n"), std::string::npos);
}

using namespace rayleigh_panel;

TEST_F(PowerPanels, RayleighOverallLevelsAndReport) {
    open(26);
    // Seven included octave totals of 80 dB: 88.45 dB and, with the A-weights of IEC 61672-1,
    // 84.72 dBA.
    float levels[7] = {80, 80, 80, 80, 80, 80, 80}, lin = 0, a = 0;
    splest_overall_rayleigh(levels, lin, a);
    EXPECT_NEAR(lin, 88.45, 0.005);
    EXPECT_NEAR(a, 84.72, 0.005);
    // Element 1 alone, 0.5 m2 at 1 mm/s in the 1 kHz octave: 97.42 dB.
    for (int e = 0; e < 10; ++e)
        ui::user_commit_value(calculator_panel, INCLUDE[e], e == 0 ? 1 : 0);
    ui::user_commit_value(calculator_panel, area(0), 0.5);
    ui::user_commit_value(calculator_panel, OCT_VELOCITY[0][5], 1e-3);
    EXPECT_NEAR(value(calculator_panel, OCT_LEVEL[0][5]), 97.42, 0.005);
    EXPECT_NEAR(value(calculator_panel, TOTAL_OCT[5]), 97.42, 0.005);
    drv.file_answers.push_back({ui::FILE_NEW, path("report.txt")});
    output_rayleigh_from_qex();
    std::string report = read("report.txt");
    EXPECT_EQ(report.rfind("Element No.\tOctave Band RMS Vibration Velocity from 31.5 Hz to 2000 Hz\n", 0), 0u);
    EXPECT_NE(report.find("\n1\t"), std::string::npos);
    EXPECT_NE(report.find(" 97.4\t"), std::string::npos);
    EXPECT_NE(report.find("All\t"), std::string::npos);
    // No element included: the totals are no number and their fields are dimmed.
    ui::user_commit_value(calculator_panel, INCLUDE[0], 0);
    int dimmed = 0;
    ui::get_attr(calculator_panel, TOTAL_OCT[5], ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 1);
    EXPECT_FLOAT_EQ(value(calculator_panel, MIN_LIMIT), 1e10f);
}

TEST_F(PowerPanels, RayleighProjectAndTables) {
    open(26);
    ui::user_commit_value(calculator_panel, BAND_MODE, 1);
    ui::user_commit_value(calculator_panel, ELEMENT_SELECT, 9);
    EXPECT_FLOAT_EQ(value(sub_panel_2, SHOWN_ELEMENT), 10);
    ui::user_commit_value(calculator_panel, INCLUDE[9], 1);
    ui::user_commit_value(sub_panel_2, third_velocity(9, 20), 2.5e-4);
    ui::user_commit_value(calculator_panel, max_size(3), 0.12345f);
    save_as("ray.qex");
    filenew();
    open(26);
    ASSERT_EQ(open_file("ray.qex"), OPEN_DONE);
    EXPECT_FLOAT_EQ(value(calculator_panel, BAND_MODE), 1);
    EXPECT_FLOAT_EQ(value(calculator_panel, ELEMENT_SELECT), 9);
    EXPECT_FLOAT_EQ(value(calculator_panel, INCLUDE[9]), 1);
    EXPECT_NEAR(value(sub_panel_2, third_velocity(9, 20)), 2.5e-4, 1e-9);
    // Slot 1 writes the largest dimension with three decimals.
    table(1, true, "oct.txt");
    ui::user_commit_value(calculator_panel, max_size(3), 1);
    table(1, false, "oct.txt");
    EXPECT_NEAR(value(calculator_panel, max_size(3)), 0.123, 1e-6);
    table(2, true, "third.txt");
    ui::user_commit_value(sub_panel_2, third_velocity(9, 20), 1);
    table(2, false, "third.txt");
    EXPECT_NEAR(value(sub_panel_2, third_velocity(9, 20)), 2.5e-4, 1e-9);
    // A table of nine rows is refused whole.
    std::string t = read("third.txt");
    write("nine.txt", t.substr(0, t.rfind("10\t")));
    drv.messages.clear();
    table(2, false, "nine.txt");
    EXPECT_EQ(drv.messages.size(), 1u);
    EXPECT_NEAR(value(sub_panel_2, third_velocity(9, 20)), 2.5e-4, 1e-9);
}
