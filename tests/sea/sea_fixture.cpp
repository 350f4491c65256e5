/*
 * Drives the shell as a user would and reads back what its panels show. SetUp resets the project
 * and links the functions folder to the built programs, which fake_program can replace with a
 * script. A test then calls open, which stores the panel handles that the other helpers take.
 */
#include "sea_fixture.h"

#include "app/sea/core/sea_tables.h"
#include "app/shell/figures.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void SeaTest::SetUp() {
    ShellTest::SetUp();
    figures_reset();
    project_files_reset();
    real_programs();
}

void SeaTest::TearDown() {
    project_files_reset();
    ShellTest::TearDown();
}

void SeaTest::real_programs() {
    // When functions is a link, remove_all deletes the link and not the built programs behind it.
    // The path must be free, or creating the new link throws.
    fs::remove_all(dir / "functions");
    fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
}

void SeaTest::fake_program(const std::string& name, const std::string& script) {
    // The link has to go first, or the script below would be written through it into the built
    // programs' folder.
    fs::remove_all(dir / "functions");
    fs::create_directories(dir / "functions");
    fs::path prog = dir / "functions" / name;
    std::ofstream(prog) << "#!/bin/sh\n" << script << "\n";
    // A newly created file has no execute permission, so the script could not be started without
    // this.
    fs::permissions(prog, fs::perms::owner_all);
}

void SeaTest::open() {
    start();
    ui::user_menu(menu_bar, 30);
    ASSERT_EQ(cur_calculator, 96);
    // Copies of the shell's globals: a test that reopens the calculator must take them again, as
    // SeaProject::load does.
    p1 = calculator_panel;
    p3 = barrier_panel;
    p4 = detail_panel;
    p5 = result_panel;
    ASSERT_EQ(ui::panel_resource(p1), 116);
    ASSERT_EQ(ui::panel_resource(p3), 117);
    ASSERT_EQ(ui::panel_resource(p4), 118);
    ASSERT_EQ(ui::panel_resource(p5), 119);
}

std::vector<double> SeaTest::item_values(int panel, int control) {
    int n = 0;
    ui::num_items(panel, control, n);
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        double x = 0;
        ui::get_item_value(panel, control, i, x);
        out.push_back(x);
    }
    return out;
}

std::vector<std::string> SeaTest::item_labels(int panel, int control) {
    int n = 0;
    ui::num_items(panel, control, n);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string s;
        ui::get_item_label(panel, control, i, s);
        out.push_back(s);
    }
    return out;
}

bool SeaTest::choose(int panel, int control, double value) {
    std::vector<double> values = item_values(panel, control);
    // Selection goes by index, so the value is looked up first: with items 1, 2, 3, value 3
    // selects index 2. The first match wins.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) {
            ui::user_select_index(panel, control, static_cast<int>(i));
            return true;
        }
    // Fails the test even where the caller ignores the result, as type and show_subsystem do.
    ADD_FAILURE() << "control " << control << " offers no item " << value;
    return false;
}

double SeaTest::v(int panel, int control) {
    double x = 0;
    ui::get_value(panel, control, x);
    return x;
}

std::string SeaTest::text(int panel, int control) {
    std::string s;
    ui::get_value(panel, control, s);
    return s;
}

bool SeaTest::dimmed(int panel, int control) {
    int x = 0;
    ui::get_attr(panel, control, ui::Attr::Dimmed, x);
    return x == 1;
}

bool SeaTest::visible(int panel, int control) {
    int x = 0;
    ui::get_attr(panel, control, ui::Attr::Visible, x);
    return x == 1;
}

std::string SeaTest::label(int panel, int control) {
    std::string s;
    ui::get_attr(panel, control, ui::Attr::Label, s);
    return s;
}

double SeaTest::cell(int panel, int control, int row, int col) {
    double x = 0;
    ui::get_table_cell(panel, control, row, col, x);
    return x;
}

std::string SeaTest::cell_text(int panel, int control, int row, int col) {
    std::string s;
    ui::get_table_cell_text(panel, control, row, col, s);
    return s;
}

int SeaTest::line(int k) { return sea_core::line_control(k); }

void SeaTest::write(const std::string& name, const std::string& text) {
    // Binary mode keeps line ends as given, and the temporary stream closes with the statement, so
    // the file is complete on return.
    std::ofstream(dir / name, std::ios::binary) << text;
}

std::vector<std::string> SeaTest::lines(const std::string& name) {
    std::vector<std::string> out;
    std::istringstream in(read_file(dir / name));
    // A final newline adds no empty entry: "a\nb\n" gives two lines, and an empty text gives none.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<std::string> SeaTest::message_titles() {
    std::vector<std::string> out;
    for (const auto& m : drv.messages) out.push_back(m.title);
    return out;
}
