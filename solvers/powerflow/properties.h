// Per-subsystem derived quantities: masses, wave speeds, modal densities,
// radiation, damping, input impedances and external input power.
#pragma once

#include "model.h"

namespace powerflow {

void wave_properties(Model& m);           // masses, plate sides, wave speeds
void modal_densities(Model& m);           // modal densities and modes in band
void impedance_option_check(Model& m);
void detailed_impedances(Model& m);       // force and moment impedances by theory
void user_and_modal_impedances(Model& m);
void first_mode_and_critical(Model& m);
void radiation_efficiencies(Model& m);
void input_power(Model& m);               // fills m.inpower (size N)
void loss_factors(Model& m);              // damping, radiation loss, plate size

// All of the above in the solver's order.
void subsystem_properties(Model& m);

// Langley's cylinder mode-count functions, tabulated at 0.01 steps.
double langley_t1(double x);
double langley_t2(double x);
// Factor on the first natural frequency of a clamped rectangular plate.
double clamped_plate_factor(double aspect_ratio);

}  // namespace powerflow
