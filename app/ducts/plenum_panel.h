/*
 * Named control numbers let the plenum code address panels 71 and 135 without bare literals. The
 * two absorption arrays share one band index, so row k of the text table fills ALPHA[k] and
 * ALPHA_B[k].
 */
#pragma once

// Control numbers of calculator 56's panel 71 and of its estimate panel 135.
namespace plenum_panel {

// Band i = 0 (25 Hz) to 26 (10 kHz).
constexpr int ALPHA[27] = {64, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23,
                           22, 21, 20, 19, 18, 17, 15, 14, 7,  6,  5,  4,  3};
// The numbers skip 59 (index 3 is 60, index 4 is 58), so a control must be looked up here, not
// computed from its band.
constexpr int ALPHA_B[27] = {63, 62, 61, 60, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49,
                             48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36};
// Octaves 31.5 Hz to 8 kHz.
constexpr int OCT_PLENUM[9] = {146, 145, 144, 143, 142, 141, 140, 139, 138};
constexpr int OCT_BARRIER[9] = {137, 127, 126, 125, 124, 123, 122, 121, 120};
constexpr int OCT_TOTAL[9] = {136, 135, 134, 133, 132, 131, 130, 129, 128};

enum {
    LENGTH = 85, WIDTH = 76, HEIGHT = 75,
    X_IN = 88, Y_IN = 87, Z_IN = 86, X_OUT = 74, Y_OUT = 73, Z_OUT = 72,
    D_IN = 84, H_IN = 80, D_OUT = 79, H_OUT = 78, CUTOFF = 77,
    METHOD = 185, CONFIG = 16, POINTS = 83, ORDERS_L = 82, ORDERS_H = 81, RESISTANCE = 106, REACTANCE = 105,
    MODAL_NOTE = 197,
    BARRIER_ON = 70, X1 = 71, Y1 = 69, H1 = 68, X2 = 67, Y2 = 66, H2 = 65,
    INCLUDE_PLENUM = 199, INCLUDE_BARRIER = 198,
    GRAPH = 149, CURSOR = 184, CURSOR_F = 148, CURSOR_L = 147, OVERLAP = 180, COLOUR = 182,
    ESTIMATE = 200,
};

// Panel 135, the single-formula estimate.
enum {
    // Numbers are unique only within a panel: 16 is E_SURFACE here but CONFIG on panel 71.
    E_DISTANCE = 27, E_AREA = 20, E_SURFACE = 16, E_ALPHA = 25, E_ANGLE = 26, E_TL = 37, E_CLOSE = 2,
};

} // namespace plenum_panel
