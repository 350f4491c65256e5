#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/names.h"
#include "platform/status.h"

extern char** environ;

namespace platform {
namespace {

struct Child {
  pid_t pid = -1;
  bool ended = false;
  int status = 0;
  bool released = false;
};

std::mutex table_mutex;
std::function<void(const std::vector<std::string>&)> start_observer;
std::map<ProcessHandle, Child> children;
ProcessHandle next_handle = 1;

int decode_status(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// Collects the child if it has ended; with block, waits for it. Caller holds the lock.
void collect(Child& child, bool block) {
  if (child.ended) return;
  int raw = 0;
  pid_t r;
  do {
    r = waitpid(child.pid, &raw, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == child.pid) {
    child.ended = true;
    child.status = decode_status(raw);
  } else if (r < 0) {
    // Someone else collected it (or SIGCHLD is ignored): it is gone all the same.
    child.ended = true;
    child.status = -1;
  }
}

// Released programs that were still running are collected here, so they do not
// linger as zombies. Caller holds the lock.
void collect_released() {
  for (auto it = children.begin(); it != children.end();) {
    if (it->second.released) {
      collect(it->second, false);
      if (it->second.ended) {
        it = children.erase(it);
        continue;
      }
    }
    ++it;
  }
}

// The argument vector of exec: the program's native path, argv[1...], a null pointer.
// The strings stay owned by the caller.
std::vector<char*> exec_arguments(const std::string& program, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  args.push_back(const_cast<char*>(program.c_str()));
  for (std::size_t i = 1; i < argv.size(); ++i) args.push_back(const_cast<char*>(argv[i].c_str()));
  args.push_back(nullptr);
  return args;
}

std::string in_dir(const std::string& dir, const std::string& path) {
  if (dir.empty() || path.empty() || path[0] == '/') return path;
  return dir + "/" + path;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

class FileActions {
 public:
  FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_;
};

}  // namespace

void set_start_observer(std::function<void(const std::vector<std::string>&)> observer) {
  start_observer = std::move(observer);
}

int start_program(const std::vector<std::string>& argv, const StartOptions& options,
                  ProcessHandle* handle) {
  if (handle) *handle = 0;
  if (!handle || argv.empty() || argv[0].empty()) return kErrorBadArgument;
  if (start_observer) start_observer(argv);

  if (!options.working_dir.empty()) {
    struct stat st;
    if (stat(options.working_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrorWorkingDir;
  }

  // The redirection files are opened here rather than in the child so that a
  // missing input file is told apart from a program that cannot start.
  Fd in(options.stdin_file.empty()
            ? -1
            : open(in_dir(options.working_dir, options.stdin_file).c_str(), O_RDONLY | O_CLOEXEC));
  if (!options.stdin_file.empty() && in.get() < 0) return kErrorCannotOpenInput;
  Fd out(options.stdout_file.empty()
             ? -1
             : open(in_dir(options.working_dir, options.stdout_file).c_str(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!options.stdout_file.empty() && out.get() < 0) return kErrorCannotOpenOutput;
  Fd err(options.stderr_file.empty()
             ? -1
             : open(in_dir(options.working_dir, options.stderr_file).c_str(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!options.stderr_file.empty() && err.get() < 0) return kErrorCannotOpenOutput;

  FileActions actions;
  if (!actions.ok()) return kErrorCannotStart;
  if (!options.working_dir.empty() &&
      posix_spawn_file_actions_addchdir_np(actions.get(), options.working_dir.c_str()) != 0)
    return kErrorCannotStart;
  if (in.get() >= 0 && posix_spawn_file_actions_adddup2(actions.get(), in.get(), STDIN_FILENO) != 0)
    return kErrorCannotStart;
  if (out.get() >= 0 && posix_spawn_file_actions_adddup2(actions.get(), out.get(), STDOUT_FILENO) != 0)
    return kErrorCannotStart;
  if (err.get() >= 0 && posix_spawn_file_actions_adddup2(actions.get(), err.get(), STDERR_FILENO) != 0)
    return kErrorCannotStart;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors the caller left inheritable are not the child's business.
  posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
#endif

  const std::string program = native_program_path(argv[0]);
  std::vector<char*> args = exec_arguments(program, argv);

  pid_t pid = -1;
  const bool search = program.find('/') == std::string::npos;
  int rc = search ? posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, args.data(), environ)
                  : posix_spawn(&pid, program.c_str(), actions.get(), nullptr, args.data(), environ);
  if (rc != 0) return kErrorCannotStart;

  std::lock_guard<std::mutex> lock(table_mutex);
  collect_released();
  Child child;
  child.pid = pid;
  ProcessHandle h = next_handle++;
  if (next_handle <= 0) next_handle = 1;
  children[h] = child;
  *handle = h;
  return kOk;
}

int start_program(const std::vector<std::string>& argv, ProcessHandle* handle) {
  return start_program(argv, StartOptions{}, handle);
}

bool program_ended(ProcessHandle handle, int* exit_status) {
  std::lock_guard<std::mutex> lock(table_mutex);
  collect_released();
  auto it = children.find(handle);
  if (it == children.end() || it->second.released) {
    if (exit_status) *exit_status = kErrorBadHandle;
    return true;
  }
  collect(it->second, false);
  if (!it->second.ended) return false;
  if (exit_status) *exit_status = it->second.status;
  return true;
}

int wait_program(ProcessHandle handle) {
  pid_t pid;
  {
    std::lock_guard<std::mutex> lock(table_mutex);
    auto it = children.find(handle);
    if (it == children.end() || it->second.released) return kErrorBadHandle;
    if (it->second.ended) return it->second.status;
    pid = it->second.pid;
  }
  // Wait without the lock so that other threads may start and poll meanwhile.
  int raw = 0;
  pid_t r;
  do {
    r = waitpid(pid, &raw, 0);
  } while (r < 0 && errno == EINTR);
  std::lock_guard<std::mutex> lock(table_mutex);
  auto it = children.find(handle);
  if (it == children.end()) return kErrorBadHandle;
  if (!it->second.ended) {
    it->second.ended = true;
    it->second.status = r == pid ? decode_status(raw) : -1;
  }
  return it->second.status;
}

int kill_program(ProcessHandle handle) {
  std::lock_guard<std::mutex> lock(table_mutex);
  auto it = children.find(handle);
  if (it == children.end() || it->second.released) return kErrorBadHandle;
  Child& child = it->second;
  collect(child, false);
  if (!child.ended) {
    kill(child.pid, SIGKILL);
    collect(child, true);
  }
  return kOk;
}

void release_program(ProcessHandle handle) {
  std::lock_guard<std::mutex> lock(table_mutex);
  auto it = children.find(handle);
  if (it != children.end()) {
    collect(it->second, false);
    if (it->second.ended)
      children.erase(it);
    else
      it->second.released = true;
  }
  collect_released();
}

int run_program(const std::vector<std::string>& argv, const StartOptions& options) {
  ProcessHandle handle = 0;
  int rc = start_program(argv, options, &handle);
  if (rc != kOk) return rc;
  int status = wait_program(handle);
  release_program(handle);
  return status;
}

int start_detached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return kErrorBadArgument;
  if (start_observer) start_observer(argv);
  const std::string program = native_program_path(argv[0]);
  // Everything the children use is prepared here: between fork and exec only
  // async-signal-safe calls are made.
  std::vector<char*> args = exec_arguments(program, argv);
  const bool search = program.find('/') == std::string::npos;

  // The grandchild reports a failed exec through this pipe; a successful exec
  // closes it (close-on-exec) and the parent reads end-of-file.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return kErrorCannotStart;
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return kErrorCannotStart;
  }
  if (pid == 0) {
    // The intermediate child: a new session, one more fork, and gone at once, so the
    // program is adopted by the system's reaper instead of staying our child.
    close(report[0]);
    setsid();
    pid_t grandchild = fork();
    if (grandchild != 0) {
      if (grandchild < 0) {
        int e = errno;
        ssize_t w = write(report[1], &e, sizeof e);
        (void)w;
      }
      _exit(0);
    }
    if (search)
      execvp(args[0], args.data());
    else
      execv(args[0], args.data());
    int e = errno;
    ssize_t w = write(report[1], &e, sizeof e);
    (void)w;
    _exit(127);
  }
  close(report[1]);
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do {
    n = read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  return n == static_cast<ssize_t>(sizeof err) ? kErrorCannotStart : kOk;
}

int open_document(const std::string& path, const std::string& opener) {
  if (path.empty() || opener.empty()) return kErrorBadArgument;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return kErrorNoSuchFile;
  return start_detached({opener, path});
}

}  // namespace platform
