/*
 * Drives calculator 71 through simulated user actions and reads its controls back, so that a test
 * checks what the panel shows. SetUp resets the figure history, file state and calculator, fixes
 * the date and links functions/ to the built programs. A test calls open() before any helper that
 * reads or sets a control, because open() stores the panel in p; load() stores it again after a
 * project has been opened.
 */
#include "equipment_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void EquipmentTest::SetUp() {
    ShellTest::SetUp();
    figures_reset();
    project_files_reset();
    equipment_reset();
    shell_today = [] { return platform::Date{5, 3, 2024}; };
    real_programs();
}

void EquipmentTest::TearDown() {
    project_files_reset();
    ShellTest::TearDown();
}

void EquipmentTest::real_programs() {
    // While functions/ is a link, remove_all deletes the link itself and leaves the built programs
    // behind it untouched.
    fs::remove_all(dir / "functions");
    fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
}

void EquipmentTest::fake_program(const std::string& name, const std::string& script) {
    fs::remove_all(dir / "functions");
    fs::create_directories(dir / "functions");
    fs::path prog = dir / "functions" / name;
    // The unnamed stream closes the file at the end of this statement, before the mode changes and
    // the script can be run.
    std::ofstream(prog) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(prog, fs::perms::owner_all);
}

void EquipmentTest::open() {
    start();
    ui::user_menu(menu_bar, 29);
    ASSERT_EQ(cur_calculator, 71);
    p = calculator_panel;
    ASSERT_EQ(ui::panel_resource(p), 28);
}

void EquipmentTest::choose(int type) {
    ui::user_select_index(p, 78, type);
}

void EquipmentTest::calculate() {
    ui::user_click(p, 166);
}

float EquipmentTest::v(int control) {
    float x = 0;
    ui::get_value(p, control, x);
    return x;
}

int EquipmentTest::ring(int control) {
    int x = 0;
    ui::get_value(p, control, x);
    return x;
}

bool EquipmentTest::visible(int control) {
    int x = 0;
    ui::get_attr(p, control, ui::Attr::Visible, x);
    return x == 1;
}

bool EquipmentTest::dimmed(int control) {
    int x = 0;
    ui::get_attr(p, control, ui::Attr::Dimmed, x);
    return x == 1;
}

std::string EquipmentTest::label(int control) {
    std::string s;
    ui::get_attr(p, control, ui::Attr::Label, s);
    return s;
}

std::string EquipmentTest::text(int control) {
    std::string s;
    ui::get_value(p, control, s);
    return s;
}

std::vector<ui::Plot> EquipmentTest::plots() {
    return plots_of(80);
}

std::vector<ui::Plot> EquipmentTest::plots_of(int graph) {
    std::vector<ui::Plot> out;
    ui::get_plots(p, graph, out);
    return out;
}

std::set<int> EquipmentTest::visible_controls() {
    std::set<int> out;
    for (int c : ui::controls(p))
        if (visible(c))
            out.insert(c);
    return out;
}

void EquipmentTest::save(const std::string& name) {
    // The answer has to be queued before filesave() opens the dialog that takes it.
    drv.file_answers.push_back({ui::FILE_NEW, path(name)});
    file_path = "Untitled New";
    filesave();
}

OpenResult EquipmentTest::load(const std::string& name) {
    drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
    OpenResult r = fileopen(0);
    p = calculator_panel;
    return r;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream s(text);
    std::string line;
    // getline yields no extra empty line after a final line end, so "a\n" gives one line.
    while (std::getline(s, line))
        out.push_back(line);
    return out;
}
