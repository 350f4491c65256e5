// Calculators 11 and 16 through their panels: dose, back-calculations, the outside
// loudness programs, graphs and the files of both.
#include "fund_fixture.h"

#include "app/fundamentals/ear.h"
#include "app/fundamentals/hearing.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace hc = hearing_controls;
namespace ec = ear_controls;

namespace {

// Opens calculator 11 and fills its table of work periods. set_value() just places a value in a
// control; the tests finish a group of inputs with user_commit_value(), which sets off the
// calculation.
class Hearing : public FundTest {
  protected:
    int p37 = 0;
    void open() {
        // ASSERT_EQ returns from open() alone, not from the test that called it, so p37 stays 0
        // when the tab led to another calculator.
        open_part1(4);
        ASSERT_EQ(cur_calculator, 11);
        p37 = calculator_panel;
    }
    // Fills the table from the top, for at most ten rows. An empty list leaves a table without any
    // duration.
    void periods(std::initializer_list<std::pair<float, float>> rows) {
        int i = 0;
        for (auto [level, hours] : rows) {
            ui::set_value(p37, hc::dose_level[i], level);
            ui::set_value(p37, hc::dose_hours[i], hours);
            ++i;
        }
        // Rows left over from an earlier call would still add to the dose, so their hours go to 0.
        // Their levels stay as they were, since a period of no duration counts for nothing.
        for (; i < 10; ++i) ui::set_value(p37, hc::dose_hours[i], 0.0f);
    }
};

// Opens calculator 16, which leaves part of its work to the two programs under functions/.
// fake_programs() swaps them for shell scripts, so that a test decides what they answer.
class Ear : public FundTest {
  protected:
    int p24 = 0;
    void open() {
        open_part1(9);
        ASSERT_EQ(cur_calculator, 16);
        p24 = calculator_panel;
    }
    // Replaces the program directory's functions/ by scripts of our own.
    void fake_programs(const std::string& iso_body, const std::string& dualear_body) {
        // SetUp() made functions a symbolic link, and remove() deletes the link without touching
        // the programs it points to. A second call in the same test would throw, because remove()
        // refuses a directory that has files in it.
        std::filesystem::remove(dir / "functions");
        std::filesystem::create_directory(dir / "functions");
        for (auto [name, body] : {std::pair{"ISO_532-1", iso_body}, std::pair{"dualear", dualear_body}}) {
            std::string p = (dir / "functions" / name).string();
            // The temporary stream closes at the end of this statement. The script is therefore
            // complete, and no longer open for writing, before anything tries to start it.
            std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
            ::chmod(p.c_str(), 0755);
        }
    }
};

}  // namespace

// ---- calculator 11 ---------------------------------------------------------------------------

TEST_F(Hearing, OshaDoseThroughThePanel) {
    open();
    periods({{95, 4}, {90, 4}});
    ui::set_value(p37, hc::CRITERION, 90.0f);
    ui::user_commit_value(p37, hc::EXCHANGE, 5);
    // At 95 dB(A) the allowed time is 8 / 2^((95 - 90)/5) = 4 h and at 90 dB(A) it is 8 h, so the
    // dose is 4/4 + 4/8 = 1.5.
    EXPECT_NEAR(v(p37, 12), 1.5, 0.001);
    // The level that gives the same dose in 8 h: 90 + 5 log2(1.5) = 92.92.
    EXPECT_NEAR(v(p37, 21), 92.92, 0.005);
    // 8 h divided by the dose of 1.5 leaves 5.33 h.
    EXPECT_NEAR(v(p37, 14), 5.33, 0.005);
    // every level below 90 dB(A) with q = 5: no TWA and no dose
    periods({{85, 8}});
    ui::user_commit_value(p37, hc::EXCHANGE, 5);
    EXPECT_EQ(dimmed(p37, 21), 1);
    EXPECT_EQ(dimmed(p37, 12), 1);
    EXPECT_EQ(dimmed(p37, 23), 0);
    // no duration: nothing
    periods({});
    ui::user_commit_value(p37, hc::EXCHANGE, 3);
    for (int c : {23, 47, 21, 46, 14, 13, 12}) EXPECT_EQ(dimmed(p37, c), 1) << c;
    periods({{94, 2}, {82, 6}});
    ui::set_value(p37, hc::CRITERION, 85.0f);
    ui::user_commit_value(p37, hc::EXCHANGE, 3);
    // With q = 3 a level below the criterion still counts: 94 dB(A) allows 1 h and 82 dB(A) allows
    // 16 h, which gives 2/1 + 6/16 = 2.375.
    EXPECT_NEAR(v(p37, 12), 2.375, 0.001);
    EXPECT_EQ(dimmed(p37, 21), 0);
}

TEST_F(Hearing, ThresholdUsesTheDoseLevelAndHoldsTheFractile) {
    open();
    ui::user_commit_value(p37, hc::FRACTILE, 1);
    EXPECT_EQ(v(p37, hc::Q_USED), 5.0);
    periods({{90, 8}});
    ui::user_commit_value(p37, hc::USE_DOSE, 1);
    // Eight hours at 90 dB(A) need no conversion to an 8 h day, so the expected level is 90
    // whatever the exchange rate. With USE_DOSE on, this level replaces the typed one, and LEX is
    // dimmed as an input.
    EXPECT_NEAR(fundamentals::hear_damage.lex_8h, 90, 1e-4);
    EXPECT_EQ(dimmed(p37, hc::LEX), 1);
    ui::user_commit_value(p37, hc::USE_DOSE, 0);
    EXPECT_EQ(dimmed(p37, hc::LEX), 0);
}

// A double click on one quantity solves it from the others. A case without a solution must show
// one message and leave the clicked control as it was, which is why each control gets a
// recognisable value first.
TEST_F(Hearing, BackCalculationsRefuseWhatHasNoValue) {
    open();
    ui::set_value(p37, hc::IMPACT_N, 0);
    ui::set_value(p37, hc::IMPACT_B, 2.0f);
    ui::user_double_click(p37, hc::IMPACT_B);  // B = D 10^((K - L)/S) / N with N = 0
    auto m = take_messages();
    // Has to be an ASSERT, as m[0] on an empty vector would be undefined behaviour.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "Unreasonable Input");
    EXPECT_EQ(m[0].text, "The number of events N must be greater than 0 to solve B.");
    EXPECT_EQ(v(p37, hc::IMPACT_B), 2.0);
    ui::set_value(p37, hc::IMPULSE_D, 0.0f);
    ui::set_value(p37, hc::IMPULSE_L, 130.0f);
    ui::user_double_click(p37, hc::IMPULSE_L);  // lg of N B / 0
    m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The dose D must be greater than 0 to solve L.");
    EXPECT_EQ(v(p37, hc::IMPULSE_L), 130.0);
    // a count beyond the integer range
    ui::set_value(p37, hc::IMPACT_D, 1e20f);
    ui::set_value(p37, hc::IMPACT_B, 1e-20f);
    ui::set_value(p37, hc::IMPACT_N, 7);
    // D / B alone is 1e20 / 1e-20 = 1e40, which is beyond the range of an int and of a float as
    // well, so the limit has to be checked before the result becomes a count.
    ui::user_double_click(p37, hc::IMPACT_N);
    m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The three known values give a number of events N beyond the largest count, 2147483647.");
    EXPECT_EQ(v(p37, hc::IMPACT_N), 7.0);
    // L = K and N B = 1 give D = 1
    ui::set_value(p37, hc::IMPACT_N, 1);
    ui::set_value(p37, hc::IMPACT_B, 1.0f);
    ui::set_value(p37, hc::IMPACT_L, 177.6387f);
    ui::user_double_click(p37, hc::IMPACT_D);
    EXPECT_TRUE(take_messages().empty());
    EXPECT_NEAR(v(p37, hc::IMPACT_D), 1, 1e-4);
}

TEST_F(Hearing, SectionHoldsWhatThePanelShows) {
    open();
    periods({{99, 1.5f}, {88, 2}});
    ui::set_value(p37, hc::IMPACT_L, 151.5f);  // typed, no back-calculation
    ui::set_value(p37, hc::AGE, 44.0f);         // typed after the last calculation
    ui::set_value(p37, hc::EXCHANGE, 3);
    ui::set_value(p37, hc::FREQUENCY, 2);
    // Nothing has been committed since these values were typed, so they can reach the text only if
    // the writer reads the controls and not the results of the last calculation.
    std::string text = capture([] { savefile_hear(); });
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36);
    EXPECT_EQ(text.substr(0, 2), "3\n");
    // Cleared so that the values expected below can come only from the text.
    ui::set_value(p37, hc::IMPACT_L, 0.0f);
    ui::set_value(p37, hc::AGE, 0.0f);
    ui::set_value(p37, hc::FREQUENCY, 0);
    ui::set_value(p37, hc::dose_level[0], 0.0f);
    ASSERT_EQ(feed(text, [] { return openfile_hear(); }), 0);
    EXPECT_EQ(v(p37, hc::IMPACT_L), 151.5);
    EXPECT_EQ(v(p37, hc::AGE), 44.0);
    EXPECT_EQ(v(p37, hc::FREQUENCY), 2);
    EXPECT_EQ(v(p37, hc::dose_level[0]), 99.0);
    EXPECT_EQ(v(p37, hc::dose_hours[1]), 2.0);
    // Lines are numbered from 1, and getline() drops the line end, so it is put back on each line.
    auto replace_line = [&](int line, const std::string& with) {
        std::istringstream in(text);
        std::string out, l;
        for (int n = 1; std::getline(in, l); ++n) out += (n == line ? with : l) + "\n";
        return out;
    };
    for (const std::string& t : {replace_line(1, "4"), replace_line(3, "6"), replace_line(4, "2"),
                                 replace_line(20, "x"), text.substr(0, text.size() / 2)})
        EXPECT_NE(feed(t, [] { return openfile_hear(); }), 0);
    EXPECT_EQ(v(p37, hc::AGE), 44.0);
}

TEST_F(Hearing, WorkPeriodsTable) {
    open();
    periods({{91.5f, 1.25f}, {85, 3}});
    save_table(1, path("periods.txt"));
    std::string t = read_file(path("periods.txt"));
    EXPECT_EQ(t.substr(0, t.find('\n') + 1), "Overall level (dBA)\t Exposure time (hrs) \n");
    // The leading line end ties the match to a whole row. Values carry one space in front and no
    // trailing zeros.
    EXPECT_NE(t.find("\n 91.5\t 1.25\n"), std::string::npos);
    periods({});
    load_table(1, path("periods.txt"));
    EXPECT_EQ(v(p37, hc::dose_level[0]), 91.5);
    EXPECT_EQ(v(p37, hc::dose_hours[0]), 1.25);
    EXPECT_EQ(v(p37, hc::dose_hours[1]), 3.0);
}

// ---- calculator 16 ---------------------------------------------------------------------------

TEST_F(Ear, OpensWithItsProgramsAndNoWarning) {
    open();
    EXPECT_TRUE(drv.messages.empty());
    // the opening run: one 1 kHz tone at 40 dB in a free field is 1 sone, 40 phons
    EXPECT_NEAR(v(p24, ec::TB_SONES), 1.000, 0.0005);
    EXPECT_NEAR(v(p24, ec::TB_PHONS), 40.0, 0.05);
    EXPECT_EQ(dimmed(p24, ec::ISO_SONES), 0);
    EXPECT_EQ(dimmed(p24, ec::BIN_SONES), 0);
}

TEST_F(Ear, IsoTestSignalOneThroughTheProgram) {
    open();
    // One level for each of the 28 one-third-octave bands of the standard. The panel has 29 such
    // controls, and the last one keeps its opening value.
    const float signal1[28] = {-60, -60, 78, 79, 89, 72, 80, 89, 75, 87, 85, 79, 86, 80,
                               71,  70,  72, 71, 72, 74, 69, 65, 67, 77, 68, 58, 45, 30};
    ui::set_value(p24, ec::INPUT_KIND, 1);
    for (int i = 0; i < 28; ++i) ui::set_value(p24, ec::third[i], signal1[i]);
    ui::user_commit_value(p24, ec::SPECTRUM_FIELD, 1);
    EXPECT_TRUE(drv.messages.empty());
    // The tolerance is relative: 5 % of 83.3 is 4.165, so about 79.1 to 87.5 sones pass.
    EXPECT_NEAR(v(p24, ec::ISO_SONES), 83.3, 0.05 * 83.3);  // ISO 532-1:2017 Annex B: 83.296 sones
    std::string script = read_file(dir / "QexMooreThird.in");
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 61);
}

TEST_F(Ear, ProgramsThatGiveNothingDimTheirResults) {
    open();
    // Two kinds of failure: the first script leaves a result file with no numbers in it, the
    // second just prints a few words. Each message has to name the program or file concerned.
    fake_programs("echo garbage > Loudness.csv", "echo no answer");
    run_qex();
    auto m = take_messages();
    ASSERT_EQ(m.size(), 3u);  // the ISO program, then dualear for the spectrum and for the tones
    EXPECT_EQ(m[0].title, "Loudness");
    EXPECT_NE(m[0].text.find("functions/ISO_532-1"), std::string::npos);
    EXPECT_NE(m[0].text.find("Loudness.csv"), std::string::npos);
    EXPECT_NE(m[1].text.find("QexMooreThird.out"), std::string::npos);
    for (int c : {ec::ISO_SONES, ec::ISO_PHONS, ec::BIN_SONES, ec::BIN_PHONS, ec::TB_SONES, ec::TB_PHONS})
        EXPECT_EQ(dimmed(p24, c), 1) << c;
    EXPECT_EQ(dimmed(p24, ec::S75_SONES), 0);  // the 1975 method needs no program
    // a program that cannot be started at all
    std::filesystem::remove_all(dir / "functions");
    run_qex();
    EXPECT_EQ(take_messages().size(), 3u);
    EXPECT_NE(drv.stdout_log.find("Error in calling the exe file\n"), std::string::npos);
}

TEST_F(Ear, ToneScriptAndTheZeroCountWarning) {
    open();
    ui::set_value(p24, ec::TONES, 12);  // taken as 10
    ui::set_value(p24, ec::tone_freq[0], 25000.0f);
    ui::user_commit_value(p24, ec::BANDS, 0);
    std::string script = read_file(dir / "QexMooreThird.in");
    // The count of 12 is cut to 10 and the 25000 Hz tone to 18000 Hz on the way into the script.
    // The 15 characters are 2 + 2 + 3 + 8, line ends included.
    EXPECT_EQ(script.substr(0, 15), "m\ni\n10\n18000.0\n");
    EXPECT_EQ(v(p24, ec::tone_freq[0]), 25000.0);  // the control keeps what was typed
    // With ten tones in use the last tone row is live, while no bands means that even the first
    // band row is dimmed.
    EXPECT_EQ(dimmed(p24, ec::tone_freq[9]), 0);
    EXPECT_EQ(dimmed(p24, ec::band_low[0]), 1);
    ui::set_value(p24, ec::TONES, 0);
    ui::user_commit_value(p24, ec::BANDS, 0);
    auto m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "Warning");
    EXPECT_EQ(m[0].text, "Both numbers of tones and bands are 0");
}

TEST_F(Ear, ScalesAndTheReferenceGraphs) {
    open();
    // 7.8 goes to 7.5 and not to the nearer 8.0, so this is not a rounding to half steps.
    ui::user_commit_value(p24, ec::BARK, 7.8);
    EXPECT_EQ(v(p24, ec::BARK), 7.5);
    EXPECT_EQ(v(p24, ec::BAND_CENTRE), 840);
    ui::user_commit_value(p24, ec::PHONS, 30);
    // Halving for every 10 phons below 40 would give 0.5. The expected value agrees with the rule
    // for levels below 1 sone, (30/40)^(1/0.35) - 0.0005 = 0.439.
    EXPECT_NEAR(v(p24, ec::SONES), 0.439, 0.0005);
    std::string mark;
    ui::get_value(p24, ec::ESTIMATE, mark);
    EXPECT_EQ(mark, "Poor Estimate");
    // no loudness at 0 phons or below: refused, the sones kept (they used to be dimmed)
    double sones = v(p24, ec::SONES);
    ui::user_commit_value(p24, ec::PHONS, -5);
    auto refused = take_messages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, "The loudness level must be greater than 0 phons.");
    EXPECT_EQ(v(p24, ec::SONES), sones);
    ui::user_commit_value(p24, ec::SONES, 2);
    EXPECT_EQ(dimmed(p24, ec::PHONS), 0);
    ui::set_value(p24, ec::TONE_FREQ, 4000.0f);
    ui::user_commit_value(p24, ec::TONE_PHONS, -100);
    EXPECT_EQ(dimmed(p24, ec::TONE_SPL), 1);
    ui::user_commit_value(p24, ec::THRESHOLD_FREQ, 4000);
    EXPECT_NEAR(v(p24, ec::THRESHOLD), -5.4, 1e-4);

    // The reference curves must not enter the figure history, so its last plot is noted before the
    // presses and compared afterwards.
    int before = figure_history.last_plot;
    ui::user_click(p24, 57);
    ui::user_click(p24, 57);  // a second press replaces both curves
    std::vector<ui::Plot> pos = plots(sub_panel_1, ec::POSITION_GRAPH);
    std::vector<ui::Plot> thr = plots(sub_panel_1, ec::THRESHOLD_GRAPH);
    ASSERT_EQ(pos.size(), 1u);
    ASSERT_EQ(thr.size(), 1u);
    EXPECT_EQ(pos[0].x.size(), 36u);
    EXPECT_EQ(thr[0].x.size(), 39u);
    EXPECT_EQ(figure_history.last_plot, before);
    double cell = 0;
    ui::get_table_cell(sub_panel_1, ec::BAND_TABLE, 15, 2, cell);
    // The same centre frequency that 7.5 Bark gave above, this time from the table.
    EXPECT_EQ(cell, 840);
}

TEST_F(Ear, SectionAndTablesRoundTrip) {
    open();
    ui::set_value(p24, ec::TONES, 3);
    ui::set_value(p24, ec::BANDS, 2);
    // All ten rows are filled although just 3 tones and 2 bands are in use, because the files must
    // also keep the rows beyond the counts.
    for (int i = 0; i < 10; ++i) {
        ui::set_value(p24, ec::tone_freq[i], 100.0f * (i + 1));
        ui::set_value(p24, ec::band_level[i], 20.0f + i);
    }
    for (int i = 0; i < 29; ++i) ui::set_value(p24, ec::third[i], 30.0f + i);
    std::string text = capture([] { savefile_ear(); });
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 96);
    EXPECT_NE(text.find("e+01\n"), std::string::npos);  // reals in exponent form, read back with %f
    ui::set_value(p24, ec::TONES, 0);
    for (int i = 0; i < 29; ++i) ui::set_value(p24, ec::third[i], 0.0f);
    ASSERT_EQ(feed(text, [] { return openfile_ear(); }), 0);
    EXPECT_EQ(v(p24, ec::TONES), 3);
    EXPECT_EQ(v(p24, ec::third[28]), 58.0);
    // The 11 is more than the ten rows there are, so the section is refused.
    EXPECT_NE(feed("1\n1\n1\n11\n0\n", [] { return openfile_ear(); }), 0);

    save_table(3, path("tones.txt"));
    std::string t = read_file(path("tones.txt"));
    // A heading, the number of tones, ten tone rows, the number of bands and ten band rows: 23
    // lines.
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 1 + 1 + 10 + 1 + 10);
    ui::set_value(p24, ec::TONES, 0);
    ui::set_value(p24, ec::BANDS, 0);
    for (int i = 0; i < 10; ++i) ui::set_value(p24, ec::tone_freq[i], 0.0f);
    load_table(3, path("tones.txt"));
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(v(p24, ec::TONES), 3);
    EXPECT_EQ(v(p24, ec::BANDS), 2);
    EXPECT_EQ(v(p24, ec::tone_freq[9]), 1000.0);  // all ten rows
    EXPECT_EQ(v(p24, ec::band_level[9]), 29.0);

    save_table(1, path("thirds.txt"));
    save_table(2, path("octaves.txt"));
    for (int i = 0; i < 29; ++i) ui::set_value(p24, ec::third[i], 0.0f);
    load_table(1, path("thirds.txt"));
    load_table(2, path("octaves.txt"));
    EXPECT_TRUE(drv.messages.empty());
    // Still 30 after the octave table was loaded as well, so that table does not write over the
    // one-third-octave levels.
    EXPECT_EQ(v(p24, ec::third[0]), 30.0);
    // The stream is a temporary and is closed here, before load_table() opens the file. Its count
    // of 11 exceeds the ten rows, so one message is due and the panel keeps its 3 tones.
    std::ofstream(path("bad.txt")) << "head\n11\n";
    load_table(3, path("bad.txt"));
    ASSERT_EQ(take_messages().size(), 1u);
    EXPECT_EQ(v(p24, ec::TONES), 3);
}
