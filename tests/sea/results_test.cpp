// Page 5 of calculator 96: the run of `powerflow` and what the page shows of its files.
#include "sea_fixture.h"

#include "app/sea/core/sea_tables.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace sea_core;

namespace {
enum { CONDITION = 2, RTYPE = 3, RNUMBER = 4, BANDWIDTH_HZ = 5, FIRST_SUB = 6, FIRST_JN = 7, PASSES = 8, FREQ = 9,
       JN_ERRORS = 10, SUBSYSTEMS = 11, SUB_ERRORS = 12, BANDWIDTH = 13, INVERT = 14, INVERSION = 15, DATA_LINES = 21,
       RESULTS = 22, JUNCTIONS = 23 };
}

class SeaResults : public SeaTest {
  protected:
    // A stand-in `powerflow` that writes the four files given.
    void canned(const std::string& errors, const std::string& subsys, const std::string& junctions,
                const std::string& results) {
        fs::create_directories(dir / "canned");
        std::ofstream(dir / "canned" / "Errordata.txt") << errors;
        std::ofstream(dir / "canned" / "Subsysdat.txt") << subsys;
        std::ofstream(dir / "canned" / "Junctiondat.txt") << junctions;
        std::ofstream(dir / "canned" / "SEAresults.txt") << results;
        fake_program("powerflow", "cp canned/* .");
    }
    void to_page5() {
        ui::user_click(part_panel, 2);
        ASSERT_EQ(sea_page, 95);
    }
    void run() { run_qex(); }
    std::vector<std::string> row_texts(int table, int row, int cols) {
        std::vector<std::string> out;
        for (int c = 1; c <= cols; ++c) out.push_back(cell_text(p5, table, row, c));
        return out;
    }
};

TEST_F(SeaResults, PageTabsWriteTheInputs) {
    open();
    EXPECT_EQ(red_tabs(), 1);
    std::string label4;
    ui::get_attr(part_panel, 4, ui::Attr::Label, label4);
    EXPECT_EQ(label4, "Subsystems");
    to_page5();
    for (const char* f : {"powerflow.inp", "powerflow_torsion.inp", "powerflowcoupl.inp"})
        EXPECT_TRUE(fs::exists(dir / f)) << f;
    EXPECT_FALSE(fs::exists(dir / "SEApage5.INP"));
    int color = 0;
    ui::get_attr(part_panel, 2, ui::Attr::MarkColor, color);
    EXPECT_EQ(color, ui::RED);
    EXPECT_EQ(red_tabs(), 1);
    // Defaults of the run.
    EXPECT_FLOAT_EQ(v(p5, FREQ), 1000);
    EXPECT_FLOAT_EQ(v(p5, BANDWIDTH), 0.23f);
    EXPECT_EQ(v(p5, INVERT), 1);
    EXPECT_EQ(v(p5, PASSES), 1);
    ui::user_click(p5, 16);
    auto l = lines("SEApage5.INP");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "1000.000000\tAnalysis frequency (Hz) (1)");
    ui::user_click(part_panel, 4);
    EXPECT_EQ(sea_page, 91);
    ui::user_click(part_panel, 3);
    EXPECT_EQ(sea_page, 94);
    // One page at a time.
    auto shown = [](int panel) {
        int x = 0;
        ui::get_panel_attr(panel, ui::PanelAttr::Visible, x);
        return x == 1;
    };
    EXPECT_TRUE(shown(p4));
    EXPECT_FALSE(shown(p1));
    EXPECT_FALSE(shown(p5));
    ui::user_click(part_panel, 4);
    EXPECT_TRUE(shown(p1));
    EXPECT_FALSE(shown(p4));
}

TEST_F(SeaResults, HandWrittenOutputs) {
    open();
    ui::user_commit_value(p1, 14, 12);
    to_page5();
    std::string errors = "1 Inversion OK\n 0.152E+02 Condition number\n 0.230E+03 Bandwidth (Hz)\n25 1 Errors\n";
    for (int i = 1; i <= 25; ++i)
        errors += "Error: subsystem " + std::to_string(i) + " data line 10, zero or invalid data value.\n";
    errors += "Error: Junction 3 Group 1 Cannot have zero length for a line connection\n";
    std::string subsys = "12 subsystems\n";
    for (int i = 1; i <= 12; ++i) subsys += std::to_string(i) + "\t9\tIsotropic plate, infinite, bending waves\n";
    for (int i = 1; i <= 12; ++i) {
        subsys += " 0.780E+04 " + std::to_string(i) + " 6 Density of subsystem " + std::to_string(i) + "\n";
        if (i == 4)
            for (int k = 0; k < 97; ++k) subsys += " 0.100E+01 4 " + std::to_string(7 + k % 30) + " Line\n";
        subsys += " -Infinity " + std::to_string(i) + " 100 Modes in band\n";
    }
    std::string junctions = "300\n";
    for (int j = 1; j <= 50; ++j)
        for (int g = 1; g <= 6; ++g) {
            bool first = j == 1 && g == 1;
            junctions += std::to_string(j) + " " + std::to_string(g) + (first ? " 21 2" : " 6 0") +
                         " 1 2 0 0 0 0.100E-02 Infinity " + (first ? "0.000E+00 0.500E+03" : "0.2E+00 0.7E+01") + "\n";
        }
    std::string results = "12\n";
    for (int i = 1; i <= 12; ++i)
        results += std::to_string(i) + " " + std::to_string(10 * i) +
                   (i == 5 ? "  0.000E+00  -Infinity  0.000E+00  0.000E+00\n" : "  0.178E+04  0.153E+03  0.000E+00  0.000E+00\n");
    canned(errors, subsys, junctions, results);
    run();
    EXPECT_EQ(message_titles(), std::vector<std::string>{});
    EXPECT_EQ(text(p5, INVERSION), "YES");
    EXPECT_EQ(text(p5, CONDITION), "15.2");
    EXPECT_EQ(text(p5, BANDWIDTH_HZ), "230");
    auto sub_errors = item_labels(p5, SUB_ERRORS);
    ASSERT_EQ(sub_errors.size(), 21u);
    EXPECT_EQ(sub_errors[2], "subsystem 3 data line 10, zero or invalid data value.");
    EXPECT_EQ(sub_errors[20], "... and 5 more error lines in Errordata.txt");
    EXPECT_EQ(item_labels(p5, JN_ERRORS),
              (std::vector<std::string>{"Junction 3 Group 1 Cannot have zero length for a line connection"}));

    // Subsystems 4 to 9 of 12; subsystem 5's level of a zero energy; no pressures.
    EXPECT_EQ(item_labels(p5, SUBSYSTEMS).size(), 12u);
    ui::user_commit_value(p5, FIRST_SUB, 4);
    ui::user_click(p5, 6);
    // Levels to 0.1 dB, from the mean square the file gives to three figures (10 lg 1780 + 120
    // = 152.50 dB re 1e-9 m/s; the file's own level 0.153E+03 is 0.5 dB coarser); a level of
    // no energy is no number.
    EXPECT_EQ(row_texts(RESULTS, 1, 6), (std::vector<std::string>{"4", "40", "1780", "152.5", "-", "-"}));
    EXPECT_EQ(row_texts(RESULTS, 2, 4), (std::vector<std::string>{"5", "50", "-", "-"}));
    EXPECT_EQ(cell_text(p5, RESULTS, 6, 1), "9");
    EXPECT_DOUBLE_EQ(cell(p5, RESULTS, 6, 2), 90);

    // 300 junction rows; the first with variant 2 of type 21 and TL 500.
    EXPECT_EQ(row_texts(JUNCTIONS, 1, 12), (std::vector<std::string>{"1", "1", "21(b)", "1", "2", "-", "-", "-",
                                                                     "0.001", "Infinity", "-", "-"}));
    ui::user_commit_value(p5, FIRST_JN, 50);
    ui::user_click(p5, 7);
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(cell_text(p5, JUNCTIONS, r, 1), "50");
        EXPECT_EQ(cell_text(p5, JUNCTIONS, r, 2), std::to_string(r));
        EXPECT_EQ(cell_text(p5, JUNCTIONS, r, 12), "7.0");
    }

    // The data lines of subsystem 4: its whole block, to the line of number 100.
    choose(p5, SUBSYSTEMS, 3);
    EXPECT_EQ(v(p5, RNUMBER), 4);
    EXPECT_EQ(v(p5, RTYPE), 9);
    auto data = item_labels(p5, DATA_LINES);
    ASSERT_EQ(data.size(), 99u);
    EXPECT_EQ(data[0], "7800\t 6\t Density of subsystem 4");
    EXPECT_EQ(data[98], "-Infinity\t 100\t Modes in band");
    choose(p5, DATA_LINES, 0);
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Description"}));
    EXPECT_EQ(drv.messages[0].text, "Density of subsystem 4");
}

TEST_F(SeaResults, FailedSolverLeavesNothingStale) {
    open();
    to_page5();
    canned("1\n 0.1E+01 c\n 0.23E+03 b\n0 0\n", "1\n1\t1\tBeam\n 0.1E+01 1 100 Modes\n", "0\n", "1\n1 5 0.1E+01 0.1E+03 0 0\n");
    run();
    ASSERT_TRUE(drv.messages.empty());
    EXPECT_EQ(cell_text(p5, RESULTS, 1, 2), "5");
    EXPECT_EQ(item_labels(p5, SUB_ERRORS), (std::vector<std::string>{"No errors found in subsystem data input"}));
    EXPECT_EQ(item_labels(p5, JN_ERRORS), (std::vector<std::string>{"No errors found in junction data input"}));
    // The canned outputs stay in the folder, but a solver that fails must not show them.
    fake_program("powerflow", "echo 'powerflow: cannot read powerflow.INP line 7' >&2\nexit 1");
    run();
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Warning"}));
    EXPECT_EQ(drv.messages[0].text,
              "Cannot find the input files for powerflow.exe or cannot read the output files generated by powerflow.exe");
    EXPECT_EQ(text(p5, INVERSION), "NO");
    EXPECT_TRUE(dimmed(p5, CONDITION));
    EXPECT_TRUE(dimmed(p5, BANDWIDTH_HZ));
    EXPECT_EQ(cell_text(p5, RESULTS, 1, 2), "-");
    EXPECT_TRUE(item_labels(p5, SUBSYSTEMS).empty());
    EXPECT_TRUE(item_labels(p5, SUB_ERRORS).empty());
    // An empty error report is no better.
    drv.messages.clear();
    canned("", "", "", "");
    run();
    EXPECT_EQ(message_titles(), (std::vector<std::string>{"Warning"}));
    EXPECT_EQ(cell_text(p5, JUNCTIONS, 1, 1), "-");
}

// Two subsystems of user modal densities n = 0.5 /Hz, masses 2 and 4 kg and loss factors
// 0.02 and 0.01, coupled by a user coupling loss factor eta12 = 0.003 (eta21 = eta12 n1/n2),
// 1 N into a real point impedance of 2 kg/s: P = F^2/Z = 0.5 W. The two-subsystem power
// balance (Lyon and DeJong) gives
//   E1 = P (eta2 + eta21) / (w [(eta1 + eta12)(eta2 + eta21) - eta12 eta21]),  E2 = E1 eta12 / (eta2 + eta21),
// at 1000 Hz: E1 = 3.567e-3 J, E2 = 8.23e-4 J; <v^2> = E/M = 1784 and 206 mm^2/s^2,
// 152.5 and 143.1 dB re 1e-9 m/s; 0.5 x 707 Hz = 353 modes in the octave band.
TEST_F(SeaResults, TwoSubsystemPowerBalance) {
    open();
    for (int s = 1; s <= 2; ++s) {
        show_subsystem(s);
        type(1);
        choose(p1, line(16), 5);
        ui::user_commit_value(p1, line(37), 0.5);
        choose(p1, line(17), 1);
        ui::user_commit_value(p1, line(38), 2.0 * s);
        choose(p1, line(19), 1);
        ui::user_commit_value(p1, line(30), s == 1 ? 0.02 : 0.01);
        choose(p1, line(23), 1);
        ui::user_commit_value(p1, line(35), 2);
        ui::user_commit_value(p1, line(36), 0);
    }
    show_subsystem(1);
    choose(p1, line(25), 1);
    ui::user_commit_value(p1, line(33), 1);
    ui::user_click(part_panel, 3);
    ui::user_commit_value(p4, 7, 1);
    choose(p4, 17, 40);
    choose(p4, 16, 1);
    choose(p4, 14, 2);
    ui::user_commit_value(p4, 23, 0.003);
    to_page5();
    ui::user_commit_value(p5, BANDWIDTH, 0.7071);
    run();
    ASSERT_EQ(message_titles(), std::vector<std::string>{}) << drv.messages[0].text;
    EXPECT_EQ(text(p5, INVERSION), "YES");
    EXPECT_EQ(item_labels(p5, SUB_ERRORS), (std::vector<std::string>{"No errors found in subsystem data input"}));
    EXPECT_EQ(item_labels(p5, JN_ERRORS), (std::vector<std::string>{"No errors found in junction data input"}));
    const double w = 2 * 3.14159265358979 * 1000, P = 0.5, e1 = 0.02, e2 = 0.01, e12 = 0.003, e21 = 0.003;
    const double E1 = P * (e2 + e21) / (w * ((e1 + e12) * (e2 + e21) - e12 * e21)), E2 = E1 * e12 / (e2 + e21);
    EXPECT_NEAR(E1 / 2 * 1e6, 1784, 1);
    EXPECT_NEAR(E2 / 4 * 1e6, 206, 0.5);
    EXPECT_EQ(cell(p5, RESULTS, 1, 2), 353);
    EXPECT_NEAR(cell(p5, RESULTS, 1, 3), E1 / 2 * 1e6, 1784 * 0.005);
    EXPECT_NEAR(cell(p5, RESULTS, 2, 3), E2 / 4 * 1e6, 206 * 0.005);
    EXPECT_NEAR(cell(p5, RESULTS, 1, 4), 152.5, 0.6);
    EXPECT_NEAR(cell(p5, RESULTS, 2, 4), 143.1, 0.6);
    EXPECT_EQ(cell_text(p5, RESULTS, 1, 5), "-");
    // The junction: its user coupling loss factor both ways.
    EXPECT_EQ(cell_text(p5, JUNCTIONS, 1, 3), "0");  // the solver's result type of a user junction
    EXPECT_NEAR(cell(p5, JUNCTIONS, 1, 9), 0.003, 1e-5);
    EXPECT_NEAR(cell(p5, JUNCTIONS, 1, 10), 0.003, 1e-5);

    // At 2000 Hz and relative bandwidth 0.5 (a one-third-octave band): the frequency
    // warning, 0.5 x 2000 (2^(1/6) - 2^(-1/6)) = 231 modes, half the energies.
    ui::user_commit_value(p5, FREQ, 2000);
    ui::user_commit_value(p5, BANDWIDTH, 0.5);
    run();
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Warning"}));
    EXPECT_EQ(drv.messages[0].text,
              "Analysis frequency different to frequency used for input data on subsystem input data page");
    EXPECT_EQ(cell(p5, RESULTS, 1, 2), 231);
    EXPECT_NEAR(cell(p5, RESULTS, 1, 3), E1 / 4 * 1e6, 892 * 0.005);
    EXPECT_NEAR(cell(p5, RESULTS, 2, 3), E2 / 8 * 1e6, 103 * 0.005);
}

// A file that cannot be written is named, and the solver is not started on older inputs.
TEST_F(SeaResults, UnwritableInputStopsTheRun) {
    open();
    to_page5();
    canned("1\n 0.1E+01 c\n 0.23E+03 b\n0 0\n", "1\n1\t1\tBeam\n 0.1E+01 1 100 Modes\n", "0\n", "1\n1 5 0.1E+01 0.1E+03 0 0\n");
    fs::create_directories(dir / "SEApage5.INP" / "in the way");
    run();
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Error"}));
    EXPECT_NE(drv.messages[0].text.find("SEApage5.INP"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Errordata.txt"));  // not started
    EXPECT_EQ(cell_text(p5, RESULTS, 1, 1), "-");
    // The junction file of the tab: named too, and the run still refused.
    drv.messages.clear();
    fs::remove_all(dir / "SEApage5.INP");
    fs::remove(dir / "powerflowcoupl.inp");
    fs::create_directories(dir / "powerflowcoupl.inp" / "in the way");
    real_programs();
    ui::user_click(part_panel, 2);
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Error"}));
    EXPECT_NE(drv.messages[0].text.find("powerflowcoupl.inp"), std::string::npos);
    drv.messages.clear();
    run();
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FALSE(fs::exists(dir / "Errordata.txt"));
}
