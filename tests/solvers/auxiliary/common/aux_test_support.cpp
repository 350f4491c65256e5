/*
 * Gives a test its own folder, moves whole files in and out of it, and runs a built program there
 * in a child process. Only the child changes folder, so the test's working directory, on which
 * work_dir builds, stays put. Since run_program waits for the child, its output files can be read
 * as soon as it returns.
 */
#include "aux_test_support.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace aux_test {

std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path &p, const std::string &text) {
    std::ofstream(p, std::ios::binary) << text;
}

fs::path work_dir(const std::string &sub) {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir =
        fs::current_path() / "work" / (std::string(info->test_suite_name()) + "." + info->name());
    if (!sub.empty())
        dir /= sub;
    // With a `sub` only that subfolder is cleared; its siblings from the same test survive.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TempDir::TempDir(const std::string &prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `path` is taken only afterwards.
    if (!mkdtemp(tmpl.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
    path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
}

int run_program(const std::string &name, const fs::path &dir) {
    const std::string exe = std::string(QEX_FUNCTIONS_DIR) + "/" + name;
    const pid_t pid = fork();
    if (pid == 0) {
        // Changing folder first puts stderr.txt into `dir`; a relative QEX_FUNCTIONS_DIR would
        // resolve against `dir` too.
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        if (!freopen("stderr.txt", "w", stderr))
            _exit(126);
        execl(exe.c_str(), exe.c_str(), static_cast<char *>(nullptr));
        // Reached only if execl fails; _exit skips the exit handlers and stdio buffers copied from
        // the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace aux_test
