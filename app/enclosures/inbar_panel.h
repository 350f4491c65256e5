#pragma once

// Control numbers of the indoor-barrier panel 40 (calculator_panel).
namespace inbar_panel {

enum {
    END2_H = 3,
    END2_Y = 4,
    END2_X = 5,
    END1_H = 6,
    END1_Y = 7,
    Q = 8,
    EXTRA_RECEIVER = 9,
    EXTRA_SOURCE = 10,
    OPEN_AREA = 11,
    BARRIER_AREA = 12,
    ROOM_SURFACE = 13,
    END1_X = 14,
    RECEIVER_Z = 15,
    RECEIVER_Y = 16,
    CEILING = 17,
    RECEIVER_X = 18,
    ROOM_HEIGHT = 19,
    ROOM_WIDTH = 20,
    ROOM_LENGTH = 21,
    SOURCE_Z = 22,
    SOURCE_Y = 23,
    SOURCE_X = 24,
};

// Absorption rows, octaves 31.5 Hz to 8 kHz: room, additional area on the source side,
// on the receiver side, barrier face.
constexpr int ROWS[4][9] = {
    {55, 61, 60, 59, 57, 56, 54, 53, 52},
    {38, 42, 41, 40, 39, 37, 36, 35, 34},
    {30, 33, 32, 31, 29, 28, 27, 26, 25},
    {46, 51, 50, 49, 48, 47, 45, 44, 43},
};

// The geometry inputs in project-file order: room, source, receiver, end 1, end 2.
constexpr int GEOMETRY[15] = {ROOM_LENGTH, ROOM_WIDTH, ROOM_HEIGHT, SOURCE_X, SOURCE_Y,
                              SOURCE_Z,    RECEIVER_X, RECEIVER_Y, RECEIVER_Z, END1_X,
                              END1_Y,      END1_H,     END2_X,     END2_Y,     END2_H};

} // namespace inbar_panel
