// Calculator 83 through its panels: the reflection term without its program (a failing
// stand-in in its place), the project-file section, the text table and the report.
#include "app/propagation/iso9613.h"
#include "app/propagation/iso9613_ids.h"
#include "app/shell/catalogue.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "tests/shell/shell_fixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace iso_ids;
namespace fs = std::filesystem;

namespace {

class Iso9613Panel : public ShellTest {
  protected:
    int p = 0;
    void SetUp() override {
        ShellTest::SetUp();
        iso9613_reset();
        multi_source_tables = multi_source_start();
        fs::create_directories(dir / "functions");
        use_program(fs::path(QEX_FUNCTIONS_DIR) / "facadeloss");
        start();
    }
    void use_program(const fs::path &program) {
        fs::remove(dir / "functions" / "facadeloss");
        fs::copy_file(program, dir / "functions" / "facadeloss");
    }
    void open83() {
        ui::user_menu(menu_bar, part_row(8)->menu_item);
        if (cur_calculator != 83)
            ui::user_click(part_panel, catalogue_row(83)->tab);
        ASSERT_EQ(cur_calculator, 83);
        p = calculator_panel;
        ASSERT_EQ(ui::panel_resource(p), 8);
    }
    float value(int panel, int control) {
        float v = 0;
        ui::get_value(panel, control, v);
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
    std::string status_line(int i) {
        std::string s;
        ui::get_item_label(sub_panel_2, STATUS, i, s);
        return s;
    }
};

}  // namespace

// The panels' default wall in y = 30 (corners (-50, 30, 0), (50, 30, 0), (50, 30, 10)), alpha
// 0.2, D 0; source (-20, 0, 1), receiver (20, 0, 1.5). The image source (-20, 60, 1) sees the
// receiver through (0, 30, 1.25); a = b = sqrt(20^2 + 30^2 + 0.25^2) = 36.056 m,
// d = sqrt(40^2 + 0.5^2) = 40.003 m: Arefl = -10 lg(1 + 0.8 (40.003 / 72.113)^2) = -0.96 dB in
// every band (the wall is large enough from 63 Hz on). The term is the reflection program's own
// code run inside the calculator: a stand-in program that only fails changes nothing.
TEST_F(Iso9613Panel, ReflectionTermNeedsNoProgram) {
    use_program(FAKE_FACADELOSS);
    write("fake_facadeloss.exit", "3");
    open83();
    iso9613_cal();
    EXPECT_TRUE(drv.messages.empty()) << drv.messages.front().title << ": " << drv.messages.front().text;
    for (int c : kArefl)
        EXPECT_NEAR(value(p, c), -0.96f, 0.005f) << c;
    EXPECT_NEAR(value(sub_panel_2, OUT1_X), 0.0f, 0.001f);
    EXPECT_NEAR(value(sub_panel_2, OUT1_Y), 30.0f, 0.001f);
    EXPECT_NEAR(value(sub_panel_2, OUT1_Z), 1.25f, 0.001f);
    EXPECT_NEAR(value(sub_panel_2, OUT2_X), 36.056f, 0.001f);
    EXPECT_EQ(status_line(0), "#1: No error");
    EXPECT_EQ(status_line(3), "#4: No error");
    EXPECT_FALSE(fs::exists(dir / "fake_facadeloss.seen"));
    EXPECT_FALSE(fs::exists(dir / "facadeloss.inp"));
}

TEST_F(Iso9613Panel, SectionKeepsAllTwentyEntries) {
    open83();
    ui::set_value(p, N_SRC, 3);
    ui::set_value(p, N_REC, 2);
    iso9613_cal();
    // Source 3 selected: the list of a reopened file must offer it.
    ui::user_commit_value(p, SRC_LIST, 3);
    multi_source_tables.src_x[19] = 123.5f;
    multi_source_tables.src_dir[7][19][19] = -4.25f;
    multi_source_tables.rec_lat[19] = 51.123456;
    rec_c0[19] = 2.5f;
    ui::set_value(sub_panel_2, H_B, 20.0f);
    ui::set_value(sub_panel_1, kM3[2][0], 60.0f);
    ui::set_value(sub_panel_1, kM3[2][7], 40.0f);
    iso9613_cal();
    drv.file_answers.push_back({ui::FILE_NEW, path("p83.qex")});
    ui::user_menu(menu_bar, 55);
    std::vector<std::string> saved = lines("p83.qex");
    // Header, 711 section lines, then the trailer.
    ASSERT_GT(saved.size(), 712u);
    EXPECT_EQ(saved[70], "3");
    EXPECT_EQ(saved[71], "2");
    EXPECT_EQ(saved[230], "1.235000e+02\t0.000000e+00\t0.000000e+00\t0.000000e+00");
    EXPECT_EQ(saved[290].substr(0, 10), "51.123456\t");
    EXPECT_EQ(saved[710].substr(saved[710].size() - 13), "-4.250000e+00");
    EXPECT_EQ(std::count(saved[711].begin(), saved[711].end(), '\t'), 20);
    EXPECT_EQ(saved[711].substr(saved[711].size() - 13), "2.500000e+00\t");

    multi_source_tables.src_x[19] = 0;
    multi_source_tables.src_dir[7][19][19] = 0;
    rec_c0[19] = 1.5f;
    ui::set_value(sub_panel_2, H_B, 0.0f);
    drv.messages.clear();
    drv.file_answers.push_back({ui::FILE_EXISTING, path("p83.qex")});
    EXPECT_EQ(fileopen(0), OPEN_DONE);
    EXPECT_TRUE(drv.messages.empty()) << drv.messages.front().title << ": " << drv.messages.front().text;
    EXPECT_EQ(multi_source_tables.src_x[19], 123.5f);
    EXPECT_EQ(multi_source_tables.src_dir[7][19][19], -4.25f);
    EXPECT_EQ(multi_source_tables.rec_lat[19], 51.123456);
    EXPECT_EQ(rec_c0[19], 2.5f);
    EXPECT_EQ(value(calculator_panel, N_SRC), 3.0f);
    EXPECT_EQ(value(calculator_panel, SRC_LIST), 3.0f);
    EXPECT_EQ(value(sub_panel_2, H_B), 20.0f);
    EXPECT_EQ(value(sub_panel_1, kM3[2][7]), 40.0f);

    // A count beyond 20, a switch of 2, a latitude beyond 90, a short table or a C0 line of 19
    // values: the whole section is refused and nothing changes.
    auto with = [&](std::size_t line, const std::string &text) {
        std::vector<std::string> edited = saved;
        edited[line] = text;
        std::string all;
        for (const std::string &l : edited)
            all += l + "\n";
        return all;
    };
    std::string c0_short = saved[711].substr(0, saved[711].rfind('\t', saved[711].size() - 2) + 1);
    for (const std::string &bad : {with(70, "21"), with(82, "2"), with(203, "91.000000"),
                                   with(250, "1.0\t2.0\t3.0"), with(711, c0_short), with(300, "nan\t1\t1\t1\t1\t1\t1\t1")}) {
        write("bad.qex", bad);
        drv.messages.clear();
        drv.file_answers.push_back({ui::FILE_EXISTING, path("bad.qex")});
        EXPECT_EQ(fileopen(0), OPEN_REJECTED);
        EXPECT_EQ(drv.messages.size(), 1u);
        // The calculator keeps what the good file gave it, its tables too: nothing of this one.
        EXPECT_EQ(value(sub_panel_2, H_B), 20.0f);
        EXPECT_EQ(multi_source_tables.src_x[19], 123.5f);
    }
}

TEST_F(Iso9613Panel, TextTableOfFourSourcesAndTwoReceivers) {
    open83();
    ui::set_value(p, N_SRC, 4);
    ui::set_value(p, N_REC, 2);
    MultiSourceTables &t = multi_source_tables;
    t.src_x[3] = -12.345f;
    t.rec_h[1] = 2.5f;
    t.src_pwl[2][3] = 88.26f;
    t.src_dir[0][3][1] = 1.5f;
    t.src_lat[3] = 51.4999995;
    rec_c0[1] = 2.0f;
    drv.file_answers.push_back({ui::FILE_NEW, path("t83.txt")});
    save_to_text(1);
    std::vector<std::string> f = lines("t83.txt");
    ASSERT_EQ(f.size(), 1u + 4 + 1 + 2 + 1 + 4 + 1 + 2 + 1 + 4 + 1 + 4 * 3 + 1 + 1);
    EXPECT_EQ(f[0], "Source Location X-Y-Z-H");
    EXPECT_EQ(f[4], "   -12.35\t     0.00\t     0.00\t     0.00");
    EXPECT_EQ(f[7], "    20.00\t     0.00\t     0.00\t     2.50");
    EXPECT_EQ(f[12], "51.500000\t-0.130000");
    EXPECT_EQ(f[21], "Source Directivity ([sou No,1 rec No. 1-20, then sou No. 2, ...) 63-125-250-500-1000-2000-4000-8000");
    EXPECT_EQ(f[31], "Source No. 4");
    EXPECT_EQ(f[33], "  1.5\t  0.0\t  0.0\t  0.0\t  0.0\t  0.0\t  0.0\t  0.0");
    EXPECT_EQ(f[34], "Amet for Receiver No. 1-20 ");
    EXPECT_EQ(f[35], "  1.5\t  2.0\t");

    t.src_x[3] = 0;
    t.src_pwl[2][3] = 0;
    rec_c0[1] = 1.5f;
    t.src_x[10] = 77;  // beyond the counts: neither written nor read
    drv.file_answers.push_back({ui::FILE_EXISTING, path("t83.txt")});
    input_from_text(1);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(t.src_x[3], -12.35f);
    EXPECT_FLOAT_EQ(t.src_pwl[2][3], 88.3f);
    EXPECT_FLOAT_EQ(t.src_dir[0][3][1], 1.5f);
    EXPECT_EQ(rec_c0[1], 2.0f);
    EXPECT_EQ(t.src_x[10], 77.0f);

    // Other counts on the panel: the table is refused with the reason and nothing changes.
    ui::set_value(p, N_REC, 3);
    t.src_x[3] = 5;
    drv.file_answers.push_back({ui::FILE_EXISTING, path("t83.txt")});
    input_from_text(1);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_EQ(drv.messages[0].text,
              "The table holds other numbers of sources or receivers than the panel: set the counts first");
    EXPECT_EQ(t.src_x[3], 5.0f);
    // A changed title is no table of this calculator.
    drv.messages.clear();
    ui::set_value(p, N_REC, 2);
    std::string text = read_file(dir / "t83.txt");
    text.replace(0, 6, "Sorce ");
    write("bad.txt", text);
    drv.file_answers.push_back({ui::FILE_EXISTING, path("bad.txt")});
    input_from_text(1);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_EQ(t.src_x[3], 5.0f);
}

// Sources 1 to 3 in use, only source 2 included; every term off but Adiv and Cmet, so each band
// is 100 + 10 lg(rho c / 400) - 10 lg 4 pi - 20 lg d (worked by hand into the golden file).
TEST_F(Iso9613Panel, ReportOfTheIncludedSources) {
    open83();
    for (int i = 0; i < 10; ++i)
        ui::set_value(p, kSwitch[i], i == T_ADIV || i == T_CMET ? 1 : 0);
    ui::set_value(p, N_SRC, 3);
    ui::set_value(p, N_REC, 2);
    MultiSourceTables &t = multi_source_tables;
    for (int s = 0; s < 3; ++s) {
        t.src_x[s] = -20;
        t.src_y[s] = 0;
        t.src_z[s] = 1;
        t.src_h[s] = 0;
        for (int b = 0; b < 8; ++b)
            t.src_pwl[b][s] = 100;
    }
    t.rec_x[0] = 20, t.rec_y[0] = 0, t.rec_z[0] = 1, t.rec_h[0] = 0;
    t.rec_x[1] = -20, t.rec_y[1] = 30, t.rec_z[1] = 1, t.rec_h[1] = 0;
    ui::set_value(p, kSrcOn[0], 0);
    ui::set_value(p, kSrcOn[1], 1);
    ui::set_value(p, kSrcTol[1], 2.0f);
    ui::set_value(p, COMMON_TOL, 3.0f);
    ui::set_value(p, R_Z, 1.0f);
    iso9613_cal();
    drv.messages.clear();
    drv.file_answers.push_back({ui::FILE_NEW, path("report.txt")});
    ui::user_click(p, REPORT);
    EXPECT_TRUE(drv.messages.empty()) << drv.messages.front().text;
    ASSERT_EQ(drv.file_requests.size(), 1u);
    EXPECT_EQ(drv.file_requests[0].default_name, "myname.txt");
    EXPECT_EQ(drv.file_requests[0].title, "Select File to Save");
    EXPECT_EQ(read_file(dir / "report.txt"), read_file(fs::path(ISO9613_TEST_DATA) / "iso9613_report.golden"));

    // A folder that does not exist: the reason, and no file.
    drv.file_answers.push_back({ui::FILE_NEW, path("nowhere/report.txt")});
    ui::user_click(p, REPORT);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Error");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    // No source included: nothing to report.
    drv.messages.clear();
    ui::set_value(p, kSrcOn[1], 0);
    iso9613_cal();
    int dimmed = 0;
    ui::get_attr(p, TOTAL_A, ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 1);
    ui::user_click(p, REPORT);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "No source is included: the report was not written");
}
