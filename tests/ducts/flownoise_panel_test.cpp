// Calculator 54 through its panels: the fitting set-up that keeps typed dimensions, the
// lists' positions, the flow-noise outputs, the airway panel and table, the project-file
// section and the export.
#include "ducts_fixture.h"

#include "app/ducts/flownoise_panel.h"
#include "app/shell/help.h"

#include <cmath>

using namespace flownoise_panel;
namespace fs = std::filesystem;

namespace {

// Each test starts with calculator 54 open on two panels: p34 with the fitting, duct, silencer and
// flow-noise tools, and p31 with the airways' sizes and speeds. Both handles must be read again
// after a project file is opened.
class FlowNoise : public DuctsPanels {
  protected:
    int p34 = 0, p31 = 0;
    void SetUp() override {
        DuctsPanels::SetUp();
        open(54);
        p34 = calculator_panel;
        p31 = sub_panel_4;
        ASSERT_EQ(ui::panel_resource(p34), 34);
        ASSERT_EQ(ui::panel_resource(p31), 31);
    }
    // set and select reach p34 alone; airway entries are committed on p31 directly.
    void set(int control, double v) { ui::user_commit_value(p34, control, v); }
    void select(int control, int index) { ui::user_select_index(p34, control, index); }
    // Returns the text of the selected item, not its position, so a list refilled with the wrong
    // items fails even when the index is right.
    std::string item_label(int control) {
        int i = 0;
        ui::get_index(p34, control, i);
        std::string s;
        ui::get_item_label(p34, control, i, s);
        return s;
    }
    // Starting from -1 keeps an attribute that was not read apart from hidden (0) and shown (1).
    int visible_of(int panel, int control) {
        int v = -1;
        ui::get_attr(panel, control, ui::Attr::Visible, v);
        return v;
    }
};

} // namespace

TEST_F(FlowNoise, OpensWithEveryToolComputed) {
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_EQ(ivalue(p34, FN_COLOUR), 0);
    // ASHRAE's straight duct: 0.5 x 0.5 m, 10 m/s, 0.15 mm, air of 1.8263e-5 Pa s
    // (Sutherland at 20 degrees C): Re = 330 183, Colebrook 0.016824, 20.29 Pa over 10 m.
    EXPECT_NEAR(value(p34, DUCT_DP), 20.29, 0.005);
    // The core test has 0.016835 for the same duct because it uses a viscosity of 1.84e-5; the
    // panel's 1.8263e-5 raises Re and lowers the friction factor slightly.
    EXPECT_NEAR(value(p34, DUCT_LAMBDA), 0.016824, 5e-7);
    // Bellmouth r = D = 1 m: 0.03 + 0.97 e^(-10/0.655).
    EXPECT_NEAR(value(p34, FIT_K), 0.03, 1e-5);
    EXPECT_EQ(item_label(FIT_ITEM), "(a) Contracting bellmouth");
    EXPECT_EQ(item_label(FN_ELEMENT), "Splitter muffler (not gas turbine)");
}

TEST_F(FlowNoise, TypedDimensionsSurviveRunAndReopening) {
    select(FIT_ITEM, 2); // (c) step contraction: defaults d1 2 m, d2 1 m
    EXPECT_FLOAT_EQ(value(p34, FIT_DIMS[0]), 2);
    EXPECT_NEAR(value(p34, FIT_K), 0.375, 5e-5); // Crane: 0.5 (1 - 1/4)
    set(FIT_DIMS[0], 3);
    // A recalculation must not write the fitting's defaults over the typed 3 m; only a new choice
    // of fitting does that.
    run_qex();
    EXPECT_FLOAT_EQ(value(p34, FIT_DIMS[0]), 3);
    // With d1 = 3 m and d2 = 1 m, beta squared is 1/9 and K = 0.4444.
    float k3 = 0.5f * (1 - 1 / 9.0f);
    EXPECT_NEAR(value(p34, FIT_K), k3, 1e-4);
    save_as("f.qex");
    set(FIT_DIMS[0], 5);
    // The 5 typed after saving shows that the 3 read back comes from the file and not from what
    // the panel still held.
    ASSERT_EQ(open_file("f.qex"), OPEN_DONE);
    p34 = calculator_panel;
    EXPECT_FLOAT_EQ(value(p34, FIT_DIMS[0]), 3);
    EXPECT_NEAR(value(p34, FIT_K), k3, 1e-4);
    EXPECT_EQ(item_label(FIT_ITEM), "(c) Step contraction");
    // Choosing another fitting writes its defaults.
    select(FIT_ITEM, 0);
    EXPECT_FLOAT_EQ(value(p34, FIT_DIMS[0]), 1);
}

TEST_F(FlowNoise, ListPositionsAcrossRefills) {
    select(FIT_SYSTEM, 1);
    EXPECT_EQ(item_label(FIT_ITEM), "(a) Straight pipe, 10 diameters long (K=0.1)");
    // A straight pipe has no variants, so the variant list is hidden.
    EXPECT_EQ(visible_of(p34, FIT_VARIANT), 0);
    EXPECT_EQ(dimmed(p34, FIT_DUCT_NOTE), 1);
    select(FIT_ITEM, 9);
    select(FIT_SYSTEM, 0); // position 9 does not exist for ducts: the last one, 8
    EXPECT_EQ(item_label(FIT_ITEM), "(l) Rounded duct bends");
    EXPECT_NEAR(value(p34, FIT_K), 0.2066, 5e-5);
    // The position was cut to 8 by the shorter duct list and stays there: the pipe list now shows
    // its item 8, not the item 9 chosen earlier.
    select(FIT_SYSTEM, 1);
    EXPECT_EQ(item_label(FIT_ITEM), "(i) Sudden contraction");
    select(FIT_ITEM, 1);
    select(FIT_VARIANT, 2);
    EXPECT_NEAR(value(p34, FIT_K), 2.0, 1e-6);
    select(FIT_ITEM, 4); // a tee: the third variant becomes the second
    EXPECT_EQ(item_label(FIT_VARIANT), "(ii) Past branch (K=1.40)");
    EXPECT_NEAR(value(p34, FIT_K), 1.40, 1e-6);
    // The pressure loss doubles with the density.
    float dp = value(p34, FIT_DP);
    // Control 15 of the constants panel is the air density; 2.412 is twice 1.206. K does not
    // depend on it, so the loss doubles once run_qex recomputes.
    ui::set_value(constants_panel, 15, 2.412f);
    run_qex();
    EXPECT_NEAR(value(p34, FIT_DP), 2 * dp, 1e-3);
}

TEST_F(FlowNoise, FitsOutsideTheirRangeShowNoLoss) {
    select(FIT_ITEM, 4); // (e) with d2 < d1 is no expansion: no K
    set(FIT_DIMS[1], 0.5);
    // The core returns a K that is not finite here. The panel writes 0 and dims both K and the
    // pressure loss, which sets this case apart from a fitting with a true K of 0.
    EXPECT_EQ(value(p34, FIT_K), 0);
    EXPECT_EQ(dimmed(p34, FIT_K), 1);
    EXPECT_EQ(value(p34, FIT_DP), 0);
    EXPECT_EQ(dimmed(p34, FIT_DP), 1);
    select(FIT_ITEM, 7); // mitred bend at V 0
    set(FIT_SPEED, 0);
    EXPECT_EQ(value(p34, FIT_K), 0);
    EXPECT_EQ(dimmed(p34, FIT_K), 1);
    set(FIT_SPEED, 1 / 6.63);
    set(FIT_DIMS[3], 45);
    // With V Dh = 1/6.63 the bend's R is 1, and at 45 degrees K is the core test's 0.4698. A valid
    // result must also clear the dimming left by the failed one.
    EXPECT_NEAR(value(p34, FIT_K), 0.4698, 5e-5);
    EXPECT_EQ(dimmed(p34, FIT_K), 0);
    EXPECT_EQ(dimmed(p34, FIT_DP), 0);
    EXPECT_EQ(visible_of(p34, FIT_ANGLE_NOTE), 1);
}

// The steps and cones say on the panel whose relation gives K and on which duct's speed;
// the other fittings, and the pipe system, show no such note.
TEST_F(FlowNoise, StepsAndConesNameTheirMethod) {
    auto note = [&] {
        std::string s;
        ui::get_value(p34, FIT_METHOD_NOTE, s);
        return s;
    };
    // start is the beginning of the expected note, enough to tell the relations apart without
    // fixing the whole text.
    const struct {
        int item;
        const char *start; // empty: no note
    } cases[] = {
        {2, "Crane TP-410, V in d2: K = 0.5 (1 − β²)"},
        {3, "Crane TP-410, V in d2: K = 0.8 sin(θ/2)"},
        {4, "Borda–Carnot, V in d1"},
        {5, "Crane TP-410, V in d1"},
        {0, ""},
        {7, ""},
    };
    for (const auto &c : cases) {
        select(FIT_ITEM, c.item);
        EXPECT_EQ(visible_of(p34, FIT_METHOD_NOTE), *c.start ? 1 : 0) << c.item;
        if (*c.start) {
            // rfind with position 0 can match only at the very start, so this is a prefix test.
            EXPECT_EQ(note().rfind(c.start, 0), 0u) << c.item << ": " << note();
        }
    }
    // Fitting 3 has a note, so changing to the pipe system must hide one that is showing.
    select(FIT_ITEM, 3);
    select(FIT_SYSTEM, 1);
    EXPECT_EQ(visible_of(p34, FIT_METHOD_NOTE), 0);
}

TEST_F(FlowNoise, AirwaysAddAndCopy) {
    // The level with one airway is the base for the sums below: N equal airways add 10 lg N, which
    // is 3.01 dB for two and 11.76 dB for fifteen.
    float one = value(p34, FN_OCTAVES[4]);
    ui::user_commit_value(p31, AIRWAYS_ALIKE, 1);
    set(FN_AIRWAYS, 2);
    EXPECT_NEAR(value(p34, FN_OCTAVES[4]) - one, 3.01, 0.005);
    // The free-stream level belongs to a single airway, so it is hidden once N is 2.
    EXPECT_EQ(visible_of(p34, FN_FREE_STREAM), 0);
    EXPECT_EQ(dimmed(p34, FN_DIM1), 1);
    // All alike, N = 4: airways 2 to 4 copy airway 1; 5 to 15 keep their values, dimmed.
    ui::user_commit_value(p31, AIRWAYS_ALIKE, 0);
    // Index 5 is the sixth airway, outside the four in use below, and its own width shows where
    // the copying stops.
    ui::user_commit_value(p31, AIRWAY_WIDTH[5], 0.35);
    ui::user_commit_value(p31, AIRWAY_WIDTH[0], 0.25);
    ui::user_commit_value(p31, AIRWAYS_ALIKE, 1);
    set(FN_AIRWAYS, 4);
    EXPECT_FLOAT_EQ(value(p31, AIRWAY_WIDTH[3]), 0.25f);
    EXPECT_FLOAT_EQ(value(p31, AIRWAY_WIDTH[5]), 0.35f);
    EXPECT_EQ(dimmed(p31, AIRWAY_WIDTH[3]), 0);
    EXPECT_EQ(dimmed(p31, AIRWAY_WIDTH[5]), 1);
    // 15 airways, the most the tool holds; N = 20 is refused (it was taken as 15 without a
    // word, 1.25 dB short of 20 airways).
    ui::user_commit_value(p31, AIRWAYS_ALIKE, 0);
    // Airways 1 to 4 are 0.25 m wide by now and the sixth 0.35 m. All go back to 0.2 m so that the
    // sum is again one of equal airways.
    for (int i = 0; i < 15; ++i)
        ui::user_commit_value(p31, AIRWAY_WIDTH[i], 0.2);
    set(FN_AIRWAYS, 15);
    EXPECT_NEAR(value(p34, FN_OCTAVES[4]) - one, 10 * std::log10(15.0), 0.005);
    drv.messages.clear();
    set(FN_AIRWAYS, 20);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "The number of airways N must lie between 1 and 15.");
    // The refused entry leaves the fifteen-airway result in place.
    EXPECT_NEAR(value(p34, FN_OCTAVES[4]) - one, 10 * std::log10(15.0), 0.005);
}

TEST_F(FlowNoise, StackPinsAndBendsDimTheOctavesTheyLack) {
    select(FN_ELEMENT, 2);
    std::vector<ui::Plot> p = plots(p34, FN_GRAPH);
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].x.size(), 15u);
    // The positions are third-octave band numbers, 6 being 100 Hz. The fifteen bands fill the
    // octaves from 125 to 2000 Hz, so the two octaves below and the two above have no level.
    EXPECT_EQ(p[0].x.front(), 6);
    EXPECT_EQ(p[0].x.back(), 20);
    for (int k : {0, 1, 7, 8}) {
        EXPECT_EQ(dimmed(p34, FN_OCTAVES[k]), 1) << k;
        EXPECT_EQ(res_oct[k], 0);
    }
    EXPECT_EQ(dimmed(p34, FN_OCTAVES[4]), 0);
    // Bend in a circular duct of 0.2 m at 20 m/s: f_min 100 Hz.
    select(FN_CONFIG, 2);
    select(FN_ELEMENT, 2);
    set(FN_DIM1, 0.2);
    set(FN_SPEED, 20);
    // The lowest valid frequency is U/D = 20/0.2 = 100 Hz. The 63 Hz octave lies wholly below it
    // and is left out; the 125 Hz octave counts.
    EXPECT_NEAR(value(p34, FN_F_MIN), 100, 1e-3);
    EXPECT_EQ(dimmed(p34, FN_OCTAVES[1]), 1);
    EXPECT_EQ(value(p34, FN_OCTAVES[1]), 0);
    EXPECT_EQ(dimmed(p34, FN_OCTAVES[2]), 0);
    p = plots(p34, FN_GRAPH);
    // The octave left out is drawn as 0, and the export below writes the same 0.0 in its row.
    EXPECT_EQ(p.back().y[1], 0);
    export_to("b.xls");
    std::vector<std::string> l = lines("b.xls");
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[6], "   63.0\t  0.0");
}

TEST_F(FlowNoise, ConfigurationOneSetsTheStaticPressure) {
    set(FN_STATIC, 5);
    // Choosing this configuration writes its own static pressure over the typed 5.
    select(FN_CONFIG, 1);
    EXPECT_FLOAT_EQ(value(p34, FN_STATIC), 2000);
    EXPECT_EQ(visible_of(p34, FN_STATIC), 1);
    EXPECT_EQ(item_label(FN_ELEMENT), "All except gas turbines");
    // A remembered element the refilled list lacks takes its last item.
    select(FN_CONFIG, 2);
    // Position 4 is the last of the five elements of configuration 2. Configuration 1 has two, so
    // the position is cut to 1.
    select(FN_ELEMENT, 4);
    select(FN_CONFIG, 1);
    EXPECT_EQ(item_label(FN_ELEMENT), "Gas turbines");
}

TEST_F(FlowNoise, AirwayTable) {
    std::string t = "Airway \t Hi \t hi \t U \n";
    for (int i = 0; i < 7; ++i)
        t += std::to_string(i) + "\t1.5\t0.1" + std::to_string(i) + "\t12.5\n";
    write("a.txt", t);
    // The tenth airway lies beyond the file's seven rows, so its height must survive the load.
    ui::user_commit_value(p31, AIRWAY_HEIGHT[9], 2.25);
    load_table("a.txt");
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(value(p31, AIRWAY_WIDTH[6]), 0.16f);
    EXPECT_FLOAT_EQ(value(p31, AIRWAY_HEIGHT[0]), 1.5f);
    EXPECT_FLOAT_EQ(value(p31, AIRWAY_HEIGHT[9]), 2.25f);
    save_table("b.txt");
    std::vector<std::string> l = lines("b.txt");
    // Saving writes all fifteen airways under the heading, however few rows were loaded. Rows are
    // numbered from 0, with sizes to three decimals and speeds to two.
    ASSERT_EQ(l.size(), 16u);
    EXPECT_EQ(l[0], "Airway \t Hi - Airway width (m) parallel to baffles \t hi - Airway width (m) between baffles \t "
                    "Flow speed (m/s) ");
    EXPECT_EQ(l[7], "6\t    1.500\t    0.160\t   12.50");
    // A row that does not parse stops the load and changes nothing.
    write("bad.txt", "h\n0\t3\t0.3\t9\n1\t3\tx\t9\n");
    // The first row is good and holds a height of 3. Finding 1.5 afterwards shows that no row is
    // applied before the whole table has parsed.
    load_table("bad.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_FLOAT_EQ(value(p31, AIRWAY_HEIGHT[0]), 1.5f);
}

TEST_F(FlowNoise, SectionRoundTripAndDamage) {
    select(FN_CONFIG, 3);
    select(FN_ELEMENT, 2);
    set(FN_DIM1, 0.75);
    select(FIT_SYSTEM, 1);
    select(FIT_ITEM, 3);
    select(FIT_VARIANT, 1);
    select(DUCT_MATERIAL, 5); // other: the user's roughness
    set(DUCT_ROUGHNESS, 1.25);
    ui::user_commit_value(p31, AIRWAY_SPEED[14], 17.5);
    select(SIL_TYPE, 1);
    set(SIL_SPLITTER, 0.25);
    save_as("f.qex");
    std::vector<std::string> s = section("f.qex");
    ASSERT_EQ(s.size(), 79u);
    int ints = 0;
    for (const std::string &l : s)
        ints += is_int_line(l);
    EXPECT_EQ(ints, 11);
    EXPECT_EQ(s[0], "3");
    EXPECT_EQ(s[1], "2");
    // The material is stored by its code and not by its list position: position 5, the user's own
    // roughness, is saved as 9.
    EXPECT_EQ(s[56], "9");

    // Both lists are refilled with other items before the file is opened, so opening must fill
    // them again for the saved configuration and system before the saved positions mean anything.
    select(FN_CONFIG, 0);
    select(FIT_SYSTEM, 0);
    ASSERT_EQ(open_file("f.qex"), OPEN_DONE);
    p34 = calculator_panel;
    p31 = sub_panel_4;
    EXPECT_EQ(item_label(FN_ELEMENT), "Louvres with partially closed damper (K=8)");
    EXPECT_EQ(item_label(FIT_ITEM), "(d) Elbow (welded, r/D = 1.5)");
    EXPECT_EQ(item_label(FIT_VARIANT), "(ii) 90 degress (K=0.33)");
    EXPECT_FLOAT_EQ(value(p34, DUCT_ROUGHNESS), 1.25f);
    EXPECT_FLOAT_EQ(value(p31, AIRWAY_SPEED[14]), 17.5f);
    EXPECT_FLOAT_EQ(value(p34, SIL_SPLITTER), 0.25f);
    EXPECT_NEAR(value(p34, FIT_K), 0.33, 1e-6);
    save_as("g.qex");
    // A second save gives the same 79 lines, so nothing is rounded or reordered by a round trip.
    EXPECT_EQ(section("g.qex"), s);

    // line counts from 1, as in the section, and text replaces that line. Most entries are
    // integers outside the accepted choices, such as configuration 4 where 0 to 3 exist; the last
    // is not a number.
    struct Damage {
        int line;
        const char *text;
    } damages[] = {{1, "4"}, {2, "4"}, {57, "3"}, {63, "10"}, {64, "2"}, {65, "3"}, {71, "3"}, {4, "2"}, {30, "x"}};
    for (const Damage &d : damages) {
        // Each case damages a fresh copy, so a rejection can be put down to that one line.
        std::vector<std::string> bad = s;
        bad[d.line - 1] = d.text;
        write("bad.qex", with_section("f.qex", bad));
        drv.messages.clear();
        EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED) << d.line;
    }
}

TEST_F(FlowNoise, ExportBody) {
    export_to("f.xls");
    std::string got = read_file(dir / "f.xls");
    // The default state is exported and compared byte for byte, so a change to a default or a
    // number format shows up here.
    EXPECT_EQ(got, read_file(fs::path(QEX_TEST_DATA) / "golden" / "flownoise.xls"));
}

// The seed must open without any message; otherwise it would exercise only the rejection path.
TEST_F(FlowNoise, FuzzSeedsOpenWhole) {
    fs::copy_file(fs::path(QEX_TEST_DATA) / "../shell_files/fuzz_seeds/project/calc54.qex", dir / "calc54.qex");
    EXPECT_EQ(open_file("calc54.qex"), OPEN_DONE);
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(FlowNoise, FiguresOpenInTheDocumentViewer) {
    std::string viewer = help_viewer;
    // The command true exits at once with success, so the click runs the whole launch without
    // opening a window.
    help_viewer = "true";
    fs::copy_file(fs::path(QEX_DIST_DIR) / "pictures" / "fig8_39.pdf", dir / "pictures" / "fig8_39.pdf");
    ui::user_click(p34, 103);
    EXPECT_TRUE(drv.messages.empty());
    ui::user_click(p34, 105); // fig8_40.pdf is not in this program directory
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_NE(drv.messages[0].text.find("fig8_40.pdf"), std::string::npos);
    // help_viewer is shared by the whole program, so the earlier command is put back for the tests
    // that follow.
    help_viewer = viewer;
}
