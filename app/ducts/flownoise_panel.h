/*
 * Names the numbers by which the calculator's code addresses its controls. A number means
 * something only together with its panel: 32 is SIL_HALF_SPLITTER on panel 34 but the first airway
 * height on panel 31. The arrays serve loops, so their element order carries meaning.
 */
#pragma once

// Control numbers of calculator 54's panels.
namespace flownoise_panel {

// Panel 34 (calculator_panel).
// Silencer pressure drop.
enum {
    SIL_TYPE = 89, SIL_SPEED = 31, SIL_LENGTH = 30, SIL_HEIGHT = 12, SIL_WIDTH = 8, SIL_SPLITTER = 11,
    SIL_HALF_WIDTH = 28, SIL_HALF_SPLITTER = 32, SIL_ENTRANCE = 86, SIL_EXIT = 85, SIL_TYPE0_NOTE = 44,
    SIL_K_ENTRY = 16, SIL_K_EXIT = 15, SIL_K_FRICTION = 17, SIL_K = 18,
    SIL_DP_ENTRY = 24, SIL_DP_EXIT = 23, SIL_DP_FRICTION = 22, SIL_DP = 25,
};
// Straight duct.
enum {
    DUCT_MATERIAL = 87, DUCT_ROUGHNESS = 7, DUCT_SPEED = 35, DUCT_LENGTH = 33, DUCT_AREA = 14,
    DUCT_PERIMETER = 13, DUCT_LAMBDA = 26, DUCT_K = 19, DUCT_DP = 27,
};
// Fittings.
enum {
    FIT_SYSTEM = 90, FIT_ITEM = 93, FIT_VARIANT = 92, FIT_ANGLE_NOTE = 100, FIT_DUCT_NOTE = 45,
    FIT_SPEED = 34, FIT_K = 20, FIT_DP = 21, FIT_METHOD_NOTE = 110,
};
// The section writes these four in this order, so swapping elements would exchange saved
// dimensions.
constexpr int FIT_DIMS[4] = {6, 5, 4, 3};
// Flow noise.
enum {
    FN_CONFIG = 91, FN_ELEMENT = 88, FN_SPEED = 43, FN_DIM1 = 41, FN_DIM2 = 40, FN_AIRWAYS = 42,
    FN_STATIC = 29, FN_DROP = 9, FN_FREE_STREAM = 38, FN_F_MIN = 37, FN_GRAPH = 36, FN_HIDDEN = 10,
    FN_CURSOR = 64, FN_CURSOR_F = 48, FN_CURSOR_L = 47, FN_COLOUR = 59, FN_OVERLAP = 57,
};
// Octave levels 31.5 Hz to 8 kHz.
constexpr int FN_OCTAVES[9] = {63, 61, 56, 52, 51, 50, 49, 46, 62};

// Panel 31 (sub_panel_4): airways 1 to 15.
constexpr int AIRWAY_HEIGHT[15] = {32, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3};
// Element i of the three arrays describes the same airway: the third one uses controls 15, 29 and
// 50.
constexpr int AIRWAY_WIDTH[15] = {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17};
constexpr int AIRWAY_SPEED[15] = {52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38};
constexpr int AIRWAYS_ALIKE = 53;

} // namespace flownoise_panel
