// The CONCAWE pair model and the latitude/longitude frame against hand values, the CONCAWE
// ground table and haversine distances on a sphere of 6371.009 km.
#include "app/propagation/core/concawe_core.h"
#include "app/propagation/core/gps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kR = 6371009.0;

double rad(double deg) { return deg * kPi / 180.0; }

// Great-circle distance by the haversine formula, independent of the frame's construction.
double haversine(double lat1, double lon1, double lat2, double lon2) {
    double dphi = rad(lat2 - lat1), dlam = rad(lon2 - lon1);
    double h = std::sin(dphi / 2) * std::sin(dphi / 2) +
               std::cos(rad(lat1)) * std::cos(rad(lat2)) * std::sin(dlam / 2) * std::sin(dlam / 2);
    return 2 * kR * std::asin(std::sqrt(h));
}

struct Frame {
    double lat0 = 0, lon0 = 0, angle = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Frame frame(double lat_a, double lon_a, double lat_b, double lon_b, double lat_p, double lon_p) {
    Frame f;
    gps::GPS_transformation_setup_QEX(lat_a, lon_a, lat_b, lon_b, lat_p, lon_p, &f.lat0, &f.lon0, &f.angle, &f.x1,
                                      &f.y1, &f.x2, &f.y2);
    return f;
}

void local(const Frame &f, double lat, double lon, double &x, double &y) {
    gps::GPS_transformation(lat, lon, f.lat0, f.lon0, f.angle, &x, &y);
}

concawe::PairInput flat_pair(double distance) {
    concawe::PairInput in;
    in.sx = -distance / 2;
    in.rx = distance / 2;
    in.rho_c = 400;  // Ci = 0
    in.lw.fill(100);
    return in;
}

}  // namespace

// ---- latitude and longitude ---------------------------------------------------------------

TEST(Gps, OffsetsAlongTheMeridianAndTheParallel) {
    double e = 0, n = 0;
    // 0.01 degree of latitude: R pi / 18000 = 1111.95 m north.
    gps::GPS_shift(51.51, -0.13, 51.50, -0.13, &e, &n);
    EXPECT_NEAR(n, kR * kPi / 18000, 1e-6);
    EXPECT_NEAR(e, 0, 1e-6);  // on the reference meridian: acos of 1 + rounding is held at 0
    EXPECT_FALSE(std::isnan(e));
    gps::GPS_shift(51.49, -0.13, 51.50, -0.13, &e, &n);
    EXPECT_NEAR(n, -kR * kPi / 18000, 1e-6);
    // On the reference latitude 0.01 degree east is the great circle at that latitude.
    gps::GPS_shift(51.50, -0.12, 51.50, -0.13, &e, &n);
    EXPECT_NEAR(n, 0, 1e-6);
    EXPECT_NEAR(e, haversine(51.5, -0.12, 51.5, -0.13), 1e-6);
    gps::GPS_shift(51.50, -0.14, 51.50, -0.13, &e, &n);
    EXPECT_NEAR(e, -haversine(51.5, -0.14, 51.5, -0.13), 1e-6);
}

TEST(Gps, EastGrowsAcrossGreenwichAndTheDateLine) {
    double e1 = 0, e2 = 0, n = 0;
    // Reference 0.13 degrees west of Greenwich; points on either side of the 0-degree meridian.
    gps::GPS_shift(51.5, -0.01, 51.5, -0.13, &e1, &n);
    gps::GPS_shift(51.5, 0.11, 51.5, -0.13, &e2, &n);
    EXPECT_GT(e1, 0);
    EXPECT_GT(e2, e1);
    EXPECT_NEAR(e2, haversine(51.5, 0.11, 51.5, -0.13), 1e-6);
    // Across the 180-degree meridian: 179.999 E to 179.999 W is 0.002 degree eastwards.
    gps::GPS_shift(10.0, -179.999, 10.0, 179.999, &e1, &n);
    EXPECT_NEAR(e1, haversine(10, -179.999, 10, 179.999), 1e-6);
    EXPECT_GT(e1, 0);
    EXPECT_LT(e1, 300);
    gps::GPS_shift(10.0, 179.999, 10.0, -179.999, &e2, &n);
    EXPECT_NEAR(e2, -e1, 1e-6);
}

TEST(Gps, RotationTurnsTheFrame) {
    double x = 0, y = 0;
    gps::GPS_rotate(1, 0, kPi / 2, &x, &y);  // xr = x cos + y sin, yr = -x sin + y cos
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, -1, 1e-15);
}

TEST(Gps, FrameOfTheFirstBarrier) {
    // A north of B on one meridian, source 1 to the west: north stays +y, A first.
    Frame f = frame(51.501, -0.13, 51.499, -0.13, 51.5, -0.131);
    EXPECT_NEAR(f.lat0, 51.5, 1e-12);
    EXPECT_NEAR(f.lon0, -0.13, 1e-12);
    double half = kR * rad(0.001);
    EXPECT_NEAR(f.x1, 0, 1e-6);
    EXPECT_NEAR(f.y1, half, 1e-6);
    EXPECT_NEAR(f.x2, 0, 1e-6);
    EXPECT_NEAR(f.y2, -half, 1e-6);
    double x = 0, y = 0;
    local(f, 51.5, -0.131, x, y);
    EXPECT_NEAR(x, -haversine(51.5, -0.131, 51.5, -0.13), 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);

    // Source 1 to the east turns the frame by 180 degrees: the source is still at x <= 0 and the
    // first end is still the one with the larger y, now B.
    Frame g = frame(51.501, -0.13, 51.499, -0.13, 51.5, -0.129);
    EXPECT_NEAR(g.y1, half, 1e-6);
    EXPECT_NEAR(g.y2, -half, 1e-6);
    local(g, 51.5, -0.129, x, y);
    EXPECT_LT(x, 0);
    local(g, 51.499, -0.13, x, y);  // B
    EXPECT_NEAR(y, half, 1e-6);

    // Reference longitude: 179 and -179 lie across the date line (m = 0 -> -180); -0.1 and 0.2
    // across Greenwich take the plain mean; equal signs the plain mean.
    EXPECT_DOUBLE_EQ(frame(1, 179, -1, -179, 0, 178).lon0, -180);
    EXPECT_DOUBLE_EQ(frame(1, -179, -1, 179, 0, 178).lon0, -180);
    EXPECT_NEAR(frame(1, 170, -1, -175, 0, 160).lon0, 177.5, 1e-12);  // m = -2.5, on the date line's side
    EXPECT_NEAR(frame(1, -0.1, -1, 0.2, 0, -1).lon0, 0.05, 1e-12);
    EXPECT_NEAR(frame(1, 10, -1, 20, 0, 0).lon0, 15, 1e-12);
}

TEST(Gps, FrameDistancesFollowTheSphereOnATwoKilometreSite) {
    // Points around a site across Greenwich; the local frame keeps every distance within 0.05 %.
    const double pts[][2] = {{51.500, -0.0130}, {51.509, 0.0010},  {51.491, -0.0140},
                             {51.505, 0.0120},  {51.4935, 0.0090}, {51.5075, -0.0100}};
    Frame f = frame(51.502, 0.0005, 51.498, -0.0005, 51.5, -0.01);
    for (const auto &p : pts)
        for (const auto &q : pts) {
            double d = haversine(p[0], p[1], q[0], q[1]);
            if (d < 1)
                continue;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            local(f, p[0], p[1], x1, y1);
            local(f, q[0], q[1], x2, y2);
            EXPECT_NEAR(std::hypot(x1 - x2, y1 - y2), d, 5e-4 * d) << p[0] << " " << p[1] << " / " << q[0];
        }
    // The same across the date line.
    Frame g = frame(-16.502, 179.9995, -16.498, -179.9995, -16.5, 179.99);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    local(g, -16.5, 179.99, x1, y1);
    local(g, -16.505, -179.99, x2, y2);
    double d = haversine(-16.5, 179.99, -16.505, -179.99);
    EXPECT_NEAR(std::hypot(x1 - x2, y1 - y2), d, 5e-4 * d);
    EXPECT_LT(x1, 0);
    EXPECT_GT(x2, 0);
}

// ---- the pair model -------------------------------------------------------------------------

TEST(ConcawePair, SpreadingAirAndK7) {
    concawe::PairInput in = flat_pair(100);
    in.alpha = {0.1, 0.4, 1.0, 1.9, 3.7, 9.7, 32.8};
    in.k7_path = 50;
    concawe::PairResult r = concawe::pair(in);
    EXPECT_NEAR(r.d, 100, 1e-12);
    for (int b = 0; b < concawe::BANDS; ++b) {
        EXPECT_NEAR(r.k[concawe::K1][b], 50.99, 0.005);  // 40 + 10 lg 4 pi = 50.992
        EXPECT_NEAR(r.k[concawe::K2][b], in.alpha[b] * 0.1, 1e-12);
    }
    // K7, formula 1 at 1 kHz: 0.01 x 10 x 50 = 5 dB; formula 2: (0.18 x 3 - 0.31) x 50 = 11.5 dB.
    EXPECT_NEAR(r.k[concawe::K7][4], 5.0, 1e-4);
    in.k7_choice = 2;
    EXPECT_NEAR(concawe::pair(in).k[concawe::K7][4], 11.5, 1e-9);
}

TEST(ConcawePair, GroundTableRowsAndLnInterpolation) {
    const double row100[7] = {-3.0, -4.0, 0.0, 5.5, 1.0, 0.0, -3.5};
    const double row200[7] = {-3.0, 0.0, 5.0, 7.4, 3.0, 1.1, -1.5};
    const double row2000[7] = {4.8, 10.4, 15.5, 8.6, 4.5, 4.6, 5.3};
    const double row1000[7] = {1.0, 7.9, 13.0, 8.6, 4.5, 3.6, 3.2};
    struct {
        double d;
        const double *lo, *hi;
        double t;  // fraction of the way in ln d
    } cases[] = {{50, row100, row100, 0},          {100, row100, row100, 0},
                 {std::sqrt(2e4), row100, row200, 0.5}, {200, row200, row200, 0},
                 {std::sqrt(2e6), row1000, row2000, 0.5}, {2000, row2000, row2000, 0},
                 {9000, row2000, row2000, 0}};
    for (const auto &c : cases) {
        concawe::Bands k = concawe::k3_table(c.d);
        for (int b = 0; b < 7; ++b)
            EXPECT_NEAR(k[b], c.lo[b] + c.t * (c.hi[b] - c.lo[b]), 1e-9) << c.d << " band " << b;
    }
    concawe::PairInput in = flat_pair(300);
    in.ground_choice = 2;
    concawe::PairResult hard = concawe::pair(in);
    for (double v : hard.k[concawe::K3])
        EXPECT_EQ(v, -3.0);
    in.ground_choice = 3;
    concawe::PairResult none = concawe::pair(in);
    for (double v : none.k[concawe::K3])
        EXPECT_EQ(v, 0.0);
}

TEST(ConcawePair, SourceHeightCorrection) {
    // hs = hr = 10 m over flat ground 200 m apart: psi = atan(20/200) = 5.711 degrees and
    // gamma = 1.08 - 0.478 psi + 0.068 psi^2 - 0.0029 psi^3 = 0.0278.
    concawe::PairInput in = flat_pair(200);
    in.sz = in.rz = 10;
    in.ground_choice = 3;
    concawe::PairResult r = concawe::pair(in);
    EXPECT_NEAR(r.d0, 200, 1e-12);
    EXPECT_NEAR(r.hs, 10, 1e-12);
    for (double v : r.k[concawe::K5])
        EXPECT_NEAR(v, 3 * (0.0278 - 1), 3e-4);
    // With the 200 m ground row: K3 + K4 = -3 at 63 Hz gives 0, the other bands (K3 + 3)(gamma - 1).
    in.ground_choice = 1;
    r = concawe::pair(in);
    const double k3[7] = {-3.0, 0.0, 5.0, 7.4, 3.0, 1.1, -1.5};
    for (int b = 0; b < 7; ++b)
        EXPECT_NEAR(r.k[concawe::K5][b], (k3[b] + 3) * (0.0278 - 1), 3e-3) << b;
    EXPECT_EQ(r.k[concawe::K5][0], 0.0);
    // A category-6 K4 can push K3 + K4 to -3 or below: no correction there either.
    in.category = 6;
    r = concawe::pair(in);
    EXPECT_EQ(r.k[concawe::K5][0], 0.0);  // -3 + -0.5
    // hs of 2 m or less: none.
    in.sz = 2;
    r = concawe::pair(in);
    for (double v : r.k[concawe::K5])
        EXPECT_EQ(v, 0.0);
}

TEST(ConcawePair, SwitchesAndHeightsAboveTheirGround) {
    // Every switch off: Lp = Lw + D + Ci, Ci = 10 lg(rho c / 400).
    concawe::PairInput in = flat_pair(500);
    in.rho_c = 413.79;
    in.dir = {1, 2, 3, 4, 5, 6, 7};
    in.lw = {90, 91, 92, 93, 94, 95, 96};
    in.alpha.fill(5);
    in.user.fill(2);
    in.k6.fill(7);
    in.k7_path = 10;
    concawe::PairResult r = concawe::pair(in);
    for (int b = 0; b < 7; ++b)
        EXPECT_NEAR(r.lp[b], in.lw[b] + in.dir[b] + 10 * std::log10(413.79 / 400), 1e-9);
    // Every term on: each is subtracted once.
    in.on.fill(1);
    r = concawe::pair(in);
    for (int b = 0; b < 7; ++b) {
        double sum = 0;
        for (int t = 0; t < concawe::TERMS; ++t)
            sum += r.k[t][b];
        EXPECT_NEAR(r.lp[b], in.lw[b] + in.dir[b] + r.ci - sum, 1e-9);
        EXPECT_EQ(r.k[concawe::K6][b], 7.0);
        EXPECT_EQ(r.k[concawe::USER][b], 2.0);
    }
    // A receiver 4 m above ground that lies 10 m higher (ISO/TR 17534-3 T06 geometry): d from
    // (10, 10, 1) to (200, 50, 14) is 194.60 m; d0 from the heights above ground.
    concawe::PairInput t06;
    t06.sx = 10;
    t06.sy = 10;
    t06.sz = 1;
    t06.rx = 200;
    t06.ry = 50;
    t06.rz = 4;
    t06.rh = 10;
    r = concawe::pair(t06);
    EXPECT_NEAR(r.d, 194.60, 0.005);
    EXPECT_NEAR(r.d0, std::sqrt(190.0 * 190 + 40 * 40 + 9), 1e-9);
    double a = std::asin(10 / r.d0);
    EXPECT_NEAR(r.hs, std::cos(a), 1e-12);
    EXPECT_NEAR(r.hr, 4 * std::cos(a), 1e-12);
    // A ground step steeper than the pair's own distance is held at vertical.
    concawe::PairInput steep;
    steep.rx = 1;
    steep.rh = 50;
    r = concawe::pair(steep);
    EXPECT_NEAR(r.hs, 0, 1e-12);
    EXPECT_FALSE(std::isnan(r.lp[0]));
}

TEST(ConcaweTotals, EnergySumsAndHalfWidth) {
    // sigma = sqrt((2^2 + 3^2) / 3) = 2.082; 1.96 sigma = 4.08.
    double s = concawe::sigma(2, 3);
    EXPECT_NEAR(s, 2.0817, 5e-5);
    concawe::PairLevels one[1] = {{70, 62.5, s}};
    concawe::Totals t = concawe::totals(one, 1);
    ASSERT_TRUE(t.any);
    EXPECT_NEAR(t.lin, 70, 1e-12);
    EXPECT_NEAR(t.a, 62.5, 1e-12);
    EXPECT_NEAR(t.half_width, 4.08, 0.005);
    // Two equal pairs: +3.01 dB, the half-width 1.96 sigma / sqrt 2.
    concawe::PairLevels two[2] = {{70, 62.5, s}, {70, 62.5, s}};
    t = concawe::totals(two, 2);
    EXPECT_NEAR(t.lin, 73.0103, 1e-4);
    EXPECT_NEAR(t.half_width, 1.96 * s / std::sqrt(2.0), 1e-12);
    // A pair 20 dB below another barely moves the total: 10 lg(1 + 0.01) = 0.043 dB.
    concawe::PairLevels uneven[2] = {{70, 60, 0}, {50, 40, 0}};
    EXPECT_NEAR(concawe::totals(uneven, 2).a, 60.0432, 1e-4);
    EXPECT_FALSE(concawe::totals(nullptr, 0).any);
}
