// Graph cursor readouts, Clear and the graph tools.
#include "files_fixture.h"

#include "app/shell/core/bands.h"

#include <cmath>

namespace {

float g_level = 20;
int g_runs = 0;
// Gives every third octave the same level, so a test knows the height of the curve at any cursor
// position.
void model_flat() {
    for (int k = 0; k < 27; ++k)
        res_third[k] = g_level;
}
// The rating is simply the number of the run, which lets a test tell from the displayed rating
// which run a curve belongs to.
void rate_count() {
    cur_stc = static_cast<float>(++g_runs);
}

} // namespace

class CursorTest : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        g_level = 20;
        g_runs = 0;
        // The hooks must be in place before open_part4, because opening the calculator already
        // runs the model. Each test therefore starts with one 20 dB curve on the graph and one row
        // in the history.
        tl_models.partition_iso_dave = &model_flat;
        tl_models.stc_calculation = &rate_count;
        start();
        open_part4(1, 2);
    }
    // Places cursor 1 and then calls the graph callback directly with a commit event, so the
    // readouts are refreshed from exactly this position.
    void move(double x, double y) {
        ui::set_cursor(result_panel, 13, 1, x, y);
        fire("Tl_graph", result_panel, 13, ui::EVENT_COMMIT);
    }
    // Opens calculator `calculator` of part `part` through the part menu and its tab.
    void open(int part_menu_item, int tab = 0) {
        ui::user_menu(menu_bar, part_menu_item);
        // Tab 0 stays on the calculator that the part itself opens on.
        if (tab)
            ui::user_click(part_panel, tab);
    }
};

// Switching the box off makes the cursor transparent and dims the readouts again; control 10 shows
// the frequency and control 9 the level.
TEST_F(CursorTest, BoxShowsTheCursorAndUndimsTheReadouts) {
    EXPECT_EQ(dimmed(result_panel, 10), 1);
    ui::user_commit_value(result_panel, 22, 1);
    int color = 0;
    ui::get_cursor_color(result_panel, 13, 1, color);
    EXPECT_EQ(color, ui::BLUE);
    EXPECT_EQ(dimmed(result_panel, 10), 0);
    EXPECT_EQ(dimmed(result_panel, 9), 0);
    ui::user_commit_value(result_panel, 22, 0);
    ui::get_cursor_color(result_panel, 13, 1, color);
    EXPECT_EQ(color, ui::TRANSPARENT);
    EXPECT_EQ(dimmed(result_panel, 9), 1);
}

// The x axis counts third octaves from 25 Hz, so position x stands for 10^(1.4 + x / 10) Hz.
// Within 1 % of a nominal centre the readout shows that centre, otherwise the computed frequency.
// The level is shown as it is, without snapping.
TEST_F(CursorTest, WallFrequencySnapsWithinOnePercentOfABandCentre) {
    ui::user_commit_value(result_panel, 22, 1);
    struct Case {
        double x, hz;
    } cases[] = {
        {0.0, 25.0},       // 10^1.4 = 25.12 Hz, 0.5 % from 25
        {0.5, 28.1838},    // 10^1.45, 12.7 % from 25
        {16.0, 1000.0},    // 10^3
        {16.04, 1000.0},   // 1009.25 Hz, 0.9 % from 1000
        {16.3, 1071.5193}, // 10^3.03
        {26.0, 10000.0},
    };
    for (const Case &c : cases) {
        move(c.x, 47.5);
        EXPECT_NEAR(value(result_panel, 10), c.hz, 1e-3 * c.hz) << c.x;
        EXPECT_FLOAT_EQ(value(result_panel, 9), 47.5f);
    }
}

TEST_F(CursorTest, CursorOutsideTheBandsLeavesTheReadouts) {
    ui::user_commit_value(result_panel, 22, 1);
    // Sets known readouts, 63 Hz and 30 dB. The positions that follow all carry level 12, so an
    // update that slipped through would show. The valid range ends at 26, the last band; 27 is
    // already outside.
    move(4.0, 30);
    for (double x : {27.0, 40.0, -1.0, -7.5, static_cast<double>(NAN)}) {
        move(x, 12);
        EXPECT_FLOAT_EQ(value(result_panel, 10), 63.0f) << x;
        EXPECT_FLOAT_EQ(value(result_panel, 9), 30.0f) << x;
    }
}

TEST_F(CursorTest, FigureUnderTheCursorShowsItsOctavesAndRatings) {
    ui::user_commit_value(result_panel, 23, 1); // overlap
    // The opening run produced row 0, so the current run count is the rating stored with the 20 dB
    // curve.
    float first = static_cast<float>(g_runs);
    g_level = 40;
    run_qex(); // row 1: 40 dB, the next STC
    ASSERT_EQ(figure_history.fig_count, 2);
    // The cursor is put 1 dB off the curve on purpose: the row is found from the nearest plot, not
    // from an exact hit.
    ui::user_move_cursor(result_panel, 13, 1, 10.0, 21.0); // onto the 20 dB curve
    EXPECT_FLOAT_EQ(value(result_panel, 8), 20.0f);
    EXPECT_FLOAT_EQ(value(result_panel, 18), first);
    ui::user_move_cursor(result_panel, 13, 1, 10.0, 39.0);
    EXPECT_FLOAT_EQ(value(result_panel, 8), 40.0f);
    EXPECT_FLOAT_EQ(value(result_panel, 18), first + 1);
    // A plot that is in no row (a reference line) leaves what is shown.
    ui::plot_xy(result_panel, 13, {0, 26}, {70, 70}, ui::PlotStyle::Line, ui::BLACK);
    // The cursor now sits on the reference line, whose handle is in no history row, so the values
    // of the 40 dB curve must remain.
    ui::user_move_cursor(result_panel, 13, 1, 26.0, 70.0);
    EXPECT_FLOAT_EQ(value(result_panel, 8), 40.0f);
    EXPECT_FLOAT_EQ(value(result_panel, 18), first + 1);
}

// Overlap is off here, so the second run replaces the first curve instead of adding a row beside
// it.
TEST_F(CursorTest, ARunMovesTheCursorOntoTheNewCurve) {
    ui::user_commit_value(result_panel, 22, 1);
    ui::user_move_cursor(result_panel, 13, 1, 10.0, 21.0); // 20 dB curve at 250 Hz
    EXPECT_FLOAT_EQ(value(result_panel, 9), 20.0f);
    float first = value(result_panel, 18);
    // The run replaces the curve: the cross-hair and the readouts follow it.
    g_level = 35;
    run_qex();
    double x = 0, y = 0;
    ui::get_cursor(result_panel, 13, 1, x, y);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 35.0);
    EXPECT_FLOAT_EQ(value(result_panel, 10), 250.0f);
    EXPECT_FLOAT_EQ(value(result_panel, 9), 35.0f);
    EXPECT_FLOAT_EQ(value(result_panel, 18), first + 1);
    int plot = 0, point = -1;
    // The cursor must be attached to the new plot, not merely drawn at the same place. Point 10 is
    // the 250 Hz band, the one it was on before the run.
    ui::get_cursor_plot(result_panel, 13, 1, plot, point);
    EXPECT_EQ(plot, figure_history.last_plot);
    EXPECT_EQ(point, 10);
    // With the box off the cursor is not shown and stays where it was.
    ui::user_commit_value(result_panel, 22, 0);
    g_level = 50;
    run_qex();
    ui::get_cursor(result_panel, 13, 1, x, y);
    EXPECT_DOUBLE_EQ(y, 35.0);
}

// The level snaps to the octave value only when it is close: with 0.5 stored, 0.51 and 0.49 show
// 0.5, while 0.53 and 0.47 are shown unchanged.
TEST_F(CursorTest, LevelSnapsToTheOctaveValueOnTheAbsorberGraph) {
    open(25, 2); // part 3, porous absorber
    ASSERT_EQ(cur_calculator, 33);
    ui::set_value(calculator_panel, 48, 1);
    res_oct[1] = 0.5f;
    struct Case {
        double y, shown;
    } cases[] = {{0.51, 0.5}, {0.49, 0.5}, {0.53, 0.53}, {0.47, 0.47}};
    for (const Case &c : cases) {
        // Octave 1 sits at index 4, so 4.2 reads as its centre, 63 Hz. The rule of the wall graph
        // would give 10^1.82 = 66.07 Hz here.
        ui::set_cursor(calculator_panel, 81, 1, 4.2, c.y); // 63 Hz, octave 1
        read_cursor();
        EXPECT_FLOAT_EQ(value(calculator_panel, 31), 63.0f);
        EXPECT_NEAR(value(calculator_panel, 30), c.shown, 1e-6) << c.y;
    }
}

TEST_F(CursorTest, SingleIsolatorReadsThePointOfItsCurve) {
    open(28); // part 6 opens calculator 61
    ASSERT_EQ(cur_calculator, 61);
    ui::set_value(calculator_panel, 43, 1);
    // Points 0 and 120 are overwritten directly, so the expected readouts do not depend on the
    // vibration model. One index selects the entry from all three arrays.
    x_f_vib[0] = 0.1f;
    x_f_vib_f0[0] = 1.5f;
    tf_log_vib[0] = 0.04f;
    x_f_vib[120] = 12.1f;
    ui::set_cursor(calculator_panel, 66, 1, 0.1, 3);
    read_cursor();
    EXPECT_FLOAT_EQ(value(calculator_panel, 7), 0.1f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 2), 1.5f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 6), 0.04f);
    // 12.15 lies slightly past the final x of 12.1 and still reads that point; at 50 the readout
    // stays at 12.1.
    ui::set_cursor(calculator_panel, 66, 1, 12.15, 3); // the last point
    read_cursor();
    EXPECT_FLOAT_EQ(value(calculator_panel, 7), 12.1f);
    ui::set_cursor(calculator_panel, 66, 1, 50.0, 3); // beyond the curve
    read_cursor();
    EXPECT_FLOAT_EQ(value(calculator_panel, 7), 12.1f);
}

// The history belongs to the shell, not to a calculator, so rows made in calculator 33 still count
// after moving to 53. A plot is stored in the current row, and closing the row moves on to the
// next.
TEST_F(CursorTest, CalculatorsShareOneRowNumbering) {
    open(25, 2); // calculator 33
    figures_reset(); // without the curve its opening run drew
    overlap = 1;
    float x[2] = {0, 26}, y[2] = {0.2f, 0.4f};
    for (int i = 0; i < 5; ++i) {
        ASSERT_FALSE(history_full());
        history_plot(calculator_panel, 81, x, y, 2);
        history_close_row();
    }
    open(27, 4); // part 5, dissipative muffler (53); part 5 opens on calculator 51, which draws
    ASSERT_EQ(cur_calculator, 53);
    // The count is read here rather than assumed to be 5, since passing through calculator 51 may
    // have added a row.
    int row = figure_history.fig_count;
    EXPECT_GE(row, 5);
    EXPECT_EQ(history_row(), row);
    int h = history_plot(calculator_panel, 15, x, y, 2);
    history_close_row();
    EXPECT_EQ(figure_history.plot_ids[row], h);
    EXPECT_EQ(figure_history.fig_count, row + 1);
}

TEST_F(CursorTest, ClearEmptiesTheHistoryAndRemovesTheCurvesAndContours) {
    ui::user_commit_value(result_panel, 23, 1);
    run_qex();
    run_qex();
    // One curve from opening the calculator and one from each of the two runs, all kept because
    // overlap is on.
    ASSERT_EQ(plots(result_panel, 13).size(), 3u);
    int contour = ui::plot_xy(result_panel, 13, {7, 22}, {30, 50}, ui::PlotStyle::Line, ui::BLACK);
    int later = ui::plot_xy(result_panel, 13, {7, 22}, {60, 60}, ui::PlotStyle::Line, ui::BLACK);
    // Only the first line is recorded as the contour. The second has the same style but is known
    // to no row or field, so Clear must leave it.
    figure_history.stc_drawn = 1;
    figure_history.stc_plot = contour;
    int last = figure_history.last_plot;
    ui::user_click(result_panel, 19); // Clear
    EXPECT_EQ(figure_history.fig_count, 0);
    // Clear empties the rows and forgets the contour handle, but last_plot and stc_drawn keep
    // their values.
    EXPECT_EQ(figure_history.last_plot, last);
    EXPECT_EQ(figure_history.stc_plot, 0);
    EXPECT_EQ(figure_history.stc_drawn, 1);
    auto left = plots(result_panel, 13);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].handle, later);
    run_qex();
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_EQ(figure_history.plot_ids[0], figure_history.last_plot);
}

// Plot handles are numbered separately for each graph, so a row of calculator 33 can hold the same
// number as a line on the part 4 graph. Clear must not delete by handle alone.
TEST_F(CursorTest, ClearLeavesPlotsThatRowsOfAnotherGraphHappenToNumber) {
    open(25, 2); // calculator 33 keeps three curves of its own graph
    figures_reset(); // without the curve its opening run drew
    overlap = 1;
    float x[2] = {0, 26}, y[2] = {0.2f, 0.4f};
    for (int i = 0; i < 3; ++i) {
        history_plot(calculator_panel, 81, x, y, 2);
        history_close_row();
    }
    TlModelHooks models = tl_models;
    // With no hooks installed, opening part 4 draws no curve, and the first reference line gets
    // handle 1. The hooks are put back before the run below.
    tl_models = TlModelHooks{};
    open_part4(1, 2); // not built: the graph starts empty
    int ref1 = ui::plot_xy(result_panel, 13, {0, 26}, {10, 10}, ui::PlotStyle::Line, ui::BLACK);
    int ref2 = ui::plot_xy(result_panel, 13, {0, 26}, {15, 15}, ui::PlotStyle::Line, ui::BLACK);
    ASSERT_EQ(ref1, 1);
    tl_models = models;
    ui::user_commit_value(result_panel, 23, 1);
    run_qex();
    // Three rows from calculator 33 and one from this run.
    EXPECT_EQ(figure_history.fig_count, 4);
    ui::user_click(result_panel, 19);
    auto left = plots(result_panel, 13);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].handle, ref1);
    EXPECT_EQ(left[1].handle, ref2);
}

// Control 24 lowers both limits by 6 dB and control 26 raises them, so the span stays 80 dB: three
// clicks down turn 0..80 into -18..62, and one up gives -12..68.
TEST_F(CursorTest, YAxisWindowMovesInSixDecibelSteps) {
    ui::AxisState a;
    ui::get_axis(result_panel, 13, ui::Axis::Y, a);
    ASSERT_EQ(a.min, 0);
    ASSERT_EQ(a.max, 80);
    for (int i = 0; i < 3; ++i)
        ui::user_click(result_panel, 24);
    ui::get_axis(result_panel, 13, ui::Axis::Y, a);
    EXPECT_EQ(a.min, -18);
    EXPECT_EQ(a.max, 62);
    EXPECT_FALSE(a.autoscale);
    ui::user_click(result_panel, 26);
    ui::get_axis(result_panel, 13, ui::Axis::Y, a);
    EXPECT_EQ(a.min, -12);
    EXPECT_EQ(a.max, 68);
}

// The curve drawn on opening stays red, because the colour is taken when a curve is plotted and
// existing plots are not repainted.
TEST_F(CursorTest, ColourAppliesToTheNextCurvesOnly) {
    ui::user_commit_value(result_panel, 23, 1);
    ui::user_select_index(result_panel, 25, 2);
    EXPECT_EQ(plot_color, ui::BLUE);
    run_qex();
    run_qex();
    auto p = plots(result_panel, 13);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].color, ui::RED);
    EXPECT_EQ(p[1].color, ui::BLUE);
    EXPECT_EQ(p[2].color, ui::BLUE);
}

TEST_F(CursorTest, DoubleClickCopiesAndPrintPrintsThePart4Graph) {
    for (int c : {1, 4, 7}) {
        open_part4(c);
        // Requests pile up over the loop, so each pass compares with the count just before its own
        // double click.
        size_t before = drv.clipboard_requests.size();
        ui::user_double_click(result_panel, 13);
        ASSERT_EQ(drv.clipboard_requests.size(), before + 1) << c;
        EXPECT_EQ(drv.clipboard_requests.back(), std::make_pair(result_panel, 13));
        EXPECT_EQ(drv.messages.back().title, "QEX prompting");
        EXPECT_EQ(drv.messages.back().text, "The figure has been put in clipboard of Windows and "
                                            "you can paste it into other applications");
    }
    ui::user_click(result_panel, 22); // Print on panel 109
    // The double clicks above must not have printed anything, so this button accounts for the only
    // request.
    ASSERT_EQ(drv.print_requests.size(), 1u);
    EXPECT_EQ(drv.print_requests[0], std::make_pair(result_panel, 13));
}
