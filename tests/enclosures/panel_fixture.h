#pragma once

#include "app/enclosures/enclosures.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "tests/shell/project_fixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The shell with calculators 4 to 7 opened through part 4's tabs, a fixed date, and the
// enclosure subsystem's state back at its start values.
class EnclosurePanels : public ProjectPanelTest {
  protected:
    void SetUp() override {
        ProjectPanelTest::SetUp();
        enclosures_reset();
        figures_reset();
        shell_today = [] { return platform::Date{5, 3, 2024}; };
        start();
    }
    void TearDown() override {
        shell_today = &platform::today;
        ProjectPanelTest::TearDown();
    }
    // Opens calculator 4, 5, 6 or 7 from the part-4 toolbar.
    void open(int calculator) {
        ui::user_menu(menu_bar, 26);
        static const int tabs[8] = {0, 0, 0, 0, 3, 8, 4, 6};
        ui::user_click(part_panel, tabs[calculator]);
        ASSERT_EQ(cur_calculator, calculator);
    }
};
