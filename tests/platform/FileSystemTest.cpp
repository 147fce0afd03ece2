/*
 * Tests directory creation, the executable folder, listing file names in a folder, and checking
 * whether a process is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "runtime/SaveFolder.h"
#include "support/EndedProcess.h"

TEST(FileSystem, DirectoryChainMakesEveryLevel) {
  const std::string base = GetSaveFolderPath() + "chain";
  // MakeDirectory returns false when the folder already exists or the path is empty.
  EXPECT_TRUE(MakeDirectory(base));
  EXPECT_FALSE(MakeDirectory(base));  // exists already
  EXPECT_FALSE(MakeDirectory(""));
  // Backslash and slash both separate levels, so a, b and c are all made under base.
  CreateDirectoryChain(base, "a\\b/c");
  EXPECT_TRUE(std::filesystem::is_directory(base + "/a/b/c"));
  // A trailing slash on base and an existing level "a" do no harm.
  CreateDirectoryChain(base + "/", "a/d");  // existing levels are fine
  EXPECT_TRUE(std::filesystem::is_directory(base + "/a/d"));
}

TEST(FileSystem, ExecutableDirectoryHoldsTheTestProgram) {
  const std::string folder = GetExecutableDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\');
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(GetAppBaseDirectory(), folder);
}

TEST(FileSystem, FileNamesInFolderListsFilesOnly) {
  const std::string folder = GetSaveFolderPath() + "listed/";
  ASSERT_TRUE(MakeDirectory(folder));
  // Hidden names and names with several dots are listed; the "sub" folder is not.
  for (const char* name : {"a.dat", "b.dat.123-4.tmp", ".hidden"}) {
    std::ofstream(folder + name) << "x";
  }
  ASSERT_TRUE(MakeDirectory(folder + "sub"));
  std::vector<std::string> names = FileNamesInFolder(folder);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a.dat", "b.dat.123-4.tmp"}));
  // A missing folder gives an empty list.
  EXPECT_TRUE(FileNamesInFolder(folder + "no_such_folder/").empty());
}

TEST(FileSystem, IsProcessRunning) {
  EXPECT_TRUE(IsProcessRunning(CurrentProcessId()));
  const uint32_t ended = EndedProcessId();
  // 0 means no ended process could be found.
  ASSERT_NE(ended, 0u);
  EXPECT_FALSE(IsProcessRunning(ended));
  EXPECT_FALSE(IsProcessRunning(0));
}
