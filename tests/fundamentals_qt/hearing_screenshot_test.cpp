// Calculators 11 and 16 drawn by the Qt view off screen, saved as pictures in the build
// folder: panel 37, and panels 24 and 11 after the reference graphs were drawn.
#include "panel_screens.h"

#include "app/shell/shell.h"
#include "ui/ui.h"

TEST_F(PanelScreens, HearingDamagePanel) {
    open_part1(4);  // Hearing
    ASSERT_EQ(cur_calculator, 11);
    EXPECT_GT(shoot(calculator_panel, "hearing_37"), 20000u);
}

TEST_F(PanelScreens, EarPanelsAfterTheReferenceGraphs) {
    open_part1(9);  // Ear_loud
    ASSERT_EQ(cur_calculator, 16);
    ui::user_click(calculator_panel, 57);  // Basilar_plot
    EXPECT_GT(shoot(calculator_panel, "ear_24"), 20000u);
    EXPECT_GT(shoot(sub_panel_1, "ear_11_reference"), 20000u);
    EXPECT_GT(pixels_of(sub_panel_1, 8, ui::RED), 20);  // the curve in the first palette colour
    EXPECT_GT(pixels_of(sub_panel_1, 7, ui::RED), 20);
}
