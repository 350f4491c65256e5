#pragma once

// Subsystem 8, dissipative mufflers and duct systems: calculators 53 (dissipative
// mufflers), 54 (pressure drop and flow noise), 55 (exhaust stack), 56 (plenum) and 57
// (duct break-out and break-in).

#include "app/ducts/core/muffler_core.h"

// ---- calculator 53 ------------------------------------------------------------------------
// Six rows of 27 bands: lined, inlet, exit, expansion, bend and selected total (dB).
extern float muffler_results[6][27];
// The lined term of the last calculation (narrow band, bands, single frequency).
extern muffler_core::LinerResult liner_result;

// Runs the lined-duct library for the panel's lining; false (message shown, nothing
// changed) when it gave no result. `value` gets the lined attenuation at f_x.
bool liner_atten(float f_x, float c, float &value);
// The whole calculation of calculator 53; false when it stopped without a result.
bool att_liner();
void att_liner_f();
void muffler_u();
void flow_resistivity_temperature_cal();
// Fills the plotted-quantity list for the duct shape and selects `keep`.
void fill_muffler_plotted(bool circular, int keep);

// Library runs already made: the "rduct.inp" texts of the last calculation with their
// curves. Emptied by ducts_reset.
int liner_cached_runs();

// Module state back to its start (tests).
void ducts_reset();

// Callbacks and calculator entries of calculators 53 to 57; called once from main.
void register_ducts();
