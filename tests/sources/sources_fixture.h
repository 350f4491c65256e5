#pragma once

#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "app/sources/source_values.h"
#include "tests/shell/project_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The shell with the source calculators opened through part 2's tabs, a fixed date and the
// subsystem's state back at its start.
class SourcePanels : public ProjectPanelTest {
  protected:
    void SetUp() override {
        ProjectPanelTest::SetUp();
        sources_reset();
        shell_today = [] { return platform::Date{5, 3, 2024}; };
        start();
    }
    void TearDown() override {
        shell_today = &platform::today;
        ProjectPanelTest::TearDown();
    }
    // Opens calculator 21, 24 or 25 from the part-2 toolbar; returns its panel.
    int open(int calculator) {
        ui::user_menu(menu_bar, 23);
        ui::user_click(part_panel, calculator == 21 ? 3 : calculator == 24 ? 7 : 2);
        EXPECT_EQ(cur_calculator, calculator);
        return calculator_panel;
    }
};
