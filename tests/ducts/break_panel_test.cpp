// Calculator 57 through its panel: ASHRAE's example, the graph choice, the text table,
// the project-file section and the export.
#include "ducts_fixture.h"

#include "app/ducts/break_panel.h"

#include <cmath>

using namespace break_panel;
namespace fs = std::filesystem;

namespace {

// Each test starts with calculator 57 freshly opened. The helpers all work through the handle in
// p15, so a test that opens a project file has to read calculator_panel again before it uses them.
class BreakNoise : public DuctsPanels {
  protected:
    int p15 = 0;
    void SetUp() override {
        DuctsPanels::SetUp();
        open(57);
        p15 = calculator_panel;
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so nothing is
        // read from a wrong panel.
        ASSERT_EQ(ui::panel_resource(p15), 15);
    }
    // The value goes in as a user's entry, so the results are already recomputed when the next
    // line reads them.
    void set(int control, double v) { ui::user_commit_value(p15, control, v); }
    std::string text(int control) {
        std::string s;
        ui::get_value(p15, control, s);
        return s;
    }
};

} // namespace

TEST_F(BreakNoise, AshraesExample) {
    // 0.3 x 0.6 m, 6.3 kg/m2, 10 m (the panel's defaults).
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_NEAR(value(p15, A_PL), 20.00, 0.005);
    EXPECT_NEAR(value(p15, F_L), 1442.5, 0.05);
    EXPECT_NEAR(value(p15, F_C), 285.75, 0.005);
    const double tl[9] = {20.00, 21.44, 24.41, 27.42, 30.43, 33.44, 37.01, 43.03, 45.00};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(value(p15, TL_OUT[k]), tl[k], 0.005) << k;
        // This is Lwi - TLout + A_PL + C with Lwi = 100 dB and A_PL = 20 dB. The tolerance is
        // slightly wider than above because tl holds rounded figures.
        EXPECT_NEAR(value(p15, LW_RADIATED[k]), 100 - tl[k] + 20 + value(p15, CORRECTION[k]), 0.006) << k;
    }
    // Above the cut-off the power entering is Lwo' - TLout.
    EXPECT_NEAR(value(p15, LW_ENTERING[6]), 100 - 37.01, 0.005);
    // With the switch off the typed attenuations do not count, and their fields are dimmed.
    EXPECT_EQ(dimmed(p15, ATTENUATION[0]), 1);
    EXPECT_EQ(figure_history.fig_count, 1);
}

TEST_F(BreakNoise, GraphChoiceChangesOnlyTheGraph) {
    // Both values are read before the first choice, so the later comparisons show that the choice
    // left the results alone.
    float tl = value(p15, TL_OUT[4]);
    float lwo = value(p15, LW_RADIATED[4]);
    ui::user_select_index(p15, GRAPH_CHOICE, 5); // TLout
    EXPECT_EQ(text(NAME), "TLout");
    EXPECT_FLOAT_EQ(value(p15, GRAPHED[4]), tl);
    EXPECT_FLOAT_EQ(res_oct[4], tl);
    EXPECT_FLOAT_EQ(value(p15, LW_RADIATED[4]), lwo);
    ui::user_select_index(p15, GRAPH_CHOICE, 6); // TLin
    EXPECT_EQ(text(NAME), "TLin");
    // Band 4 is 500 Hz, above the 285.75 Hz cut-off, so TLin is TLout - 3 dB.
    EXPECT_FLOAT_EQ(value(p15, GRAPHED[4]), tl - 3);
    ui::user_select_index(p15, GRAPH_CHOICE, 3);
    EXPECT_EQ(text(NAME), "Lwi");
    // Index 9, after the nine octaves, carries the value at the extra frequency. The curve itself
    // has nine points.
    EXPECT_FLOAT_EQ(res_oct[9], value(p15, LWI_IN_X));
    std::vector<ui::Plot> p = plots(p15, GRAPH);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].x.size(), 9u);
    // The power entering is drawn with the break-in cut-off c / (2 a') as a line:
    // 342.9 / (2 x 0.6) = 285.75 Hz, at x = 10 lg(285.75 / 25) = 10.58 on the band axis.
    EXPECT_EQ(p[1].limit, 1);
    EXPECT_NEAR(p[1].x[0], 10.58, 0.005);
    EXPECT_EQ(p[1].text, "f_c = 286 Hz");
}

TEST_F(BreakNoise, AttenuationSwitch) {
    float c = value(p15, CORRECTION[3]);
    set(ATTENUATION[3], 5);
    EXPECT_FLOAT_EQ(value(p15, CORRECTION[3]), c); // switch off: 0.1 dB/m
    set(ATT_SWITCH, 1);
    EXPECT_EQ(dimmed(p15, ATTENUATION[3]), 0);
    // 5 dB/m over 10 m makes Y about 11.7, so C nears -10 lg Y = -10.7 dB. At 0.1 dB/m Y is only
    // about 0.41 and C stays close to zero.
    EXPECT_LT(value(p15, CORRECTION[3]), c - 5);
}

TEST_F(BreakNoise, TextTableToOneDecimal) {
    set(ATTENUATION[2], 0.34);
    set(LW_INSIDE[8], 88.88);
    set(LW_OUTSIDE[0], 77.04);
    // Saving rounds to one decimal: 0.34 becomes 0.3, 88.88 becomes 88.9 and 77.04 becomes 77.0.
    // The file is a heading and nine band rows.
    save_table("b.txt");
    std::vector<std::string> t = lines("b.txt");
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], "Frequency (Hz)\t Delta (dB) \t Lwi (dB)\t Lwo (dB) ");
    EXPECT_EQ(t[3], "125.0\t  0.3\t100.0\t100.0");
    set(ATTENUATION[2], 2);
    set(LW_INSIDE[8], 50);
    load_table("b.txt");
    // The load brings back the rounded values, so the second decimal is lost on the round trip.
    EXPECT_FLOAT_EQ(value(p15, ATTENUATION[2]), 0.3f);
    EXPECT_FLOAT_EQ(value(p15, LW_INSIDE[8]), 88.9f);
    EXPECT_FLOAT_EQ(value(p15, LW_OUTSIDE[0]), 77.0f);
    // A table of eight rows is refused whole.
    t.pop_back();
    std::string shorter;
    for (const std::string &l : t)
        shorter += l + "\n";
    write("short.txt", shorter);
    set(LW_INSIDE[0], 61);
    load_table("short.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    // The 61 typed just before the load is still there, so none of the eight good rows was
    // applied.
    EXPECT_EQ(value(p15, LW_INSIDE[0]), 61);
}

TEST_F(BreakNoise, SectionOfThirtyFourLinesAndTheExtraFrequencyAfterTheTrailer) {
    set(SIDE_A, 0.45);
    set(ATT_SWITCH, 1);
    set(ATT_X, 0.7);
    set(LW_OUTSIDE[8], 66.5);
    set(F_OUT, 900);
    save_as("b.qex");
    std::vector<std::string> s = section("b.qex");
    ASSERT_EQ(s.size(), 34u);
    for (int line = 1; line <= 34; ++line)
        EXPECT_EQ(is_int_line(s[line - 1]), line == 6) << line;
    set(SIDE_A, 0.3);
    set(ATT_SWITCH, 0);
    ASSERT_EQ(open_file("b.qex"), OPEN_DONE);
    p15 = calculator_panel;
    EXPECT_FLOAT_EQ(value(p15, SIDE_A), 0.45f);
    EXPECT_EQ(ivalue(p15, ATT_SWITCH), 1);
    EXPECT_FLOAT_EQ(value(p15, ATT_X), 0.7f);
    EXPECT_FLOAT_EQ(value(p15, LW_OUTSIDE[8]), 66.5f);
    EXPECT_FLOAT_EQ(value(p15, F_OUT), 900); // kept after the trailer, not in the section
    std::vector<std::string> bad = s;
    bad[5] = "2";
    write("bad.qex", with_section("b.qex", bad));
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    // Starting again from the good section leaves the non-finite number as the sole damage.
    bad = s;
    bad[20] = "inf";
    write("bad.qex", with_section("b.qex", bad));
    drv.messages.clear();
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
}

TEST_F(BreakNoise, ExportBody) {
    export_to("b.xls");
    // The comparison is byte for byte, so a changed default, label or number format fails here.
    EXPECT_EQ(read_file(dir / "b.xls"), read_file(fs::path(QEX_TEST_DATA) / "golden" / "breaknoise.xls"));
}

TEST_F(BreakNoise, FuzzSeedsOpenWhole) {
    fs::copy_file(fs::path(QEX_TEST_DATA) / "../shell_files/fuzz_seeds/project/calc57.qex", dir / "calc57.qex");
    EXPECT_EQ(open_file("calc57.qex"), OPEN_DONE);
    EXPECT_TRUE(drv.messages.empty());
}
