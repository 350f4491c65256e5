#pragma once

#include "app/ducts/ducts.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "tests/shell/project_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The shell with the duct calculators opened through part 5's tabs, a fixed date, the
// subsystem's state back at its start and an empty functions/ folder.
class DuctsPanels : public ProjectPanelTest {
  protected:
    void SetUp() override {
        ProjectPanelTest::SetUp();
        ducts_reset();
        figures_reset();
        shell_today = [] { return platform::Date{5, 3, 2024}; };
        std::filesystem::create_directories(dir / "functions");
        start();
    }
    void TearDown() override {
        shell_today = &platform::today;
        ProjectPanelTest::TearDown();
    }
    // Puts a built program or library into the program directory's functions/ folder.
    void install(const std::string &from, const std::string &name) {
        std::filesystem::copy_file(from, dir / "functions" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void uninstall(const std::string &name) { std::filesystem::remove(dir / "functions" / name); }
    // Opens calculator 53 to 57 from the part-5 toolbar.
    void open(int calculator) {
        ui::user_menu(menu_bar, 27);
        static const int tabs[5] = {4, 6, 7, 10, 5};
        ui::user_click(part_panel, tabs[calculator - 53]);
        ASSERT_EQ(cur_calculator, calculator);
    }
};
