// Any answers on standard input: the program must end (or run out of input)
// without a crash, whatever the presentation options.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "dualear.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Dense white-noise stimuli cost seconds each under the sanitizers; a short
  // script still reaches every question.
  if (size < 2 || size > 120) return 0;
  static FILE* sink = std::fopen("/dev/null", "w");
  char name[] = "dualear", p[] = "-p", q[] = "-q", d[] = "-d", h[] = "-h";
  char* argv[6] = {name, q, nullptr, nullptr, nullptr, nullptr};
  int argc = 2;
  if (data[0] & 1) argv[argc++] = p;
  if (data[0] & 2) argv[argc++] = d;
  if (data[0] & 4) argv[argc++] = h;
  FILE* in = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
  dualear::run_dualear(argc, argv, in, sink, sink);
  std::fclose(in);
  return 0;
}
