#pragma once

#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "app/sources/source_values.h"
#include "tests/shell/shell_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The shell with the source calculators opened through part 2's tabs, a fixed date and the
// subsystem's state back at its start.
class SourcePanels : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        sources_reset();
        shell_today = [] { return platform::Date{5, 3, 2024}; };
        start();
    }
    void TearDown() override {
        shell_today = &platform::today;
        ShellTest::TearDown();
    }
    // Opens calculator 21, 24 or 25 from the part-2 toolbar; returns its panel.
    int open(int calculator) {
        ui::user_menu(menu_bar, 23);
        ui::user_click(part_panel, calculator == 21 ? 3 : calculator == 24 ? 7 : 2);
        EXPECT_EQ(cur_calculator, calculator);
        return calculator_panel;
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
    void write(const std::string &name, const std::string &text) { std::ofstream(dir / name, std::ios::binary) << text; }
    std::vector<std::string> lines(const std::string &name) {
        std::vector<std::string> out;
        std::istringstream in(read_file(dir / name));
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The section of a saved project: the lines between the header and the trailer.
    std::vector<std::string> section(const std::string &name) {
        std::vector<std::string> all = lines(name);
        if (all.size() < 16)
            return {};
        return std::vector<std::string>(all.begin() + 1, all.end() - 14);
    }
    std::string with_section(const std::string &name, const std::vector<std::string> &s) {
        std::vector<std::string> all = lines(name);
        std::string text = all[0] + "\n";
        for (const std::string &l : s)
            text += l + "\n";
        for (std::size_t i = all.size() - 14; i < all.size(); ++i)
            text += all[i] + "\n";
        return text;
    }
};
