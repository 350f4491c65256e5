// Calculators 61 to 66 through their panels: project-file sections, text tables and
// spreadsheet bodies.
#include "shell_fixture.h"

#include "app/shell/catalogue.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/vibration/core/isolator_core.h"
#include "app/vibration/vib_panels.h"
#include "app/vibration/vibration.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int find_line(const std::vector<std::string> &l, const std::string &line) {
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == line)
            return static_cast<int>(i);
    return -1;
}

class Vibration : public ShellTest {
  protected:
    int p = 0;
    void open(int calculator) {
        figures_reset();
        vibration_reset();
        start();
        const CatalogueRow *row = catalogue_row(calculator);
        ASSERT_NE(row, nullptr);
        ui::user_menu(menu_bar, part_row(row->part)->menu_item);
        if (cur_calculator != calculator)
            ui::user_click(part_panel, row->tab);
        ASSERT_EQ(cur_calculator, calculator);
        p = calculator_panel;
        ASSERT_TRUE(drv.messages.empty()) << drv.messages[0].title << ": " << drv.messages[0].text;
    }
    double v(int control) { return v(p, control); }
    double v(int panel, int control) {
        double x = 0;
        ui::get_value(panel, control, x);
        return x;
    }
    std::string path(const std::string &name) { return (dir / name).string(); }
    void save_project(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        ui::user_menu(menu_bar, 55); // Save As: its reminder to type a new name
        drv.messages.clear();
    }
    OpenResult open_project(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        OpenResult r = fileopen(0);
        p = calculator_panel;
        return r;
    }
    void write(const std::string &name, const std::string &text) { std::ofstream(dir / name) << text; }
    static std::vector<std::string> lines_of(const std::string &text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The lines between the header and the trailer (twelve ambient values, end and date).
    std::vector<std::string> section_of(const std::string &name) {
        std::vector<std::string> l = lines_of(read_file(dir / name));
        if (l.size() < 15)
            return {};
        return {l.begin() + 1, l.end() - 14};
    }
    // The saved project with its section replaced.
    void rewrite_section(const std::string &name, const std::vector<std::string> &section) {
        std::vector<std::string> l = lines_of(read_file(dir / name));
        std::string out = l[0] + "\n";
        for (const std::string &s : section)
            out += s + "\n";
        for (size_t i = l.size() - 14; i < l.size(); ++i)
            out += l[i] + "\n";
        write(name, out);
    }
    void export_to(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        export_to_excel();
    }
    void no_messages() {
        for (auto &m : drv.messages)
            ADD_FAILURE() << m.title << ": " << m.text;
        drv.messages.clear();
    }
};

// Each section: its length, a value that survives a save and an open, and a damaged copy
// that the reader refuses without touching the panel.
struct SectionCase {
    int calculator;
    size_t lines;
    int control; // a real input
    float value;
    size_t line; // its line in the section
};

class Sections : public Vibration, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(Sections, RoundTrip) {
    const SectionCase &c = GetParam();
    open(c.calculator);
    ui::user_commit_value(p, c.control, c.value);
    no_messages();
    save_project("v.qex");
    std::vector<std::string> s = section_of("v.qex");
    ASSERT_EQ(s.size(), c.lines);
    char want[32];
    std::snprintf(want, sizeof want, "%e", c.value);
    EXPECT_EQ(s[c.line], want);

    ui::set_value(p, c.control, 1.0f);
    ASSERT_EQ(open_project("v.qex"), OPEN_DONE);
    EXPECT_FLOAT_EQ(static_cast<float>(v(c.control)), c.value);
    no_messages();

    // cut short, or a number that is no number: the file is refused with a message and
    // the calculator keeps what it showed
    for (int damage = 0; damage < 2; ++damage) {
        std::vector<std::string> bad = s;
        if (damage == 0)
            bad.pop_back();
        else
            bad[c.line] = "1.0e+999";
        save_project("bad.qex");
        rewrite_section("bad.qex", bad);
        EXPECT_EQ(open_project("bad.qex"), OPEN_REJECTED);
        EXPECT_FLOAT_EQ(static_cast<float>(v(c.control)), c.value);
        EXPECT_EQ(drv.messages.size(), 1u);
        drv.messages.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vibration, Sections,
    ::testing::Values(SectionCase{61, 26, iso1_panel::FORCING_F, 17.5f, 5},
                      SectionCase{62, 23, iso4_panel::KZ[3], 1.75f, 18},
                      SectionCase{63, 67, support_panel::ROWS[9][2], -4.25f, 64},
                      SectionCase{64, 16, absorber_panel::OPTIMUM_MASS, 60.0f, 12},
                      SectionCase{65, 11, iso2_panel::FACTOR, 2.0f, 10},
                      SectionCase{66, 9, move_panel::ZN1, 0.25f, 4}),
    [](const ::testing::TestParamInfo<SectionCase> &i) { return "calculator" + std::to_string(i.param.calculator); });

TEST_F(Vibration, SwitchesAndRingsOfTheSectionsAreBounded) {
    open(64);
    save_project("a.qex");
    std::vector<std::string> s = section_of("a.qex");
    ASSERT_EQ(s.size(), 16u);
    // ring 40 admits 0 to 6
    s[15] = "7";
    rewrite_section("a.qex", s);
    EXPECT_EQ(open_project("a.qex"), OPEN_REJECTED);
    EXPECT_EQ(v(absorber_panel::CURVE), 1);
    drv.messages.clear();
    // the pair switches: 1 one way, any other number the other
    s[15] = "6";
    s[13] = "1";  // absorber by stiffness
    s[14] = "5";  // machine by natural frequency
    rewrite_section("a.qex", s);
    ASSERT_EQ(open_project("a.qex"), OPEN_DONE);
    EXPECT_EQ(v(absorber_panel::ABSORBER_BY_STIFFNESS), 1);
    EXPECT_EQ(v(absorber_panel::ABSORBER_BY_F), 0);
    EXPECT_EQ(v(absorber_panel::MACHINE_BY_STIFFNESS), 0);
    EXPECT_EQ(v(absorber_panel::MACHINE_BY_F), 1);
    EXPECT_EQ(v(absorber_panel::CURVE), 6);
    no_messages();
}

// The section stores the decrement, not the loss factor: the decrement must survive.
TEST_F(Vibration, DecrementSurvivesAReopen) {
    using namespace iso1_panel;
    open(61);
    ui::user_commit_value(p, DECREMENT, 0.5);
    EXPECT_NEAR(v(LOSS), 0.5 / M_PI, 1e-6);
    save_project("d.qex");
    ui::user_commit_value(p, LOSS, 0.1);
    EXPECT_NEAR(v(DECREMENT), 0.1 * M_PI, 1e-6);
    ASSERT_EQ(open_project("d.qex"), OPEN_DONE);
    EXPECT_NEAR(v(DECREMENT), 0.5, 1e-6);
    EXPECT_NEAR(v(LOSS), 0.5 / M_PI, 1e-6);
    // zeta = delta / sqrt(4 pi^2 + delta^2)
    EXPECT_NEAR(v(CRITICAL), 0.5 / std::sqrt(4 * M_PI * M_PI + 0.25), 1e-6);
    no_messages();
}

// With overlap off every run replaces the curve: one plot, the figure count still.
TEST_F(Vibration, SingleIsolatorDrawsOnceThroughTheHistory) {
    using namespace iso1_panel;
    open(61);
    int count = figure_history.fig_count;
    for (float f : {12.0f, 14.0f, 16.0f})
        ui::user_commit_value(p, FORCING_F, f);
    std::vector<ui::Plot> plots;
    ui::get_plots(p, GRAPH, plots);
    EXPECT_EQ(plots.size(), 1u);
    EXPECT_EQ(figure_history.fig_count, count);
    // overlap on: each run adds a figure and a history row
    ui::user_commit_value(p, OVERLAP, 1);
    ui::user_commit_value(p, FORCING_F, 18.0f);
    ui::get_plots(p, GRAPH, plots);
    EXPECT_EQ(plots.size(), 2u);
    EXPECT_EQ(figure_history.fig_count, count + 1);
    // the row holds the curve: r = 1 with zeta = 0.05 is 20 lg(sqrt(1.01)/0.1) = 20.04 dB
    EXPECT_NEAR(curve_tf_log_vib[count][isolator_core::kResonancePoint], 20.04, 0.01);
    no_messages();
}

// Calculator 65 plots |X| F0, the displacement amplitude under a force of amplitude F0,
// and its axis says so: undamped stages of 100 kg on 1 MN/m at 100 Hz, 1 N on the machine:
// |Z1 / (Z1 Z2 - k2^2)| = 2.6007e-8 m, 88.30 dB re 1e-12 m.
TEST_F(Vibration, TwoStageDisplacementAxisNamesTheAmplitude) {
    using namespace iso2_panel;
    open(65);
    ui::AxisState axis;
    ASSERT_EQ(ui::get_axis(p, GRAPH, ui::Axis::Y, axis), ui::OK);
    EXPECT_EQ(axis.name, " Force Transmissibility (dB)");
    ui::user_commit_value(p, ZETA1, 0);
    ui::user_commit_value(p, ZETA2, 0);
    ui::user_commit_value(p, F_MIN, 100);
    ui::user_commit_value(p, KIND, 1);
    ui::get_axis(p, GRAPH, ui::Axis::Y, axis);
    EXPECT_EQ(axis.name, "Displacement amplitude (dB re 1 pm)");
    std::vector<ui::Plot> plots;
    ui::get_plots(p, GRAPH, plots);
    ASSERT_FALSE(plots.empty());
    EXPECT_NEAR(plots.back().y[0], 88.30, 0.01);
    no_messages();
}

TEST_F(Vibration, SupportTableRoundTripAndRefusal) {
    using namespace support_panel;
    open(63);
    for (int k = 0; k < 10; ++k)
        ui::set_value(p, ROWS[k][0], static_cast<float>(5 * (k + 1)));
    ui::set_value(p, ROWS[3][4], -12.345f);
    drv.file_answers.push_back({ui::FILE_NEW, path("t.txt")});
    save_to_text(1);
    std::vector<std::string> l = lines_of(read_file(dir / "t.txt"));
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[0], "Frequency (Hz)\t Isolated machine mobility: Real ( m/MNs) \t Isolated machine mobility: Imag "
                    "(m/MNs) \t Support structure mobility: Real (m/MNs) \t Support structure mobility: Imag (m/MNs)  ");
    EXPECT_EQ(l[4], "   20.00\t   0.000\t -39.789\t   1.000\t -12.345");

    for (int k = 0; k < 10; ++k)
        ui::set_value(p, ROWS[k][0], 1.0f);
    drv.file_answers.push_back({ui::FILE_EXISTING, path("t.txt")});
    input_from_text(1);
    EXPECT_EQ(v(ROWS[9][0]), 50);
    EXPECT_FLOAT_EQ(static_cast<float>(v(ROWS[3][4])), -12.345f);
    no_messages();

    // a row with a word in it: "File Warning" naming the file, nothing changes
    write("bad.txt", l[0] + "\n" + l[1] + "\n   10.00\t   0.000\tabc\t   1.000\t 0\n");
    ui::set_value(p, ROWS[0][0], 7.0f);
    drv.file_answers.push_back({ui::FILE_EXISTING, path("bad.txt")});
    input_from_text(1);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_NE(drv.messages[0].text.find(path("bad.txt")), std::string::npos);
    EXPECT_EQ(v(ROWS[0][0]), 7);
    drv.messages.clear();
}

TEST_F(Vibration, MoveTableOfAHundredRows) {
    using namespace move_panel;
    open(66);
    // 101 rows in the file: the count (at most 100) decides
    std::string text;
    for (int i = 1; i <= 101; ++i)
        text += std::to_string(i) + "\t1\t2\t1\t0\n";
    write("m.txt", text);
    ui::user_commit_value(p, COUNT, 101);
    EXPECT_EQ(v(COUNT), 100);
    drv.file_answers.push_back({ui::FILE_EXISTING, path("m.txt")});
    input_from_text(1);
    no_messages();
    EXPECT_EQ(move_count, 100);
    EXPECT_EQ(v(F_LAST), 100);
    // c = 1, d = 0: v2 = v1
    EXPECT_FLOAT_EQ(move_v2[100], 1.0f);
    drv.file_answers.push_back({ui::FILE_NEW, path("v2.txt")});
    save_to_text(1);
    std::vector<std::string> l = lines_of(read_file(dir / "v2.txt"));
    ASSERT_EQ(l.size(), 101u);
    EXPECT_EQ(l[0], "Frequency (Hz)\t v2 (mm/s) ");
    EXPECT_EQ(l[100], "  100.00\t 1.000e+00");
}

// Golden bodies: every number is the hand value of the row, printed in the body's format.
TEST_F(Vibration, ExportBodyOfTheSingleIsolator) {
    open(61); // d = 25 mm: f0 = 3.1527 Hz, zeta = 0.05
    export_to("i.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "i.xls"));
    int head = find_line(l, "Single isolator system  ");
    ASSERT_GE(head, 0);
    EXPECT_EQ(l[head + 1], "f/f0\tFrequency (Hz)\tTf reduction (dB)");
    // 41 rows over the whole curve. r = 0.1: 20 lg sqrt(1.0001/(0.9801 + 0.0001)) = 0.09 dB;
    // r = 1 (the middle row): 20.04 dB; r = 10: 20 lg sqrt(2/(99^2 + 1)) = -36.9 dB.
    EXPECT_EQ(l[head + 2], "      0.10\t      0.32\t  0.1");
    EXPECT_EQ(l[head + 22], "      1.00\t      3.15\t 20.0");
    EXPECT_EQ(l[head + 42], "     10.00\t     31.53\t-36.9");
    no_messages();
}

TEST_F(Vibration, ExportBodyOfTheFlexibleSupport) {
    open(63);
    // rigid support, 100 kg machine on 1 MN/m, curve 10 to 50 Hz: 20 lg |1 - w^2 M/k|
    ui::user_commit_value(p, support_panel::SUPPORT_IS_MASS_SPRING, 0);
    ui::user_commit_value(p, support_panel::F_LO, 10);
    ui::user_commit_value(p, support_panel::F_HI, 50);
    export_to("s.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "s.xls"));
    int head = find_line(l, "Flexible support (single frequency data) ");
    ASSERT_GE(head, 0);
    EXPECT_EQ(l[head + 1], "Frequency (Hz)\tTf reduction (dB)");
    EXPECT_EQ(l[head + 2], "     10.00\t -4.4");
    EXPECT_EQ(l[head + 42], "     50.00\t 19.0");
    int table = find_line(l, "Flexible support (multiple frequency data) ");
    ASSERT_EQ(table, head + 44);
    // row 1: 10 Hz, 100 kg (Im -1e6/(2 pi 10 100)), support 1 m/(MN s): -4.36 dB
    EXPECT_EQ(l[table + 2], "     10.00\t     0.000\t  -159.155\t     1.000\t     0.000\t -4.4");
    no_messages();
}

TEST_F(Vibration, ExportBodyOfTheAbsorber) {
    open(64);
    // the machine alone at 1 Hz (first point): F0/|K - M w^2 + i w c1|, 1000 N, 4 MN/m,
    // 1000 kg, zeta1 0.02: 20 lg(2.5254e-4) + 240 = 168.0 dB
    export_to("a.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "a.xls"));
    int head = find_line(l, "Vibration absorber  ");
    ASSERT_GE(head, 0);
    ASSERT_EQ(l.size() >= static_cast<size_t>(head + 2 + 121), true);
    EXPECT_EQ(l[head + 2].substr(0, 19), "       1.000\t168.0\t");
    no_messages();
}

} // namespace
