#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/SaveFolder.h"
#include "core/ByteUtils.h"
#include "core/FileNames.h"
#include "file/FileSourceList.h"

namespace {

constexpr char kName[] = "served-by-a-file-source.bin";

}  // namespace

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

TEST(FileNames, HashFileContentsReadsThroughTheFileSources) {
  // The process-wide list cannot drop a source, so this one stays for the program's life; it
  // serves one name that no other test asks for.
  class OneFileSource : public FileSource {
  public:
    std::unique_ptr<uint8_t[]> LoadWholeFile(const std::string& name, int32_t& size) override {
      if (name != kName) {
        return nullptr;
      }
      size = 3;
      return std::unique_ptr<uint8_t[]>(new uint8_t[4]{'x', 'y', 'z', 0});
    }
    bool FileExists(const std::string& name) override { return name == kName; }
  };
  static const bool added = [] {
    FileSourceList::Instance().AddSource(new OneFileSource);
    return true;
  }();
  ASSERT_TRUE(added);
  EXPECT_EQ(HashFileContents(kName), HashBytes("xyz", 3));
}
