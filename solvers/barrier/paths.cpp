#include "paths.h"

#include <cmath>
#include <utility>

namespace barrier::geo {

double dist(Vec a, Vec b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

double Bend::at(double x, double y) const {
    if (curvature == 0)
        return 0;
    const double s = (x - sx) * ux + (y - sy) * uy;
    return s * (span - s) * curvature;
}

Vec Edge::at(double t) const {
    if (vertical)
        return {x, y0, t};
    const double lowered = bend ? bend->at(x, t) : 0.0;
    return {x, t, z0 + slope * (t - y0) - lowered};
}

bool Edge::cleared_by(Vec q) const {
    if (vertical)
        return outward * (q.y - y0) >= 0;
    return q.z >= at(q.y).z;
}

namespace {

struct Minimum {
    double t = 0;
    double f = 0;
};

// Brent's minimisation of a unimodal f on [a, b] (golden sections with parabolic steps).
// The path lengths are smooth and convex in the edge parameter, so it needs a few tens of
// evaluations; the cap only guards against values that are not numbers.
template <class F> Minimum brent(F f, double a, double b) {
    constexpr double kGolden = 0.3819660112501051;
    constexpr double kRel = 1.5e-8;  // about the square root of the double precision
    constexpr double kAbs = 1e-12;
    if (!(b - a > 0))
        return {a, f(a)};
    double x = a + kGolden * (b - a);
    double w = x, v = x;
    double fx = f(x), fw = fx, fv = fx;
    double d = 0, e = 0;
    for (int iter = 0; iter < 200; ++iter) {
        const double m = 0.5 * (a + b);
        const double tol = kRel * std::fabs(x) + kAbs;
        const double tol2 = 2 * tol;
        if (std::fabs(x - m) <= tol2 - 0.5 * (b - a))
            break;
        bool golden = true;
        if (std::fabs(e) > tol) {
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            else
                q = -q;
            r = e;
            e = d;
            if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2)
                    d = x < m ? tol : -tol;
                golden = false;
            }
        }
        if (golden) {
            e = x < m ? b - x : a - x;
            d = kGolden * e;
        }
        const double u = std::fabs(d) >= tol ? x + d : (d > 0 ? x + tol : x - tol);
        const double fu = f(u);
        if (fu <= fx) {
            (u < x ? b : a) = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
    return {x, fx};
}

// Point of the straight line a-b in the plane x = px (a.x < px <= b.x or the reverse).
Vec on_line(Vec a, Vec b, double px) {
    const double t = (px - a.x) / (b.x - a.x);
    return a + t * (b - a);
}

double length_over(const Edge &e, Vec a, Vec b, double t) {
    const Vec p = e.at(t);
    return dist(a, p) + dist(p, b);
}

Minimum over_one(Vec a, Vec b, const Edge &e) {
    const auto f = [&](double t) { return length_over(e, a, b, t); };
    if (e.vertical)
        return brent(f, e.lo, e.hi);
    // Every path is at least as long as its first leg, which is at least |y - a.y|: no y
    // farther from a.y than the length of one path can be the best.
    const double f0 = f(on_line(a, b, e.x).y);
    return brent(f, a.y - f0, a.y + f0);
}

// Over e1 then e2: the best point on e1 for each point on e2, then the best point on e2.
Path over_two(Vec a, Vec b, const Edge &e1, const Edge &e2) {
    const auto total = [&](double t2) {
        const Vec p2 = e2.at(t2);
        return over_one(a, p2, e1).f + dist(p2, b);
    };
    double lo = e2.lo, hi = e2.hi;
    if (!e2.vertical) {
        // Every path is at least as long as its last leg, which is at least |t2 - b.y|.
        const double f0 = total(on_line(a, b, e2.x).y);
        lo = b.y - f0;
        hi = b.y + f0;
    }
    const Minimum m2 = brent(total, lo, hi);
    Path p;
    p.count = 2;
    p.points[1] = e2.at(m2.t);
    p.points[0] = e1.at(over_one(a, p.points[1], e1).t);
    p.length = dist(a, p.points[0]) + dist(p.points[0], p.points[1]) + dist(p.points[1], b);
    return p;
}

Path single(Vec a, Vec b, const Edge &e) {
    const Minimum m = over_one(a, b, e);
    Path p;
    p.count = 1;
    p.points[0] = e.at(m.t);
    p.length = dist(a, p.points[0]) + dist(p.points[0], b);
    return p;
}

// Whether the one-edge path a -> p -> b passes the edge `other`.
bool clears(const Path &p, Vec a, Vec b, const Edge &other) {
    const Vec mid = p.points[0];
    const Vec q = other.x <= mid.x ? (other.x == mid.x ? mid : on_line(a, mid, other.x))
                                   : on_line(mid, b, other.x);
    return other.cleared_by(q);
}

} // namespace

Path shortest_over(Vec s, Vec r, const Edge *const *edges, int n) {
    bool bright = true;
    for (int k = 0; k < n; ++k)
        bright = bright && edges[k]->cleared_by(on_line(s, r, edges[k]->x));
    Path p;
    if (n == 1) {
        p = single(s, r, *edges[0]);
    } else {
        const Path first = single(s, r, *edges[0]);
        const Path second = single(s, r, *edges[1]);
        if (bright) {
            p = first.length <= second.length ? first : second;
        } else {
            const bool first_ok = clears(first, s, r, *edges[1]);
            const bool second_ok = clears(second, s, r, *edges[0]);
            if (first_ok && (!second_ok || first.length <= second.length))
                p = first;
            else if (second_ok)
                p = second;
            else
                p = over_two(s, r, *edges[0], *edges[1]);
        }
    }
    p.bright = bright;
    return p;
}

} // namespace barrier::geo
