/*
 * Maps Windows file names by suffix, ignoring case, and returns the name as given when no rule
 * applies. Only the picture mapping consults the file system.
 */
#include "platform/names.h"

#include <strings.h>
#include <unistd.h>

namespace platform {
namespace {

// The name must be longer than the suffix, so a bare ".exe" does not match.
bool ends_with_nocase(const std::string& s, const char* suffix, std::size_t n) {
  return s.size() > n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

}  // namespace

std::string native_program_path(const std::string& path) {
  if (ends_with_nocase(path, ".exe", 4)) return path.substr(0, path.size() - 4);
  return path;
}

std::string native_library_path(const std::string& path) {
  std::string mapped = path;
  // "Calc.DLL" becomes "Calc.so" here, then "./Calc.so" below.
  if (ends_with_nocase(mapped, ".dll", 4)) mapped = mapped.substr(0, mapped.size() - 4) + ".so";
  if (!mapped.empty() && mapped.find('/') == std::string::npos) mapped = "./" + mapped;
  return mapped;
}

std::string native_picture_path(const std::string& path) {
  if (path.empty() || access(path.c_str(), R_OK) == 0) return path;
  // The .png name is returned without checking that it exists.
  for (const char* ext : {".emf", ".wmf", ".bmp"})
    if (ends_with_nocase(path, ext, 4)) return path.substr(0, path.size() - 4) + ".png";
  return path;
}

}  // namespace platform
