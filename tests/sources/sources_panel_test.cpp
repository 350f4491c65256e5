// Calculators 21, 24 and 25 through their panels: project-file sections, damaged
// sections, and the spreadsheet bodies.
#include "sources_fixture.h"

#include "app/sources/line_source.h"
#include "app/sources/plane_source.h"
#include "app/sources/simple_sources.h"

#include <cmath>

namespace fs = std::filesystem;

namespace {

std::string golden(const std::string &name) {
    std::ifstream in(fs::path(QEX_TEST_DATA) / "golden" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every input of calculator 21's section, with a value unlike its default.
const int kSimpleInputs[27] = {54, 9, 28, 26, 53, 25, 23, 24, 13, 12, 39, 18, 20, 11,
                               10, 36, 19, 15, 8, 7, 4, 5, 3, 17, 29, 21, 22};

} // namespace

// Within the inputs' ranges (a sound speed of at least 1 m/s).
float simple_input(int i) {
    return i == 0 ? 340.0f : 0.5f + 0.25f * i;
}

TEST_F(SourcePanels, SimpleSectionRoundTrip) {
    int p = open(21);
    for (int i = 0; i < 27; ++i)
        ui::set_value(p, kSimpleInputs[i], simple_input(i));
    save_as("s.qex");
    std::vector<std::string> s = section("s.qex");
    ASSERT_EQ(s.size(), 27u);
    EXPECT_EQ(s[0], "3.400000e+02");
    for (int c : kSimpleInputs)
        ui::set_value(p, c, 1.0f);
    ASSERT_EQ(open_file("s.qex"), OPEN_DONE);
    p = calculator_panel;
    for (int i = 0; i < 27; ++i)
        EXPECT_FLOAT_EQ(value(p, kSimpleInputs[i]), simple_input(i)) << kSimpleInputs[i];
    // The Run after opening computed from what was read.
    EXPECT_NEAR(value(p, 50), std::sqrt(2.0) * (0.5 + 0.25 * 4), 1e-5);
    // A short or damaged section is refused whole: the calculator keeps what it showed.
    ui::set_value(calculator_panel, 53, 0.125f);
    std::vector<std::string> bad(s.begin(), s.begin() + 26);
    write("bad.qex", with_section("s.qex", bad));
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    EXPECT_FLOAT_EQ(value(calculator_panel, 53), 0.125f);
    bad = s;
    bad[10] = "nan";
    write("bad.qex", with_section("s.qex", bad));
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    EXPECT_FLOAT_EQ(value(calculator_panel, 53), 0.125f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 26), simple_input(3));
    // A value beyond its field's range is refused like a damaged line.
    bad = s;
    bad[0] = "1.000000e+30";
    write("bad.qex", with_section("s.qex", bad));
    drv.messages.clear();
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_NE(drv.messages[0].text.find("Line 2 (\"1.000000e+30\")"), std::string::npos) << drv.messages[0].text;
    EXPECT_FLOAT_EQ(value(calculator_panel, 54), 340.0f);
}

TEST_F(SourcePanels, SimpleExport) {
    int p = open(21);
    // Above q_max: the export warns of nothing and leaves the panel as it was.
    ui::user_commit_value(p, 53, 2);
    drv.messages.clear();
    float lw = value(p, 45);
    export_to("s.xls");
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(value(p, 45), lw);
    std::string got = read_file(dir / "s.xls");
    EXPECT_EQ(got, golden("sources.xls"));
    // The vortex power in exponent form: W at 100 Hz for F 1 N is 9.3767e-04 W.
    EXPECT_NE(got.find("  100.0\t9.3767e-04\t 89.7\n"), std::string::npos);
    // The monopole of q 2 at 100 Hz: Lw = 100.29 + 20 lg 200.
    EXPECT_NE(got.find("  100.0\t135.5\t146.3\n"), std::string::npos);
}

TEST_F(SourcePanels, LineSectionRoundTrip) {
    int p = open(25);
    const int inputs[9] = {22, 9, 14, 7, 10, 6, 5, 4, 20};
    for (int i = 0; i < 9; ++i)
        ui::set_value(p, inputs[i], 2.0f + i);
    ui::set_value(p, 25, 3);
    save_as("l.qex");
    std::vector<std::string> s = section("l.qex");
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[9], "3");
    ui::set_value(p, 25, 0);
    ui::set_value(p, 7, 1.0f);
    ASSERT_EQ(open_file("l.qex"), OPEN_DONE);
    p = calculator_panel;
    for (int i = 3; i < 9; ++i)
        EXPECT_FLOAT_EQ(value(p, inputs[i]), 2.0f + i) << inputs[i];
    int type = -1;
    ui::get_value(p, 25, type);
    EXPECT_EQ(type, 3);
    // Line types are 0 to 3.
    std::vector<std::string> bad = s;
    bad[9] = "4";
    write("bad.qex", with_section("l.qex", bad));
    ui::set_value(calculator_panel, 7, 6.5f);
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    ui::get_value(calculator_panel, 25, type);
    EXPECT_EQ(type, 3);                                 // as the good file left it
    EXPECT_FLOAT_EQ(value(calculator_panel, 7), 6.5f); // what it showed, nothing of the file
}

TEST_F(SourcePanels, LineExport) {
    int p = open(25);
    ui::user_select_index(p, 25, 1);
    export_to("l.xls");
    std::string got = read_file(dir / "l.xls");
    EXPECT_EQ(got, golden("linesource.xls"));
    // coherent line at 100 Hz, its own cylindrical wave: Lp 84.94, Lw (rho c k q^2 / 4) 102.77
    // (the monopole power over a cylinder gave 82.62 and 100.43); at 1 kHz, far from the
    // line, rho^2 c^2 k q^2 / (8 pi r) = 1.2468 Pa^2: 94.94 dB, Lw 112.77 dB
    EXPECT_NE(got.find("  100.0\t 84.9\t102.8\n"), std::string::npos);
    EXPECT_NE(got.find(" 1000.0\t 94.9\t112.8\n"), std::string::npos);
}

TEST_F(SourcePanels, PlaneSectionWritesWhatThePanelShows) {
    int p = open(24);
    // Another calculator leaves other shared values behind; the section writes this panel.
    source_c = 300;
    source_temp = -5;
    ui::set_value(p, 22, 35.0f);
    ui::set_value(p, 12, 12.5f);
    ui::set_value(p, 10, 0.2f);
    ui::set_value(sub_panel_1, 5, 0);
    ui::set_value(sub_panel_1, 4, 20.0f);
    ui::set_value(sub_panel_2, 2, 3.0f);
    save_as("p.qex");
    std::vector<std::string> s = section("p.qex");
    ASSERT_EQ(s.size(), 25u);
    EXPECT_EQ(s[0], "35.000000");
    EXPECT_EQ(s[1], "342.899994");
    EXPECT_EQ(s[4], "1.832367"); // 2 pi 100 / 342.9
    EXPECT_EQ(s[5], "12.500000");
    EXPECT_EQ(s[15], "2.000000e-01");
    EXPECT_EQ(s[19], "2.000000e+01");
    EXPECT_EQ(s[21], "0");
    EXPECT_EQ(s[23], "3.000000e+00");
    EXPECT_EQ(s[24], "1");

    ui::set_value(p, 22, 0.0f);
    ui::set_value(p, 12, 1.0f);
    ui::set_value(sub_panel_1, 5, 1);
    ASSERT_EQ(open_file("p.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_FLOAT_EQ(value(p, 22), 35.0f);
    EXPECT_FLOAT_EQ(value(p, 12), 12.5f);
    EXPECT_FLOAT_EQ(value(p, 10), 0.2f);
    EXPECT_FLOAT_EQ(plate_d, 12.5f);
    int mode = -1;
    ui::get_value(sub_panel_1, 5, mode);
    EXPECT_EQ(mode, 0);
    EXPECT_FLOAT_EQ(value(sub_panel_1, 4), 20.0f);
    EXPECT_FLOAT_EQ(value(sub_panel_2, 2), 3.0f);

    // A scaling mode is 0 or 1; a short section is refused whole.
    std::vector<std::string> bad = s;
    bad[21] = "7";
    write("bad.qex", with_section("p.qex", bad));
    ui::set_value(calculator_panel, 12, 11.0f);
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    EXPECT_FLOAT_EQ(value(calculator_panel, 12), 11.0f); // what it showed, not the file's 12.5
    bad.assign(s.begin(), s.begin() + 24);
    write("bad.qex", with_section("p.qex", bad));
    EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED);
    EXPECT_FLOAT_EQ(value(calculator_panel, 12), 11.0f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 22), 35.0f);
}

TEST_F(SourcePanels, PlaneExport) {
    int p = open(24);
    export_to("p.xls");
    std::string got = read_file(dir / "p.xls");
    EXPECT_EQ(got, golden("planesource.xls"));
    // Plate 71.58 dB from Lw 100 in all 27 bands.
    EXPECT_NE(got.find("   25.0\t 71.6\t100.0\n"), std::string::npos);
    EXPECT_NE(got.find("10000.0\t 71.6\t100.0\n"), std::string::npos);
    // Outside the far field the angle block holds zeros.
    ui::user_commit_value(p, 9, 0.05);
    EXPECT_EQ(piston_far_field, 0);
    export_to("near.xls");
    got = read_file(dir / "near.xls");
    std::size_t block = got.find("SPL vs angle");
    ASSERT_NE(block, std::string::npos);
    EXPECT_NE(got.find("   45.0\t  0.0\n", block), std::string::npos);
}

TEST_F(SourcePanels, SeedsOpenWhole) {
    for (const char *name : {"calc21.qex", "calc24.qex", "calc25.qex"}) {
        fs::copy_file(fs::path(QEX_TEST_DATA) / "../shell_files/fuzz_seeds/project" / name, dir / name);
        EXPECT_EQ(open_file(name), OPEN_DONE) << name;
    }
    EXPECT_TRUE(drv.messages.empty());
}
