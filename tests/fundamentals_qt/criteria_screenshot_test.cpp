// Calculators 12 and 15 drawn by the Qt view off screen, saved as pictures in the build
// folder: panel 54 with the NCB overlay and both loudness curves, panels 112, 1 and 22,
// and panel 50.
#include "panel_screens.h"

#include "app/shell/shell.h"
#include "ui/ui.h"

TEST_F(PanelScreens, NoiseCriteriaPanels) {
    open_part1(5);  // Noisespec
    ASSERT_EQ(cur_calculator, 12);
    ui::user_click(calculator_panel, 146);  // NCB curves
    ui::user_click(calculator_panel, 142);  // sones
    ui::user_click(calculator_panel, 143);  // phons
    EXPECT_GT(shoot(calculator_panel, "criteria_54_ncb_loudness"), 20000u);
    EXPECT_GT(pixels_of(calculator_panel, 2, 0xFF8F00), 10);  // the orange sone curve
    EXPECT_GT(pixels_of(calculator_panel, 2, 0x000080), 10);  // the dark blue phon curve
    ui::user_click(calculator_panel, 149);
    EXPECT_GT(shoot(extra_panel, "criteria_112_rnc"), 2000u);
    ui::user_click(calculator_panel, 151);
    EXPECT_GT(shoot(sub_panel_1, "criteria_1_axes"), 2000u);
    ui::user_click(calculator_panel, 152);
    EXPECT_GT(shoot(sub_panel_2, "criteria_22_room"), 5000u);
}

TEST_F(PanelScreens, NoiseDescriptorsPanel) {
    open_part1(8);  // M1left
    ASSERT_EQ(cur_calculator, 15);
    EXPECT_GT(shoot(calculator_panel, "descriptors_50"), 20000u);
}
