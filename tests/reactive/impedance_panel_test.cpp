// Calculators 51 and 58 through their panels: the frame's history and zoom rules, the
// project-file sections and the export.
#include "rooms_fixture.h"

#include "app/reactive/impedance.h"
#include "app/shell/figures.h"

#include <algorithm>
#include <cmath>

namespace {

class Impedance : public RoomsTest {
  protected:
    int p92 = 0;
    void open51() {
        open(51);
        p92 = calculator_panel;
    }
    // The curves of a graph, without the shaded mark of the model's limit.
    size_t plots(int panel, int graph) {
        std::vector<ui::Plot> p;
        ui::get_plots(panel, graph, p);
        return std::count_if(p.begin(), p.end(), [](const ui::Plot& x) { return !x.polygon && x.text.empty(); });
    }
};

// The default tube of 50 mm holds plane waves up to 0.586 c / d = 4019 Hz: both graphs shade
// what lies above, from band position 10 lg(4019/25) = 22.06 and from 4019 Hz.
TEST_F(Impedance, GraphsShadeWhatLiesAboveTheModelsLimit) {
    open51();
    double f_lim = 0;
    ui::get_value(p92, 14, f_lim);
    EXPECT_NEAR(f_lim, 4019, 1);
    EXPECT_NEAR(mark_from(p92, 19), 22.06, 0.01);
    ui::user_commit_value(zoom_panel, 4, 25);
    ui::user_commit_value(zoom_panel, 3, 10000);
    ui::user_commit_value(p92, 20, 0);
    ui::user_select_index(p92, 31, 1);
    EXPECT_NEAR(mark_from(zoom_panel, 8), f_lim, 0.01);
    // One mark, whatever the number of runs; none where the whole range lies below the limit.
    ui::user_commit_value(zoom_panel, 3, 1000);
    ui::user_select_index(p92, 31, 0);
    EXPECT_TRUE(std::isnan(mark_from(zoom_panel, 8)));
    std::vector<ui::Plot> all;
    ui::get_plots(p92, 19, all);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const ui::Plot& x) { return x.polygon; }), 1);
}

TEST_F(Impedance, OverlapAddsBandCurvesWhileTheZoomKeepsOne) {
    open51();
    EXPECT_EQ(plots(p92, 19), 1u);
    ui::user_commit_value(p92, 20, 1);  // overlap
    for (int i = 0; i < 3; ++i) ui::user_select_index(p92, 31, i % 3);
    EXPECT_EQ(plots(p92, 19), 4u);
    EXPECT_EQ(plots(zoom_panel, 8), 1u);
    ui::user_commit_value(p92, 20, 0);
    ui::user_select_index(p92, 31, 0);
    EXPECT_EQ(plots(p92, 19), 4u);  // replaces the newest
}

TEST_F(Impedance, HistoryLimitShowsTheMessageAndKeepsTheCurve) {
    open51();
    ui::user_commit_value(p92, 20, 1);
    while (figure_history.fig_count < 49) ui::user_select_index(p92, 31, 1);
    drv.messages.clear();
    ui::user_select_index(p92, 31, 2);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Too Many figures, please clear and then continue");
    EXPECT_EQ(plots(p92, 19), 50u);
}

TEST_F(Impedance, ZoomRangeAtOrBelowTheLowestIsTenHertzWide) {
    open51();
    ui::user_commit_value(zoom_panel, 4, 100);
    ui::user_commit_value(zoom_panel, 3, 50);
    EXPECT_FLOAT_EQ(z_result().freq[reactive::kNarrowPoints - 1], 110.0f);
    double hi = 0;
    ui::get_value(zoom_panel, 3, hi);
    EXPECT_EQ(hi, 50.0);
}

TEST_F(Impedance, SectionRoundTripRestoresControlsRadiosAndMarkers) {
    open51();
    int p98 = sub_panel_1, p101 = sub_panel_4, p99 = sub_panel_2, p102 = sub_panel_5;
    ui::user_click(p98, 17);          // non-circular tube
    ui::user_commit_value(p101, 8, 0.35);  // the Helmholtz duct diameter (line 26)
    ui::user_click(p101, 24);         // solve for neck length
    ui::user_commit_value(p99, 13, 0.042);
    ui::user_click(p102, 17);         // non-circular holes
    ui::user_select_index(p92, 30, 3);
    save_project("z.qex");
    std::vector<std::string> s = section_of("z.qex");
    ASSERT_EQ(s.size(), 84u);
    EXPECT_EQ(s[55], "3");                // the solved quantity
    EXPECT_EQ(s[40], s[43]);              // the neck diameter twice
    // back to other values, then open the file
    ui::user_click(p98, 18);
    ui::user_commit_value(p101, 8, 0.2);
    ui::user_click(p101, 25);
    ui::user_click(p102, 21);
    ASSERT_EQ(open_project("z.qex"), OPEN_DONE);
    // opening a project loads the calculator anew
    p92 = calculator_panel, p98 = sub_panel_1, p101 = sub_panel_4, p99 = sub_panel_2, p102 = sub_panel_5;
    EXPECT_EQ(v(p98, 18), 0);
    EXPECT_EQ(v(p98, 17), 1);
    EXPECT_EQ(dimmed(p98, 15), 1);
    EXPECT_EQ(dimmed(p98, 14), 0);
    EXPECT_FLOAT_EQ(v(p101, 8), 0.35f);
    EXPECT_EQ(v(p101, 24), 1);
    EXPECT_EQ(v(p101, 25), 0);
    int colour = 0;
    ui::get_attr(p101, 43, ui::Attr::TextColor, colour);
    EXPECT_EQ(colour, ui::BLUE);
    ui::get_attr(p101, 42, ui::Attr::TextColor, colour);
    EXPECT_EQ(colour, ui::BLACK);
    EXPECT_FLOAT_EQ(v(p99, 13), 0.042f);
    EXPECT_EQ(v(p102, 17), 1);
    EXPECT_EQ(dimmed(p102, 11), 1);
    EXPECT_EQ(v(p92, 30), 3);
    save_project("again.qex");
    EXPECT_EQ(section_of("again.qex"), section_of("z.qex"));
}

TEST_F(Impedance, ShortOrMalformedSectionChangesNothing) {
    open51();
    save_project("z.qex");
    std::vector<std::string> good = section_of("z.qex");
    ASSERT_EQ(good.size(), 84u);
    good[14] = "1.230000e-01";  // the tube length, read before the damage
    std::vector<std::string> cases[4] = {good, good, good, good};
    cases[0].resize(83);       // short
    cases[1][20] = "abc";      // not a number
    cases[2][0] = "7";         // no such element
    cases[3][55] = "5";        // no such solved quantity
    for (auto& c : cases) {
        write("bad.qex", project_with(c, "z.qex"));
        drv.messages.clear();
        EXPECT_EQ(open_project("bad.qex"), OPEN_REJECTED);
        ASSERT_EQ(drv.messages.size(), 1u);
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        EXPECT_FLOAT_EQ(v(sub_panel_1, 16), 0.05f);
    }
    write("good.qex", project_with(good, "z.qex"));
    EXPECT_EQ(open_project("good.qex"), OPEN_DONE);
    EXPECT_FLOAT_EQ(v(sub_panel_1, 16), 0.123f);
}

TEST_F(Impedance, ExportListsThePlateAfterARunWithThePlateChosen) {
    open51();
    ui::user_select_index(p92, 30, 4);
    run_qex();
    export_to("z.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "z.xls"));
    auto it = std::find(l.begin(), l.end(), " 1/3 Octave Band Acoustic Impedance ");
    ASSERT_NE(it, l.end());
    ASSERT_EQ(*(it + 1), "Center frequency (Hz)\tReal part\tImag. part\tAbsolute Value");
    const reactive::ZArrays& z = z_result();
    char row[160];
    std::snprintf(row, sizeof row, "%7.1f\t%e\t%e\t%e", 1000.0, z.re_third[16], z.im_third[16], z.abs_third[16]);
    EXPECT_EQ(*(it + 2 + 16), row);
    // the plate's own impedance at 1 kHz equals the spot value there
    EXPECT_FLOAT_EQ(z.re_third[16], static_cast<float>(v(sub_panel_5, 19)));
}

TEST_F(Impedance, DuctModeSectionRoundTrip) {
    open(58);
    int p = calculator_panel;
    ui::user_commit_value(p, 37, 35);
    ui::user_commit_value(p, 28, 3);
    ui::user_commit_value(p, 111, 1);
    save_project("d.qex");
    std::vector<std::string> s = section_of("d.qex");
    ASSERT_EQ(s.size(), 22u);
    EXPECT_EQ(s[2], "3.500000e+01");
    EXPECT_EQ(s[20], "3");
    EXPECT_EQ(s[21], "1");
    ui::user_commit_value(p, 37, 20);
    ui::user_commit_value(p, 28, 0);
    ASSERT_EQ(open_project("d.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_FLOAT_EQ(v(p, 37), 35.0f);
    EXPECT_EQ(v(p, 28), 3);
    EXPECT_EQ(v(p, 111), 1);
    std::vector<std::string> shorter(s.begin(), s.begin() + 21);
    write("ds.qex", project_with(shorter, "d.qex"));
    ui::user_commit_value(p, 37, 20);
    EXPECT_EQ(open_project("ds.qex"), OPEN_REJECTED);
    EXPECT_FLOAT_EQ(v(calculator_panel, 37), 20.0f);
}

}  // namespace
