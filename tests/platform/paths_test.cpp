/*
 * Checks path splitting, the program and working directories, and file lookup that ignores case.
 * The lookup tests create real files in a temporary folder made afresh for each test, then compare
 * the spelling that is found with the one on disk. Tests that change the working directory affect
 * the whole process, so they put the old one back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/paths.h"
#include "platform/status.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

TEST(SplitPathTest, Cases) {
  struct Case {
    const char* path;
    const char* dir;
    const char* file;
  };
  // The cut falls after the last slash, which stays with the directory, so joining the parts gives
  // back the path unchanged. "/a/b/" therefore has an empty file name.
  const Case cases[] = {
      {"/home/user/projects/wall.qex", "/home/user/projects/", "wall.qex"},
      {"wall.qex", "", "wall.qex"},
      {"pictures/part.ico", "pictures/", "part.ico"},
      {"/a/b/", "/a/b/", ""},
      {"/x", "/", "x"},
      {"/", "/", ""},
      {"", "", ""},
      {"/My Documents/a b.qex", "/My Documents/", "a b.qex"},
  };
  for (const Case& c : cases) {
    PathParts p = split_path(c.path);
    EXPECT_EQ(p.drive, "") << c.path;
    EXPECT_EQ(p.dir, c.dir) << c.path;
    EXPECT_EQ(p.file, c.file) << c.path;
    EXPECT_EQ(p.drive + p.dir + p.file, c.path);
  }
}

TEST(DirectoryTest, ProgramDirHoldsTheRunningProgram) {
  std::string dir = program_dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_NE(dir.back(), '/');
  // Depends on the test executable being named platform_tests.
  EXPECT_TRUE(fs::exists(fs::path(dir) / "platform_tests"));
}

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "qex_paths_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of tmpl and
    // not a constant string.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // Resolves symbolic links in the temporary path, because dir_ is later compared as text with
    // working_dir().
    dir_ = fs::canonical(tmpl).string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // The temporary stream is closed at the end of the statement, so the file is complete when write
  // returns.
  void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
  // Takes over f and closes it, so callers must not use or close it again.
  static std::string read_all(std::FILE* f) {
    std::string s;
    char buf[256];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
  }
  std::string dir_;
};

TEST_F(FolderTest, WorkingDirectoryRoundTrip) {
  const std::string old = working_dir();
  ASSERT_FALSE(old.empty());
  ASSERT_EQ(set_working_dir(dir_), 0);
  EXPECT_EQ(working_dir(), dir_);
  // A failed change must leave the process where it was, which the next check confirms.
  EXPECT_EQ(set_working_dir(path("missing")), kErrorWorkingDir);
  EXPECT_EQ(working_dir(), dir_);
  EXPECT_EQ(set_working_dir(""), kErrorBadArgument);
  ASSERT_EQ(set_working_dir(old), 0);
}

TEST_F(FolderTest, FindsAFileWhateverItsCase) {
  write("TransferMat.OUT", "results");
  EXPECT_EQ(find_file_nocase(path("transfermat.out")), path("TransferMat.OUT"));
  EXPECT_EQ(find_file_nocase(path("TRANSFERMAT.OUT")), path("TransferMat.OUT"));
  // Only case may differ: a name that is one letter short is no match, and a path ending in a
  // slash names no file.
  EXPECT_EQ(find_file_nocase(path("transfermat.ou")), "");
  EXPECT_EQ(find_file_nocase(path("missing_dir/transfermat.out")), "");
  EXPECT_EQ(find_file_nocase(dir_ + "/"), "");

  std::FILE* f = open_file_nocase(path("transfermat.out"), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f), "results");
  EXPECT_EQ(open_file_nocase(path("powerflow.out"), "r"), nullptr);
}

TEST_F(FolderTest, ExactSpellingWinsOverOtherCases) {
  // Needs a case-sensitive file system, as otherwise these three writes would land in one file.
  write("CLF.TXT", "upper");
  write("clf.txt", "lower");
  write("Clf.txt", "mixed");
  std::FILE* f = open_file_nocase(path("clf.txt"), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f), "lower");
  // No exact match: the first in byte order, so the choice is repeatable.
  EXPECT_EQ(find_file_nocase(path("cLF.txt")), path("CLF.TXT"));
}

TEST_F(FolderTest, WritingReusesTheExistingSpelling) {
  write("SEAresults.txt", "old");
  std::FILE* f = open_file_nocase(path("searesults.TXT"), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  // A second file spelled searesults.TXT would make the count 2, even if the old file had been
  // updated as well.
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    (void)entry;
    ++count;
  }
  EXPECT_EQ(count, 1);
  std::ifstream in(path("SEAresults.txt"));
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "new");

  // No file of that name in any case: created as spelled.
  f = open_file_nocase(path("Errordata.txt"), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(path("Errordata.txt")));
}

TEST_F(FolderTest, RelativePathsUseTheWorkingDirectory) {
  write("Junctiondat.txt", "j");
  const std::string old = working_dir();
  ASSERT_EQ(set_working_dir(dir_), 0);
  std::string found = find_file_nocase("JUNCTIONDAT.TXT");
  // Restored before the result is checked. The name found stays relative, just as it was asked
  // for.
  ASSERT_EQ(set_working_dir(old), 0);
  EXPECT_EQ(found, "Junctiondat.txt");
}

}  // namespace
