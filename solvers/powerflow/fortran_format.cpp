/*
 * Turns integers and reals into fixed-width text fields. append_e handles NaN, infinity and zero
 * itself, takes the digits and exponent of other values from decimal_digits, assembles the field
 * in a local buffer and passes it to append_right, which pads with blanks or fills with asterisks.
 * fmt_i and fmt_e wrap the same steps and return a new string.
 */
#include "fortran_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace powerflow {

namespace {

void append_right(std::string& out, const char* s, std::size_t n, int w) {
  if (static_cast<int>(n) > w) {
    out.append(w, '*');
    return;
  }
  out.append(w - n, ' ');
  out.append(s, n);
}

// Significant digits and decimal exponent of |v| (v finite, non-zero) so that
// |v| rounds to 0.DIGITS x 10^exp10. The quick path scales by an exact power of
// ten; values near a rounding tie take the exact decimal conversion instead.
void decimal_digits(double a, int d, char* digits, int& exp10) {
  static const double p10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (d <= 9) {
    int e = static_cast<int>(std::floor(std::log10(a)));
    // p is the power of ten that leaves d digits before the point: 1234.5 with d = 3 gives e = 3,
    // p = 1, scaled 123.45, digits 123 and exp10 4.
    int p = e - d + 1;
    if (p >= -22 && p <= 22) {
      double scaled = p >= 0 ? a / p10[p] : a * p10[-p];
      double lo = p10[d - 1], hi = p10[d];
      // log10 can land one off next to a power of ten; scaled then falls outside [lo, hi) and the
      // exact conversion below takes over.
      if (scaled >= lo && scaled < hi) {
        double frac = scaled - std::floor(scaled);
        if (std::fabs(frac - 0.5) > 1e-6) {
          long long q = static_cast<long long>(std::floor(scaled + 0.5));
          // Rounding can add a digit: 9.996 with d = 3 scales to 999.6 and rounds to 1000, which
          // becomes 100 with the exponent one higher.
          if (q >= static_cast<long long>(hi)) {
            q /= 10;
            ++e;
          }
          for (int k = d - 1; k >= 0; --k) {
            digits[k] = static_cast<char>('0' + q % 10);
            q /= 10;
          }
          exp10 = e + 1;
          return;
        }
      }
    }
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", d - 1, a);
  const char* epos = std::strchr(buf, 'e');
  int k = 0;
  digits[k++] = buf[0];
  for (const char* c = buf + 2; c < epos; ++c) digits[k++] = *c;
  exp10 = std::atoi(epos + 1) + 1;
}

}  // namespace

std::string fmt_i(long long v, int w) {
  std::string out;
  std::string s = std::to_string(v);
  append_right(out, s.data(), s.size(), w);
  return out;
}

std::string fmt_i0(long long v) { return std::to_string(v); }

void append_e(std::string& out, double v, int w, int d) {
  if (std::isnan(v)) return append_right(out, "NaN", 3, w);
  if (std::isinf(v)) {
    if (v > 0) return w >= 8 ? append_right(out, "Infinity", 8, w) : append_right(out, "Inf", 3, w);
    return w >= 9 ? append_right(out, "-Infinity", 9, w) : append_right(out, "-Inf", 4, w);
  }
  // The limit of 30 keeps digits[40] and buf[64] from overflowing.
  if (d < 1 || d > 30) d = 3;
  bool neg = std::signbit(v) && v != 0.0;
  char digits[40];
  int exp10 = 0;
  if (v == 0.0) std::memset(digits, '0', d);
  else decimal_digits(std::fabs(v), d, digits, exp10);
  char buf[64];
  int n = 0;
  if (neg) buf[n++] = '-';
  buf[n++] = '0';
  buf[n++] = '.';
  std::memcpy(buf + n, digits, d);
  n += d;
  int ae = std::abs(exp10);
  if (ae <= 99) {
    buf[n++] = 'E';
    buf[n++] = exp10 < 0 ? '-' : '+';
    buf[n++] = static_cast<char>('0' + ae / 10);
    buf[n++] = static_cast<char>('0' + ae % 10);
  } else {
    // A three-digit exponent takes the place of the E, so the width stays the same: 1e-120 with d
    // = 3 gives 0.100-119.
    n += std::snprintf(buf + n, sizeof buf - n, "%c%03d", exp10 < 0 ? '-' : '+', ae);
  }
  // Without room for it the leading zero goes.
  if (n > w && buf[neg ? 1 : 0] == '0') {
    int z = neg ? 1 : 0;
    std::memmove(buf + z, buf + z + 1, n - z - 1);
    --n;
  }
  append_right(out, buf, n, w);
}

std::string fmt_e(double v, int w, int d) {
  std::string out;
  append_e(out, v, w, d);
  return out;
}

}  // namespace powerflow
