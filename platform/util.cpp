/*
 * Supplies the local calendar date and a rounding that sends ties to even.
 */
#include "platform/util.h"

#include <cmath>
#include <ctime>

namespace platform {

Date today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

double round_half_even(double x) {
  if (!std::isfinite(x)) return x;
  // Independent of the floating-point rounding mode in force.
  double lower = std::floor(x);
  double diff = x - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1.0;
  // Only exact ties arrive here: -2.5 has lower -3, whose remainder -1 is nonzero, giving -2.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace platform
