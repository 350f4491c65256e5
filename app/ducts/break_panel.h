/*
 * Numbers the controls of the panel so that calculation and file code reach them by name. The
 * nine-entry tables are indexed by octave band, so one loop index k picks the same band in each.
 */
#pragma once

// Control numbers of calculator 57's panel 15.
namespace break_panel {

enum {
    C = 25, LENGTH = 6, MASS = 3, SIDE_A = 5, SIDE_B = 4,
    F_OUT = 90, LWI_OUT_X = 91, ATT_SWITCH = 111, ATT_X = 92,
    F_IN = 84, LWO_IN_X = 85, GRAPH_CHOICE = 68,
    A_PL = 87, F_L = 88, LWO_X = 89, F_C = 86, LWI_IN_X = 83,
    NAME = 152, GRAPH = 2, CURSOR = 27, CURSOR_F = 10, CURSOR_L = 9, COLOUR = 21, OVERLAP = 19,
};
constexpr int LW_INSIDE[9] = {102, 103, 104, 105, 106, 107, 108, 109, 110};
constexpr int ATTENUATION[9] = {93, 94, 95, 96, 97, 98, 99, 100, 101};
constexpr int LW_OUTSIDE[9] = {74, 75, 76, 77, 78, 79, 80, 81, 82};
constexpr int TL_OUT[9] = {36, 37, 38, 39, 40, 41, 42, 43, 44};
constexpr int CORRECTION[9] = {45, 46, 47, 48, 49, 50, 51, 52, 53};
// The run skips 60, as the next two tables skip CURSOR (27) and GRAPH_CHOICE (68), so a number
// can't be computed as first plus k.
constexpr int LW_RADIATED[9] = {54, 55, 56, 57, 58, 59, 61, 62, 63};
constexpr int TL_IN[9] = {26, 28, 29, 30, 31, 32, 33, 34, 35};
constexpr int LW_ENTERING[9] = {64, 65, 66, 67, 69, 70, 71, 72, 73};
constexpr int GRAPHED[9] = {24, 18, 14, 13, 12, 11, 8, 7, 23};

} // namespace break_panel
