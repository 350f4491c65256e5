#pragma once

// Calculator 14, "Weighting Networks - ": two spectra combined band by band and
// weighted with the linear, A, B, C or G network on panel 132 (`calculator_panel`),
// the infrasound bands and the all-band graph on panel 131 (`sub_panel_1`), and the
// band finder.

#include "app/fundamentals/core/weighting_core.h"

#include <cstdio>

// Results of the last run, read by the graphs and the file writers until the next run.
extern float comb_oct[weighting_core::N_OCT];
extern float comb_oct_w[weighting_core::N_OCT];
extern float comb_third[weighting_core::N_THIRD];
extern float comb_third_w[weighting_core::N_THIRD];
extern float comb_infra_oct[weighting_core::N_IOCT];
extern float comb_infra_oct_w[weighting_core::N_IOCT];
extern float comb_infra_third[weighting_core::N_ITHIRD];
extern float comb_infra_third_w[weighting_core::N_ITHIRD];

// Curves of both graphs, in the order A, B, C, G, combined, weighted: shown (1) or
// hidden (-1) for the whole run of the program, and the last handle on each graph.
constexpr int NETWORK_CURVES = 6;
extern int network_show[NETWORK_CURVES];
extern int network_plot[2][NETWORK_CURVES];

// Input controls of the two spectra, in band order (panel 132 main bands, panel 131
// infrasound bands). The files read and write these.
namespace weighting_controls {
extern const int in1_oct[weighting_core::N_OCT], in2_oct[weighting_core::N_OCT];
extern const int in1_third[weighting_core::N_THIRD], in2_third[weighting_core::N_THIRD];
extern const int in1_ioct[weighting_core::N_IOCT], in2_ioct[weighting_core::N_IOCT];
extern const int in1_ithird[weighting_core::N_ITHIRD], in2_ithird[weighting_core::N_ITHIRD];
constexpr int NETWORK = 275, OCT_RULE = 273, THIRD_RULE = 272, DISPLAY = 277;
constexpr int Y_MAX = 268, Y_MIN = 269;
constexpr int MAIN_GRAPH = 276, ALL_GRAPH = 4;
}  // namespace weighting_controls

void dB_weighting_cal();
void frequency_band_calculation();

int DB_Weighting(int panel, int control, int event, void* data, int data1, int data2);
int Frequency_band_calculation(int panel, int control, int event, void* data, int data1, int data2);
int Network_A_weight_toggle(int panel, int control, int event, void* data, int data1, int data2);
int Network_B_weight_toggle(int panel, int control, int event, void* data, int data1, int data2);
int Network_C_weight_toggle(int panel, int control, int event, void* data, int data1, int data2);
int Network_G_weight_toggle(int panel, int control, int event, void* data, int data1, int data2);
int Network_linear_toggle(int panel, int control, int event, void* data, int data1, int data2);
int Network_weighting_toggle(int panel, int control, int event, void* data, int data1, int data2);
int Show_large_figure(int panel, int control, int event, void* data, int data1, int data2);
int Qex_m1_sm4_graph(int panel, int control, int event, void* data, int data1, int data2);
int Qex_m1_sm4_oct(int panel, int control, int event, void* data, int data1, int data2);
int Save_weighting(int panel, int control, int event, void* data, int data1, int data2);

// Files of calculator 14 (weighting_files.cpp).
int savefile_weighting();
int openfile_weighting();
void save_to_text_WEIGHTING();
void load_from_text_WEIGHTING();
void save2_to_text_WEIGHTING();
void load2_from_text_WEIGHTING();
void export_to_excel_WEIGHTING();
// The weighting table of the export body and of the "*.spl" file.
void write_weighting_table(FILE* f);

void register_fundamentals_weighting();
// Back to the state of a program that has just started (tests).
void weighting_reset();
