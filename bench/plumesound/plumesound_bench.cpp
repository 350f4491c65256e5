// Speed of the jet-noise program: each method alone, one run through the exchange files, and
// the whole program started as a process, next to a trivial process start for reference.
#include "plumesound.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// A choked hot jet: both mechanisms and the full shock-cell sum are computed.
plumesound::JetInput choked(int jtype) {
    plumesound::JetInput in;
    in.jtype = jtype;
    in.pu = 800000, in.p0 = 101300, in.tu = 300, in.t0 = 20, in.uu = 5, in.dj = 0.1;
    in.theta = 55, in.rdist = 20, in.gamma = 1.3, in.mw = 0.018;
    return in;
}

const char *const input_text = "1\n8.000000e+05\t1.013000e+05\t300.000000\t20.000000\t"
                               "5.000000\t0.100000\t55.000000\t20.000000\t1.300000\t0.018000\t\n";

struct Workdir {
    fs::path path;
    Workdir() {
        std::string tmpl = (fs::temp_directory_path() / "plumesound-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
        std::ofstream(path / "plume_sound.INP") << input_text;
    }
    ~Workdir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

int spawn_in(const fs::path &dir, const std::string &exe) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char *const argv[] = {const_cast<char *>(exe.c_str()), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

void BM_QexMethod(benchmark::State &state) {
    const plumesound::JetInput in = choked(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(plumesound::compute(in));
}
BENCHMARK(BM_QexMethod);

void BM_BaumannConeyMethod(benchmark::State &state) {
    const plumesound::JetInput in = choked(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(plumesound::compute(in));
}
BENCHMARK(BM_BaumannConeyMethod);

void BM_RunThroughFiles(benchmark::State &state) {
    Workdir dir;
    std::ostringstream err;
    for (auto _ : state)
        if (plumesound::run(dir.path, err) != 0)
            state.SkipWithError("run failed");
}
BENCHMARK(BM_RunThroughFiles);

void BM_ProgramProcess(benchmark::State &state) {
    Workdir dir;
    const std::string exe = std::string(QEX_FUNCTIONS_DIR) + "/plumesound";
    for (auto _ : state)
        if (spawn_in(dir.path, exe) != 0)
            state.SkipWithError("plumesound failed");
}
BENCHMARK(BM_ProgramProcess)->Unit(benchmark::kMillisecond);

// Reference: the cost of starting any process at all.
void BM_ReferenceProcessTrue(benchmark::State &state) {
    Workdir dir;
    for (auto _ : state)
        if (spawn_in(dir.path, "/bin/true") != 0)
            state.SkipWithError("/bin/true failed");
}
BENCHMARK(BM_ReferenceProcessTrue)->Unit(benchmark::kMillisecond);

} // namespace
