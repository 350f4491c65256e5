#pragma once

// Calculator 34, "Panel Absorber - ": empirical design curves and the analytical model of
// plates coupled to a room, on panel 59 (`calculator_panel`).

// Last results of each method (28 values: 27 bands and the extra frequency), read by the export.
extern float emp_alpha_third[28];
extern float ana_alpha_third[28];
extern float ana_sigma_third[28];

void panel_absorb_emp(int plot);
void panel_absorb_ana(int plot);

void register_rooms_panel_absorber();
void register_rooms_panel_absorber_files();
