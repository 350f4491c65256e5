// Calculators 17 and 18 drawn by the Qt view off screen after their first run, saved as
// pictures in the build folder.
#include "panel_screens.h"

#include "app/shell/shell.h"
#include "ui/ui.h"

TEST_F(PanelScreens, ProtectorsAndInstrumentsPanels) {
    open_part1(3);  // Hearing_protectors
    ASSERT_EQ(cur_calculator, 17);
    EXPECT_GT(shoot(calculator_panel, "protectors_90"), 20000u);
    open_part1(2);  // Instrumentation
    ASSERT_EQ(cur_calculator, 18);
    EXPECT_GT(shoot(calculator_panel, "instruments_43"), 20000u);
}
