#pragma once

// Latitude and longitude to a local frame in metres on a spherical earth, for the CONCAWE and
// ISO 9613-2 calculators: the first barrier's ends A and B set the y axis, source 1 lies on the
// side x <= 0.

namespace gps {

constexpr double earth_radius_km = 6371.009;

// Offsets (m) of (lat, lon) from (lat0, lon0): north along the meridian, east as the great-circle
// distance at the mean latitude, positive eastwards across either the 0 or the 180 degree meridian.
void GPS_shift(double lat, double lon, double lat0, double lon0, double *east, double *north);
void GPS_rotate(double x, double y, double angle, double *xr, double *yr);
void GPS_transformation(double lat, double lon, double lat0, double lon0, double angle, double *x, double *y);
// The frame of A and B with P (source 1) on the side x <= 0; (x1, y1) is the end with the larger y.
void GPS_transformation_setup_QEX(double lat_a, double lon_a, double lat_b, double lon_b, double lat_p,
                                  double lon_p, double *lat0, double *lon0, double *angle, double *x1,
                                  double *y1, double *x2, double *y2);

}  // namespace gps
