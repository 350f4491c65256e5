/*
 * Maps the fields of the enclosure calculator to control numbers, so that calculation and file
 * code can address them by name and band. A number has meaning only together with its panel: 3 is
 * TOTAL_AREA on panel 26 but COOL_FLOW on panel 21. The numbers follow no regular step, so they
 * must be looked up here, not computed.
 */
#pragma once

// Control numbers of the enclosure panels: 26 (calculator_panel) and the cooling-air
// panel 21 (extra_panel). Band arrays run 31.5 Hz to 8 kHz.
namespace encl_panel {

enum {
    WALL_AREA = 2,
    TOTAL_AREA = 3,
    LINER_VALUE = 10,
    PARTIAL_NR = 32,
    PARTIAL_FRACTION = 77,
    PARTIAL_TL = 100,
    Q1 = 109,
    ROOM_HEIGHT = 110,
    ROOM_WIDTH = 111,
    ROOM_LENGTH = 112,
    DISTANCE = 113,
    Q2 = 114,
    ELEMENT_COUNT = 147,
    MODE = 148,
    TICK_LP1 = 204,
    TICK_LP2 = 205,
    TICK_LP2P = 206,
    TICK_LW = 207,
    LINER = 208,
    IN_ROOM = 209,
    ELEMENT_HEADING = 215,
    COOLING_BUTTON = 216,
};

constexpr int ELEMENT_AREA[6] = {9, 8, 7, 6, 5, 4};
constexpr int WALL_TL[9] = {143, 146, 17, 16, 15, 14, 13, 12, 11};
constexpr int CORRECTION[9] = {34, 36, 24, 23, 22, 21, 20, 19, 18};
constexpr int NR[9] = {33, 35, 31, 30, 29, 28, 27, 26, 25};
constexpr int ROOM_ALPHA[9] = {86, 85, 84, 83, 82, 81, 80, 79, 78};
constexpr int LW[9] = {142, 108, 107, 106, 105, 104, 103, 102, 101};
constexpr int LP1[9] = {141, 122, 121, 120, 119, 118, 117, 116, 115};
constexpr int LP2[9] = {140, 130, 129, 128, 127, 126, 125, 124, 123};
constexpr int LP2P[9] = {139, 138, 137, 136, 135, 134, 133, 132, 131};
// Indexed as [element][band]: ELEMENT_ALPHA[5][0] is control 96, the 31.5 Hz coefficient of
// element 6, whose area is ELEMENT_AREA[5].
constexpr int ELEMENT_ALPHA[6][9] = {
    {87, 92, 91, 90, 89, 88, 76, 75, 74}, {69, 73, 72, 71, 70, 68, 67, 66, 65},
    {61, 64, 63, 62, 60, 59, 57, 56, 55}, {52, 54, 53, 51, 50, 49, 48, 47, 46},
    {44, 45, 43, 42, 41, 40, 39, 38, 37}, {96, 145, 144, 99, 98, 97, 95, 94, 93},
};

// Panel 21.
enum { COOL_FLOW = 3, COOL_HEAT = 4, COOL_RISE = 5 };

} // namespace encl_panel
