// Calculator 56 through its panels: the plenum program's failures, the enabling by method,
// the estimate panel, the project-file section and the absorption table.
#include "ducts_fixture.h"

#include "app/ducts/plenum_panel.h"
#include "solvers/chooser/chooser.h"

#include <algorithm>
#include <cmath>

using namespace plenum_panel;
namespace fs = std::filesystem;

namespace {

class Plenum : public DuctsPanels {
  protected:
    int p = 0;
    void SetUp() override {
        DuctsPanels::SetUp();
        open(56);
        p = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p), 71);
        ASSERT_TRUE(drv.messages.empty());
    }
    void set(int control, double v) { ui::user_commit_value(p, control, v); }
    // A stand-in for the plenum program: a shell script.
    void fake_program(const std::string &script) {
        fs::path f = dir / "functions" / "chooser";
        std::ofstream(f, std::ios::binary) << "#!/bin/sh\n" << script;
        fs::permissions(f, fs::perms::owner_all);
    }
    std::vector<float> octaves() {
        std::vector<float> v;
        for (int c : OCT_TOTAL)
            v.push_back(value(p, c));
        return v;
    }
    // The 0.4 x 0.25 x 0.8 m chamber with centred 0.08 m openings, then `method`.
    void chamber(int method) {
        set(LENGTH, 0.4);
        set(WIDTH, 0.8);
        set(HEIGHT, 0.25);
        set(X_IN, 0.2);
        set(Z_IN, 0.125);
        set(X_OUT, 0.2);
        set(Z_OUT, 0.125);
        set(D_IN, 0.08);
        set(D_OUT, 0.08);
        set(METHOD, method);
    }
};

} // namespace

TEST_F(Plenum, ProgramFailuresKeepEveryResult) {
    chamber(0);
    std::vector<float> before = octaves();
    int figures = figure_history.fig_count;
    float band0 = res_third[0];
    auto unchanged = [&](const char *text) {
        ASSERT_EQ(drv.messages.size(), 1u) << text;
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        EXPECT_EQ(drv.messages[0].text, text);
        EXPECT_EQ(octaves(), before);
        EXPECT_EQ(figure_history.fig_count, figures);
        EXPECT_EQ(res_third[0], band0);
        drv.messages.clear();
    };
    // No program.
    set(METHOD, 2);
    unchanged("can't find functions/chooser,please copy and try again.");
    // A program that fails; one that exits 0 but leaves the stale file it found alone.
    fake_program("exit 3\n");
    set(POINTS, 3);
    unchanged("The plenum program functions/chooser gave no result.");
    write("plenum.out", "28 0 10\n30 0 10\n40 0 10\n");
    fake_program("exit 0\n");
    set(POINTS, 3);
    unchanged("The plenum program functions/chooser gave no result.");
    // A short file, and a line that does not parse.
    fake_program("printf '28 0 10\\n30 0 10\\n' > plenum.out\n");
    set(POINTS, 3);
    unchanged("The plenum program functions/chooser gave no result.");
    fake_program("printf '28 0 10\\n30 0 x\\n40 0 10\\n' > plenum.out\n");
    set(POINTS, 3);
    unchanged("The plenum program functions/chooser gave no result.");
    // One that does not end: ended after the limit.
    plenum_time_limit_ms = 300;
    fake_program("exec sleep 30\n");
    set(POINTS, 3);
    unchanged("The plenum program functions/chooser did not finish within 0.3 s and was ended.");
}

TEST_F(Plenum, ProgramPointsIntoBands) {
    chamber(3);
    drv.messages.clear(); // no program yet
    // The input file of layout 1 reaches the program; its points are averaged per band.
    fake_program("cp plenum.inp seen.inp\nprintf '28 0.1 10\\n25 0.01 20\\n22 0 50\\n1000 0 301\\n1000 0 3\\n' > "
                 "plenum.out\n");
    set(POINTS, 5);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning QEX");
    EXPECT_EQ(drv.messages[0].text, "The calculation may have an error, and the display results may not be correct.");
    std::vector<std::string> in = lines("seen.inp");
    ASSERT_EQ(in.size(), 17u);
    EXPECT_EQ(in[0], "1");
    EXPECT_EQ(in[1], "5");
    EXPECT_EQ(in[5], "0.080000"); // inlet width (the diameter control)
    EXPECT_EQ(in[9], "25.000000");
    EXPECT_EQ(in[11], "1.206000");
    EXPECT_EQ(in[15], "10");
    // Band 0 from 28 and 25 Hz (22 Hz lies on its lower edge): -10 lg((0.1 + 0.01)/2); the
    // 1 kHz band keeps the 301 dB point: -10 lg((10^-30.1 + 10^-0.3)/2).
    ui::Plot plot = plots(p, GRAPH).back();
    EXPECT_NEAR(plot.y[0], -10 * std::log10(0.055), 1e-4);
    EXPECT_NEAR(plot.y[16], -10 * std::log10(std::pow(10.0, -0.3) / 2), 1e-4);
    EXPECT_FLOAT_EQ(plot.y[1], 0);
    EXPECT_FLOAT_EQ(plenum_point_tl[3], 301);
}

// The direct-and-reverberant formula needs the inlet to radiate into the plenum as a source of
// many modes, which it does above the inlet duct's cut-on: the panel's 0.5 m inlet cuts on at
// 0.586 c / d = 402 Hz, and the graph shades the bands below, up to 10 lg(402/25) = 12.06.
TEST_F(Plenum, DirectFormulaShadesTheBandsBelowTheInletCutOn) {
    auto mark = [&]() {
        std::vector<ui::Plot> shaded;
        for (const ui::Plot &x : plots(p, GRAPH))
            if (x.polygon)
                shaded.push_back(x);
        return shaded;
    };
    set(METHOD, 0);
    EXPECT_NEAR(value(p, CUTOFF), 401.9, 0.1);
    std::vector<ui::Plot> m = mark();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(*std::min_element(m[0].x.begin(), m[0].x.end()), 0.0, 1e-9);
    EXPECT_NEAR(*std::max_element(m[0].x.begin(), m[0].x.end()), 12.06, 0.01);
    // The tabulated model holds at low frequencies too: no mark; nor without the plenum's loss.
    set(METHOD, 10);
    EXPECT_TRUE(mark().empty());
    set(METHOD, 0);
    set(INCLUDE_PLENUM, 0);
    EXPECT_TRUE(mark().empty());
}

TEST_F(Plenum, EnablingByMethodAndBarrier) {
    EXPECT_EQ(dimmed(p, ALPHA[0]), 0);
    EXPECT_EQ(dimmed(p, ALPHA_B[0]), 1);
    EXPECT_EQ(dimmed(p, POINTS), 1);
    std::string label;
    set(METHOD, 11);
    ui::get_attr(p, D_IN, ui::Attr::Label, label);
    EXPECT_EQ(label, "Width (m)");
    EXPECT_EQ(dimmed(p, H_IN), 0);
    EXPECT_EQ(dimmed(p, CONFIG), 0);
    EXPECT_EQ(dimmed(p, RESISTANCE), 1);
    // Method 11 without a barrier: bands below the cut-off dimmed, above it enabled.
    EXPECT_EQ(dimmed(p, ALPHA[0]), 1);
    EXPECT_EQ(dimmed(p, ALPHA[26]), 0);
    set(BARRIER_ON, 1);
    EXPECT_EQ(dimmed(p, ALPHA_B[0]), 0);
    EXPECT_EQ(dimmed(p, INCLUDE_BARRIER), 0);
    EXPECT_EQ(dimmed(p, OCT_BARRIER[0]), 0);
    EXPECT_EQ(dimmed(p, ALPHA[0]), 1);
    set(METHOD, 0);
    ui::get_attr(p, D_IN, ui::Attr::Label, label);
    EXPECT_EQ(label, "Dia. (m)");
    EXPECT_EQ(dimmed(p, H_IN), 1);
    EXPECT_EQ(dimmed(p, ALPHA[0]), 0);
    set(INCLUDE_BARRIER, 1);
    set(BARRIER_ON, 0);
    EXPECT_EQ(ivalue(p, INCLUDE_BARRIER), 0);
    EXPECT_EQ(dimmed(p, OCT_BARRIER[4]), 1);
    set(METHOD, 2);
    EXPECT_EQ(dimmed(p, RESISTANCE), 0);
    EXPECT_EQ(dimmed(p, ORDERS_H), 0);
    EXPECT_EQ(dimmed(p, POINTS), 0);
    set(METHOD, 4);
    EXPECT_EQ(dimmed(p, RESISTANCE), 1);
    EXPECT_EQ(dimmed(p, POINTS), 0);
}

TEST_F(Plenum, TheProgramsDefaultsAreThePanels) {
    // Layouts 2 and 3 use the wall impedance and orders that the panel starts with.
    EXPECT_FLOAT_EQ(value(p, RESISTANCE), chooser::kDefaultResistance);
    EXPECT_FLOAT_EQ(value(p, REACTANCE), chooser::kDefaultReactance);
    EXPECT_EQ(ivalue(p, ORDERS_L), chooser::kDefaultOrdersLength);
    EXPECT_EQ(ivalue(p, ORDERS_H), chooser::kDefaultOrdersHeight);
}

TEST_F(Plenum, EstimatePanel) {
    ASSERT_TRUE(ui::panel_exists(sub_panel_1));
    EXPECT_EQ(ui::panel_resource(sub_panel_1), 135);
    ui::user_click(p, ESTIMATE);
    // By hand: -10 lg(0.1/(2 pi) + 0.1/(20 x 0.2/0.8)) = 14.45 dB.
    EXPECT_NEAR(value(sub_panel_1, E_TL), 14.447, 0.001);
    ui::user_commit_value(sub_panel_1, E_ANGLE, 60);
    EXPECT_NEAR(value(sub_panel_1, E_TL), -10 * std::log10(0.05 / (2 * 3.141592653589793) + 0.02), 1e-3);
    ui::user_commit_value(sub_panel_1, E_ALPHA, 1);
    EXPECT_NEAR(value(sub_panel_1, E_TL), -10 * std::log10(0.05 / (2 * 3.141592653589793)), 1e-3);
    ui::user_click(sub_panel_1, E_CLOSE);
    // The estimate leaves the calculator's absorption alone.
    EXPECT_FLOAT_EQ(value(p, ALPHA[9]), 0.5f);
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(Plenum, SectionRoundTrip) {
    set(BARRIER_ON, 1);
    set(METHOD, 11);
    set(CONFIG, 3);
    set(ALPHA[5], 0.37);
    set(ALPHA_B[26], 0.81);
    set(H_IN, 0.45);
    save_as("p.qex");
    std::vector<std::string> s = section("p.qex");
    ASSERT_EQ(s.size(), 83u);
    for (int line = 1; line <= 83; ++line)
        EXPECT_EQ(is_int_line(s[line - 1]), line <= 8) << line;
    EXPECT_EQ(s[2], "11");
    EXPECT_EQ(s[3], "1");
    EXPECT_EQ(s[4], "3");
    EXPECT_EQ(s[34], "3.700000e-01");
    EXPECT_EQ(s[82], "8.100000e-01");
    EXPECT_EQ(s[26], "4.500000e-01");
    set(METHOD, 0);
    set(BARRIER_ON, 0);
    set(ALPHA[5], 0.9);
    ASSERT_EQ(open_file("p.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_EQ(ivalue(p, METHOD), 11);
    EXPECT_EQ(ivalue(p, CONFIG), 3);
    EXPECT_FLOAT_EQ(value(p, ALPHA[5]), 0.37f);
    // Reopened with the same enabling: the calculation ran after reading.
    EXPECT_EQ(dimmed(p, ALPHA_B[0]), 0);
    EXPECT_EQ(dimmed(p, ALPHA[0]), 1);
    EXPECT_EQ(dimmed(p, H_IN), 0);
    // Refused whole: a method off the ring, a configuration of 5, 0 and 1601 points, orders
    // of 101, a barrier switch of 2, a word.
    std::vector<std::pair<int, const char *>> bad_lines = {{3, "7"},   {5, "5"},   {6, "0"},
                                                           {6, "1601"}, {7, "101"}, {4, "2"},
                                                           {40, "x"}};
    for (auto [line, text] : bad_lines) {
        std::vector<std::string> bad = s;
        bad[line - 1] = text;
        write("bad.qex", with_section("p.qex", bad));
        drv.messages.clear();
        EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED) << line << " " << text;
    }
    // An absorption of 0 and a plenum of length 0 lie within their fields but the calculation
    // refuses them: the file is refused as it is opened, with the calculator's own rule and the
    // line that holds the value, and the calculator keeps what it showed.
    for (auto [line, why] : std::vector<std::pair<int, const char *>>{
             {30, "The absorption coefficient of the plenum of band 1 (25 Hz) must be greater than 0 and at most 1"},
             {9, "The plenum length L must be greater than 0 m"}}) {
        std::vector<std::string> typed = s;
        typed[line - 1] = "0.000000e+00";
        write("typed.qex", with_section("p.qex", typed));
        drv.messages.clear();
        EXPECT_EQ(open_file("typed.qex"), OPEN_REJECTED) << line;
        ASSERT_EQ(drv.messages.size(), 1u) << line;
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        EXPECT_EQ(drv.messages[0].text, "Line " + std::to_string(line + 1) +
                                            " (\"0.000000e+00\") of the file holds a value the calculator cannot use: " +
                                            why + "; the calculator keeps its values: " + path("typed.qex"))
            << line;
        EXPECT_FLOAT_EQ(value(calculator_panel, ALPHA[5]), 0.37f);
    }
    std::vector<std::string> short_section(s.begin(), s.begin() + 60);
    write("bad.qex", with_section("p.qex", short_section));
    EXPECT_NE(open_file("bad.qex"), OPEN_DONE);
    // The project-file fuzz target's seed opens whole.
    fs::copy_file(fs::path(QEX_TEST_DATA) / "../shell_files/fuzz_seeds/project/calc56.qex", dir / "calc56.qex");
    drv.messages.clear();
    ASSERT_EQ(open_file("calc56.qex"), OPEN_DONE);
    EXPECT_EQ(ivalue(calculator_panel, METHOD), 11);
    EXPECT_FLOAT_EQ(value(calculator_panel, H_OUT), 0.3f);
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(Plenum, AbsorptionTable) {
    set(ALPHA[0], 0.333);
    set(ALPHA_B[26], 0.777);
    save_table("a.txt");
    std::vector<std::string> t = lines("a.txt");
    ASSERT_EQ(t.size(), 28u);
    EXPECT_EQ(t[0], "Frequency (Hz)\t Absp. coef. of Plenum \t Absp. coef. of Barrier  ");
    EXPECT_EQ(t[1], " 25.0\t    0.33\t    0.50");
    EXPECT_EQ(t[27], "10000.0\t    0.50\t    0.78");
    // Other frequencies in the first column load the same way, rows in order; the two
    // decimals are what comes back.
    t[1] = "999\t0.33\t0.12";
    std::string text;
    for (const std::string &l : t)
        text += l + "\n";
    write("b.txt", text);
    load_table("b.txt");
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(value(p, ALPHA[0]), 0.33f);
    EXPECT_FLOAT_EQ(value(p, ALPHA_B[0]), 0.12f);
    EXPECT_FLOAT_EQ(value(p, ALPHA_B[26]), 0.78f);
    // A short table and a coefficient of 0 change nothing.
    std::string head = t[0] + "\n";
    for (int i = 1; i < 20; ++i)
        head += t[i] + "\n";
    write("c.txt", head);
    load_table("c.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text,
              "Row 20 of the text table does not hold its 3 numbers: the panel keeps its values.");
    t[3] = "40\t0\t0.5";
    text.clear();
    for (const std::string &l : t)
        text += l + "\n";
    write("d.txt", text);
    drv.messages.clear();
    load_table("d.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_FLOAT_EQ(value(p, ALPHA[0]), 0.33f);
    EXPECT_FLOAT_EQ(value(p, ALPHA_B[0]), 0.12f);
}
