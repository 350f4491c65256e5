// Working folders and program runs shared by the benchmarks of the auxiliary programs.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace aux_bench {

// A temporary working folder holding one input file; removed with everything in it at the end.
struct Workdir {
    Workdir(const std::string &prefix, const std::string &input_name, const std::string &text);
    ~Workdir();
    Workdir(const Workdir &) = delete;
    Workdir &operator=(const Workdir &) = delete;
    std::filesystem::path path;
};

// Starts `exe` in `dir` and waits for it; its wait status, or -1 when it could not start.
int spawn_in(const std::filesystem::path &dir, const std::string &exe);

using RunFn = int (*)(const std::filesystem::path &, std::ostream &);

// Registers the runs of the built program `name` through its exchange files:
// BM_RunThroughFiles (`run` in-process), BM_ProgramProcess (the program started as a
// process) and BM_ReferenceProcessTrue (starting /bin/true, for reference).
bool register_program_runs(const std::string &name, const std::string &input_name,
                           const std::string &input_text, RunFn run);

} // namespace aux_bench
