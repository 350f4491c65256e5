// One barrier run: the path table in process (goal under 1 ms) and the program started as the
// calculator starts it (goal under 10 ms).
#include "barrier.h"

#include "aux_bench_support.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The heaviest case: two sloping barriers, end paths, refracted rays, stepped ground.
const std::string kInput = "2\t1\t1\t0.030000\n"
                           "-50.000000\t0.000000\t1.500000\t0.000000\n"
                           "50.000000\t10.000000\t1.500000\t-0.500000\n"
                           "0.000000\t-30.000000\t4.000000\t0.000000\n"
                           "0.000000\t30.000000\t5.000000\t0.000000\n"
                           "3.000000\t-30.000000\t4.000000\t0.200000\n"
                           "3.000000\t30.000000\t5.000000\t0.200000\n"
                           "342.900000\t20.000000\t0.010000\t5.000000\t0.200000\t10.000000\n";

void BM_PathTable(benchmark::State &state) {
    for (auto _ : state) {
        barrier::Input in;
        std::string err, text;
        if (!barrier::parse_input(kInput, in, err) ||
            !barrier::format_output(barrier::compute(in), text, err))
            state.SkipWithError("run failed");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PathTable)->Unit(benchmark::kMicrosecond);

const bool kRegistered =
    aux_bench::register_program_runs("barrier", barrier::kInputName, kInput, barrier::run);

} // namespace
