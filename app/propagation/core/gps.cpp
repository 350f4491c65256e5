#include "app/propagation/core/gps.h"

#include <algorithm>
#include <cmath>

namespace gps {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kR = earth_radius_km * 1000.0;

double rad(double deg) { return deg * kPi / 180.0; }

// A longitude difference within (-180, 180].
double wrapped(double dlon) {
    double w = std::fmod(dlon, 360.0);
    if (w > 180.0)
        w -= 360.0;
    else if (w <= -180.0)
        w += 360.0;
    return w;
}

}  // namespace

// north = R acos(sin phi sin phi0 + cos phi cos phi0) and east = R acos(sin^2 phim + cos^2 phim
// cos(dlambda)), in the forms R |phi - phi0| and 2 R asin|cos phim sin(dlambda / 2)| that equal them
// but keep their precision (and a real value) for points close to the reference.
void GPS_shift(double lat, double lon, double lat0, double lon0, double *east, double *north) {
    double phi = rad(lat), phi0 = rad(lat0), lam = rad(lon), lam0 = rad(lon0);
    double n = kR * std::fabs(phi - phi0);
    if (phi0 > phi)
        n = -n;
    double phim = (phi + phi0) / 2.0;
    double h = std::min(1.0, std::fabs(std::cos(phim) * std::sin((lam0 - lam) / 2.0)));
    double e = 2.0 * kR * std::asin(h);
    if (wrapped(lon - lon0) < 0.0)
        e = -e;
    *east = e;
    *north = n;
}

void GPS_rotate(double x, double y, double angle, double *xr, double *yr) {
    *xr = x * std::cos(angle) + y * std::sin(angle);
    *yr = -x * std::sin(angle) + y * std::cos(angle);
}

void GPS_transformation(double lat, double lon, double lat0, double lon0, double angle, double *x, double *y) {
    double e = 0, n = 0;
    GPS_shift(lat, lon, lat0, lon0, &e, &n);
    GPS_rotate(e, n, angle, x, y);
}

void GPS_transformation_setup_QEX(double lat_a, double lon_a, double lat_b, double lon_b, double lat_p,
                                  double lon_p, double *lat0, double *lon0, double *angle, double *x1,
                                  double *y1, double *x2, double *y2) {
    *lat0 = (lat_a + lat_b) / 2.0;
    if (lon_a * lon_b >= 0.0 || std::fabs(lon_a) + std::fabs(lon_b) < 180.0) {
        *lon0 = (lon_a + lon_b) / 2.0;
    } else {
        double m = (lon_a + lon_b) / 2.0;
        *lon0 = m < 0.0 ? m + 180.0 : m - 180.0;
    }
    double ea = 0, na = 0, eb = 0, nb = 0, ep = 0, np = 0;
    GPS_shift(lat_a, lon_a, *lat0, *lon0, &ea, &na);
    GPS_shift(lat_b, lon_b, *lat0, *lon0, &eb, &nb);
    GPS_shift(lat_p, lon_p, *lat0, *lon0, &ep, &np);
    *angle = std::atan2(na - nb, ea - eb) + 1.5707963267948966;
    double xp = 0, yp = 0;
    GPS_rotate(ep, np, *angle, &xp, &yp);
    if (xp > 0.0) {
        *angle += kPi;
        GPS_rotate(ea, na, *angle, x1, y1);
        GPS_rotate(eb, nb, *angle, x2, y2);
    } else {
        GPS_rotate(eb, nb, *angle, x1, y1);
        GPS_rotate(ea, na, *angle, x2, y2);
    }
}

}  // namespace gps
