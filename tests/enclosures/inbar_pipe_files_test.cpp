// Calculators 6 and 7 through their panels: stopped runs, project-file sections, the
// absorption text table and the spreadsheet bodies.
#include "panel_fixture.h"

#include "app/enclosures/inbar_panel.h"
#include "app/enclosures/pipe_panel.h"

namespace {

// Starts each test with calculator 6 freshly opened. The panel handle is read after open(), and a
// failed assertion in SetUp keeps the test body from running on the wrong panel.
class InbarFiles : public EnclosurePanels {
  protected:
    int p40 = 0;
    void SetUp() override {
        EnclosurePanels::SetUp();
        open(6);
        p40 = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p40), 40);
    }
};

// The same arrangement for calculator 7, whose panel has resource 69.
class PipeFiles : public EnclosurePanels {
  protected:
    int p69 = 0;
    void SetUp() override {
        EnclosurePanels::SetUp();
        open(7);
        p69 = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p69), 69);
    }
};

} // namespace

// ---- indoor barrier -------------------------------------------------------------------

TEST_F(InbarFiles, WarningKeepsTheLastFigureButShowsTheAreas) {
    using namespace inbar_panel;
    ASSERT_TRUE(drv.messages.empty());
    // The default room of 10 m x 8 m x 3 m: 4.44 dB at 1 kHz with the ceiling gain.
    EXPECT_NEAR(value(result_panel, 5), 4.44, 0.01);
    ui::user_commit_value(p40, RECEIVER_X, 1);
    ui::user_commit_value(p40, RECEIVER_Y, 1);
    // The new length is there to tell the two kinds of output apart: the surface must follow it
    // although the run ends in a warning.
    ui::user_commit_value(p40, ROOM_LENGTH, 12);
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    EXPECT_EQ(drv.messages[0].text, "The receiver is not in the shadow zone of the barrier");
    EXPECT_NEAR(value(p40, ROOM_SURFACE), 2 * (96 + 36 + 24), 1e-3);
    // The stopped run adds no figure, and both the result boxes and inbar_nr_oct keep the values
    // of the run before, so display and data still agree.
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_NEAR(value(result_panel, 5), 4.44, 0.01);
    EXPECT_NEAR(inbar_nr_oct[5], 4.44, 0.01);
}

TEST_F(InbarFiles, DebugLinesOfTheKilohertzBand) {
    debug_print = 1;
    run_qex();
    // debug_print is a global, so it is switched off again before the checks, and later runs print
    // nothing.
    debug_print = -1;
    // S1 and S2 are zero because the default room has no additional areas; 14.422 m2 is the
    // barrier, 7.211 m by 2 m.
    EXPECT_NE(drv.stdout_log.find("freq=1000.000000\tS1=0.000000\tS2=0.000000\ts_barrier=14.422"), std::string::npos)
        << drv.stdout_log;
    EXPECT_NE(drv.stdout_log.find("N3 diffraction over the b2 side\n"), std::string::npos);
    EXPECT_NE(drv.stdout_log.find("inbar_nr after ceiling absorp=4.44"), std::string::npos);
}

TEST_F(InbarFiles, SectionRoundTripWithTheRoomSurfaceOfTheDimensionsShown) {
    using namespace inbar_panel;
    ui::user_commit_value(p40, ROOM_WIDTH, 9); // not run: the surface follows the panel all the same
    ui::user_commit_value(p40, ROWS[2][7], 0.55);
    ui::user_commit_value(p40, EXTRA_RECEIVER, 6.5);
    ui::user_commit_value(p40, CEILING, 0);
    save_as("inbar.qex");
    std::vector<std::string> s = section("inbar.qex");
    // 20 single values, then four absorption rows of nine bands: 20 + 4 x 9 = 56.
    ASSERT_EQ(s.size(), 56u);
    EXPECT_EQ(s[0], "0");
    EXPECT_EQ(s[2], "294.000000"); // 2 (90 + 30 + 27)
    EXPECT_EQ(s[4], "6.500000");
    EXPECT_EQ(s[6], "9.000000");
    // Row 2 starts after the 20 single values and two rows of nine, and its band 7 is 4 kHz.
    EXPECT_EQ(s[20 + 18 + 7], "0.550000");

    // Values other than the saved ones go in first, otherwise the checks after opening would pass
    // even if nothing had been read.
    ui::user_commit_value(p40, ROOM_WIDTH, 8);
    ui::user_commit_value(p40, ROWS[2][7], 0.1);
    ui::user_commit_value(p40, CEILING, 1);
    drv.messages.clear();
    ASSERT_EQ(open_file("inbar.qex"), OPEN_DONE);
    // The handle is read again after opening, because calculator_panel may now name another panel
    // than the one p40 held.
    p40 = calculator_panel;
    EXPECT_FLOAT_EQ(value(p40, ROOM_WIDTH), 9.0f);
    EXPECT_FLOAT_EQ(value(p40, ROWS[2][7]), 0.55f);
    EXPECT_FLOAT_EQ(value(p40, EXTRA_RECEIVER), 6.5f);
    EXPECT_EQ(ivalue(p40, CEILING), 0);
    EXPECT_FLOAT_EQ(inbar_setup.room_surface, 294.0f);
    // The surface must match the saved width of 9 m in the stored setup and on the panel alike; a
    // value left from 8 m would be 268.
    EXPECT_FLOAT_EQ(value(p40, ROOM_SURFACE), 294.0f);
}

TEST_F(InbarFiles, ShortSectionIsRefused) {
    save_as("inbar.qex");
    std::vector<std::string> all = lines("inbar.qex");
    std::string text;
    // Leaves out a single line and keeps the rest as saved, so only the count and the shift of
    // later values can give the file away.
    for (std::size_t k = 0; k < all.size(); ++k)
        if (k != 30)
            text += all[k] + "\n";
    write("short.qex", text);
    drv.messages.clear();
    EXPECT_EQ(open_file("short.qex"), OPEN_REJECTED);
}

TEST_F(InbarFiles, TextTableRoundTripAndRefusal) {
    using namespace inbar_panel;
    // Three decimals on purpose: the table is written with two, so 0.456 comes back as 0.46 and
    // 0.123 as 0.12.
    ui::user_commit_value(p40, ROWS[3][0], 0.456);
    ui::user_commit_value(p40, ROWS[1][8], 0.123);
    save_table("inbar.txt");
    std::vector<std::string> t = lines("inbar.txt");
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], "Frequency (Hz)\t Absp. coef. of Room without barrier \t Absp. coef. of Barrier \t Absp. coef. "
                    "of Additional area-S \t Absp. coef. of Additional area-R ");
    // Row 3 of the panel is the barrier and is printed as the second column, so the order of ROWS
    // is not the order of the columns.
    EXPECT_EQ(t[1], " 31.5\t    0.10\t    0.46\t    0.80\t    0.80");
    ui::user_commit_value(p40, ROWS[3][0], 0.9);
    ui::user_commit_value(p40, ROWS[1][8], 0.9);
    load_table("inbar.txt");
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(value(p40, ROWS[3][0]), 0.46f);
    EXPECT_FLOAT_EQ(value(p40, ROWS[1][8]), 0.12f);

    // Two bands instead of nine. The first of them is well formed and holds 0.46, so a reader that
    // stored values as it went would leave 0.46 in the box; the 0.9 checked below shows that a
    // refused table changes nothing.
    write("bad.txt", t[0] + "\n" + t[1] + "\n" + t[2] + "\n");
    ui::user_commit_value(p40, ROWS[3][0], 0.9);
    load_table("bad.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_FLOAT_EQ(value(p40, ROWS[3][0]), 0.9f);
}

TEST_F(InbarFiles, ExportBody) {
    export_to("inbar.xls");
    std::vector<std::string> x = lines("inbar.xls");
    // Two opening lines, a title and column heads, nine bands (4 to 12), a blank line, another
    // title and heads, nine bands (16 to 24) and one closing line.
    ASSERT_EQ(x.size(), 26u);
    EXPECT_EQ(x[2], "Octave Band Insertion Loss");
    EXPECT_EQ(x[4].substr(0, 8), "   31.5\t");
    // Band lines start at index 4, so 1 kHz, the sixth octave, is at 4 + 5 = 9.
    EXPECT_EQ(x[9], " 1000.0\t  4.4");
    EXPECT_EQ(x[13], "");
    EXPECT_EQ(x[14], "Absorption coefficient table");
    EXPECT_EQ(x[15], "Center frequency (Hz)\tRoom without barrier\tBarrier\tAdditional area- source side\tAdditional "
                     "area- receiver side");
    EXPECT_EQ(x[16], "   31.5\t 0.10\t 0.30\t 0.80\t 0.80");
    EXPECT_EQ(x[24], " 8000.0\t 0.10\t 0.30\t 0.80\t 0.80");
}

// ---- pipe lagging -----------------------------------------------------------------------

TEST_F(PipeFiles, SteelJacketOnOpening) {
    using namespace pipe_panel;
    ASSERT_TRUE(drv.messages.empty());
    EXPECT_NEAR(value(p69, SURFACE_MASS), 7.8, 1e-4);
    EXPECT_NEAR(value(p69, WAVE_SPEED), 5308.4, 0.1);
    EXPECT_NEAR(value(p69, RING_FREQ), 8406.5, 0.1);
    EXPECT_NEAR(value(p69, CRITICAL_FREQ), 12212.3, 0.1); // (c^2 / 2 pi) sqrt(m / B)
    EXPECT_NEAR(value(p69, RESONANCE_FREQ), 96.08, 0.01); // 60 / sqrt(m d), m d = 0.39 kg/m
    // Index 16 of the third octaves, counted from 25 Hz, is 1 kHz.
    EXPECT_NEAR(pipe_il_third[16], 12.27, 0.01);
    // The thickness of the second jacket can be edited only while two jackets are chosen, which is
    // index 1 of the list.
    EXPECT_EQ(dimmed(p69, H2), 1);
    ui::user_select_index(p69, JACKETS, 1);
    EXPECT_EQ(dimmed(p69, H2), 0);
    // Choosing the second jacket does not draw a figure by itself.
    EXPECT_EQ(figure_history.fig_count, 1);
}

TEST_F(PipeFiles, IsoClassesAndTheMassList) {
    using namespace pipe_panel;
    ui::user_commit_value(p69, DIAMETER, 200);
    ui::user_select_index(p69, METHOD, 2);
    const float class_a[7] = {-4, -4, 2, 9, 16, 22, 29};
    // Result boxes of the seven octaves from 125 Hz to 8 kHz. Their control numbers fall as the
    // frequency rises and skip 6, so they have to be listed one by one.
    const int boxes[7] = {12, 11, 8, 5, 4, 3, 2};
    for (int k = 0; k < 7; ++k)
        EXPECT_FLOAT_EQ(value(result_panel, boxes[k]), class_a[k]) << k;
    // Box 6 is not among the seven octaves of the class, so it reads zero and is dimmed to set it
    // apart from a real 0 dB.
    EXPECT_FLOAT_EQ(value(result_panel, 6), 0.0f);
    EXPECT_EQ(dimmed(result_panel, 6), 1);
    EXPECT_FLOAT_EQ(value(p69, ISO_FIGURE), 2.0f);
    int n = 0;
    ui::num_items(p69, MASS, n);
    // With option 0 the list offers a single mass; option 1 offers two.
    EXPECT_EQ(n, 1);

    // Class C, then back to option 0: the second item no longer exists and class A
    // follows at once.
    ui::user_select_index(p69, ISO_OPTION, 1);
    ui::num_items(p69, MASS, n);
    ASSERT_EQ(n, 2);
    std::string label;
    ui::get_item_label(p69, MASS, 1, label);
    EXPECT_EQ(label, "7.8 kg/m2");
    ui::user_select_index(p69, MASS, 1);
    EXPECT_FLOAT_EQ(value(result_panel, 12), -5.0f); // class C, D < 300
    // Index 1 is selected when the list shrinks to one item. The selection must fall back to 0 and
    // the results be worked out again without a further click.
    ui::user_select_index(p69, ISO_OPTION, 0);
    EXPECT_FLOAT_EQ(value(result_panel, 12), -4.0f);
    EXPECT_FLOAT_EQ(value(result_panel, 11), -4.0f);
    int index = -1;
    ui::get_index(p69, MASS, index);
    EXPECT_EQ(index, 0);

    ui::user_select_index(p69, ISO_OPTION, 1);
    ui::user_commit_value(p69, DIAMETER, 300);
    ui::get_item_label(p69, MASS, 1, label);
    // The label depends on the diameter: 7.8 kg/m2 at 200 mm, 10.0 kg/m2 at 300 mm, so 300 itself
    // already belongs to the larger size.
    EXPECT_EQ(label, "10.0 kg/m2");
    EXPECT_TRUE(drv.messages.empty());
    // The limit itself passes without a message; 1200 mm is the first value here to bring the
    // warning.
    ui::user_commit_value(p69, DIAMETER, 1000);
    EXPECT_TRUE(drv.messages.empty());
    ui::user_commit_value(p69, DIAMETER, 1200);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    EXPECT_EQ(drv.messages[0].text, "The pipe diameter should be less than 1000 mm");
    // The warning does not stop the run: the results change to those of the class selected by the
    // first mass item.
    EXPECT_FLOAT_EQ(value(result_panel, 12), -7.0f); // class B, D >= 650
}

TEST_F(PipeFiles, UnusableInputIsRefused) {
    using namespace pipe_panel;
    // A Poisson's ratio of 0.5 is accepted without a message, while a density of zero is refused.
    ui::user_commit_value(p69, NU1, 0.5);
    EXPECT_TRUE(drv.messages.empty());
    ui::user_commit_value(p69, RHO1, 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_NE(drv.messages[0].text.find("density"), std::string::npos);
    // A refused run neither adds a figure nor clears the graph: the one curve from opening is
    // still there.
    EXPECT_EQ(figure_history.fig_count, 1);
    std::vector<ui::Plot> plots;
    ui::get_plots(result_panel, 13, plots);
    EXPECT_EQ(plots.size(), 1u);
}

TEST_F(PipeFiles, SectionRoundTrip) {
    using namespace pipe_panel;
    ui::user_select_index(p69, JACKETS, 1);
    ui::user_commit_value(p69, SPARE, 3.25);
    ui::user_commit_value(p69, H2, 0.8);
    // The option has to come before the mass, as the second mass item exists only with option 1.
    // Reading the section back depends on the same order.
    ui::user_select_index(p69, ISO_OPTION, 1);
    ui::user_select_index(p69, METHOD, 2);
    ui::user_select_index(p69, MASS, 1);
    save_as("pipe.qex");
    std::vector<std::string> s = section("pipe.qex");
    ASSERT_EQ(s.size(), 15u);
    EXPECT_EQ(s[0], "2");
    // The jackets are stored by the value of the item, 2, not by its index, 1. The last line holds
    // the index of the mass item.
    EXPECT_EQ(s[1], "2");
    EXPECT_EQ(s[3], "3.250000");
    EXPECT_EQ(s[9], "0.800000");
    EXPECT_EQ(s[13], "1");
    EXPECT_EQ(s[14], "1");

    ui::user_select_index(p69, METHOD, 0);
    // This also drops the mass selection to item 0, so the index 1 found after opening can only
    // come from the file.
    ui::user_select_index(p69, ISO_OPTION, 0);
    ui::user_commit_value(p69, H2, 2);
    drv.messages.clear();
    ASSERT_EQ(open_file("pipe.qex"), OPEN_DONE);
    p69 = calculator_panel;
    EXPECT_EQ(ivalue(p69, METHOD), 2);
    EXPECT_EQ(ivalue(p69, JACKETS), 2);
    EXPECT_FLOAT_EQ(value(p69, H2), 0.8f);
    EXPECT_FLOAT_EQ(value(p69, SPARE), 3.25f);
    EXPECT_EQ(dimmed(p69, H2), 0);
    int index = -1;
    ui::get_index(p69, MASS, index);
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(value(result_panel, 12), -5.0f); // class C ran after opening
    EXPECT_FLOAT_EQ(pipe_inputs.jacket2_thickness, 0.8f);
}

TEST_F(PipeFiles, ExportHasNoThirdOctaveTableAfterAnIsoRun) {
    using namespace pipe_panel;
    export_to("formula.xls");
    std::vector<std::string> x = lines("formula.xls");
    // 44 lines: two opening lines, title and heads, nine octaves, a blank line with the second
    // title and heads, 27 third octaves and a closing line. The third-octave values therefore
    // start at index 16.
    ASSERT_EQ(x.size(), 2u + 2 + 9 + 3 + 27 + 1);
    EXPECT_EQ(x[14], "1/3 Octave Band Insertion Loss");
    EXPECT_EQ(x[16], "   25.0\t-16.9");
    ui::user_select_index(p69, METHOD, 2);
    export_to("iso.xls");
    x = lines("iso.xls");
    // The ISO classes give octave values only, so the 3 + 27 lines of the second table are gone
    // and 14 remain.
    ASSERT_EQ(x.size(), 2u + 2 + 9 + 1);
    // 31.5 Hz lies below the first octave of the classes, 125 Hz, and is written as 0.0.
    EXPECT_EQ(x[4], "   31.5\t  0.0");
    EXPECT_EQ(x[6], "  125.0\t -4.0");
    EXPECT_EQ(x[12], " 8000.0\t 29.0");
}

// The project-file fuzz seeds of calculators 4, 6 and 7 are complete, readable projects.
TEST_F(EnclosurePanels, FuzzSeedsOpenWhole) {
    // The link has to be in place before the loop, since opening calc5.qex already needs the
    // program.
    std::filesystem::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions"); // calculator 5 runs its program
    // The projects are opened one after another in the same session, and calc7.qex must stay last:
    // the checks after the loop look at the calculator it leaves open.
    for (const char *name : {"calc4.qex", "calc5.qex", "calc6.qex", "calc7.qex"}) {
        std::filesystem::copy_file(std::filesystem::path(QEX_TEST_DATA) / "../shell_files/fuzz_seeds/project" / name,
                                   dir / name, std::filesystem::copy_options::overwrite_existing);
        drv.messages.clear();
        EXPECT_EQ(open_file(name), OPEN_DONE) << name;
        // A project can open and still bring up a warning from its run, so an empty message list
        // is asked for as well.
        EXPECT_TRUE(drv.messages.empty()) << name << ": " << (drv.messages.empty() ? "" : drv.messages[0].text);
    }
    EXPECT_EQ(cur_calculator, 7);
    EXPECT_EQ(ivalue(calculator_panel, pipe_panel::METHOD), 2);
}
