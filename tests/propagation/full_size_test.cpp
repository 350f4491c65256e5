// Calculators 81 and 83 at full size. They take the barrier paths and the reflection term
// from the code of the programs barrier and facadeloss run in their own process (and calculator
// 22 its rays from that of reflectpath): the tables and texts are the programs' own for a set of
// geometries; the reports of the benchmark sites
// (20 sources, 20 receivers, a barrier on every pair) hold to the files these calculators
// wrote when every pair still started both programs, and so do the pair levels behind them to
// the last bit of their floats; and no program starts meanwhile.
#include "app/enclosures/barrier.h"
#include "app/propagation/concawe.h"
#include "app/propagation/core/iso9613_core.h"
#include "app/propagation/core/propagation_core.h"
#include "app/propagation/iso9613.h"
#include "app/shell/catalogue.h"
#include "app/shell/core/bands.h"
#include "app/shell/records.h"
#include "bench/common/propagation_sites.h"
#include "platform/process.h"
#include "solvers/auxiliary/facadeloss/facadeloss.hpp"
#include "solvers/auxiliary/reflectpath/reflectpath.hpp"
#include "tests/common/path_tables.h"
#include "tests/shell/shell_fixture.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FullSize : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        multi_source_tables = multi_source_start();
        iso9613_reset();
        concawe_reset();
        fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
        start();
        platform::set_start_observer([this](const std::vector<std::string> &argv) { started.push_back(argv[0]); });
    }
    void TearDown() override {
        platform::set_start_observer({});
        ShellTest::TearDown();
    }
    std::vector<std::string> started;
    void open(int calculator) {
        ui::user_menu(menu_bar, part_row(8)->menu_item);
        if (cur_calculator != calculator)
            ui::user_click(part_panel, catalogue_row(calculator)->tab);
        ASSERT_EQ(cur_calculator, calculator);
        for (const auto &m : drv.messages)
            ADD_FAILURE() << m.title << ": " << m.text;
        drv.messages.clear();
        // Part 8 opens on calculator 22 and runs it: its rays and barrier come from the programs'
        // code as well.
        EXPECT_TRUE(started.empty()) << started.size() << " programs, the first " << started.front();
    }
    // Every pair's band levels and overall levels as "%.9g", which tells every float apart.
    static std::string pair_levels(int bands) {
        const MultiSourceTables &t = multi_source_tables;
        std::string s;
        char buf[64];
        for (int r = 0; r < 20; ++r)
            for (int src = 0; src < 20; ++src) {
                s += std::to_string(src + 1) + "\t" + std::to_string(r + 1);
                for (int b = 0; b < bands; ++b) {
                    std::snprintf(buf, sizeof buf, "\t%.9g", t.pair_band_level[b][src][r]);
                    s += buf;
                }
                std::snprintf(buf, sizeof buf, "\t%.9g\t%.9g\n", t.pair_level_lin[src][r], t.pair_level_a[src][r]);
                s += buf;
            }
        return s;
    }
    void expect_fixture(const std::string &text, const std::string &name) {
        fs::path fixture = fs::path(QEX_TEST_DATA) / "full_size" / name;
        ASSERT_TRUE(fs::exists(fixture)) << fixture;
        EXPECT_EQ(text, read_file(fixture)) << name;
    }
};

} // namespace

TEST_F(FullSize, Calculator83ReportAndPairLevelsAreTodays) {
    open(83);
    iso9613_full_site();
    EXPECT_TRUE(drv.messages.empty());
    fs::path report = dir / "report.txt";
    std::FILE *f = std::fopen(report.c_str(), "w");
    ASSERT_NE(f, nullptr);
    write_iso9613_report(f, 20, 20);
    std::fclose(f);
    EXPECT_TRUE(drv.messages.empty());
    expect_fixture(read_file(report), "iso9613_report.txt");
    expect_fixture(pair_levels(8), "iso9613_pairs.txt");
    EXPECT_TRUE(started.empty()) << started.size() << " programs, the first " << started.front();
}

TEST_F(FullSize, Calculator81ReportAndPairLevelsAreTodays) {
    open(81);
    concawe_full_site(true);
    drv.file_answers.push_back({ui::FILE_NEW, (dir / "report.txt").string()});
    output_concawe_from_QEX();
    EXPECT_TRUE(drv.messages.empty());
    expect_fixture(read_file(dir / "report.txt"), "concawe_report.txt");
    expect_fixture(pair_levels(7), "concawe_pairs.txt");
    EXPECT_TRUE(started.empty()) << started.size() << " programs, the first " << started.front();
}

namespace {

struct Geometry {
    const char *name;
    barrier_core::ProgramInput in;
};

barrier_core::ProgramInput one_barrier(float top, int ends) {
    barrier_core::ProgramInput in;
    in.option = ends;
    const float pts[6][4] = {{-20, 0, 1, 0},    {20, 0, 1.5f, 0},  {0, -50, top, 0},
                             {0, 50, top, 0},   {0, -50, top, 0},  {0, 50, top, 0}};
    std::copy(&pts[0][0], &pts[0][0] + 24, &in.points[0][0]);
    in.c_air = 343.2f;
    return in;
}

std::vector<Geometry> geometries() {
    std::vector<Geometry> g;
    g.push_back({"shadow zone, ends on", one_barrier(3, 1)});
    g.push_back({"shadow zone, ends off", one_barrier(3, 0)});
    g.push_back({"bright zone", one_barrier(1.1f, 1)});
    barrier_core::ProgramInput two = one_barrier(3, 1);
    two.bar_type = 2;
    const float second[2][4] = {{5, -40, 4, 0}, {5, 40, 4, 0}};
    std::copy(&second[0][0], &second[0][0] + 8, &two.points[4][0]);
    g.push_back({"double barrier", two});
    barrier_core::ProgramInput beside = one_barrier(3, 1);
    beside.points[2][1] = 5;  // the line of sight passes beside the end B1 in plan
    beside.points[3][1] = 60;
    g.push_back({"beside an end", beside});
    barrier_core::ProgramInput steps = one_barrier(4, 1);
    steps.points[1][2] = 3.5f;  // receiver on a ground 2 m up, barrier on one 1 m up
    steps.points[1][3] = 2;
    steps.points[2][3] = steps.points[3][3] = 1;
    g.push_back({"stepped ground", steps});
    barrier_core::ProgramInput far = one_barrier(5, 1);
    far.points[0][0] = -150;
    far.points[1][0] = 150;
    far.points[1][1] = 30;
    g.push_back({"far pair", far});
    for (int code = 1; code <= 3; ++code) {
        barrier_core::ProgramInput bent = one_barrier(3, 1);
        bent.ray_code = code;
        bent.wind = 5;
        bent.exponent = 0.2f;
        bent.dtdz = 0.01f;
        bent.roughness = 0.05f;
        g.push_back({code == 1 ? "power-law wind" : code == 2 ? "logarithmic wind" : "plane wave", bent});
    }
    return g;
}


} // namespace

// The path table by the program's code in this process against the table of functions/barrier,
// and the barrier terms both calculators form from it: ISO 9613-2 with and without image sources
// (ground paths) and ends, the CONCAWE path sums with and without ground paths and ends, each
// band alike whether it is traced or not.
TEST_F(FullSize, BarrierPathsInProcessAreTheProgramsOwn) {
    const auto loss = [](float psi, int band, int side, float r1, float r2) {
        return 1.0f + psi + 0.1f * static_cast<float>(band) + static_cast<float>(side) + 0.01f * (r1 - r2);
    };
    double centre[9];
    std::copy(oct_centre, oct_centre + 9, centre);
    const iso9613::Band9 agr = {-3, -3, -1.5, 0.5, 2, 1, 0, -1, -1.5};
    for (const Geometry &g : geometries()) {
        barrier_core::PathTable by_program, here;
        std::string why_program, why_here;
        ASSERT_EQ(barrier_path_table(g.in, true, by_program, why_program), 0) << g.name << ": " << why_program;
        ASSERT_EQ(barrier_path_table(g.in, false, here, why_here), 0) << g.name << ": " << why_here;
        expect_same_table(by_program, here, g.name);
        for (int image = 0; image < 2; ++image)
            for (int ends = 0; ends < 2; ++ends) {
                iso9613::BarrierOptions o;
                o.image_sources = image == 1;
                o.ends = ends == 1;
                o.two_barriers = g.in.bar_type == 2;
                o.e = o.two_barriers ? 5 : 0;
                o.no_barrier = here.ints[33] == -1;
                o.reflection_side = here.ints[31];
                EXPECT_EQ(iso9613::barrier_attenuation(by_program, o, agr, centre, nullptr),
                          iso9613::barrier_attenuation(here, o, agr, centre, nullptr))
                    << g.name << ", image sources " << image << ", ends " << ends;
                barrier_core::SumOptions so;
                so.ground_paths = image;
                so.ends = ends;
                so.unscreened_side = here.ints[31];
                float third_p[27], oct_p[9], third_h[27], oct_h[9];
                barrier_core::barrier_nr_others(by_program, so, loss, third_centre, third_p, oct_p, nullptr);
                barrier_core::barrier_nr_others(here, so, loss, third_centre, third_h, oct_h, nullptr);
                for (int b = 0; b < 27; ++b)
                    EXPECT_EQ(third_p[b], third_h[b]) << g.name << ", ground paths " << image << ", ends " << ends;
                // The traced band works out every path, the others only those that count: the
                // same loss either way.
                for (so.trace_band = 0; so.trace_band < 27; ++so.trace_band) {
                    std::vector<std::string> trace;
                    barrier_core::barrier_nr_others(here, so, loss, third_centre, third_p, oct_p, &trace);
                    EXPECT_EQ(third_p[so.trace_band], third_h[so.trace_band]) << g.name << ", band " << so.trace_band;
                    EXPECT_FALSE(trace.empty());
                }
            }
    }
    // Both refuse a barrier without length.
    barrier_core::ProgramInput none = one_barrier(3, 1);
    none.points[3][1] = none.points[2][1];
    barrier_core::PathTable t;
    std::string why;
    EXPECT_NE(barrier_path_table(none, true, t, why), 0);
    EXPECT_NE(barrier_path_table(none, false, t, why), 0);
    EXPECT_EQ(why, "B1 and B2 have the same y, so the barrier has no length");
}

// The reflection term's text by the program's code against "facadeloss.OUT" of the program: a
// plane that reflects, one too small at low frequencies, one the receiver cannot see, a
// cylinder too near the receiver, a thin one and a large one that reflects.
TEST_F(FullSize, ReflectionInProcessIsTheProgramsOwn) {
    const std::string common = "0\t0\t1.5\t0\t0\t0\t0\t0\n-20.000000\t0.000000\t1.000000\n";
    const std::string alpha = "0.2\t0.2\t0.2\t0.2\t0.3\t0.4\t0.5\t0.9\n";
    const std::string inputs[] = {
        "1\t343.200000\n" + common + "20.000000\t0.000000\t1.500000\t0.000000\n" + alpha +
            "-50\t30\t0\n50\t30\t0\n50\t30\t10\n",
        "1\t343.200000\n" + common + "20.000000\t0.000000\t1.500000\t0.000000\n" + alpha +
            "-1\t30\t0\n1\t30\t0\n1\t30\t2\n",
        "1\t343.200000\n" + common + "20.000000\t40.000000\t1.500000\t0.000000\n" + alpha +
            "-50\t30\t0\n50\t30\t0\n50\t30\t10\n",
        "2\t343.200000\n" + common + "20.000000\t0.000000\t1.500000\t0.000000\n4\t0\t25\t10\n",
        "2\t343.200000\n" + common + "60.000000\t0.000000\t1.500000\t0.000000\n2\t-18\t3\t10\n",
        "2\t343.200000\n" + common + "60.000000\t0.000000\t1.500000\t0.000000\n20\t-10\t15\t30\n",
    };
    fs::path work = dir / "facade";
    fs::create_directories(work);
    platform::StartOptions options;
    options.working_dir = work.string();
    int reflecting = 0;
    for (const std::string &in : inputs) {
        std::ofstream(work / facadeloss::kInputName, std::ios::binary) << in;
        ASSERT_EQ(platform::run_program({std::string(QEX_FUNCTIONS_DIR) + "/facadeloss"}, options), 0) << in;
        std::string here, why;
        ASSERT_TRUE(facadeloss::solve(in, here, why)) << why;
        EXPECT_EQ(here, read_file(work / facadeloss::kOutputName)) << in;
        reflecting += here.find("-0.964") != std::string::npos || here.find("-0.956") != std::string::npos;
    }
    EXPECT_EQ(reflecting, 2);  // the large plane and the large cylinder reflect
}

// Calculator 22's rays by the program's code against "reflect_path.out" of the program, on the text
// the calculator gives it: straight rays over level, rising and falling ground, a reflection
// outside the span, circular rays in a logarithmic and a power-law wind with a temperature
// gradient, rays bent upwards, and an atmosphere both refuse.
TEST_F(FullSize, RaysInProcessAreTheProgramsOwn) {
    std::vector<prop::RayInput> inputs;
    prop::RayInput level;
    level.sx = -50, level.sz = 2, level.rx = 50, level.rz = 1.5f;
    inputs.push_back(level);
    prop::RayInput rising = level, falling = level, dip = level;
    rising.rz = 21.5f, rising.rground = 20, rising.ry = 30;
    falling.rz = -3.5f, falling.rground = -5;
    dip.sz = -1;  // a source below the ground line: the reflection falls outside the span
    inputs.insert(inputs.end(), {rising, falling, dip});
    for (int power_law : {0, 1})
        for (float wind : {5.0f, -4.0f}) {
            prop::RayInput bent = level;
            bent.curved = 1, bent.power_law = power_law, bent.wind = wind, bent.dtdz = 0.01f;
            bent.rx = 250, bent.ry = 40;
            inputs.push_back(bent);
        }
    prop::RayInput calm = level;  // circular asked for, but nothing bends the rays
    calm.curved = 1;
    inputs.push_back(calm);

    fs::path work = dir / "rays";
    fs::create_directories(work);
    platform::StartOptions options;
    options.working_dir = work.string();
    int outside = 0, circular = 0;
    for (const prop::RayInput &in : inputs) {
        const std::string text = prop::ray_input_text(in);
        std::ofstream(work / reflectpath::kInputName, std::ios::binary) << text;
        ASSERT_EQ(platform::run_program({std::string(QEX_FUNCTIONS_DIR) + "/reflectpath"}, options), 0) << text;
        std::string here, why;
        ASSERT_TRUE(reflectpath::solve(text, here, why)) << why;
        EXPECT_EQ(here, read_file(work / reflectpath::kOutputName)) << text;
        prop::RayOutput out;
        ASSERT_TRUE(prop::parse_ray_output(here, out, why)) << why;
        outside += out.straight[2] == 9999.0;
        circular += out.has_curved && out.curved[12] != 1e10;
    }
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(circular, 4);

    // A wind reference height of 0: both refuse, the program with its exit status and no output.
    prop::RayInput none = level;
    none.ref_height = 0;
    std::ofstream(work / reflectpath::kInputName, std::ios::binary) << prop::ray_input_text(none);
    EXPECT_NE(platform::run_program({std::string(QEX_FUNCTIONS_DIR) + "/reflectpath"}, options), 0);
    EXPECT_FALSE(fs::exists(work / reflectpath::kOutputName));
    std::string output, why;
    EXPECT_FALSE(reflectpath::solve(prop::ray_input_text(none), output, why));
    EXPECT_EQ(why, "reflectpath.inp: the wind reference height and the roughness length must be positive");
}
