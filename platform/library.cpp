/*
 * Wraps dlopen, dlsym and dlclose, keeping the reason for a failed load or lookup in a per-thread
 * string. Success does not clear that string and unload_library does not touch it, so its text
 * means something only right after a failure.
 */
#include "platform/library.h"

#include <dlfcn.h>

#include "platform/names.h"
#include "platform/status.h"

namespace platform {
namespace {

thread_local std::string last_error;

// dlerror forgets its message once read, so the text is copied at once.
void remember_error(const char* fallback) {
  const char* text = dlerror();
  last_error = text ? text : fallback;
}

}  // namespace

LibraryHandle load_library(const std::string& path) {
  if (path.empty()) {
    last_error = "empty library name";
    return nullptr;
  }
  // Drops any stale message, so a later one belongs to this call.
  dlerror();
  void* handle = dlopen(native_library_path(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) remember_error("cannot load library");
  return handle;
}

void* find_symbol(LibraryHandle library, const std::string& name) {
  if (!library) {
    last_error = "invalid library handle";
    return nullptr;
  }
  dlerror();
  void* symbol = dlsym(library, name.c_str());
  if (!symbol) remember_error("symbol not found");
  return symbol;
}

int unload_library(LibraryHandle library) {
  if (!library) return kErrorBadHandle;
  return dlclose(library) == 0 ? kOk : kErrorLibrary;
}

std::string library_error() { return last_error; }

}  // namespace platform
