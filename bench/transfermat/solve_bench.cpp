// Whole runs of the four-pole solver: both passes, bands and rendering.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "transfermat.h"

namespace {

using Rows = std::vector<std::pair<int, std::vector<double>>>;

// Writes the rows as solver input text and parses it, so that the model comes about the way a
// file's would. The first line carries the element count, the Mach number and the number of
// points.
transfermat::Model model(double mach, int n_points, const Rows &rows) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "%d\t1.206\t342.9\t%g\t0.05\t0.05\t0.51\t1e5\t0\t%d\t500\t0\t0\n",
                  static_cast<int>(rows.size()), mach, n_points);
    std::string text = head;
    for (const auto &[type, p] : rows) {
        // The second number counts the values that follow it, including the fixed 1.206 and 342.9,
        // hence the + 2: a type 1 row with three values of its own is announced as 5.
        text += std::to_string(type) + "\t" + std::to_string(p.size() + 2) + "\t1.206\t342.9";
        for (double v : p)
            text += "\t" + std::to_string(v);
        text += "\n";
    }
    transfermat::Model m;
    std::string error;
    // A rejected text is only reported on stderr; the caller gets the model as the parser left it.
    if (!transfermat::parse_model(text, m, error))
        std::fprintf(stderr, "bench model: %s\n", error.c_str());
    return m;
}

// The model the four-pole calculator starts with, its chamber given lengths that fit.
transfermat::Model default_model(int n_points) {
    // Written out by hand, so the counts must be kept in step with the rows: 3 elements in the
    // first line, and 9 for the type 8 row, which is seven values plus the two fixed ones.
    char text[512];
    std::snprintf(text, sizeof text,
                  "3\t1.206\t342.9\t0\t0.027\t0.027\t0.51\t1e5\t0\t%d\t500\t0\t0\n"
                  "1\t5\t1.206\t342.9\t0\t0.127\t0.2\n"
                  "8\t9\t1.206\t342.9\t0\t0.127\t0.6\t0.3\t0.002\t0.01\t0.02\n"
                  "1\t5\t1.206\t342.9\t0\t0.127\t0.2\n",
                  n_points);
    transfermat::Model m;
    std::string error;
    transfermat::parse_model(text, m, error);
    return m;
}

// Twenty elements, five of them perforated, with mean flow.
transfermat::Model twenty(int n_points) {
    const std::vector<double> end = {0, 0.05, 0.15, 0.1, 0.002};
    // The element count is taken from the size of this list, so a row can be added or dropped
    // without touching the header.
    const Rows rows = {
        {1, {0, 0.05, 0.3}},
        {2, {0, 0.03, 0.05, 0.002}},
        {1, {0, 0.05, 0.2}},
        {10, {0, 0.15, 0.4, 0.05, 0.003, 0.008, 2, 0.001, 0, 0}},
        {1, {0, 0.05, 0.1}},
        {4, end},
        {1, {0, 0.05, 0.25}},
        {5, end},
        {1, {0, 0.05, 0.1}},
        {11, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.008, 2, 0.001}},
        {1, {0, 0.05, 0.1}},
        {6, {1.84e-5, 0.05, 0.03, 0.4, 1e-4, 0, 0, 0, 0, 0}},
        {12, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.008, 2, 0.001}},
        {1, {0, 0.05, 0.15}},
        {7, {1.84e-5, 0.05, 0.02, 0.03, 0.1, 0.002, 0, 0, 0, 0, 0}},
        {13, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.05, 0.003, 0.008, 2, 0.001}},
        {1, {0, 0.05, 0.1}},
        {8, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02}},
        {15, {0, 0.15, 0.4, 0.05, 0.05, 0.003, 0.008, 2, 0.001, 0.1, 0.1}},
        {1, {0, 0.05, 0.3}},
    };
    return model(0.05, n_points, rows);
}

// 200 type-14 elements; `distinct` varies each one's length so no two share a matrix.
transfermat::Model worst(int n_points, bool distinct) {
    Rows rows;
    // With distinct set, the third value grows by 1e-4 per element: 0.4, 0.4001, 0.4002 and so on.
    // The step has to stay well above 1e-6, because model writes six decimals and smaller
    // differences would vanish in the text.
    for (int i = 0; i < transfermat::kMaxElements; ++i)
        rows.push_back({14,
                        {0, 0.2, 0.4 + (distinct ? 1e-4 * i : 0), 0.05, 0.05, 0.05, 0.05, 0.003,
                         0.008, 2, 0.001}});
    return model(0.05, n_points, rows);
}

// The common loop: the model is built by the caller before timing starts, and each iteration
// solves and renders it from scratch.
void run(benchmark::State &state, const transfermat::Model &m) {
    const unsigned threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        const transfermat::Results r = transfermat::solve(m, threads);
        benchmark::DoNotOptimize(transfermat::render(r));
    }
    // An argument of 0 is passed to solve unchanged, but the counter shows the machine's own
    // thread count in its place, so that the report names a real number where the library knows
    // it.
    state.counters["max_threads"] = threads == 0 ? std::thread::hardware_concurrency() : threads;
}

void BM_DefaultModel_N2000(benchmark::State &s) {
    run(s, default_model(2000));
}
void BM_DefaultModel_N5000(benchmark::State &s) {
    run(s, default_model(5000));
}
void BM_TwentyElementsFivePerforated_N5000(benchmark::State &s) {
    run(s, twenty(5000));
}
// Same element type, element count and points as the distinct case below, so the gap between the
// two times shows what equal elements save.
void BM_Worst200Type14Repeated_N10099(benchmark::State &s) {
    run(s, worst(transfermat::kMaxPoints, false));
}
void BM_Worst200Type14Distinct_N10099(benchmark::State &s) {
    run(s, worst(transfermat::kMaxPoints, true));
}

} // namespace

// Argument: thread count, 0 for the machine's cores (what the program uses).
BENCHMARK(BM_DefaultModel_N2000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is used because the default clock counts the processor time of the benchmark's main
// thread, which would miss work done in other threads. Arguments 1 and 0 set one thread against
// the whole machine.
BENCHMARK(BM_DefaultModel_N5000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwentyElementsFivePerforated_N5000)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// One iteration is fixed because a single solve is long; the library would otherwise choose the
// number itself. The result is therefore a single sample, not an average.
BENCHMARK(BM_Worst200Type14Repeated_N10099)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Worst200Type14Distinct_N10099)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
