/*
 * Checks how Windows program and library names are turned into native ones, and then loads a real
 * shared library through that mapping. The library tests follow a handle from load through symbol
 * lookup to unload, and expect null or an error status for bad names and handles.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/library.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/status.h"

using namespace platform;

namespace {

TEST(NamesTest, WindowsNamesAreMapped) {
  struct Case {
    const char* given;
    const char* program;
    const char* library;
  };
  // A program name loses its ".exe" in either case, while a library name swaps ".dll" for ".so". A
  // bare library name also gains "./", because the dynamic loader does not look in the working
  // directory for a name without a slash. A lone ".exe" is kept, and an empty name stays empty.
  const Case cases[] = {
      {"functions/powerflow.exe", "functions/powerflow", "functions/powerflow.exe"},
      {"functions/linerpass.dll", "functions/linerpass.dll", "functions/linerpass.so"},
      {"functions/ventlobe.DLL", "functions/ventlobe.DLL", "functions/ventlobe.so"},
      {"qex6.EXE", "qex6", "./qex6.EXE"},
      {"linerpass.dll", "linerpass.dll", "./linerpass.so"},
      {"functions/ISO_532-1", "functions/ISO_532-1", "functions/ISO_532-1"},
      {".exe", ".exe", "./.exe"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(native_program_path(c.given), c.program) << c.given;
    EXPECT_EQ(native_library_path(c.given), c.library) << c.given;
  }
}

const std::string lib_dir = QEX_TEST_LIB_DIR;

TEST(LibraryTest, LoadFindCallUnload) {
  // Callers keep the Windows name; it is mapped to the .so built beside the test.
  LibraryHandle lib = load_library(lib_dir + "/testlib.dll");
  ASSERT_NE(lib, nullptr) << library_error();
  auto entry = reinterpret_cast<int (*)()>(find_symbol(lib, "LINERPASS"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(), 42);
  EXPECT_EQ(find_symbol(lib, "NO_SUCH_EXPORT"), nullptr);
  EXPECT_FALSE(library_error().empty());
  EXPECT_EQ(unload_library(lib), 0);
}

TEST(LibraryTest, BareNameIsLookedUpInTheWorkingDirectory) {
  const std::string old = working_dir();
  ASSERT_EQ(set_working_dir(lib_dir), 0);
  LibraryHandle lib = load_library("testlib.dll");
  // Goes back before lib is checked, since a failed ASSERT leaves the test at once and later tests
  // would run in the wrong directory.
  ASSERT_EQ(set_working_dir(old), 0);
  ASSERT_NE(lib, nullptr) << library_error();
  EXPECT_NE(find_symbol(lib, "LINERPASS"), nullptr);
  unload_library(lib);
}

TEST(LibraryTest, Failures) {
  EXPECT_EQ(load_library(lib_dir + "/no_such_library.dll"), nullptr);
  EXPECT_FALSE(library_error().empty());
  EXPECT_EQ(load_library(""), nullptr);
  EXPECT_EQ(find_symbol(nullptr, "LINERPASS"), nullptr);
  EXPECT_EQ(unload_library(nullptr), kErrorBadHandle);
}

}  // namespace
