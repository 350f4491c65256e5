#pragma once

#include "app/enclosures/enclosures.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "tests/shell/shell_fixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The shell with calculators 4 to 7 opened through part 4's tabs, a fixed date, and the
// enclosure subsystem's state back at its start values.
class EnclosurePanels : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        enclosures_reset();
        figures_reset();
        shell_today = [] { return platform::Date{5, 3, 2024}; };
        start();
    }
    void TearDown() override {
        shell_today = &platform::today;
        ShellTest::TearDown();
    }
    // Opens calculator 4, 5, 6 or 7 from the part-4 toolbar.
    void open(int calculator) {
        ui::user_menu(menu_bar, 26);
        static const int tabs[8] = {0, 0, 0, 0, 3, 8, 4, 6};
        ui::user_click(part_panel, tabs[calculator]);
        ASSERT_EQ(cur_calculator, calculator);
    }
    float value(int panel, int control) {
        float v = 0;
        ui::get_value(panel, control, v);
        return v;
    }
    int ivalue(int panel, int control) {
        int v = 0;
        ui::get_value(panel, control, v);
        return v;
    }
    int dimmed(int panel, int control) {
        int v = -1;
        ui::get_attr(panel, control, ui::Attr::Dimmed, v);
        return v;
    }
    std::string path(const std::string &name) { return (dir / name).string(); }
    void save_as(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        ui::user_menu(menu_bar, 55);
    }
    OpenResult open_file(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        return fileopen(0);
    }
    void export_to(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        ui::user_menu(menu_bar, 56);
    }
    void save_table(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        save_to_text(1);
    }
    void load_table(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        input_from_text(1);
    }
    void write(const std::string &name, const std::string &text) { std::ofstream(dir / name, std::ios::binary) << text; }
    std::vector<std::string> lines(const std::string &name) {
        std::vector<std::string> out;
        std::istringstream in(read_file(dir / name));
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The section of a saved project: the lines between the header and the twelve trailer
    // lines before the end line.
    std::vector<std::string> section(const std::string &name) {
        std::vector<std::string> all = lines(name);
        if (all.size() < 16)
            return {};
        return std::vector<std::string>(all.begin() + 1, all.end() - 14);
    }
    bool is_int_line(const std::string &s) {
        return !s.empty() && s.find_first_not_of("-0123456789") == std::string::npos;
    }
};
