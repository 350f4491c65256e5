#pragma once

// Control numbers of the barrier panel 12 (barrier_panel), the path-trace panel 13
// (text_output_panel) and the ground dialog 80 (ground_panel).
namespace barrier_panel_ctrl {

enum {
    B4_TOP = 2,
    B4_Y = 3,          // display: B2 y
    B4_X = 4,          // display: B3 x
    B3_TOP = 6,
    B3_Y = 7,          // display: B1 y
    B3_X = 8,
    B3_GROUND = 9,
    B1_GROUND = 10,
    R_GROUND = 11,
    S_GROUND = 12,
    B2_TOP = 13,
    B2_Y = 14,
    B2_X = 15,         // display: B1 x
    B1_TOP = 16,
    B1_Y = 17,
    B1_X = 18,
    R_Z = 19,
    R_Y = 20,
    R_X = 21,
    S_Z = 22,
    S_Y = 23,
    REF_HEIGHT = 24,
    WIND = 25,
    TEMP_GRADIENT = 26,  // K per 1000 m
    S_X = 27,
    BARRIER_TYPE = 29,
    GROUND_MODEL = 30,
    SOURCE_TYPE = 31,
    ROUGHNESS = 32,
    GROUND_REC = 33,
    GROUND_BAR = 34,
    GROUND_SRC = 35,
    GROUND_PATHS = 36,
    ENDS = 37,
    EXPONENT = 38,
    PROGRAM_RC = 39,
    PROGRAM_G = 40,
    WAVE_TYPE = 41,
    PROFILE_CLASS = 42,
    METHOD = 47,
    ISO_OPTION = 52,
    DONE = 62,
    NOTE_AXES = 70,
    SHOW_TRACE = 71,
};

// Panel 13.
enum { TRACE_BOX = 3 };
// Panel 80.
enum { USER_FLOW_RESISTIVITY = 3 };

} // namespace barrier_panel_ctrl
