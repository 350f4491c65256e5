/*
 * Rates, per octave band, the attenuation one specular reflection contributes at a receiver, for a
 * flat reflector or a vertical cylinder. Text is parsed into an Input, compute picks the geometry
 * routine by plcy, and the Result is printed as fixed-width records. Both routines locate the
 * reflection point, test whether it counts, then rate the bands; a failed geometry or size test
 * sets a flag and leaves the affected aref at 0.
 */
#include "facadeloss.hpp"

#include "exchange_files.h"
#include "free_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace facadeloss {
namespace {

constexpr double kPi = 3.14159265;
constexpr double kFreq[kBands] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};

double deg(double rad) { return rad * 180.0 / kPi; }
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dist(const Point& a, const Point& b) { return std::sqrt(dot(sub(a, b), sub(a, b))); }

std::string fixed(double v, int width, int decimals) {
  char buf[64];
  if (std::isnan(v)) {
    std::snprintf(buf, sizeof buf, "%*s", width, "NaN");
  } else if (std::isinf(v)) {
    const char* s = width >= 8 ? (v < 0 ? "-Infinity" : "Infinity") : (v < 0 ? "-Inf" : "Inf");
    std::snprintf(buf, sizeof buf, "%*s", width, s);
  } else {
    // A value too wide for its field widens it rather than being lost.
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  }
  return buf;
}

// Energy of direct plus reflected sound over direct alone, sign reversed, so a reflection yields a
// negative attenuation. Absorption 0.2, dsr 10, path 20 and dindex 0 give 1 + 0.8 * 0.25 = 1.2,
// hence -0.79 dB.
double reflection_term(double soundabs, double dsr, double rs, double rr, double dindex) {
  const double ratio = dsr / (rs + rr);
  return -10 * std::log10(1 + (1 - soundabs) * ratio * ratio * std::pow(10.0, dindex / 10));
}

void plane(const Input& in, Result& r) {
  // High absorption only raises the flag here; the band is still rated below, whereas the cylinder
  // sets it to 0.
  for (double a : in.soundabs)
    if (a > 0.8) r.iflag[1] = 1;
  const Point& s = in.source;
  const Point& rc = in.receiver;
  const Point e2 = sub(in.p2, in.p1), e3 = sub(in.p3, in.p1);
  const Point n{e2.y * e3.z - e2.z * e3.y, e2.z * e3.x - e2.x * e3.z, e2.x * e3.y - e2.y * e3.x};
  const double n2 = dot(n, n);
  const double nlen = std::sqrt(n2);
  const double dplane = -dot(n, in.p1);
  const double dns = (dot(n, s) + dplane) / nlen;
  const double dnr = (dot(n, rc) + dplane) / nlen;
  // Collinear corners give no plane, and with both points in the plane there is
  // no image to speak of: neither can send a reflection to the receiver.
  if (!(n2 > 0) || (dns >= 0) != (dnr >= 0) || dns + dnr == 0) {
    r.iflag[0] = 1;
    return;
  }
  // n is not a unit vector, so stepping along it to each foot needs division by its squared
  // length.
  const double ks = (dot(n, s) + dplane) / n2, kr = (dot(n, rc) + dplane) / n2;
  const Point sc{s.x - n.x * ks, s.y - n.y * ks, s.z - n.z * ks};
  const Point rcf{rc.x - n.x * kr, rc.y - n.y * kr, rc.z - n.z * kr};
  const double dp = dist(sc, rcf);
  // Similar triangles divide the line between the two feet: distances of 2 and 6 with the feet 8
  // apart give d0 = 2, t = 0.25 and an incidence angle of atan(2 / 2) = 45 degrees.
  const double d0 = dns * dp / (dnr + dns);
  const double t = dp > 0 ? d0 / dp : 0;  // points on one normal reflect at their common foot
  r.point = {(1 - t) * sc.x + t * rcf.x, (1 - t) * sc.y + t * rcf.y, (1 - t) * sc.z + t * rcf.z};

  const double q = dot(e2, r.point);
  const double q3 = dot(e3, r.point);
  // The point's projection on each edge must lie between that edge's ends, limits included;
  // perpendicular edges make this a rectangle.
  if (q < dot(e2, in.p1) || q > dot(e2, in.p2) || q3 < dot(e3, in.p1) || q3 > dot(e3, in.p3)) {
    r.iflag[0] = 1;
    return;
  }
  r.rs = dist(s, r.point);
  r.rr = dist(rc, r.point);
  const double dsr = dist(s, rc);
  r.theta = std::fabs(deg(std::atan(d0 / dns)));
  // The size criterion uses the two edges that bound the reflector in the containment test.
  const double lmin = std::min(std::sqrt(dot(e2, e2)), std::sqrt(dot(e3, e3)));
  const double proj = lmin * std::cos(r.theta * kPi / 180.0);
  const double rhs = 2 / (proj * proj) * r.rs * r.rr / (r.rs + r.rr);
  for (int i = 0; i < kBands; ++i) {
    const double lambda = in.cspeed / kFreq[i];
    // A reflector too small for the wavelength drops the band. With lmin 4, theta 0 and rs = rr =
    // 10, rhs is 0.625; at 340 m/s the 63 and 125 Hz bands fail and 250 Hz (0.735) passes.
    if (rhs >= 1 / lambda) {
      r.iflag[3] = 1;
      r.aref[i] = 0;
    } else {
      r.aref[i] = reflection_term(in.soundabs[i], dsr, r.rs, r.rr, in.dindex[i]);
    }
  }
}

void cylinder(const Input& in, Result& r) {
  r.soundabs.fill(1);
  const Point& s = in.source;
  const Point& rc = in.receiver;
  const double rsxy = std::hypot(s.x - in.xc, s.y - in.yc);
  const double rrxy = std::hypot(rc.x - in.xc, rc.y - in.yc);
  // Height varies linearly along the path unfolded in plan: from 2 to 10 with plan distances 5 and
  // 15, the point lies at 2 + 8 * 5 / 20 = 4.
  const double zc = rsxy + rrxy > 0 ? s.z + (rc.z - s.z) * rsxy / (rrxy + rsxy) : s.z;
  r.point = {in.xc, in.yc, zc};
  const double dsr = dist(s, rc);
  r.rs = dist(s, r.point);
  r.rr = dist(rc, r.point);

  const double plan = std::hypot(rc.y - s.y, rc.x - s.x);
  // With source and receiver at one plan position the line between them is a point.
  const double distmin =
      plan > 0 ? std::fabs((in.xc - s.x) * (rc.y - s.y) - (in.yc - s.y) * (rc.x - s.x)) / plan : rsxy;
  // distmin refers to the unbounded line through source and receiver, so a cylinder beyond either
  // end is also rejected.
  if (in.dcyl / 2 >= distmin) {
    r.iflag[0] = 1;
    return;
  }
  if (2 * r.rs >= r.rr) {
    r.iflag[2] = 1;
    return;
  }
  // Law of cosines at the axis point; rounding can push the quotient just past 1, where acos would
  // return NaN.
  const double cosang = std::clamp((r.rs * r.rs + r.rr * r.rr - dsr * dsr) / (2 * r.rr * r.rs), -1.0, 1.0);
  r.theta = std::fabs(deg(std::acos(cosang) / 2));
  const double lmin = std::min(in.dcyl, in.zt);
  const double proj = lmin * std::cos(r.theta * kPi / 180.0);
  const double rhs = 2 / (proj * proj) * r.rs * r.rr / (r.rs + r.rr);
  for (int i = 0; i < kBands; ++i) {
    const double lambda = in.cspeed / kFreq[i];
    const bool small = rhs >= 1 / lambda;
    const bool above = zc >= in.zt;
    if (small || above) {
      if (small) r.iflag[3] = 1;
      if (above) r.iflag[0] = 1;
      r.aref[i] = 0;
      continue;
    }
    // Absorption grows with distance from the source: for diameter 1 and theta 0, rs = 2 gives
    // 0.75 and is rated, while rs = 5 gives 0.9 and is dropped.
    r.soundabs[i] = 1 - in.dcyl * std::cos(r.theta * kPi / 180.0) / (2 * r.rs);
    if (r.soundabs[i] > 0.8) {
      r.iflag[1] = 1;
      r.aref[i] = 0;
    } else {
      r.aref[i] = reflection_term(r.soundabs[i], dsr, r.rs, r.rr, in.dindex[i]);
    }
  }
}

}  // namespace

bool parse_input(std::string_view text, Input& in, std::string& err) {
  aux::FreeReader rd(text, err, kInputName);
  double v[4];
  if (!rd.integer(in.plcy, "the reflector type")) return false;
  if (!rd.reals(&in.cspeed, 1, "the sound speed")) return false;
  if (!rd.reals(in.dindex.data(), kBands, "the eight directivity corrections")) return false;
  if (!rd.reals(v, 3, "the source position")) return false;
  in.source = {v[0], v[1], v[2]};
  if (!rd.reals(v, 4, "the receiver position")) return false;
  in.receiver = {v[0], v[1], v[2]};
  // Unused later, but it must be read so that the following values stay in step.
  in.zrg = v[3];
  if (in.plcy == 1) {
    if (!rd.reals(in.soundabs.data(), kBands, "the eight absorption coefficients")) return false;
    Point* corners[3] = {&in.p1, &in.p2, &in.p3};
    const char* names[3] = {"corner 1", "corner 2", "corner 3"};
    for (int k = 0; k < 3; ++k) {
      if (!rd.reals(v, 3, names[k])) return false;
      *corners[k] = {v[0], v[1], v[2]};
    }
  } else {
    if (!rd.reals(v, 4, "the cylinder diameter, axis and top")) return false;
    in.dcyl = v[0];
    in.xc = v[1];
    in.yc = v[2];
    in.zt = v[3];
  }
  return true;
}

Result compute(const Input& in) {
  Result r;
  r.cylinder = in.plcy != 1;
  if (r.cylinder)
    cylinder(in, r);
  else
    plane(in, r);
  return r;
}

std::string format_output(const Result& r) {
  std::string s;
  char buf[32];
  for (int f : r.iflag) {
    std::snprintf(buf, sizeof buf, "%4d", f);
    s += buf;
  }
  s += "\n";
  // The plane's records carry a blank after the first two values only.
  const char* tail = r.cylinder ? " " : "";
  s += fixed(r.point.x, 9, 3) + " " + fixed(r.point.y, 9, 3) + " " + fixed(r.point.z, 9, 3) + tail + "\n";
  s += fixed(r.rs, 9, 3) + " " + fixed(r.rr, 9, 3) + " " + fixed(r.theta, 9, 3) + tail + "\n";
  for (double a : r.aref) s += fixed(a, 7, 3) + " ";
  s += "\n";
  if (r.cylinder) {
    for (double a : r.soundabs) s += fixed(a, 7, 3) + " ";
    s += "\n";
  }
  return s;
}

bool solve(std::string_view input, std::string& output, std::string& err) {
  Input in;
  // Cleared before parsing, so a refused input leaves no earlier result behind.
  output.clear();
  if (!parse_input(input, in, err)) return false;
  output = format_output(compute(in));
  return true;
}

int run(const std::filesystem::path& dir, std::string& err) {
  std::string text, body;
  // The chain stops at the first failure, so finish_run is reached only with a complete body.
  return aux::start_run(dir, kInputName, kOutputName, text, err) && solve(text, body, err) &&
                 aux::finish_run(dir, kOutputName, body, err)
             ? 0
             : 1;
}

}  // namespace facadeloss
