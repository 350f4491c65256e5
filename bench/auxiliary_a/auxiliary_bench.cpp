// Whole runs of torsion, facadeloss, reflectpath and linerpass as their callers
// start them: read the input file, compute, write the output file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "facadeloss.hpp"
#include "linerpass.hpp"
#include "reflectpath.hpp"
#include "torsion.hpp"

namespace fs = std::filesystem;

namespace {

// The folder name is fixed on the first call and shared by all benchmarks of the process. The
// process id in it keeps two runs at the same time apart.
const fs::path& bench_root() {
  // Removed again when the benchmark ends.
  static const struct Root {
    fs::path path = fs::temp_directory_path() / ("qex_auxa_bench_" + std::to_string(::getpid()));
    ~Root() {
      // With an error code, a failed removal at exit is ignored instead of throwing from a
      // destructor.
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } root;
  return root.path;
}

// Creates the root as well when needed, and accepts a folder that already exists, as when a
// benchmark function is entered again.
fs::path bench_dir(const std::string& name) {
  const fs::path dir = bench_root() / name;
  fs::create_directories(dir);
  return dir;
}

// Binary mode keeps the line ends as given, and the stream closes at the end of the statement, so
// the input is complete before the run.
void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Works with any function that takes the folder and an error string and returns an int. The status
// is only kept from being optimised away; a failure is reported after the loop, through the error
// text.
template <class Run>
void run_loop(benchmark::State& state, const fs::path& dir, Run run) {
  std::string err;
  for (auto _ : state) {
    const int status = run(dir, err);
    benchmark::DoNotOptimize(status);
  }
  if (!err.empty()) state.SkipWithError(err.c_str());
}

void BM_torsion(benchmark::State& state) {
  const fs::path dir = bench_dir("torsion");
  // Written once, outside the timed loop; each iteration then reads the same file.
  put(dir / torsion::kInputName,
      "0.05 0 0 0\n0.05 0.04 0 0\n0.01 0.6 0 0\n0.1 0.08 0.2 0.18\n0.2 0.1 0 0\n"
      "0.01 0.008 0.2 0.18\n0.01 0.02 0.1 0.1\n0.01 0.008 0.1 0.18\n0.01 0.01 0.1 0.09\n");
  run_loop(state, dir, torsion::run);
}
BENCHMARK(BM_torsion)->Unit(benchmark::kMillisecond);

void BM_facadeloss(benchmark::State& state) {
  // The argument equals the first number of the input: 1 for the plane case and 2 for the
  // cylinder.
  const bool plane = state.range(0) == 1;
  const fs::path dir = bench_dir(plane ? "facade_plane" : "facade_cylinder");
  put(dir / facadeloss::kInputName,
      plane ? "1\t340\n0 0 0 0 0 0 0 0\n5 2 1\n5 8 1 0\n0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n0 0 0\n0 10 0\n0 0 10\n"
            : "2\t340\n0 0 0 0 0 0 0 0\n4 3 1\n8 15 1 0\n4 0 0 10\n");
  run_loop(state, dir, facadeloss::run);
}
BENCHMARK(BM_facadeloss)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_reflectpath(benchmark::State& state) {
  // Argument 1 writes a leading "1" for the curved case and 0 a leading "0"; the rest of the input
  // is the same.
  const bool curved = state.range(0) == 1;
  const fs::path dir = bench_dir(curved ? "reflect_curved" : "reflect_straight");
  put(dir / reflectpath::kInputName, std::string(curved ? "1\n" : "0\n") +
                                         "0 0 2\n100 0 2 0\n1 343 20 0 3 0.2 10 0.1\n");
  run_loop(state, dir, reflectpath::run);
}
BENCHMARK(BM_reflectpath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg: 0 a 300 mm passage with a 50 mm locally reacting lining, 1 a 50 mm
// passage, 2 the 300 mm passage with a bulk-reacting lining and flow.
void BM_linerpass(benchmark::State& state) {
  // Indexed directly by the argument, so each registered Arg needs an entry here.
  const char* inputs[] = {
      "3\n0.000000\n343.000000\n1.200000\n0.300000\n0.050000\n10000.000000\n100000000000000000000.000000\n"
      "0.000000\n100.000000\n0.000000\n0.000000\n1.414200\n",
      "3\n0.000000\n343.000000\n1.200000\n0.050000\n0.025000\n20000.000000\n100000000000000000000.000000\n"
      "0.000000\n100.000000\n0.000000\n0.000000\n1.414200\n",
      "3\n0.100000\n343.000000\n1.200000\n0.300000\n0.050000\n10000.000000\n50000.000000\n"
      "2.000000\n20.000000\n0.001000\n0.003000\n1.414200\n",
  };
  // Each argument gets its own folder, so no case finds another's files.
  const fs::path dir = bench_dir("linerpass" + std::to_string(state.range(0)));
  put(dir / linerpass::kInputName, inputs[state.range(0)]);
  std::string err;
  for (auto _ : state) {
    const int ok = linerpass::run_in(dir, err);
    benchmark::DoNotOptimize(ok);
  }
  if (!err.empty()) state.SkipWithError(err.c_str());
}
BENCHMARK(BM_linerpass)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
