/*
 * Computes, band by band, the noise reduction of a barrier standing in a rectangular room, as the
 * level without the barrier minus the level with it. The areas come first: inbar_areas cuts the
 * room along the barrier line, and both inbar_refusal and inbar_nr read its result, so it must
 * have run on the same inputs. inbar_refusal words the first unusable input as a sentence, while
 * inbar_nr makes its own checks and answers with a status. inbar_nr then takes three paths past
 * the barrier, over the top and round each end, and joins their diffracted sound to the
 * reverberant sound that passes the opening.
 */
#include "app/enclosures/core/inbar_core.h"

#include "app/shell/core/input_check.h"

#include <algorithm>
#include <cmath>

namespace inbar_core {

// Upper limits in dB, one per band, of the extra reduction that inbar_nr adds when the ceiling
// gain is on. A limit of 0 leaves a positive reduction unchanged in that band.
const float ceiling_gain_limit[BANDS] = {0, 0, 0, 4, 5, 6, 7, 0, 0};

float distance(float x1, float y1, float z1, float x2, float y2, float z2) {
    // Widening before the subtraction keeps the small coordinate differences from being rounded in
    // single precision; only the final result is narrowed.
    double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1,
           dz = static_cast<double>(z2) - z1;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFourPi = 12.566370614359172;

float dist(const Point &p, const Point &q) {
    return distance(p.x, p.y, p.z, q.x, q.y, q.z);
}

float plan_dist(float x1, float y1, float x2, float y2) {
    return distance(x1, y1, 0.0f, x2, y2, 0.0f);
}

// acos of a cosine that rounding may have pushed just outside [-1, 1].
double safe_acos(double c) {
    // Without the clamp acos could return NaN, and the caller's test against pi would then be
    // false, so a visible edge would pass as a shadowing one.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// Sum of the angles that the directions to S and to R make with n; above pi the line
// of sight passes the edge on the wrong side.
double angle_sum(const Point &s, const Point &r, const Point &m, double nx, double ny, double nz) {
    double ux = s.x - m.x, uy = s.y - m.y, uz = s.z - m.z;
    double vx = r.x - m.x, vy = r.y - m.y, vz = r.z - m.z;
    double lu = std::sqrt(ux * ux + uy * uy + uz * uz);
    double lv = std::sqrt(vx * vx + vy * vy + vz * vz);
    double ln = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A source or receiver on the edge itself sees along it: no shadow from that edge.
    if (lu == 0.0 || lv == 0.0 || ln == 0.0)
        return kPi;
    return safe_acos((ux * nx + uy * ny + uz * nz) / (lu * ln)) +
           safe_acos((vx * nx + vy * ny + vz * nz) / (lv * ln));
}

// Where the barrier line meets the walls, and the +1 part's wall length and floor area.
void room_parts(const InbarInputs &in, InbarAreas &a) {
    float lx = in.room_length, ly = in.room_width;
    float x1 = in.end1.x, y1 = in.end1.y, x2 = in.end2.x, y2 = in.end2.y;
    a.plus_wall_length = 0.0f;
    a.plus_floor_area = 0.0f;
    // A line parallel to the y axis has no slope, so it is handled before the division below. The
    // +1 part is then the side of smaller x, as in side_of, and A and B follow the direction from
    // end 1 to end 2.
    if (x1 == x2) {
        a.ax = a.bx = x1;
        a.ay = y2 > y1 ? 0.0f : ly;
        a.by = y2 > y1 ? ly : 0.0f;
        a.plus_wall_length = 2.0f * x1 + ly;
        a.plus_floor_area = x1 * ly;
        return;
    }
    float slope = (y2 - y1) / (x2 - x1);
    auto y_at = [&](float x) { return y1 + slope * (x - x1); };
    auto x_at = [&](float y) { return x1 + (y - y1) / slope; };
    enum Wall { X0, XL, Y0, YL };
    // Where the line meets the room on the side of the end wall x = `edge`: that wall
    // itself, or the wall y = 0 or y = Ly that it crosses first.
    auto meet = [&](float edge, Wall end_wall, float &px, float &py) {
        float y = y_at(edge);
        if (y >= 0.0f && y <= ly) {
            px = edge;
            py = y;
            return end_wall;
        }
        py = y < 0.0f ? 0.0f : ly;
        px = x_at(py);
        return y < 0.0f ? Y0 : YL;
    };
    // A is the meeting point on the side of x = 0 and B the one on the side of x = Lx, whichever
    // end of the barrier was entered first. The pair of walls they lie on selects the formula.
    Wall wa = meet(0.0f, X0, a.ax, a.ay);
    Wall wb = meet(lx, XL, a.bx, a.by);
    float pw = 0.0f, f = 0.0f;
    if (wa == X0 && wb == XL) {
        float ya = a.ay, yb = a.by;
        pw = ya + lx + yb;
        f = lx * (ya + yb) / 2.0f;
    } else if (wa == X0 && wb == Y0) {
        pw = a.ay + a.bx;
        f = a.ay * a.bx / 2.0f;
    } else if (wa == X0 && wb == YL) {
        pw = a.ay + lx + ly + (lx - a.bx);
        // The +1 part lies below the line, so here it is the whole floor less the triangle cut off
        // at the corner (0, Ly).
        f = lx * ly - a.bx * (ly - a.ay) / 2.0f;
    } else if (wa == Y0 && wb == XL) {
        pw = (lx - a.ax) + a.by;
        f = (lx - a.ax) * a.by / 2.0f;
    } else if (wa == Y0 && wb == YL) {
        // In a 10 m by 6 m room with a line through (2, 0) and (8, 6), the +1 part has 8 + 6 + 2 =
        // 16 m of wall and (8 + 2) * 6 / 2 = 30 m2 of floor.
        pw = (lx - a.ax) + ly + (lx - a.bx);
        f = ((lx - a.ax) + (lx - a.bx)) * ly / 2.0f;
    } else if (wa == YL && wb == XL) {
        pw = lx + a.ax + ly + a.by;
        f = lx * ly - (lx - a.ax) * (ly - a.by) / 2.0f;
    } else if (wa == YL && wb == Y0) {
        pw = a.ax + ly + a.bx;
        f = (a.ax + a.bx) * ly / 2.0f;
    }
    // Otherwise the line misses the room: the +1 part is empty and the open area shows it.
    a.plus_wall_length = pw;
    a.plus_floor_area = f;
}

} // namespace

// Points on the line count as +1. The convention must match room_parts, because the result selects
// plus_surface or minus_surface. Swapping the two ends does not change the answer, since the line
// stays the same.
int side_of(const InbarInputs &in, float px, float py) {
    float x1 = in.end1.x, y1 = in.end1.y, x2 = in.end2.x, y2 = in.end2.y;
    if (x1 == x2)
        return px > x1 ? -1 : 1;
    float line = y1 + (y2 - y1) / (x2 - x1) * (px - x1);
    return py > line ? -1 : 1;
}

int inbar_areas(const InbarInputs &in, InbarAreas &a) {
    float lx = in.room_length, ly = in.room_width, lz = in.room_height;
    // The negated comparisons also refuse NaN, and nothing has been written to the areas at this
    // point.
    if (!(lx > 0.0f) || !(ly > 0.0f) || !(lz > 0.0f))
        return INBAR_BAD_ROOM_SIZE;
    room_parts(in, a);
    float l_ab = plan_dist(a.ax, a.ay, a.bx, a.by);
    float lb = plan_dist(in.end1.x, in.end1.y, in.end2.x, in.end2.y);
    // The top edge may slope, so the barrier is a trapezoid: its plan length times the mean of the
    // two end heights.
    a.barrier_area = lb * (in.end1.z + in.end2.z) / 2.0f;
    a.open_area = l_ab * lz - a.barrier_area;
    a.room_surface = 2.0f * (lx * ly + lx * lz + ly * lz);
    // Each part takes its walls, floor and ceiling but not the barrier, so the two parts add up to
    // room_surface. A 10 x 6 x 3 m room split at x = 5 gives 16 * 3 + 2 * 30 = 108 m2 on either
    // side, and 216 m2 in all.
    a.plus_surface = a.plus_wall_length * lz + 2.0f * a.plus_floor_area;
    a.minus_surface =
        (2.0f * (lx + ly) - a.plus_wall_length) * lz + 2.0f * (lx * ly - a.plus_floor_area);
    return INBAR_OK;
}

std::string inbar_refusal(const InbarInputs &in, const InbarAreas &a) {
    using input_check::number;
    float lx = in.room_length, ly = in.room_width, lz = in.room_height;
    // A point of the room: from 0 to the room's size along each axis.
    auto inside = [&](const Point &p, const char *what) {
        if (p.x >= 0.0f && p.x <= lx && p.y >= 0.0f && p.y <= ly && p.z >= 0.0f && p.z <= lz)
            return std::string();
        return std::string(what) + " must lie inside the room: x from 0 to " + number(lx) + " m, y from 0 to " +
               number(ly) + " m and z from 0 to " + number(lz) + " m.";
    };
    std::string why = input_check::first_refusal({inside(in.source, "The source"), inside(in.receiver, "The receiver")});
    const Point *ends[2] = {&in.end1, &in.end2};
    for (int k = 0; k < 2 && why.empty(); ++k) {
        const Point &e = *ends[k];
        std::string end = "End " + std::to_string(k + 1) + " of the barrier";
        if (!(e.x >= 0.0f && e.x <= lx && e.y >= 0.0f && e.y <= ly))
            why = end + " must lie inside the room: x from 0 to " + number(lx) + " m and y from 0 to " + number(ly) +
                  " m.";
        else if (!(e.z > 0.0f && e.z <= lz))
            why = "The height of the barrier at " + std::string(k == 0 ? "end 1" : "end 2") +
                  " must be greater than 0 m and at most the room height, " + number(lz) + " m.";
    }
    if (why.empty())
        why = input_check::positive(in.directivity, "The source directivity Q");
    const char *rows[4] = {"the room", "the additional area on the source side",
                           "the additional area on the receiver side", "the barrier"};
    // The break leaves only the inner loop; the test of why ends the outer one. The room's own row
    // must be above 0 because inbar_nr divides by it, while the other rows may be 0.
    for (int r = 0; r < 4 && why.empty(); ++r)
        for (float alpha : in.absorption_rows[r])
            if (!(r == 0 ? alpha > 0.0f && alpha <= 1.0f : alpha >= 0.0f && alpha <= 1.0f)) {
                why = std::string("The absorption coefficients of ") + rows[r] +
                      (r == 0 ? " must lie above 0 and up to 1." : " must lie between 0 and 1.");
                break;
            }
    if (!why.empty())
        return why;
    // More absorbing area than the part of the room has surface is no room.
    int side_s = side_of(in, in.source.x, in.source.y);
    // The receiver's part is taken as the one opposite the source; inbar_nr reports the case of
    // both on one side.
    float s_s = side_s == 1 ? a.plus_surface : a.minus_surface;
    float s_r = side_s == 1 ? a.minus_surface : a.plus_surface;
    const float extra[2] = {in.extra_area_source, in.extra_area_receiver}, part[2] = {s_s, s_r};
    const char *side[2] = {"source", "receiver"};
    for (int k = 0; k < 2; ++k)
        if (!(extra[k] >= 0.0f && extra[k] <= part[k]))
            return std::string("The additional absorbing area on the ") + side[k] + " side must lie between 0 and " +
                   number(part[k]) + " m2, the surface of the " + side[k] + "'s part of the room.";
    if (!(a.open_area > 0.0f))
        return "The open area between the barrier and the room's walls and ceiling must be greater than 0 m2: "
               "the barrier line must cross the room and leave an opening.";
    return "";
}

int inbar_nr(const InbarInputs &in, const InbarAreas &a, float c, const float centre[BANDS],
             float nr[BANDS], BandTrace trace[BANDS]) {
    const Point &s = in.source, &r = in.receiver;
    if (!(a.open_area > 0.0f))
        return INBAR_BAD_OPEN_AREA;
    for (float alpha : in.absorption_rows[0])
        if (!(alpha > 0.0f && alpha <= 1.0f))
            return INBAR_BAD_ROOM_ALPHA;
    float d = dist(s, r);
    if (!(d > 0.0f))
        return INBAR_BAD_DISTANCE;

    // The source's part of the room feeds k1 and the receiver's part k2, so the two points must
    // lie in different parts.
    int side_s = side_of(in, s.x, s.y), side_r = side_of(in, r.x, r.y);
    if (side_s == side_r)
        return INBAR_SAME_SIDE;
    float s_s = side_s == 1 ? a.plus_surface : a.minus_surface;
    float s_r = side_r == 1 ? a.plus_surface : a.minus_surface;

    const Point &e1 = in.end1, &e2 = in.end2;
    // Over the top.
    Point m1;
    findlms(s.x, s.y, s.z, r.x, r.y, r.z, e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, &m1.x, &m1.y, &m1.z);
    float la[3], lb[3];
    la[0] = dist(s, m1);
    lb[0] = dist(r, m1);
    // The normal points down into the barrier. With source and receiver 1 m to either side of the
    // edge and 1 m below it, the angles are 45 + 45 = 90 degrees and the edge shadows; 1 m above
    // it they are 135 + 135 = 270 and the top is visible.
    if (angle_sum(s, r, m1, 0.0, 0.0, -1.0) > kPi)
        return INBAR_TOP_VISIBLE;
    // Around each end, at the height where the straight plan path would pass it.
    const Point *ends[2] = {&e1, &e2};
    for (int k = 0; k < 2; ++k) {
        const Point &e = *ends[k], &other = *ends[1 - k];
        float ds = plan_dist(s.x, s.y, e.x, e.y), dr = plan_dist(r.x, r.y, e.x, e.y);
        // The height is interpolated by plan distance: from 1 m at the source to 2 m at the
        // receiver, with ds = 3 and dr = 1, z is 1.75 m. The source height stands in when both
        // plan distances are 0.
        float z = ds + dr > 0.0f ? s.z + ds * (r.z - s.z) / (ds + dr) : s.z;
        Point m{e.x, e.y, z};
        la[k + 1] = dist(s, m);
        lb[k + 1] = dist(r, m);
        // Here the normal runs horizontally from this end towards the other, again into the
        // barrier.
        if (angle_sum(s, r, m, static_cast<double>(other.x) - e.x,
                      static_cast<double>(other.y) - e.y, 0.0) > kPi)
            return k == 0 ? INBAR_END1_VISIBLE : INBAR_END2_VISIBLE;
    }

    float open = a.open_area, sb = a.barrier_area, q = in.directivity;
    float out[BANDS];
    for (int i = 0; i < BANDS; ++i) {
        float f = centre[i];
        float lambda = c / f;
        float a_room = in.absorption_rows[0][i], a_src = in.absorption_rows[1][i],
              a_rec = in.absorption_rows[2][i], a_bar = in.absorption_rows[3][i];
        // The share of sound energy that leaves through the opening rather than being absorbed in
        // that part. With 10 m2 open, 108 m2 at 0.1 and an 8 m2 barrier at 0.5, k1 is 10 / (10 +
        // 10.8 + 4), about 0.40.
        float k1 = open / (open + s_s * a_room + sb * a_bar + in.extra_area_source * a_src);
        float k2 = open / (open + s_r * a_room + sb * a_bar + in.extra_area_receiver * a_rec);
        float n[3], dfac = 0.0f;
        for (int k = 0; k < 3; ++k) {
            // This is the Fresnel number of the detour. Without any detour each path adds 1/3, so
            // dfac is 1 and the direct sound is not reduced; at n = 1 a path adds only 1/13.
            n[k] = (2.0f / lambda) * (la[k] + lb[k] - d);
            dfac += 1.0f / (10.0f * n[k] + 3.0f);
        }
        double direct = q / (kFourPi * static_cast<double>(d) * d);
        float room_spl = static_cast<float>(10.0 * std::log10(direct + 4.0 / (a.room_surface * a_room)));
        float kk = k1 * k2;
        // The divisor needs kk below 1, which the absorption in the two parts provides.
        float barrier_spl = static_cast<float>(
            10.0 * std::log10(direct * dfac + 4.0 * kk / (open * (1.0 - kk))));
        float v = room_spl - barrier_spl;
        float before = v;
        // A third of the reduction is added, up to the band's limit: with a limit of 4 dB, 9 dB
        // becomes 12 dB and 15 dB becomes 19 dB.
        if (in.ceiling_gain_on == 1)
            v += std::min(v / 3.0f, ceiling_gain_limit[i]);
        out[i] = v;
        if (trace) {
            BandTrace &t = trace[i];
            t.f = f;
            t.k1 = k1;
            t.k2 = k2;
            t.d_factor = dfac;
            t.d = d;
            for (int k = 0; k < 3; ++k) {
                t.a[k] = la[k];
                t.b[k] = lb[k];
                t.n[k] = n[k];
            }
            t.room_spl = room_spl;
            t.barrier_spl = barrier_spl;
            t.nr_before = before;
            t.nr_after = v;
        }
    }
    // Every failing return lies above the band loop, so nr and trace are written only with
    // INBAR_OK.
    std::copy(out, out + BANDS, nr);
    return INBAR_OK;
}

} // namespace inbar_core

// Searches the segment between the two given points for the place where the path from source to
// receiver is shortest. Each pass halves the segment, so after 14 passes a 10 m edge is narrowed
// to about 0.6 mm. inbar_nr uses only the point and measures the legs itself.
float findlms(float xs, float ys, float zs, float xr, float yr, float zr, float x1, float y1,
              float z1, float x2, float y2, float z2, float *x, float *y, float *z) {
    using inbar_core::distance;
    struct P {
        float x, y, z;
    };
    auto path = [&](const P &p) {
        return distance(p.x, p.y, p.z, xs, ys, zs) + distance(p.x, p.y, p.z, xr, yr, zr);
    };
    auto mid = [](const P &a, const P &b) {
        return P{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
    };
    P p1{x1, y1, z1}, p2{x2, y2, z2};
    float l1 = 0.0f;
    for (int pass = 0; pass < 14; ++pass) {
        l1 = path(p1);
        float l2 = path(p2);
        P m = mid(p1, p2);
        // The half next to the end with the longer path is dropped.
        if (l2 > l1) {
            p2 = m;
        } else if (l1 > l2) {
            p1 = m;
        } else {
            // Equal paths at both ends give no direction, so the quarter points decide. If they
            // tie as well, as in a symmetric layout, the middle half is kept.
            P q1 = mid(p1, m), q2 = mid(p2, m);
            float lq1 = path(q1), lq2 = path(q2);
            if (lq1 == lq2) {
                p1 = q1;
                p2 = q2;
            } else if (lq2 > lq1) {
                p2 = m;
            } else {
                p1 = m;
            }
        }
    }
    *x = p1.x;
    *y = p1.y;
    *z = p1.z;
    return l1;
}
