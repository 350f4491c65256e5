#pragma once

// Control numbers of the pipe-lagging panel 69 (calculator_panel).
namespace pipe_panel {

enum {
    WAVE_SPEED = 3,
    SURFACE_MASS = 4,
    CRITICAL_FREQ = 5,
    RING_FREQ = 6,
    ISO_FIGURE = 7,
    RESONANCE_FREQ = 8,
    DIAMETER = 9,
    RHO2 = 10,
    NU2 = 11,
    E2 = 12,
    H2 = 13,
    RHO1 = 14,
    NU1 = 15,
    E1 = 16,
    H1 = 17,
    SPARE = 18,
    INSULATION = 19,
    JACKETS = 20,
    METHOD = 41,
    ISO_OPTION = 42,
    MASS = 43,
};

// Section lines 1 to 13 in file order (lines 1 and 2 are integers).
constexpr int SECTION[13] = {METHOD, JACKETS, INSULATION, SPARE, DIAMETER, H1, RHO1,
                             E1,     NU1,     H2,         RHO2,  E2,       NU2};

} // namespace pipe_panel
