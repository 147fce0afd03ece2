#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "runtime/SaveFolder.h"

TEST(FileSystem, DirectoryChainMakesEveryLevel) {
  const std::string base = GetSaveFolderPath() + "chain";
  EXPECT_TRUE(MakeDirectory(base));
  EXPECT_FALSE(MakeDirectory(base));  // exists already
  EXPECT_FALSE(MakeDirectory(""));
  CreateDirectoryChain(base, "a\\b/c");
  EXPECT_TRUE(std::filesystem::is_directory(base + "/a/b/c"));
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
