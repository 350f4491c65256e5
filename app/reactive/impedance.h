#pragma once

// Calculator 51, "Impedance - ": element impedances of reactive mufflers.

#include "app/reactive/core/impedance_core.h"

extern reactive::Gas gas_props;
// The result arrays of the element computed last (bands, spot values, narrow band).
reactive::ZArrays& z_result();
extern float zoom_curve[reactive::kNarrowPoints];
extern int zoom_plot, plate_alpha_plot;
extern int tube_is_circular, qtube_select, volume_mode, helm_select;
extern float helm_q;

void get_gas_properties();
void display_za();
void tube_z();
void qtube_z();
void volume_z();
void helmholtz_z();
void plate_z();

// Radio pairs and markers that a project file restores with its switches.
void tube_section_state(int panel, bool circular);
void qtube_mode_state(int panel, int select);
void helmholtz_select_state(int panel, int select);
void plate_hole_state(int panel, bool circular);
// The solve mode of the last of the Helmholtz radios that is on (`current` when none is).
int helmholtz_radio_select(int panel, int current);
