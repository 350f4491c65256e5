#pragma once

// Calculator 12, "Noise Level Criteria - ": a background-noise spectrum rated by the
// NC, NR, NCB, RC and RNC curves, its loudness, the voice effort for speech, and room
// and community criteria. Panels: 54 (`calculator_panel`, inputs, results, graph 2),
// 112 (`extra_panel`, RNC corrections), 1 (`sub_panel_1`, y axes), 22 (`sub_panel_2`,
// room and community criteria).

#include "app/fundamentals/stevens.h"

// ---- module arrays (single precision, kept for the whole run of the program) -------------
namespace fundamentals {
extern float noise_dba[10];
extern float noise_third[31];  // index 1 = 12.5 Hz .. 30 = 10 kHz; index 0 carries no band
extern float noise_third_lin[30], noise_third_dba[30];
extern float noise_oct_in[10], noise_dba_in[10], noise_oct_out[10], noise_dba_out[10];
extern float noise_phon[10];
// What the last speech step read from controls 88, 90, 89, 87 and 86.
extern float speech_distance;
extern int speech_own_level, speech_level_kind;
extern float speech_dba, speech_sil;
}  // namespace fundamentals

namespace criteria_controls {
// Panel 54.
constexpr int BAND_TYPE = 92, LEVEL_TYPE = 91, THIRD_SWITCH = 186, GRAPH = 2;
extern const int oct_entry[10];  // 74 .. 82, 85
constexpr int FIRST_THIRD_ENTRY = 5;  // 5 .. 34
constexpr int SPEECH_DISTANCE = 88, SPEECH_OWN = 90, SPEECH_KIND = 89, SPEECH_DBA = 87, SPEECH_SIL = 86;
constexpr int THIRD_LOUDNESS_BUTTON = 131, OCTAVE_ONLY = 127;
// Panel 112: corrections added to 31.5 Hz, 63 Hz and 125 Hz.
constexpr int RNC_31 = 5, RNC_63 = 4, RNC_125 = 3;
// Panel 1: left and right y axes.
constexpr int LEFT_MIN = 7, LEFT_MAX = 3, LEFT_MODE = 8, RIGHT_MIN = 4, RIGHT_MAX = 2, RIGHT_MODE = 5;
// Panel 22.
constexpr int ROOM_TYPE = 25, VOLUME = 5, OUTDOOR_LEVEL = 3, BACKGROUND = 4;
constexpr int CORR_DISTRICT = 28, CORR_TIME = 27, CORR_CHARACTER = 26;
}  // namespace criteria_controls

// Compute steps (the Run dispatcher calls the first four in this order).
void noise_run();
void Noise_level_criteria_sub();
void outdoor_noise_level_criteria_sub();
void speech_interferance();
void noise_get_input();
void calculate_loudness();
void calculate_nc();
void calculate_nr();
void calculate_ncb();
void calculate_rc();
void calculate_rnc();

// Graph of panel 54 (criteria_graph.cpp).
void noise_axes();                 // the y axes from panel 1
void noise_input_curves(bool octave_mode, bool third_switch_was_on);
void noise_third_curve();          // the one-third-octave spectrum as the spectrum curve
void noise_graph_reset();
int SPL_plot(int, int, int, void*, int, int);
int A_plot(int, int, int, void*, int, int);
int Loud_plot(int, int, int, void*, int, int);
int Loud_plot_Phon(int, int, int, void*, int, int);
int Ncb_plot(int, int, int, void*, int, int);
int Rc_plot(int, int, int, void*, int, int);
int Nr_plot(int, int, int, void*, int, int);
int Nc_plot(int, int, int, void*, int, int);
int Rnc_plot(int, int, int, void*, int, int);
int Third_nr(int, int, int, void*, int, int);
int Clear_noise(int, int, int, void*, int, int);
int Y_axis_setup(int, int, int, void*, int, int);
int Noise_axis_setup(int, int, int, void*, int, int);
int Qex_m1_sm3_graph(int, int, int, void*, int, int);
// Toggle states, read by tests: linear, A-weighted, sones, phons, NC, NR, NCB, RC, RNC.
enum NoiseToggle { T_SPL, T_DBA, T_SONE, T_PHON, T_NC, T_NR, T_NCB, T_RC, T_RNC, NOISE_TOGGLES };
extern int noise_toggle[NOISE_TOGGLES];

// Files of calculators 12 and 15 (criteria_files.cpp).
int savefile_noise();
int openfile_noise();
void save_to_text_NOISESPE();
void load_from_text_NOISESPE();
void save2_to_text_NOISESPE();
void load2_from_text_NOISESPE();
void export_to_excel_NOISESPE();
int Save_noise(int, int, int, void*, int, int);

void register_fundamentals_criteria();
// Back to the state of a program that has just started (tests).
void criteria_reset();
