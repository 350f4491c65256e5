#pragma once

#include <string>

// Numeric core of the indoor-barrier calculator (calculator 6): the barrier line in a
// rectangular room, the open area and the two room parts, the paths over the top and
// around both ends, and the noise reduction per octave band 31.5 Hz to 8 kHz.

// The point of the edge from (x1, y1, z1) to (x2, y2, z2) on the shortest path from the
// source (xs, ys, zs) over the edge to the receiver (xr, yr, zr), by 14 bisection passes:
// the end whose path is longer moves to the midpoint; on a tie the two quarter points
// decide, and when they tie too both ends move to them. The point is the final first end;
// the result is the path length through that end as the last pass found it before its
// move. The plenum calculator relies on this search as it stands.
float findlms(float xs, float ys, float zs, float xr, float yr, float zr, float x1, float y1,
              float z1, float x2, float y2, float z2, float *x, float *y, float *z);

namespace inbar_core {

constexpr int BANDS = 9;

// Straight-line distance between (x1, y1, z1) and (x2, y2, z2).
float distance(float x1, float y1, float z1, float x2, float y2, float z2);

struct Point {
    float x = 0, y = 0, z = 0;
};

struct InbarInputs {
    float room_length = 0, room_width = 0, room_height = 0;
    Point source, receiver;
    Point end1, end2;       // top edge ends: x, y and barrier height
    float directivity = 1;  // Q
    int ceiling_gain_on = 1;
    float extra_area_source = 0, extra_area_receiver = 0;
    // Rows: 0 room, 1 additional area on the source side, 2 on the receiver side,
    // 3 barrier face; octaves 31.5 Hz to 8 kHz.
    float absorption_rows[4][BANDS] = {};
};

// The barrier line in plan and the areas that follow from it.
struct InbarAreas {
    float ax = 0, ay = 0, bx = 0, by = 0;  // wall points A and B of the barrier line
    float room_surface = 0;                // S_room
    float barrier_area = 0;                // Sb
    float open_area = 0;                   // S: the cross-section of the room beside the barrier
    float plus_wall_length = 0;            // Pw: room walls bounding the +1 part, m
    float plus_floor_area = 0;             // F
    float plus_surface = 0;                // surface of the +1 part
    float minus_surface = 0;               // surface of the other part
};

enum Status {
    INBAR_OK = 0,
    INBAR_BAD_ROOM_SIZE,    // a room dimension <= 0
    INBAR_BAD_OPEN_AREA,    // open area <= 0 (or not a number)
    INBAR_BAD_ROOM_ALPHA,   // a room coefficient outside (0, 1]
    INBAR_BAD_DISTANCE,     // source and receiver at the same point
    INBAR_SAME_SIDE,        // source and receiver on one side of the barrier line
    INBAR_TOP_VISIBLE,      // line of sight over the top edge
    INBAR_END1_VISIBLE,     // line of sight past end 1
    INBAR_END2_VISIBLE,     // line of sight past end 2
};

// Side of a plan point relative to the barrier line: +1 or -1.
int side_of(const InbarInputs &in, float px, float py);

// Wall points, areas and room parts; INBAR_BAD_ROOM_SIZE leaves `a` as it is.
int inbar_areas(const InbarInputs &in, InbarAreas &a);
// The first input that no room, barrier, source or receiver can have, as the sentence the
// user is shown, or "": a point outside the room, a barrier height of 0 or below or above
// the ceiling, a directivity of 0 or below, an absorption coefficient outside 0 to 1 (of
// the room above 0), an additional absorbing area below 0 or larger than the surface of its
// part of the room, or a barrier that leaves no opening. Needs the areas of inbar_areas.
std::string inbar_refusal(const InbarInputs &in, const InbarAreas &a);

// What one band computed, for the diagnostic print.
struct BandTrace {
    float f = 0, k1 = 0, k2 = 0, d_factor = 0;
    float a[3] = {}, b[3] = {}, n[3] = {};  // legs and Fresnel numbers of top, end 1, end 2
    float d = 0;
    float room_spl = 0, barrier_spl = 0, nr_before = 0, nr_after = 0;
};

// Upper limit of the ceiling gain per band, dB.
extern const float ceiling_gain_limit[BANDS];

// The noise reduction per band for sound speed c (m/s) and the octave centres. Checks the
// inputs first (open area, room coefficients, source-receiver distance, then the three
// shadow tests); `nr` is written only on success. `trace` (optional) receives every band.
int inbar_nr(const InbarInputs &in, const InbarAreas &a, float c, const float centre[BANDS],
             float nr[BANDS], BandTrace trace[BANDS] = nullptr);

} // namespace inbar_core
