#pragma once

#include <string>

namespace platform {

// An open shared library; nullptr is never a valid one.
using LibraryHandle = void*;

// Loads a shared library (the name goes through native_library_path).
// Returns nullptr on failure; library_error() then tells why.
LibraryHandle load_library(const std::string& path);

// The address of an exported symbol, or nullptr.
void* find_symbol(LibraryHandle library, const std::string& name);

// Unloads a library; kErrorBadHandle for nullptr, kErrorLibrary if the system refuses.
int unload_library(LibraryHandle library);

// The system's text for the last failed load_library / find_symbol of this thread.
std::string library_error();

}  // namespace platform
