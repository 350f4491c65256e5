// Runs dualear (in-process or as the built program) on a script of answers.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dualear.h"

namespace dualear_test {

struct Result {
  int status = -1;  // -1: the routine returned without ending the program
  std::string out, err;
};

// Streams for one in-process run: a script as standard input, captured output.
class Capture {
 public:
  explicit Capture(const std::string& input) {
    in_ = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in_);
    std::rewind(in_);
    out_ = open_memstream(&out_buf_, &out_len_);
    err_ = open_memstream(&err_buf_, &err_len_);
  }
  ~Capture() {
    std::fclose(in_);
    std::free(out_buf_);
    std::free(err_buf_);
  }
  FILE* in() const { return in_; }
  FILE* out() const { return out_; }
  FILE* err() const { return err_; }
  void finish(Result& r) {
    std::fclose(out_);
    std::fclose(err_);
    r.out.assign(out_buf_, out_len_);
    r.err.assign(err_buf_, err_len_);
  }

 private:
  FILE *in_, *out_, *err_;
  char *out_buf_ = nullptr, *err_buf_ = nullptr;
  size_t out_len_ = 0, err_len_ = 0;
};

// The whole program, as main would run it.
inline Result run(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> words{"dualear"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Capture cap(input);
  Result r;
  r.status = dualear::run_dualear(static_cast<int>(words.size()), argv.data(), cap.in(), cap.out(),
                                  cap.err());
  cap.finish(r);
  return r;
}

// One routine of the program on a script, with the program's flags at load values.
inline Result call(const std::string& input, const std::function<void()>& routine,
                   bool questions = true, bool listings = true) {
  dualear::reset_state();
  dualear::ask_questions = questions;
  dualear::print_more = listings;
  Capture cap(input);
  dualear::io = dualear::Streams{cap.in(), cap.out(), cap.err()};
  Result r;
  try {
    routine();
  } catch (const dualear::ProgramExit& e) {
    r.status = e.status;
  }
  dualear::io = dualear::Streams{};
  cap.finish(r);
  return r;
}

// The two result lines of an output.
struct Loudness {
  double sones = -1, phons = -1;
};
inline std::vector<Loudness> results(const std::string& out) {
  std::vector<Loudness> v;
  std::istringstream s(out);
  std::string line;
  while (std::getline(s, line)) {
    if (line.rfind("loudness       =", 0) == 0) v.push_back({std::stod(line.substr(16)), 0});
    if (line.rfind("loudness level =", 0) == 0 && !v.empty()) v.back().phons = std::stod(line.substr(16));
  }
  return v;
}

// A fresh folder of its own for each test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dualear_test_XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return (path_ / name).string();
  }
  std::string read(const std::string& name) const {
    std::ifstream f(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

// Starts the built program in dir with standard input and output redirected
// to files there, as the batch files of the loudness calculator do.
inline int spawn_program(const TempDir& dir, const std::vector<std::string>& args,
                         const std::string& in_name, const std::string& out_name) {
  std::string exe = std::string(QEX_FUNCTIONS_DIR) + "/dualear";
  std::vector<std::string> words{exe};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  posix_spawn_file_actions_addopen(&actions, 0, in_name.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace dualear_test
