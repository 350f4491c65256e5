// Type 5 through panel 28: the exchange with the jet-noise program.
#include "equipment_fixture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// 228 numbers, value i being i + 0.5, as the program writes them (nine a line).
std::string numbered_output(int count = 228) {
    std::string s;
    char buf[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "%12.4E", i + 0.5);
        s += buf;
        if (i % 9 == 8)
            s += '\n';
    }
    return s + "\n";
}

class JetTest : public EquipmentTest {
  protected:
    // A stand-in program that copies `fixture` to the result file and counts its runs.
    void stand_in(const std::string& fixture) {
        std::ofstream(dir / "fixture.out") << fixture;
        fake_program("plumesound", "echo run >> runs.log\ncp fixture.out plume_sound.OUT");
    }
    int runs() {
        std::ifstream f(dir / "runs.log");
        int n = 0;
        std::string line;
        while (std::getline(f, line))
            ++n;
        return n;
    }
    std::string file(const std::string& name) { return read_file(dir / name); }
};

TEST_F(JetTest, DefaultsWriteTheInputFileAndRunTheRealProgram) {
    open();
    choose(5);
    EXPECT_EQ(file("plume_sound.INP"),
              "0\n1.530000e+05\t1.013000e+05\t600.000000\t20.000000\t5.000000\t0.020000\t20.000000\t"
              "20.000000\t1.400000\t0.029000\t\n");
    EXPECT_TRUE(drv.messages.empty());
    // every field filled from the program's result file
    EXPECT_NE(v(116), 750);
    EXPECT_NE(v(111), 750);
    EXPECT_GT(v(117), 0);  // frequency of maximum turbulence noise
    // the overall SPL holds at least the energy of the total SPL row (the program also
    // sums the bands above 8 kHz)
    float row5[9];
    const int bands[9] = {26, 27, 37, 30, 29, 24, 23, 22, 9};
    double e = 0;
    for (int i = 0; i < 9; ++i) {
        row5[i] = v(bands[i]);
        e += std::pow(10.0, row5[i] / 10);
    }
    EXPECT_GE(v(111), 10 * std::log10(e) - 0.05);
    EXPECT_LT(v(111), 10 * std::log10(e) + 3);
    auto pl = plots();
    ASSERT_EQ(pl.size(), 1u);
    EXPECT_EQ(pl[0].x.size(), 27u);
    EXPECT_EQ(figure_history.hist_is_third[figure_history.fig_count - 1], 1);
}

TEST_F(JetTest, ResultFileLandsInItsFieldsRowsAndCurves) {
    open();
    stand_in(numbered_output());
    choose(5);
    const int scalars[12] = {116, 117, 114, 118, 104, 112, 106, 111, 107, 115, 113, 105};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(v(scalars[i]), i + 0.5f) << scalars[i];
    EXPECT_FLOAT_EQ(v(44), 12.5f);   // row 3 from the first octave spectrum
    EXPECT_FLOAT_EQ(v(8), 47.5f);    // row 6, 8 kHz
    EXPECT_FLOAT_EQ(v(62), 156.5f);  // row 1
    EXPECT_FLOAT_EQ(v(49), 173.5f);  // row 2, 8 kHz
    ASSERT_EQ(plots().size(), 1u);
    EXPECT_FLOAT_EQ(plots()[0].y[0], 174.5f);  // row 1's one-third-octave curve
    EXPECT_FLOAT_EQ(plots()[0].y[26], 200.5f);
    ui::user_click(p, 98);
    EXPECT_FLOAT_EQ(plots()[0].y[0], 129.5f);  // row 6's curve
    std::string axis;
    ui::AxisState ax;
    ui::get_axis(p, 80, ui::Axis::Y, ax);
    EXPECT_EQ(ax.name, "SPL (dBA)");
}

TEST_F(JetTest, SecondMethodHidesRowFourAndRenamesRowsTwoAndThree) {
    open();
    stand_in(numbered_output());
    choose(5);
    EXPECT_TRUE(visible(120));
    EXPECT_EQ(text(135), "Shock PWL (dBA)");
    ui::user_select_index(p, 67, 1);
    EXPECT_FALSE(visible(120));
    EXPECT_FALSE(visible(34));
    EXPECT_FALSE(visible(112));
    EXPECT_EQ(text(135), "Turb. SPL (dB)");
    EXPECT_EQ(text(136), "Shock SPL (dB)");
    EXPECT_EQ(text(147), "Overall SPL");
    EXPECT_EQ(file("plume_sound.INP").substr(0, 2), "1\n");
}

TEST_F(JetTest, FailedRunsNameTheFileAndKeepThePreviousResults) {
    open();
    stand_in(numbered_output());
    choose(5);
    float before = v(116);
    int count = figure_history.fig_count;
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        {"no result file", "exit 0"},
        {"a short result file", "head -c 400 fixture.out > plume_sound.OUT"},
        {"a stale result file left by an earlier run", "exit 3"},
    };
    for (const Case& c : cases) {
        fake_program("plumesound", c.script);
        std::ofstream(dir / "plume_sound.OUT") << numbered_output();  // what an earlier run left
        drv.messages.clear();
        calculate();
        ASSERT_EQ(drv.messages.size(), 1u) << c.what;
        EXPECT_EQ(drv.messages[0].title, "Error");
        EXPECT_NE(drv.messages[0].text.find("plume_sound.OUT"), std::string::npos);
        EXPECT_EQ(v(116), before);
        EXPECT_EQ(figure_history.fig_count, count);
    }
    // a program that cannot be started: the launcher's line, then the file message
    fs::remove_all(dir / "functions");
    drv.messages.clear();
    drv.stdout_log.clear();
    calculate();
    EXPECT_EQ(drv.stdout_log, "Error in calling the exe file\n");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_NE(drv.messages[0].text.find("plume_sound.OUT"), std::string::npos);
}

TEST_F(JetTest, ASecondComputationWhileTheProgramRunsIsRefused) {
    open();
    std::ofstream(dir / "fixture.out") << numbered_output();
    // the stand-in notes whether its input file changed while it ran
    fake_program("plumesound",
                 "cp plume_sound.INP inp_at_start\nsleep 0.3\n"
                 "if cmp -s plume_sound.INP inp_at_start; then echo same >> runs.log; "
                 "else echo changed >> runs.log; fi\ncp fixture.out plume_sound.OUT");
    bool clicked = false;
    drv.on_process_events = [&] {
        if (clicked)
            return;
        clicked = true;
        ui::user_commit_value(p, 119, 200000);
        ui::user_click(p, 166);
    };
    choose(5);
    drv.on_process_events = nullptr;
    // the type change computes twice; the edit and the click during the first run
    // started nothing and rewrote no input file
    EXPECT_EQ(file("runs.log"), "same\nsame\n");
}

}  // namespace
