// Calculator 14 drawn by the Qt view off screen after a run with the G network and the
// octave display: both panels saved as pictures in the build folder.
#include "panel_screens.h"

#include "app/shell/shell.h"
#include "ui/ui.h"

TEST_F(PanelScreens, WeightingPanelsWithTheGNetwork) {
    open_part1(7);  // Weights
    ASSERT_EQ(cur_calculator, 14);
    ui::user_commit_value(calculator_panel, 275, 4);  // G
    ui::user_commit_value(calculator_panel, 277, 1);  // octave display
    ui::user_click(calculator_panel, 284);            // infrasound panel
    EXPECT_GT(shoot(calculator_panel, "weighting_132_g_octaves"), 20000u);
    EXPECT_GT(shoot(sub_panel_1, "weighting_131_g_octaves"), 20000u);
    // The green G network and the blue weighted spectrum are on both graphs.
    EXPECT_GT(pixels_of(calculator_panel, 276, ui::GREEN), 20);
    EXPECT_GT(pixels_of(calculator_panel, 276, ui::BLUE), 20);
    EXPECT_GT(pixels_of(sub_panel_1, 4, ui::GREEN), 20);
    EXPECT_GT(pixels_of(sub_panel_1, 4, ui::BLUE), 20);
}
