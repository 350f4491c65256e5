#include "fortran_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace powerflow {

namespace {

std::string right(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return std::string(w, '*');
  return std::string(w - s.size(), ' ') + s;
}

}  // namespace

std::string fmt_i(long long v, int w) { return right(std::to_string(v), w); }

std::string fmt_i0(long long v) { return std::to_string(v); }

std::string fmt_e(double v, int w, int d) {
  if (std::isnan(v)) return right("NaN", w);
  if (std::isinf(v)) {
    if (v > 0) return right(w >= 8 ? "Infinity" : "Inf", w);
    return right(w >= 9 ? "-Infinity" : "-Inf", w);
  }
  bool neg = std::signbit(v) && v != 0.0;
  std::string mant;
  int exp10 = 0;
  if (v == 0.0) {
    mant.assign(d, '0');
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(v));
    // buf is "D.DDDe+XX": the leading digit and the fraction become 0.DDDD
    std::string s(buf);
    std::size_t epos = s.find('e');
    mant.push_back(s[0]);
    for (std::size_t k = 2; k < epos; ++k) mant.push_back(s[k]);
    exp10 = std::atoi(s.c_str() + epos + 1) + 1;
  }
  std::string ex;
  int ae = std::abs(exp10);
  char eb[16];
  if (ae <= 99) {
    std::snprintf(eb, sizeof eb, "E%c%02d", exp10 < 0 ? '-' : '+', ae);
  } else {
    std::snprintf(eb, sizeof eb, "%c%03d", exp10 < 0 ? '-' : '+', ae);
  }
  ex = eb;
  std::string body = "." + mant + ex;
  std::string full = (neg ? "-0" : "0") + body;
  if (static_cast<int>(full.size()) <= w) return right(full, w);
  std::string shortf = (neg ? "-" : "") + body;
  return right(shortf, w);
}

}  // namespace powerflow
