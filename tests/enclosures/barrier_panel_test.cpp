// Calculator 5 and the barrier service through their panels, with a stand-in for the barrier
// program that answers from files: the exchange, its failures, the ground dialog, the
// project-file section, the export, and the barrier term of the propagation calculator 22.
#include "panel_fixture.h"

#include "app/enclosures/barrier.h"
#include "app/enclosures/barrier_panel.h"
#include "app/shell/core/bands.h"

#include <cmath>

using namespace barrier_panel_ctrl;
namespace fs = std::filesystem;

namespace {

// "barrier.out" as the program writes it: rows of eleven values (Fresnel numbers at 1 kHz in
// column 2), every row with its description.
struct Canned {
    int flag = 0;
    int int31 = 0, int33 = 0;
    double rows[9][11] = {};
    std::string description = "path";

    Canned() {
        for (int r = 0; r < 9; ++r) {
            rows[r][0] = 20.396;
            rows[r][1] = 20.0;
            rows[r][2] = r == 0 ? 9999 : 2.31;
            rows[r][3] = 5.7;
            rows[r][4] = 1;
            rows[r][5] = rows[r][6] = 10.198;
            rows[r][7] = rows[r][8] = 10.05;
        }
    }
    std::string text(int row_count = 9) const {
        char buf[64];
        std::string s = std::to_string(flag) + "\n0\t0\t0\t\n";
        for (int k = 0; k < 34; ++k)
            s += std::to_string(k == 31 ? int31 : k == 33 ? int33 : 0) + "\t";
        s += "\n";
        for (int r = 0; r < row_count; ++r) {
            s += std::to_string(r) + "\t";
            for (double v : rows[r]) {
                std::snprintf(buf, sizeof buf, "%.9g\t", v);
                s += buf;
            }
            s += description + "\n";
        }
        return s;
    }
};

class BarrierPanel : public EnclosurePanels {
  protected:
    int p12 = 0;
    void SetUp() override {
        EnclosurePanels::SetUp();
        fs::create_directories(dir / "functions");
        fs::copy_file(FAKE_BARRIER, dir / "functions" / "barrier");
        answer(Canned());
    }
    void open5() {
        open(5);
        p12 = barrier_panel;
        ASSERT_EQ(ui::panel_resource(p12), 12);
    }
    void answer(const Canned &c, int rows = 9) { write("fake_barrier.out", c.text(rows)); }
    void answer_nothing() { fs::remove(dir / "fake_barrier.out"); }
    void exit_with(int status) { write("fake_barrier.exit", std::to_string(status)); }
    std::vector<std::string> trace() {
        std::vector<std::string> out;
        int n = 0;
        ui::num_text_lines(text_output_panel, TRACE_BOX, n);
        for (int k = 0; k < n; ++k) {
            std::string l;
            ui::get_text_line(text_output_panel, TRACE_BOX, k, l);
            out.push_back(l);
        }
        return out;
    }
    std::vector<ui::Plot> curves() {
        std::vector<ui::Plot> p;
        ui::get_plots(result_panel, 13, p);
        return p;
    }
};

} // namespace

TEST_F(BarrierPanel, OpensWithoutAMessageAndWritesTheProgramInput) {
    open5();
    ASSERT_TRUE(drv.messages.empty()) << drv.messages[0].text;
    std::vector<std::string> in = lines("fake_barrier.seen");
    ASSERT_EQ(in.size(), 8u);
    // one barrier, ends on, straight rays (model 2), z0
    EXPECT_EQ(in[0], "1\t1\t0\t0.030000");
    EXPECT_EQ(in[1], "-10.000000\t0.000000\t1.000000\t0.000000");
    EXPECT_EQ(in[3], "0.000000\t-20.000000\t3.000000\t0.000000");
    // B2 takes B1's x and ground; B3 and B4 repeat B1 and B2
    EXPECT_EQ(in[4], "0.000000\t20.000000\t3.000000\t0.000000");
    EXPECT_EQ(in[5], in[3]);
    EXPECT_EQ(in[6], in[4]);
    EXPECT_EQ(in[7], "342.899994\t20.000000\t0.000000\t0.000000\t0.134000\t10.000000");
    EXPECT_EQ(figure_history.fig_count, 1);
    EXPECT_EQ(curves().size(), 1u);
    EXPECT_FLOAT_EQ(barrier_run.edge_distance, 0.0f);
}

TEST_F(BarrierPanel, DerivedPointsAndCorrections) {
    open5();
    ui::user_select_index(p12, BARRIER_TYPE, 1); // two barriers
    ui::user_commit_value(p12, B3_X, 2);
    ui::user_commit_value(p12, B1_Y, -30);
    EXPECT_FLOAT_EQ(value(p12, B3_Y), -30.0f);
    EXPECT_FLOAT_EQ(value(p12, B4_X), 2.0f);
    EXPECT_FLOAT_EQ(barrier_run.edge_distance, 2.0f);
    EXPECT_EQ(dimmed(p12, B3_X), 0);
    // a source on its ground is taken: the program gets it 1 cm above, the field is kept
    drv.messages.clear();
    ui::user_commit_value(p12, S_GROUND, 1);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(value(p12, S_GROUND), 1.0f);
    EXPECT_NEAR(barrier_run.bar_points[0][3], 0.99, 1e-6);
    // below its ground, or beyond the barrier: refused, and nothing read into the run
    drv.messages.clear();
    ui::user_commit_value(p12, S_GROUND, 1.5);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text,
              "The z coordinate of the source must be greater than the z-coordinate of the ground beneath it");
    EXPECT_NEAR(barrier_run.bar_points[0][3], 0.99, 1e-6);
    ui::user_commit_value(p12, S_GROUND, 0);
    drv.messages.clear();
    ui::user_commit_value(p12, S_X, 1);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_FLOAT_EQ(barrier_run.bar_points[0][0], -10.0f);
    ui::user_commit_value(p12, S_X, -10);
    // a line source under Maekawa switches the end paths off
    ui::user_select_index(p12, SOURCE_TYPE, 2);
    EXPECT_EQ(ivalue(p12, ENDS), 0);
    EXPECT_EQ(dimmed(p12, B1_Y), 1);
}

TEST_F(BarrierPanel, UserProfileClassShowsTheStoredExponentFirst) {
    open5();
    ui::user_select_index(p12, GROUND_MODEL, 3); // power-law profile
    EXPECT_EQ(dimmed(p12, PROFILE_CLASS), 0);
    ground_table[15] = 0.3f;
    ui::user_select_index(p12, PROFILE_CLASS, 15);
    EXPECT_FLOAT_EQ(value(p12, EXPONENT), 0.3f);
    ui::user_commit_value(p12, EXPONENT, 0.25);
    EXPECT_FLOAT_EQ(ground_table[15], 0.25f);
    EXPECT_FLOAT_EQ(barrier_run.bar_ground_value, 0.25f);
}

TEST_F(BarrierPanel, ProgramFailuresShowWhyAndDrawNothing) {
    open5();
    ASSERT_EQ(figure_history.fig_count, 1);
    std::vector<double> before = curves()[0].y;
    struct Case {
        const char *what;
        std::function<void()> arrange;
        const char *says;
    } cases[] = {
        {"short output", [&] { answer(Canned(), 6); }, "path row 6"},
        {"empty description",
         [&] {
             Canned c;
             c.description = "";
             answer(c);
         },
         "no description"},
        {"no output", [&] { answer_nothing(); }, "no output"},
        {"non-zero exit",
         [&] {
             answer(Canned());
             exit_with(1);
         },
         "status 1"},
    };
    for (const Case &c : cases) {
        c.arrange();
        drv.messages.clear();
        run_qex();
        ASSERT_EQ(drv.messages.size(), 1u) << c.what;
        EXPECT_EQ(drv.messages[0].title, "Error");
        EXPECT_EQ(drv.messages[0].text.rfind("The barrier program failed: ", 0), 0u) << c.what;
        EXPECT_NE(drv.messages[0].text.find(c.says), std::string::npos) << drv.messages[0].text;
        EXPECT_EQ(figure_history.fig_count, 1) << c.what;
        ASSERT_EQ(curves().size(), 1u);
        EXPECT_EQ(curves()[0].y, before) << c.what;
        for (float v : bar_att_third)
            EXPECT_EQ(v, 0.0f) << c.what;
        for (float v : barrier_run.bar_att_oct)
            EXPECT_EQ(v, 0.0f) << c.what;
        fs::remove(dir / "fake_barrier.exit");
    }
    // the last output is removed before a run: a program that writes nothing leaves none
    answer_nothing();
    run_qex();
    EXPECT_FALSE(fs::exists(dir / "barrier.out"));
}

TEST_F(BarrierPanel, ProgramSignsNoEffectAndSwitchesTheGroundPathsOff) {
    Canned c;
    c.int33 = -1;
    c.flag = 1;
    answer(c);
    open5();
    for (float v : bar_att_third)
        EXPECT_EQ(v, 0.0f);
    // the unscreened path is traced all the same
    bool original = false;
    for (const std::string &l : trace())
        original = original || l.rfind("****** Original paths:", 0) == 0;
    EXPECT_TRUE(original);
    EXPECT_EQ(ivalue(p12, GROUND_PATHS), 0);
    EXPECT_EQ(barrier_run.bar_ground_paths, 1); // this run had read it on
}

TEST_F(BarrierPanel, ZeroFresnelNumberStopsMenounouButNotKurzeAndAndersonNorMaekawa) {
    Canned c;
    c.rows[5][2] = 0;
    answer(c);
    open5();
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_GT(bar_att_third[16], 0.0f);
    // Kurze and Anderson's bright-zone form gives the edge at N = 0 its 5 dB.
    ui::user_select_index(p12, METHOD, 2);
    ASSERT_EQ(drv.messages.size(), 0u); // a method change only reads the panel
    run_qex();
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_GT(bar_att_third[16], 0.0f);
    EXPECT_EQ(figure_history.fig_count, 1);
    std::vector<ui::Plot> drawn;
    ui::get_plots(result_panel, 13, drawn);
    // Menounou's formula needs the shadow zone: one message, nothing drawn, the last curve stays.
    ui::user_select_index(p12, METHOD, 1);
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    EXPECT_EQ(drv.messages[0].text,
              "Menounou's method needs the receiver in the shadow zone of the barrier: a path has a Fresnel "
              "number of 0 or below. For a receiver that sees the barrier edge choose Maekawa or Kurze & Anderson.");
    std::vector<ui::Plot> after;
    ui::get_plots(result_panel, 13, after);
    ASSERT_EQ(after.size(), drawn.size());
    EXPECT_EQ(after.back().y, drawn.back().y);
    EXPECT_EQ(figure_history.fig_count, 1);
}

TEST_F(BarrierPanel, TopPathOnSoftGroundFromTheTable) {
    // Kurze and Anderson from the program's numbers: N = 2.31 at 1 kHz, L/d = 1.0198,
    // 5 + 20 lg(x / tanh x) + 20 lg(L / d), x = sqrt(2 pi 2.31) = 16.80 dB at 1 kHz.
    open5();
    ui::user_select_index(p12, METHOD, 2);
    ui::user_commit_value(p12, ENDS, 0);
    ui::user_commit_value(p12, GROUND_PATHS, 0);
    ui::user_select_index(p12, GROUND_MODEL, 4); // soft ground
    run_qex();
    EXPECT_NEAR(bar_att_third[16], 16.80, 0.005);
    std::vector<std::string> t = trace();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0], "1/3 octave centre frequency (Hz):   1000.0");
    // the cursor picks the traced band
    ui::set_value(result_panel, 17, 1);
    ui::set_cursor(result_panel, 13, 1, 7.2, 5);
    run_qex();
    EXPECT_EQ(trace()[0], "1/3 octave centre frequency (Hz):    125.0");
}

TEST_F(BarrierPanel, UserGroundDialogEditsTheSideItWasOpenedFor) {
    open5();
    ui::user_select_index(p12, GROUND_REC, 8); // user value
    ASSERT_TRUE(ui::panel_exists(ground_panel));
    EXPECT_EQ(ui::panel_resource(ground_panel), 80);
    EXPECT_FLOAT_EQ(value(ground_panel, USER_FLOW_RESISTIVITY), 200000.0f);
    ui::user_commit_value(ground_panel, USER_FLOW_RESISTIVITY, 45000);
    EXPECT_FLOAT_EQ(barrier_run.flow_res_rec[11], 45000.0f);
    EXPECT_FLOAT_EQ(barrier_run.flow_res_src[11], 200000.0f);
    int first = ground_panel;
    ui::user_select_index(p12, GROUND_SRC, 8);
    EXPECT_EQ(ground_panel, first);
    ui::user_commit_value(ground_panel, USER_FLOW_RESISTIVITY, 7000);
    EXPECT_FLOAT_EQ(barrier_run.flow_res_src[11], 7000.0f);
    EXPECT_FLOAT_EQ(barrier_run.flow_res_rec[11], 45000.0f);
    // another choice does not open it
    ui::hide_panel(ground_panel);
    ui::user_select_index(p12, GROUND_BAR, 2);
    int visible = 1;
    ui::get_panel_attr(ground_panel, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 0);
}

TEST_F(BarrierPanel, SectionRoundTrip) {
    open5();
    ui::user_select_index(p12, METHOD, 1);
    ui::user_select_index(p12, WAVE_TYPE, 2);
    ui::user_commit_value(p12, R_X, 12.5);
    ui::user_select_index(p12, GROUND_MODEL, 3);
    ui::user_select_index(p12, PROFILE_CLASS, 15);
    ui::user_commit_value(p12, EXPONENT, 0.33);
    ui::user_commit_value(p12, ROUGHNESS, 0.2);
    barrier_run.flow_res_bar[11] = 12345;
    save_as("barrier.qex");
    std::vector<std::string> s = section("barrier.qex");
    ASSERT_EQ(s.size(), 41u);
    EXPECT_EQ(s[3], "1.250000e+01");
    EXPECT_EQ(s[25], "3.300000e-01");
    EXPECT_EQ(s[26], "1");
    EXPECT_EQ(s[28], "2");
    EXPECT_EQ(s[29], "15");
    EXPECT_EQ(s[34], "51");
    EXPECT_EQ(s[40], "12345.000000");
    for (int line = 27; line <= 38; ++line)
        EXPECT_TRUE(is_int_line(s[line - 1])) << line;

    // another class active before opening: the saved exponent still becomes the user value
    ui::user_select_index(p12, PROFILE_CLASS, 2);
    ground_table[15] = 0.0f;
    ui::user_commit_value(p12, R_X, 30);
    ui::user_commit_value(p12, ROUGHNESS, 0.5);
    barrier_run.flow_res_bar[11] = 1;
    drv.messages.clear();
    ASSERT_EQ(open_file("barrier.qex"), OPEN_DONE);
    p12 = barrier_panel;
    EXPECT_TRUE(drv.messages.empty()) << drv.messages[0].text;
    EXPECT_FLOAT_EQ(value(p12, R_X), 12.5f);
    EXPECT_EQ(ivalue(p12, METHOD), 1);
    EXPECT_EQ(ivalue(p12, WAVE_TYPE), 2);
    EXPECT_EQ(ivalue(p12, PROFILE_CLASS), 15);
    EXPECT_FLOAT_EQ(ground_table[15], 0.33f);
    EXPECT_FLOAT_EQ(value(p12, EXPONENT), 0.33f);
    EXPECT_FLOAT_EQ(barrier_run.flow_res_bar[11], 12345.0f);
}

TEST_F(BarrierPanel, SectionWithAValueThePanelDoesNotOfferIsRefused) {
    open5();
    save_as("barrier.qex");
    std::vector<std::string> all = lines("barrier.qex");
    std::string text;
    for (std::size_t k = 0; k < all.size(); ++k)
        text += (k == 27 ? std::string("2") : all[k]) + "\n"; // method 2 is not calculator 5's
    write("bad.qex", text);
    drv.messages.clear();
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    EXPECT_EQ(ivalue(barrier_panel, METHOD), 0);
}

TEST_F(BarrierPanel, ExportBody) {
    open5();
    export_to("barrier.xls");
    std::vector<std::string> x = lines("barrier.xls");
    ASSERT_EQ(x.size(), 2u + 2 + 9 + 3 + 27 + 1);
    EXPECT_EQ(x[2], "Octave Band Insertion Loss");
    EXPECT_EQ(x[3], "Center frequency (Hz)\tIL(dB)");
    char line[40];
    std::snprintf(line, sizeof line, "%7.1f\t%5.1f", 125.0, res_oct[2]);
    EXPECT_EQ(x[6], line);
    EXPECT_EQ(x[13], "");
    EXPECT_EQ(x[14], "1/3 Octave Band Insertion Loss");
    std::snprintf(line, sizeof line, "%7.1f\t%5.1f", 10000.0, res_third[26]);
    EXPECT_EQ(x[42], line);
}

// ---- the barrier service on calculator 22 --------------------------------------------------

namespace {

// The propagation subsystem's ISO term reads the panel first, as its exchange does.
void negative_iso(float *) {
    get_barrier_zpm_setup();
    for (int i = 0; i < 9; ++i)
        barrier_run.bar_att_oct[i] = i == 3 ? -1.2f : 5.0f;
}

} // namespace

TEST_F(BarrierPanel, PropagationCalculatorTakesTheBarrierTerm) {
    ui::user_menu(menu_bar, 24); // part 8, calculator 22
    ASSERT_EQ(cur_calculator, 22);
    int p89 = calculator_panel;
    p12 = barrier_panel;
    ASSERT_EQ(ui::panel_resource(p89), 89);
    // panel 12 reads the propagation method and writes it back by the same table
    const int pairs[6][2] = {{0, 3}, {1, 4}, {2, 1}, {3, 2}, {40, 50}, {41, 51}};
    for (const auto &pr : pairs) {
        ui::set_value(p89, 186, pr[0]);
        prop_barrier();
        EXPECT_EQ(ivalue(p12, GROUND_MODEL), pr[1]) << pr[0];
        ui::set_value(p89, 186, pr[0] == 0 ? 1 : 0);
        get_barrier_zpm_setup();
        EXPECT_EQ(ivalue(p89, 186), pr[0]) << pr[1];
    }
    // the source and receiver go to the propagation panel
    EXPECT_FLOAT_EQ(value(p89, 30), value(p12, S_X));
    EXPECT_FLOAT_EQ(value(p89, 26), value(p12, R_X));

    // source and receiver on either side of x = 0: the barrier term is the octave loss
    ui::set_value(p89, 186, 0); // soft ground
    ui::set_value(p89, 27, 0);
    prop_barrier();
    EXPECT_GT(prop_bar_att[5], 0.0f);
    EXPECT_FLOAT_EQ(value(p89, 98), prop_bar_att[5]);
    EXPECT_FLOAT_EQ(prop_bar_att[5], barrier_run.bar_att_oct[5]);
    // both on one side: no barrier term, whatever the method
    ui::set_value(p12, S_X, 5);
    ui::set_value(p12, R_X, 50);
    prop_barrier();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(prop_bar_att[i], 0.0f) << i;

    // ISO 9613-2 through the propagation subsystem's hook: values of 0 or less show as 0
    ui::set_value(p12, S_X, -50);
    ui::insert_item(p12, METHOD, -1, "ISO 9613-2", 2);
    ui::set_value(p12, METHOD, 2);
    barrier_service.barrier_nr_ISOZPM_9613 = &negative_iso;
    prop_barrier();
    barrier_service.barrier_nr_ISOZPM_9613 = nullptr;
    EXPECT_EQ(prop_bar_att[3], 0.0f);
    EXPECT_EQ(prop_bar_att[4], 5.0f);
    EXPECT_FLOAT_EQ(value(p89, 95), 0.0f);

    // the panel's Done button closes it and recomputes the term
    ui::set_value(p12, METHOD, 0);
    ui::display_panel(p12);
    ui::user_click(p12, DONE);
    int visible = 1;
    ui::get_panel_attr(p12, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(prop_bar_att[4], barrier_run.bar_att_oct[4]);
}

TEST_F(BarrierPanel, ConcaweTakesPlaneWavesWhateverTheModel) {
    ui::user_menu(menu_bar, 24); // part 8
    ui::user_click(part_panel, 5); // CONCAWE
    ASSERT_EQ(cur_calculator, 81);
    p12 = barrier_panel;
    ui::set_value(p12, GROUND_MODEL, 51);
    get_barrier_zpm_setup();
    EXPECT_EQ(barrier_run.bar_ray_code, 3);
    EXPECT_EQ(barrier_run.ground_type, 51);
}
