#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The folder that holds the running program, without a trailing '/'; "" if unknown.
std::string program_dir();

// The working directory, without a trailing '/' (except for "/" itself); "" if unknown.
std::string working_dir();

// 0, or kErrorBadArgument / kErrorWorkingDir.
int set_working_dir(const std::string& dir);

// A path cut into drive, folder and file name. There are no drives here, so
// drive is always empty; dir keeps its trailing '/' ("/a/b/" of "/a/b/c.qex"),
// so dir + file gives back the path.
struct PathParts {
  std::string drive;
  std::string dir;
  std::string file;
};
PathParts split_path(const std::string& path);

// The path of the file whose name matches the last component of path ignoring
// case, in the folder path names (taken as written). The exact spelling wins
// when it exists; among several others the first in byte order. "" if none.
std::string find_file_nocase(const std::string& path);

// fopen of the file find_file_nocase finds. When none matches, a mode that
// creates ("w", "a") creates the file under the spelling given; "r" fails.
// Returns nullptr on failure, like fopen.
std::FILE* open_file_nocase(const std::string& path, const char* mode);

}  // namespace platform
