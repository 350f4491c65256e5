// Calculator 52 through its panels: the project-file section and the export.
#include "rooms_fixture.h"

#include "app/reactive/muffler.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class Muffler52 : public RoomsTest {
  protected:
};

// A 320 mm chamber cuts on at 628.0 Hz: both graphs shade what lies above, the band graph
// from position 10 lg(628.0/3.15) = 23.00, the narrow band from 628.0 Hz; a 150 mm chamber
// holds plane waves to 1339.8 Hz, above the band graph's last band (1250 Hz).
TEST_F(Muffler52, GraphsShadeWhatLiesAboveTheChambersCutOn) {
    open(52);
    int p = calculator_panel;
    ui::user_select_index(p, 32, 2);
    ui::user_commit_value(sub_panel_4, 7, 0.0176715);
    EXPECT_NEAR(v(p, 39), 1339.8, 0.1);
    EXPECT_TRUE(std::isnan(mark_from(p, 19)));
    EXPECT_NEAR(mark_from(zoom_panel, 6), 1339.8, 0.1);
    ui::user_commit_value(sub_panel_4, 7, 0.0804248);
    EXPECT_NEAR(v(p, 39), 628.0, 0.05);
    EXPECT_NEAR(mark_from(p, 19), 23.00, 0.01);
    EXPECT_NEAR(mark_from(zoom_panel, 6), 628.0, 0.05);
}

TEST_F(Muffler52, SectionRoundTripWithItsSideEffects) {
    open(52);
    ui::user_click(calculator_panel, 50);      // non-circular ducts (line 23)
    ui::user_click(sub_panel_2, 16);           // Helmholtz: solve for the neck length (line 54)
    ui::user_click(sub_panel_3, 12);           // quarter-wave: solve the length (line 68)
    ui::user_click(sub_panel_4, 12);           // chamber: closed tube (line 73)
    ui::user_commit_value(sub_panel_5, 17, 1);  // low-pass: cut-off given (line 90)
    ui::user_select_index(sub_panel_6, 3, 1);  // four strokes
    save_project("m.qex");
    std::vector<std::string> s = section_of("m.qex");
    ASSERT_EQ(s.size(), 92u);
    EXPECT_EQ(s[22], "0");
    EXPECT_EQ(s[11], "4");
    EXPECT_EQ(s[88], "0");
    ASSERT_EQ(open_project("m.qex"), OPEN_DONE);
    int p = calculator_panel;
    EXPECT_EQ(v(p, 50), 1);
    EXPECT_EQ(dimmed(p, 44), 1);
    EXPECT_EQ(dimmed(p, 36), 0);
    EXPECT_EQ(v(sub_panel_2, 16), 1);
    EXPECT_EQ(v(sub_panel_2, 18), 0);
    int colour = 0;
    ui::get_attr(sub_panel_2, 45, ui::Attr::TextColor, colour);
    EXPECT_EQ(colour, ui::BLUE);
    EXPECT_EQ(v(sub_panel_3, 12), 1);
    EXPECT_EQ(v(sub_panel_3, 11), 0);
    EXPECT_EQ(v(sub_panel_4, 14), 0);
    EXPECT_EQ(dimmed(sub_panel_4, 2), 1);
    EXPECT_EQ(dimmed(sub_panel_4, 9), 0);
    EXPECT_EQ(v(sub_panel_5, 17), 1);
    EXPECT_EQ(dimmed(sub_panel_5, 4), 0);
    EXPECT_EQ(v(sub_panel_6, 3), 4);
    save_project("again.qex");
    std::vector<std::string> again = section_of("again.qex");
    ASSERT_EQ(again.size(), s.size());
    // A quantity a page solves for (the quarter-wave tube's length) is computed again from the
    // values read and may differ in its last digit.
    for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_NEAR(std::stod(again[i]), std::stod(s[i]), 1e-6 * std::fabs(std::stod(s[i]))) << "line " << i + 1;
    // a stroke count other than 4 is two strokes
    s[11] = "3";
    write("three.qex", project_with(s, "m.qex"));
    ASSERT_EQ(open_project("three.qex"), OPEN_DONE);
    EXPECT_EQ(v(sub_panel_6, 3), 2);
}

TEST_F(Muffler52, DamagedSectionChangesNothing) {
    open(52);
    save_project("m.qex");
    std::vector<std::string> good = section_of("m.qex");
    good[13] = "2.500000e-02";  // volume flow, read before the damage
    std::vector<std::string> cases[3] = {good, good, good};
    cases[0].resize(91);
    cases[1][40] = "x";
    cases[2][0] = "9";  // no such kind
    for (auto& c : cases) {
        write("bad.qex", project_with(c, "m.qex"));
        EXPECT_EQ(open_project("bad.qex"), OPEN_REJECTED);
        EXPECT_FLOAT_EQ(v(calculator_panel, 46), 0.0f);
    }
}

TEST_F(Muffler52, ExportTitlesFollowTheLossShown) {
    open(52);
    export_to("tl.xls");
    std::string tl = read_file(dir / "tl.xls");
    EXPECT_NE(tl.find("\nOctave Band Transmission Loss \nCenter frequency (Hz)\tOctave Band Transmission Loss (dB)\n"),
              std::string::npos);
    char row[64];
    std::snprintf(row, sizeof row, "\n%7.1f\t%5.1f\n", 1250.0, loss_third[26]);
    EXPECT_NE(tl.find(std::string("1/3 Octave Band Transmission Loss (dB)")), std::string::npos);
    EXPECT_NE(tl.find(row), std::string::npos);
    ui::user_commit_value(sub_panel_4, 16, 0);  // insertion loss
    run_qex();
    export_to("il.xls");
    std::string il = read_file(dir / "il.xls");
    EXPECT_NE(il.find("\nOctave Band Insertion Loss \n"), std::string::npos);
    EXPECT_NE(il.find("\n 1/3 Octave Band Insertion Loss \nCenter frequency (Hz)\t1/3 Octave Band Insertion Loss (dB)\n"),
              std::string::npos);
    std::snprintf(row, sizeof row, "\n%7.1f\t%5.1f\n", 4.0, res_oct[0]);
    EXPECT_NE(il.find(row), std::string::npos);
}

}  // namespace
