// The figure history of the result graphs, the graph cursor readouts and the data of
// the calculators whose kept curves the cursor and the curve files read.
#pragma once

#include <vector>

#include <string>

constexpr int kHistoryRows = 50;

// One record for the whole run: every curve kept on a result graph since the last
// Clear is a row. Rows are never cleared; only `fig_count` says which are in use.
// `overlap`, `plot_color` and `palette` live in shell.h with the other graph-tool state.
struct FigureHistory {
    int stc_drawn = 0, rw_drawn = 0, oitc_drawn = 0;
    int fig_count = 0;
    int fig_limit = 49;
    int last_plot = 0;
    int stc_plot = 0, oitc_plot = 0, rw_plot = 0;
    int plot_ids[kHistoryRows] = {};
    float hist_stc[kHistoryRows] = {};
    float hist_rw[kHistoryRows] = {};
    float hist_c[kHistoryRows] = {};
    float hist_ctr[kHistoryRows] = {};
    float hist_oitc[kHistoryRows] = {};
    float hist_oct[kHistoryRows][9] = {};
    float hist_third[kHistoryRows][27] = {};
    // 1 when the row holds a one-third-octave curve (27 values), 0 for octaves (9 values);
    // every new row starts as octaves and the writer marks it.
    int hist_is_third[kHistoryRows] = {};
    int hist_case[kHistoryRows] = {};
    // The graph (panel handle and control) each handle was drawn on: plot handles are
    // numbered per graph, so a handle means nothing on another graph.
    int last_panel = 0, last_graph = 0;
    int plot_panel[kHistoryRows] = {};
    int plot_graph[kHistoryRows] = {};
    int contour_panel = 0, contour_graph = 0;
};
extern FigureHistory figure_history;

// ---- the writing rule, for every routine that draws a kept curve -----------------------
// Step 1: unless overlap is on, the new curve replaces the newest one (its plot is
// deleted and its row reused).
void history_replace_newest(int panel, int graph);
// True when every row is in use: shows "Too Many figures, please clear and then
// continue"; the caller then draws nothing and records nothing.
bool history_full();
// Step 2: draws n points in `plot_color` as connected points (a plain line without
// markers when `markers` is false); the handle becomes `last_plot`. Returns the handle
// (or a negative status).
int history_plot(int panel, int graph, const float *x, const float *y, int n, bool markers = true);
// A graph whose y window the program fixed still shows every point of a new curve: the
// window grows, in steps of its own scale (10 dB on 0 to 80 dB), to take the curve in.
void take_in_window(int panel, int graph, const std::vector<double> &ys);
// The row the next curve takes (`fig_count`), valid only after history_full() was false.
int history_row();
// Step 4: the row is in use; the message when the count passes the limit.
void history_close_row();

// ---- data of other calculators read by the cursor and the curve files ------------------
// Single isolator and the other vibration graphs: frequency ratio, frequency (Hz) and
// transmissibility (dB) of each point, and the kept curves indexed by history row.
extern float x_f_vib[121], x_f_vib_f0[121], tf_log_vib[121];
extern float curve_tf_log_vib[kHistoryRows][121];
// Equipment calculator: the five result lines (octaves 31.5 Hz to 8 kHz) read back for
// its curve file.
extern float est_rows[5][9];
// Traffic calculator 75: per category 1 to 6 and octave 0 to 7 (63 Hz to 8 kHz) the
// powers Lw_P, Lw_R and Lw_T, and the all-category total per octave.
extern float cnossos_spectra[7][8][3];
extern float cnossos_total[8];
// A caption per material-list entry, written into the calculator-1 curve files.
extern std::string case_caption[100];

// ---- cursor -----------------------------------------------------------------------------
void read_cursor();
int Graphcursor(int panel, int control, int event, void *data, int data1, int data2);
int Graphclear(int panel, int control, int event, void *data, int data1, int data2);

// Back to the state of a program that has not drawn anything (tests).
void figures_reset();
void register_figures();
