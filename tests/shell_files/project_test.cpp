// Project files: save, open, header and trailer, recent files, rejected files.
#include "files_fixture.h"

#include "app/shell/launch.h"

#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

namespace {

const char *const kEnd = "end <<<thickness,lossfactor,density,young,poission,panelarea >>>\n";

// A calculator-13 section of 41 lines: gas, liquid, solid, counts, two groups, page.
std::string section13(int count_a = 3, int count_b = 0) {
    std::ostringstream s;
    const char *reals[14] = {"1.300000e+00", "1.234560e+02", "2.500000e+01", "4.400000e-02",
                             "2.000000e+00", "9.980000e+02", "1.900000e+02", "1.000000e-01",
                             "2.000000e-03", "1.000000e+00", "2.000000e+00", "7.000000e+01",
                             "2.700000e+03", "3.300000e-01"};
    for (const char *r : reals)
        s << r << "\n";
    s << count_a << "\n" << count_b << "\n";
    for (int i = 0; i < 20; ++i)
        s << (40 + i) << ".000000\n";
    s << "9.000000e+01\n6.000000e+01\n5.000000e+02\n2.000000e+01\n1\n";
    return s.str();
}

// The twelve trailer lines: gamma, molar mass, humidity, temperature, c, rho, angle
// steps, frequencies per band, pressure, Sutherland constant, T0, reference viscosity.
std::string trailer(const char *line12 = "1.827000e-05") {
    return std::string("1.300000e+00\n2.800000e-02\n5.000000e+01\n3.000000e+01\n3.490000e+02\n1."
                       "170000e+00\n") +
           "80\n4\n1.000000e+05\n1.200000e+02\n2.931500e+02\n" + line12 + "\n";
}

std::string project(const std::string &header, const std::string &section,
                    const std::string &trail = trailer()) {
    return header + "\n" + section + trail + kEnd + "last amended date 1/2/2023\n";
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

} // namespace

class ProjectTest : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        start();
    }
    void write(const std::string &name, const std::string &text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    OpenResult open_file(const std::string &p) {
        drv.file_answers.push_back({ui::FILE_EXISTING, p});
        return fileopen(0);
    }
    void save_as(const std::string &p) {
        drv.file_answers.push_back({ui::FILE_NEW, p});
        ui::user_menu(menu_bar, 55);
    }
    void open_13() {
        ui::user_menu(menu_bar, 22);    // part 1
        ui::user_click(part_panel, 10); // Fundamentals
        ASSERT_EQ(cur_calculator, 13);
    }
    std::vector<std::string> recent_menu_texts() {
        std::vector<std::string> out;
        for (auto &menu : *ui::menu_tree(menu_bar))
            if (menu.id == 2)
                for (auto &it : menu.items)
                    for (int i = 0; i < 4; ++i)
                        if (it.id == recent_items[i])
                            out.push_back(it.text);
        return out;
    }
};

TEST_F(ProjectTest, SaveWritesHeaderPanelValuesTrailerEndAndDateAndOpenRestoresThem) {
    open_13();
    int p = calculator_panel, page = sub_panel_1;
    ui::set_value(p, 80, 1.3f);
    ui::set_value(p, 79, 123.456f);
    ui::set_value(p, 12, 3);
    ui::set_value(p, 11, 0);
    const int group_a[10] = {64, 65, 66, 67, 68, 69, 70, 71, 75, 76};
    for (int i = 0; i < 10; ++i)
        ui::set_value(p, group_a[i], 40.0f + i);
    ui::set_value(page, 10, 90.0f);
    ui::set_value(page, 25, 1);
    ui::set_value(constants_panel, 12, 30.0f);
    ui::set_value(constants_panel, 14, 80);
    // Nothing was run since the values were typed: Save writes what the panel shows.
    save_as(path("p13.qex"));
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Please enter a new file name directly instead of 'selecting "
                                    "an existing name and changing it'");
    ASSERT_EQ(drv.file_requests.size(), 1u);
    EXPECT_EQ(drv.file_requests[0].default_name, "my_name.qex");
    EXPECT_EQ(drv.file_requests[0].filter, "*.qex");
    EXPECT_EQ(drv.file_requests[0].title, "Select File");
    EXPECT_TRUE(drv.file_requests[0].save);
    EXPECT_EQ(file_path, path("p13.qex"));
    EXPECT_EQ(window_title, calculator_title + path("p13.qex"));
    EXPECT_EQ(dimmed(main_panel, 5), 1);

    auto l = lines_of(read_file(dir / "p13.qex"));
    // header, section, trailer, end and date lines, then the block of the inputs no section
    // holds: its first line and 21 inputs
    ASSERT_EQ(l.size(), 1u + 41u + 12u + 2u + 1u + 21u);
    // Field 1 is the number of user materials (the list read when calculator 1 opened).
    EXPECT_EQ(l[0], std::to_string(material_count) + "\t13\t1\t1\t6700\t1");
    EXPECT_EQ(l[1], "1.300000e+00");
    EXPECT_EQ(l[2], "1.234560e+02");
    EXPECT_EQ(l[15], "3");
    EXPECT_EQ(l[16], "0");
    EXPECT_EQ(l[17], "40.000000");
    EXPECT_EQ(l[26], "49.000000");
    EXPECT_EQ(l[37], "9.000000e+01");
    EXPECT_EQ(l[41], "1");
    EXPECT_EQ(l[45], "3.000000e+01"); // trailer line 4, temperature
    EXPECT_EQ(l[48], "80");           // trailer line 7, angle steps
    EXPECT_EQ(l[54], "end <<<thickness,lossfactor,density,young,poission,panelarea >>>");
    EXPECT_EQ(l[55], "last amended date 5/3/2024");
    EXPECT_EQ(l[56], "extra <<<");
    EXPECT_EQ(l[57], "14\t48\t1.0024"); // RMS pressure, as the panel shows it
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
              4); // no temporary left

    // Change everything, then open the file again.
    ui::set_value(p, 80, 2.0f);
    ui::set_value(p, 79, 1.0f);
    ui::set_value(p, 12, 9);
    ui::set_value(constants_panel, 12, 5.0f);
    ASSERT_EQ(open_file(path("p13.qex")), OPEN_DONE);
    p = calculator_panel;
    EXPECT_FLOAT_EQ(value(p, 80), 1.3f);
    EXPECT_FLOAT_EQ(value(p, 79), 123.456f);
    EXPECT_EQ(value(p, 12), 3);
    EXPECT_EQ(value(p, 66), 42);
    EXPECT_EQ(dimmed(p, 66), 0); // third entry of group A
    EXPECT_EQ(dimmed(p, 67), 1);
    EXPECT_EQ(dimmed(p, 54), 1); // group B is empty
    EXPECT_FLOAT_EQ(value(sub_panel_1, 10), 90.0f);
    EXPECT_EQ(value(sub_panel_1, 25), 1);
    EXPECT_FLOAT_EQ(value(constants_panel, 12), 30.0f);
    EXPECT_FLOAT_EQ(ambient.temp_c, 30.0f);
    EXPECT_EQ(ambient.n_angle_steps, 80);
    EXPECT_EQ(file_path, path("p13.qex"));
    EXPECT_EQ(window_title, calculator_title + path("p13.qex"));
    EXPECT_EQ(dimmed(main_panel, 5), 1);
    EXPECT_EQ(file_calculator, 13);
    EXPECT_EQ(file_version, 6700);
    EXPECT_EQ(drv.messages.size(), 1u); // no version warning
    EXPECT_EQ(recent_files[0], path("p13.qex"));
}

TEST_F(ProjectTest, TrailerFieldsGoToTheConstantsPanelAndTheAmbientRecord) {
    write("t.qex", project("2\t13\t1\t1\t6700\t-1", section13()));
    ASSERT_EQ(open_file(path("t.qex")), OPEN_DONE);
    struct Field {
        int control;
        float expected;
    } fields[] = {{10, 1.3f},   {17, 0.028f}, {11, 50.0f},  {12, 30.0f},
                  {16, 349.0f}, {15, 1.17f},  {14, 80.0f},  {13, 4.0f},
                  {9, 1e5f},    {6, 120.0f},  {7, 293.15f}, {8, 1.827e-5f}};
    for (const Field &f : fields)
        EXPECT_FLOAT_EQ(value(constants_panel, f.control), f.expected) << f.control;
    EXPECT_FLOAT_EQ(ambient.gamma_air, 1.3f);
    EXPECT_FLOAT_EQ(ambient.molar_mass, 0.028f);
    EXPECT_FLOAT_EQ(ambient.rel_humidity, 50.0f);
    EXPECT_FLOAT_EQ(ambient.c_air, 349.0f);
    EXPECT_FLOAT_EQ(ambient.rho_air, 1.17f);
    EXPECT_EQ(ambient.n_freq_per_band, 4);
    EXPECT_EQ(material_count, 2);
    EXPECT_EQ(display_mode, -1);
    EXPECT_FLOAT_EQ(value(calculator_panel, 79), 123.456f);
    EXPECT_FLOAT_EQ(value(calculator_panel, 17), 0.33f);
    EXPECT_EQ(value(constants_panel, 30), 0);  // no gas of the list: user-defined
}

// Saving and opening change the project name and nothing else of the window: the
// Ambient button and Tools, Ambient conditions still open the constants panel.
TEST_F(ProjectTest, AmbientStaysAtHandAfterSaveAndOpen) {
    open_13();
    auto constants_shown_by = [&](const std::function<void()> &ask) {
        ui::hide_panel(constants_panel);
        ask();
        int v = 0;
        ui::get_panel_attr(constants_panel, ui::PanelAttr::Visible, v);
        return v == 1;
    };
    auto button = [] { ui::user_click(main_panel, 11); };
    auto menu = [] { ui::user_menu(menu_bar, 45); };
    save_as(path("amb.qex"));
    EXPECT_EQ(dimmed(main_panel, 11), 0);
    EXPECT_TRUE(constants_shown_by(button));
    EXPECT_TRUE(constants_shown_by(menu));
    ASSERT_EQ(open_file(path("amb.qex")), OPEN_DONE);
    EXPECT_EQ(dimmed(main_panel, 11), 0);
    EXPECT_TRUE(constants_shown_by(button));
    EXPECT_TRUE(constants_shown_by(menu));
}

// The gas list names the gas of the file's values.
TEST_F(ProjectTest, GasListFollowsTheTrailer) {
    std::string helium = "1.660000e+00\n4.000000e-03\n2.500000e+01\n2.000000e+01\n1.005000e+03\n1."
                         "660000e-01\n100\n5\n1.013250e+05\n7.940000e+01\n2.931500e+02\n1.960000e-05\n";
    write("he.qex", project("0\t13\t1\t1\t6700\t1", section13(), helium));
    ASSERT_EQ(open_file(path("he.qex")), OPEN_DONE);
    EXPECT_EQ(value(constants_panel, 30), 19);
    int mode = 1;
    ui::get_attr(constants_panel, 17, ui::Attr::CtrlMode, mode);
    EXPECT_EQ(mode, 0);
}

TEST_F(ProjectTest, OldVersionWarnsAndIsReadOn) {
    write("old.qex", project("0\t13\t1\t1\t6300\t1", section13()));
    ASSERT_EQ(open_file(path("old.qex")), OPEN_DONE);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    EXPECT_EQ(drv.messages[0].text,
              "This is an old version project file that might not be compatible with the "
              "current version - proceed with care!");
    EXPECT_FLOAT_EQ(value(calculator_panel, 80), 1.3f);
}

// The smallest section calculator 96 takes: one subsystem, one junction of one group;
// junction lines before version 6300 hold five values.
std::string sea_section(const std::string &version) {
    std::string s = "1.206\n342.9\n1000\n1\n1\n1\n";
    for (int k = 0; k < 38; ++k)
        s += "1\n";
    for (int k = 0; k < 9; ++k)
        s += "0.1\t0.1\t0.1\t0.1\n";
    s += std::stoi(version) < 6300 ? "1\n1\t1\t1\t1\t0\n" : "1\n1\t1\t1\t1\t0\t0\t0.01\n";
    return s + "1\t1\t0\t0\t0\t1\t0\t0\t0\t0\t0\n1000\n0.23\n1\n0\n1\n1\n";
}

TEST_F(ProjectTest, SeaFilesBefore6300HaveTheirReferenceViscosityScaled) {
    // From 6300 on the value is taken as it stands: 1.827e5 Pa s is then no viscosity of
    // a gas, and the file is refused.
    struct Case {
        const char *version, *line12;
        OpenResult result;
        float expected;
    } cases[] = {{"6200", "1.827000e+05", OPEN_DONE, 1.827e-5f},
                 {"6299", "1.827000e+05", OPEN_DONE, 1.827e-5f},
                 {"6300", "1.827000e-05", OPEN_DONE, 1.827e-5f},
                 {"6700", "1.827000e-05", OPEN_DONE, 1.827e-5f},
                 {"6300", "1.827000e+05", OPEN_REJECTED, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        drv.messages.clear();
        write("sea.qex", project(std::string("0\t96\t1\t9\t") + c.version + "\t1", sea_section(c.version),
                                 trailer(c.line12)));
        ASSERT_EQ(open_file(path("sea.qex")), c.result);
        if (c.result == OPEN_REJECTED) {
            ASSERT_FALSE(drv.messages.empty());
            EXPECT_EQ(drv.messages.back().title, "File Warning");
            continue;
        }
        EXPECT_EQ(cur_calculator, 96);
        EXPECT_NEAR(value(constants_panel, 8), c.expected, c.expected * 1e-6);
    }
}

TEST_F(ProjectTest, CalculatorsWithoutASectionSaveAndReopen) {
    for (int tab : {3, 2}) { // calculators 84 and 85
        ui::user_menu(menu_bar, 24);
        ui::user_click(part_panel, tab);
        int calculator = cur_calculator;
        save_as(path("plain.qex"));
        auto l = lines_of(read_file(dir / "plain.qex"));
        ASSERT_EQ(l.size(), 15u);
        EXPECT_EQ(l[0], std::to_string(material_count) + "\t" + std::to_string(calculator) + "\t1\t8\t6700\t1");
        ui::user_menu(menu_bar, 22); // elsewhere, then back through the file
        EXPECT_EQ(open_file(path("plain.qex")), OPEN_DONE) << calculator;
        EXPECT_EQ(cur_calculator, calculator);
        EXPECT_EQ(cur_part, 8);
        EXPECT_EQ(file_path, path("plain.qex"));
    }
}

TEST_F(ProjectTest, BadFilesAreRejectedBeforeTheOpenCalculatorIsTouched) {
    open_13();
    ui::set_value(calculator_panel, 80, 2.5f);
    int panel = calculator_panel;
    std::string good = project("0\t13\t1\t1\t6700\t1", section13());
    struct Case {
        const char *what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not a header", "hello\n" + section13() + trailer() + kEnd},
        {"part 10", project("0\t13\t1\t10\t6700\t1", section13())},
        {"calculator in another part", project("0\t13\t1\t2\t6700\t1", section13())},
        {"calculator not in the catalogue", project("0\t99\t1\t1\t6700\t1", section13())},
        {"calculator 22 in part 2", project("0\t22\t1\t2\t6700\t1", "")},
        {"partition method 6", project("0\t1\t6\t4\t6700\t1", "")},
        {"partition method 0", project("0\t1\t0\t4\t6700\t1", "")},
        {"double wall method 4", project("0\t2\t4\t4\t6700\t1", "")},
        {"truncated in the trailer", good.substr(0, good.find("80\n"))},
        {"no end line", good.substr(0, good.find("end <<<"))},
        {"trailer not a number",
         project("0\t13\t1\t1\t6700\t1", section13(), "x\n" + trailer().substr(13))},
        {"trailer count zero", project("0\t13\t1\t1\t6700\t1", section13(),
                                       [] {
                                           std::string t = trailer();
                                           return t.replace(t.find("80\n"), 3, "0\n");
                                       }())},
        {"trailer not finite",
         project("0\t13\t1\t1\t6700\t1", section13(), "nan\n" + trailer().substr(13))},
        // Values the constants panel refuses would put infinities on the panels.
        {"sound speed 0", project("0\t13\t1\t1\t6700\t1", section13(),
                                  [] {
                                      std::string t = trailer();
                                      return t.replace(t.find("3.490000e+02"), 12, "0.000000e+00");
                                  }())},
        {"density -5", project("0\t13\t1\t1\t6700\t1", section13(),
                               [] {
                                   std::string t = trailer();
                                   return t.replace(t.find("1.170000e+00"), 12, "-5.000000e+00");
                               }())},
    };
    const std::string recent_before = recent_files[0];
    for (const Case &c : cases) {
        write("bad.qex", c.text);
        drv.messages.clear();
        EXPECT_EQ(open_file(path("bad.qex")), OPEN_REJECTED) << c.what;
        ASSERT_EQ(drv.messages.size(), 1u) << c.what;
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        EXPECT_NE(drv.messages[0].text.find(path("bad.qex")), std::string::npos) << c.what;
        EXPECT_EQ(cur_calculator, 13) << c.what;
        EXPECT_EQ(cur_part, 1);
        EXPECT_EQ(calculator_panel, panel) << c.what;
        EXPECT_FLOAT_EQ(value(calculator_panel, 80), 2.5f);
        EXPECT_EQ(file_path, "Untitled New");
        EXPECT_EQ(opened_from_file, 0);
        EXPECT_FLOAT_EQ(value(constants_panel, 16), 342.9f) << c.what;
        EXPECT_FLOAT_EQ(value(constants_panel, 15), 1.206f) << c.what;
        EXPECT_FLOAT_EQ(ambient.c_air, 342.9f) << c.what;
        EXPECT_EQ(recent_files[0], recent_before) << c.what;  // a refused file is no recent file
    }
    drv.messages.clear();
    EXPECT_EQ(open_file(path("missing.qex")), OPEN_REJECTED);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_NE(drv.messages[0].text.find("missing.qex"), std::string::npos);
    EXPECT_EQ(calculator_panel, panel);
    EXPECT_EQ(recent_files[0], recent_before);
}

// A file that cannot be read whole changes nothing: the calculator, its values, the
// ambient conditions and the project name stay as they were, and one message names the
// file and its first line that could not be read.
TEST_F(ProjectTest, DamagedSectionIsRefusedWholeAndTheOpenCalculatorStaysAsItWas) {
    write("good.qex", project("0\t13\t1\t1\t6700\t1", section13()));
    ASSERT_EQ(open_file(path("good.qex")), OPEN_DONE);
    ui::set_value(calculator_panel, 80, 1.25f); // typed after the open, not saved
    std::string s = section13();
    std::string cut = s.substr(0, s.find("40.000000"));           // stops after the counts
    std::string word = s.replace(s.find("45.000000"), 9, "many"); // a group entry is not a number
    struct Case {
        std::string section;
        std::string says;
    } cases[] = {{cut, "Line 18 (\"1.300000e+00\") of the file could not be read"},
                 {word, "Line 23 (\"many\") of the file could not be read"}};
    for (const Case &c : cases) {
        write("short.qex", project("0\t13\t1\t1\t6700\t1", c.section));
        drv.messages.clear();
        EXPECT_EQ(open_file(path("short.qex")), OPEN_REJECTED);
        EXPECT_EQ(cur_calculator, 13);
        ASSERT_EQ(drv.messages.size(), 1u);
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        EXPECT_EQ(drv.messages[0].text,
                  c.says + "; the calculator keeps its values: " + path("short.qex"));
        EXPECT_EQ(file_path, path("good.qex"));
        EXPECT_EQ(dimmed(main_panel, 5), 1);
        EXPECT_FLOAT_EQ(value(calculator_panel, 80), 1.25f);
        EXPECT_FLOAT_EQ(value(calculator_panel, 79), 123.456f); // the good file's, not the bad one's
        EXPECT_FLOAT_EQ(value(constants_panel, 12), 30.0f);     // the good file's trailer
    }
}

TEST_F(ProjectTest, CountsFromAFileAreBoundedToTheTenEntriesOfAGroup) {
    write("big.qex", project("0\t13\t1\t1\t6700\t1", section13(2000000, -5)));
    EXPECT_EQ(open_file(path("big.qex")), OPEN_REJECTED); // beyond any count
    write("big.qex", project("0\t13\t1\t1\t6700\t1", section13(50, -5)));
    ASSERT_EQ(open_file(path("big.qex")), OPEN_DONE);
    EXPECT_EQ(value(calculator_panel, 12), 10);
    EXPECT_EQ(value(calculator_panel, 11), 0);
    EXPECT_EQ(dimmed(calculator_panel, 76), 0);
    EXPECT_EQ(dimmed(calculator_panel, 54), 1);
}

TEST_F(ProjectTest, RecentFilesMoveToTheFrontAndEmptyEntriesDoNothing) {
    for (const char *n : {"a.qex", "b.qex", "c.qex", "d.qex"})
        write(n, project("0\t13\t1\t1\t6700\t1", section13()));
    recent_files[0] = path("a.qex");
    recent_files[1] = path("b.qex");
    recent_files[2] = path("c.qex");
    recent_files[3] = "Untitled_New";
    ASSERT_EQ(open_file(path("c.qex")), OPEN_DONE);
    EXPECT_EQ(recent_menu_texts(), (std::vector<std::string>{path("c.qex"), path("a.qex"),
                                                             path("b.qex"), "Untitled_New"}));
    ASSERT_EQ(open_file(path("d.qex")), OPEN_DONE);
    EXPECT_EQ(recent_menu_texts(), (std::vector<std::string>{path("d.qex"), path("c.qex"),
                                                             path("a.qex"), path("b.qex")}));
    // A file that fails to open does not enter the list; a file saved does not either
    // (the list holds the files opened through the dialog).
    write("broken.qex", "not a project\n");
    EXPECT_EQ(open_file(path("broken.qex")), OPEN_REJECTED);
    save_as(path("saved.qex"));
    ASSERT_TRUE(fs::exists(dir / "saved.qex"));
    EXPECT_EQ(recent_menu_texts(), (std::vector<std::string>{path("d.qex"), path("c.qex"),
                                                             path("a.qex"), path("b.qex")}));
    ASSERT_EQ(open_file(path("d.qex")), OPEN_DONE); // already first: no change
    EXPECT_EQ(recent_files[1], path("c.qex"));
    // A recent item opens its file without reordering.
    ui::user_menu(menu_bar, recent_items[2]);
    EXPECT_EQ(file_path, path("a.qex"));
    EXPECT_EQ(recent_files[0], path("d.qex"));
    // An empty entry names no file: its item is dimmed, and choosing it does nothing (the
    // project stays bound to its file).
    recent_files[3] = "Untitled_New";
    rebuild_recent_items();
    int off = 0;
    ui::get_menu_attr(menu_bar, recent_items[3], ui::MenuAttr::Dimmed, off);
    EXPECT_EQ(off, 1);
    ui::get_menu_attr(menu_bar, recent_items[0], ui::MenuAttr::Dimmed, off);
    EXPECT_EQ(off, 0);
    drv.messages.clear();
    EXPECT_EQ(fileopen(4), OPEN_CANCELLED);
    ui::user_menu(menu_bar, recent_items[3]);
    EXPECT_EQ(file_path, path("a.qex"));
    EXPECT_EQ(window_title, calculator_title + path("a.qex"));
    EXPECT_EQ(dimmed(main_panel, 5), 1);
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(ProjectTest, SaveRefusesAnotherCalculatorsFileAndTheOtherPartitionClass) {
    open_13();
    save_as(path("x.qex"));
    file_calculator = 12;
    std::string before = read_file(dir / "x.qex");
    ui::set_value(calculator_panel, 80, 2.0f);
    drv.messages.clear();
    ui::user_menu(menu_bar, 54);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text,
              "The file is not the right type, please use 'save as' in the File menu");
    EXPECT_EQ(read_file(dir / "x.qex"), before);

    open_part4(1, 3); // orthotropic
    save_as(path("wall.qex"));
    drv.messages.clear();
    cur_sub_method = 4;
    ui::user_menu(menu_bar, 54);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(lines_of(read_file(dir / "wall.qex"))[0], std::to_string(material_count) + "\t1\t4\t4\t6700\t1");
    cur_sub_method = 1;
    ui::user_menu(menu_bar, 54);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text,
              "The file is not the right type (isotropic, orthotropic,...), use 'save as'");
    EXPECT_EQ(lines_of(read_file(dir / "wall.qex"))[0], std::to_string(material_count) + "\t1\t4\t4\t6700\t1");
}

// Save As asks every time; cancelled, or failing to write, it leaves the project bound to
// the file it had, as the title still says, and the next Save writes there.
TEST_F(ProjectTest, SaveAsAlwaysAsksAndCancelWritesNothing) {
    open_13();
    save_as(path("one.qex"));
    const std::string title = window_title;
    drv.messages.clear();
    drv.file_requests.clear();
    drv.file_answers.push_back({ui::FILE_NONE, ""});
    ui::user_menu(menu_bar, 55);
    EXPECT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.file_requests.size(), 1u);
    EXPECT_EQ(file_path, path("one.qex"));
    EXPECT_EQ(window_title, title);
    // A folder that does not exist: a message and no file.
    drv.messages.clear();
    save_as(path("nowhere/two.qex"));
    ASSERT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(drv.messages[1].title, "File Warning");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(file_path, path("one.qex"));
    // Save writes the bound file without a dialog.
    ui::set_value(calculator_panel, 80, 1.25f);
    drv.file_requests.clear();
    ui::user_menu(menu_bar, 54);
    EXPECT_TRUE(drv.file_requests.empty());
    ASSERT_EQ(open_file(path("one.qex")), OPEN_DONE);
    EXPECT_FLOAT_EQ(value(calculator_panel, 80), 1.25f);
}

// A name typed without an extension gets ".qex", so that the Open dialog lists the file; a
// file of that name already there is replaced only when the user says so.
TEST_F(ProjectTest, ANameWithoutExtensionGetsQex) {
    open_13();
    save_as(path("wall"));
    EXPECT_TRUE(fs::exists(dir / "wall.qex"));
    EXPECT_FALSE(fs::exists(dir / "wall"));
    EXPECT_EQ(file_path, path("wall.qex"));
    std::string first = read_file(dir / "wall.qex");
    ui::set_value(calculator_panel, 80, 1.25f);
    drv.messages.clear();
    drv.confirm_answers.push_back(0);
    save_as(path("wall"));
    ASSERT_EQ(drv.confirms.size(), 1u);
    EXPECT_EQ(drv.confirms[0].text, "The file " + path("wall.qex") + " exists already. Replace it?");
    EXPECT_EQ(read_file(dir / "wall.qex"), first);
    drv.confirm_answers.push_back(1);
    save_as(path("wall"));
    EXPECT_NE(read_file(dir / "wall.qex"), first);
    // A name with an extension of its own keeps it.
    save_as(path("wall.v2"));
    EXPECT_TRUE(fs::exists(dir / "wall.v2"));
}

TEST_F(ProjectTest, NewDetachesTheProject) {
    open_13();
    save_as(path("n.qex"));
    ui::user_menu(menu_bar, 52);
    EXPECT_EQ(file_path, "Untitled New");
    EXPECT_EQ(window_title, calculator_title + "Untitled New");
    EXPECT_EQ(dimmed(main_panel, 5), 0);
}

TEST_F(ProjectTest, OpeningAmongTheWallsKeepsTheResultsPanelAndRunsTheFile) {
    int runs = 0;
    static int *counter = nullptr;
    counter = &runs;
    tl_models.doublewall_sharp = [] {
        ++*counter;
        for (int k = 0; k < 31; ++k)
            tl_curve[k] = 20;
    };
    ui::user_click(part_panel, 5); // double wall
    ASSERT_EQ(cur_calculator, 2);
    save_as(path("dw.qex"));
    ui::user_click(part_panel, 2); // composite
    int results = result_panel;
    int curves = static_cast<int>(plots(result_panel, 13).size());
    int count = figure_history.fig_count;
    runs = 0;
    ASSERT_EQ(open_file(path("dw.qex")), OPEN_DONE);
    EXPECT_EQ(cur_calculator, 2);
    EXPECT_EQ(result_panel, results);
    // The file's wall is computed: its curve takes the place of the newest one.
    EXPECT_EQ(static_cast<int>(plots(result_panel, 13).size()), curves);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(figure_history.fig_count, count);
    ui::user_click(part_panel, 3); // enclosure
    ASSERT_EQ(open_file(path("dw.qex")), OPEN_DONE);
    EXPECT_NE(result_panel, results);
    EXPECT_EQ(plots(result_panel, 13).size(), 1u);
}

TEST_F(ProjectTest, ToolbarSaveRunsFirst) {
    open_13();
    static int runs = 0;
    runs = 0;
    calculator_entry(13)->run = [] { ++runs; };
    drv.file_answers.push_back({ui::FILE_NEW, path("tb.qex")});
    fire("File_save", main_panel, 0, ui::EVENT_LEFT_CLICK);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(fs::exists(dir / "tb.qex"));
    fire("File_save", main_panel, 0, ui::EVENT_COMMIT); // other events do nothing
    EXPECT_EQ(runs, 1);
}

TEST_F(ProjectTest, FileCommandsWaitForARunningCalculation) {
    open_13();
    fs::create_directories(dir / "functions");
    std::ofstream(dir / "functions" / "slow") << "#!/bin/sh\nsleep 0.2\n";
    fs::permissions(dir / "functions" / "slow", fs::perms::owner_all);
    write("w.qex", project("0\t84\t1\t8\t6700\t1", ""));
    recent_files[0] = path("w.qex");
    drv.on_process_events = [&] {
        for (int item : {52, 53, 54, 55, 56, recent_items[0]})
            ui::user_menu(menu_bar, item);
        input_from_text(1);
        save_to_text(1);
    };
    launch_and_wait({"slow"});
    drv.on_process_events = nullptr;
    EXPECT_TRUE(drv.file_requests.empty());
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(cur_calculator, 13);
}

// Projects saved by the program before the block of further inputs existed open as they were
// written: saved again at once, each gives back its header, section and trailer line for line
// (the first header field, the number of user materials, and the date aside). Only results
// that the section holds beside the inputs may differ, as they are computed on open: in
// calculator 52 the areas and perimeters of the circular ducts (the old file held them
// rounded) and the results of the pages out of sight, which stayed at their defaults until a
// page was opened (the Helmholtz resonance 50 Hz of a resonator that gives 67.66 Hz).
TEST_F(ProjectTest, ProjectsSavedBeforeOpenAndSaveUnchanged) {
    const fs::path saved = fs::path(QEX_SAVED_PROJECTS);
    struct Fixture {
        const char *name;
        std::set<std::size_t> computed; // 1-based lines
    } fixtures[] = {{"c01", {}}, {"c04", {}}, {"c13", {}}, {"c23", {}},
                    {"c52", {30, 31, 37, 38, 42, 43, 45, 56, 64, 82}},
                    {"c59", {}}, {"c61", {}}, {"c71", {}}, {"c83", {}}, {"c96", {}}};
    for (const Fixture &fx : fixtures) {
        SCOPED_TRACE(fx.name);
        fs::copy_file(saved / (std::string(fx.name) + ".qex"), dir / "old.qex", fs::copy_options::overwrite_existing);
        // The calculation programs are not at hand here: a calculator that needs one says so.
        ASSERT_EQ(open_file(path("old.qex")), OPEN_DONE);
        save_as(path("again.qex"));
        auto before = lines_of(read_file(dir / "old.qex"));
        auto after = lines_of(read_file(dir / "again.qex"));
        ASSERT_GE(after.size(), before.size());
        EXPECT_EQ(before[0].substr(before[0].find('\t')), after[0].substr(after[0].find('\t')));
        for (std::size_t i = 1; i + 1 < before.size(); ++i)
            if (!fx.computed.count(i + 1)) {
                EXPECT_EQ(before[i], after[i]) << "line " << i + 1;
            }
        EXPECT_EQ(after[before.size() - 1].rfind("last amended date ", 0), 0u);
    }
}

// What the writer writes, the reader reads: a project that would hold a number that is none
// is not written, the file on disk stays as it was, and the message names the line.
TEST_F(ProjectTest, AProjectThatWouldHoldInfOrNanIsNotSaved) {
    open_13();
    save_as(path("w.qex"));
    const std::string first = read_file(dir / "w.qex");
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        ui::set_value(calculator_panel, 80, bad);
        drv.messages.clear();
        save_as(path("w.qex"));
        // (Save As over a file of the list first says to type a new name, as always.)
        ASSERT_EQ(drv.messages.size(), 2u);
        EXPECT_EQ(drv.messages[1].title, "File Warning");
        EXPECT_EQ(drv.messages[1].text.rfind("The project was not saved: line 2 would hold \"", 0), 0u)
            << drv.messages[1].text;
        EXPECT_EQ(read_file(dir / "w.qex"), first);
    }
}
