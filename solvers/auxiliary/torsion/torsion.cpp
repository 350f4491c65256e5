/*
 * Computes area, torsion constant and second moments for nine beam sections, one per input record.
 * The record's position selects the section kind: array index i is kind i + 1 in checking,
 * computing and writing alike. Reading and checking come before computing, because the formulas
 * divide by sums of the dimensions and do no checks of their own. Results are then written as
 * fixed-width rows in the order area, j, jp, i1, i2.
 */
#include "torsion.hpp"

#include "exchange_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace torsion {
namespace {

// The section formulas were fitted with single-precision constants; the caller's
// reference values depend on them.
constexpr double kPi = static_cast<double>(3.14159265f);
constexpr double k3 = static_cast<double>(1.0f / 3.0f);
constexpr double kRect = static_cast<double>(0.21f);
// The next three equal 1/3 times 1.13, 1.15 and 1.12: the thin-strip sum of length times thickness
// cubed over 3, raised by a factor for each shape.
constexpr double kIsec = static_cast<double>(0.37666667f);
constexpr double kChannel = static_cast<double>(0.38333333f);
constexpr double kTee = static_cast<double>(0.37333333f);

double p2(double x) { return x * x; }
double p3(double x) { return x * x * x; }
double p4(double x) { return x * x * x * x; }

// The newline is left out because read_record needs it to find the end of a record; '\r' is
// included so that CRLF files read the same.
bool is_separator(char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\f' || ch == '\v'; }

// A read of n values takes them from the current line and the following ones;
// what is left on the line of the last value is skipped.
bool read_record(std::string_view text, std::size_t& pos, double* out, int n, std::string& err, int record) {
  int got = 0;
  while (got < n) {
    if (pos >= text.size()) {
      err = std::string(kInputName) + ": record " + std::to_string(record) + " has " + std::to_string(got) +
            " of 4 numbers (file ends early)";
      return false;
    }
    const char ch = text[pos];
    if (ch == '\n' || is_separator(ch)) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\n' && !is_separator(text[end])) ++end;
    std::string token(text.substr(pos, end - pos));
    // strtod does not know the Fortran exponent letter D, so 1.5D-2 becomes 1.5e-2 first.
    for (char& c : token)
      if (c == 'd' || c == 'D') c = 'e';
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(token.c_str(), &stop);
    // The whole token must be consumed, so 12abc is refused, and the finite test also refuses nan,
    // inf and overflowing values such as 1e999.
    if (stop == token.c_str() || *stop != '\0' || !std::isfinite(v)) {
      err = std::string(kInputName) + ": record " + std::to_string(record) + ": \"" +
            std::string(text.substr(pos, std::min<std::size_t>(end - pos, 40))) + "\" is not a number";
      return false;
    }
    out[got++] = v;
    pos = end;
  }
  while (pos < text.size() && text[pos] != '\n') ++pos;
  // pos now rests on the newline or the end of the text. The next call steps over that newline, so
  // a fifth number on a line never leaks into the following record.
  return true;
}

// Pads on the left only; a string longer than width is returned whole, not cut.
std::string right(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

// Does not check dim: section_problem has to accept it first. Some cases derive jp from i1 and i2,
// so those must be set before it. An unknown kind returns all zeros.
Properties section_properties(int kind, const Dimensions& dim) {
  const double a = dim.a, b = dim.b, c = dim.c, d = dim.d;
  Properties r;
  switch (kind) {
    case 1:  // solid circle, a = radius
      r.area = kPi * p2(a);
      r.j = kPi * p4(a) / 2;
      r.jp = kPi * p4(a) / 2;
      r.i1 = kPi * p4(a) / 4;
      r.i2 = kPi * p4(a) / 4;
      break;
    case 2:  // hollow circle
      r.area = kPi * (p2(a) - p2(b));
      r.j = kPi * (p4(a) - p4(b)) / 2;
      r.jp = kPi * (p4(a) - p4(b)) / 2;
      r.i1 = kPi * (p4(a) - p4(b)) / 4;
      r.i2 = kPi * (p4(a) - p4(b)) / 4;
      break;
    case 3: {  // solid rectangle
      // The torsion formula holds with the shorter side first; the sides may come either way.
      const double t = std::min(a, b), w = std::max(a, b);
      r.area = a * b;
      // Sides 2 and 1 give t = 1, w = 2 and j = 2 * (0.3333 - 0.105 * 0.9948) = 0.4578, whichever
      // side is a.
      r.j = p3(t) * w * (k3 - kRect * (t / w) * (1 - p4(t) / (12 * p4(w))));
      r.jp = a * b * (p2(a) + p2(b)) / 12;
      r.i1 = p3(a) * b / 12;
      r.i2 = a * p3(b) / 12;
      break;
    }
    case 4: {  // rectangular box
      // Mean wall thickness: a = 0.2, b = 0.18, c = 0.1, d = 0.08 give (0.02 + 0.02) / 4 = 0.01. j
      // then uses the closed thin-walled tube formula on the outer sides.
      const double t = ((a - b) + (c - d)) * 0.25;
      r.area = a * c - b * d;
      r.j = 2 * t * p2(a) * p2(c) / (a + c);
      r.i1 = (p3(a) * c - p3(b) * d) / 12;
      r.i2 = (a * p3(c) - b * p3(d)) / 12;
      r.jp = r.i1 + r.i2;
      break;
    }
    case 5: {  // ellipse given by its full axes
      const double p = a / 2, q = b / 2;
      r.area = kPi * p * q;
      // With equal axes this reduces to the solid circle's pi p^4 / 2.
      r.j = kPi * p3(p) * p3(q) / (p2(p) + p2(q));
      r.jp = kPi * p * q * (p2(p) + p2(q)) / 4;
      r.i1 = kPi * p * p3(q) / 4;
      r.i2 = kPi * p3(p) * q / 4;
      break;
    }
    case 6:  // I-section
      r.area = 2 * a * c + b * d;
      r.j = kIsec * (d * p3(b) + 2 * c * p3(a));
      // The full rectangle c by 2a + d, less the empty space beside the web, which is c - b wide
      // in total and d high.
      r.i1 = (c * p3(2 * a + d) - (c - b) * p3(d)) / 12;
      r.i2 = (2 * a * p3(c) + d * p3(b)) / 12;
      r.jp = r.i1 + r.i2;
      break;
    case 7: {  // angle: leg c of thickness a, leg d of thickness b
      const double y1 = c - (p2(c - a) + a * (2 * c - 3 * a + d)) / (2 * (c + d));
      const double y2 = (d + a) - (p2(d) + a * (2 * d + c)) / (2 * (c + d));
      r.area = a * c + b * d;
      // Each leg twists with its own thickness.
      r.j = k3 * (p3(a) * c + p3(b) * d);
      r.i1 = (a * p3(y1) + (d + a) * p3(c - y1) - d * p3(c - y1 - a)) / 3;
      r.i2 = (a * p3(y2) + c * p3(d + a - y2) - (c - a) * p3(d - y2)) / 3;
      r.jp = r.i1 + r.i2;
      break;
    }
    case 8: {  // channel
      // Centroid distance from the back of the web; the denominator works out to twice the area.
      // With a = b = 0.01, c = 0.05, d = 0.1 it is 0.00006 / 0.004 = 0.015.
      const double x = (2 * a * p2(c) + p2(b) * d) / (2 * c * (2 * a + d) - 2 * d * (c - b));
      r.area = 2 * a * c + b * d;
      r.j = kChannel * (d * p3(b) + 2 * c * p3(a));
      r.i1 = (c * p3(2 * a + d) - (c - b) * p3(d)) / 12;
      // Second moment about the back of the web, moved to the centroid by subtracting area times x
      // squared.
      r.i2 = (d * p3(b) + 2 * a * p3(c)) / 3 - (2 * c * a + d * b) * p2(x);
      r.jp = r.i1 + r.i2;
      break;
    }
    case 9: {  // T-section
      // Centroid distance from the free end of the stem: a = b = 0.02, c = 0.1, d = 0.08 give 0.1
      // - 0.0322 = 0.0678.
      const double y = (d + a) - (p2(a) * (c - b) + p2(d + a) * b) / (2 * (c * a + d * b));
      r.area = a * c + b * d;
      r.j = kTee * (d * p3(b) + c * p3(a));
      // The cube of d - y keeps its sign, so the formula also holds when the centroid lies inside
      // the flange and y exceeds d.
      r.i1 = (b * p3(y) + c * p3(d + a - y) - (c - b) * p3(d - y)) / 3;
      r.i2 = (d * p3(b) + a * p3(c)) / 12;
      r.jp = r.i1 + r.i2;
      break;
    }
    default:
      break;
  }
  return r;
}

// The tests are written as !(x > 0) rather than x <= 0 so that a NaN is refused too.
const char* section_problem(int kind, const Dimensions& dim) {
  const double a = dim.a, b = dim.b, c = dim.c, d = dim.d;
  switch (kind) {
    case 1:
      if (!(a > 0)) return "its radius must be greater than 0 m";
      break;
    case 2:
      if (!(a > 0)) return "its outer radius must be greater than 0 m";
      // An inner radius of 0 is allowed and gives the same values as the solid circle.
      if (!(b >= 0 && b < a)) return "its inner radius must be 0 m or more and below the outer radius";
      break;
    case 3:
    case 5:
      if (!(a > 0 && b > 0)) return "both its dimensions must be greater than 0 m";
      break;
    case 4:
      if (!(a > 0 && c > 0)) return "its outer sides must be greater than 0 m";
      if (!(b > 0 && b < a && d > 0 && d < c)) return "each inner side must be greater than 0 m and below its outer side";
      break;
    case 7:
      if (!(a > 0 && b > 0 && c > 0 && d > 0)) return "all four dimensions must be greater than 0 m";
      if (!(a < c)) return "the leg thickness must be below the leg length";
      break;
    default:  // 6, 8, 9: flanges and a web or stem
      if (!(a > 0 && b > 0 && c > 0 && d > 0)) return "all four dimensions must be greater than 0 m";
      // Keeps c - b from going negative in the formulas; equality is allowed and leaves a plain
      // rectangle.
      if (!(b <= c)) return "the web thickness must not exceed the flange width";
      break;
  }
  return nullptr;
}

bool check_section(int kind, const Dimensions& dim, std::string& err) {
  static const char* const kNames[kSections] = {"solid circle", "hollow circle", "solid rectangle",
                                                "rectangular box", "ellipse", "I-section",
                                                "angle", "channel", "T-section"};
  const char* problem = section_problem(kind, dim);
  if (!problem) return true;
  // kind must be 1 to 9 here, as it indexes the name table directly.
  err = std::string(kInputName) + ": section " + std::to_string(kind) + " (" + kNames[kind - 1] +
        "): " + problem;
  return false;
}

bool parse_input(std::string_view text, Input& input, std::string& err) {
  std::size_t pos = 0;
  for (int i = 0; i < kSections; ++i) {
    double v[4];
    if (!read_record(text, pos, v, 4, err, i + 1)) return false;
    input[i] = {v[0], v[1], v[2], v[3]};
  }
  // Checked only after all records are read, so an unreadable number in record 9 is reported ahead
  // of impossible dimensions in record 1. On failure input may already be partly or wholly filled.
  for (int i = 0; i < kSections; ++i)
    if (!check_section(i + 1, input[i], err)) return false;
  return true;
}

// 17 significant digits: fixed in 20 columns plus 5 blanks for 0.1 <= |v| < 1e17
// and zero, otherwise d.dddddddddddddddE+ddd right-aligned in 25 columns.
std::string format_value(double v) {
  if (std::isnan(v)) return right("NaN", 25);
  if (std::isinf(v)) return right(v < 0 ? "-Infinity" : "Infinity", 25);
  char buf[64];
  if (v == 0) {
    std::snprintf(buf, sizeof buf, "%.16f", v);
    return right(buf, 20) + "     ";
  }
  std::snprintf(buf, sizeof buf, "%.16e", std::fabs(v));
  // Taking the exponent from the printed text accounts for rounding up: a value just below 10 may
  // print as 1.0...e+01 and then needs one decimal fewer.
  const int e = std::atoi(std::strchr(buf, 'e') + 1);  // exponent after rounding to 17 digits
  if (e >= -1 && e <= 16) {
    // 1234.5 has e = 3 and gets 13 decimals, 17 digits in all. At e = 16 no decimals remain, and #
    // keeps the decimal point.
    std::snprintf(buf, sizeof buf, "%#.*f", 16 - e, v);
    return right(buf, 20) + "     ";
  }
  std::snprintf(buf, sizeof buf, "%.16E", v);
  std::string s(buf);
  const std::size_t epos = s.find('E');
  const int ex = std::atoi(s.c_str() + epos + 1);
  char ebuf[16];
  // C prints at least two exponent digits, so the exponent is rebuilt with three: 1.5e-5 ends in
  // E-005. The sign is written separately so that it does not use up one of the three places.
  std::snprintf(ebuf, sizeof ebuf, "%c%03d", ex < 0 ? '-' : '+', ex < 0 ? -ex : ex);
  s = s.substr(0, epos + 1) + ebuf;
  return right(s, 25);
}

std::string format_output(const Output& out) {
  std::string s;
  for (int i = 0; i < kSections; ++i) {
    char head[16];
    std::snprintf(head, sizeof head, " %11d", i + 1);
    s += head;
    const Properties& p = out[i];
    // The order of this list is the column order of the file; each value takes a blank plus 25
    // columns.
    for (double v : {p.area, p.j, p.jp, p.i1, p.i2}) s += " " + format_value(v);
    s += "\n";
  }
  return s;
}

int run(const std::filesystem::path& dir, std::string& err) {
  // Needs input that parse_input has accepted, since it has no way to report an error.
  const auto make = [](const Input& input) {
    Output out;
    for (int i = 0; i < kSections; ++i) out[i] = section_properties(i + 1, input[i]);
    return format_output(out);
  };
  return aux::run_exchange<Input>(dir, kInputName, kOutputName, err, parse_input, make) ? 0 : 1;
}

}  // namespace torsion
