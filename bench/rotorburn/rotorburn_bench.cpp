// Speed of the combustion noise program: the calculation, one run through the exchange files,
// and the whole program started as a process, next to a trivial process start for reference.
#include "rotorburn.h"

#include "aux_bench_support.h"

#include <benchmark/benchmark.h>

namespace {

const char *const input_text = "50.000000\t1000000.000000\t101325.000000\t400.000000\t"
                               "0.050000\t800.000000\t500.000000\t1.400000\t0.029000\n";

void BM_Compute(benchmark::State &state) {
    const rotorburn::BurnInput in{50, 1e6, 101325, 400, 0.05, 800, 500, 1.4, 0.029};
    for (auto _ : state)
        benchmark::DoNotOptimize(rotorburn::compute(in));
}
BENCHMARK(BM_Compute);

[[maybe_unused]] const bool program_runs =
    aux_bench::register_program_runs("rotorburn", "rotorburn.INP", input_text, rotorburn::run);

} // namespace
