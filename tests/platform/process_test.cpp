/*
 * Starts real programs and checks their exit status, redirection, working directory, polling,
 * killing and detached starts. A started program is known by a handle that can be polled, waited
 * for or killed until it is released. Each test has its own temporary directory for input, output
 * and small shell scripts. The tests rely on the usual Unix tools, and the zombie check reads
 * /proc.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/status.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Gives each test a fresh directory and removes it with everything in it afterwards. Files are
// read and written in binary mode so that contents compare byte for byte.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "qex_process_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir_;
};

// Polls as a UI loop would, with a generous bound so a fault fails instead of hanging.
bool poll_until_ended(ProcessHandle h, int* status) {
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!program_ended(h, status)) {
    // Gives up on waiting only: the program is neither killed nor released here.
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST_F(ProcessTest, RunReturnsTheExitStatus) {
  EXPECT_EQ(run_program({"/bin/true"}), 0);
  EXPECT_EQ(run_program({"/bin/false"}), 1);
  EXPECT_EQ(run_program({"/bin/sh", "-c", "exit 7"}), 7);
  // A bare name is looked up in PATH; a Windows program name loses its ".exe".
  EXPECT_EQ(run_program({"true"}), 0);
  EXPECT_EQ(run_program({"/bin/false.exe"}), 1);
}

TEST_F(ProcessTest, RedirectsStandardInputAndOutput) {
  const std::string text = "line one\n3.5\t-2\nlast line without newline";
  write("in.txt", text);
  // This text is longer than the input, so an output file opened without truncation would keep its
  // tail and fail the comparison.
  write("out.txt", "stale results that must disappear, longer than the new output ......\n");
  StartOptions opt;
  opt.stdin_file = path("in.txt");
  opt.stdout_file = path("out.txt");
  EXPECT_EQ(run_program({"/bin/cat"}, opt), 0);
  EXPECT_EQ(read("out.txt"), text);
}

TEST_F(ProcessTest, RedirectsStandardErrorApartFromOutput) {
  StartOptions opt;
  opt.stdout_file = path("out.txt");
  opt.stderr_file = path("err.txt");
  EXPECT_EQ(run_program({"/bin/sh", "-c", "echo result; echo complaint >&2; exit 3"}, opt), 3);
  EXPECT_EQ(read("out.txt"), "result\n");
  EXPECT_EQ(read("err.txt"), "complaint\n");
}

TEST_F(ProcessTest, ArgumentsReachTheProgramVerbatim) {
  // Blanks, quotes and shell syntax are plain characters of one argument.
  const std::string arg = "a  b; rm -rf x $(echo y) \"q\" 'r' > z";
  StartOptions opt;
  opt.stdout_file = path("out.txt");
  // echo joins separate arguments with one blank, so the double blank in "a  b" survives only if
  // the text arrives unsplit.
  EXPECT_EQ(run_program({"/bin/echo", arg}, opt), 0);
  EXPECT_EQ(read("out.txt"), arg + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "z"));
}

TEST_F(ProcessTest, WorkingDirectoryHoldsRelativePaths) {
  write("transfermat.inp", "input data\n");
  StartOptions opt;
  opt.working_dir = dir_.string();
  // Both redirection names are relative and have to resolve against working_dir, not against the
  // directory the test runs in.
  opt.stdin_file = "transfermat.inp";
  opt.stdout_file = "transfermat.out";
  EXPECT_EQ(run_program({"/bin/cat"}, opt), 0);
  EXPECT_EQ(read("transfermat.out"), "input data\n");

  StartOptions in_dir;
  in_dir.working_dir = dir_.string();
  EXPECT_EQ(run_program({"/bin/touch", "made_here.txt"}, in_dir), 0);
  EXPECT_TRUE(fs::exists(dir_ / "made_here.txt"));

  // A relative program path is found in the working directory too.
  write("functions_stub.sh", "#!/bin/sh\nexit 4\n");
  // A file made by write has no execute permission, so the script could not be started without
  // this.
  chmod(path("functions_stub.sh").c_str(), 0755);
  EXPECT_EQ(run_program({"./functions_stub.sh"}, in_dir), 4);
}

TEST_F(ProcessTest, FailuresToStartAreToldApart) {
  // Starts at 99 so that the checks for 0 prove a failed start clears the handle.
  ProcessHandle h = 99;
  EXPECT_EQ(start_program({path("no_such_program")}, &h), kErrorCannotStart);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(start_program({}, &h), kErrorBadArgument);
  EXPECT_EQ(start_program({""}, &h), kErrorBadArgument);
  EXPECT_EQ(start_program({"/bin/true"}, nullptr), kErrorBadArgument);

  StartOptions missing_in;
  missing_in.stdin_file = path("missing.inp");
  EXPECT_EQ(start_program({"/bin/cat"}, missing_in, &h), kErrorCannotOpenInput);
  EXPECT_EQ(h, 0);

  StartOptions bad_out;
  bad_out.stdout_file = path("no_dir/out.txt");
  EXPECT_EQ(run_program({"/bin/true"}, bad_out), kErrorCannotOpenOutput);

  StartOptions bad_dir;
  bad_dir.working_dir = path("no_dir");
  EXPECT_EQ(run_program({"/bin/true"}, bad_dir), kErrorWorkingDir);

  EXPECT_EQ(run_program({path("no_such_program")}), kErrorCannotStart);
}

TEST_F(ProcessTest, AProgramThatDidNotStartHasEndedAtOnce) {
  ProcessHandle h = 99;
  ASSERT_NE(start_program({path("no_such_program")}, &h), 0);
  int status = 0;
  // A caller that ignores the start error and goes straight to polling must not loop forever. The
  // cleared handle therefore counts as ended with a negative status, while waiting and killing
  // refuse it.
  EXPECT_TRUE(program_ended(h, &status));
  EXPECT_LT(status, 0);
  EXPECT_EQ(wait_program(h), kErrorBadHandle);
  EXPECT_EQ(kill_program(h), kErrorBadHandle);
  release_program(h);  // harmless
}

TEST_F(ProcessTest, PollReportsTheEndAndTheStatus) {
  ProcessHandle h = 0;
  // The short sleep keeps the program alive for the first poll, which must return false without
  // waiting for the end.
  ASSERT_EQ(start_program({"/bin/sh", "-c", "sleep 0.2; exit 3"}, &h), 0);
  EXPECT_GT(h, 0);
  EXPECT_FALSE(program_ended(h));
  // A value the program cannot return, so the 3 below must have been written by the poll.
  int status = -100;
  ASSERT_TRUE(poll_until_ended(h, &status));
  EXPECT_EQ(status, 3);
  // Once ended it stays ended with the same status until released.
  EXPECT_TRUE(program_ended(h, &status));
  EXPECT_EQ(status, 3);
  EXPECT_EQ(wait_program(h), 3);
  release_program(h);
  // Release forgets the stored status, so the same handle is now unknown.
  EXPECT_EQ(wait_program(h), kErrorBadHandle);
}

TEST_F(ProcessTest, KillEndsARunningProgram) {
  ProcessHandle h = 0;
  ASSERT_EQ(start_program({"/bin/sleep", "30"}, &h), 0);
  EXPECT_FALSE(program_ended(h));
  EXPECT_EQ(kill_program(h), 0);
  int status = 0;
  // Asked once, without a polling loop, so the program must already count as ended when
  // kill_program returns. The status follows the shell convention of 128 plus the signal number,
  // giving 137 for SIGKILL.
  EXPECT_TRUE(program_ended(h, &status));
  EXPECT_EQ(status, 128 + 9);
  release_program(h);
}

TEST_F(ProcessTest, HandlesAreIndependent) {
  ProcessHandle slow = 0, quick = 0;
  ASSERT_EQ(start_program({"/bin/sleep", "30"}, &slow), 0);
  ASSERT_EQ(start_program({"/bin/sh", "-c", "exit 5"}, &quick), 0);
  EXPECT_NE(slow, quick);
  // Waiting for one program must neither collect nor block on the other, which still has most of
  // its 30 seconds to run.
  EXPECT_EQ(wait_program(quick), 5);
  EXPECT_FALSE(program_ended(slow));
  kill_program(slow);
  release_program(slow);
  release_program(quick);
}

TEST_F(ProcessTest, OpenDocument) {
  // The opener exists here, so the error can only come from the missing document.
  EXPECT_EQ(open_document(path("QEX_manual.pdf"), "/bin/true"), kErrorNoSuchFile);
  write("QEX_manual.pdf", "%PDF-1.4\n");
  // A marker file written by a stand-in opener shows the document path arrived as one argument.
  write("opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$1\")/opened.txt\"\n");
  chmod(path("opener.sh").c_str(), 0755);
  EXPECT_EQ(open_document(path("QEX_manual.pdf"), path("opener.sh")), 0);
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The opener may still be running when open_document returns, so the test polls for its marker
  // file. read gives an empty string both for a missing file and for one created but not yet
  // filled, and the loop waits through both.
  while (read("opened.txt").empty() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(read("opened.txt"), path("QEX_manual.pdf"));
  EXPECT_EQ(open_document(path("QEX_manual.pdf"), path("no_such_viewer")), kErrorCannotStart);
  EXPECT_EQ(open_document("", "/bin/true"), kErrorBadArgument);
}

// Children of this process that have ended and not been collected.
int zombie_children() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string line;
    // Skips entries of /proc that are not processes, and processes that vanished since the
    // listing.
    if (!std::getline(stat, line)) continue;
    // The program name stands in parentheses and may itself hold blanks or parentheses, so the
    // fields are counted from the last one. From "12 (a) b) Z 7" the scan below starts at " Z 7"
    // and reads state Z and parent 7.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == getpid() && state == 'Z')
      ++n;
  }
  return n;
}

// A viewer or a second instance ends on its own, long before or after us; nothing of
// it may stay behind in the process table.
TEST_F(ProcessTest, DetachedProgramsLeaveNoZombie) {
  // Also requires that earlier tests in this process collected their children, or the later counts
  // would mean nothing.
  ASSERT_EQ(zombie_children(), 0);
  write("QEX_manual.pdf", "%PDF-1.4\n");
  EXPECT_EQ(open_document(path("QEX_manual.pdf"), "/bin/true"), 0);
  EXPECT_EQ(start_detached({"/bin/true"}), 0);
  EXPECT_EQ(start_detached({"true"}), 0);  // looked up in PATH
  // Gives the programs time to end. One that is still running is not a zombie, so counting at once
  // could miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(zombie_children(), 0);
  EXPECT_EQ(start_detached({path("no_such_program")}), kErrorCannotStart);
  EXPECT_EQ(start_detached({}), kErrorBadArgument);
  // Counted again because a start that fails may also have created a child that needs collecting.
  EXPECT_EQ(zombie_children(), 0);
}

TEST_F(ProcessTest, OpenDocumentWithBlanksInThePath) {
  fs::create_directory(dir_ / "Program Files");
  write("Program Files/QEX manual.pdf", "%PDF-1.4\n");
  // The marker appears only if "$1" names the existing document, which fails if the path is split
  // at its blanks.
  write("opener.sh", "#!/bin/sh\ntest -f \"$1\" && touch \"$1.seen\"\n");
  chmod(path("opener.sh").c_str(), 0755);
  EXPECT_EQ(open_document(path("Program Files/QEX manual.pdf"), path("opener.sh")), 0);
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(dir_ / "Program Files/QEX manual.pdf.seen") && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(fs::exists(dir_ / "Program Files/QEX manual.pdf.seen"));
}

}  // namespace
