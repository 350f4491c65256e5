// Whole-program runs of one stimulus (dialogue, synthesis, both channels'
// patterns, binaural stage), in-process with the answers in a temporary file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dualear.h"

namespace {

void run_script(benchmark::State& state, const std::string& script) {
  FILE* in = std::tmpfile();
  std::fwrite(script.data(), 1, script.size(), in);
  FILE* out = std::fopen("/dev/null", "w");
  char name[] = "dualear", p[] = "-p", q[] = "-q";
  char* argv[] = {name, p, q, nullptr};
  for (auto _ : state) {
    std::rewind(in);
    const int status = dualear::run_dualear(3, argv, in, out, out);
    if (status != 0) state.SkipWithError("dualear failed");
  }
  std::fclose(in);
  std::fclose(out);
}

std::string harmonic(const char* series, int n, const char* level) {
  std::string s = std::string("t\nh\n") + series + "\n0\n0\n";
  for (int i = 0; i < n; i++) s += std::string(level) + "\n";
  return s;
}

// Reference: silence in both ears, the model's fixed cost.
void BM_Silence(benchmark::State& state) { run_script(state, "s\ns\nf\n"); }

// The calculator's case: 29 third-octave levels per channel.
void BM_ThirdOctaveStimulus(benchmark::State& state) {
  std::string channel = "o\n";
  for (int k = 0; k < 29; k++) channel += "60.0\n";
  run_script(state, channel + channel + "f\n");
}

// 5000 components per channel packed within a factor of five in frequency, so
// that every component falls inside every other's window (1000 to 4999.2 Hz).
void BM_FiveThousandComponentsDense(benchmark::State& state) {
  const std::string channel = harmonic("1000, 4999.2, 0.8", 5000, "40");
  run_script(state, channel + channel + "f\n");
}

// 5000 components per channel spread over 10 Hz to 18 kHz.
void BM_FiveThousandComponentsSpread(benchmark::State& state) {
  const std::string channel = harmonic("10, 18006.4, 3.6", 5000, "40");
  run_script(state, channel + channel + "f\n");
}

}  // namespace

BENCHMARK(BM_Silence)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThirdOctaveStimulus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveThousandComponentsDense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveThousandComponentsSpread)->Unit(benchmark::kMillisecond);
