// Calculators 12 and 15 through their panels: the graph of calculator 12, dimming, and
// the files of both.
#include "fund_fixture.h"

#include "app/fundamentals/core/criteria_core.h"
#include "app/fundamentals/criteria.h"
#include "app/fundamentals/descriptors.h"
#include "app/shell/project.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace fundamentals;

namespace cc = criteria_controls;
namespace dc = descriptor_controls;

namespace {

constexpr int GRAPH = 2;
constexpr int B_SPL = 140, B_DBA = 141, B_SONE = 142, B_PHON = 143, B_NC = 144, B_NR = 145, B_RC = 147,
              B_RNC = 148, B_CLEAR = 150, B_AXES = 151, B_SAVE = 153;
// The tests tell curves apart by colour alone: red is the octave spectrum, dark red the
// third-octave one, orange the sones and dark blue the phons. Dark green serves both the
// A-weighted curve and the third-octave NR curves, so a test must know which of them can be
// present.
constexpr int RED = 0xFF0000, DARK_RED = 0x800000, DARK_GREEN = 0x008000, ORANGE = 0xFF8F00, DARK_BLUE = 0x000080;

// p54 belongs to the calculator opened last and has to be read again after closing and reopening
// it.
class Criteria : public FundTest {
  protected:
    int p54 = 0;
    void open() {
        open_part1(5);
        ASSERT_EQ(cur_calculator, 12);
        p54 = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p54), 54);
    }
    // Commits as a user would, which runs the calculator; plain ui::set_value only changes the
    // control.
    void set(int control, double x) { ui::user_commit_value(p54, control, x); }
    // Fills the octave entries from the lowest band up without running anything, so callers follow
    // it with run_qex or a button.
    void octaves(std::initializer_list<float> levels) {
        int k = 0;
        for (float l : levels) ui::set_value(p54, cc::oct_entry[k++], l);
    }
    // Labels and filled regions are plots too and may share a colour with a curve, so both are
    // left out.
    std::vector<ui::Plot> with_colour(int colour) {
        std::vector<ui::Plot> out;
        for (auto& p : plots(p54, GRAPH))
            if (p.color == colour && p.text.empty() && !p.polygon) out.push_back(p);
        return out;
    }
    int texts() {
        int n = 0;
        for (auto& p : plots(p54, GRAPH)) n += !p.text.empty();
        return n;
    }
    std::string right_axis() {
        ui::AxisState a;
        ui::get_axis(p54, GRAPH, ui::Axis::Y2, a);
        return a.name;
    }
    std::string text_of(int panel, int control) {
        std::string s;
        ui::get_value(panel, control, s);
        return s;
    }
};

class Descriptors : public FundTest {
  protected:
    int p50 = 0;
    void open() {
        open_part1(8);
        ASSERT_EQ(cur_calculator, 15);
        p50 = calculator_panel;
    }
};

}  // namespace

// ---- graph ---------------------------------------------------------------------------------

TEST_F(Criteria, RunDrawsTheOctaveCurveFromItsFirstBandAboveZero) {
    open();
    // Octave k is drawn at x = 3k + 1, on an axis counted in thirds. The two leading bands, 0 and
    // -3 dB, are dropped, so the curve starts with band 2 at x = 7 and keeps 8 of 10 points; its
    // fourth point is the inner 0 dB band.
    octaves({0, -3, 40, 45, 50, 0, 40, 40, 40, 40});
    run_qex();
    auto spl = with_colour(RED);
    ASSERT_EQ(spl.size(), 1u);
    EXPECT_EQ(spl[0].x.front(), 7.0);  // 63 Hz: leading bands of 0 dB or less are left out
    EXPECT_EQ(spl[0].x.size(), 8u);
    EXPECT_EQ(spl[0].y[3], 0.0);  // a 0 dB band inside the spectrum is drawn
    // The toggle reads -1 while the curve is drawn and changes with each click.
    EXPECT_EQ(noise_toggle[T_SPL], -1);
    ui::user_click(p54, B_SPL);  // hides it
    EXPECT_TRUE(with_colour(RED).empty());
    ui::user_click(p54, B_SPL);
    EXPECT_EQ(with_colour(RED).size(), 1u);
}

TEST_F(Criteria, LoudnessCurvesNameTheRightAxis) {
    open();
    // Sones and phons share the right axis, whose name has to follow whichever of them is showing:
    // both here, then phons alone, then sones alone.
    ui::user_click(p54, B_SONE);
    ui::user_click(p54, B_PHON);
    EXPECT_EQ(with_colour(ORANGE).size(), 1u);
    EXPECT_TRUE(with_colour(ORANGE)[0].right_axis);
    EXPECT_EQ(with_colour(DARK_BLUE).size(), 1u);
    EXPECT_EQ(right_axis(), "Loudness (phons/sones) ");
    ui::user_click(p54, B_SONE);
    EXPECT_TRUE(with_colour(ORANGE).empty());
    EXPECT_EQ(right_axis(), "Loudness (phons)");
    ui::user_click(p54, B_SONE);
    ui::user_click(p54, B_PHON);
    EXPECT_EQ(right_axis(), "Loudness (sones)");
    ui::user_click(p54, B_DBA);
    EXPECT_EQ(with_colour(DARK_GREEN).size(), 1u);
    run_qex();  // a run hides the A-weighted and loudness curves
    EXPECT_TRUE(with_colour(DARK_GREEN).empty());
    EXPECT_TRUE(with_colour(ORANGE).empty());
    // The toggle is still -1 with the curve gone, so it cannot be used as a test of whether the
    // sone curve is on the graph.
    EXPECT_EQ(noise_toggle[T_SONE], -1);
}

TEST_F(Criteria, OverlaysAreIndependentToggles) {
    open();
    ui::user_click(p54, B_NC);  // NC drawn
    EXPECT_EQ(texts(), 3);
    // One spectrum curve, 11 NC curves and 3 labels.
    EXPECT_EQ(plots(p54, GRAPH).size(), 1u + 11 + 3);
    ui::user_click(p54, B_NR);  // NR replaces it
    // NR has 22 curves, from 0 to 105 in steps of 5, and 4 labels. The NC plots must be gone for
    // the count to hold, as only one overlay is on the graph at a time.
    EXPECT_EQ(plots(p54, GRAPH).size(), 1u + 22 + 4);
    // NC's toggle was left on when NR took its place, so this click turns it off and clears the
    // overlay that is showing; a second click is needed to draw NC.
    ui::user_click(p54, B_NC);  // only removes the NR overlay
    EXPECT_EQ(plots(p54, GRAPH).size(), 1u);
    ui::user_click(p54, B_NC);  // draws NC again
    EXPECT_EQ(plots(p54, GRAPH).size(), 1u + 11 + 3);
    run_qex();  // a run keeps the overlay
    EXPECT_EQ(plots(p54, GRAPH).size(), 1u + 11 + 3);
    ui::user_click(p54, B_CLEAR);
    EXPECT_EQ(plots(p54, GRAPH).size(), 1u);
    EXPECT_EQ(noise_toggle[T_NC], -1);  // Clear leaves the toggles
    ui::user_click(p54, B_RC);
    int polygons = 0;
    for (auto& p : plots(p54, GRAPH)) polygons += p.polygon;
    EXPECT_EQ(polygons, 2);
    auto all = plots(p54, GRAPH);
    // Takes the first of the two regions in drawing order, so the vertices below depend on that
    // order.
    auto region = std::find_if(all.begin(), all.end(), [](const ui::Plot& p) { return p.polygon; });
    EXPECT_EQ(region->y, (std::vector<double>{65, 65, 70, 79, 75, 75}));
    EXPECT_EQ(region->fill_color, 0xC0C0C0);
}

TEST_F(Criteria, RncOverlayRerunsTheInputStepAndDrawsTheCorrectedSpectrum) {
    open();
    octaves({0, 50, 50, 50, 40, 40, 40, 40, 40, 40});
    run_qex();
    ui::user_click(p54, B_DBA);
    // Not committed: the click on the RNC button has to pick the correction up by itself, through
    // the input step it runs again.
    ui::set_value(extra_panel, cc::RNC_63, 5.0f);
    ui::user_click(p54, B_RNC);
    EXPECT_TRUE(with_colour(DARK_GREEN).empty());  // the input step hid the A-weighted curve
    auto reds = with_colour(RED);
    ASSERT_EQ(reds.size(), 2u);
    // the spectrum curve starts at 31.5 Hz; the corrected spectrum at x = 1 with its 0 dB
    const ui::Plot& corrected = reds[0].x.size() == 10 ? reds[0] : reds[1];
    const ui::Plot& spectrum = reds[0].x.size() == 10 ? reds[1] : reds[0];
    EXPECT_EQ(spectrum.x.front(), 4.0);
    EXPECT_EQ(corrected.x.front(), 1.0);
    EXPECT_EQ(corrected.y.front(), 0.0);
    // Band 2 is 63 Hz, where 50 dB plus the correction of 5 gives 55.
    EXPECT_EQ(corrected.y[2], 55.0);
}

// An octave level spread evenly over its three thirds leaves each 10 lg 3 = 4.77 dB lower, so the
// curves drop by that amount to be comparable with third-octave levels.
TEST_F(Criteria, ThirdOctaveNrCurvesAreLoweredBy10Lg3) {
    open();
    set(cc::BAND_TYPE, 0);
    EXPECT_EQ(dimmed(p54, cc::THIRD_SWITCH), 0);
    set(cc::THIRD_SWITCH, 1);
    auto green = with_colour(DARK_GREEN);
    ASSERT_EQ(green.size(), 22u);
    // NR curves start at 31.5 Hz, which makes 1 kHz the sixth point, where the level equals the
    // rating number.
    EXPECT_NEAR(green[0].y[5], 0 - 4.77, 1e-6);       // NR-0 at 1 kHz
    EXPECT_NEAR(green[21].y[5], 105 - 4.77, 1e-4);    // NR-105
    EXPECT_EQ(with_colour(DARK_RED).size(), 1u);
    EXPECT_EQ(with_colour(DARK_RED)[0].x.size(), 30u);
    // a run keeps the third-octave curve; the octave toggle stands ready to replace it
    run_qex();
    EXPECT_EQ(with_colour(DARK_RED).size(), 1u);
    // A value of 1 means the next click draws the curve, the opposite of the -1 of a drawn one.
    EXPECT_EQ(noise_toggle[T_SPL], 1);
    // back to octaves: the overlay goes, the switch turns off, the octave curve shows
    set(cc::BAND_TYPE, 1);
    EXPECT_EQ(v(p54, cc::THIRD_SWITCH), 0);
    EXPECT_EQ(dimmed(p54, cc::THIRD_SWITCH), 1);
    EXPECT_TRUE(with_colour(DARK_GREEN).empty());
    EXPECT_TRUE(with_colour(DARK_RED).empty());
    EXPECT_EQ(with_colour(RED).size(), 1u);
}

// Plot handles kept from the closed graph could match numbers given out again on the new one.
// Clear would then delete the spectrum curve, so the stored handles must be forgotten when a
// calculator opens.
TEST_F(Criteria, ClosedCalculatorsHandlesAreNotUsedOnTheNewGraph) {
    open();
    ui::user_click(p54, B_NR);  // an overlay of 26 plots
    ui::user_click(part_panel, 5);  // closed and opened again: a new graph
    p54 = calculator_panel;
    ASSERT_EQ(plots(p54, GRAPH).size(), 1u);
    ui::user_click(p54, B_CLEAR);  // must not take the new spectrum curve with the old handles
    EXPECT_EQ(with_colour(RED).size(), 1u);
}

TEST_F(Criteria, ThirdOctaveLoudnessButton) {
    open();
    set(cc::BAND_TYPE, 0);
    for (int i = 0; i < 30; ++i) ui::set_value(p54, cc::FIRST_THIRD_ENTRY + i, 0.0f);
    // The third entries start at 12.5 Hz, which puts 1 kHz at offset 19. With the other bands at 0
    // dB only this one contributes.
    ui::set_value(p54, cc::FIRST_THIRD_ENTRY + 19, 40.0f);  // 1 kHz
    set(cc::LEVEL_TYPE, 1);
    ui::user_click(p54, cc::THIRD_LOUDNESS_BUTTON);
    // The loudest band counts fully and the rest at 0.15 of their sum, which is zero here, so the
    // total is the 1.44 sones of one band at 40 dB.
    EXPECT_NEAR(v(p54, 56), 1.44 + 0.15 * 0, 1e-5);
    // Each doubling of sones adds 10 phons to the 40 of one sone: 40 + 10 * 0.526 = 45.26.
    EXPECT_NEAR(v(p54, 55), 40 + 10 * std::log10(1.44) / std::log10(2.0), 1e-4);
    for (int i = 0; i < 30; ++i) ui::set_value(p54, cc::FIRST_THIRD_ENTRY + i, -50.0f);
    // The new levels were set without a commit, so a run must take them over before the button
    // computes from them.
    run_qex();
    ui::user_click(p54, cc::THIRD_LOUDNESS_BUTTON);
    EXPECT_EQ(v(p54, 56), 0.0);
    EXPECT_NEAR(v(p54, 55), 1.25, 0.01);  // no logarithm of 0: the octave route's value
    EXPECT_EQ(text_of(p54, 103), "P.E.");
}

TEST_F(Criteria, SpeechUsesTheTypedOrTheSpectrumLevel) {
    open();
    set(cc::SPEECH_OWN, 1);
    set(cc::SPEECH_KIND, 1);
    set(cc::SPEECH_DBA, 58);  // SIL 50
    set(cc::SPEECH_DISTANCE, 3);
    // The typed 58 dB(A) is turned into a speech interference level of 50 first, and the effort
    // then follows from that and the distance. Going from 3 to 25 at the same noise leaves no
    // possible voice effort.
    EXPECT_EQ(text_of(p54, 109), "RAISED");
    EXPECT_EQ(dimmed(p54, cc::SPEECH_SIL), 1);
    EXPECT_EQ(dimmed(p54, cc::SPEECH_DBA), 0);
    set(cc::SPEECH_DISTANCE, 25);
    EXPECT_EQ(text_of(p54, 109), "NOT possible to communicate");
    set(cc::SPEECH_OWN, 0);
    // With the own-level switch off the level comes from the spectrum, so the typed entry is
    // dimmed.
    EXPECT_EQ(dimmed(p54, cc::SPEECH_DBA), 1);
}

TEST_F(Criteria, YAxesFromTheirPanelAndAnInsideOutRangeIsNotApplied) {
    open();
    ui::user_click(p54, B_AXES);
    int visible = 0;
    ui::get_panel_attr(sub_panel_1, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
    ui::user_commit_value(sub_panel_1, cc::LEFT_MIN, 20);
    ui::AxisState a;
    ui::get_axis(p54, GRAPH, ui::Axis::Y, a);
    EXPECT_EQ(a.min, 20);
    EXPECT_EQ(a.max, 120);
    EXPECT_FALSE(a.autoscale);
    // A minimum of 150 lies above the maximum of 120. The axis keeps its last valid minimum of 20,
    // even though the control shows the typed value.
    ui::user_commit_value(sub_panel_1, cc::LEFT_MIN, 150);
    ui::get_axis(p54, GRAPH, ui::Axis::Y, a);
    EXPECT_EQ(a.min, 20);
    // Mode 1 of the right axis is autoscaling; the left axis above was on manual limits.
    ui::user_commit_value(sub_panel_1, cc::RIGHT_MODE, 1);
    ui::get_axis(p54, GRAPH, ui::Axis::Y2, a);
    EXPECT_TRUE(a.autoscale);
}

// ---- files of calculator 12 -----------------------------------------------------------------

TEST_F(Criteria, SectionRoundTripRestoresTheThirdsOfTheOtherMode) {
    open();
    // Rising values, so that a shift by one entry or a swap of two shows when they are read back.
    for (int i = 0; i < 30; ++i) ui::set_value(p54, cc::FIRST_THIRD_ENTRY + i, 20.0f + i);
    octaves({61, 59, 57, 55, 53, 51, 49, 47, 45, 43});
    set(cc::SPEECH_OWN, 1);
    ui::set_value(p54, cc::SPEECH_DISTANCE, 7.5f);  // typed and saved without a run
    ui::set_value(extra_panel, cc::RNC_63, 3.0f);
    ui::set_value(sub_panel_1, cc::LEFT_MAX, 100.0f);
    ui::set_value(sub_panel_1, cc::RIGHT_MODE, 0);
    ui::set_value(sub_panel_2, cc::VOLUME, 1234.0f);
    ui::set_index(sub_panel_2, cc::CORR_TIME, 2);
    // 20 is the highest room type a file may hold; the damaged-file test below has 21 refused.
    ui::set_index(sub_panel_2, cc::ROOM_TYPE, 20);
    std::string text = capture([] { savefile_noise(); });
    // The reader takes its values by position, so the number of lines is part of the format.
    // Changing it breaks existing files.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 63);
    EXPECT_NE(text.find("\n7.500000\n"), std::string::npos);

    // Other values go in before loading, so that what is found afterwards in these controls must
    // have come from the text.
    for (int i = 0; i < 30; ++i) ui::set_value(p54, cc::FIRST_THIRD_ENTRY + i, 1.0f);
    octaves({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ui::set_value(p54, cc::SPEECH_DISTANCE, 1.0f);
    ui::set_value(extra_panel, cc::RNC_63, 0.0f);
    ui::set_index(sub_panel_2, cc::CORR_TIME, 0);
    ui::set_index(sub_panel_2, cc::ROOM_TYPE, 0);
    ASSERT_EQ(feed(text, [] { return openfile_noise(); }), 0);
    EXPECT_EQ(v(p54, cc::oct_entry[0]), 61.0);
    EXPECT_EQ(v(p54, cc::oct_entry[9]), 43.0);
    EXPECT_EQ(v(p54, cc::FIRST_THIRD_ENTRY), 20.0);  // octave mode: the file's thirds come back too
    // The array counts from 1: entry control 0 belongs to noise_third[1]. Loading has to refresh
    // the array as well as the controls.
    EXPECT_FLOAT_EQ(noise_third[1], 20.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p54, cc::SPEECH_DISTANCE)), 7.5f);
    EXPECT_EQ(v(p54, cc::SPEECH_OWN), 1);
    EXPECT_EQ(v(extra_panel, cc::RNC_63), 3.0);
    EXPECT_EQ(v(sub_panel_1, cc::LEFT_MAX), 100.0);
    EXPECT_EQ(v(sub_panel_1, cc::RIGHT_MODE), 0);
    EXPECT_EQ(v(sub_panel_2, cc::VOLUME), 1234.0);
    int i = -1;
    ui::get_index(sub_panel_2, cc::CORR_TIME, i);
    EXPECT_EQ(i, 2);
    ui::get_index(sub_panel_2, cc::ROOM_TYPE, i);
    EXPECT_EQ(i, 20);
    // Loading also sets the dimming again for the octave mode in the file.
    EXPECT_EQ(dimmed(p54, cc::THIRD_LOUDNESS_BUTTON), 1);
    EXPECT_EQ(dimmed(p54, cc::OCTAVE_ONLY), 0);
}

TEST_F(Criteria, DamagedSectionIsRefused) {
    open();
    std::string good = capture([] { savefile_noise(); });
    // Rebuilds the good file with one line exchanged, counting lines from 1, so each case has a
    // single fault.
    auto replace_line = [&](int line, const std::string& with) {
        std::istringstream in(good);
        std::string out, l;
        for (int n = 1; std::getline(in, l); ++n) out += (n == line ? with : l) + "\n";
        return out;
    };
    // Set after saving, so it differs from the file's value and any partial load of a refused file
    // would overwrite it.
    ui::set_value(p54, cc::oct_entry[0], 33.0f);
    // The cases are a file cut in half, switches outside their choices, text where a number
    // belongs, a room type just past either end of 0 to 20, and a level far out of range.
    for (const std::string& t : {good.substr(0, good.size() / 2), replace_line(1, "2"), replace_line(9, "x"),
                                 replace_line(53, "3"), replace_line(61, "3"), replace_line(63, "21"),
                                 replace_line(63, "-1"), replace_line(20, "1e20")}) {
        EXPECT_NE(feed(t, [] { return openfile_noise(); }), 0);
        EXPECT_EQ(v(p54, cc::oct_entry[0]), 33.0);
    }
}

TEST_F(Criteria, TablesKeepTheEntries) {
    open();
    for (int i = 0; i < 30; ++i) ui::set_value(p54, cc::FIRST_THIRD_ENTRY + i, 30.0f + i);
    save_table(1, path("thirds.txt"));
    std::string t = read_file(path("thirds.txt"));
    EXPECT_EQ(t.substr(0, t.find('\n') + 1), "Frequency (Hz)\t 1/3 Octave Band Spectrum Level (dB or dBA) \n");
    EXPECT_NE(t.find("\n 12.5\t 30.0\n"), std::string::npos);
    for (int i = 0; i < 30; ++i) ui::set_value(p54, cc::FIRST_THIRD_ENTRY + i, 0.0f);
    load_table(1, path("thirds.txt"));
    for (int i = 0; i < 30; ++i) EXPECT_EQ(v(p54, cc::FIRST_THIRD_ENTRY + i), 30.0 + i);
    save_table(2, path("oct.txt"));
    std::string oct = read_file(path("oct.txt"));
    // A heading and one row for each of the ten octaves.
    EXPECT_EQ(std::count(oct.begin(), oct.end(), '\n'), 11);
    EXPECT_NE(oct.find("\n 16.0\t 60.0\n"), std::string::npos);
    octaves({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    load_table(2, path("oct.txt"));
    EXPECT_EQ(v(p54, cc::oct_entry[0]), 60.0);
    EXPECT_EQ(v(p54, cc::oct_entry[9]), 28.0);
    // One data row where ten are needed: the table is refused as a whole with a single warning.
    std::ofstream(path("bad.txt")) << "head\n16\t40\n";
    load_table(2, path("bad.txt"));
    auto m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "File Warning");
}

TEST_F(Criteria, ExportBodyAndCurveFileAgainstTheirGoldenFiles) {
    open();
    // The export carries the current day, so it is pinned here to let the whole file be compared
    // with the stored one.
    shell_today = [] { return platform::Date{5, 3, 2024}; };
    export_file(path("noise.xls"));
    std::string xls = read_file(path("noise.xls"));
    EXPECT_EQ(xls, read_file(std::string(QEX_TEST_DATA) + "/golden/noise.xls"));
    // the NCB block: 12 titles, 12 values a row; the RC block: 9 rows to 4 kHz
    size_t ncb = xls.find("\nNCB curves \n");
    std::string titles = xls.substr(xls.find('\n', ncb + 1) + 1);
    titles = titles.substr(0, titles.find('\n'));
    EXPECT_EQ(std::count(titles.begin(), titles.end(), '\t'), 12);
    size_t rc = xls.find("\nRC curves \n");
    std::string rc_block = xls.substr(rc, xls.find("\nRNC curves") - rc);
    // The newline before the heading, then the ends of the heading, the column titles and the nine
    // rows.
    EXPECT_EQ(std::count(rc_block.begin(), rc_block.end(), '\n'), 1 + 1 + 1 + 9);
    EXPECT_NE(rc_block.find("\n 4000.0\t"), std::string::npos);
    EXPECT_EQ(rc_block.find("\n 8000.0\t"), std::string::npos);

    drv.file_answers.push_back({ui::FILE_NEW, path("fans.spl")});
    ui::user_click(p54, B_SAVE);
    ASSERT_EQ(drv.file_requests.back().default_name, "fans.spl");
    EXPECT_EQ(read_file(path("fans.spl")), read_file(std::string(QEX_TEST_DATA) + "/golden/fans.spl"));
    // The folder does not exist, so the file cannot be created; the one message must name the path
    // that failed.
    drv.file_answers.push_back({ui::FILE_NEW, path("none/fans.spl")});
    ui::user_click(p54, B_SAVE);
    auto m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].text.find(path("none/fans.spl")), std::string::npos);
}

// ---- calculator 15 ---------------------------------------------------------------------------

TEST_F(Descriptors, ResultsWithoutAValueAreDimmed) {
    open();
    // The hours are cleared without a run, and the commit that follows starts the calculation with
    // no exposure time at all. No level can be formed from that, so all four results are dimmed.
    for (int c : dc::period_hours) ui::set_value(p50, c, 0.0f);
    ui::user_commit_value(p50, dc::period_hours[0], 0);
    for (int c : {7, 6, 5, 4}) EXPECT_EQ(dimmed(p50, c), 1) << c;
    ui::user_commit_value(p50, dc::period_hours[0], 8);
    ui::user_commit_value(p50, dc::period_level[0], 85);
    for (int c : {7, 6, 5, 4}) EXPECT_EQ(dimmed(p50, c), 0) << c;
    // 85 dB for 8 hours, referred to one second, is 85 + 10 lg(28800) = 129.6.
    EXPECT_NEAR(v(p50, 4), 129.6, 0.05);
    for (int c : dc::population) ui::set_value(p50, c, 0.0f);
    ui::user_commit_value(p50, dc::population[0], 0);
    // With nobody in any class result 8 has no value, while result 9 still has one and stays lit.
    EXPECT_EQ(dimmed(p50, 8), 1);
    EXPECT_EQ(dimmed(p50, 9), 0);
    // A fibre density of 0 is no fibre: refused by name, the last flow results stay.
    double resistivity = v(p50, 11);
    ui::user_commit_value(p50, dc::FIBRE_DENSITY, 0);
    auto m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The fibre density must be greater than 0 kg/m3.");
    EXPECT_EQ(v(p50, 11), resistivity);
    EXPECT_EQ(dimmed(p50, 11), 0);
}

TEST_F(Descriptors, SectionAndTablesRoundTrip) {
    open();
    std::vector<std::pair<int, float>> values;
    int n = 0;
    // Sets a run of controls to consecutive values and records each pair, so that one list serves
    // both to clear the entries and to check them after loading.
    auto fill = [&](const int* c, int count, float base) {
        for (int i = 0; i < count; ++i, ++n) {
            ui::set_value(p50, c[i], base + i);
            values.push_back({c[i], base + i});
        }
    };
    fill(dc::period_level, 18, 60);
    fill(dc::period_hours, 18, 0.5f);
    fill(dc::hour_level, 24, 40);
    fill(dc::population, 11, 100);
    fill(dc::privacy_tl, 16, 20);
    std::string text = capture([] { savefile_noisedescriptors(); });
    // The five filled groups make up 87 of the 92 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 92);
    for (auto& [c, x] : values) ui::set_value(p50, c, 0.0f);
    ASSERT_EQ(feed(text, [] { return openfile_noisedescriptors(); }), 0);
    for (auto& [c, x] : values) EXPECT_NEAR(v(p50, c), x, 1e-4) << c;
    EXPECT_NE(feed(text.substr(0, text.size() - 20), [] { return openfile_noisedescriptors(); }), 0);

    for (int slot = 1; slot <= 4; ++slot) save_table(slot, path("t" + std::to_string(slot) + ".txt"));
    EXPECT_NE(read_file(path("t1.txt")).find("\n1:00-2:00\t41.00\n"), std::string::npos);
    EXPECT_NE(read_file(path("t3.txt")).find("\n40-45\t101.00\n"), std::string::npos);
    for (auto& [c, x] : values) ui::set_value(p50, c, 0.0f);
    for (int slot = 1; slot <= 4; ++slot) load_table(slot, path("t" + std::to_string(slot) + ".txt"));
    EXPECT_TRUE(drv.messages.empty());
    // Tables are written with two decimals, so the tolerance is half of the last one, wider than
    // the one used for the section above.
    for (auto& [c, x] : values) EXPECT_NEAR(v(p50, c), x, 0.005) << c;

    // labels are one word of any text; a long or missing one is refused
    std::string hours = "Hour\tLevel\n";
    for (int h = 0; h < 24; ++h) hours += "h" + std::to_string(h) + "\t" + std::to_string(50 + h) + "\n";
    std::ofstream(path("h.txt")) << hours;
    load_table(1, path("h.txt"));
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(v(p50, dc::hour_level[23]), 73.0);
    // The label is 300 characters long, so the table is refused on its first row and hour 0 keeps
    // the 50 loaded just before.
    std::ofstream(path("h2.txt")) << "Hour\tLevel\n" + std::string(300, 'x') + "\t50\n";
    load_table(1, path("h2.txt"));
    ASSERT_EQ(take_messages().size(), 1u);
    EXPECT_EQ(v(p50, dc::hour_level[0]), 50.0);
}

TEST_F(Descriptors, ExportBodyGolden) {
    open();
    // Pinned for the same reason as in the other export test: the day is written into the file.
    shell_today = [] { return platform::Date{5, 3, 2024}; };
    export_file(path("d.xls"));
    EXPECT_EQ(read_file(path("d.xls")), read_file(std::string(QEX_TEST_DATA) + "/golden/descriptors.xls"));
}
