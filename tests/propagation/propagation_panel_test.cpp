// Calculator 22 through its panels: the rays and the barrier term from the code of the programs
// reflectpath and barrier run in the calculator, with no program started, the run's terms against
// their closed forms, the input checks, the project-file section, the text table and the export.
#include "app/enclosures/barrier.h"
#include "app/enclosures/barrier_panel.h"
#include "app/propagation/core/air_absorption.h"
#include "app/propagation/ground_table.h"
#include "app/propagation/propagation.h"
#include "app/propagation/propagation_ids.h"
#include "app/shell/project.h"
#include "platform/process.h"
#include "tests/common/path_tables.h"
#include "tests/shell/shell_fixture.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace prop_ids;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The straight rays between (-50, 0, 2) and (x, 0, 1.5) over flat ground at z = 0, with the sound
// speed c: the image source at z = -2 gives the reflected path and the reflection point.
struct Rays {
    double row[15];
    Rays(double x, double c) {
        double d = x + 50, hs = 2, hr = 1.5;
        double r = std::hypot(d, hs - hr), refl = std::hypot(d, hs + hr);
        double xs = d * hs / (hs + hr);
        double v[15] = {d, r, refl, std::atan((hs + hr) / d) * 180 / kPi, xs, hs, hr, std::hypot(xs, hs),
                        std::hypot(d - xs, hr), refl - r, (refl - r) / c, c, 1e10, 1e10, 1e10};
        std::copy(v, v + 15, row);
    }
};

class PropagationPanel : public ShellTest {
  protected:
    int p = 0;
    // No program in functions/: the calculator runs the code of reflectpath and barrier itself,
    // and no test of it starts a program.
    std::vector<std::string> started;
    void SetUp() override {
        ShellTest::SetUp();
        propagation_reset();
        ground_table_reset();
        fs::create_directories(dir / "functions");
        start();
        platform::set_start_observer([this](const std::vector<std::string> &argv) { started.push_back(argv[0]); });
    }
    void TearDown() override {
        platform::set_start_observer({});
        EXPECT_TRUE(started.empty()) << started.size() << " programs, the first " << started.front();
        for (const char *file : {"reflectpath.inp", "reflect_path.out", "barrier.inp", "barrier.out"})
            EXPECT_FALSE(fs::exists(dir / file)) << file;
        ShellTest::TearDown();
    }
    void open22() {
        ui::user_menu(menu_bar, 24);
        ASSERT_EQ(cur_calculator, 22);
        p = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p), 89);
    }
    float value(int panel, int control) {
        float v = 0;
        ui::get_value(panel, control, v);
        return v;
    }
    int dimmed(int panel, int control) {
        int v = -1;
        ui::get_attr(panel, control, ui::Attr::Dimmed, v);
        return v;
    }
    void write(const std::string &name, const std::string &text) { std::ofstream(dir / name, std::ios::binary) << text; }
    std::string path(const std::string &name) { return (dir / name).string(); }
    std::vector<std::string> lines(const std::string &name) {
        std::vector<std::string> out;
        std::istringstream in(read_file(dir / name));
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    int plots() {
        std::vector<ui::Plot> v;
        ui::get_plots(extra_panel, GRAPH, v);
        return static_cast<int>(v.size());
    }
    void expect_message(const std::string &title, const std::string &start) {
        ASSERT_FALSE(drv.messages.empty()) << "no message";
        EXPECT_EQ(drv.messages.back().title, title);
        EXPECT_EQ(drv.messages.back().text.substr(0, start.size()), start) << drv.messages.back().text;
        drv.messages.clear();
    }
    void untick_all() {
        for (int t : {TICK_AA, TICK_AB, TICK_AH, TICK_AP, TICK_AF, TICK_AG, TICK_AM})
            ui::set_value(p, t, 0);
    }
};

} // namespace

TEST_F(PropagationPanel, DefaultRunFollowsTheClosedForms) {
    open22();
    EXPECT_TRUE(drv.messages.empty()) << drv.messages.front().text;
    // The straight-ray path between (-50, 0, 2) and (50, 0, 1.5).
    double r = std::hypot(100.0, 0.5);
    EXPECT_NEAR(value(p, DISTANCE_R), r, 1e-3);
    double rho_c = ambient.rho_c;
    double l0 = 100 - 20 * std::log10(r) - 10 * std::log10(4 * kPi) + 10 * std::log10(rho_c) - 120 -
                20 * std::log10(2e-5);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(value(p, kL0[i]), l0, 2e-3) << i;
    static const double centre[9] = {31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000};
    for (int i = 0; i < 9; ++i) {
        double aa = air_absorption_equation(101325, 20, 25, static_cast<float>(centre[i])) * r / 1000;
        EXPECT_NEAR(value(p, kAa[i]), aa, 1e-3) << i;
        // Ticks Aa and Ag on by default.
        EXPECT_NEAR(value(p, kLp[i]), value(p, kL0[i]) - value(p, kAa[i]) - value(p, kAg[i]), 2e-3) << i;
    }
    // Two heights over soft ground: a ground dip somewhere in the spectrum.
    float dip = 0;
    for (int c : kAg)
        dip = std::max(dip, value(p, c));
    EXPECT_GT(dip, 1.0f);
    EXPECT_EQ(plots(), 1);
    // The geometry reaches the ground and meteorology panels.
    EXPECT_NEAR(value(sub_panel_1, G_R), r, 1e-3);
    EXPECT_NEAR(value(sub_panel_3, M_D), 100, 1e-3);
    EXPECT_NEAR(value(sub_panel_3, M_HS), 2, 1e-4);

    untick_all();
    propaga_run();
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(value(p, kLp[i]), value(p, kL0[i])) << i;
}

// The rays of the run from the ray program's code, with no program started and no exchange file
// written: the fifteen straight-ray values of the default geometry against the image source, to
// the eight digits that the program's output carries.
TEST_F(PropagationPanel, RaysNeedNoProgram) {
    open22();
    EXPECT_TRUE(drv.messages.empty()) << drv.messages.front().text;
    const Rays rays(50, ambient.c_air);
    for (int k = 0; k < 15; ++k)
        EXPECT_NEAR(ray_straight[k], rays.row[k], 1e-7 * std::max(1.0, std::fabs(rays.row[k]))) << k;
    EXPECT_NEAR(value(sub_panel_1, G_RS), rays.row[7], 1e-3);
    EXPECT_NEAR(value(sub_panel_1, G_RR), rays.row[8], 1e-3);
    EXPECT_NEAR(value(sub_panel_1, G_BETA), rays.row[3], 1e-4);
    EXPECT_NEAR(value(sub_panel_3, M_HR), 1.5, 1e-6);
    EXPECT_EQ(dimmed(p, kLp[5]), 0);
    EXPECT_EQ(dimmed(p, OVERALL_A), 0);
    EXPECT_EQ(plots(), 1);
}

TEST_F(PropagationPanel, EveryMethodTakesThisRunsGeometry) {
    open22();
    for (int m : {0, 1, 2}) {
        ui::set_value(p, METHOD, m);
        propaga_run();
        EXPECT_NEAR(value(p, DISTANCE_R), std::hypot(100.0, 0.5), 1e-3) << m;
    }
    // Methods 0 and 1: constant ground terms.
    ui::set_value(p, METHOD, 1);
    propaga_run();
    EXPECT_FLOAT_EQ(value(p, kAg[4]), -3.0f);
    // Moving the receiver changes the path of the plane-wave method too.
    ui::set_value(p, R_X, 150.0f);
    ui::set_value(p, METHOD, 2);
    propaga_run();
    EXPECT_NEAR(value(p, DISTANCE_R), std::hypot(200.0, 0.5), 1e-3);

    // Neither wind nor a temperature gradient: straight rays for the circular methods as well; Am
    // is unusable there.
    ui::set_value(p, METHOD, 40);
    propaga_run();
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_DOUBLE_EQ(ray_curved[12], 1e10);
    EXPECT_NEAR(ray_curved[1], std::hypot(200.0, 0.5), 1e-5);
    EXPECT_EQ(dimmed(p, TICK_AM), 1);
    EXPECT_NE(value(p, kAg[4]), 0.0f);

    // A source in a dip, 1 m below the level ground that runs to the receiver: the image
    // construction puts the reflection outside the span, and the reflecting methods have no
    // ground term.
    ui::set_value(p, S_GROUND, -2.0f);
    ui::set_value(p, S_Z, -1.0f);
    for (int m : {2, 3, 40, 41}) {
        ui::set_value(p, METHOD, m);
        propaga_run();
        EXPECT_DOUBLE_EQ(ray_straight[2], 9999.0) << m;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(value(p, kAg[i]), 0.0f) << m << " band " << i;
    }
}

TEST_F(PropagationPanel, UnusableInputsAreRefusedOrHeld) {
    open22();
    ui::set_value(p, SOURCE_TYPE, 1);
    ui::set_value(p, LINE_ALPHA1, 30.0f);
    ui::set_value(p, LINE_ALPHA2, 30.0f);
    // Refused before anything is written: the results dim, the curve of the last run stays.
    propaga_run();
    expect_message("Unreasonable Input", "The two end angles of the line source must differ");
    EXPECT_EQ(dimmed(p, kLp[0]), 1);
    EXPECT_EQ(plots(), 1);
    ui::set_value(p, SOURCE_TYPE, 2);
    ui::set_value(p, AREA_H, 0.0f);
    propaga_run();
    expect_message("Unreasonable Input", "The height H of the area source must be greater than 0 m");

    // Housing p of 100 % is refused (it was held at 90 % with a warning); 90 % is the limit.
    ui::set_value(p, SOURCE_TYPE, 0);
    float ah = value(p, kAh[3]);
    ui::set_value(sub_panel_2, H_P, 100.0f);
    propaga_run();
    expect_message("Unreasonable Input", "The percentage p of the housing term must lie between 0 and 90 %");
    EXPECT_FLOAT_EQ(value(sub_panel_2, H_P), 100.0f);
    EXPECT_FLOAT_EQ(value(p, kAh[3]), ah);
    ui::set_value(sub_panel_2, H_P, 90.0f);
    propaga_run();
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_NEAR(value(p, kAh[3]), 10.0, 1e-5);

    // Source below its ground: refused like any impossible input. The ground keeps what was
    // typed (it used to follow the source down) and the results dim (they stayed on show).
    float lp = value(p, kLp[5]);
    ui::set_value(p, S_GROUND, 3.0f);
    propaga_run();
    expect_message("Unreasonable Input", "The z coordinate of the source must not be below the z coordinate of the ground");
    EXPECT_FLOAT_EQ(value(p, S_GROUND), 3.0f);
    EXPECT_EQ(dimmed(p, kLp[5]), 1);
    EXPECT_FLOAT_EQ(value(p, kLp[5]), lp);
}

TEST_F(PropagationPanel, TypedFreeFieldLevelGivesThePowerBack) {
    open22();
    ui::user_commit_value(p, kL0[5], 60.0);
    // L0 = Lw - 20 lg r - 10 lg 4 pi + 10 lg(rho c) - 120 - 20 lg(2e-5) solved for Lw.
    double r = value(p, DISTANCE_R);
    double lw = 60 + 20 * std::log10(r) + 10 * std::log10(4 * kPi) - 10 * std::log10(ambient.rho_c) + 120 +
                20 * std::log10(2e-5);
    EXPECT_NEAR(value(p, kLw[5]), lw, 2e-3);
}

TEST_F(PropagationPanel, SectionRestoresEveryInputAndTheUserTables) {
    open22();
    ui::set_value(sub_panel_2, H_B, 20.0f);
    ui::set_value(sub_panel_2, H_D1, 30.0f);
    ui::set_value(sub_panel_2, H_D2, 40.0f);
    ui::set_value(sub_panel_2, H_P, 12.0f);
    ui::set_value(p, METHOD, 41);
    ui::set_value(p, SURFACE, 7);
    ui::set_value(p, kLw[2], 87.5f);
    flow_res_prop[11] = 123456.0f;
    barrier_run.flow_res_src[11] = 1000.0f;
    barrier_run.flow_res_rec[11] = 2000.0f;
    barrier_run.flow_res_bar[11] = 3000.0f;
    drv.file_answers.push_back({ui::FILE_NEW, path("p22.qex")});
    ui::user_menu(menu_bar, 55);
    std::vector<std::string> saved = lines("p22.qex");
    ASSERT_GE(saved.size(), 139u);
    EXPECT_EQ(saved[61], "123456.000000"); // line 61 of the section, after the header
    EXPECT_EQ(saved[62], "41");

    ui::set_value(sub_panel_2, H_B, 0.0f);
    ui::set_value(sub_panel_2, H_P, 0.0f);
    ui::set_value(p, METHOD, 3);
    ui::set_value(p, kLw[2], 100.0f);
    flow_res_prop[11] = flow_res_start[11];
    barrier_run.flow_res_src[11] = 1.0f;
    ground_table[15] = 0.5f;
    drv.file_answers.push_back({ui::FILE_EXISTING, path("p22.qex")});
    EXPECT_EQ(fileopen(0), OPEN_DONE);
    p = calculator_panel;
    EXPECT_FLOAT_EQ(value(sub_panel_2, H_B), 20.0f);
    EXPECT_FLOAT_EQ(value(sub_panel_2, H_D1), 30.0f);
    EXPECT_FLOAT_EQ(value(sub_panel_2, H_D2), 40.0f);
    EXPECT_FLOAT_EQ(value(sub_panel_2, H_P), 12.0f);
    EXPECT_FLOAT_EQ(value(p, kLw[2]), 87.5f);
    int m = 0;
    ui::get_value(p, METHOD, m);
    EXPECT_EQ(m, 41);
    EXPECT_FLOAT_EQ(flow_res_prop[11], 123456.0f);
    EXPECT_FLOAT_EQ(barrier_run.flow_res_src[11], 1000.0f);
    EXPECT_FLOAT_EQ(barrier_run.flow_res_rec[11], 2000.0f);
    EXPECT_FLOAT_EQ(barrier_run.flow_res_bar[11], 3000.0f);
    // Surface type 7 was saved: the user exponent keeps its value.
    EXPECT_FLOAT_EQ(ground_table[15], 0.5f);

    // With the user class saved, line 138 becomes the user exponent.
    std::vector<std::string> edited = saved;
    edited[67] = "15";
    edited[138] = "2.500000e-01";
    std::string text;
    for (const std::string &l : edited)
        text += l + "\n";
    write("user.qex", text);
    drv.file_answers.push_back({ui::FILE_EXISTING, path("user.qex")});
    EXPECT_EQ(fileopen(0), OPEN_DONE);
    EXPECT_FLOAT_EQ(ground_table[15], 0.25f);

    // A method value the list lacks, a resistivity of 0 or less or a number that is none: the
    // file is refused whole and the calculator keeps what the last file gave it.
    for (auto [line, bad] : {std::pair<std::size_t, std::string>{62, "7"}, {98, "2"}, {61, "-5.0"}, {30, "nan"}}) {
        edited = saved;
        edited[line] = bad;
        text.clear();
        for (const std::string &l : edited)
            text += l + "\n";
        write("bad.qex", text);
        drv.messages.clear();
        drv.file_answers.push_back({ui::FILE_EXISTING, path("bad.qex")});
        EXPECT_EQ(fileopen(0), OPEN_REJECTED) << line;
        EXPECT_EQ(drv.messages.size(), 1u) << line;
        EXPECT_FLOAT_EQ(value(sub_panel_2, H_B), 20.0f) << line;
        EXPECT_FLOAT_EQ(flow_res_prop[11], 123456.0f) << line;
    }
}

TEST_F(PropagationPanel, TextTableAndExport) {
    open22();
    ui::set_value(p, kLw[0], 81.26f);
    ui::set_value(p, kDIm[8], 3.0f);
    drv.file_answers.push_back({ui::FILE_NEW, path("lw.txt")});
    save_to_text(1);
    std::vector<std::string> t = lines("lw.txt");
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], "Frequency (Hz)\t Lw (dB) \t DIm (dB) ");
    EXPECT_EQ(t[1], " 31.5\t 81.3\t  0.0");
    EXPECT_EQ(t[9], "8000.0\t100.0\t  3.0");
    ui::set_value(p, kLw[0], 50.0f);
    drv.file_answers.push_back({ui::FILE_EXISTING, path("lw.txt")});
    input_from_text(1);
    EXPECT_FLOAT_EQ(value(p, kLw[0]), 81.3f);
    EXPECT_FLOAT_EQ(value(p, kDIm[8]), 3.0f);
    // Eight rows only: nothing changes.
    write("short.txt", "head\n31.5 1 2\n63 1 2\n125 1 2\n250 1 2\n500 1 2\n1000 1 2\n2000 1 2\n4000 1 2\n");
    drv.file_answers.push_back({ui::FILE_EXISTING, path("short.txt")});
    input_from_text(1);
    expect_message("File Warning", "The table could not be read");
    EXPECT_FLOAT_EQ(value(p, kLw[0]), 81.3f);

    propaga_run();
    drv.file_answers.push_back({ui::FILE_NEW, path("out.xls")});
    ui::user_menu(menu_bar, 56);
    std::vector<std::string> x = lines("out.xls");
    ASSERT_EQ(x.size(), 14u);
    EXPECT_EQ(x[2], "Octave Band Values (dB)");
    EXPECT_EQ(x[3], "Center frequency (Hz)\tLw\tDIm\tLw+DIm-K\tK1\tK2_m\tK2_s\tLp\tAa\tAb\tAh\tAp\tAf\tAg\tAm\tLp");
    char want[64];
    std::snprintf(want, sizeof want, "   31.5\t 81.3\t  0.0\t%5.1f\t  0.0", value(p, kL0[0]));
    EXPECT_EQ(x[4].substr(0, std::string(want).size()), want);
    EXPECT_EQ(x[13], "QEX output END");
}

namespace {

// Calculator 22's barrier term on a set of geometries: panel 12 as the user sets it and the
// propagation method of panel 89, which chooses panel 12's ground and ray model.
struct Setting {
    int panel_resource; // 12 or 89
    int control;
    double value;
    bool integer;
};
struct BarrierCase {
    const char *name;
    std::vector<Setting> settings;
};

std::vector<BarrierCase> barrier_cases() {
    using namespace barrier_panel_ctrl;
    return {
        {"shadow zone", {}},
        {"ends off", {{12, ENDS, 0, true}}},
        {"ground paths off", {{12, GROUND_PATHS, 0, true}}},
        {"bright zone", {{12, B1_TOP, 1.2, false}, {12, B2_TOP, 1.2, false}}},
        {"double barrier", {{12, BARRIER_TYPE, 2, true}, {12, B3_X, 5, false}, {12, B3_TOP, 4, false}, {12, B4_TOP, 4, false}}},
        {"beside an end", {{12, B1_Y, 5, false}, {12, B2_Y, 60, false}}},
        {"Menounou, spherical wave", {{12, barrier_panel_ctrl::METHOD, 1, true}, {12, WAVE_TYPE, 2, true}}},
        {"Kurze and Anderson", {{12, barrier_panel_ctrl::METHOD, 3, true}}},
        {"plane-wave ground", {{89, prop_ids::METHOD, 2, true}}},
        {"hard ground", {{89, prop_ids::METHOD, 1, true}}},
        {"logarithmic wind", {{89, prop_ids::METHOD, 40, true}, {89, prop_ids::WIND, 5, false}, {89, prop_ids::TEMP_GRADIENT, 10, false}}},
        {"power-law wind", {{89, prop_ids::METHOD, 41, true}, {89, prop_ids::WIND, 5, false}, {89, prop_ids::TEMP_GRADIENT, 10, false}}},
    };
}


} // namespace

// The barrier term from the barrier program's code run in the calculator, for each geometry: the
// path table is the one functions/barrier writes for panel 12's input, and the nine octave terms
// are those the calculator showed when every run started the program, to the last bit of their
// floats. No run starts a program; only the comparison here does.
TEST_F(PropagationPanel, BarrierTermIsTheProgramsOwn) {
    std::map<std::string, std::vector<float>> before;
    {
        std::ifstream f(fs::path(QEX_TEST_DATA) / "calculator22_barrier_terms.txt");
        for (std::string line; std::getline(f, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream in(line);
            std::string name;
            std::getline(in, name, '\t');
            for (float v; in >> v;)
                before[name].push_back(v);
        }
    }
    fs::copy_file(fs::path(QEX_FUNCTIONS_DIR) / "barrier", dir / "functions" / "barrier");
    open22();
    int across = 0;
    for (const BarrierCase &c : barrier_cases()) {
        std::vector<std::pair<Setting, double>> old;
        auto set = [&](const Setting &s, double v) {
            int panel = s.panel_resource == 12 ? barrier_panel : calculator_panel;
            if (s.integer)
                ui::set_value(panel, s.control, static_cast<int>(v));
            else
                ui::set_value(panel, s.control, static_cast<float>(v));
        };
        for (const Setting &s : c.settings) {
            double v = 0;
            ui::get_value(s.panel_resource == 12 ? barrier_panel : calculator_panel, s.control, v);
            old.push_back({s, v});
            set(s, s.value);
        }
        propaga_run();
        EXPECT_TRUE(drv.messages.empty()) << c.name << ": " << drv.messages.front().text;
        drv.messages.clear();
        EXPECT_TRUE(started.empty()) << c.name;
        const std::vector<float> &want = before[c.name];
        ASSERT_EQ(want.size(), 9u) << c.name;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(prop_bar_att[i], want[i]) << c.name << " band " << i;
            EXPECT_EQ(value(p, kAb[i]), want[i]) << c.name << " band " << i;
            EXPECT_FALSE(std::signbit(value(p, kAb[i]))) << c.name << " band " << i; // no "-0"
        }
        across += want[4] > 1.0f;

        barrier_core::PathTable by_program, here;
        std::string why_program, why_here;
        const barrier_core::ProgramInput in = barrier_program_input();
        ASSERT_EQ(barrier_path_table(in, true, by_program, why_program), 0) << c.name << ": " << why_program;
        ASSERT_EQ(barrier_path_table(in, false, here, why_here), 0) << c.name << ": " << why_here;
        expect_same_table(by_program, here, c.name);
        started.clear();
        for (auto &[s, v] : old)
            set(s, v);
    }
    EXPECT_GE(across, 10); // all but the barrier beside the line of sight screen at 500 Hz
    fs::remove(dir / "barrier.inp");
    fs::remove(dir / "barrier.out");
}
