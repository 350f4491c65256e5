// Vectors, table lookup, polynomial interpolation and the FFT convolution
// that smooths the specific-loudness patterns.
#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

#include "dualear.h"

namespace dualear {

// Supplies 1-based vectors, table lookup, polynomial interpolation and a convolution by Fourier
// transform. table_interp builds on table_locate, while convlv transforms two real signals
// together with fft_two_real, multiplies them and goes back through fft_real, both resting on
// fft_complex. Transform lengths must be powers of two, which no routine checks. Failures that are
// detected end in nr_abort, which reports on io.err and throws ProgramExit with status 1.
void nr_abort(const char* message) {
  std::fputs("Numerical Recipes run-time error...\n", io.err);
  std::fprintf(io.err, "%s\n", message);
  std::fputs("...now exiting to system...\n", io.err);
  end_program(1);
}

dvec dvector(int nl, int nh) {
  // One spare element below nl; every vector of the program starts at 1.
  long long size = static_cast<long long>(nh) + 1;
  // A negative bound yields a single element instead of failing.
  if (nl < 0 || size < 1) size = 1;
  try {
    return dvec(static_cast<size_t>(size), 0.0);
  } catch (const std::bad_alloc&) {
    nr_abort("allocation failure in dvector()");
  } catch (const std::length_error&) {
    nr_abort("allocation failure in dvector()");
  }
}

void free_dvec(dvec& v) { dvec().swap(v); }

// Bisects between the virtual rows 0 and n + 1, which are never read. In an ascending table the
// result j satisfies x[j] < value <= x[j + 1]; 0 means at or before the first row, n past the
// last. NaN compares false and so lands on 0 there, which makes table_interp return y[1].
int table_locate(const double* x, int n, double value) {
  const bool ascending = x[n] > x[1];
  int lo = 0, hi = n + 1;
  while (hi - lo > 1) {
    const int mid = (hi + lo) / 2;
    if ((value > x[mid]) == ascending)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

double table_interp(const double* y, const double* x, double value, int n) {
  const int j = table_locate(x, n, value);
  if (j == 0) return y[1];
  if (j >= n) return y[n];
  // For middle_ear_db(1100), j is 20 and the result is 2.6 + 1.9 * 100 / 250 = 3.36.
  return y[j] + (y[j + 1] - y[j]) * (value - x[j]) / (x[j + 1] - x[j]);
}

// Neville's scheme: starts from the nearest row and adds one correction per order, dy being the
// last one added. For points (1,1), (2,4), (3,9) and x = 2.5, y goes 4, 5.5, 6.25.
void polint(const double* xa, const double* ya, int n, double x, double& y, double& dy) {
  dvec c = dvector(1, n);
  dvec d = dvector(1, n);
  int ns = 1;
  double dif = std::fabs(x - xa[1]);
  for (int i = 1; i <= n; i++) {
    const double dift = std::fabs(x - xa[i]);
    if (dift < dif) {
      ns = i;
      dif = dift;
    }
    c[i] = ya[i];
    d[i] = ya[i];
  }
  y = ya[ns--];
  for (int m = 1; m < n; m++) {
    for (int i = 1; i <= n - m; i++) {
      const double ho = xa[i] - x;
      const double hp = xa[i + m] - x;
      const double w = c[i + 1] - d[i];
      double den = ho - hp;
      // Two rows with the same abscissa end the program here.
      if (den == 0.0) nr_abort("ERROR in routine polint");
      den = w / den;
      d[i] = hp * den;
      c[i] = ho * den;
    }
    // Picks the correction that keeps the path centred on the nearest row.
    if (2 * ns < n - m) {
      dy = c[ns + 1];
    } else {
      dy = d[ns];
      ns--;
    }
    y += dy;
  }
}

// Transforms nn complex values in place, stored as real and imaginary pairs from data[1]. Nothing
// is scaled, so a forward and an inverse pass together multiply by nn.
void fft_complex(double* data, int nn, int isign) {
  const int n = nn << 1;
  int j = 1;
  for (int i = 1; i < n; i += 2) {
    // Bit-reversed reordering; the test makes each pair swap once, not back again.
    if (j > i) {
      std::swap(data[j], data[i]);
      std::swap(data[j + 1], data[i + 1]);
    }
    int k = nn;
    while (k >= 2 && j > k) {
      j -= k;
      k >>= 1;
    }
    j += k;
  }
  int mmax = 2;
  while (n > mmax) {
    const int istep = mmax << 1;
    const double theta = isign * 6.28318530717959 / mmax;
    const double wtemp = std::sin(0.5 * theta);
    const double wpr = -2.0 * wtemp * wtemp;
    const double wpi = std::sin(theta);
    double wr = 1.0, wi = 0.0;
    for (int k = 1; k < mmax; k += 2) {
      for (int i = k; i <= n; i += istep) {
        const int jj = i + mmax;
        const double tempr = wr * data[jj] - wi * data[jj + 1];
        const double tempi = wr * data[jj + 1] + wi * data[jj];
        data[jj] = data[i] - tempr;
        data[jj + 1] = data[i + 1] - tempi;
        data[i] += tempr;
        data[i + 1] += tempi;
      }
      // The update of wi needs the old wr, which the next line overwrites.
      const double wold = wr;
      wr = wr + (wr * wpr - wi * wpi);
      wi = wi + (wi * wpr + wold * wpi);
    }
    mmax = istep;
  }
}

// Packs one signal as the real and the other as the imaginary part, then separates the spectra by
// the conjugate symmetry of real input. Both outputs need 2 * n elements.
void fft_two_real(const double* data1, const double* data2, double* fft1, double* fft2, int n) {
  for (int j = 1; j <= n; j++) {
    fft1[2 * j - 1] = data1[j];
    fft1[2 * j] = data2[j];
  }
  fft_complex(fft1, n, 1);
  fft2[1] = fft1[2];
  fft1[2] = fft2[2] = 0.0;
  const int nn2 = 2 * n + 2, nn3 = 2 * n + 3;
  for (int j = 3; j <= n + 1; j += 2) {
    const double rep = 0.5 * (fft1[j] + fft1[nn2 - j]);
    const double rem = 0.5 * (fft1[j] - fft1[nn2 - j]);
    const double aip = 0.5 * (fft1[j + 1] + fft1[nn3 - j]);
    const double aim = 0.5 * (fft1[j + 1] - fft1[nn3 - j]);
    fft1[j] = rep;
    fft1[j + 1] = aim;
    fft1[nn2 - j] = rep;
    fft1[nn3 - j] = -aim;
    fft2[j] = aip;
    fft2[j + 1] = -rem;
    fft2[nn2 - j] = aip;
    fft2[nn3 - j] = rem;
  }
}

// Works on n reals as n / 2 complex values. data[2] holds the real highest-frequency bin in place
// of the zero imaginary part of bin 0. The inverse is unscaled, so callers divide by n / 2.
void fft_real(double* data, int n, int isign) {
  const double c1 = 0.5;
  double c2;
  double theta = 3.141592653589793 / static_cast<double>(n >> 1);
  if (isign == 1) {
    c2 = -0.5;
    fft_complex(data, n >> 1, 1);
  } else {
    c2 = 0.5;
    theta = -theta;
  }
  const double wtemp = std::sin(0.5 * theta);
  const double wpr = -2.0 * wtemp * wtemp;
  const double wpi = std::sin(theta);
  double wr = 1.0 + wpr;
  double wi = wpi;
  for (int i = 2; i <= (n >> 2); i++) {
    const int i1 = i + i - 1, i2 = i1 + 1, i3 = n + 3 - i2, i4 = i3 + 1;
    const double h1r = c1 * (data[i1] + data[i3]);
    const double h1i = c1 * (data[i2] - data[i4]);
    const double h2r = -c2 * (data[i2] + data[i4]);
    const double h2i = c2 * (data[i1] - data[i3]);
    data[i1] = h1r + wr * h2r - wi * h2i;
    data[i2] = h1i + wr * h2i + wi * h2r;
    data[i3] = h1r - wr * h2r + wi * h2i;
    data[i4] = -h1i + wr * h2i + wi * h2r;
    const double wold = wr;
    wr = wr + (wr * wpr - wi * wpi);
    wi = wi + (wi * wpr + wold * wpi);
  }
  const double h1r = data[1];
  if (isign == 1) {
    data[1] = h1r + data[2];
    data[2] = h1r - data[2];
  } else {
    data[1] = c1 * (h1r + data[2]);
    data[2] = c1 * (h1r - data[2]);
    fft_complex(data, n >> 1, -1);
  }
}

// The response has odd length m in wrap-around order and is overwritten; result needs 2 * n
// elements, of which the first n are the answer.
void convlv(const double* data, int n, double* response, int m, int isign, double* result) {
  dvec fft = dvector(1, 2 * n);
  // Moves the negative lags to the far end: with m = 361 and n = 512, elements 182 to 361 go to
  // 333 to 512, and the next loop zeroes 182 to 332.
  for (int i = 1; i <= (m - 1) / 2; i++) response[n + 1 - i] = response[m + 1 - i];
  for (int i = (m + 3) / 2; i <= n - (m - 1) / 2; i++) response[i] = 0.0;
  fft_two_real(data, response, fft.data(), result, n);
  const int no2 = n >> 1;
  for (int i = 2; i <= n + 2; i += 2) {
    const double r = result[i - 1], s = result[i];
    const double a = fft[i - 1], b = fft[i];
    if (isign == 1) {
      result[i - 1] = (a * r - b * s) / no2;
      result[i] = (s * a + b * r) / no2;
    } else if (isign == -1) {
      const double mag2 = r * r + s * s;
      if (mag2 == 0.0) nr_abort("Deconvolving at response zero in convlv");
      result[i - 1] = (a * r + b * s) / mag2 / no2;
      result[i] = (b * r - a * s) / mag2 / no2;
    } else {
      nr_abort("No meaning for isign in convlv");
    }
  }
  // Packs the highest bin where fft_real looks for it.
  result[2] = result[n + 1];
  fft_real(result, n, -1);
}

}  // namespace dualear
