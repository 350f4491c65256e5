/*
 * Feeds arbitrary bytes to the input reader and traps when an accepted input formats to less than
 * one 240-character record plus its newline.
 */
#include "reflectpath.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reflectpath::Input in;
  std::string err;
  if (!reflectpath::parse_input(std::string_view(reinterpret_cast<const char*>(data), size), in, err)) return 0;
  const std::string text = reflectpath::format_output(reflectpath::compute(in));
  if (text.size() < 241) __builtin_trap();
  return 0;
}
