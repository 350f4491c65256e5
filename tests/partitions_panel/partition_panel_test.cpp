// Calculator 1 through its panels: models, refusals, the section file and the export.
#include "partitions_fixture.h"

#include "app/partitions/core/ratings_core.h"
#include "app/partitions/partitions.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/results.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks calculator 1 from the panel down to its files: inputs are set, run_qex() computes, and
// the report, graph, ratings and figure history are compared. Each test begins with open(), which
// relies on the first start having already run Sharp's model, so one curve and one recorded figure
// exist before a test does anything. Refused input must leave all of these as they were. Section
// tests send text through savefile and openfile, while project tests go through filesave() and
// fileopen(), with file names queued beforehand.
class Partition : public PartitionsTest {
  protected:
    // Filled by open(). Opening a project file can replace the calculator panel, so p41 has to be
    // fetched again after that.
    int p41 = 0, p57 = 0, p123 = 0;

    // First start opens calculator 1 with Sharp's model and runs it.
    void open() {
        start();
        ASSERT_EQ(cur_calculator, 1);
        p41 = calculator_panel;
        p57 = extra_panel;
        p123 = result_panel;
        ASSERT_EQ(ui::panel_resource(p41), 41);
        ASSERT_EQ(ui::panel_resource(p57), 57);
        ASSERT_EQ(ui::panel_resource(p123), 123);
        drv.messages.clear();
    }
    std::vector<ui::Plot> plots() { return PartitionsTest::plots(p123, 13); }
    std::vector<std::string> report() { return lines(p41, 20); }
    // A known panel for checking by hand: 12.5 mm thick, 800 kg/m3, loss factor 0.02, Poisson's
    // ratio 0.3, 2.5 GPa, 3 m by 3 m.
    void gypsum() {
        ui::set_value(p41, 18, 12.5f);
        ui::set_value(p41, 5, 800.0f);
        ui::set_value(p41, 15, 0.02f);
        ui::set_value(p41, 12, 0.3f);
        ui::set_value(p41, 13, 2.5f);
        ui::set_value(p41, 9, 3.0f);
        ui::set_value(p41, 10, 3.0f);
    }
    std::string saved() { return section(&savefile); }
    int opened(const std::string &text) { return read_section(&openfile, text); }
};

} // namespace

TEST_F(Partition, FirstStartShowsSharpCurveAndRatings) {
    open();
    EXPECT_EQ(cur_sub_method, 1);
    std::vector<ui::Plot> p = plots();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].x.size(), 29u);
    EXPECT_EQ(figure_history.fig_count, 1);
    // The ratings shown are computed again from the stored one-third octave results, so the
    // display and the data cannot drift apart unnoticed.
    EXPECT_FLOAT_EQ(v(p123, 18), ratings_core::stc_third(res_third));
    EXPECT_FLOAT_EQ(v(p123, 16), ratings_core::rw_third(res_third, 0).rw);
    std::vector<std::string> r = report();
    ASSERT_GE(r.size(), 7u);
    // Only the label and the unit are compared, which leaves the number free.
    EXPECT_EQ(r[1].substr(0, 17), "Surface density: ");
    EXPECT_EQ(r[1].substr(r[1].size() - 7), " Kg/m^2");
    std::string model;
    ui::get_value(detail_panel, 2, model);
    EXPECT_EQ(model, "Isotropic panel: Sharp's design curve");
}

TEST_F(Partition, GypsumBoardThroughThePanel) {
    open();
    gypsum();
    run_qex();
    EXPECT_NEAR(critical_freq, 2798.5, 0.2);
    EXPECT_NEAR(tl_point_a, 35.0, 0.05);
    // With m = 800 x 0.0125 = 10 kg/m2 and B = 2.5e9 x 0.0125^3 / (12 x 0.91) = 447.1 N m, and h
    // taken as 12.5 in mm, the formula gives 42796.
    EXPECT_NEAR(v(p41, 16), 42796, 2); // thick-panel limit 10^6 sqrt(B/(m h^4))
    std::vector<std::string> r = report();
    EXPECT_EQ(r[4], "Critical frequency:   2798.5 Hz");
    // sqrt(2.5e9 / (800 x 0.91)) = 1853.1 m/s; the thickness plays no part in it.
    EXPECT_EQ(r[5], "Longitudinal wave speed:   1853.1  m/s");
    EXPECT_EQ(r[6], "TL at Critical frequency:     27.6 dB");
}

TEST_F(Partition, UnusableInputDrawsAndRecordsNothing) {
    open();
    // The report and the rating are kept from the valid run, because a refused run must not blank
    // or recompute them.
    std::vector<std::string> before = report();
    float stc = v(p123, 18);
    ui::set_value(p41, 18, 0.0f);
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "The thickness of the panel must be greater than 0 mm.");
    EXPECT_EQ(report(), before);
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_EQ(plots().size(), 1u);
    EXPECT_EQ(v(p123, 18), stc);
    // With overlap on as well.
    ui::user_commit_value(p123, 23, 1);
    run_qex();
    EXPECT_EQ(figure_history.fig_count, 1);
    // With overlap on, a curve drawn by mistake would stand beside the first one instead of taking
    // its place, so the count would give it away.
    EXPECT_EQ(plots().size(), 1u);
}

TEST_F(Partition, DavyWarnsAtEveryRun) {
    open();
    ui::user_click(p41, 46);
    EXPECT_EQ(cur_sub_method, 2);
    run_qex();
    // The second run changes nothing and must still warn, so the message is not limited to the
    // first time.
    run_qex();
    ASSERT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(drv.messages[1].title, "Warning");
    // c / (2 pi sqrt(9 m2)) = 18.19 Hz
    EXPECT_EQ(drv.messages[1].text, "results not valid below     18.2 Hz as panel is too small");
    EXPECT_EQ(plots().back().x.size(), 27u);
}

TEST_F(Partition, MethodButtonsSetPictureAndDimming) {
    open();
    ui::user_click(p41, 48);
    EXPECT_EQ(cur_sub_method, 3);
    std::string picture;
    ui::get_value(p41, 24, picture);
    // This method needs control 3 and has no use for the option in control 41, so that one is
    // dimmed and its field 33 is hidden.
    EXPECT_EQ(attr(p41, 3, ui::Attr::Dimmed), 0);
    EXPECT_EQ(attr(p41, 41, ui::Attr::Dimmed), 1);
    EXPECT_EQ(attr(p41, 33, ui::Attr::Visible), 0);
    run_qex();
    EXPECT_EQ(plots().back().x.size(), 31u);
    // The numbers of the buttons do not follow those of the methods: 48 selects method 3, and 47
    // selects method 5.
    ui::user_click(p41, 47);
    EXPECT_EQ(cur_sub_method, 5);
    EXPECT_EQ(attr(p41, 17, ui::Attr::Dimmed), 1);
    EXPECT_EQ(attr(p41, 41, ui::Attr::Dimmed), 0);
    // Turning the option on shows field 33 and frees the total thickness in 19.
    ui::user_commit_value(p41, 41, 1);
    EXPECT_EQ(attr(p41, 33, ui::Attr::Visible), 1);
    EXPECT_EQ(attr(p41, 19, ui::Attr::Dimmed), 0);
    ui::user_select_index(p41, 22, 2);
    EXPECT_EQ(v(p41, 21), 1.0f);
    // A laminate has its own loss factor in 14, so the field for the single material, 15, is
    // dimmed in exchange.
    ui::user_commit_value(p41, 42, 1);
    EXPECT_EQ(attr(p41, 15, ui::Attr::Dimmed), 1);
    EXPECT_EQ(attr(p41, 14, ui::Attr::Dimmed), 0);
    EXPECT_EQ(attr(p41, 8, ui::Attr::Dimmed), 1);
}

TEST_F(Partition, TotalThicknessIsRaisedToTheMaterialThickness) {
    open();
    // 1 mm is less than the 12.5 mm of material, which cannot be, so reading the panel lifts the
    // total to 12.5. With the laminate on, its 2 mm count as well: 12.5 + 2 = 14.5.
    ui::set_value(p41, 19, 1.0f);
    get_all_sinpanel();
    EXPECT_FLOAT_EQ(v(p41, 19), 12.5f);
    ui::set_value(p41, 42, 1);
    ui::set_value(p41, 11, 2.0f);
    get_all_sinpanel();
    EXPECT_FLOAT_EQ(v(p41, 19), 14.5f);
}

TEST_F(Partition, SectionEditorDrawsTheCorners) {
    open();
    ui::user_click(p41, 48);
    // While the section editor is open, control 6 of the main panel is locked; closing the editor
    // with 32 frees it again.
    ui::user_click(p41, 50);
    EXPECT_EQ(attr(main_panel, 6, ui::Attr::Dimmed), 1);
    EXPECT_EQ(v(p57, 29), 9.0f);
    ui::user_click(p57, 31);
    std::vector<ui::Plot> p;
    ui::get_plots(p57, 34, p);
    // One curve through the nine default corners, the last of them at x = 310.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].x.size(), 9u);
    EXPECT_EQ(p[0].x[8], 310);
    ui::user_commit_value(p57, 35, 1);
    ui::user_click(p57, 32);
    // The shape chosen in the editor has to arrive in the global that the calculation uses.
    EXPECT_EQ(profile_shape, 1);
    EXPECT_EQ(attr(main_panel, 6, ui::Attr::Dimmed), 0);
}

TEST_F(Partition, SectionRoundTrip) {
    open();
    // Values are chosen to differ from the defaults, with a negative corner, a comma in one name
    // and a second name of the full 200 characters.
    ui::user_click(p41, 48);
    gypsum();
    ui::set_value(p41, 42, 1);
    ui::set_value(p41, 14, 0.07f);
    ui::set_value(p41, 11, 3.25f);
    ui::set_value(p41, 17, 500.0f);
    ui::set_value(p41, 19, 20.0f);
    ui::set_value(p41, 22, 2);
    ui::set_value(p57, 29, 5);
    ui::set_value(p57, 35, 1);
    ui::set_value(p57, 28, 12.5f);
    ui::set_value(p57, 2, -7.25f);
    ui::set_value(p41, 44, "Gypsum board, 12.5 mm");
    ui::set_value(p41, 43, std::string(200, 'x'));
    std::string text = saved();
    int count = 0;
    for (char ch : text)
        count += ch == '\n';
    EXPECT_EQ(count, 48);
    // Every control changed, then the file read back.
    for (int c : {18, 5, 15, 12, 13, 9, 10, 14, 11, 17})
        ui::set_value(p41, c, 99.0f);
    // Switches and rings are turned the other way too, so each value found after reading must come
    // from the text.
    ui::set_value(p41, 42, 0);
    ui::set_value(p41, 22, 1);
    ui::set_value(p57, 29, 9);
    ui::set_value(p57, 35, 0);
    ui::set_value(p57, 28, 0.0f);
    ui::set_value(p41, 44, "");
    ui::set_value(p41, 43, "");
    ASSERT_EQ(opened(text), 0);
    EXPECT_FLOAT_EQ(v(p41, 18), 12.5f);
    EXPECT_FLOAT_EQ(v(p41, 14), 0.07f);
    EXPECT_FLOAT_EQ(v(p41, 11), 3.25f);
    EXPECT_FLOAT_EQ(v(p41, 17), 500.0f);
    EXPECT_EQ(v(p41, 42), 1);
    EXPECT_EQ(v(p41, 22), 2);
    EXPECT_EQ(v(p57, 29), 5);
    EXPECT_EQ(v(p57, 35), 1);
    EXPECT_FLOAT_EQ(v(p57, 28), 12.5f);
    EXPECT_FLOAT_EQ(v(p57, 2), -7.25f);
    EXPECT_EQ(s(p41, 44), "Gypsum board, 12.5 mm");
    EXPECT_EQ(s(p41, 43), std::string(200, 'x'));
    // An identical second save also covers the lines without a check of their own.
    EXPECT_EQ(saved(), text);
    // The reader follows with the panel globals.
    EXPECT_EQ(laminate_on, 1);
    EXPECT_EQ(profile_n, 5);
}

TEST_F(Partition, SectionNamesAreWholeLines) {
    open();
    // An empty name and one with outer and double spaces: reading word by word would skip the
    // first and cut up the second.
    ui::set_value(p41, 44, "");
    ui::set_value(p41, 43, "  lead  sheet ");
    std::string text = saved();
    ASSERT_EQ(opened(text), 0);
    EXPECT_EQ(s(p41, 44), "");
    EXPECT_EQ(s(p41, 43), "  lead  sheet ");
    // A 250-character name keeps 200; the rest of its line is skipped, not read as the
    // next name.
    std::size_t end_of_47 = text.rfind('\n', text.size() - 2);
    std::size_t end_of_46 = text.rfind('\n', end_of_47 - 1);
    std::string body = text.substr(0, end_of_46 + 1) + std::string(250, 'y') + "\nname two\n";
    ASSERT_EQ(opened(body), 0);
    EXPECT_EQ(s(p41, 44), std::string(200, 'y'));
    EXPECT_EQ(s(p41, 43), "name two");
}

TEST_F(Partition, DamagedSectionChangesNothing) {
    open();
    std::string text = saved();
    // Changed after saving, so the 12.5 mm in the text would show if any part of a refused section
    // reached the panel.
    ui::set_value(p41, 18, 7.0f);
    auto nth_line = [&](int n) { // position of line n (1-based)
        std::size_t pos = 0;
        for (int k = 1; k < n; ++k)
            pos = text.find('\n', pos) + 1;
        return pos;
    };
    // Cutting at nth_line(30) leaves 29 lines. The middle cases swap a single line and keep all
    // 48, so only the value can cause the refusal. The last keeps the 46 number lines and drops
    // both names.
    std::vector<std::string> damaged = {
        text.substr(0, nth_line(30)),                                               // short
        text.substr(0, nth_line(3)) + "abc\n" + text.substr(nth_line(4)),            // not a number
        text.substr(0, nth_line(3)) + "nan\n" + text.substr(nth_line(4)),            // not finite
        text.substr(0, nth_line(45)) + "14\n" + text.substr(nth_line(46)),           // 14 corners
        text.substr(0, nth_line(44)) + "4\n" + text.substr(nth_line(45)),            // type 4
        text.substr(0, nth_line(47)),                                               // no names
    };
    for (const std::string &d : damaged) {
        EXPECT_NE(opened(d), 0);
        EXPECT_FLOAT_EQ(v(p41, 18), 7.0f);
    }
}

TEST_F(Partition, ExportWritesTheHistoryNewestFirst) {
    open();
    FILE *f = std::tmpfile();
    // The exporter writes to the global cur_file, so each part of the test sets it to a temporary
    // file and clears it after closing.
    cur_file = f;
    figure_history.fig_count = 0;
    export_to_excel_PARTITION();
    // With no figures recorded nothing may be written, not even a heading.
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
    cur_file = nullptr;
    // Three figures of 1, 2 and 3 mm lead.
    ui::user_click(p123, 19); // Clear
    // Overlap makes the three runs add up in the history instead of each replacing the one before.
    ui::user_commit_value(p123, 23, 1);
    for (float mm : {1.0f, 2.0f, 3.0f}) {
        ui::set_value(p41, 18, mm);
        run_qex();
    }
    ASSERT_EQ(figure_history.fig_count, 3);
    case_caption[0] = "case zero";
    f = std::tmpfile();
    cur_file = f;
    export_to_excel_PARTITION();
    std::rewind(f);
    std::vector<std::string> rows;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f))
        rows.emplace_back(buf);
    std::fclose(f);
    cur_file = nullptr;
    // Each figure takes 44 rows: caption, title, header, 9 octave bands, a blank row, title,
    // header, 27 one-third octave bands, a blank row and the row of stars.
    ASSERT_EQ(rows.size(), 3u * 44u);
    EXPECT_EQ(rows[0], "case zero\n");
    EXPECT_EQ(rows[1], "  OCTAVE TRANSMISSION LOSS\n");
    EXPECT_EQ(rows[2], "Center frequency (Hz)\tTL(dB)\n");
    char row[64];
    // The history runs from oldest to newest, so index 2 is the 3 mm sheet, and it comes first in
    // the export.
    std::snprintf(row, sizeof row, "\t%5.1f\t\t%5.1f\n", 31.5, figure_history.hist_oct[2][0]);
    EXPECT_EQ(rows[3], row);
    // The third block starts at row 88 and belongs to the oldest figure, index 0. Its row 41 is
    // the last one-third octave band, 10 kHz, at index 26.
    std::snprintf(row, sizeof row, "\t%5.1f\t\t%5.1f\n", 10000.0, figure_history.hist_third[0][26]);
    EXPECT_EQ(rows[2 * 44 + 41], row);
    EXPECT_EQ(rows[12], "\n");
    EXPECT_EQ(rows[13], " 1/3 OCTAVE TRANSMISSION LOSS\n");
    EXPECT_EQ(rows[42], "\n");
    EXPECT_EQ(rows[43], "*******\n");
    EXPECT_EQ(rows[44], "case zero\n");
    // Heavier sheets lose more: the newest (3 mm) first.
    EXPECT_GT(figure_history.hist_oct[2][4], figure_history.hist_oct[0][4]);
    // A count past the history's rows reads 50 rows at the most.
    figure_history.fig_count = 400;
    f = std::tmpfile();
    cur_file = f;
    export_to_excel_PARTITION();
    EXPECT_GT(std::ftell(f), 0);
    std::fclose(f);
    cur_file = nullptr;
    // Puts the true number of figures back in the shared history after the oversized one.
    figure_history.fig_count = 3;
}

TEST_F(Partition, ContourOverlaysTheFigureUnderTheCursor) {
    open();
    std::vector<ui::Plot> p = plots();
    ASSERT_EQ(p.size(), 1u);
    // A cursor on no figure draws nothing and sets no flag.
    figure_history.stc_drawn = 0;
    ui::user_click(p123, 18);
    EXPECT_EQ(plots().size(), 1u);
    EXPECT_EQ(figure_history.stc_drawn, 0);
    // Placing the cursor on a point of the curve is what tells the rating buttons which figure to
    // overlay.
    ui::user_move_cursor(p123, 13, 1, p[0].x[10], p[0].y[10]);
    ui::user_click(p123, 18);
    std::vector<ui::Plot> q = plots();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(figure_history.stc_drawn, 1);
    ASSERT_EQ(q[1].x.size(), 16u);
    float stc = figure_history.hist_stc[0];
    // The contour covers 16 bands from 125 Hz to 4000 Hz, which start at position 7 on the axis.
    // Its shape comes from the table and its height from the STC recorded for that figure.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(q[1].x[k], 7 + k);
        EXPECT_FLOAT_EQ(q[1].y[k], ratings_core::stc_contour[7 + k] + stc - 16);
    }
    EXPECT_EQ(q[1].color, ui::BLACK);
    // The cursor is set again before each rating, so no click depends on where the one before left
    // it.
    ui::user_move_cursor(p123, 13, 1, p[0].x[10], p[0].y[10]);
    ui::user_click(p123, 16);
    ui::user_move_cursor(p123, 13, 1, p[0].x[10], p[0].y[10]);
    ui::user_click(p123, 17);
    q = plots();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[2].x.size(), 16u);
    // The Rw curve begins one band lower than the STC contour, at 100 Hz, and so at position 6.
    EXPECT_EQ(q[2].x[0], 6);
    EXPECT_EQ(q[3].x.size(), 18u);
    // The OITC overlay starts at the height of the recorded rating itself.
    EXPECT_FLOAT_EQ(q[3].y[0], figure_history.hist_oitc[0]);
    // Clear removes the curve and the overlays.
    ui::user_click(p123, 19);
    EXPECT_EQ(plots().size(), 0u);
}

TEST_F(Partition, AngleIntegrationRefusesTooFewSteps) {
    open();
    ui::user_click(p41, 49);
    // One step is too few to integrate over the angle, so the run is refused. The 20 steps set
    // below are accepted, which the unchanged message count and the new curve show.
    ambient.n_angle_steps = 1;
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    ambient.n_angle_steps = 20;
    ambient.n_freq_per_band = 2;
    run_qex();
    EXPECT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(plots().back().x.size(), 27u);
}

TEST_F(Partition, ProjectFileKeepsThePanelAndRefusesADamagedSection) {
    open();
    ui::set_value(p41, 18, 7.0f);
    ui::set_value(p41, 44, "Seven millimetres");
    std::string file = (dir / "wall.qex").string();
    // The queued name answers the file dialog, so it has to be there before filesave() is called;
    // the openings below work the same way.
    drv.file_answers.push_back({ui::FILE_NEW, file});
    filesave();
    // Moves away from the saved 7 mm, so finding 7 again proves that the file was read.
    ui::set_value(p41, 18, 9.0f);
    drv.file_answers.push_back({ui::FILE_EXISTING, file});
    EXPECT_EQ(fileopen(0), OPEN_DONE);
    p41 = calculator_panel;
    EXPECT_FLOAT_EQ(v(p41, 18), 7.0f);
    EXPECT_EQ(s(p41, 44), "Seven millimetres");
    // The same file with a corner line spoilt: refused, the panel as it was.
    std::string text = read_file(file);
    std::size_t at = 0;
    for (int k = 0; k < 20; ++k)
        at = text.find('\n', at) + 1;
    // Only the text up to the line end is swapped, so the file keeps its length in lines and fails
    // on the value.
    text.replace(at, text.find('\n', at) - at, "x");
    std::ofstream(file, std::ios::binary) << text;
    // 5 differs from the 7 in the file, so a partial load would be seen after the refusal.
    ui::set_value(p41, 18, 5.0f);
    drv.messages.clear();
    drv.file_answers.push_back({ui::FILE_EXISTING, file});
    EXPECT_EQ(fileopen(0), OPEN_REJECTED);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    // The calculator keeps what it showed, none of the file's first lines.
    EXPECT_FLOAT_EQ(v(calculator_panel, 18), 5.0f);
    EXPECT_EQ(s(calculator_panel, 44), "Seven millimetres");
}
