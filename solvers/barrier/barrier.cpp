#include "barrier.h"

#include "exchange_files.h"
#include "free_reader.h"
#include "paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <vector>

namespace barrier {

using geo::Bend;
using geo::dist;
using geo::Edge;
using geo::Path;
using geo::Vec;

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

Vec at(const Point &p) { return {p.x, p.y, p.z}; }

// The point mirrored in the horizontal plane z = g.
Vec mirrored(Vec p, double g) { return {p.x, p.y, 2 * g - p.z}; }

// Where the leg from an image point below the plane z = g to p meets that plane; false when p
// lies below the plane, so that the leg never reaches it.
bool meets_plane(Vec image, Vec p, double g, Vec &point) {
    const double rise = p.z - image.z;
    if (p.z < g || !(rise > 0))
        return false;
    point = image + ((g - image.z) / rise) * (p - image);
    return true;
}

double grazing_degrees(double height, double leg) {
    return leg > 0 ? std::asin(std::clamp(height / leg, -1.0, 1.0)) * kDegrees : 90.0;
}

// One barrier: its edge line from `a` to `b` in the plane x = a.x.
struct Barrier {
    double x = 0;
    Point a, b;
};

struct Geometry {
    Geometry() = default;
    Geometry(const Geometry &) = delete;
    Geometry &operator=(const Geometry &) = delete;

    Vec s, r;
    double ground_s = 0, ground_r = 0;
    std::vector<Barrier> between;  // the barriers strictly between source and receiver, by x
    double x_first = 0, x_last = 0;
    double ground_between = 0;
    double lambda = 1;
    Bend bend;
    std::vector<Edge> tops;
    std::vector<Edge> ends[2];  // the ends at B1 (and B3), at B2 (and B4)
};

// Edge points on the source side lie at x up to the first barrier, on the receiver side from
// the last one on; the barrier's own foot counts for both.
bool on_source_side(const Geometry &g, double x) {
    return x <= g.x_first + 1e-9 * (1 + std::fabs(g.x_first));
}
bool on_receiver_side(const Geometry &g, double x) {
    return x >= g.x_last - 1e-9 * (1 + std::fabs(g.x_last));
}

Path over(const std::vector<Edge> &edges, Vec from, Vec to) {
    const Edge *list[2] = {&edges[0], edges.size() > 1 ? &edges[1] : nullptr};
    return geo::shortest_over(from, to, list, static_cast<int>(edges.size()));
}

// L, d, N and the legs to the first and from the last edge point of a path from `from` to `to`.
void put_path(Row &row, const Path &p, Vec from, Vec to, double lambda) {
    const double d = dist(from, to);
    row.col[col_length] = p.length;
    row.col[col_direct] = d;
    row.col[col_fresnel] = (p.bright ? -2.0 : 2.0) * std::max(p.length - d, 0.0) / lambda;
    row.col[col_a] = dist(from, p.points[0]);
    row.col[col_b] = dist(p.points[p.count - 1], to);
}

void set_absent(Row &row, const char *why) {
    row.col.fill(0.0);
    row.col[col_fresnel] = kAbsent;
    row.text = std::string("absent: ") + why;
}

// Source-side reflection of a path from the source image: the point where its first leg meets
// the source ground. False when that point is off the source side.
bool source_reflection(const Geometry &g, const Path &p, Vec &point) {
    return meets_plane(mirrored(g.s, g.ground_s), p.points[0], g.ground_s, point) &&
           on_source_side(g, point.x);
}

bool receiver_reflection(const Geometry &g, const Path &p, Vec &point) {
    return meets_plane(mirrored(g.r, g.ground_r), p.points[p.count - 1], g.ground_r, point) &&
           on_receiver_side(g, point.x);
}

void put_source_reflection(Row &row, const Geometry &g, const Path &p, Vec point) {
    const double leg1 = dist(g.s, point);
    row.col[col_angle] = grazing_degrees(g.s.z - g.ground_s, leg1);
    row.col[col_src_leg1] = leg1;
    row.col[col_src_leg2] = dist(point, p.points[0]);
}

// The receiver-side reflection: its angle in `angle_col`, the legs edge to point and point to
// receiver in `leg_col` and the column after it.
void put_receiver_reflection(Row &row, const Geometry &g, const Path &p, Vec point, int angle_col,
                             int leg_col) {
    const double leg2 = dist(point, g.r);
    row.col[angle_col] = grazing_degrees(g.r.z - g.ground_r, leg2);
    row.col[leg_col] = dist(p.points[p.count - 1], point);
    row.col[leg_col + 1] = leg2;
}

// Rows 1 to 4: over the top, then with the source, the receiver or both mirrored in their
// grounds.
void top_rows(Output &out, const Geometry &g) {
    const Vec s_image = mirrored(g.s, g.ground_s);
    const Vec r_image = mirrored(g.r, g.ground_r);

    Row &top = out.rows[1];
    const Path p1 = over(g.tops, g.s, g.r);
    put_path(top, p1, g.s, g.r, g.lambda);
    // Second Fresnel number: the source mirrored in the first barrier's plane.
    const Vec s_mirror{2 * g.x_first - g.s.x, g.s.y, g.s.z};
    top.col[col_src_leg2] = 2 * (p1.length - dist(s_mirror, g.r)) / g.lambda;
    top.text = p1.bright ? "top path, line of sight clear" : "top path";

    Vec point;
    Row &source = out.rows[2];
    const Path p2 = over(g.tops, s_image, g.r);
    if (source_reflection(g, p2, point)) {
        put_path(source, p2, s_image, g.r, g.lambda);
        put_source_reflection(source, g, p2, point);
        source.text = "top path, reflected on the source side";
    } else {
        set_absent(source, "the reflection point is not on the source side");
    }

    Row &receiver = out.rows[3];
    const Path p3 = over(g.tops, g.s, r_image);
    if (receiver_reflection(g, p3, point)) {
        put_path(receiver, p3, g.s, r_image, g.lambda);
        put_receiver_reflection(receiver, g, p3, point, col_angle, col_rec_leg1);
        receiver.text = "top path, reflected on the receiver side";
    } else {
        set_absent(receiver, "the reflection point is not on the receiver side");
    }

    Row &both = out.rows[4];
    const Path p4 = over(g.tops, s_image, r_image);
    Vec rpoint;
    if (source_reflection(g, p4, point) && receiver_reflection(g, p4, rpoint)) {
        put_path(both, p4, s_image, r_image, g.lambda);
        put_source_reflection(both, g, p4, point);
        put_receiver_reflection(both, g, p4, rpoint, col_angle2, col_rec_leg1);
        both.text = "top path, reflected on both sides";
    } else {
        set_absent(both, "a reflection point is not on its side");
    }
}

// Rows 5 to 8: around the ends, straight and with one ground reflection, from the source image
// or, when its reflection point is not on the source side, from the receiver image.
void end_rows(Output &out, const Geometry &g) {
    static const char *const kEnd[2] = {"B1", "B2"};
    for (int j = 0; j < 2; ++j) {
        const std::vector<Edge> &edges = g.ends[j];
        Row &plain = out.rows[5 + j];
        const Path p = over(edges, g.s, g.r);
        put_path(plain, p, g.s, g.r, g.lambda);
        plain.text = std::string("around end ") + kEnd[j] +
                     (p.bright ? ", line of sight passes beside it" : "");

        Row &reflected = out.rows[7 + j];
        const Vec s_image = mirrored(g.s, g.ground_s);
        const Vec r_image = mirrored(g.r, g.ground_r);
        Vec point;
        const Path ps = over(edges, s_image, g.r);
        if (source_reflection(g, ps, point)) {
            put_path(reflected, ps, s_image, g.r, g.lambda);
            put_source_reflection(reflected, g, ps, point);
            reflected.col[col_angle2] = side_source;
            reflected.text = std::string("around end ") + kEnd[j] + ", reflected on the source side";
            continue;
        }
        const Path pr = over(edges, g.s, r_image);
        if (receiver_reflection(g, pr, point)) {
            put_path(reflected, pr, g.s, r_image, g.lambda);
            put_receiver_reflection(reflected, g, pr, point, col_angle, col_src_leg1);
            reflected.col[col_angle2] = side_receiver;
            reflected.text =
                std::string("around end ") + kEnd[j] + ", reflected on the receiver side";
            continue;
        }
        set_absent(reflected, "no reflection point on the source or the receiver side");
    }
}

// Row 0: the direct path and its specular reflection in the first ground plane (source side,
// between the barriers, receiver side) whose reflection point lies in that plane's own x range.
void unscreened_row(Output &out, const Geometry &g) {
    struct Plane {
        double z;
        int side;
        int code;  // integer 31
        const char *text;
        bool (*holds)(const Geometry &, double);
    };
    const Plane planes[3] = {
        // With one barrier line its foot belongs to the source side: there is no ground
        // between barriers to reflect on.
        {g.ground_s, side_source, 0, "unscreened path, reflected on the source side",
         [](const Geometry &geom, double x) {
             return x < geom.x_first || (x == geom.x_first && !(geom.x_last > geom.x_first));
         }},
        {g.ground_between, side_between, 2, "unscreened path, reflected between the barriers",
         [](const Geometry &geom, double x) {
             return geom.x_last > geom.x_first && x >= geom.x_first && x <= geom.x_last;
         }},
        {g.ground_r, side_receiver, 1, "unscreened path, reflected on the receiver side",
         [](const Geometry &geom, double x) { return x > geom.x_last; }},
    };
    const auto reflect = [&](const Plane &plane, bool anywhere) {
        Vec point;
        if (!(g.s.z > plane.z) || !meets_plane(mirrored(g.s, plane.z), g.r, plane.z, point) ||
            !(anywhere || plane.holds(g, point.x)))
            return false;
        Row &row = out.rows[0];
        const double leg1 = dist(g.s, point), leg2 = dist(point, g.r);
        row.col[col_length] = leg1 + leg2;
        row.col[col_direct] = dist(g.s, g.r);
        row.col[col_fresnel] = kAbsent;
        row.col[col_angle] = grazing_degrees(g.s.z - plane.z, leg1);
        row.col[col_angle2] = plane.side;
        row.col[col_src_leg1] = leg1;
        row.col[col_src_leg2] = leg2;
        row.text = plane.text;
        out.ints[kIntRow0Side] = plane.code;
        return true;
    };
    for (const Plane &plane : planes)
        if (reflect(plane, false))
            return;
    // The steps of the ground leave no plane whose point lies on its own side: the lower of the
    // two outer grounds, which both points lie above, reflects.
    reflect(g.ground_s <= g.ground_r ? planes[0] : planes[2], true);
    out.rows[0].text += ", reflection point off that side";
}

// Fills `g` in place: its edges point at its bend.
void make_geometry(const Input &in, Geometry &g) {
    const auto &pt = in.points;
    g.s = at(pt[pt_source]);
    g.r = at(pt[pt_receiver]);
    g.ground_s = pt[pt_source].ground;
    g.ground_r = pt[pt_receiver].ground;
    g.lambda = in.c / 1000.0;

    const double gradient = sound_speed_gradient(in);
    const double plan = std::hypot(g.r.x - g.s.x, g.r.y - g.s.y);
    if (gradient != 0 && plan > 0) {
        g.bend.sx = g.s.x;
        g.bend.sy = g.s.y;
        g.bend.ux = (g.r.x - g.s.x) / plan;
        g.bend.uy = (g.r.y - g.s.y) / plan;
        g.bend.span = plan;
        g.bend.curvature = gradient / (2 * in.c);  // 1 / (2 Rc)
    }

    std::vector<Barrier> all = {{pt[pt_b1].x, pt[pt_b1], pt[pt_b2]}};
    if (in.bar_type != 1)
        all.push_back({pt[pt_b3].x, pt[pt_b3], pt[pt_b4]});
    for (const Barrier &b : all)
        if (g.s.x < b.x && b.x < g.r.x)
            g.between.push_back(b);
    std::stable_sort(g.between.begin(), g.between.end(),
                     [](const Barrier &l, const Barrier &r) { return l.x < r.x; });

    if (g.between.empty()) {
        // No barrier plane: the two outer grounds meet at the first barrier's x, or at the
        // source or receiver when it lies beyond them.
        const double x = std::clamp(pt[pt_b1].x, std::min(g.s.x, g.r.x), std::max(g.s.x, g.r.x));
        g.x_first = g.x_last = x;
        return;
    }
    g.x_first = g.between.front().x;
    g.x_last = g.between.back().x;
    g.ground_between = g.between.front().a.ground;
    for (const Barrier &b : g.between) {
        Edge top;
        top.x = b.x;
        top.y0 = b.a.y;
        top.z0 = b.a.z;
        top.slope = (b.b.z - b.a.z) / (b.b.y - b.a.y);
        top.bend = &g.bend;
        g.tops.push_back(top);
        const Point *corner[2] = {&b.a, &b.b};
        for (int j = 0; j < 2; ++j) {
            const Point &c = *corner[j];
            const Point &other = *corner[1 - j];
            Edge end;
            end.vertical = true;
            end.x = b.x;
            end.y0 = c.y;
            const double lowered = g.bend.at(b.x, c.y);
            end.lo = c.ground - lowered;
            end.hi = c.z - lowered;
            end.outward = c.y > other.y ? 1.0 : -1.0;
            g.ends[j].push_back(end);
        }
    }
}

bool above_ground(const Point &p, const char *name, std::string &err) {
    if (p.z > p.ground)
        return true;
    err = std::string(kInputName) + ": " + name + " at z " + number(p.z) +
          " m is not above its ground at z " + number(p.ground) + " m";
    return false;
}

bool check_input(const Input &in, std::string &err) {
    const std::string file = std::string(kInputName) + ": ";
    if (in.ray_code < 0 || in.ray_code > 3) {
        err = file + "the ray code " + std::to_string(in.ray_code) + " is not 0, 1, 2 or 3";
        return false;
    }
    const auto &pt = in.points;
    static const char *const kNames[6] = {"the source", "the receiver", "the top of B1",
                                          "the top of B2", "the top of B3", "the top of B4"};
    const int count = in.bar_type == 1 ? 4 : 6;
    for (int i = 0; i < count; ++i)
        if (!above_ground(pt[i], kNames[i], err))
            return false;
    if (pt[pt_b1].y == pt[pt_b2].y) {
        err = file + "B1 and B2 have the same y, so the barrier has no length";
        return false;
    }
    if (in.bar_type != 1 && pt[pt_b3].y == pt[pt_b4].y) {
        err = file + "B3 and B4 have the same y, so the second barrier has no length";
        return false;
    }
    if (!(in.c > 0)) {
        err = file + "the speed of sound " + number(in.c) + " m/s is not positive";
        return false;
    }
    if (!(in.temp_c > -273.15)) {
        err = file + "the air temperature " + number(in.temp_c) + " C is not above -273.15 C";
        return false;
    }
    if ((in.ray_code == 1 || in.ray_code == 2) && !(in.ref_height > 0)) {
        err = file + "the reference height " + number(in.ref_height) +
              " m of the wind speed is not positive";
        return false;
    }
    if (in.ray_code == 2 && !(in.roughness > 0 && in.roughness < in.ref_height)) {
        err = file + "the roughness length " + number(in.roughness) +
              " m is not between 0 and the reference height " + number(in.ref_height) + " m";
        return false;
    }
    return true;
}

} // namespace

bool parse_input(std::string_view text, Input &in, std::string &err) {
    aux::FreeReader rd(text, err, kInputName);
    if (!rd.integer(in.bar_type, "the barrier type") ||
        !rd.integer(in.option, "the switch of the paths around the ends") ||
        !rd.integer(in.ray_code, "the ray code") || !rd.real(in.roughness, "the roughness length"))
        return false;
    rd.end_record();
    static const char *const kNames[6] = {"the source",    "the receiver",  "the barrier end B1",
                                          "the barrier end B2", "the barrier end B3",
                                          "the barrier end B4"};
    for (int i = 0; i < 6; ++i) {
        double v[4];
        if (!rd.reals(v, 4, kNames[i]))
            return false;
        in.points[i] = {v[0], v[1], v[2], v[3]};
    }
    double a[6];
    if (!rd.reals(a, 6, "the atmosphere line"))
        return false;
    in.c = a[0];
    in.temp_c = a[1];
    in.dtdz = a[2];
    in.wind = a[3];
    in.exponent = a[4];
    in.ref_height = a[5];
    return check_input(in, err);
}

double sound_speed_gradient(const Input &in) {
    const Point &s = in.points[pt_source];
    const Point &r = in.points[pt_receiver];
    const double height = 0.5 * ((s.z - s.ground) + (r.z - r.ground));
    double wind;
    if (in.ray_code == 1)
        wind = in.wind * in.exponent * std::pow(height, in.exponent - 1) /
               std::pow(in.ref_height, in.exponent);
    else if (in.ray_code == 2)
        wind = in.wind / (height * std::log(in.ref_height / in.roughness));
    else
        return 0.0;
    return in.c / (2 * (in.temp_c + 273.15)) * in.dtdz + wind;
}

Output compute(const Input &in) {
    Output out;
    for (int r = 0; r < kRows; ++r)
        out.rows[r].code = r;
    Geometry g;
    make_geometry(in, g);
    const double gradient = g.bend.curvature != 0 ? sound_speed_gradient(in) : 0.0;
    if (gradient != 0) {
        out.vals[1] = gradient;
        out.vals[2] = in.c / gradient;
    }

    unscreened_row(out, g);
    if (g.between.empty()) {
        out.ints[kIntNoBarrier] = -1;
        for (int r = 1; r < kRows; ++r)
            set_absent(out.rows[r], "no barrier between source and receiver");
        return out;
    }
    top_rows(out, g);
    if (in.option == 1) {
        end_rows(out, g);
    } else {
        for (int r = 5; r < kRows; ++r)
            set_absent(out.rows[r], "the paths around the ends are switched off");
    }
    const auto absent = [&](int r) { return out.rows[r].col[col_fresnel] == kAbsent; };
    out.flag = absent(2) || absent(3) || absent(4) || (in.option == 1 && (absent(7) || absent(8)));
    return out;
}

bool format_output(const Output &out, std::string &text, std::string &err) {
    char buf[64];
    const auto real = [&](double v) {
        if (!std::isfinite(v)) {
            err = "the geometry gives a path length that is not a finite number";
            return false;
        }
        std::snprintf(buf, sizeof buf, "%.9g\t", v == 0 ? 0.0 : v);
        text += buf;
        return true;
    };
    const auto integer = [&](int v) {
        std::snprintf(buf, sizeof buf, "%d\t", v);
        text += buf;
    };
    text.clear();
    std::snprintf(buf, sizeof buf, "%d\n", out.flag);
    text += buf;
    for (double v : out.vals)
        if (!real(v))
            return false;
    text += "\n";
    for (int v : out.ints)
        integer(v);
    text += "\n";
    for (const Row &row : out.rows) {
        integer(row.code);
        for (double v : row.col)
            if (!real(v))
                return false;
        // The caller skips the description up to its line end after reading the last number,
        // which also passes over blanks and line ends: an empty description would hide the next
        // row.
        text += row.text.empty() ? std::string("path") : row.text.substr(0, 200);
        text += "\n";
    }
    return true;
}

bool solve(std::string_view input, std::string &output, std::string &err) {
    Input in;
    output.clear();
    if (!parse_input(input, in, err))
        return false;
    if (!format_output(compute(in), output, err)) {
        output.clear();
        return false;
    }
    return true;
}

int run(const std::filesystem::path &dir, std::ostream &err) {
    std::string text, message, body;
    if (!aux::start_run(dir, kInputName, kOutputName, text, message) || !solve(text, body, message) ||
        !aux::finish_run(dir, kOutputName, body, message)) {
        err << "barrier: " << message << "\n";
        return 1;
    }
    return 0;
}

} // namespace barrier
