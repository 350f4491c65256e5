/*
 * Times the loudness calculation on one fixed spectrum. The first benchmark measures the
 * calculation alone for both sound fields, the second adds parsing the input text and formatting
 * the result, all in memory.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "iso532.h"

namespace {

// A machinery-like spectrum: every band audible, most of them above 60 dB.
iso532::ThirdLevels spectrum() {
    iso532::ThirdLevels t;
    // Levels cycle through 55, 60, 65, 70 and 75 dB, and above band 20 lose 0.5 dB per band: band
    // 27 gets 65 - 3.5 = 61.5 dB.
    for (int i = 0; i < iso532::kThirdBands; ++i) t[i] = 55.0 + 20.0 * (i % 5) / 4.0 - 0.5 * (i > 20 ? i - 20 : 0);
    return t;
}

void BM_StationaryLoudness(benchmark::State& state) {
    const auto t = spectrum();
    const auto field = state.range(0) ? iso532::Field::diffuse : iso532::Field::free;
    for (auto _ : state) {
        // A fresh copy, hidden from the optimiser, keeps the call from being computed once for all
        // iterations.
        auto levels = t;
        benchmark::DoNotOptimize(levels);
        benchmark::DoNotOptimize(iso532::stationary_loudness(levels, field));
    }
}
BENCHMARK(BM_StationaryLoudness)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the program does between reading and writing its files.
void BM_ParseComputeFormat(benchmark::State& state) {
    std::string text = "# 28 third octave levels from 25 Hz to 12500 Hz\n#\n";
    const auto t = spectrum();
    for (int i = 0; i < iso532::kThirdBands; ++i) text += std::to_string(iso532::kThirdCentre[i]) + "\t:" + std::to_string(t[i]) + "\n";
    for (auto _ : state) {
        iso532::ThirdLevels levels{};
        std::string error;
        benchmark::DoNotOptimize(iso532::parse_levels(text, levels, error));
        benchmark::DoNotOptimize(iso532::format_result(iso532::stationary_loudness(levels, iso532::Field::free), iso532::Field::free));
    }
}
BENCHMARK(BM_ParseComputeFormat)->Unit(benchmark::kMicrosecond);

}  // namespace
