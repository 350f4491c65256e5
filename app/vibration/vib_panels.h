/*
 * Names the numeric control identifiers of the vibration panels, with one namespace for each
 * calculator. The calculators shown open their own namespace with a using directive and pass these
 * constants, together with the panel, to the vib_io helpers. A number has meaning only with its
 * panel: 3 is V2 in move_panel but E1's neighbour-free ZETA2 in iso2_panel. The constants are
 * plain ints to the compiler, so a wrong number or panel still compiles and reads or writes
 * another control. Names such as GRAPH and CURSOR recur, so opening two of these namespaces in one
 * scope makes them ambiguous.
 */
#pragma once

// Control numbers of the vibration panels 124 to 130.

// Calculator 61, panel 128.
namespace iso1_panel {
enum {
    ZETA = 61, MODE_DEFLECTION = 65, MODE_STIFFNESS = 62, DEFLECTION = 41, STIFFNESS = 30, MASS = 40,
    SPRING_MASS = 39, WITH_SPRING_MASS = 15, FORCING_F = 44,
    F0 = 25, DAMPED = 19, DISPLACEMENT_PEAK = 18, VELOCITY_PEAK = 4, ACCELERATION_PEAK = 3, MAGNIFICATION_PEAK = 17,
    RATIO = 5, TRANSMISSIBILITY = 16, GRAPH = 66, AXIS_HZ = 99,
    // coil spring
    LOAD = 38, COIL_DIAMETER = 37, WIRE = 36, DENSITY = 35, COILS = 34, YOUNG = 31, POISSON = 32, HELIX = 33,
    S_MASS = 14, S_STIFFNESS = 8, SURGE_1 = 13, SURGE_2 = 10, SURGE_3 = 9, F_WITH_MASS = 12, F_WITHOUT_MASS = 11,
    // damping converter
    LOSS = 53, CRITICAL = 54, DECREMENT = 55, T60 = 52,
    // unit converter
    UNIT_F = 42, ACC = 56, ACC_DB = 51, VEL = 50, VEL_DB = 49, DIS = 48, DIS_DB = 47, FORCE = 46, FORCE_DB = 45,
    // reverse design
    R_F = 57, R_ZETA = 60, R_GIVEN_T = 64, R_GIVEN_DB = 63, R_T = 58, R_DB = 59, R_F0 = 23, R_DEFLECTION = 24,
    // graph tools
    CURSOR = 43, CURSOR_RATIO = 7, CURSOR_HZ = 2, CURSOR_DB = 6, COLOUR = 28, OVERLAP = 26,
};
} // namespace iso1_panel

// Calculator 62, panel 126, and its mode-ratio panel 124.
namespace iso4_panel {
// The two panels of this calculator share one namespace but not their numbers: 6 is KY_SUM on
// panel 126 and RATIO_X_UPPER on panel 124, so the panel passed must match the constant.
enum {
    MASS = 34, HEIGHT = 32, SPACING_X = 31, SPACING_Y = 27, LENGTH = 26, WIDTH = 25, BLOCK_HEIGHT = 24,
    FROM_BLOCK = 36, GIVEN_RADII = 35, RHO1 = 30, RHO2 = 28, RHO_Z = 29,
    KX_SUM = 8, KZ_SUM = 7, KY_SUM = 6, INERTIA = 33, FZ = 11, F_ROTATION = 10,
    X_UPPER = 9, X_LOWER = 5, Y_UPPER = 4, Y_LOWER = 2,
    SHOW_RATIOS = 37, MODEL_NOTE = 913,
};
// The twelve numbers fall without a gap, KX from 23 to 20, KZ from 19 to 16 and KY from 15 to 12;
// an index of 0 to 3 reaches each group.
constexpr int KX[4] = {23, 22, 21, 20};
constexpr int KZ[4] = {19, 18, 17, 16};
constexpr int KY[4] = {15, 14, 13, 12};
// Panel 124.
enum { RATIO_X_UPPER = 6, RATIO_X_LOWER = 5, RATIO_Y_UPPER = 4, RATIO_Y_LOWER = 2, RATIOS_CLOSE = 7 };
} // namespace iso4_panel

// Calculator 63, panel 130.
namespace support_panel {
// MACHINE_IS_MASS and SUPPORT_IS_MASS_SPRING select a description when they hold 1, and
// GRAPH_CHOICE draws the table when it is not 0. The table controls are not numbered regularly, so
// they are looked up in ROWS and not calculated: ROWS[0][5] = 45 is the result of row 1,
// ROWS[9][5] = 3 that of row 10.
enum {
    MACHINE_IS_MASS = 116, MACHINE_MASS = 79, MACHINE_RE = 87, MACHINE_IM = 86,
    SUPPORT_IS_MASS_SPRING = 115, SUPPORT_MASS = 78, SUPPORT_STIFFNESS = 72, SUPPORT_RE = 85, SUPPORT_IM = 80,
    ISOLATOR = 73, F = 70, T = 2, E = 51, F_LO = 64, F_HI = 57, TABLE_ISOLATOR = 71, GRAPH_CHOICE = 39, GRAPH = 88,
    CURSOR = 27, CURSOR_F = 10, CURSOR_DB = 9, COLOUR = 21, OVERLAP = 19,
};
// Table rows 1 to 10: frequency, machine Re, Im, support Re, Im, result.
constexpr int ROWS[10][6] = {
    {65, 84, 83, 82, 81, 45}, {58, 77, 76, 75, 74, 38}, {52, 69, 68, 67, 66, 32}, {46, 63, 62, 61, 59, 25},
    {40, 56, 55, 54, 53, 12}, {33, 50, 49, 48, 47, 8},  {26, 44, 43, 42, 41, 6},  {13, 37, 36, 35, 34, 5},
    {11, 31, 30, 29, 28, 4},  {7, 24, 23, 18, 14, 3},
};
} // namespace support_panel

// Calculator 64, panel 127.
namespace absorber_panel {
// The five graph tools, CURSOR to OVERLAP, have the same numbers here as in support_panel, but not
// as in iso2_panel.
enum {
    MACHINE_BY_STIFFNESS = 37, MACHINE_BY_F = 36, MACHINE_MASS = 34, MACHINE_STIFFNESS = 30, MACHINE_F = 35,
    MACHINE_ZETA = 3, ABSORBER_BY_STIFFNESS = 39, ABSORBER_BY_F = 38, ABSORBER_MASS = 33, ABSORBER_STIFFNESS = 31,
    ABSORBER_F = 29, ABSORBER_ZETA = 2, MARK_MACHINE_STIFFNESS = 76, MARK_MACHINE_F = 75,
    MARK_ABSORBER_STIFFNESS = 74, MARK_ABSORBER_F = 68, FORCE = 5, FACTOR = 43,
    DEFLECTION = 25, F1 = 23, F2 = 24, ABSORBER_AMPLITUDE = 26, COUPLED_UPPER = 14, COUPLED_LOWER = 18,
    OPTIMUM_MASS = 32, OPTIMUM_STIFFNESS = 13, OPTIMUM_ZETA = 7, OPTIMUM_F = 12, OPTIMUM_UPPER = 11,
    OPTIMUM_LOWER = 8, F_LO = 6, F_HI = 4, CURVE = 40, GRAPH = 28,
    CURSOR = 27, CURSOR_F = 10, CURSOR_DB = 9, COLOUR = 21, OVERLAP = 19,
};
} // namespace absorber_panel

// Calculator 65, panel 125.
namespace iso2_panel {
// KIND = 0 labels the graph as force transmissibility; other values label it as displacement
// amplitude.
enum {
    M2 = 31, K2 = 28, ZETA2 = 3, M1 = 25, K1 = 24, ZETA1 = 2,
    UPPER_F = 22, UPPER_DEFLECTION = 23, LOWER_F = 21, LOWER_DEFLECTION = 19, FA = 16, FB = 15,
    COUPLED_LOWER = 18, COUPLED_UPPER = 17, F_MIN = 6, F_MAX = 4, KIND = 32, FORCE = 5, FACTOR = 43, GRAPH = 27,
    CURSOR = 26, CURSOR_F = 8, CURSOR_DB = 7, COLOUR = 14, OVERLAP = 12,
};
} // namespace iso2_panel

// Calculator 66, panel 129.
namespace move_panel {
// COUNT works both ways: a load reads the wanted number of rows from it and writes back the
// accepted number. COLUMN holds 1 to 5 for v1, v2, vN, Z1/Z2 and ZN/Z1, and LOG_AXIS = 1 makes the
// frequency axis logarithmic.
enum {
    F = 11, V1 = 18, VN = 14, Z12 = 13, ZN1 = 12, V2 = 3, COUNT = 4, F_FIRST = 8, F_LAST = 5, COLUMN = 2,
    LOG_AXIS = 33, GRAPH = 23, CURSOR = 27, CURSOR_F = 10, CURSOR_VALUE = 9, COLOUR = 21, OVERLAP = 19,
};
} // namespace move_panel
