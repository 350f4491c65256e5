// A 50-subsystem, 50-junction model solved with 10 passes, from reading the
// three input files to the last output file written (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "input.h"
#include "run.h"

namespace {

// Writes a synthetic model as three input files in a temporary directory, then times two routes
// through it. The full run goes from files to files on every pass, while the reference reads the
// texts once and repeats only parsing and computing. Both directories carry the process id, and
// each benchmark deletes its own at the end.
std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// Plates in threes: an in-plane half, a bending branch, the other in-plane half
// of a T, alternating with all-bending Ts; every subsystem driven or damped.
void write_model(const std::string& dir) {
  const int n = 50;
  std::ostringstream s;
  s << "1000.0\tf\n" << n << "\tN\n1.206\trho\n343.0\tc\n";
  // The middle subsystem of each three is type 9; the outer two alternate by group between 7 and
  // 9. Subsystems 0 to 5 therefore get 7, 9, 7, 9, 9, 9.
  auto type = [](int i) { return (i % 3 == 1) ? 9 : ((i / 3) % 2 ? 9 : 7); };
  for (int i = 0; i < n; ++i) s << type(i) << "\t";
  s << "types\n";
  // Each k writes one row with a column per subsystem; rows not listed in the switch hold 0.1.
  for (int k = 6; k <= 43; ++k) {
    for (int i = 0; i < n; ++i) {
      double v;
      switch (k) {
        case 6: v = 7800; break;
        case 7: v = 2.07e11; break;
        case 8: v = 0.3; break;
        case 11: v = 8 + 0.1 * i; break;
        case 12: v = 0.002 + 0.0001 * (i % 7); break;
        case 13: v = 3 + 0.05 * i; break;
        case 15: case 16: case 18: case 19: v = 1; break;
        case 17: v = 2; break;
        case 20: v = 1; break;
        case 22: v = 1; break;
        case 23: v = 2; break;
        case 24: v = 2; break;
        case 25: v = (i % 5 == 0) ? 1 : 0; break;
        case 29: v = 1.5; break;
        case 30: v = 0.01; break;
        case 33: v = 1; break;
        case 34: v = 0.01; break;
        default: v = 0.1;
      }
      // Integer rows are rounded on output, so row 14, which takes the default 0.1, is written as
      // 0.
      bool integer = (k >= 14 && k <= 20) || (k >= 22 && k <= 25);
      s << (integer ? fmt("%5.0f", v) : (k == 7 || k == 9 || k == 10) ? fmt("%e", v) : fmt("%f", v)) << "\t";
    }
    s << "line " << k << "\n";
  }
  std::ofstream(dir + "/powerflow.inp") << s.str();
  std::ostringstream j;
  j << 50 << "\tjunctions\n";
  for (int q = 1; q <= 50; ++q) {
    int groups = 3;
    j << q << "\t23\t" << groups << "\t1\t" << fmt("%f", 1.5 + 0.01 * q) << "\t0\t0.01\tjunction\n";
    for (int g = 0; g < groups; ++g) {
      // Rounding down to a multiple of 3 keeps a group within one plate triple. For q = 2, g = 1,
      // 10 becomes 9 and the group is subsystems 10, 11 and 12, counted from 1. The three groups
      // of a junction start 6 apart modulo 48, so they never coincide, and subsystems 49 and 50
      // join none.
      int a = ((q - 1) * 3 + g * 7) % 48;
      a -= a % 3;
      j << a + 1 << "\t" << a + 2 << "\t" << a + 3 << "\t0\t0\t1\t0\t0.0\t0.0\t0.0\t0.0\tgroup\n";
    }
  }
  std::ofstream(dir + "/powerflowcoupl.inp") << j.str();
  std::ofstream(dir + "/SEApage5.INP") << "1000.0\tf\n0.23\tbw\n1\tinvert\n10\tpasses\n";
}

std::string bench_dir() {
  auto p = std::filesystem::temp_directory_path() / ("powerflow_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(p);
  write_model(p.string());
  return p.string();
}

void BM_FullRun50x50x10(benchmark::State& state) {
  std::string dir = bench_dir();
  for (auto _ : state) {
    std::string msg;
    if (powerflow::run_powerflow(dir, msg) != 0) state.SkipWithError(msg.c_str());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FullRun50x50x10)->Unit(benchmark::kMillisecond);

// Reference: the computing stages alone, without reading or writing files.
void BM_ComputeOnly50x50x10(benchmark::State& state) {
  std::string dir = bench_dir();
  std::string sub, jn, opt, err;
  powerflow::read_text_file(dir + "/powerflow.inp", sub);
  powerflow::read_text_file(dir + "/powerflowcoupl.inp", jn);
  powerflow::read_text_file(dir + "/SEApage5.INP", opt);
  for (auto _ : state) {
    // A new Model on each pass keeps results of the last pass out of the next; its allocation and
    // the parsing are part of the measured time.
    auto m = std::make_unique<powerflow::Model>();
    powerflow::parse_subsystem_file(*m, sub, err);
    powerflow::parse_junction_file(*m, jn, err);
    powerflow::parse_options_file(*m, opt, err);
    powerflow::Outputs o;
    powerflow::compute(*m, o);
    benchmark::DoNotOptimize(o.report.size());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ComputeOnly50x50x10)->Unit(benchmark::kMillisecond);

}  // namespace
