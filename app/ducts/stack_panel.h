/*
 * Named control numbers tie each quantity of the stack calculator to its fields on panel 121.
 * Calculation and file code walk the arrays by a common band index, 0 to 8 for octaves and 9 for
 * the extra frequency.
 */
#pragma once

// Control numbers of calculator 55's panel 121.
namespace stack_panel {

// Ten controls per quantity: the octaves 31.5 Hz to 8 kHz, then the extra frequency.
constexpr int IL[10] = {39, 77, 91, 92, 93, 94, 95, 96, 97, 129};
// Numbers do not follow the bands: 31.5 Hz is 56 but 500 Hz is 54.
constexpr int AE[10] = {56, 58, 82, 84, 54, 55, 57, 81, 83, 89};
constexpr int AES[10] = {46, 48, 66, 68, 44, 45, 47, 65, 67, 88};
constexpr int SOURCE[10] = {34, 35, 36, 37, 38, 40, 41, 42, 43, 90};
constexpr int AEM[10] = {51, 53, 70, 75, 49, 50, 52, 69, 74, 87};
constexpr int DIS[10] = {112, 113, 114, 115, 116, 117, 118, 119, 120, 126};
constexpr int DI[10] = {100, 102, 122, 124, 98, 99, 101, 121, 123, 127};
constexpr int NR[10] = {103, 104, 105, 106, 107, 108, 109, 110, 111, 125};
constexpr int SPL[10] = {59, 61, 62, 63, 64, 76, 78, 79, 80, 85};
// Nine entries only, since the graph has no extra frequency.
constexpr int GRAPHED[9] = {7, 8, 14, 13, 9, 6, 5, 4, 3};

enum {
    F_EXTRA = 86, F_EXTRA_2 = 128, R_STACK = 26, R_OUTLET = 25, D_STACK = 30, D_OUTLET = 33, L_OUTLET = 32,
    L_ADDED = 31, ANGLE_STACK = 28, ANGLE_OUTLET = 27, SOURCE_KIND = 71, MODE = 72, R_MEAS = 16, ANGLE_MEAS = 20,
    SELECTOR = 73, GRAPH = 15, SOURCE_NAME = 165, CURSOR = 29, CURSOR_F = 12, CURSOR_L = 11, COLOUR = 23,
    OVERLAP = 21,
};

} // namespace stack_panel
