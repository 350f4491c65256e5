// Calculator 55 through its panel: levels with the table, the directivity library and its
// failures, angles, the extra frequency, non-finite levels, files and export.
#include "ducts_fixture.h"

#include "app/ducts/stack_panel.h"

#include <cmath>

using namespace stack_panel;
namespace fs = std::filesystem;

namespace {

// 27 lines: 100 Hz steps, the second value i/10, the directivity 0.5 i dB.
std::string directivity_fixture() {
    std::string s;
    char buf[96];
    for (int i = 0; i < 27; ++i) {
        std::snprintf(buf, sizeof buf, "%f\t%f\t%f\n", 100.0 * (i + 1), 0.1 * i, 0.5 * i);
        s += buf;
    }
    return s;
}

class Stack : public DuctsPanels {
  protected:
    int p = 0;
    void SetUp() override {
        DuctsPanels::SetUp();
        open(55);
        p = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p), 121);
        ASSERT_TRUE(drv.messages.empty());
    }
    void set(int control, double v) { ui::user_commit_value(p, control, v); }
    void select(int control, int index) { ui::user_select_index(p, control, index); }
    std::vector<float> values(const int controls[10]) {
        std::vector<float> v;
        for (int k = 0; k < 10; ++k)
            v.push_back(value(p, controls[k]));
        return v;
    }
    // The same geometry with and without the stack.
    void same_geometry() {
        set(D_OUTLET, 0.5);
        set(D_STACK, 0.5);
        set(ANGLE_OUTLET, 60);
        set(ANGLE_STACK, 60);
    }
};

} // namespace

TEST_F(Stack, NoReductionWithoutAChange) {
    same_geometry();
    set(R_STACK, 25);
    set(R_OUTLET, 25);
    for (int k = 0; k < 10; ++k) {
        set(AE[k], 4);
        set(AES[k], 4);
    }
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(value(p, NR[k]), 0, 1e-5) << k;
    // The level of the observer: PWL 100 - 10 lg(4 pi 25^2) + DI - 10 lg(400/rho c) - Aes.
    EXPECT_NEAR(value(p, SPL[4]), 100 - 10 * std::log10(4 * M_PI * 625) + value(p, DIS[4]) +
                                      10 * std::log10(ambient.rho_c / 400) - 4,
                1e-3);
    EXPECT_EQ(ui::panel_resource(p), 121);
}

TEST_F(Stack, MeasuredLevelAtTheObserverDistanceComesBack) {
    same_geometry();
    set(ANGLE_MEAS, 60);
    set(R_STACK, 12);
    set(R_MEAS, 12);
    select(MODE, 1); // SPLr measured at a point
    for (int k = 0; k < 10; ++k) {
        set(SOURCE[k], 70 + k);
        set(AES[k], 2);
        set(AEM[k], 2);
    }
    std::string name;
    ui::get_value(p, SOURCE_NAME, name);
    EXPECT_EQ(name, "SPLr (dB)");
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(value(p, SPL[k]), 70 + k, 1e-3) << k;
    EXPECT_EQ(dimmed(p, AEM[3]), 0);
    select(MODE, 0);
    EXPECT_EQ(dimmed(p, AEM[3]), 1);
}

TEST_F(Stack, AnglesAndTheExtraFrequency) {
    set(ANGLE_STACK, -30);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(value(p, ANGLE_STACK), -30); // used as 30, kept as typed
    std::vector<float> at_minus = values(DIS);
    set(ANGLE_STACK, 30);
    EXPECT_EQ(values(DIS), at_minus);
    // Beyond 180 degrees the angle is refused; the field keeps what was typed and the
    // directivities stay.
    std::vector<float> outlet = values(DI);
    set(ANGLE_OUTLET, 200);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "The angle to the observer without the stack must lie between -180 and 180 degrees.");
    EXPECT_FLOAT_EQ(value(p, ANGLE_OUTLET), 200);
    EXPECT_EQ(values(DI), outlet);
    set(ANGLE_OUTLET, 30);
    set(F_EXTRA, 700);
    EXPECT_FLOAT_EQ(value(p, F_EXTRA_2), 700);
    set(F_EXTRA_2, 900);
    EXPECT_FLOAT_EQ(value(p, F_EXTRA), 900);
}

// A distance of 0 is refused by name before anything is computed: the levels of the last
// calculation stay as they were (they used to dim, while the graph drew 0 dB).
TEST_F(Stack, ZeroDistanceDimsItsLevels) {
    float nr = value(p, NR[2]);
    drv.messages.clear();
    set(R_OUTLET, 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "The distance r0 from the outlet to the observer must be greater than 0 m.");
    EXPECT_EQ(dimmed(p, NR[2]), 0);
    EXPECT_FLOAT_EQ(value(p, NR[2]), nr);
    EXPECT_EQ(dimmed(p, SPL[2]), 0);
    set(R_OUTLET, 30);
    EXPECT_EQ(dimmed(p, NR[2]), 0);
    EXPECT_FLOAT_EQ(value(p, NR[2]), nr);
}

TEST_F(Stack, TheDirectivityLibrary) {
    install(QEX_FUNCTIONS_DIR "/ventlobe.so", "ventlobe.so");
    set(ANGLE_STACK, 45.6);
    select(SOURCE_KIND, 1);
    ASSERT_TRUE(drv.messages.empty());
    std::vector<std::string> in = lines("directivity_cut.inp");
    ASSERT_EQ(in.size(), 5u);
    EXPECT_EQ(in[4], "30"); // the outlet's angle, evaluated second
    // The octaves are lines 2, 5, ..., 26 of the library's file (here of the outlet).
    std::vector<std::string> out = lines("DIRECTIVITY.OUT");
    ASSERT_EQ(out.size(), 27u);
    EXPECT_NEAR(value(p, DI[4]), std::stof(out[13].substr(out[13].rfind('\t') + 1)), 1e-4);
    EXPECT_EQ(dimmed(p, L_ADDED), 0);
    select(SOURCE_KIND, 0);
    EXPECT_EQ(dimmed(p, L_ADDED), 1);
}

TEST_F(Stack, LibraryFailuresChangeNothing) {
    install(QEX_FAKE_VENTLOBE, "ventlobe.so");
    write("fixture_directivity.out", directivity_fixture());
    select(SOURCE_KIND, 1);
    ASSERT_TRUE(drv.messages.empty());
    // The fixture's octave lines: 0.5, 2, 3.5, ..., 12.5 dB; 1500 Hz between 1500 (line 15,
    // 7 dB) exactly.
    EXPECT_NEAR(value(p, DIS[0]), 0.5, 1e-5);
    EXPECT_NEAR(value(p, DIS[8]), 12.5, 1e-5);
    EXPECT_NEAR(value(p, DIS[9]), 7, 1e-5);
    std::vector<float> before = values(NR);
    int figures = figure_history.fig_count;
    // The library writes nothing: no result, nothing changes (a stale file is deleted first).
    fs::remove(dir / "fixture_directivity.out");
    set(IL[3], 9);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_EQ(drv.messages[0].text, "The directivity library gave no result.");
    EXPECT_EQ(values(NR), before);
    EXPECT_EQ(figure_history.fig_count, figures);
    // No library at all.
    uninstall("ventlobe.so");
    drv.messages.clear();
    set(IL[3], 12);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "can't find functions/ventlobe.dll,please copy and try again.");
    EXPECT_EQ(values(NR), before);
    // The table needs no library.
    drv.messages.clear();
    select(SOURCE_KIND, 0);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_NE(values(NR), before);
}

TEST_F(Stack, GraphSelector) {
    select(SELECTOR, 3);
    EXPECT_FLOAT_EQ(res_oct[4], value(p, DI[4]));
    ui::AxisState a;
    ui::get_axis(p, GRAPH, ui::Axis::Y, a);
    EXPECT_EQ(a.name, "Directivity w/o stack (dB)");
    EXPECT_FLOAT_EQ(value(p, GRAPHED[4]), value(p, DI[4]));
    select(SELECTOR, 8);
    EXPECT_FLOAT_EQ(res_oct[0], value(p, SPL[0]));
}

TEST_F(Stack, SectionTableAndExport) {
    set(L_ADDED, 7.5);
    set(AEM[8], 3.5);
    set(F_EXTRA, 640);
    select(MODE, 1);
    select(SELECTOR, 6);
    save_as("s.qex");
    std::vector<std::string> s = section("s.qex");
    ASSERT_EQ(s.size(), 65u);
    for (int line = 1; line <= 65; ++line)
        EXPECT_EQ(is_int_line(s[line - 1]), line >= 63) << line;
    EXPECT_EQ(s[62], "2");
    EXPECT_EQ(s[63], "6");
    set(L_ADDED, 1);
    select(MODE, 0);
    ASSERT_EQ(open_file("s.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_FLOAT_EQ(value(p, L_ADDED), 7.5f);
    EXPECT_FLOAT_EQ(value(p, AEM[8]), 3.5f);
    EXPECT_FLOAT_EQ(value(p, F_EXTRA_2), 640);
    EXPECT_EQ(ivalue(p, MODE), 2);
    for (auto [line, text] : std::vector<std::pair<int, const char *>>{{63, "1"}, {64, "9"}, {65, "2"}, {10, "x"}}) {
        std::vector<std::string> bad = s;
        bad[line - 1] = text;
        write("bad.qex", with_section("s.qex", bad));
        drv.messages.clear();
        EXPECT_EQ(open_file("bad.qex"), OPEN_REJECTED) << line;
    }
    p = calculator_panel;
    drv.messages.clear();

    save_table("s.txt");
    std::vector<std::string> t = lines("s.txt");
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], "Frequency (Hz)\t IL (dB) \t Ae (dB)\t Aes (dB)\t PWL/SPLr (dB)\t Aem (dB) \t  ");
    t[9] = "9999.0\t  1.0\t  2.0\t  3.0\t 88.0\t  4.0";
    std::string text;
    for (const std::string &l : t)
        text += l + "\n";
    write("t.txt", text);
    load_table("t.txt");
    EXPECT_FLOAT_EQ(value(p, SOURCE[8]), 88);
    EXPECT_FLOAT_EQ(value(p, AEM[8]), 4);
    write("u.txt", text.substr(0, text.size() - 10));
    load_table("u.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_FLOAT_EQ(value(p, SOURCE[8]), 88);
}

TEST_F(Stack, ExportBody) {
    export_to("s.xls");
    EXPECT_EQ(read_file(dir / "s.xls"), read_file(fs::path(QEX_TEST_DATA) / "golden" / "stack.xls"));
}

TEST_F(Stack, FuzzSeedsOpenWhole) {
    fs::copy_file(fs::path(QEX_TEST_DATA) / "../shell_files/fuzz_seeds/project/calc55.qex", dir / "calc55.qex");
    EXPECT_EQ(open_file("calc55.qex"), OPEN_DONE);
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(Stack, CursorReadsTheOctaveCurve) {
    // The cursor on the 500 Hz point (x = 13) reads res_oct of that octave.
    set(CURSOR, 1);
    ui::user_move_cursor(p, GRAPH, 1, 13, res_oct[4] + 0.1);
    EXPECT_FLOAT_EQ(value(p, CURSOR_F), 500);
    EXPECT_FLOAT_EQ(value(p, CURSOR_L), res_oct[4]);
}
