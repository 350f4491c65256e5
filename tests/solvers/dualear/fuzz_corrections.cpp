// Any headphone correction file: a table or a clear stop, and lookups that
// stay inside the table.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "dualear.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  static FILE* sink = std::fopen("/dev/null", "w");
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  dualear::io = dualear::Streams{stdin, sink, sink};
  dualear::dvec freq = dualear::dvector(1, dualear::MAX_CORR_POINTS);
  dualear::dvec db = dualear::dvector(1, dualear::MAX_CORR_POINTS);
  int count = 0;
  try {
    dualear::read_corrections(count, freq, db, file);
    for (double f : {-1.0, 0.0, 20.0, 440.0, 1000.0, 5000.0, 1e9})
      dualear::correction_db(f, count, freq, db);
  } catch (const dualear::ProgramExit&) {
  }
  std::fclose(file);
  return 0;
}
