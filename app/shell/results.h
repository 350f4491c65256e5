// The part-4 transmission-loss results: the models' hand-over data, the models and
// rating functions the display calls, and the display itself.
#pragma once

// What the part-4 models leave for the display (written by the partition, enclosure,
// barrier and pipe-lagging modules).
extern float tl_curve_f[31], tl_curve[31]; // x positions and TL of the Sharp models' own curve
extern float composite_tl_oct[9], composite_tl_third[27];
extern int composite_band_mode; // 0: octave results, else one-third-octave
extern float encl_nr_oct[9];
extern float bar_att_third[27];
extern float inbar_nr_oct[9];
extern float pipe_il_third[27];
extern int
    pipe_band_mode; // control 41 of the pipe-lagging panel: 2 octave results, else one-third-octave
extern float dw_en12354_rw;

// The models and rating functions of the part-4 modules; each module sets the ones it
// provides. A calculator whose models are all unset is not built yet: its run draws
// and records nothing. The models of calculators 4 to 7 return 0 when they computed a
// result; after any other status the run draws and records nothing either.
struct TlModelHooks {
    void (*partition_iso_sharp)() = nullptr;
    void (*partition_iso_dave)() = nullptr;
    void (*partition_ortho_sharp)() = nullptr;
    void (*partition_ortho_korlat)() = nullptr;
    void (*partition_iso_en12354)() = nullptr;
    void (*doublewall_sharp)() = nullptr;
    void (*doublewall_davy)() = nullptr;
    void (*doublewall_en12354)() = nullptr;
    void (*composite_tl)() = nullptr;
    int (*enclosures_nr)() = nullptr;
    int (*barrier_zpm_fortran)(int) = nullptr;
    int (*inbar_nrcal)() = nullptr;
    int (*pipe_ilcal)() = nullptr;
    void (*stc_calculation)() = nullptr;
    void (*stc_oct_calculation)() = nullptr;
    void (*stc_rw_calculation)(int) = nullptr;
    void (*stc_rw_oct_calculation)(int) = nullptr;
    void (*oitc_calculation)() = nullptr;
    void (*oitc_oct_calculation)() = nullptr;
};
extern TlModelHooks tl_models;
// Set non-zero by a model that refused its inputs (it has shown why): the run then draws,
// rates and records nothing. The display clears it before every model.
extern int tl_model_status;

// The octave loss of three one-third-octave losses: the loss of their mean transmitted
// energy (sum in single precision, logarithm in double).
float octave_loss(float l1, float l2, float l3);
// res_oct[0..8] from res_third.
void third_to_octave();

// The part-4 branch of run_qex: runs the model of the open calculator, draws its curve
// on the results panel, shows the octave values and ratings and records the figure.
void tl_results_run();

void results_reset();
