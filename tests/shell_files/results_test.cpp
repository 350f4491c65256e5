// The part-4 results display: octave values, ratings, curves and figure history rows.
#include "files_fixture.h"

#include "app/shell/core/bands.h"
#include "app/shell/records.h"

#include <algorithm>

namespace {

// SetUp refills these with 20 + k before each test, so model_third hands out 20 dB in band 0 up to
// 46 dB in band 26.
float g_third[27];
void model_third() {
    std::copy(g_third, g_third + 27, res_third);
}
// The Sharp stub brings its own frequencies and levels, 31 points of them, and leaves res_third
// alone. How many of the 31 reach the graph is up to the display.
void model_sharp() {
    for (int k = 0; k < 31; ++k) {
        tl_curve_f[k] = 0.85f * k;
        tl_curve[k] = 15.0f + k;
    }
}
// The rating stubs return fixed, distinct numbers whatever the curve is, so a value that lands in
// the wrong box or history column shows up.
void rate_stc() {
    cur_stc = 42;
}
void rate_rw(int range) {
    // Checked inside the stub, so each third-octave Rw rating in these tests also proves which
    // argument it was called with.
    EXPECT_EQ(range, 0);
    cur_rw = 43;
    cur_c = -1;
    cur_ctr = -4;
}
void rate_oitc() {
    cur_oitc = 35;
}
// The octave ratings differ from the third-octave ones (30 against 42, 31 against 43), so the
// number in the box tells which of the two paths ran.
void rate_stc_oct() {
    cur_stc = 30;
}
void rate_rw_oct(int) {
    cur_rw = 31;
    cur_c = -2;
    cur_ctr = -5;
}
// The model sets cur_rw itself and also leaves 60 dB in res_third. Those thirds must not be shown
// or recorded as the loss of the whole wall.
void double_wall_en() {
    for (int k = 0; k < 27; ++k)
        res_third[k] = 60.0f; // one leaf's curve
    dw_en12354_rw = 52;
    cur_rw = 52;
}
// Box 16 is left out because it holds Rw, the one rating this model gives. Box 18 is left out too,
// so the check that it ends up dimmed rests on the shell and not on this stub.
void dims_wall_boxes() {
    for (int c : {15, 14, 17, 6, 7, 12, 11, 8, 5, 4, 3, 2})
        ui::set_attr(result_panel, c, ui::Attr::Dimmed, 1);
}
void composite_octave() {
    for (int j = 0; j < 9; ++j)
        composite_tl_oct[j] = 20.0f + 5 * j;
    // Mode 0 goes with nine octave values and mode 1 with 27 thirds; each composite stub sets the
    // mode that matches the array it filled.
    composite_band_mode = 0;
}
void composite_third() {
    for (int k = 0; k < 27; ++k)
        composite_tl_third[k] = 50.0f;
    composite_band_mode = 1;
}
// Only octaves 2 to 8 are filled, with 6, 9 and so on up to 24 dB. Octaves 0 and 1 keep whatever
// was there, which the pipe test uses to plant old values.
int pipe_octave() {
    for (int j = 2; j < 9; ++j)
        res_oct[j] = 3.0f * j;
    pipe_band_mode = 2;
    // The display reads the method from the pipe-lagging panel.
    if (ui::control_exists(calculator_panel, 41))
        ui::set_value(calculator_panel, 41, 2);
    return 0;
}
int enclosure() {
    for (int j = 0; j < 9; ++j)
        encl_nr_oct[j] = 10.0f + j;
    return 0;
}
// It fills the array with 99 before it returns nonzero, so a display that ignored the status would
// show 99.
int refused_enclosure() {
    for (int j = 0; j < 9; ++j)
        encl_nr_oct[j] = 99.0f;
    return 1;
}

// Control number of the box for octave j. The numbers do not follow the band order: octave 2, at
// 125 Hz, is box 12 and octave 8 is box 2.
constexpr int kOctBoxes[9] = {6, 7, 12, 11, 8, 5, 4, 3, 2};

} // namespace

class ResultsTest : public FilesTest {
  protected:
    // The hooks are set before start() and before a test opens a calculator, because opening one
    // already runs its model. Sharp models share the 31-point stub; the other wall models, apart
    // from the EN 12354 double wall, share the 27-band one.
    void SetUp() override {
        FilesTest::SetUp();
        for (int k = 0; k < 27; ++k)
            g_third[k] = 20.0f + k;
        tl_models.partition_iso_sharp = tl_models.partition_ortho_sharp =
            tl_models.doublewall_sharp = &model_sharp;
        tl_models.partition_iso_dave = tl_models.partition_ortho_korlat =
            tl_models.partition_iso_en12354 = tl_models.doublewall_davy = &model_third;
        tl_models.doublewall_en12354 = &double_wall_en;
        tl_models.stc_calculation = &rate_stc;
        tl_models.stc_rw_calculation = &rate_rw;
        tl_models.oitc_calculation = &rate_oitc;
        tl_models.stc_oct_calculation = &rate_stc_oct;
        tl_models.stc_rw_oct_calculation = &rate_rw_oct;
        start();
    }
    void TearDown() override {
        // The hook is global and outlives the test, so it is cleared here, or later tests would
        // have their boxes dimmed as well.
        shell_hooks.dw_en12354_dim = nullptr;
        FilesTest::TearDown();
    }
    // The overlap box is control 23 for calculators 1 to 3 and control 18 for the others. It reads
    // cur_calculator, so call it after open_part4; on a wall calculator 18 is the STC box.
    void set_overlap(int on) {
        ui::user_commit_value(result_panel, cur_calculator <= 3 ? 23 : 18, on);
    }
    std::vector<ui::Plot> curves() { return plots(result_panel, 13); }
};

// The three losses are turned into transmitted energy, averaged and turned back. For 10, 50 and 50
// dB the energies sum to 0.1 + 0.00001 + 0.00001 = 0.10002, and 10 lg(3 / 0.10002) gives 14.77 dB.
TEST(OctaveLoss, IsTheLossOfTheMeanTransmittedEnergy) {
    struct Case {
        float a, b, c, expected;
    } cases[] = {
        {20, 30, 40, 24.3180f}, // 10 lg(3 / 0.0111)
        {30, 30, 30, 30.0f},    {0, 0, 0, 0.0f},
        {10, 50, 50, 14.7703f}, // dominated by the lowest loss
        {20, 21, 22, 20.9236f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(octave_loss(c.a, c.b, c.c), c.expected, 2e-4) << c.a << " " << c.b;
}

TEST_F(ResultsTest, WallCurveShowsOctavesAndRatingsAndFillsItsRow) {
    open_part4(1, 2);
    // Opening has already filled row 0. Setting the index now and running again shows that the
    // replaced row takes the new case number.
    sel_index = 7;
    run_qex();
    auto p = curves();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].x.size(), 27u);
    EXPECT_EQ(p[0].color, ui::RED);
    // Octave j holds the bands 20 + 3j, 21 + 3j, 22 + 3j: 20.924 dB + 3j.
    for (int j = 0; j < 9; ++j)
        EXPECT_NEAR(value(result_panel, kOctBoxes[j]), 20.9236f + 3 * j, 1e-3) << j;
    EXPECT_EQ(value(result_panel, 18), 42);
    EXPECT_EQ(value(result_panel, 16), 43);
    EXPECT_EQ(value(result_panel, 15), -1);
    EXPECT_EQ(value(result_panel, 14), -4);
    EXPECT_EQ(value(result_panel, 17), 35);
    ui::AxisState a;
    ui::get_axis(result_panel, 13, ui::Axis::Y, a);
    EXPECT_EQ(a.name, "1/3 Octave TL (dB)");
    const FigureHistory &h = figure_history;
    EXPECT_EQ(h.fig_count, 1);
    EXPECT_EQ(h.plot_ids[0], p[0].handle);
    EXPECT_EQ(h.hist_stc[0], 42);
    EXPECT_EQ(h.hist_oitc[0], 35);
    // Band 5 of the model is 20 + 5 = 25 dB, and octave 8 is 20.9236 + 3 * 8 = 44.9236 dB.
    EXPECT_EQ(h.hist_third[0][5], 25);
    EXPECT_NEAR(h.hist_oct[0][8], 44.9236f, 1e-3);
    EXPECT_EQ(h.hist_case[0], 7);
}

TEST_F(ResultsTest, OverlapOffReplacesOverlapOnAdds) {
    // Opening draws one curve and the three runs each replace it, so one is left. With overlap on,
    // two more runs make three.
    open_part4(1, 2);
    for (int i = 0; i < 3; ++i)
        run_qex();
    EXPECT_EQ(curves().size(), 1u);
    EXPECT_EQ(figure_history.fig_count, 1);
    set_overlap(1);
    run_qex();
    run_qex();
    EXPECT_EQ(curves().size(), 3u);
    EXPECT_EQ(figure_history.fig_count, 3);
    set_overlap(0); // curves stay; the next one replaces the newest
    EXPECT_EQ(curves().size(), 3u);
    run_qex();
    EXPECT_EQ(curves().size(), 3u);
    EXPECT_EQ(figure_history.fig_count, 3);
}

TEST_F(ResultsTest, FiftiethFigureWarnsAndAFullHistoryAddsNothing) {
    open_part4(1, 2); // the first curve
    set_overlap(1);
    // The curve from opening plus 48 runs makes 49, the last count without a message. The 50th is
    // still drawn but warns; the 51st warns again and is dropped.
    for (int i = 0; i < 48; ++i)
        run_qex();
    EXPECT_EQ(figure_history.fig_count, 49);
    EXPECT_TRUE(drv.messages.empty());
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Error");
    EXPECT_EQ(drv.messages[0].text, "Too Many figures, please clear and then continue");
    EXPECT_EQ(curves().size(), 50u);
    EXPECT_EQ(figure_history.fig_count, 50);
    // Kept to show that the refused run does not overwrite the last row either.
    int last = figure_history.plot_ids[49];
    run_qex();
    EXPECT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(curves().size(), 50u);
    EXPECT_EQ(figure_history.fig_count, 50);
    EXPECT_EQ(figure_history.plot_ids[49], last);
}

// The same 31 points of model_sharp come out as 29, 31 or 30 depending on calculator and method,
// while the models that fill res_third give 27.
TEST_F(ResultsTest, CurvePointsPerModel) {
    struct Case {
        int calculator, method;
        size_t points;
    } cases[] = {{1, 1, 29}, {1, 3, 31}, {2, 1, 30}, {1, 2, 27},
                 {1, 4, 27}, {1, 5, 27}, {2, 2, 27}};
    for (const Case &c : cases) {
        open_part4(c.calculator, c.method);
        run_qex();
        auto p = curves();
        ASSERT_EQ(p.size(), 1u) << c.calculator << "/" << c.method;
        EXPECT_EQ(p[0].x.size(), c.points) << c.calculator << "/" << c.method;
    }
}

TEST_F(ResultsTest, En12354DoubleWallShowsOnlyItsRwAndKeepsTheBoxesDimmed) {
    shell_hooks.dw_en12354_dim = &dims_wall_boxes;
    open_part4(2, 1); // a Sharp curve first
    set_overlap(1);
    int sharp = figure_history.plot_ids[0];
    // The method is switched directly rather than through open_part4, so the Sharp curve and the
    // overlap setting stay. The boxes are therefore dimmed by hand on the next line.
    cur_sub_method = 3;
    dims_wall_boxes();
    run_qex();
    EXPECT_EQ(curves().size(), 1u);
    EXPECT_EQ(value(result_panel, 16), 52);
    for (int c : {18, 15, 14, 17}) {
        EXPECT_EQ(value(result_panel, c), 0) << c;
        EXPECT_EQ(dimmed(result_panel, c), 1) << c;
    }
    for (int c : kOctBoxes)
        EXPECT_EQ(dimmed(result_panel, c), 1) << c;
    const FigureHistory &h = figure_history;
    ASSERT_EQ(h.fig_count, 2);
    EXPECT_EQ(h.plot_ids[0], sharp);
    // A row without a curve is still recorded, with plot id 0, so row numbers and drawn curves
    // need not match.
    EXPECT_EQ(h.plot_ids[1], 0);
    EXPECT_EQ(h.hist_rw[1], 52);
    EXPECT_EQ(h.hist_stc[1], 0);
    EXPECT_EQ(h.hist_third[1][0], 0); // not the leaf's 60 dB
    EXPECT_EQ(h.hist_oct[1][4], 0);
    cur_sub_method = 1; // back to a model with a curve: the boxes are live again
    run_qex();
    EXPECT_EQ(dimmed(result_panel, 18), 0);
    EXPECT_EQ(dimmed(result_panel, 17), 0);
}

TEST_F(ResultsTest, CompositeOctaveModeDimsOitcAndClearsTheThirdsOfItsRow) {
    tl_models.composite_tl = &composite_third;
    open_part4(3);
    ui::set_value(calculator_panel, 203, 1); // one-third-octave results
    run_qex();
    // This 50 is the old value that the second run has to clear. Overlap is off, so both runs
    // write row 0.
    EXPECT_EQ(figure_history.hist_third[0][10], 50);
    tl_models.composite_tl = &composite_octave;
    ui::set_value(calculator_panel, 203, 0); // the panel's band mode: octave results
    run_qex();
    auto p = curves();
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].x.size(), 9u);
    // Octaves are plotted on the third-octave scale: octave j sits at 1 + 3j, so the nine points
    // run from 1 to 25.
    EXPECT_EQ(p[0].x[0], 1);
    EXPECT_EQ(p[0].x[8], 25);
    EXPECT_EQ(value(result_panel, 17), 0);
    EXPECT_EQ(dimmed(result_panel, 17), 1);
    EXPECT_EQ(value(result_panel, 18), 30);
    EXPECT_EQ(value(result_panel, 16), 31);
    EXPECT_EQ(value(result_panel, 12), 30);
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_EQ(figure_history.hist_oct[0][2], 30);
    EXPECT_EQ(figure_history.hist_stc[0], 30);
    for (int k = 0; k < 27; ++k)
        EXPECT_EQ(figure_history.hist_third[0][k], 0) << k;
}

TEST_F(ResultsTest, PipeLaggingInOctavesDrawsSevenPointsAndClearsTheLowBands) {
    // Planted before opening, since opening runs the model. The model does not touch these two
    // entries, so zeros in the boxes and in the history come from the display.
    res_oct[0] = res_oct[1] = 99; // left by an earlier calculation
    tl_models.pipe_ilcal = &pipe_octave;
    open_part4(7);
    auto p = curves(); // opening runs it once
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].x.size(), 7u);
    // The first point is octave 2: x = 1 + 3 * 2 = 7 and y = 3 * 2 = 6.
    EXPECT_EQ(p[0].x[0], 7); // 125 Hz
    EXPECT_EQ(p[0].y[0], 6);
    EXPECT_EQ(dimmed(result_panel, 6), 1);
    EXPECT_EQ(dimmed(result_panel, 7), 1);
    EXPECT_EQ(value(result_panel, 6), 0);
    EXPECT_EQ(value(result_panel, 12), 6);
    EXPECT_EQ(figure_history.hist_oct[0][0], 0);
    EXPECT_EQ(figure_history.hist_oct[0][1], 0);
    EXPECT_EQ(figure_history.hist_oct[0][8], 24);
    ui::AxisState a;
    ui::get_axis(result_panel, 13, ui::Axis::Y, a);
    EXPECT_EQ(a.name, "Octave IL (dB)");
}

TEST_F(ResultsTest, EnclosureShowsNoiseReductionTexts) {
    tl_models.enclosures_nr = &enclosure;
    open_part4(4);
    std::string unit, title;
    ui::get_value(result_panel, 26, unit);
    ui::get_value(result_panel, 28, title);
    EXPECT_EQ(unit, "NR (dB)");
    EXPECT_EQ(title, "Octave Band Noise Reduction");
    // Box 2 shows octave 8, so 10 + 8 = 18.
    EXPECT_EQ(value(result_panel, 2), 18);
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_EQ(curves().size(), 1u);
}

TEST_F(ResultsTest, RefusedRunDrawsAndRecordsNothing) {
    tl_models.enclosures_nr = &enclosure;
    open_part4(4);
    ASSERT_EQ(figure_history.fig_count, 1);
    tl_models.enclosures_nr = &refused_enclosure;
    // The graph and the boxes must keep the accepted result from opening, 10 dB in octave 0 and 18
    // dB in octave 8, and not the 99 of the refused run.
    run_qex();
    EXPECT_EQ(figure_history.fig_count, 1);
    auto p = curves();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].y[0], 10);
    EXPECT_EQ(value(result_panel, 2), 18);
}

TEST_F(ResultsTest, CalculatorWithoutItsModelDrawsAndRecordsNothing) {
    // This drops the stubs that SetUp installed, so opening and running calculator 1 finds no
    // model. Rows are compared with the count taken before opening.
    tl_models = TlModelHooks{};
    int rows = figure_history.fig_count;
    open_part4(1, 2);
    run_qex();
    EXPECT_TRUE(curves().empty());
    EXPECT_EQ(figure_history.fig_count, rows);
}
