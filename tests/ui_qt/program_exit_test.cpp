// The program itself, started as the desktop starts it (off screen here), ends at once
// and in order when the desktop session asks it to terminate.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// True once the process has a handler for `sig` (its SigCgt mask in /proc).
bool catches(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1u;
    return false;
}

// True once the process sleeps, several looks in a row: start-up is over and it
// waits in its event loop.
bool idle(pid_t pid) {
    for (int i = 0; i < 5; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::size_t close = line.rfind(')');
        if (close == std::string::npos || line.size() < close + 3 || line[close + 2] != 'S') return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(ProgramExit, TerminationSignalWritesTheSettingsAndEndsWithStatusZero) {
    fs::path dir = fs::temp_directory_path() / ("qex6_program_exit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6", dir / "qex6");
    fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
    // The material files, as in the program directory.
    for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
        if (e.path().extension() == ".qex")
            fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
    std::string exe = (dir / "qex6").string();
    char* argv[] = {exe.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);  // QT_QPA_PLATFORM is offscreen
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!(catches(pid, SIGTERM) && idle(pid)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(catches(pid, SIGTERM));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    auto asked = std::chrono::steady_clock::now();
    int raw = 0;
    pid_t r = 0;
    while ((r = ::waitpid(pid, &raw, WNOHANG)) == 0 && std::chrono::steady_clock::now() - asked < 5s)
        std::this_thread::sleep_for(5ms);
    if (r == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &raw, 0);
        FAIL() << "qex6 went on running after SIGTERM";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::ifstream settings(dir / "pictures" / "part.ico");
    std::string first;
    EXPECT_TRUE(std::getline(settings, first));
    EXPECT_EQ(first, "4\t1\t1\t3\t1\t0");
    fs::remove_all(dir);
}

}  // namespace
