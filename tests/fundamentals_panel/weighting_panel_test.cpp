// Calculator 14 through its panels: dimming, graphs, and its files.
#include "fund_fixture.h"

#include "app/fundamentals/weighting.h"
#include "app/shell/project.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace wc = weighting_controls;

namespace {

// Opens calculator 14 and works it as a user would. Each test calls open() first, then changes
// controls with set(), which commits the value and brings the results up to date, or with
// ui::set_value, which changes a control without a run and so leaves results and curves as they
// were.
class Weighting : public FundTest {
  protected:
    // Zero until open() fills them. Reopening the calculator can give the panels new handles, so a
    // test that does so reads the ones it uses again.
    int p132 = 0, p131 = 0;
    // A failed ASSERT here leaves just this function, so the test body would still go on with
    // whatever handles were stored.
    void open() {
        open_part1(7);
        ASSERT_EQ(cur_calculator, 14);
        p132 = calculator_panel;
        p131 = sub_panel_1;
        ASSERT_EQ(ui::panel_resource(p132), 132);
        ASSERT_EQ(ui::panel_resource(p131), 131);
    }
    void set(int panel, int control, double x) { ui::user_commit_value(panel, control, x); }
    // Point counts of the curves on a graph, oldest first.
    std::vector<size_t> counts(int panel, int graph) {
        std::vector<size_t> n;
        for (auto& p : plots(panel, graph)) n.push_back(p.x.size());
        return n;
    }
    // Returns the first plot in the given colour, or null when none has it, as for a hidden curve.
    // The pointer goes into a static copy that the next call replaces, so finish with one curve
    // before fetching another.
    const ui::Plot* curve(int panel, int graph, int colour) {
        static std::vector<ui::Plot> keep;
        keep = plots(panel, graph);
        for (auto& p : keep)
            if (p.color == colour) return &p;
        return nullptr;
    }
    std::string axis_name(int panel, int graph) {
        ui::AxisState a;
        ui::get_axis(panel, graph, ui::Axis::Y, a);
        return a.name;
    }
};

constexpr int GRAPH = wc::MAIN_GRAPH, ALL = wc::ALL_GRAPH;

}  // namespace

TEST_F(Weighting, LinearAndBDimTheInfrasoundWeights) {
    open();
    set(p132, wc::NETWORK, 0);
    for (int c : {155, 14, 10, 50, 57, 46, 41, 137, 89}) EXPECT_EQ(dimmed(p131, c), 1) << c;
    EXPECT_EQ(v(p132, 168), 0.0);                   // 16 Hz weight
    EXPECT_EQ(v(p132, 167), v(p132, 271));          // input 1 + weight at 16 Hz
    set(p132, wc::NETWORK, 2);                      // B: A's infrasound values, dimmed
    EXPECT_FLOAT_EQ(static_cast<float>(v(p131, 155)), -197.6f);
    EXPECT_EQ(dimmed(p131, 155), 1);
    set(p132, wc::NETWORK, 3);                      // C has its own
    EXPECT_FLOAT_EQ(static_cast<float>(v(p131, 155)), -77.0f);
    EXPECT_EQ(dimmed(p131, 155), 0);
}

TEST_F(Weighting, GDimsTheMainBandsAbove315Hz) {
    open();
    set(p132, wc::NETWORK, 4);
    // G reaches up to 315 Hz. The checks straddle that edge: 250 against 500 Hz for octaves, 315
    // against 400 Hz for thirds.
    EXPECT_EQ(dimmed(p132, 12), 0);   // 250 Hz octave weight
    EXPECT_EQ(dimmed(p132, 11), 1);   // 500 Hz
    EXPECT_EQ(dimmed(p132, 52), 1);   // combined weighted, 500 Hz
    EXPECT_EQ(dimmed(p132, 75), 0);   // 315 Hz third weight
    EXPECT_EQ(dimmed(p132, 74), 1);   // 400 Hz
    EXPECT_EQ(dimmed(p132, 108), 1);  // combined weighted, 20 kHz
    EXPECT_EQ(v(p132, 92), v(p132, 58));  // dimmed bands show the unweighted value
    set(p132, wc::NETWORK, 1);
    for (int c : {11, 52, 74, 108}) EXPECT_EQ(dimmed(p132, c), 0) << c;
}

TEST_F(Weighting, BandWithoutEnergyIsDimmedAndLeftOutOfTheCurves) {
    open();
    set(p132, wc::NETWORK, 0);
    set(p132, wc::DISPLAY, 1);
    set(p132, wc::OCT_RULE, 1);                // input 1 minus input 2
    set(p132, wc::in2_oct[3], 95);             // 125 Hz: input 2 above input 1 (90 dB)
    EXPECT_EQ(dimmed(p132, 43), 1);            // combined 125 Hz
    EXPECT_EQ(dimmed(p132, 54), 1);            // combined weighted 125 Hz
    // 10^9 - 10^9.5 is negative, so the band has no level and is held as an infinity. It must not
    // reach the curve or the sum: 10 of 11 points are left, and the overall level is 10 lg(9e9) =
    // 99.54 dB.
    EXPECT_TRUE(std::isinf(comb_oct[3]));
    EXPECT_EQ(curve(p132, GRAPH, ui::RED)->x.size(), 10u);
    EXPECT_EQ(dimmed(p132, 175), 0);
    // Ten bands of 10 lg(1e9 - 1e8) = 89.54 dB, the eleventh counts as no energy.
    EXPECT_NEAR(v(p132, 175), 10 * std::log10(10 * (1e9 - 1e8)), 0.01);
    set(p132, wc::in2_oct[3], 80);             // a later run gives the band a level
    EXPECT_EQ(dimmed(p132, 43), 0);
    EXPECT_NEAR(v(p132, 43), 89.54, 0.005);
    EXPECT_EQ(curve(p132, GRAPH, ui::RED)->x.size(), 11u);
}

TEST_F(Weighting, SixCurvesPerGraphWithTheirPoints) {
    open();
    set(p132, wc::NETWORK, 4);
    set(p132, wc::DISPLAY, 1);
    // A, B, C, G, combined, weighted on the main graph and on the all-band graph.
    EXPECT_EQ(counts(p132, GRAPH), (std::vector<size_t>{34, 34, 34, 16, 11, 5}));
    // The infrasound bands come on top of the main ones here: 16 + 34 = 50 thirds, 6 + 11 = 17
    // octaves. G ends at 315 Hz, which leaves 16 + 16 = 32 thirds and 6 + 5 = 11 octaves. B has no
    // infrasound part and keeps its 34.
    EXPECT_EQ(counts(p131, ALL), (std::vector<size_t>{50, 34, 50, 32, 17, 11}));
    const ui::Plot* b = curve(p131, ALL, ui::YELLOW);
    ASSERT_NE(b, nullptr);
    // Positions on this graph count thirds from 1, so 10 Hz follows the 16 infrasound thirds at
    // 17.
    EXPECT_EQ(b->x.front(), 17.0);  // B starts at 10 Hz
    const ui::Plot* w = curve(p132, GRAPH, ui::BLUE);
    // Octave points stand at the positions of their third bands, three apart. On this graph 10 Hz
    // is 0, which puts 16 Hz at 2 and 250 Hz at 14.
    EXPECT_EQ(w->x, (std::vector<double>{2, 5, 8, 11, 14}));
    EXPECT_EQ(axis_name(p132, GRAPH), "Octave Level (dB)");
    EXPECT_EQ(axis_name(p131, ALL), "Octave Level (dB)");
    set(p132, wc::DISPLAY, 0);
    // The network curves keep their third-octave points in both displays; the combined and
    // weighted spectra change, from 11 and 5 points to 34 and 16.
    EXPECT_EQ(counts(p132, GRAPH), (std::vector<size_t>{34, 34, 34, 16, 34, 16}));
    EXPECT_EQ(counts(p131, ALL), (std::vector<size_t>{50, 34, 50, 32, 50, 32}));
    EXPECT_EQ(axis_name(p132, GRAPH), "1/3 Oct Level (dB)");
    set(p132, wc::NETWORK, 2);  // B: the weighted curve has no infrasound part
    EXPECT_EQ(curve(p131, ALL, ui::BLUE)->x.front(), 17.0);
}

TEST_F(Weighting, HiddenCurveStaysHiddenAcrossRunsAndReopening) {
    open();
    ui::user_click(p132, 279);  // B
    EXPECT_EQ(curve(p132, GRAPH, ui::YELLOW), nullptr);
    EXPECT_EQ(curve(p131, ALL, ui::YELLOW), nullptr);
    // The hidden state has to outlive the plots that a run draws: six curves less B leaves five.
    run_qex();
    EXPECT_EQ(plots(p132, GRAPH).size(), 5u);
    ui::user_click(part_panel, 7);  // the tab again: closed and reopened
    p132 = calculator_panel;
    p131 = sub_panel_1;
    EXPECT_EQ(plots(p132, GRAPH).size(), 5u);
    EXPECT_EQ(curve(p131, ALL, ui::YELLOW), nullptr);
    ui::user_click(p132, 279);
    ASSERT_NE(curve(p131, ALL, ui::YELLOW), nullptr);
    EXPECT_EQ(curve(p131, ALL, ui::YELLOW)->x.front(), 17.0);
}

TEST_F(Weighting, WeightedToggleRedrawsInTheChangedDisplay) {
    open();
    set(p132, wc::DISPLAY, 1);
    ui::user_click(p132, 282);  // hide the combined curve; a run keeps it hidden
    run_qex();
    EXPECT_EQ(curve(p132, GRAPH, ui::RED), nullptr);
    ui::user_click(p132, 282);
    EXPECT_EQ(curve(p132, GRAPH, ui::RED)->x.size(), 11u);
    ui::set_value(p132, wc::DISPLAY, 0);  // changed without a run
    // Two clicks hide the weighted curve and draw it again with the display setting now in force,
    // so it has 34 thirds. The combined curve is not redrawn and keeps the 11 octave points of the
    // last run, while the axis name follows the new setting.
    ui::user_click(p132, 283);
    ui::user_click(p132, 283);
    EXPECT_EQ(curve(p132, GRAPH, ui::BLUE)->x.size(), 34u);
    EXPECT_EQ(curve(p132, GRAPH, ui::RED)->x.size(), 11u);
    EXPECT_EQ(axis_name(p132, GRAPH), "1/3 Oct Level (dB)");
}

TEST_F(Weighting, LevelRangeAppliesOnlyWithMinimumBelowMaximum) {
    open();
    set(p132, wc::Y_MIN, -20);
    set(p132, wc::Y_MAX, 110);
    ui::AxisState a;
    ui::get_axis(p131, ALL, ui::Axis::Y, a);
    EXPECT_EQ(a.min, -20);
    EXPECT_EQ(a.max, 110);
    EXPECT_FALSE(a.autoscale);
    set(p132, wc::Y_MIN, 120);
    // A minimum of 120 is above the maximum of 110, so it is not applied and the last usable range
    // stays on the graph.
    ui::get_axis(p132, GRAPH, ui::Axis::Y, a);
    EXPECT_EQ(a.min, -20);
    EXPECT_EQ(a.max, 110);
}

TEST_F(Weighting, ShowsTheInfrasoundPanelAndCopiesItsGraph) {
    open();
    int visible = 1;
    ui::get_panel_attr(p131, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 0);
    ui::user_click(p132, 284);
    ui::get_panel_attr(p131, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
    ui::user_double_click(p131, ALL);
    ASSERT_EQ(drv.clipboard_requests.size(), 1u);
    EXPECT_EQ(drv.clipboard_requests[0], std::make_pair(p131, ALL));
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "QEX prompting");
    ui::user_click(p132, 286);  // print: the all-band graph
    ASSERT_EQ(drv.print_requests.size(), 1u);
    EXPECT_EQ(drv.print_requests[0], std::make_pair(p131, ALL));
}

// ---- files ------------------------------------------------------------------------------

TEST_F(Weighting, SectionRoundTripKeepsEveryInput) {
    open();
    set(p132, wc::NETWORK, 3);
    set(p132, wc::OCT_RULE, 1);
    set(p132, wc::THIRD_RULE, 3);
    set(p132, wc::DISPLAY, 0);
    set(p132, wc::Y_MAX, 100);
    set(p132, 267, 50);
    // Filling, clearing and checking run over the same list of controls: 2 x (11 + 34) on panel
    // 132 and 2 x (6 + 16) on panel 131, 134 in all.
    std::vector<std::pair<int, int>> inputs;
    auto all = [&](int panel, const int* c, int n) {
        for (int i = 0; i < n; ++i) inputs.push_back({panel, c[i]});
    };
    all(p132, wc::in1_oct, 11);
    all(p132, wc::in2_oct, 11);
    all(p132, wc::in1_third, 34);
    all(p132, wc::in2_third, 34);
    all(p131, wc::in1_ioct, 6);
    all(p131, wc::in2_ioct, 6);
    all(p131, wc::in1_ithird, 16);
    all(p131, wc::in2_ithird, 16);
    ASSERT_EQ(inputs.size(), 134u);
    // Steps of 0.37 dB give every input its own level, from 10.0 to 59.21, so two swapped lines
    // would show.
    for (size_t i = 0; i < inputs.size(); ++i)
        ui::set_value(inputs[i].first, inputs[i].second, static_cast<float>(10.0 + 0.37 * i));
    std::string text = capture([] { savefile_weighting(); });
    // Four settings and 134 levels, one to a line. The settings come first: network, octave rule,
    // third rule, display.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 138);
    EXPECT_EQ(text.substr(0, 8), "3\n1\n3\n0\n");

    for (auto& [p, c] : inputs) ui::set_value(p, c, 0.0f);
    for (int c : {wc::NETWORK, wc::OCT_RULE, wc::THIRD_RULE, wc::DISPLAY}) ui::set_value(p132, c, 1);
    ui::set_value(p132, wc::Y_MAX, 77.0f);
    ASSERT_EQ(feed(text, [] { return openfile_weighting(); }), 0);
    EXPECT_EQ(v(p132, wc::NETWORK), 3);
    EXPECT_EQ(v(p132, wc::OCT_RULE), 1);
    EXPECT_EQ(v(p132, wc::THIRD_RULE), 3);
    EXPECT_EQ(v(p132, wc::DISPLAY), 0);
    for (size_t i = 0; i < inputs.size(); ++i)
        EXPECT_NEAR(v(inputs[i].first, inputs[i].second), 10.0 + 0.37 * i, 1e-4) << i;
    EXPECT_EQ(v(p132, wc::Y_MAX), 77.0);  // the graph range is not saved
    EXPECT_EQ(v(p132, 267), 50.0);
}

TEST_F(Weighting, DamagedSectionIsRefusedAndChangesNothing) {
    open();
    std::string good = capture([] { savefile_weighting(); });
    // Returns the first n lines of the good section with their line ends, so the size of the
    // result is also the offset of the line after them.
    auto lines = [&](int n) {
        std::istringstream in(good);
        std::string out, l;
        for (int i = 0; i < n && std::getline(in, l); ++i) out += l + "\n";
        return out;
    };
    // Set after the good text was captured, so 33 is not the saved level and a value stored here
    // from a refused section would show.
    ui::set_value(p132, wc::in1_oct[0], 33.0f);
    std::string bad_ring = "5" + good.substr(1);                                   // network 5
    std::string bad_display = good.substr(0, 6) + "2" + good.substr(7);            // display 2
    std::string bad_level = lines(60) + "loud\n" + good.substr(lines(61).size());  // not a number
    std::string huge = lines(20) + "1e30\n" + good.substr(lines(21).size());       // beyond the input range
    for (const std::string& t : {lines(137), lines(3), std::string(), bad_ring, bad_display, bad_level, huge}) {
        EXPECT_NE(feed(t, [] { return openfile_weighting(); }), 0);
        EXPECT_EQ(v(p132, wc::in1_oct[0]), 33.0);
        EXPECT_EQ(v(p132, wc::NETWORK), 1);
    }
}

TEST_F(Weighting, ProjectFileOpensAndRuns) {
    open();
    set(p132, wc::NETWORK, 4);
    set(p132, wc::in1_third[3], 70);
    drv.file_answers.push_back({ui::FILE_NEW, path("w.qex")});
    filesave();
    take_messages();  // the new-name warning
    set(p132, wc::NETWORK, 1);
    set(p132, wc::in1_third[3], 50);
    drv.file_answers.push_back({ui::FILE_EXISTING, path("w.qex")});
    ASSERT_EQ(fileopen(0), OPEN_DONE);
    p132 = calculator_panel;
    // The saved settings must replace the later 1 and 50 dB. Control 105 then shows 80.41 + 9.0 =
    // 89.41 dB.
    EXPECT_EQ(v(p132, wc::NETWORK), 4);
    // The run after reading: 20 Hz, 70 dB and 80 dB summed, weighted by G (+9.0 dB).
    EXPECT_NEAR(v(p132, 105), 10 * std::log10(1e7 + 1e8) + 9.0, 1e-3);
}

TEST_F(Weighting, TextTablesKeepEveryLevel) {
    open();
    for (int k = 0; k < 11; ++k) {
        // The table keeps one decimal, so 40.04 is written as 40.0; the 0.05 tolerance after
        // loading allows for that loss.
        ui::set_value(p132, wc::in1_oct[k], 40.0f + k + 0.04f);
        ui::set_value(p132, wc::in2_oct[k], 20.0f - k);
    }
    for (int k = 0; k < 6; ++k) ui::set_value(p131, wc::in1_ioct[k], 100.0f + k);
    save_table(1, path("oct.txt"));
    std::string text = read_file(path("oct.txt"));
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "Frequency (Hz)\t Octave Band Spectrum Level of Input 1 (dB) \t Octave Band Spectrum Level of Input 2 "
              "(dB) \n");
    EXPECT_NE(text.find("\n     0.250\t100.0\t 80.0\n"), std::string::npos);
    EXPECT_NE(text.find("\n    16.0\t 40.0\t 20.0\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);

    for (int k = 0; k < 11; ++k) ui::set_value(p132, wc::in1_oct[k], 0.0f);
    for (int k = 0; k < 6; ++k) ui::set_value(p131, wc::in1_ioct[k], 0.0f);
    load_table(1, path("oct.txt"));
    EXPECT_TRUE(drv.messages.empty());
    for (int k = 0; k < 11; ++k) EXPECT_NEAR(v(p132, wc::in1_oct[k]), 40.0 + k, 0.05) << k;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(v(p131, wc::in1_ioct[k]), 100.0 + k, 0.05) << k;

    // Slot 2 takes its rows in order whatever the frequency column says.
    std::string thirds = "Freq\tL1\tL2\n";
    // Row r holds 30.5 + r. The 16 infrasound thirds take rows 0 to 15 and the main ones start at
    // row 16, hence 46.5, with the last at 79.5 in row 49.
    for (int r = 0; r < 50; ++r) thirds += std::to_string(r) + "\t" + std::to_string(30 + r) + ".5\t7\n";
    std::ofstream(path("thirds.txt")) << thirds;
    load_table(2, path("thirds.txt"));
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_NEAR(v(p131, wc::in1_ithird[0]), 30.5, 1e-4);
    EXPECT_NEAR(v(p131, wc::in1_ithird[15]), 45.5, 1e-4);
    EXPECT_NEAR(v(p132, wc::in1_third[0]), 46.5, 1e-4);
    EXPECT_NEAR(v(p132, wc::in1_third[33]), 79.5, 1e-4);
    EXPECT_NEAR(v(p132, wc::in2_third[33]), 7.0, 1e-4);
    save_table(2, path("thirds2.txt"));
    std::string t2 = read_file(path("thirds2.txt"));
    // The frequencies written are the real band centres again, not the row numbers just read.
    EXPECT_NE(t2.find("\n     0.315\t 31.5\t  7.0\n"), std::string::npos);
    EXPECT_NE(t2.find("\n 20000.0\t 79.5\t  7.0\n"), std::string::npos);
}

TEST_F(Weighting, DamagedTableIsRefusedWithAMessage) {
    open();
    ui::set_value(p132, wc::in1_oct[0], 33.0f);
    const std::string header = "Frequency\tIn1\tIn2\n";
    std::string full;
    for (int r = 0; r < 17; ++r) full += "1\t50\t50\n";
    // A row is 8 characters long, so 8, 16 and the size less 8 all cut between rows. The word, two
    // and far texts keep 17 rows and are wrong in a single one.
    std::string missing = header + full.substr(0, full.size() - 8);
    std::string word = header + "1\t50\t50\n1\tfifty\t50\n" + full.substr(16);
    std::string two = header + "1\t50\n" + full.substr(8);
    std::string far = header + "1\t5e6\t50\n" + full.substr(8);
    for (const std::string& t : {missing, word, two, far, std::string()}) {
        std::ofstream(path("bad.txt"), std::ios::trunc) << t;
        load_table(1, path("bad.txt"));
        auto m = take_messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].title, "File Warning");
        // The good rows hold 50, which neither panel may show: a refused table must not be stored
        // up to its bad row.
        EXPECT_EQ(v(p132, wc::in1_oct[0]), 33.0);
        EXPECT_EQ(v(p131, wc::in1_ioct[0]), 90.0);
    }
}

TEST_F(Weighting, WeightingTableFileAndExportBodyAreTheSameBytes) {
    open();
    set(p132, wc::NETWORK, 4);
    set(p132, wc::THIRD_RULE, 1);
    set(p132, wc::in2_third[20], 95);  // 1 kHz: no energy left, written as printf writes it
    // With no answer queued the request counts as cancelled but is still recorded, with its
    // default name and filter.
    ui::user_click(p132, 285);
    ASSERT_EQ(drv.file_requests.size(), 1u);
    EXPECT_EQ(drv.file_requests[0].default_name, "level.spl");
    EXPECT_EQ(drv.file_requests[0].filter, "*.spl");
    ASSERT_TRUE(drv.messages.empty());  // the first click had no answer: cancelled
    drv.file_answers.push_back({ui::FILE_NEW, path("level.spl")});
    ui::user_click(p132, 285);
    std::string spl = read_file(path("level.spl"));
    EXPECT_EQ(spl, read_file(std::string(QEX_TEST_DATA) + "/golden/weighting.spl"));
    EXPECT_EQ(curve_path, path("level.spl"));
    export_file(path("w.xls"));
    std::string xls = read_file(path("w.xls"));
    // Skips the two heading lines of the export; the rest must match the table file byte for byte,
    // followed by the end line.
    size_t body = xls.find('\n', xls.find('\n') + 1) + 1;
    EXPECT_EQ(xls.substr(body), spl + "QEX output END\n");
}

TEST_F(Weighting, WeightingTableThatCannotBeCreatedIsNamed) {
    open();
    std::string where = path("no_such_folder/level.spl");
    drv.file_answers.push_back({ui::FILE_NEW, where});
    ui::user_click(p132, 285);
    ASSERT_EQ(drv.messages.size(), 1u);
    // The failure must name the full path and leave no file behind.
    EXPECT_NE(drv.messages[0].text.find(where), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(where));
}
