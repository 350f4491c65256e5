#include "linerpass.hpp"

#include "exchange_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace linerpass {
namespace {

constexpr double kPiD = static_cast<double>(kPi);
constexpr double kTolerance = 0.002;
constexpr int kIterationLimit = 1000;
// A mode decaying as exp(-k Re F x) over h/2 loses 20 lg e x pi eta Re F dB: 27.288, not 27.3.
const float kDbPerHalfHeight = static_cast<float>(20 * kPiD / std::log(10.0));

// The search evaluates the eigen-equation up to a thousand times per step; the
// library's complex routines (with their inf/NaN bookkeeping) dominate a run,
// so the few used here are written out.
inline cd div(cd a, cd b) {
  const double c = b.real(), d = b.imag();
  const double den = c * c + d * d;
  if (!(den > 1e-290 && den < 1e290)) return a / b;  // extreme magnitudes: the careful route
  const double inv = 1 / den;
  return {(a.real() * c + a.imag() * d) * inv, (a.imag() * c - a.real() * d) * inv};
}

// Principal square root.
inline cd csqrt(cd z) {
  const double x = z.real(), y = z.imag();
  const double m = std::sqrt(x * x + y * y);
  if (!(m > 1e-150 && m < 1e150)) return std::sqrt(z);
  const double t = std::sqrt(0.5 * (m + std::fabs(x)));
  if (x >= 0) return {t, y / (2 * t)};
  return {std::fabs(y) / (2 * t), std::copysign(t, y)};
}

// tan z from one sincos and one expm1; exact in form for any imaginary part.
// The search moves one coordinate at a time, so the factor of the other one is
// kept from the previous call.
inline cd ctan(cd z, TanParts& p) {
  if (!(z.real() == p.x)) {
    p.x = z.real();
    p.s = std::sin(2 * p.x);
    p.c = std::cos(2 * p.x);
  }
  if (!(z.imag() == p.y)) {
    p.y = z.imag();
    p.em = std::expm1(-2 * std::fabs(p.y));  // t - 1 with t = exp(-2|y|)
  }
  const double em = p.em, t = 1 + em;
  const double inv = 1 / (2 * t * p.c + 1 + t * t);
  return {2 * t * p.s * inv, std::copysign(-em * (2 + em), p.y) * inv};
}

inline cd ctan(cd z) {
  TanParts p;
  return ctan(z, p);
}

// FUN with its divisor 1 / ((1 - M^2) eta) given.
inline cd axial_factor(double mach, double eta, cd pig, double scale) {
  const cd g = pig * (1 / kPiD);
  const double beta2 = 1 - mach * mach;
  return (csqrt(beta2 * g * g - eta * eta) - cd(0, 1) * mach * eta) * scale;
}

}  // namespace

void ABCALC(float x, float& a, float& b) {
  const float c1 = 1 + 9.66f * x;
  const float c2 = x * (1 + 0.0966f * x);
  const float c3 = 2.537f + 9.66f * x;
  const float c4 = 0.1591f * (1 + 0.7024f * x);
  const float t1 = c4 * c1;
  const float t2 = c3 * c2;
  const float t3 = c2 * c1;
  const float d = t2 * t2 + t1 * t1;
  a = (t2 * t3 - t2 * t2 - t1 * t1) / d;
  b = t1 * t3 / d;
}

void ZIMP(float x, cf& z, cf& kappa) {
  float a, b;
  ABCALC(x, a, b);
  const cf p(a, b);
  ABCALC(0.8564f * x, a, b);
  const cf q = 0.41f * cf(0.592f * a, b);
  z = 1.0f / std::sqrt((1.0f + p) * (1.0f - q));
  kappa = std::sqrt((1.0f - q) / (1.0f + p));
}

void ZPMPRM(float eta, float r1, float r2, cf& z1, cf& kappa1, cf& kappa2) {
  cf unused;
  ZIMP(eta / (2 * r2), unused, kappa2);
  ZIMP(eta / (2 * r1), z1, kappa1);
}

cd FUN(double mach, double eta, cd pig) { return axial_factor(mach, eta, pig, 1 / ((1 - mach * mach) * eta)); }

bool lining_overflows(cd a) { return std::fabs(a.real()) > 600 || std::fabs(a.imag()) > 600; }

Residual residual(const Lining& lin, cd pig, cd w) {
  // Terms fixed for one search are formed once.
  if (!lin.prepared || !(lin.prep_w == w)) {
    lin.prepared = true;
    lin.prep_w = w;
    lin.bulk = std::isfinite(lin.kappa2.real()) && std::isfinite(lin.kappa2.imag());
    lin.inv_kappa2 = lin.bulk ? div(cd(1), lin.kappa2) : cd(0);
    lin.fun_scale = 1 / ((1 - lin.mach * lin.mach) * lin.eta);
    // Relative errors of the two parts; a zero part is measured against |w|.
    lin.inv_w_re = 1 / (w.real() != 0 ? w.real() : std::abs(w));
    lin.inv_w_im = 1 / (w.imag() != 0 ? w.imag() : std::abs(w));
    lin.cache_valid = false;
  }
  Residual r;
  r.f = axial_factor(lin.mach, lin.eta, pig, lin.fun_scale);
  // An axial resistivity beyond single precision is a locally reacting lining.
  const cd along = lin.bulk ? r.f * lin.inv_kappa2 : cd(0);
  // Below 1e-6 the axial term changes S by less than 1e-12: S = 1, locally reacting.
  const cd s = std::fabs(along.real()) < 1e-6 && std::fabs(along.imag()) < 1e-6 ? cd(1) : csqrt(1.0 + along * along);
  cd inv_y;
  if (lin.cache_valid && s == lin.cache_s) {
    inv_y = lin.cache_inv_y;
  } else {
    const cd a = kPiD * lin.eta * lin.delta * lin.kappa1 * s;
    if (lining_overflows(a)) {
      r.overflow = true;
      return r;
    }
    const cd t = ctan(a);
    const cd v = div(kPiD * lin.mu * lin.eta * s * t, lin.z1);
    inv_y = div(1.0 - v, s * t);
    lin.cache_valid = true;
    lin.cache_s = s;
    lin.cache_inv_y = inv_y;
  }
  cd rr = pig * ctan(pig, lin.tan_parts) * inv_y;
  if (lin.mach != 0) {
    const cd flow = 1.0 + cd(0, 1) * lin.mach * r.f;
    rr = div(rr, flow * flow);
  }
  const double er = (w.real() - rr.real()) * lin.inv_w_re;
  const double ei = (w.imag() - rr.imag()) * lin.inv_w_im;
  r.e = std::sqrt(er * er + ei * ei);
  return r;
}

void INCRMT(float& coord, int direction, float step, int& runs) {
  coord = direction > 0 ? coord + step : coord - step;
  ++runs;
}

void CANCEL(float& coord, int direction, float step) { coord = direction > 0 ? coord - step : coord + step; }

void CREEP(SearchState& st, double e0, cd& pig, cd w, const Lining& lin, cd& f, int& fail) {
  float x = static_cast<float>(pig.real());
  float y = static_cast<float>(pig.imag());
  float dx = 0.05f * std::fabs(x);
  float dy = 0.05f * std::fabs(y);
  bool on_real = true;
  int direction = 1;
  int runs = 0;
  int iterations = 0;
  double best = e0;
  for (;;) {
    if (on_real) {
      INCRMT(x, direction, dx, runs);
      st.run_re = runs;
    } else {
      INCRMT(y, direction, dy, runs);
      st.run_im = runs;
    }
    pig = cd(x, y);
    const Residual r = residual(lin, pig, w);
    f = r.f;
    if (r.overflow) {
      fail = 1;
      return;
    }
    if (r.e < kTolerance) return;
    if (++iterations > kIterationLimit) return;
    if (r.e < best) {
      best = r.e;
      continue;
    }
    float& coord = on_real ? x : y;
    const float step = on_real ? dx : dy;
    if (runs >= 2) {
      runs = 0;
      CANCEL(coord, direction, step);
      on_real = !on_real;
      direction = 1;
      if (!(st.run_re > 2 || st.run_im > 2)) {
        dx *= 0.1f;
        dy *= 0.1f;
      }
    } else {
      // The first move made things worse: go back and try the other way; the
      // run count carries on so that a second failure ends the run.
      direction = -1;
      coord -= step;
    }
  }
}

float INVERT(SearchState& st, const cf& z1, float mach, float eta, cf& guess, const cf& kappa1, const cf& kappa2,
             float mu, float delta, int& fail) {
  Lining lin;
  lin.mach = mach;
  lin.eta = eta;
  lin.mu = mu;
  lin.delta = delta;
  lin.z1 = cd(z1);
  lin.kappa1 = cd(kappa1);
  lin.kappa2 = cd(kappa2);
  const cd w = -kPiD * lin.eta / lin.z1;
  cd pig = kPiD * cd(guess);
  const Residual start = residual(lin, pig, w);
  cd f = start.f;
  if (start.overflow)
    fail = 1;
  else
    CREEP(st, start.e, pig, w, lin, f, fail);
  guess = cf(pig / kPiD);
  return static_cast<float>(f.real());
}

int step_count(int mode) {
  switch (mode) {
    case 1:
      return 140;
    case 2:
      return 240;
    case 3:
      return 340;
    default:
      return mode >= 4 ? 440 : 300;
  }
}

bool parse_input(std::string_view text, DuctInput& in, std::string& err) {
  static const char* const names[13] = {"the step mode",
                                        "the Mach number",
                                        "the speed of sound",
                                        "the air density",
                                        "the open height",
                                        "the lining thickness",
                                        "the flow resistivity across the lining",
                                        "the flow resistivity along the axis",
                                        "the facing-sheet surface density",
                                        "the open area of the perforated sheet",
                                        "the perforated-sheet thickness",
                                        "the hole diameter",
                                        "the last value"};
  double v[13];
  std::size_t pos = 0;
  auto sep = [](char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\f' || ch == '\v'; };
  for (int i = 0; i < 13; ++i) {
    // Each value is a read of its own: it may follow blank lines, and the rest of
    // its line is skipped.
    while (pos < text.size() && (text[pos] == '\n' || sep(text[pos]))) ++pos;
    if (pos >= text.size()) {
      err = std::string(kInputName) + " ends before " + names[i];
      return false;
    }
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\n' && !sep(text[end])) ++end;
    std::string tok(text.substr(pos, end - pos));
    const std::string shown = tok.substr(0, 40);
    char* stop = nullptr;
    errno = 0;
    if (i == 0) {
      const std::size_t digits = (tok[0] == '+' || tok[0] == '-') ? 1 : 0;
      if (digits == tok.size() || tok.size() > 10 || tok.find_first_not_of("0123456789", digits) != std::string::npos) {
        err = std::string(kInputName) + ": \"" + shown + "\" is not an integer for " + names[i];
        return false;
      }
      // Any mode above 4 means the longest sweep: keep it within int.
      v[i] = static_cast<double>(std::clamp<long long>(std::strtoll(tok.c_str(), nullptr, 10), -1000, 1000));
    } else {
      for (char& ch : tok)
        if (ch == 'd' || ch == 'D') ch = 'e';
      v[i] = std::strtod(tok.c_str(), &stop);
      if (stop == tok.c_str() || *stop != '\0' || !std::isfinite(v[i])) {
        err = std::string(kInputName) + ": \"" + shown + "\" is not a number for " + names[i];
        return false;
      }
    }
    pos = end;
    while (pos < text.size() && text[pos] != '\n') ++pos;
  }
  in.mode = static_cast<int>(v[0]);
  float* fields[12] = {&in.mach, &in.c, &in.rho, &in.h, &in.d, &in.r1, &in.r2, &in.mf, &in.open, &in.t, &in.dh, &in.unused};
  for (int i = 0; i < 12; ++i) *fields[i] = static_cast<float>(v[i + 1]);
  // Values that leave the model undefined (divisions by zero, logarithms of
  // nothing) would only give a file of NaN.
  if (!(in.c > 0 && in.rho > 0 && in.h > 0 && in.d > 0 && in.r1 > 0 && in.r2 > 0 && in.open > 0)) {
    err = std::string(kInputName) +
          ": speed of sound, density, height, lining thickness, flow resistivities and open area must be positive";
    return false;
  }
  if (!(std::fabs(in.mach) < 1)) {
    err = std::string(kInputName) + ": the Mach number must lie between -1 and 1";
    return false;
  }
  return true;
}

std::vector<Step> sweep(const DuctInput& in) {
  const float q1 = in.d * in.r1 / (in.rho * in.c);
  const float q2 = in.d * in.r2 / (in.rho * in.c);
  const float delta = 2 * in.d / in.h;
  const float r1 = q1 / delta;
  const float r2 = q2 / delta;
  const float m = in.mf + 100 * in.rho * (in.t + 0.8f * in.dh) / in.open;
  const float mu = 2 * m / (in.h * in.rho);
  const int n = step_count(in.mode);
  const float eta_lo = std::min(22 * in.h / in.c, 0.01f);
  const float eta_hi = 11300 * in.h / in.c;
  const float ratio = std::pow(10.0f, std::log10(eta_hi / eta_lo) / static_cast<float>(n));

  SearchState st;
  cf guess_a(0.001f, 0.008f), guess_b(0.95f, 0.008f);
  int fail_a = 0, fail_b = 0;
  float v = 0;
  std::vector<Step> steps;
  steps.reserve(n + 1);
  // The grid runs from eta_lo, so that small ducts get points in the 25 Hz band.
  float eta = eta_lo / ratio;
  for (int i = 0; i <= n; ++i) {
    eta *= ratio;
    if (guess_a.real() < 0.001f) guess_a = cf(0.001f, guess_a.imag());
    cf z1, k1, k2;
    ZPMPRM(eta, r1, r2, z1, k1, k2);
    bool found = true;
    if (fail_a && fail_b) {
      // Neither mode could be followed here; no attenuation is claimed.
      found = false;
    } else if (!fail_a) {
      const float va = INVERT(st, z1, in.mach, eta, guess_a, k1, k2, mu, delta, fail_a);
      const float vb = INVERT(st, z1, in.mach, eta, guess_b, k1, k2, mu, delta, fail_b);
      v = vb;
      if (va > 1e-7f || eta < 0.1f) v = va;
      if (vb > 1e-7f && vb < va) v = vb;
    } else {
      v = INVERT(st, z1, in.mach, eta, guess_b, k1, k2, mu, delta, fail_b);
    }
    steps.push_back({eta, in.c * eta / in.h, found ? kDbPerHalfHeight * eta * v : 0.0f});
  }
  return steps;
}

std::string format_e15_4(float value) {
  char buf[48];
  const double v = value;
  if (std::isnan(v)) {
    std::snprintf(buf, sizeof buf, "%15s", "NaN");
    return buf;
  }
  if (std::isinf(v)) {
    std::snprintf(buf, sizeof buf, "%15s", v < 0 ? "-Infinity" : "Infinity");
    return buf;
  }
  // d.ddde+xx rounded to four digits, then shifted to 0.dddd with exponent + 1.
  char sci[32];
  std::snprintf(sci, sizeof sci, "%.3e", std::fabs(v));
  int exponent = std::atoi(std::strchr(sci, 'e') + 1) + 1;
  if (v == 0) exponent = 0;
  const char digits[5] = {sci[0], sci[2], sci[3], sci[4], '\0'};
  const char* sign = std::signbit(v) ? "-" : "";
  char field[32];
  if (std::abs(exponent) <= 99)
    std::snprintf(field, sizeof field, "%s0.%sE%c%02d", sign, digits, exponent < 0 ? '-' : '+', std::abs(exponent));
  else
    std::snprintf(field, sizeof field, "%s0.%s%c%03d", sign, digits, exponent < 0 ? '-' : '+', std::abs(exponent));
  std::snprintf(buf, sizeof buf, "%15s", field);
  return buf;
}

std::string format_output(const std::vector<Step>& steps) {
  std::string s;
  s.reserve(steps.size() * 48);
  for (const Step& st : steps) {
    s += format_e15_4(st.eta) + "\n";
    s += format_e15_4(st.freq) + "\n";
    s += format_e15_4(st.atten) + "\n";
  }
  return s;
}

int run_in(const std::filesystem::path& dir, std::string& err) {
  const auto make = [](const DuctInput& in) { return format_output(sweep(in)); };
  return aux::run_exchange<DuctInput>(dir, kInputName, kOutputName, err, parse_input, make) ? 1 : 0;
}

int RDUCTPELMAR() {
  std::string err;
  return run_in(".", err);
}

}  // namespace linerpass
