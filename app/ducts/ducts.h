#pragma once

// Dissipative mufflers and duct systems (part 5): calculators 53 (dissipative
// mufflers), 54 (pressure drop and flow noise), 55 (exhaust stack), 56 (plenum) and 57
// (duct break-out and break-in).

#include "app/ducts/core/break_core.h"
#include "app/ducts/core/flow_core.h"
#include "app/ducts/core/muffler_core.h"
#include "app/ducts/core/plenum_core.h"
#include "app/ducts/core/stack_core.h"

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

// ---- calculator 54 ------------------------------------------------------------------------
struct FlownoiseState {
    float flowgen_speed = 0;
    float flowgen_density = 0;
    int flowgen_element = 0;
    float flowgen_area = 0;
    float flowgen_elbow_height = 0;
};
extern FlownoiseState flownoise_state;
// Airways 1 to 15 of the splitter silencer, as the airway panel held them at the last run.
extern float airway_height[15], airway_width[15], airway_speed[15];
// One-third-octave flow-noise spectrum of the last run (the stack pins use places 0-14).
extern float flow_third[27];
// The fitting whose default dimensions were last written, and on which panel.
struct FittingSetupState {
    int panel = 0, system = -1, item = -1;
    bool operator==(const FittingSetupState &) const = default;
};
extern FittingSetupState fitting_setup_state;

void pressure_drop();
void pressure_drop_straight();
void pressure_loss_method();
void pressure_loss_setup();
void pressure_loss();
void flow_noise(int element);
void flow_noise_setup_airways(int n);
void flow_noise_configuration();
// Fill the element list for a configuration, and the fitting and variant lists for a
// system, with the saved choices selected (project files).
void flow_noise_fill_elements(int configuration, int element);
void pressure_loss_fill(int system, int fitting, int variant);

// ---- calculator 57 ------------------------------------------------------------------------
// Octave results of the last calculation, for the spreadsheet body.
struct BreakResults {
    float bo_inside_lw[9] = {}, bo_outside_lw[9] = {}, bo_correction[9] = {}, tl_out[9] = {};
    float bi_outside_lw[9] = {}, bi_inside_lw[9] = {}, tl_in[9] = {};
};
extern BreakResults break_results;
void duct_break_noise();

// ---- calculator 55 ------------------------------------------------------------------------
// Octave results of the last calculation: IL, Ae, Aes, DI, DIs, NR, PWL, Aem, SPL.
extern float stack_results[9][9];
// The whole calculation; false when a directivity evaluation gave no result (the message
// was shown and nothing changed).
bool stack();

// ---- calculator 56 ------------------------------------------------------------------------
// The whole calculation; false when the plenum program gave no result (the message was shown
// and every earlier result stays).
bool plenum_barrier();
// The single-formula estimate of panel 135.
void plenum();
void room_sabine_dim(int band);
void room_sabine_undim(int band);
void barrier_sabine_dim(int band);
void barrier_sabine_undim(int band);
// How long the plenum program may run before it is ended (ms).
extern int plenum_time_limit_ms;
// Points of the last plenum-program run: frequency, second value, transmission loss.
extern float plenum_point_f[plenum_core::MAX_POINTS], plenum_point_second[plenum_core::MAX_POINTS],
    plenum_point_tl[plenum_core::MAX_POINTS];

// Module state back to its start (tests).
void ducts_reset();

// Callbacks and calculator entries of calculators 53 to 57; called once from main.
void register_ducts();
