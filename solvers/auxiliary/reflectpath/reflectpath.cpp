#include "reflectpath.hpp"

#include "exchange_files.h"
#include "free_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace reflectpath {
namespace {

constexpr double kPi = 3.14159265;
constexpr double kPacc = 1e-7;     // launch-angle resolution
constexpr double kIncAcc = 1e-4;   // reflection-point resolution (m)
constexpr double kStraight = 1e10;  // radius of a straight ray
constexpr double kOutside = 9999;

double deg(double rad) { return rad * 180.0 / kPi; }
double safe_asin(double v) { return std::asin(std::clamp(v, -1.0, 1.0)); }
// atan(num / den) with the quotient's sign rules when den is 0.
double atan_ratio(double num, double den) {
  if (den == 0) return num == 0 ? 0.0 : std::copysign(kPi / 2, num);
  return std::atan(num / den);
}

// The atmosphere: sound speed against height and the linear gradient of the rays.
struct Atmosphere {
  double soundsp, bm, am, z0;
  double speed(double h) const {
    h = std::max(h, 0.0);
    return bm * std::log(h / z0 + 1) + soundsp + am * h;
  }
};

struct Aim {
  double psi = 0;      // launch angle
  double radius = 0;   // radius of the arc
  double arrival = 0;  // arrival angle at the end of the chord
  int count = 0;
};

// Launch angle of the arc that reaches the horizontal distance d towards a
// target lying phi below the start.
Aim aim(double d, double phi, double c0, double psi0, double dcdh) {
  Aim a;
  double step = kPi / 50;
  double psi = psi0;
  double r = 0, h = 0;
  int count = 0;
  while (count < 1000) {
    ++count;
    psi += step;
    r = c0 / (std::cos(psi) * dcdh);
    h = 2 * r * std::sin(psi + phi) * std::cos(phi);
    if (h >= d) {
      if (step < kPacc) break;
      psi -= step;
      step /= 2;
    }
  }
  psi -= step / 2;
  r = c0 / (std::cos(psi) * dcdh);
  a.psi = psi;
  a.radius = r;
  a.arrival = safe_asin((h - r * std::sin(psi)) / r);
  a.count = count;
  return a;
}

struct ArcTravel {
  double time = 0;
  double mean_speed = 0;
  int samples = 0;
};

double arc_height(double z_start, double r, double psi, double a) {
  return std::max(0.0, z_start + r * (std::sin(kPi / 2 - psi + a) - std::sin(kPi / 2 - psi)));
}

// Samples from 'first' in steps while 'more' holds, at most 'limit' times.
template <class More>
ArcTravel integrate(const Atmosphere& atm, double z_start, double r, double psi, double step, double first, int limit,
                    More more) {
  ArcTravel t;
  const double c_start = atm.speed(z_start);
  double c_prev = c_start;
  double sum = c_start;
  double angle = first;
  for (int i = 0; i < limit && more(angle); ++i) {
    angle += step;
    const double ck = atm.speed(arc_height(z_start, r, psi, angle));
    t.time += r * step / ((ck + c_prev) / 2);
    sum += ck;
    c_prev = ck;
    ++t.samples;
  }
  // The start speed is one more value of the mean (an arc without samples
  // travels nowhere at the start speed).
  t.mean_speed = sum / (t.samples + 1);
  return t;
}

}  // namespace

std::array<double, 15> Row::values() const {
  return {dcsr, direct, reflected, angle, dcs, hs, hr, to_point, from_point, deltad, deltat, speed, rc, rcs, rcr};
}

bool parse_input(std::string_view text, Input& in, std::string& err) {
  aux::FreeReader rd(text, err, kInputName);
  double v[8];
  if (!rd.integer(in.jcirc, "the circular-ray switch")) return false;
  rd.end_record();
  if (!rd.reals(v, 3, "the source position")) return false;
  in.xs = v[0];
  in.ys = v[1];
  in.zs = v[2];
  if (!rd.reals(v, 4, "the receiver position")) return false;
  in.xr = v[0];
  in.yr = v[1];
  in.zr = v[2];
  in.zrg = v[3];
  if (!rd.integer(in.type1, "the wind-profile type")) return false;
  if (!rd.reals(v, 7, "the atmosphere")) return false;
  in.soundsp = v[0];
  in.temperature = v[1];
  in.tgrad = v[2];
  in.windsp = v[3];
  in.xi = v[4];
  in.wheight = v[5];
  in.z0 = v[6];
  // Outside these the profile divides by zero or takes the root of a negative.
  if (!(in.soundsp > 0)) {
    err = std::string(kInputName) + ": the sound speed must be positive";
    return false;
  }
  if (!(in.temperature > -273)) {
    err = std::string(kInputName) + ": the temperature must lie above -273 degrees C";
    return false;
  }
  if (!(in.wheight > 0 && in.z0 > 0)) {
    err = std::string(kInputName) + ": the wind reference height and the roughness length must be positive";
    return false;
  }
  return true;
}

Result compute(const Input& in) {
  Result res;
  auto& flag = res.iflag;
  Row& row = res.straight;
  if (in.wheight < 5) flag[4] = 1;

  // Everything is built in the vertical plane through source and receiver: the
  // horizontal coordinate s runs from the source (s = 0) to the receiver (s = dcsr).
  const double ex = in.xr - in.xs, ey = in.yr - in.ys;
  const double dcsr = std::hypot(ex, ey);
  const double ux = dcsr > 0 ? ex / dcsr : 1, uy = dcsr > 0 ? ey / dcsr : 0;
  const double hs = in.zs;
  const double hr = in.zr - in.zrg;
  // The ground runs from z = 0 under the source to zrg under the receiver; with
  // both above one point it is taken level through zrg.
  const double m = dcsr > 0 ? in.zrg / dcsr : 0;
  const double zg0 = in.zrg - m * dcsr;
  // Image source in the ground line.
  const double si = dcsr + ((1 - m * m) * (0 - dcsr) + 2 * m * (in.zs - in.zrg)) / (1 + m * m);
  const double zi = ((m * m - 1) * in.zs + 2 * m * (0 - dcsr) + 2 * in.zrg) / (1 + m * m);
  const double sg = si / 2, zg = (in.zs + zi) / 2;  // foot of the perpendicular from the source
  const double dsr1 = std::hypot(dcsr, in.zs - in.zr);
  double dsrs = std::hypot(si - dcsr, zi - in.zr);
  // Reflection point: the line from the receiver to the image meets the ground.
  const double den = (zi - in.zr) - m * (si - dcsr);
  const double t = den != 0 ? -(in.zr - (zg0 + m * dcsr)) / den : 0;
  const double sp = dcsr + t * (si - dcsr);
  const double zsp = in.zr + t * (zi - in.zr);
  res.xsp = in.xs + ux * sp;
  res.ysp = in.ys + uy * sp;
  res.zsp = zsp;
  const double r1 = std::hypot(sp, in.zs - zsp);
  const double r2 = std::hypot(dcsr - sp, in.zr - zsp);
  const double to_ground = std::hypot(sg, in.zs - zg);
  double beta0 = 0;
  if (r1 > 0) {
    beta0 = deg(safe_asin(to_ground / r1));
  } else if (r2 > 0) {  // source on the ground at the reflection point: the receiver's side decides
    beta0 = deg(safe_asin(std::fabs(in.zr - (zg0 + m * dcsr)) / std::sqrt(1 + m * m) / r2));
  }
  double dcs = std::fabs(sp), dcr = std::fabs(dcsr - sp);
  const double slack = 1e-9 * std::max(dcsr, 1.0);
  if (sp < -slack || sp > dcsr + slack) {
    beta0 = kOutside;
    dsrs = kOutside;
    flag[0] = 1;
  }
  row.dcsr = dcsr;
  row.direct = dsr1;
  row.reflected = dsrs;
  row.angle = beta0;
  row.dcs = dcs;
  row.hs = hs;
  row.hr = hr;
  row.to_point = r1;
  row.from_point = r2;
  row.deltad = dsrs - dsr1;
  row.deltat = row.deltad / in.soundsp;
  row.speed = in.soundsp;
  row.rc = row.rcs = row.rcr = kStraight;

  const Atmosphere atm{in.soundsp, in.windsp / std::log(in.wheight / in.z0 + 1),
                       in.tgrad * 10.025 / std::sqrt(in.temperature + 273), in.z0};
  const double dudh = in.type1 == 1 ? in.windsp * in.xi / in.wheight : atm.bm / (in.wheight + in.z0);
  const double dtdh = in.tgrad * 10.025 / std::sqrt(in.temperature + 273.15);
  const double dcdh = dudh + dtdh;
  const double spd = atm.speed(in.wheight);
  if (dcdh < 0) {
    // Critical angle; without a real value (no wind, or the temperature term
    // alone exceeds the wind term) there is none.
    const double ratio = dudh != 0 ? dtdh / dudh : 2;
    row.rcr = std::fabs(ratio) <= 1 ? deg(std::acos(ratio)) : kStraight;
    res.has_curved = true;
    res.curved = row;
    res.curved.rc = res.curved.rcs = res.curved.rcr = in.soundsp / dcdh;
    flag[5] = 1;
    return res;
  }
  if (in.jcirc == 0) return res;

  res.has_curved = true;
  Row& cur = res.curved;
  cur = row;
  cur.speed = spd;
  if (dcdh <= 1e-6) return res;  // straight rays with the speed at the wind height

  // Direct ray, the second pass with the mean speed along the first.
  const double fie = atan_ratio(in.zs - in.zr, dcsr);
  double c_ray = atm.speed(in.zs);
  double cmeand = c_ray, cmeand_first = c_ray, timed = 0, dsr1c = dsr1, rc = kStraight;
  for (int pass = 0; pass < 2; ++pass) {
    const Aim a = aim(dcsr, fie, c_ray, -kPi / 2 - kPi / 50 + 1e-5, dcdh);
    if (a.count > 998) flag[1] = 1;
    rc = a.radius;
    dsr1c = 2 * std::fabs(rc) * safe_asin(dsr1 / (2 * rc));
    const double turn = a.psi + a.arrival;
    const double step = turn / 100;
    const ArcTravel tr =
        integrate(atm, in.zs, rc, a.psi, step, -step, 120, [&](double ang) { return ang < turn - step; });
    timed = tr.time;
    cmeand = tr.mean_speed;
    if (pass == 0) cmeand_first = cmeand;
    c_ray = cmeand;
  }

  // Reflected ray: search the reflection point along the ground so that the two
  // arcs meet it at equal angles.
  const double gslope = atan_ratio(in.zrg, dcsr);
  double c_src = cmeand_first, c_rcv = cmeand_first;
  double zp = zsp;
  double dsp = 0, drp = 0, distref = 0, beta1 = 0, deltat = 0, rcs = kStraight, rcr = kStraight;
  double cmeanr1 = c_src, cmeanr2 = c_rcv;
  for (int pass = 0; pass < 2; ++pass) {
    dcs = std::fabs(sp);
    dcr = std::fabs(dcsr - sp);
    double inc = dsr1 / 200;
    bool went_r = false, went_s = false;
    Aim src, rcv;
    int it = 0;
    while (it < 1000) {
      ++it;
      const double fies = atan_ratio(in.zs - zp, dcs);
      const double fier = atan_ratio(zp - in.zr, dcr);
      src = aim(dcs, fies, c_src, -kPi / 2 + 1e-5, dcdh);
      if (src.count > 998) flag[2] = 1;
      beta1 = deg(src.arrival + gslope);
      rcv = aim(dcr, fier, c_rcv, -kPi / 2 + 1e-5, dcdh);
      if (rcv.count > 998) flag[3] = 1;
      const double beta2 = deg(rcv.psi - gslope);
      if ((src.psi > 0 && beta2 >= beta1) || (src.psi <= 0 && beta2 <= beta1)) {
        dcs += inc;
        dcr -= inc;
        zp += std::sin(gslope) * inc;
        went_r = true;
      } else {
        dcs -= inc;
        dcr += inc;
        zp -= std::sin(gslope) * inc;
        went_s = true;
      }
      if (went_r && went_s) {
        inc /= 2;
        went_r = went_s = false;
        if (inc < kIncAcc) break;
      }
    }
    rcs = src.radius;
    rcr = rcv.radius;
    dsp = (src.psi + src.arrival) * rcs;
    drp = (rcv.psi + rcv.arrival) * rcr;
    if (it > 998) flag[4] = 1;

    const double psigs = safe_asin((dcs - rcs * std::sin(src.psi)) / rcs);
    const double turn_s = src.psi + psigs;
    const double step_s = turn_s / 1000;
    const ArcTravel ts =
        integrate(atm, in.zs, rcs, src.psi, step_s, 1e-10, 1200, [&](double ang) { return ang <= turn_s; });
    const double psir = safe_asin((dcr - rcr * std::sin(rcv.psi)) / rcr);
    const double turn_r = rcv.psi + psir;
    const double step_r = turn_r / 1000;
    const ArcTravel tr =
        integrate(atm, zp, rcr, rcv.psi, step_r, 1e-10, 1200, [&](double ang) { return ang <= turn_r; });
    distref = rcs * step_s * ts.samples + rcr * step_r * tr.samples;
    deltat = ts.time + tr.time - timed;
    cmeanr1 = ts.mean_speed;
    cmeanr2 = tr.mean_speed;
    c_src = cmeanr1;
    c_rcv = cmeanr2;
  }

  cur.direct = dsr1c;
  cur.reflected = distref;
  cur.angle = beta1;
  cur.dcs = dcs;
  cur.to_point = dsp;
  cur.from_point = drp;
  cur.deltad = distref - dsr1c;
  cur.deltat = deltat;
  cur.speed = ((cmeanr1 + cmeanr2) / 2 + cmeand) / 2;
  cur.rc = rc;
  cur.rcs = rcs;
  cur.rcr = rcr;
  return res;
}

std::string format_e(double v, int width, int digits) {
  char field[64];
  if (std::isnan(v)) {
    std::snprintf(field, sizeof field, "%*s", width, "NaN");
    return field;
  }
  if (std::isinf(v)) {
    std::snprintf(field, sizeof field, "%*s", width, v < 0 ? "-Infinity" : "Infinity");
    return field;
  }
  // d.ddd...e+xx rounded to 'digits' figures, shifted to 0.ddd... with exponent + 1.
  char sci[64];
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, std::fabs(v));
  const char* e = std::strchr(sci, 'e');
  int exponent = v == 0 ? 0 : std::atoi(e + 1) + 1;
  std::string mant(1, sci[0]);
  mant.append(sci + 2, static_cast<std::size_t>(e - (sci + 2)));
  char body[64];
  const char* sign = std::signbit(v) ? "-" : "";
  if (std::abs(exponent) <= 99)
    std::snprintf(body, sizeof body, "%s0.%sE%c%02d", sign, mant.c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
  else
    std::snprintf(body, sizeof body, "%s0.%s%c%03d", sign, mant.c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
  std::snprintf(field, sizeof field, "%*s", width, body);
  return field;
}

std::string format_output(const Result& r) {
  auto row = [](const Row& w) {
    std::string s;
    for (double v : w.values()) s += format_e(v, 15, 8) + " ";
    return s + "\n";
  };
  std::string s = row(r.straight);
  if (r.has_curved) {
    s += row(r.curved);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%12d%12d%12d%12d%12d%12d\n", r.iflag[0], r.iflag[1], r.iflag[2], r.iflag[3],
                  r.iflag[4], r.iflag[5]);
    s += buf;
  }
  return s;
}

bool solve(std::string_view input, std::string& output, std::string& err) {
  Input in;
  output.clear();
  if (!parse_input(input, in, err)) return false;
  output = format_output(compute(in));
  return true;
}

int run(const std::filesystem::path& dir, std::string& err) {
  std::string text, body;
  return aux::start_run(dir, kInputName, kOutputName, text, err) && solve(text, body, err) &&
                 aux::finish_run(dir, kOutputName, body, err)
             ? 0
             : 1;
}

}  // namespace reflectpath
