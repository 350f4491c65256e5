// Calculator 4 through its panels: the refused inputs, the project-file section, the text
// table and the spreadsheet body.
#include "panel_fixture.h"

#include "app/enclosures/enclosure_panel.h"

using namespace encl_panel;

namespace {

// Opens calculator 4 before each test and keeps the handles of its two panels. A test that opens a
// project file fetches the handles again afterwards instead of relying on the old ones.
class EnclosureFiles : public EnclosurePanels {
  protected:
    int p26 = 0, p21 = 0;
    void SetUp() override {
        // The base fixture has to be set up before a calculator can be opened. A failed ASSERT
        // further down ends the set-up, and the test body is then not run.
        EnclosurePanels::SetUp();
        open(4);
        p26 = calculator_panel;
        p21 = extra_panel;
        ASSERT_EQ(ui::panel_resource(p26), 26);
        ASSERT_EQ(ui::panel_resource(p21), 21);
    }
};

} // namespace

TEST_F(EnclosureFiles, OpensWithoutAMessageAndShowsItsResult) {
    EXPECT_TRUE(drv.messages.empty());
    // The test never calls run_qex, so the single figure comes from opening the calculator. At 500
    // Hz the reduction is 33 - 7 = 26 dB, and the result panel has to show the same value.
    EXPECT_EQ(figure_history.fig_count, 1);
    // Default wall TL 33 dB at 500 Hz, average interior (C = 7 dB)
    EXPECT_FLOAT_EQ(value(p26, NR[4]), 26.0f);
    EXPECT_FLOAT_EQ(value(result_panel, 8), 26.0f);
}

TEST_F(EnclosureFiles, UnusableInputIsRefusedAndLeavesTheLastResult) {
    // This change would raise the reduction at 500 Hz from 26 to 36 dB if the run went through.
    // Finding 26 in the panel and in the curve afterwards shows that the refused run replaced
    // neither.
    ui::user_commit_value(p26, WALL_TL[4], 43);
    ui::user_commit_value(p26, WALL_AREA, 0);
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_NE(drv.messages[0].text.find("S_E"), std::string::npos);
    EXPECT_FLOAT_EQ(value(p26, NR[4]), 26.0f);
    EXPECT_EQ(figure_history.fig_count, 1);
    std::vector<ui::Plot> plots;
    ui::get_plots(result_panel, 13, plots);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].y[4], 26.0);
}

TEST_F(EnclosureFiles, SectionRoundTrip) {
    // The list index counts from 0 and the stored mode from 1, so index 4 is mode 5. It is chosen
    // first because the element count is dimmed in a preset mode.
    ui::user_select_index(p26, MODE, 4); // mode 5
    ui::user_commit_value(p26, ELEMENT_COUNT, 3);
    ui::user_commit_value(p26, ELEMENT_AREA[2], 2.5);
    ui::user_commit_value(p26, ELEMENT_ALPHA[2][6], 0.44);
    ui::user_commit_value(p26, WALL_TL[8], 51.5);
    ui::user_commit_value(p26, LINER, 1);
    ui::user_commit_value(p26, TICK_LP2, 1);
    ui::user_commit_value(p26, LP2[3], 61.5);
    ui::user_commit_value(p26, PARTIAL_FRACTION, 0.75);
    ui::user_click(p26, COOLING_BUTTON);
    // Committing the heat works out the flow at once, without a run: 2436 / 1218 = 2, which
    // corresponds to a temperature difference of 1.
    ui::user_commit_value(p21, COOL_HEAT, 2436);
    EXPECT_FLOAT_EQ(value(p21, COOL_FLOW), 2.0f);
    run_qex();
    ASSERT_TRUE(drv.messages.empty()) << drv.messages[0].text;
    // Lp2 is the ticked level, so Lw is a result of the run above. Both values are kept to compare
    // with the run that follows reopening the file.
    float nr_before = value(p26, NR[6]), lw_before = value(p26, LW[3]);
    save_as("encl.qex");
    drv.messages.clear();

    std::vector<std::string> s = section("encl.qex");
    ASSERT_EQ(s.size(), 135u);
    for (int line = 1; line <= 135; ++line) {
        // Counts, choices and ticks are written as integers and the rest as decimals. The form of
        // each line is checked because the section is read by position, with the element count
        // first and the mode second.
        bool integer = line == 1 || line == 2 || line == 76 || line >= 131;
        EXPECT_EQ(is_int_line(s[line - 1]), integer) << line << ": " << s[line - 1];
    }
    EXPECT_EQ(s[0], "3");
    EXPECT_EQ(s[1], "5");

    // Change the panel, then read the file back.
    ui::user_select_index(p26, MODE, 0);
    // These values differ from the saved ones, so a control that the file failed to restore would
    // still show its new value and fail below. Ticking Lw also unticks Lp2, which the file must
    // reverse.
    ui::user_commit_value(p26, ELEMENT_COUNT, 1);
    ui::user_commit_value(p26, WALL_TL[8], 10);
    ui::user_commit_value(p26, LINER, 0);
    ui::user_commit_value(p26, TICK_LW, 1);
    ui::user_commit_value(p21, COOL_HEAT, 1218);
    ASSERT_EQ(open_file("encl.qex"), OPEN_DONE);
    p26 = calculator_panel;
    p21 = extra_panel;
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(ivalue(p26, MODE), 5);
    EXPECT_EQ(ivalue(p26, ELEMENT_COUNT), 3);
    // The panel and the run's inputs are separate copies. Both are checked, since restoring only
    // the controls would leave the calculation with the old count.
    EXPECT_EQ(encl_inputs.element_count, 3);
    EXPECT_FLOAT_EQ(value(p26, ELEMENT_AREA[2]), 2.5f);
    EXPECT_FLOAT_EQ(value(p26, ELEMENT_ALPHA[2][6]), 0.44f);
    EXPECT_FLOAT_EQ(value(p26, WALL_TL[8]), 51.5f);
    EXPECT_EQ(ivalue(p26, LINER), 1);
    EXPECT_EQ(ivalue(p26, TICK_LP2), 1);
    EXPECT_EQ(ivalue(p26, TICK_LW), 0);
    EXPECT_FLOAT_EQ(value(p26, PARTIAL_FRACTION), 0.75f);
    EXPECT_FLOAT_EQ(value(p21, COOL_HEAT), 2436.0f);
    EXPECT_FLOAT_EQ(encl_inputs.cooling_flow, 2.0f);
    // The run after opening reproduces the results.
    EXPECT_NEAR(value(p26, NR[6]), nr_before, 1e-4);
    EXPECT_NEAR(value(p26, LW[3]), lw_before, 1e-3);
    // Mode 5 works from the elements, so opening the file must also enable their controls and not
    // just set the values.
    EXPECT_EQ(dimmed(p26, ELEMENT_COUNT), 0);
    EXPECT_EQ(dimmed(p26, ELEMENT_HEADING), 0);
}

TEST_F(EnclosureFiles, SavingWithoutARunKeepsWhatThePanelShows) {
    // No run comes between typing and saving. The section therefore has to take the values from
    // the panel, not from the inputs of the last run.
    ui::user_commit_value(p26, WALL_AREA, 12.5);
    ui::user_commit_value(p26, ELEMENT_AREA[0], 4.5);
    save_as("typed.qex");
    std::vector<std::string> s = section("typed.qex");
    ASSERT_EQ(s.size(), 135u);
    EXPECT_EQ(s[2], "12.500000");
    EXPECT_EQ(s[3], "4.500000");
}

// The file is saved in the preset mode the calculator opens with, where the elements play no part.
// The wall area stays enabled because Lp1 and Lp2 need it in the preset modes too.
TEST_F(EnclosureFiles, PresetModeSectionDimsTheElementCountButNotTheWallArea) {
    save_as("preset.qex");
    drv.messages.clear();
    ASSERT_EQ(open_file("preset.qex"), OPEN_DONE);
    p26 = calculator_panel;
    EXPECT_EQ(dimmed(p26, ELEMENT_COUNT), 1);
    EXPECT_EQ(dimmed(p26, ELEMENT_HEADING), 1);
    EXPECT_EQ(dimmed(p26, WALL_AREA), 0);
    ui::user_select_index(p26, MODE, 4);
    EXPECT_EQ(dimmed(p26, ELEMENT_COUNT), 0);
    EXPECT_EQ(dimmed(p26, ELEMENT_HEADING), 0);
}

TEST_F(EnclosureFiles, SectionWithACountOrModeOutOfRangeIsRefused) {
    save_as("good.qex");
    std::string text = read_file(dir / "good.qex");
    // The section starts after the file's first line. Its first two lines are one digit and a
    // newline each, "2\n3\n", so skipping four characters replaces just the count and the mode.
    std::size_t first = text.find('\n') + 1;
    struct Case {
        const char *name;
        std::string first_lines;
    } cases[] = {{"count7.qex", "7\n3\n"}, {"count0.qex", "0\n3\n"}, {"mode6.qex", "2\n6\n"},
                 {"mode0.qex", "2\n0\n"}};
    for (const Case &c : cases) {
        std::string bad = text.substr(0, first) + c.first_lines + text.substr(first + 4);
        write(c.name, bad);
        ui::user_commit_value(calculator_panel, WALL_AREA, 17);
        drv.messages.clear();
        EXPECT_EQ(open_file(c.name), OPEN_REJECTED) << c.name;
        ASSERT_EQ(drv.messages.size(), 1u) << c.name;
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        // The count is still the 2 from before, so a refused section has not reached the inputs.
        // Each case spoils one of the two lines and keeps the other in range, which tests both
        // ends of each range.
        EXPECT_EQ(encl_inputs.element_count, 2) << c.name;
    }
    // A section one line short is refused as well.
    std::vector<std::string> all = lines("good.qex");
    std::string shorter;
    for (std::size_t k = 0; k < all.size(); ++k)
        if (k != 100)
            shorter += all[k] + "\n";
    // One line from the middle is dropped while the first and last lines of the file stay, so the
    // refusal has to come from the length of the section.
    write("short.qex", shorter);
    drv.messages.clear();
    EXPECT_EQ(open_file("short.qex"), OPEN_REJECTED);
}

TEST_F(EnclosureFiles, TextTableRoundTripToTwoDecimals) {
    ui::user_commit_value(p26, ROOM_ALPHA[2], 0.123);
    ui::user_commit_value(p26, ELEMENT_ALPHA[5][8], 0.678);
    ui::user_commit_value(p26, LP2P[0], 77.77);
    save_table("encl.txt");
    std::vector<std::string> t = lines("encl.txt");
    // One heading line and one row for each of the nine octave bands.
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], "Frequency (Hz)\t Wall TL (dB) \t Building absp. coef. \t Lw (dB) \t Lp2p (dB) \t Lp1 (dB) \t "
                    "Lp2 (dB) \t Sabine absorption coef. of Element 1 \t Sabine absorption coef. of Element 2 \t "
                    "Sabine absorption coef. of Element 3 \t Sabine absorption coef. of Element 4 \t Sabine "
                    "absorption coef. of Element 5 \t Sabine absorption coef. of Element 6 ");
    EXPECT_EQ(t[1].substr(0, 12), " 31.5\t 20.0\t");
    // The controls are moved away from the saved values first, so the comparisons below can only
    // succeed through the table.
    ui::user_commit_value(p26, ROOM_ALPHA[2], 0.9);
    ui::user_commit_value(p26, ELEMENT_ALPHA[5][8], 0.1);
    ui::user_commit_value(p26, LP2P[0], 1);
    load_table("encl.txt");
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(value(p26, ROOM_ALPHA[2]), 0.12f);
    EXPECT_FLOAT_EQ(value(p26, ELEMENT_ALPHA[5][8]), 0.68f);
    EXPECT_FLOAT_EQ(encl_inputs.element_alpha[5][8], 0.68f);
    // Coefficients keep two decimals in the table but levels keep one, so 77.77 comes back as 77.8
    // while 0.123 comes back as 0.12.
    EXPECT_FLOAT_EQ(value(p26, LP2P[0]), 77.8f);
}

TEST_F(EnclosureFiles, IncompleteTextTableIsRefused) {
    save_table("full.txt");
    std::vector<std::string> t = lines("full.txt");
    // One table lacks its last band, having the heading and eight rows. The other has all its
    // rows, but the fourth band's row is cut at its last tab.
    std::string short_rows, short_fields;
    for (std::size_t k = 0; k < 9; ++k)
        short_rows += t[k] + "\n";
    for (std::size_t k = 0; k < t.size(); ++k)
        short_fields += (k == 4 ? t[k].substr(0, t[k].rfind('\t')) : t[k]) + "\n";
    write("rows.txt", short_rows);
    write("fields.txt", short_fields);
    // The first band's row is intact in both files and holds 20.0. The 5 still being there shows
    // that the table is checked as a whole before anything goes to the panel.
    ui::user_commit_value(p26, WALL_TL[0], 5);
    for (const char *name : {"rows.txt", "fields.txt"}) {
        drv.messages.clear();
        load_table(name);
        ASSERT_EQ(drv.messages.size(), 1u) << name;
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        EXPECT_FLOAT_EQ(value(p26, WALL_TL[0]), 5.0f) << name;
    }
}

TEST_F(EnclosureFiles, ExportBody) {
    export_to("encl.xls");
    std::vector<std::string> x = lines("encl.xls");
    // Four lines come before the table, then nine bands and the closing line: 4 + 9 + 1 = 14.
    ASSERT_EQ(x.size(), 14u);
    EXPECT_EQ(x[0], "QEX Output Date (DDMMYYYY): 5-3-2024");
    EXPECT_EQ(x[2], "Octave Band Noise Reduction");
    EXPECT_EQ(x[3], "Center frequency (Hz)\tWall TL (dB)\tCorrection (dB)\tNR (dB)\tLw (dB)\tLp2p (dB)\tLp1 (dB)\tLp2 (dB)");
    // The columns can be checked against each other: 20.0 wall loss less 15.0 correction leaves
    // 5.0 reduction.
    EXPECT_EQ(x[4].substr(0, 26), "   31.5\t 20.0\t 15.0\t  5.0\t");
    EXPECT_EQ(x[12].substr(0, 8), " 8000.0\t");
    EXPECT_EQ(x[13], "QEX output END");
}

TEST_F(EnclosureFiles, TwoTickedBoxesFallBackToTheSoundPower) {
    // Only a project file can tick two boxes; the run then takes Lw as the known level.
    ui::set_value(p26, TICK_LP2, 1);
    // The fallback makes this 90 the known level. Had the run taken Lp2 instead, Lw would have
    // been overwritten and Lp1 would not come out at 48.
    ui::user_commit_value(p26, LW[5], 90);
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    EXPECT_EQ(drv.messages[0].text, "Only one can be ticked as the input");
    EXPECT_EQ(ivalue(p26, TICK_LW), 1);
    EXPECT_EQ(ivalue(p26, TICK_LP2), 0);
    // Lp1 = Lw - NR - 10 lg S_E = 90 - 32 - 10
    EXPECT_NEAR(value(p26, LP1[5]), 48.0, 1e-4);
}
