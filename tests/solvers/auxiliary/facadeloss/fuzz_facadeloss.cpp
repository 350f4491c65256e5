/*
 * Drives arbitrary bytes through parsing, computing and formatting; rejected input ends the run
 * quietly, while accepted input must yield non-empty text or the process traps.
 */
#include "facadeloss.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  facadeloss::Input in;
  std::string err;
  if (!facadeloss::parse_input(std::string_view(reinterpret_cast<const char*>(data), size), in, err)) return 0;
  const std::string text = facadeloss::format_output(facadeloss::compute(in));
  if (text.empty()) __builtin_trap();
  return 0;
}
