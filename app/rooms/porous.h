#pragma once

// Calculator 33, "Porous Material Absorber - ": the absorber on panel 73
// (`calculator_panel`), the y-axis settings (panel 4, `sub_panel_1`), the
// normal-incidence tool (panel 72, `sub_panel_2`), the flow-resistivity estimator
// (panel 32, `sub_panel_3`) and the layer list (panel 30, `sub_panel_4`).

#include "app/rooms/core/porous_core.h"

// Results of the last run, read by the export.
extern porous::Results porous_results;  // porous_oct_results, porous_third_results, porous_narrow_results
extern float tube_oct_results[6][9];

// The calculation; 0, or -1 when an input was refused and nothing was computed.
int porous_absorber_coef();
void NRC_calculator_sub();
int Normal_imp_cal();
void dim_all_porous_experiment();
void dim_all_porous_flow();

void register_rooms_porous();
void register_rooms_porous_files();
