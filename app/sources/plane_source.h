#pragma once

// Calculator 24, "Plane Sources - ": an incoherent rectangular radiator, a building facade
// and a circular piston on panel 70 (`calculator_panel`); the y axes of the piston's two
// graphs are set up on panels 2 (`sub_panel_1`) and 3 (`sub_panel_2`).

namespace plane_source {

// Panel 70.
enum {
    P_TEMP = 22, P_SPEED = 42, P_FREQ = 21, P_RHO = 13,
    // plate
    PL_D = 12, PL_X = 6, PL_H = 5, PL_Y = 18, PL_L = 14, PL_LW = 17, PL_SPL = 20,
    // facade
    B_LW = 16, B_L15 = 15, B_R = 11, B_SPL = 19,
    // piston inputs
    PI_A = 10, PI_R = 9, PI_U = 8, PI_THETA = 7,
    // piston results
    PI_P_AXIS = 40, PI_LP_AXIS = 29, PI_PHASE = 23,
    PI_R_PIPE = 34, PI_X_PIPE = 33, PI_W_PIPE = 39, PI_LW_PIPE = 31,
    PI_R_BAFFLE = 36, PI_X_BAFFLE = 35, PI_W_BAFFLE = 41, PI_LW_BAFFLE = 32,
    PI_KA_SIN = 28, PI_DIR = 26, PI_G = 27, PI_P_FAR = 38, PI_LP_FAR = 25, PI_I_FAR = 37, PI_LI_FAR = 24,
    PI_REGION = 54, GRAPH_ANGLE = 3, GRAPH_IMPEDANCE = 4,
    AXIS_SETUP_1 = 55, AXIS_SETUP_2 = 56,
};
// Panels 2 and 3: the y axis of graph 3 and of graph 4.
enum { A_MIN = 4, A_MAX = 2, A_MODE = 5 };

// What the spreadsheet export shows; the four impedance rows are also kept by every run.
struct PlaneSheet {
    float plate_pwl[27] = {}, plate_spl[27] = {};
    float piston_pwl[27] = {}, piston_axis_spl[27] = {}, pipe_pwl[27] = {};
    float baffled_r[27] = {}, baffled_x[27] = {}, unbaffled_r[27] = {}, unbaffled_x[27] = {};
    float angle[91] = {}, angle_spl[91] = {};
};
extern PlaneSheet plane_sheet;

} // namespace plane_source

// The plate as the last plate calculation (or the last opening) left it.
extern float plate_d, plate_x, plate_h, plate_y, plate_l, plate_lw, plate_spl;
// 1 when the last piston run found its field point in the far field.
extern int piston_far_field;

void planesource_run();
void s_plate_q_cal();
void s_building_q_cal();
void s_piston_w();
// Reads the plate inputs into the plate scalars and returns the level at the field point.
double plate_level_now();

int savefile_planesource();
int openfile_planesource();
void Planesources_EXCEL();
void export_to_excel_PLANESOURCE();

// The module's state as at program start (tests).
void plane_source_reset();

void register_sources_plane();
