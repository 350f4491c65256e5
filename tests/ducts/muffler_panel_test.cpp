// Calculator 53 through its panels: the library binding, the lined term from a curve known
// by hand, what a failed library run leaves, the project-file section and the export.
#include "ducts_fixture.h"

#include "app/ducts/muffler_panel.h"
#include "app/shell/core/bands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace muffler_panel;
namespace fs = std::filesystem;

namespace {

// The curves of a graph, without the limit lines drawn over them.
std::vector<ui::Plot> curves(int panel, int graph) {
    std::vector<ui::Plot> all, out;
    ui::get_plots(panel, graph, all);
    for (const ui::Plot &p : all)
        if (!p.limit)
            out.push_back(p);
    return out;
}

double mean_loss(std::initializer_list<double> v) {
    double s = 0;
    for (double x : v)
        s += std::pow(10.0, -x / 10);
    return -10 * std::log10(s / v.size());
}

// 341 points at 45, 75, ..., 10245 Hz, 10 dB over h/2 each, for h = 0.2 m and c = 342.9.
std::string fixture_text() {
    std::string s;
    char buf[128];
    for (int i = 0; i < 341; ++i) {
        double f = 45.0 + 30.0 * i;
        std::snprintf(buf, sizeof buf, "%e\n%e\n%e\n", f * 0.2 / 342.9, f, 10.0);
        s += buf;
    }
    return s;
}

class Muffler : public DuctsPanels {
  protected:
    int p53 = 0;
    // Opens calculator 53 with the real library or the stand-in (no library: none).
    void open_with(const char *library) {
        if (library)
            install(library, "linerpass.so");
        write("fixture.out", fixture_text());
        open(53);
        p53 = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p53), 53);
        ASSERT_TRUE(drv.messages.empty()) << drv.messages[0].text;
    }
    void set(int control, double v) { ui::user_commit_value(p53, control, v); }
    void select(int control, int index) { ui::user_select_index(p53, control, index); }
    int calls() { return static_cast<int>(lines("fake_calls.txt").size()); }
    // Height run only, h = 0.2 m, 0.05 m lined: 10 dB over 0.1 m is 5 dB over the length.
    void fixture_duct() {
        set(HEIGHT, 0.2);
        set(LIMIT_LINED, 100);
        set(LIMIT_TOTAL, 100);
        set(LENGTH, 0.05);
        select(CONFIG, 1); // value 2: two walls, the height apart
        ASSERT_EQ(ivalue(p53, CONFIG), 2);
    }
    std::vector<std::string> octave_texts() {
        std::vector<std::string> v;
        for (int c : OCTAVES)
            v.push_back(std::to_string(value(p53, c)));
        return v;
    }
};

} // namespace

TEST_F(Muffler, OpensWithTheLibraryAndShowsItsResult) {
    open_with(QEX_FUNCTIONS_DIR "/linerpass.so");
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(figure_history.fig_count, 1);
    // A square duct lined on all four walls needs one library run: the width run is the
    // same run.
    EXPECT_EQ(liner_cached_runs(), 1);
    EXPECT_EQ(lines("rduct.inp").size(), 13u);
    EXPECT_EQ(lines("rduct.out").size(), 3u * 341);
    EXPECT_FLOAT_EQ(value(p53, AREA), 0.09f);
    EXPECT_FLOAT_EQ(value(p53, PERIMETER), 1.2f);
    // Exit of a 0.3 x 0.3 m duct (D = 0.3385 m) at 500 Hz in free space, by hand.
    EXPECT_NEAR(value(p53, F_EXIT), 2 - (std::sqrt(4 * 0.09 / M_PI) - 0.3) / 0.1, 1e-4);
    std::vector<ui::Plot> nb = curves(sub_panel_2, NB_GRAPH);
    ASSERT_EQ(nb.size(), 2u);
    EXPECT_EQ(nb[0].x.size(), 341u);
    EXPECT_EQ(nb[0].color, ui::BLUE);
    EXPECT_EQ(nb[1].color, ui::RED);
}

TEST_F(Muffler, PositiveFlowRunsWithTheSound) {
    // Sound travelling against the flow is attenuated more at mid frequencies (it takes
    // longer through the lined section): the positive sign of control 60 is flow along
    // the sound.
    open_with(QEX_FUNCTIONS_DIR "/linerpass.so");
    set(LIMIT_LINED, 300);
    set(LENGTH, 0.5);
    set(FLOW, 60);
    float with = res_third[12]; // 400 Hz
    set(FLOW, -60);
    float against = res_third[12];
    EXPECT_GT(against, with + 1) << with << " " << against;
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(Muffler, InputFileOfEachConfiguration) {
    open_with(QEX_FAKE_LINERPASS);
    write("fixture.out", fixture_text());
    set(HEIGHT, 0.2);
    set(WIDTH, 0.3);
    set(FLOW, 34.29);
    struct Case {
        int index;  // of ring 75
        const char *h;
    } cases[] = {{0, "0.300000"}, {1, "0.200000"}, {2, "0.300000"}, {3, "0.400000"}, {4, "0.600000"}};
    for (const Case &c : cases) {
        ducts_reset(); // the file is written only for a run of the library
        select(CONFIG, c.index);
        std::vector<std::string> l = lines("rduct.inp");
        ASSERT_EQ(l.size(), 13u);
        EXPECT_EQ(l[0], "3");
        EXPECT_EQ(l[1], "0.100000");
        EXPECT_EQ(l[2], "342.899994");
        EXPECT_EQ(l[4], c.h) << c.index;
        EXPECT_EQ(l[7], "100000000000000000000.000000");
        EXPECT_EQ(l[8], "0.000000");
        EXPECT_EQ(l[9], "100.000000");
        EXPECT_EQ(l[12], "1.414200");
    }
    // Circular: the diameter; the sheets and the axial resistivity when switched on.
    ducts_reset();
    select(SHAPE, 1);
    set(FACING_ON, 1);
    set(FACING, 2.5);
    set(PERFORATED_ON, 1);
    set(OPEN_AREA, 25);
    set(SHEET, 0.001);
    set(HOLE, 0.004);
    set(BULK, 1);
    set(R_ALONG, 30000);
    std::vector<std::string> l = lines("rduct.inp");
    EXPECT_EQ(l[4], "0.200000");
    EXPECT_EQ(l[7], "30000.000000");
    EXPECT_EQ(l[8], "2.500000");
    EXPECT_EQ(l[9], "25.000000");
    EXPECT_EQ(l[10], "0.001000");
    EXPECT_EQ(l[11], "0.004000");
}

TEST_F(Muffler, LinedTermFromACurveKnownByHand) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    ASSERT_TRUE(drv.messages.empty());
    // Bands 0 to 2 and 4 hold no grid point; 3 (45 Hz) and 5 (75 Hz) do.
    for (int k : {0, 1, 2, 4})
        EXPECT_EQ(muffler_results[0][k], 0) << k;
    for (int k : {3, 5, 6, 16, 26})
        EXPECT_NEAR(muffler_results[0][k], 5, 1e-4) << k;
    // Octaves as the loss of the mean transmission: 63 Hz from 5, 0 and 5 dB.
    EXPECT_NEAR(value(p53, OCT_31), 0, 1e-5);
    EXPECT_NEAR(value(p53, OCT_63), mean_loss({5, 0, 5}), 1e-4);
    EXPECT_NEAR(value(p53, OCT_1000), 5, 1e-4);
    // eta above 2 first at 3435 Hz.
    EXPECT_NEAR(value(p53, HALF_LIMIT), 3435.0 / 2, 0.05);
    EXPECT_NEAR(value(p53, F_LINED), 5, 1e-4);
    EXPECT_NEAR(value(p53, EXP_LINED), 5, 1e-4);
    // The width pair holds nothing: the narrow-band total is the height run alone.
    std::vector<ui::Plot> nb = curves(sub_panel_2, NB_GRAPH);
    ASSERT_EQ(nb.size(), 2u);
    EXPECT_NEAR(nb[0].y[100], 5, 1e-4);
    EXPECT_NEAR(nb[1].y[100], 5, 1e-4);
    // The circular duct counts its run twice.
    select(SHAPE, 1);
    run_qex();
    EXPECT_NEAR(muffler_results[0][16], 10, 1e-4);
}

TEST_F(Muffler, MissingLibraryChangesNothing) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    std::vector<std::string> before = octave_texts();
    int figures = figure_history.fig_count;
    float single = value(p53, F_TOTAL);
    size_t drawn = plots(p53, GRAPH).size(); // the curve and its limit line
    uninstall("linerpass.so");
    set(THICKNESS, 0.05); // a new lining: the library is needed
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_EQ(drv.messages[0].text, "can't find functions/linerpass.dll, please copy and try again.");
    EXPECT_EQ(octave_texts(), before);
    EXPECT_EQ(figure_history.fig_count, figures);
    EXPECT_EQ(value(p53, F_TOTAL), single);
    EXPECT_EQ(plots(p53, GRAPH).size(), drawn);
}

TEST_F(Muffler, LibraryWithoutResultChangesNothing) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    std::vector<std::string> before = octave_texts();
    int figures = figure_history.fig_count;
    // A complete result of an earlier run is on disk; the library writes nothing now.
    write("rduct.out", fixture_text());
    fs::remove(dir / "fixture.out");
    set(THICKNESS, 0.05);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_EQ(drv.messages[0].text, "The lined-duct library gave no result.");
    EXPECT_FALSE(fs::exists(dir / "rduct.out"));
    EXPECT_EQ(octave_texts(), before);
    EXPECT_EQ(figure_history.fig_count, figures);
    // A short result is no result either.
    drv.messages.clear();
    std::string text = fixture_text();
    write("fixture.out", text.substr(0, text.size() / 2));
    set(THICKNESS, 0.06);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "The lined-duct library gave no result.");
    EXPECT_EQ(octave_texts(), before);
}

TEST_F(Muffler, UnchangedLiningReusesTheLastRun) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    int n = calls();
    std::vector<std::string> before = octave_texts();
    // Limits, switches, element inputs and the plotted quantity need no library run.
    set(LIMIT_TOTAL, 80);
    set(INC_INLET, 0);
    set(BEND_WIDTH, 0.5);
    select(PLOTTED, 1);
    select(PLOTTED, 0);
    set(FREQ, 800);
    run_qex();
    EXPECT_EQ(calls(), n);
    EXPECT_EQ(octave_texts(), before);
    // Even without the library.
    uninstall("linerpass.so");
    run_qex();
    EXPECT_TRUE(drv.messages.empty());
    install(QEX_FAKE_LINERPASS, "linerpass.so");
    set(THICKNESS, 0.05);
    EXPECT_EQ(calls(), n + 1);
}

TEST_F(Muffler, OctaveIsTheLossOfTheMeanTransmission) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    set(HEIGHT, 0.3);
    set(WIDTH, 0.3);
    select(PLOTTED, 1); // inlet
    // Inlet of a 0.3 m square duct at 400, 500 and 630 Hz: 6.13, 7.29, 8.05 dB -> 7.09 dB.
    EXPECT_NEAR(res_third[12], 6.13, 0.005);
    EXPECT_NEAR(res_third[13], 7.29, 0.005);
    EXPECT_NEAR(res_third[14], 8.05, 0.005);
    EXPECT_NEAR(value(p53, OCT_500), 7.09, 0.005);
}

TEST_F(Muffler, IncludesAndLimits) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    for (int c : {INC_LINED, INC_INLET, INC_EXIT, INC_EXPANSION, INC_BEND})
        set(c, 0);
    select(PLOTTED, 5);
    for (int k = 0; k < 27; ++k)
        EXPECT_EQ(res_third[k], 0) << k;
    EXPECT_EQ(value(p53, F_TOTAL), 0);
    // A lined value above control 38 is limited before the expansion loss uses it.
    set(LENGTH, 0.5); // 50 dB
    set(LIMIT_LINED, 20);
    set(INC_EXPANSION, 1);
    EXPECT_NEAR(muffler_results[0][16], 20, 1e-4);
    EXPECT_FLOAT_EQ(muffler_results[3][16],
                    muffler_core::expansion_atten(1000, 342.9f, 20, value(p53, RATIO), value(p53, CHAMBER)));
    EXPECT_FLOAT_EQ(res_third[16], muffler_results[3][16]);
}

TEST_F(Muffler, ShapeSwitchPicksThePlottedQuantity) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    auto labels = [&] {
        std::vector<std::string> v;
        int n = 0;
        ui::num_items(p53, PLOTTED, n);
        for (int i = 0; i < n; ++i) {
            std::string s;
            ui::get_item_label(p53, PLOTTED, i, s);
            v.push_back(s);
        }
        return v;
    };
    select(SHAPE, 1);
    EXPECT_EQ(ivalue(p53, PLOTTED), 1);
    EXPECT_EQ(labels().back(), "Unlined circular duct - VDI2081-1 (2003)");
    EXPECT_EQ(ivalue(p53, ROUND_BEND), 1);
    EXPECT_EQ(dimmed(p53, CONFIG), 1);
    select(SHAPE, 0);
    EXPECT_EQ(ivalue(p53, PLOTTED), 0);
    EXPECT_EQ(labels().back(), "Unlined square duct - VDI2081-1 (2003)");
    EXPECT_EQ(dimmed(p53, CONFIG), 0);
    // An unlined duct curve: ASHRAE's dB/m times the lined length. 0.2 x 0.3 m lies
    // between the 0.15 and 0.305 m rows, linear in the area.
    select(PLOTTED, 6);
    double t = (0.06 - 0.15 * 0.15) / (0.305 * 0.305 - 0.15 * 0.15);
    EXPECT_NEAR(res_third[3], (0.98 + (1.15 - 0.98) * t) * 0.05, 1e-5);
}

TEST_F(Muffler, FlowResistivityPanel) {
    open_with(QEX_FAKE_LINERPASS);
    ui::user_click(p53, 145);
    int p35 = sub_panel_3;
    ui::user_commit_value(p35, FR_R1_0, 20000);
    ui::user_commit_value(p35, FR_T, 100);
    EXPECT_NEAR(value(p35, FR_R1), 22566, 1);
    EXPECT_NEAR(value(p53, R_ACROSS), 22566, 1);
    EXPECT_NEAR(value(p53, R_ALONG), 10000 * std::sqrt(373.0 / 293), 1);
}

TEST_F(Muffler, HistoryLimit) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    ui::user_commit_value(p53, OVERLAP, 1);
    while (figure_history.fig_count < 49)
        run_qex();
    EXPECT_TRUE(drv.messages.empty());
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Too Many figures, please clear and then continue");
    std::vector<ui::Plot> all = plots(p53, GRAPH);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const ui::Plot &pl) { return pl.name.empty() && !pl.limit; }),
              50);
}

// A lined term held at its limit says so: a limit line on the graph, the bands held there
// marked and named in the legend, and the octave results that hold them captioned so.
TEST_F(Muffler, BandsHeldAtTheLimitAreMarked) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct(); // 5 dB in every band
    set(LIMIT_LINED, 4);
    auto held = [&] {
        for (const ui::Plot &pl : plots(p53, GRAPH))
            if (pl.name == "Band held at the limit")
                return pl;
        return ui::Plot{};
    };
    std::vector<ui::Plot> all = plots(p53, GRAPH);
    ASSERT_EQ(std::count_if(all.begin(), all.end(), [](const ui::Plot &pl) { return pl.limit == 2; }), 1);
    auto line = std::find_if(all.begin(), all.end(), [](const ui::Plot &pl) { return pl.limit == 2; });
    EXPECT_DOUBLE_EQ(line->y[0], 4);
    EXPECT_EQ(line->text, "Limit 4 dB");
    // The fixture's curve starts at 45 Hz: the bands below have less than 5 dB.
    ui::Plot h = held();
    size_t at_limit = std::count_if(res_third, res_third + 27, [](float v) { return v >= 4; });
    EXPECT_GE(at_limit, 20u);
    EXPECT_EQ(h.x.size(), at_limit);
    for (double y : h.y)
        EXPECT_FLOAT_EQ(y, 4);
    std::string caption;
    ui::get_attr(p53, OCTAVES[5], ui::Attr::Label, caption);
    EXPECT_EQ(caption, "1 kHz at the limit");
    ui::get_attr(p53, F_LINED, ui::Attr::Label, caption);
    EXPECT_EQ(caption, "Lined duct (dB) at the limit");
    // Above the term nothing is held: no marks, the captions as they were.
    set(LIMIT_LINED, 6);
    EXPECT_TRUE(held().x.empty());
    ui::get_attr(p53, OCTAVES[5], ui::Attr::Label, caption);
    EXPECT_EQ(caption, "1 kHz");
    ui::get_attr(p53, F_LINED, ui::Attr::Label, caption);
    EXPECT_EQ(caption, "Lined duct (dB)");
    all = plots(p53, GRAPH);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const ui::Plot &pl) { return pl.limit == 2; }), 1);
}

TEST_F(Muffler, SectionRoundTrip) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    select(SHAPE, 1);
    set(FLOW, -12.5);
    set(RATIO, 3.25);
    set(CURSOR, 1);
    ui::user_commit_value(p53, OVERLAP, 1);
    select(PLOTTED, 3);
    run_qex();
    save_as("m.qex");
    std::vector<std::string> s = section("m.qex");
    ASSERT_EQ(s.size(), 40u);
    for (int line = 1; line <= 40; ++line) {
        bool integer = line <= 2 || (line >= 13 && line <= 19) || line == 27 || (line >= 31 && line <= 36) ||
                       line >= 39;
        EXPECT_EQ(is_int_line(s[line - 1]), integer) << line << ": " << s[line - 1];
    }
    EXPECT_EQ(s[0], "1");
    EXPECT_EQ(s[18], "3");
    EXPECT_EQ(s[19], "-1.250000e+01");

    select(SHAPE, 0);
    set(FLOW, 5);
    set(RATIO, 2);
    set(CURSOR, 0);
    ASSERT_EQ(open_file("m.qex"), OPEN_DONE);
    p53 = calculator_panel;
    EXPECT_EQ(ivalue(p53, SHAPE), 1);
    EXPECT_FLOAT_EQ(value(p53, FLOW), -12.5f);
    EXPECT_FLOAT_EQ(value(p53, RATIO), 3.25f);
    EXPECT_EQ(ivalue(p53, PLOTTED), 3);
    EXPECT_EQ(ivalue(p53, CURSOR), 1);
    EXPECT_EQ(dimmed(p53, CURSOR_F), 0);
    EXPECT_EQ(overlap, 1);
    save_as("m2.qex");
    EXPECT_EQ(section("m2.qex"), s);
}

TEST_F(Muffler, DamagedSectionsAreRefusedWhole) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    set(RATIO, 7.5);
    save_as("m.qex");
    std::vector<std::string> s = section("m.qex");
    struct Damage {
        int line;
        const char *text;
    } damages[] = {{33, "6"},          // configuration 1 to 5
                   {19, "8"},          // a circular item for a rectangular duct
                   {27, "1"},          // the two shape lines differ
                   {14, "2"},          // a switch
                   {21, "nan"},        // a length
                   {5, "0.001x"},      // not a number
                   {40, ""}};          // short
    for (const Damage &d : damages) {
        std::vector<std::string> bad = s;
        if (*d.text)
            bad[d.line - 1] = d.text;
        else
            bad.pop_back();
        write("bad.qex", with_section("m.qex", bad));
        drv.messages.clear();
        EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED) << d.line;
        EXPECT_EQ(drv.messages.size(), 1u);
        // Nothing of the file reached the panel: it keeps the 7.5 it showed.
        p53 = calculator_panel;
        EXPECT_FLOAT_EQ(value(p53, RATIO), 7.5f) << d.line;
    }
}

TEST_F(Muffler, ExportBody) {
    open_with(QEX_FAKE_LINERPASS);
    fixture_duct();
    set(HEIGHT, 0.3);
    set(WIDTH, 0.3);
    export_to("m.xls");
    std::string got = read_file(dir / "m.xls");
    std::string want = read_file(fs::path(QEX_TEST_DATA) / "golden" / "muffler.xls");
    EXPECT_EQ(got, want);
    // Each octave row ends with a tab before the line end.
    std::vector<std::string> l = lines("m.xls");
    ASSERT_GT(l.size(), 40u);
    EXPECT_EQ(l[35].back(), '\t');
}

TEST_F(Muffler, FuzzSeedsOpenWhole) {
    open_with(QEX_FAKE_LINERPASS);
    for (const char *name : {"calc53.qex", "calc53_circular.qex"}) {
        fs::copy_file(fs::path(QEX_TEST_DATA) / "../shell_files/fuzz_seeds/project" / name, dir / name);
        EXPECT_EQ(open_file(name), OPEN_DONE) << name;
    }
    EXPECT_EQ(ivalue(calculator_panel, SHAPE), 1);
    EXPECT_TRUE(drv.messages.empty());
}
