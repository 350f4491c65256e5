/*
 * Gives each benchmark a temporary folder with one input file and times a program in it in two
 * ways: called in-process and started as a child process. A third benchmark starts /bin/true for
 * comparison. Each folder is made before the timed loop and removed after it.
 */
#include "aux_bench_support.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace aux_bench {

Workdir::Workdir(const std::string &prefix, const std::string &input_name,
                 const std::string &text) {
    // mkdtemp replaces the six X characters in place, so it needs this writable string.
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
    path = tmpl;
    // The unnamed stream closes at the end of the statement, so the file is complete before any
    // run.
    std::ofstream(path / input_name) << text;
}

Workdir::~Workdir() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

int spawn_in(const fs::path &dir, const std::string &exe) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child only; the benchmark's own working folder stays put.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char *const argv[] = {const_cast<char *>(exe.c_str()), nullptr};
    pid_t pid = 0;
    // Remains -1 if the start fails, which callers see as nonzero.
    int status = -1;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

bool register_program_runs(const std::string &name, const std::string &input_name,
                           const std::string &input_text, RunFn run) {
    const std::string prefix = name + "-bench";
    // Captures by copy, because the benchmark runs after this function has returned.
    benchmark::RegisterBenchmark("BM_RunThroughFiles", [=](benchmark::State &state) {
        Workdir dir(prefix, input_name, input_text);
        std::ostringstream err;
        for (auto _ : state)
            if (run(dir.path, err) != 0)
                state.SkipWithError("run failed");
    });
    benchmark::RegisterBenchmark("BM_ProgramProcess", [=](benchmark::State &state) {
        Workdir dir(prefix, input_name, input_text);
        const std::string exe = std::string(QEX_FUNCTIONS_DIR) + "/" + name;
        const std::string failed = name + " failed";
        for (auto _ : state)
            if (spawn_in(dir.path, exe) != 0)
                state.SkipWithError(failed.c_str());
    })->Unit(benchmark::kMillisecond);
    // Reference: the cost of starting any process at all.
    benchmark::RegisterBenchmark("BM_ReferenceProcessTrue", [=](benchmark::State &state) {
        Workdir dir(prefix, input_name, input_text);
        for (auto _ : state)
            if (spawn_in(dir.path, "/bin/true") != 0)
                state.SkipWithError("/bin/true failed");
    })->Unit(benchmark::kMillisecond);
    // Lets a namespace-scope constant trigger the registration.
    return true;
}

} // namespace aux_bench
