/*
 * Feeds arbitrary bytes to the torsion parser and, when they are accepted, computes the sections
 * and traps unless the text is nine records of 142 characters plus line end.
 */
#include "torsion.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torsion::Input input;
  std::string err;
  if (!torsion::parse_input(std::string_view(reinterpret_cast<const char*>(data), size), input, err)) return 0;
  torsion::Output out;
  for (int i = 0; i < torsion::kSections; ++i) out[i] = torsion::section_properties(i + 1, input[i]);
  const std::string text = torsion::format_output(out);
  if (text.size() != 9 * 143) __builtin_trap();
  return 0;
}
