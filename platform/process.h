#pragma once

#include <functional>
#include <string>
#include <vector>

// Starting other programs. Always an argument vector, never a shell command.
namespace platform {

// A started program. 0 is never a valid handle; it stands for "nothing running".
using ProcessHandle = int;

struct StartOptions {
  std::string stdin_file;   // empty: inherit the caller's standard input
  std::string stdout_file;  // empty: inherit; otherwise created or truncated
  std::string stderr_file;  // empty: inherit; otherwise created or truncated
  std::string working_dir;  // empty: the caller's working directory
};

// Told the argument vector of every program about to be started (start_program and
// start_detached), for tests that count what a calculator starts. An empty function
// tells nobody.
void set_start_observer(std::function<void(const std::vector<std::string>& argv)> observer);

// Starts argv[0] with the arguments argv[1...], without waiting. argv[0] goes
// through native_program_path; a name without '/' is searched in PATH. Relative
// paths (program and redirection files) are taken in working_dir when one is given.
// Returns 0 and a handle, or a negative status and *handle = 0. Either way the
// handle may be polled: a program that did not start reports ended at once.
int start_program(const std::vector<std::string>& argv, const StartOptions& options,
                  ProcessHandle* handle);
int start_program(const std::vector<std::string>& argv, ProcessHandle* handle);

// True once the program has ended (or never started, or the handle is unknown).
// When it has ended and exit_status is given, stores its exit status there
// (128 + signal number if a signal ended it; negative if it never started).
bool program_ended(ProcessHandle handle, int* exit_status = nullptr);

// Blocks until the program ends; returns its exit status, or kErrorBadHandle.
int wait_program(ProcessHandle handle);

// Kills a running program and collects it; the handle stays valid until released.
int kill_program(ProcessHandle handle);

// Forgets a handle. A program still running goes on; it is collected later.
void release_program(ProcessHandle handle);

// Starts, waits and returns the exit status, or a negative status if it did not start.
int run_program(const std::vector<std::string>& argv, const StartOptions& options = {});

// Starts argv[0] with the arguments argv[1...] as a program of its own that outlives
// the caller and is never waited for (a viewer, a second instance). It is not the
// caller's child, so it leaves no zombie behind when it ends. Returns 0, or a
// negative status when the program could not be started.
int start_detached(const std::vector<std::string>& argv);

// Opens a document in the desktop's viewer and does not wait for it.
// kErrorNoSuchFile if the document does not exist. The opener is replaceable for tests.
int open_document(const std::string& path, const std::string& opener = "xdg-open");

}  // namespace platform
