// Shortest paths from a point over one or two edges to another point: the geometry under the
// rows of the barrier program's path table.
#pragma once

#include <array>

namespace barrier::geo {

struct Vec {
    double x = 0, y = 0, z = 0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dist(Vec a, Vec b);

// How far an edge point is lowered so that refracted rays become straight: s (D - s) / (2 Rc)
// with s the point's plan distance from the source along the plan line source-receiver and D
// that line's length. `curvature` is 1 / (2 Rc), 0 for straight rays.
struct Bend {
    double sx = 0, sy = 0;  // source, plan
    double ux = 0, uy = 0;  // unit plan direction source to receiver
    double span = 0;        // D
    double curvature = 0;
    double at(double x, double y) const;
};

// A diffracting edge in the plane x = `x`. A top edge is the line through (x, y0, z0) with
// slope dz/dy, lowered by the bend; it extends without end, and a path over it is
// parametrised by y. An end edge is vertical at y = y0 from `lo` to `hi`, parametrised by z;
// the path passes it on the open side `outward` (+1: y > y0, -1: y < y0).
struct Edge {
    bool vertical = false;
    double x = 0;
    double y0 = 0, z0 = 0, slope = 0;
    const Bend *bend = nullptr;
    double lo = 0, hi = 0, outward = 1;

    Vec at(double t) const;
    // Whether a path point q in this edge's plane passes it (above a top, outside an end).
    bool cleared_by(Vec q) const;
};

struct Path {
    double length = 0;
    int count = 0;  // edge points the path bends over, in order of x
    std::array<Vec, 2> points{};
    bool bright = false;  // the straight line from start to end clears every edge
};

// The shortest path from `s` over the edges (sorted by x, all strictly between s.x and r.x) to
// `r`, pulled taut: an edge that the string clears does not bend it. When the straight line
// clears every edge, the path over the edge that comes closest to it.
Path shortest_over(Vec s, Vec r, const Edge *const *edges, int n);

} // namespace barrier::geo
