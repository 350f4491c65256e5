#include "linerpass.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  linerpass::DuctInput in;
  std::string err;
  if (!linerpass::parse_input(std::string_view(reinterpret_cast<const char*>(data), size), in, err)) return 0;
  in.mode = 1;  // the shortest sweep keeps the fuzzer moving; every step runs the same code
  const auto steps = linerpass::sweep(in);
  if (steps.size() != 141) __builtin_trap();
  const std::string text = linerpass::format_output(steps);
  if (text.size() != 141 * 3 * 16) __builtin_trap();
  return 0;
}
