// The headphone correction file: a count, then all frequencies, then all
// corrections, read as a stream of numbers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "dualear.h"

namespace dualear {

void list_corrections(int count, const dvec& freq, const dvec& db) {
  std::fputs("  Freq, Hz     Corr dB\n", io.out);
  std::fprintf(io.out, "           n = %d\n", count);
  for (int i = 1; i <= count; i++) std::fprintf(io.out, "%2d: %7.1f     %7.1f\n", i, freq[i], db[i]);
}

// "%lf, ": a real, a comma directly behind it if there is one, then white space.
// A failed read consumes nothing, so every later read fails as well.
static bool read_corr_number(const char*& p, double& value) {
  if (!scan_real(p, value)) return false;
  if (*p == ',') p++;
  while (std::isspace(static_cast<unsigned char>(*p))) p++;
  return true;
}

void read_corrections(int& count, dvec& freq, dvec& db, FILE* file) {
  std::string text;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  // Text stops at the first zero byte, as the numbers would.
  const char* p = text.c_str();

  int n = 0;
  if (!scan_int(p, n) || n < 1) {
    std::fputs("correction file: the number of points is missing or not a positive whole number\n",
               io.err);
    end_program(1);
  }
  if (n > MAX_CORR_POINTS) {
    std::fprintf(io.err, " more than %d points in correction file ", MAX_CORR_POINTS);
    end_program(1);
  }
  count = n;
  // Rows that fail to read show as nan in the report rather than as stale storage.
  const double unset = std::numeric_limits<double>::quiet_NaN();
  bool bad = false;
  for (int i = 1; i <= n; i++) {
    freq[i] = unset;
    if (!read_corr_number(p, freq[i])) bad = true;
  }
  for (int i = 1; i <= n; i++) {
    db[i] = unset;
    if (!read_corr_number(p, db[i]) || db[i] > 100.0) bad = true;
  }
  if (!bad) return;
  std::fputs("\n\n", io.out);
  std::fputs("Error reading correction file:\n\n", io.out);
  list_corrections(n, freq, db);
  std::fputs("\n", io.out);
  std::fputs("--------------------------------\n", io.out);
  std::fflush(io.out);
  end_program(1);
}

double correction_db(double f, int n, const dvec& freq, const dvec& db) {
  const int j = table_locate(freq.data(), n, f);
  if (j == 0) return db[1];
  if (j >= n) return db[n];
  // A quadratic through the three rows around the interval, kept inside the
  // table; two rows allow only a straight line.
  const int points = std::min(n, 3);
  const int first = std::clamp(j - 1, 1, n - points + 1);
  double y = 0, dy = 0;
  polint(freq.data() + first - 1, db.data() + first - 1, points, f, y, dy);
  return y;
}

}  // namespace dualear
