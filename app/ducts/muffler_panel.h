/*
 * Gives names to the control numbers of three panels so that other code can address controls
 * without bare numbers. A number has meaning only within its own panel: 4 is OCT_8000 on panel 53
 * but FR_T on panel 35, so each name must be used with the handle of the panel it is listed under.
 */
#pragma once

// Control numbers of calculator 53's panels.
namespace muffler_panel {

// Panel 53 (calculator_panel).
enum {
    // The values identify controls and do not follow frequency, so they must not be computed from
    // a band index.
    OCT_8000 = 4, OCT_4000 = 5, OCT_2000 = 6, OCT_1000 = 7, OCT_31 = 8, OCT_63 = 9, OCT_500 = 10,
    CURSOR_F = 12, CURSOR_L = 11, GRAPH = 15, OVERLAP = 21, COLOUR = 23, PRESSURE_DROP = 28, CURSOR = 29,
    F_LINED = 30, F_INLET = 31, F_EXIT = 32, F_EXPANSION = 33, HALF_LIMIT = 34, F_BEND = 35, F_TOTAL = 36,
    LIMIT_LINED = 38, LIMIT_TOTAL = 39, FREQ = 40, AREA = 41, OPEN_AREA = 42, FACING = 43, HOLE = 44,
    R_ACROSS = 45, R_ALONG = 46, RHO = 47, C = 48, EXP_LINED = 49, CHAMBER = 50, RATIO = 51,
    WIDTH = 52, HEIGHT = 53, BEND_LAMBDA = 54, BEND_WIDTH = 55, THICKNESS = 56, SHEET = 57, PERIMETER = 58,
    LENGTH = 59, FLOW = 60, INC_BEND = 61, INC_EXPANSION = 62, INC_EXIT = 63, INC_INLET = 64, INC_LINED = 65,
    BEND_OPTION = 66, EXIT_TABLE = 67, BULK = 68, ROUND_BEND = 69, BEND_VARIANT = 70, SHAPE = 71,
    FACING_ON = 72, PERFORATED_ON = 73, BEND_METHOD = 74, CONFIG = 75, PLOTTED = 76,
    PICTURE_RECT = 143, PICTURE_CIRC = 144,
};
// These two run against the frequency order, 14 then 13; loops over octaves should go through
// OCTAVES.
constexpr int OCT_125 = 14, OCT_250 = 13;
// Octave results 31.5 Hz to 8 kHz.
constexpr int OCTAVES[9] = {OCT_31, OCT_63, OCT_125, OCT_250, OCT_500, OCT_1000, OCT_2000, OCT_4000, OCT_8000};

// Panel 49 (sub_panel_2): the narrow-band curves.
enum { NB_GRAPH = 5, NB_CURSOR_F = 9, NB_CURSOR_L = 10 };

// Panel 35 (sub_panel_3): flow resistivity and temperature.
enum { FR_T0 = 3, FR_T = 4, FR_R1 = 6, FR_R2 = 7, FR_R1_0 = 8, FR_R2_0 = 9 };

} // namespace muffler_panel
