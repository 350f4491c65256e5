// Speed of the combustion noise program: the calculation, one run through the exchange files,
// and the whole program started as a process, next to a trivial process start for reference.
#include "rotorburn.h"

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

const char *const input_text = "50.000000\t1000000.000000\t101325.000000\t400.000000\t"
                               "0.050000\t800.000000\t500.000000\t1.400000\t0.029000\n";

struct Workdir {
    fs::path path;
    Workdir() {
        std::string tmpl = (fs::temp_directory_path() / "rotorburn-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
        std::ofstream(path / "rotorburn.INP") << input_text;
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

void BM_Compute(benchmark::State &state) {
    const rotorburn::BurnInput in{50, 1e6, 101325, 400, 0.05, 800, 500, 1.4, 0.029};
    for (auto _ : state)
        benchmark::DoNotOptimize(rotorburn::compute(in));
}
BENCHMARK(BM_Compute);

void BM_RunThroughFiles(benchmark::State &state) {
    Workdir dir;
    std::ostringstream err;
    for (auto _ : state)
        if (rotorburn::run(dir.path, err) != 0)
            state.SkipWithError("run failed");
}
BENCHMARK(BM_RunThroughFiles);

void BM_ProgramProcess(benchmark::State &state) {
    Workdir dir;
    const std::string exe = std::string(QEX_FUNCTIONS_DIR) + "/rotorburn";
    for (auto _ : state)
        if (spawn_in(dir.path, exe) != 0)
            state.SkipWithError("rotorburn failed");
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
