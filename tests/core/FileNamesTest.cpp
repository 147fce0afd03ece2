#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/SaveFolder.h"
#include "core/ByteUtils.h"
#include "core/FileNames.h"

TEST(FileNames, ExtensionsAndFolders) {
  EXPECT_EQ(FileExtensionOf("a/b.tar.gz"), "gz");
  EXPECT_EQ(FileExtensionOf("readme"), "");
  EXPECT_EQ(ReplaceFileExtension("font.rttex", "mvtex"), "font.mvtex");
  EXPECT_EQ(ReplaceFileExtension("readme", "txt"), "readme");
  EXPECT_EQ(DirectoryOf("interface/large/menu.mvtex"), "interface/large/");
  EXPECT_EQ(DirectoryOf("C:\\data\\save.dat"), "C:\\data\\");
  EXPECT_EQ(DirectoryOf("file.txt"), "file.txt");
  EXPECT_EQ(DirectoryOf("/file.txt"), "/file.txt");  // a separator in first place does not count
  EXPECT_EQ(DirectoryOf("x"), "x");
  EXPECT_EQ(DirectoryOf(""), "");
}

TEST(FileNames, HashFileContentsHashesTheWholeFile) {
  const std::string empty = GetSaveFolderPath() + "hash_empty.bin";
  const std::string some = GetSaveFolderPath() + "hash_some.bin";
  const std::string bytes("ab\0c", 4);
  for (const auto& [path, content] : {std::pair{empty, std::string()}, std::pair{some, bytes}}) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!content.empty()) {
      std::fwrite(content.data(), 1, content.size(), file);
    }
    std::fclose(file);
  }
  EXPECT_EQ(HashFileContents(empty), 0x55555555u);
  EXPECT_EQ(HashFileContents(some), HashBytes(bytes.data(), 4));
  EXPECT_EQ(HashFileContents(GetSaveFolderPath() + "no_such_file.bin"), 0u);
}
