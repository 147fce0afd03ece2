/*
 * Checks the path helpers on paths with forward slashes and backslashes. When no separator follows
 * the first character, DirectoryOf returns its whole input, while FolderOfPath returns an empty
 * string and does count a leading separator.
 */
#include <gtest/gtest.h>

#include "core/FileNames.h"

TEST(FileNames, ExtensionsAndFolders) {
  // Only the text after the last dot counts as the extension.
  EXPECT_EQ(FileExtensionOf("a/b.tar.gz"), "gz");
  EXPECT_EQ(FileExtensionOf("readme"), "");
  EXPECT_EQ(ReplaceFileExtension("font.rttex", "mvtex"), "font.mvtex");
  // A name without a dot comes back unchanged instead of gaining an extension.
  EXPECT_EQ(ReplaceFileExtension("readme", "txt"), "readme");
  EXPECT_EQ(DirectoryOf("interface/large/menu.mvtex"), "interface/large/");
  EXPECT_EQ(DirectoryOf("C:\\data\\save.dat"), "C:\\data\\");
  EXPECT_EQ(DirectoryOf("file.txt"), "file.txt");
  EXPECT_EQ(DirectoryOf("/file.txt"), "/file.txt");  // a separator in first place does not count
  EXPECT_EQ(DirectoryOf("x"), "x");
  EXPECT_EQ(DirectoryOf(""), "");
  EXPECT_EQ(FolderOfPath("interface/large/menu.mvtex"), "interface/large/");
  EXPECT_EQ(FolderOfPath("C:\\data\\save.dat"), "C:\\data\\");
  EXPECT_EQ(FolderOfPath("/file.txt"), "/");
  EXPECT_EQ(FolderOfPath("file.txt"), "");
  EXPECT_EQ(FolderOfPath(""), "");
}
