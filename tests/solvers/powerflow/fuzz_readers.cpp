// Fuzzes the three input readers and, when all three accept their text, the
// whole computation on the model they produced. Nothing is written to disk.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "input.h"
#include "run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  // Three files separated by NUL bytes.
  std::string_view part[3];
  for (int k = 0; k < 3; ++k) {
    std::size_t e = all.find('\0');
    part[k] = all.substr(0, e);
    all = e == std::string_view::npos ? std::string_view() : all.substr(e + 1);
  }
  auto m = std::make_unique<powerflow::Model>();
  std::string err;
  bool ok = powerflow::parse_subsystem_file(*m, part[0], err);
  ok = powerflow::parse_junction_file(*m, part[1], err) && ok;
  ok = powerflow::parse_options_file(*m, part[2], err) && ok;
  if (ok) {
    if (m->n_iterations > 3) m->n_iterations = 3;  // keeps each input quick
    powerflow::Outputs o;
    powerflow::compute(*m, o);
  }
  return 0;
}
