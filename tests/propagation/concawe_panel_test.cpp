// Calculator 81 through its panel: the report against a hand-made file, the project-file
// section and the text table round trips and their refusals.
#include "app/propagation/concawe.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "tests/shell/shell_fixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace concawe_ids;
namespace fs = std::filesystem;

namespace {

class ConcawePanel : public ShellTest {
  protected:
    int p = 0;
    void SetUp() override {
        ShellTest::SetUp();
        multi_source_tables = multi_source_start();
        concawe_reset();
        // No program in functions/: part 8 opens on calculator 22, and neither it nor 81 starts one.
        fs::create_directories(dir / "functions");
        start();
        ui::user_menu(menu_bar, 24);  // part 8
        ui::user_click(part_panel, 5);
        ASSERT_EQ(cur_calculator, 81);
        p = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p), 18);
        for (const auto &m : drv.messages)
            ADD_FAILURE() << m.title << ": " << m.text;
        drv.messages.clear();
    }
    void TearDown() override {
        for (const auto &e : drv.errors)
            ADD_FAILURE() << e;
        drv.errors.clear();
        ShellTest::TearDown();
    }
    void commit(int control, double v) { ASSERT_EQ(ui::user_commit_value(p, control, v), 0) << control; }
    float value(int control) {
        float v = 0;
        ui::get_value(p, control, v);
        return v;
    }
    int dimmed(int control) {
        int v = -1;
        ui::get_attr(p, control, ui::Attr::Dimmed, v);
        return v;
    }
    std::string path(const std::string &name) { return (dir / name).string(); }
    void write(const std::string &name, const std::string &text) { std::ofstream(dir / name, std::ios::binary) << text; }
    std::vector<std::string> lines(const std::string &name) {
        std::vector<std::string> out;
        std::istringstream in(read_file(dir / name));
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    void expect_message(const std::string &title, const std::string &start) {
        ASSERT_FALSE(drv.messages.empty()) << "no message";
        EXPECT_EQ(drv.messages.back().title, title);
        EXPECT_EQ(drv.messages.back().text.substr(0, start.size()), start) << drv.messages.back().text;
        drv.messages.clear();
    }
    // Only K1: Lp = Lw + Ci - 20 lg d - 10 lg 4 pi.
    void only_spreading() {
        for (int sw : kSwitches)
            commit(sw, sw == SW_K1 ? 1 : 0);
    }
    // Shows source s (1-based) and sets its position and uncertainty.
    void source(int s, double x, double y, double tol) {
        commit(SRC_SELECT, s);
        commit(S_X, x);
        commit(S_Y, y);
        commit(S_Z, 0);
        commit(S_H, 0);
        for (int c : kLw)
            commit(c, 100);
        commit(kTol[s - 1], tol);
    }
    void receiver(int r, double x, double y) {
        commit(REC_SELECT, r);
        commit(R_X, x);
        commit(R_Y, y);
        commit(R_Z, 0);
        commit(R_H, 0);
    }
};

} // namespace

// Sources 1 to 3 in use, only source 2 included; receivers 100 m and 1000 m from it on one side
// of the barrier plane. With K1 only and rho c = 413.66 (Ci = 0.146 dB): Lp = 100.146 - 50.992 =
// 49.15 dB and 100.146 - 70.992 = 29.15 dB in every band; lin = Lp + 10 lg 7, A = Lp + 6.254;
// the tolerance 3 dB alone gives sigma = sqrt 3 and 1.96 sigma = 3.39.
TEST_F(ConcawePanel, ReportListsTheIncludedSourcesOnly) {
    only_spreading();
    commit(N_SRC, 3);
    commit(N_REC, 2);
    source(1, -50, 0, 0);
    source(2, -100, 0, 3);
    source(3, -150, 0, 0);
    receiver(1, -200, 0);
    receiver(2, -100, 1000);
    commit(kOn[0], 0);
    commit(kOn[1], 1);
    commit(kOn[2], 0);
    drv.messages.clear();
    drv.file_answers.push_back({ui::FILE_NEW, path("report.txt")});
    ASSERT_EQ(ui::user_click(p, REPORT), 0);
    EXPECT_TRUE(drv.messages.empty()) << drv.messages.front().text;
    const char *want =
        "Receiver No. - Location (X, Y, Z, H) in meters \n"
        "1\t   -200.00\t      0.00\t      0.00\t      0.00\n"
        "2\t   -100.00\t   1000.00\t      0.00\t      0.00\n"
        "\nSource No. - Location (X, Y, Z, H) in meters \n"
        "2\t   -100.00\t      0.00\t      0.00\t      0.00\n"
        "\nDistance between Receiver No. and Source No. in meters  \n"
        "Rcv No.\\Sou No.\t2\t\n"
        "1\t   100.0\t\n"
        "2\t  1000.0\t\n"
        "\nReceiver No. SPL 63-125-250-500-1000-2000-4000 - Lin - dBA - A-wt 95% conf. limits (+/- dBA) \n"
        "1\t 49.2\t 49.2\t 49.2\t 49.2\t 49.2\t 49.2\t 49.2\t 57.6\t 55.4\t  3.4\n"
        "2\t 29.2\t 29.2\t 29.2\t 29.2\t 29.2\t 29.2\t 29.2\t 37.6\t 35.4\t  3.4\n"
        "\nReceiver No. - Contributions for source No. \t2\tin dBA, and the total dBA from all sources \n"
        "1\t 55.4\t 55.4\n"
        "2\t 35.4\t 35.4\n";
    EXPECT_EQ(read_file(dir / "report.txt"), want);
    EXPECT_EQ(file_path, path("report.txt"));

    // A file that cannot be written: the message names it and nothing is left behind.
    std::string bad = path("no_such_folder/report.txt");
    drv.file_answers.push_back({ui::FILE_NEW, bad});
    ui::user_click(p, REPORT);
    expect_message("Error", "Cannot write the report file " + bad);
    EXPECT_FALSE(fs::exists(dir / "no_such_folder"));

    // Cancelled: nothing written.
    fs::remove(dir / "report.txt");
    drv.file_answers.push_back({ui::FILE_NONE, ""});
    ui::user_click(p, REPORT);
    EXPECT_FALSE(fs::exists(dir / "report.txt"));
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(ConcawePanel, SectionRoundTripKeepsAllTwentyEntries) {
    MultiSourceTables &t = multi_source_tables;
    commit(N_SRC, 3);
    commit(POSITION_MODE, 2);
    commit(S_LAT, 51.501234);
    commit(S_LON, -0.131234);
    commit(A_LAT, 51.5006);
    commit(kTerms[6][3], 1.25);
    commit(kTol[19], 2.5);
    commit(COMMON_TOL, 1.5);
    commit(STAB_MODE, 2);
    commit(GROUND_CHOICE, 3);
    // Entries beyond the counts are saved too.
    t.src_pwl[6][17] = 77.125f;
    t.src_dir[3][19][18] = -4.5f;
    t.rec_h[19] = 12.345678f;
    t.rec_lat[19] = -33.123456;
    t.rec_long[19] = 151.654321;
    drv.file_answers.push_back({ui::FILE_NEW, path("p81.qex")});
    ui::user_menu(menu_bar, 55);
    std::vector<std::string> saved = lines("p81.qex");
    // header, 119 lines, 20 + 20 + 20 + 20 + 20 + 400 table lines, the trailer
    ASSERT_GT(saved.size(), 620u);
    EXPECT_EQ(saved[1], "2");           // stability mode
    EXPECT_EQ(saved[4], "3");           // ground choice
    EXPECT_EQ(saved[32], "1.250000e+00");  // user term at 500 Hz
    EXPECT_EQ(saved[36], "3");          // sources in use
    EXPECT_EQ(saved[109], "2.500000e+00");  // uncertainty of source 20
    EXPECT_EQ(saved[111], "2");         // position mode
    EXPECT_EQ(saved[112], "51.500600");  // "%lf": six decimals
    EXPECT_EQ(saved[116], "51.501234");
    EXPECT_EQ(saved[117], "-0.131234");
    // Source 20 and receiver 20 as converted from the default site, which puts the receivers
    // 10.383 m east of the sources (0.0003 degrees of longitude at 51.5 N).
    EXPECT_NEAR(std::stod(saved[159]) - std::stod(saved[139]), 20.766, 0.001);
    EXPECT_EQ(saved[159].substr(saved[159].rfind('\t') + 1), "1.234568e+01");
    EXPECT_EQ(saved[199], "-33.123456\t151.654321");
    EXPECT_EQ(saved[217].substr(saved[217].rfind('\t') + 1), "7.712500e+01");
    EXPECT_EQ(saved[618], "0.000000e+00\t0.000000e+00\t0.000000e+00\t-4.500000e+00\t0.000000e+00\t0.000000e+00\t"
                          "0.000000e+00");

    // Everything changed, then the file opened again.
    MultiSourceTables before = t;
    t = multi_source_start();
    commit(POSITION_MODE, 1);
    commit(N_SRC, 1);
    commit(kTerms[6][3], 0);
    commit(STAB_MODE, 0);
    commit(GROUND_CHOICE, 1);
    drv.messages.clear();
    drv.file_answers.push_back({ui::FILE_EXISTING, path("p81.qex")});
    EXPECT_EQ(fileopen(0), OPEN_DONE);
    EXPECT_TRUE(drv.messages.empty()) << drv.messages.front().text;
    p = calculator_panel;
    EXPECT_EQ(value(POSITION_MODE), 2);
    EXPECT_EQ(value(N_SRC), 3);
    EXPECT_EQ(value(STAB_MODE), 2);
    EXPECT_EQ(value(GROUND_CHOICE), 3);
    EXPECT_FLOAT_EQ(value(kTerms[6][3]), 1.25f);
    EXPECT_FLOAT_EQ(value(COMMON_TOL), 1.5f);
    double lat = 0;
    ui::get_value(p, S_LAT, lat);
    EXPECT_DOUBLE_EQ(lat, 51.501234);
    EXPECT_FLOAT_EQ(t.src_pwl[6][17], 77.125f);
    EXPECT_FLOAT_EQ(t.src_dir[3][19][18], -4.5f);
    EXPECT_FLOAT_EQ(t.rec_h[19], 12.34568f);  // six digits of the mantissa
    EXPECT_DOUBLE_EQ(t.rec_lat[19], -33.123456);
    EXPECT_DOUBLE_EQ(t.rec_long[19], 151.654321);
    // The run after opening converted every entry from its latitude and longitude as before
    // (receiver 20 was moved to Sydney after the run that converted it).
    for (int i = 0; i < 19; ++i) {
        EXPECT_NEAR(t.src_x[i], before.src_x[i], 1e-3) << i;
        EXPECT_NEAR(t.rec_y[i], before.rec_y[i], 1e-3) << i;
    }

    // A latitude beyond 90, a count of 21, a switch of 2, a ring value the ring lacks, a table
    // row short of a value: the section is refused whole and nothing changes.
    commit(kTerms[6][3], 0);
    struct Bad {
        std::size_t line;
        std::string text;
    } bad[] = {{116, "95.000000"}, {36, "21"}, {48, "2"}, {4, "4"}, {1, "3"}, {111, "0"}, {140, "1\t2\t3"},
               {199, "-91.0\t0.0"}, {60, "nan"}};
    for (const Bad &b : bad) {
        std::vector<std::string> edited = saved;
        edited[b.line] = b.text;
        std::string text;
        for (const std::string &l : edited)
            text += l + "\n";
        write("bad.qex", text);
        drv.messages.clear();
        drv.file_answers.push_back({ui::FILE_EXISTING, path("bad.qex")});
        EXPECT_EQ(fileopen(0), OPEN_REJECTED) << b.line;
        p = calculator_panel;
        EXPECT_EQ(drv.messages.size(), 1u) << b.line;
        EXPECT_FLOAT_EQ(value(kTerms[6][3]), 0.0f) << b.line;
    }
}

// Written with 4 sources and 2 receivers; read back with the same counts (rounded to the
// table's decimals), refused with other counts.
TEST_F(ConcawePanel, TextTableRoundTripAndCounts) {
    MultiSourceTables &t = multi_source_tables;
    commit(N_SRC, 4);
    commit(N_REC, 2);
    t.src_x[3] = -12.345f;
    t.src_pwl[2][3] = 91.26f;
    t.src_dir[6][3][1] = 2.04f;
    t.rec_h[1] = 3.456f;
    t.rec_lat[1] = 51.4999991;
    drv.file_answers.push_back({ui::FILE_NEW, path("t81.txt")});
    save_to_text(1);
    std::vector<std::string> l = lines("t81.txt");
    // 6 titles, 4 + 2 + 4 + 2 + 4 rows, 4 "Source No." lines with 2 rows each
    ASSERT_EQ(l.size(), 6u + 16u + 12u);
    EXPECT_EQ(l[0], "Source Location X-Y-Z-H");
    EXPECT_EQ(l[4], "   -12.35\t     0.00\t     0.00\t     0.00");
    EXPECT_EQ(l[5], "Receiver Location X-Y-Z-H");
    EXPECT_EQ(l[7], "    20.00\t     0.00\t     0.00\t     3.46");
    EXPECT_EQ(l[8], "Source Location GPD (DD) lat-long");
    EXPECT_EQ(l[13], "Receiver Location (DD) lat-long");
    EXPECT_EQ(l[15], "51.499999\t-0.129700");
    EXPECT_EQ(l[16], "Source Power 63-125-250-500-1000-2000-4000");
    EXPECT_EQ(l[20], "-100.0\t-100.0\t 91.3\t-100.0\t-100.0\t-100.0\t-100.0");
    EXPECT_EQ(l[21], "Source Directivity ([sou No,1 rec No. 1-20, then sou No. 2, ...) 63-125-250-500-1000-2000-4000");
    EXPECT_EQ(l[22], "Source No. 1");
    EXPECT_EQ(l[31], "Source No. 4");
    EXPECT_EQ(l[33], "  0.0\t  0.0\t  0.0\t  0.0\t  0.0\t  0.0\t  2.0");

    // Read back: the values rounded as written; entries beyond the counts untouched.
    t.src_x[3] = 0;
    t.src_x[4] = 5;
    t.src_pwl[2][3] = 0;
    drv.file_answers.push_back({ui::FILE_EXISTING, path("t81.txt")});
    input_from_text(1);
    EXPECT_TRUE(drv.messages.empty()) << drv.messages.front().text;
    EXPECT_FLOAT_EQ(t.src_x[3], -12.35f);
    EXPECT_FLOAT_EQ(t.src_x[4], 5.0f);
    EXPECT_FLOAT_EQ(t.src_pwl[2][3], 91.3f);
    EXPECT_FLOAT_EQ(t.src_dir[6][3][1], 2.0f);
    EXPECT_FLOAT_EQ(t.rec_h[1], 3.46f);
    EXPECT_DOUBLE_EQ(t.rec_lat[1], 51.499999);

    // Other counts on the panel: refused with the counts message, nothing read.
    for (auto [ns, nr] : {std::pair{3, 2}, {5, 2}, {4, 1}, {4, 3}}) {
        commit(N_SRC, ns);
        commit(N_REC, nr);
        commit(SRC_SELECT, 1);
        t.src_x[0] = 7;
        drv.messages.clear();
        drv.file_answers.push_back({ui::FILE_EXISTING, path("t81.txt")});
        input_from_text(1);
        expect_message("File Warning", "The table holds other numbers of sources or receivers than the panel: set "
                                       "the counts first");
        EXPECT_FLOAT_EQ(t.src_x[0], 7.0f) << ns << " " << nr;
    }
    // A changed title or a row that is no number: the table's own message.
    commit(N_SRC, 4);
    commit(N_REC, 2);
    std::string text = read_file(dir / "t81.txt");
    for (auto [from, to] : {std::pair<std::string, std::string>{"Source Power", "Source power"}, {"91.3", "9x.3"}}) {
        std::string edited = text;
        edited.replace(edited.find(from), from.size(), to);
        write("bad.txt", edited);
        drv.messages.clear();
        drv.file_answers.push_back({ui::FILE_EXISTING, path("bad.txt")});
        input_from_text(1);
        expect_message("File Warning", "The table could not be read");
    }
}
