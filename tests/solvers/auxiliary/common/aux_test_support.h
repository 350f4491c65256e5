// Folders, files and program runs shared by the tests of the auxiliary programs.
#pragma once

#include <filesystem>
#include <string>

namespace aux_test {

// Whole file as bytes; empty when it cannot be read.
std::string slurp(const std::filesystem::path &p);

void put(const std::filesystem::path &p, const std::string &text);

// A fresh folder of the running test below the test's working directory (optionally a
// subfolder `sub` of it), so that ctest -j can run tests side by side.
std::filesystem::path work_dir(const std::string &sub = "");

// A new folder in the system's temporary folder, removed with everything in it at the end.
struct TempDir {
    explicit TempDir(const std::string &prefix);
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::filesystem::path path;
};

// Runs the built program `name` in `dir`, its standard error into dir/stderr.txt; returns its
// exit status, or -1 when it did not exit normally.
int run_program(const std::string &name, const std::filesystem::path &dir);

} // namespace aux_test
