/*
 * Locates the program's folder and the working directory, and opens files whose names may differ
 * in case from those on disk. open_file_nocase relies on find_file_nocase, which takes the folder
 * to scan and the name to compare from split_path.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/status.h"

namespace platform {

std::string program_dir() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "";
    // readlink cuts long targets silently and adds no terminator, so a completely full buffer
    // counts as truncated and is doubled.
    if (static_cast<std::size_t>(n) < buf.size()) {
      std::string exe(buf.data(), static_cast<std::size_t>(n));
      std::size_t slash = exe.rfind('/');
      if (slash == std::string::npos) return "";
      return slash == 0 ? "/" : exe.substr(0, slash);
    }
    buf.resize(buf.size() * 2);
  }
}

std::string working_dir() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    if (getcwd(buf.data(), buf.size())) return std::string(buf.data());
    // ERANGE means the buffer was too small; other errors are final.
    if (errno != ERANGE) return "";
    buf.resize(buf.size() * 2);
  }
}

int set_working_dir(const std::string& dir) {
  if (dir.empty()) return kErrorBadArgument;
  return chdir(dir.c_str()) == 0 ? kOk : kErrorWorkingDir;
}

PathParts split_path(const std::string& path) {
  PathParts parts;
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    parts.file = path;
  } else {
    // "/a/" gives an empty file part, which find_file_nocase turns down.
    parts.dir = path.substr(0, slash + 1);
    parts.file = path.substr(slash + 1);
  }
  return parts;
}

std::string find_file_nocase(const std::string& path) {
  PathParts parts = split_path(path);
  if (parts.file.empty()) return "";
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return path;

  DIR* dir = opendir(parts.dir.empty() ? "." : parts.dir.c_str());
  if (!dir) return "";
  std::string best;
  while (dirent* entry = readdir(dir)) {
    // readdir's order is unspecified, so the smallest match is kept: for "data.txt", "DATA.txt"
    // beats "Data.txt".
    if (strcasecmp(entry->d_name, parts.file.c_str()) == 0 && (best.empty() || best > entry->d_name))
      best = entry->d_name;
  }
  closedir(dir);
  return best.empty() ? "" : parts.dir + best;
}

std::FILE* open_file_nocase(const std::string& path, const char* mode) {
  if (path.empty() || !mode) return nullptr;
  std::string found = find_file_nocase(path);
  if (!found.empty()) return std::fopen(found.c_str(), mode);
  // Only the first letter counts, so "r+" fails here too.
  if (mode[0] == 'r') return nullptr;
  return std::fopen(path.c_str(), mode);
}

}  // namespace platform
