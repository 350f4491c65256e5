#include "app/shell/core/numerics.h"

#include <cmath>
#include <limits>

namespace {

// The running estimate that each stage of trapzd refines; one per thread, so that
// integrations on different threads do not disturb each other.
thread_local float trapzd_s = 0.0f;

}  // namespace

float trapzd(Integrand func, float a, float b, int n) {
  if (n <= 1) {
    trapzd_s = 0.5f * (b - a) * (func(a) + func(b));
    return trapzd_s;
  }
  // Stage n adds the 2^(n-2) midpoints between the points of the stages before.
  const long long m = 1LL << (n - 2 < 62 ? n - 2 : 62);
  const float tnm = static_cast<float>(m);
  const float d = (b - a) / tnm;
  float x = a + 0.5f * d;
  float sum = 0.0f;
  for (long long j = 0; j < m; ++j, x += d) sum += func(x);
  trapzd_s = 0.5f * (trapzd_s + (b - a) * sum / tnm);
  return trapzd_s;
}

float qtrap(Integrand func, float a, float b) {
  constexpr float eps = 1.0e-5f;
  constexpr int jmax = 20;
  float olds = -1.0e30f;
  float s = 0.0f;
  for (int j = 1; j <= jmax; ++j) {
    s = trapzd(func, a, b, j);
    if (j > 5 && (std::fabs(s - olds) < eps * std::fabs(olds) || (s == 0.0f && olds == 0.0f))) return s;
    olds = s;
  }
  return s;
}

float bessi1(float x) {
  const double ax = std::fabs(static_cast<double>(x));
  double ans;
  if (ax < 3.75) {
    // Abramowitz and Stegun 9.8.3
    double y = x / 3.75;
    y *= y;
    ans = ax * (0.5 + y * (0.87890594 + y * (0.51498869 + y * (0.15084934 +
          y * (0.2658733e-1 + y * (0.301532e-2 + y * 0.32411e-3))))));
  } else {
    // Abramowitz and Stegun 9.8.4
    const double y = 3.75 / ax;
    ans = 0.2282967e-1 + y * (-0.2895312e-1 + y * (0.1787654e-1 - y * 0.420059e-2));
    ans = 0.39894228 + y * (-0.3988024e-1 + y * (-0.362018e-2 + y * (0.163801e-2 +
          y * (-0.1031555e-1 + y * ans))));
    ans *= std::exp(ax) / std::sqrt(ax);
  }
  return static_cast<float>(x < 0.0f ? -ans : ans);
}

double bessk1(float x) {
  if (!(x > 0.0f)) return std::numeric_limits<double>::quiet_NaN();
  const double xd = x;
  if (xd <= 2.0) {
    // Abramowitz and Stegun 9.8.7
    const double y = xd * xd / 4.0;
    return std::log(xd / 2.0) * bessi1(x) +
           (1.0 / xd) * (1.0 + y * (0.15443144 + y * (-0.67278579 + y * (-0.18156897 +
           y * (-0.1919402e-1 + y * (-0.110404e-2 + y * (-0.4686e-4)))))));
  }
  // Abramowitz and Stegun 9.8.8
  const double y = 2.0 / xd;
  return (std::exp(-xd) / std::sqrt(xd)) *
         (1.25331414 + y * (0.23498619 + y * (-0.3655620e-1 + y * (0.1504268e-1 +
         y * (-0.780353e-2 + y * (0.325614e-2 + y * (-0.68245e-3)))))));
}
