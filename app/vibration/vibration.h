#pragma once

// Vibration isolation (part 6): calculators 61 (single isolator), 62 (four-isolator
// system), 63 (flexible support), 64 (vibration absorber), 65 (two-stage isolation) and
// 66 (machine move).

#include "app/vibration/core/absorber_core.h"
#include "app/vibration/core/support_core.h"

// ---- calculator 61 ------------------------------------------------------------------------
void vib_single();
void vibu_acc();
void vib_single_reverse();
void dampm_loss();

// ---- calculator 62 ------------------------------------------------------------------------
void vib_4iso();

// ---- calculator 63 ------------------------------------------------------------------------
// The 41-point curve of the last computation, for the spreadsheet body.
extern float excel_x_f_vib[41], excel_tf_log_vib[41];
void vibf_support();

// ---- calculator 64 ------------------------------------------------------------------------
// The five curves of the last computation (dB re 1e-12 m), for the spreadsheet body.
extern float excel_vib_absorber_1[121], excel_vib_absorber_2[121], excel_vib_absorber_3[121],
    excel_vib_absorber_4[121], excel_vib_absorber_5[121];
// False when the inputs were refused (message shown, results dimmed).
bool vib_absorber();
void viba_draw();
// Draws the entered/computed marks of the machine's and the absorber's input pairs.
void vibration_absorber_marks();

// ---- calculator 65 ------------------------------------------------------------------------
void vib_twoiso();

// ---- calculator 66 ------------------------------------------------------------------------
// The loaded table, rows 1 to `move_count` (the frequencies are the shell's `move_freq`).
extern float move_v1[101], move_v2[101], move_vn[101], move_z12[101], move_zn1[101];
extern int move_count;
// Whether a table was loaded; until then its rows hold the one-frequency inputs.
extern bool move_table_loaded;
// The one-frequency v2 (false, with the reason shown, when the inputs are refused).
bool vib_move_freq_shown();
void vib_move_freq();
// Until a table is loaded: its rows, at the shell's frequencies, take the one-frequency
// inputs, so that the graph shows the case typed above it.
void vib_move_default_table();
void vib_move_plot();
void save_to_text_VIB_MOVE();
void load_from_text_VIB_MOVE();

// Module state back to its start (tests).
void vibration_reset();

// Callbacks and calculator entries of calculators 61 to 66; called once from main.
void register_vibration();
