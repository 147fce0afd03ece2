/*
 * Tests the file helpers: reading a whole file into a zero-terminated buffer, existence and size
 * checks, loading with or without the save-folder prefix, replacing a file in one step, and
 * hashing contents, including files served by a registered file source. The replacement tests
 * check two things. Concurrent savers and a reader must only ever see one whole version of the
 * file. No temporary files may be left beside it. The next save must also remove the temporary
 * files of processes that have ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteUtils.h"
#include "file/FileFunctions.h"
#include "file/FileSourceList.h"
#include "platform/FileSystem.h"
#include "runtime/SaveFolder.h"
#include "support/EndedProcess.h"
#include "support/FixtureFile.h"
#include "support/LogCapture.h"

namespace {

// A null buffer becomes "<null>", so a failed load never equals any expected text. Exactly size
// bytes are read, so size must not exceed the buffer.
std::string Text(const std::unique_ptr<uint8_t[]>& buffer, size_t size) {
  return buffer == nullptr ? "<null>" : std::string(reinterpret_cast<const char*>(buffer.get()), size);
}

// LoadFileToMemoryEx as text; size receives the reported size.
std::string LoadText(const std::string& name, uint32_t& size, bool useSaveFolder, bool addPrefix) {
  const std::unique_ptr<uint8_t[]> buffer = LoadFileToMemoryEx(name, size, useSaveFolder, addPrefix);
  return Text(buffer, size);
}

}  // namespace

// The buffer holds one more byte than the reported size: "abc" comes back as 4 bytes ending in a
// zero, with size 3. A missing file yields kCannotOpen and leaves the buffer null.
TEST(FileFunctions, ReadWholeFileResults) {
  FixtureFile fixture(FixturePath("read.txt"), "abc");
  std::unique_ptr<uint8_t[]> buffer;
  int32_t size = -1;
  ASSERT_EQ(ReadWholeFile(fixture.Path(), buffer, size), FileReadResult::kRead);
  EXPECT_EQ(Text(buffer, 4), std::string("abc\0", 4));
  EXPECT_EQ(size, 3);

  std::unique_ptr<uint8_t[]> untouched;
  EXPECT_EQ(ReadWholeFile(FixturePath("missing.txt"), untouched, size), FileReadResult::kCannotOpen);
  EXPECT_EQ(untouched, nullptr);
}

// A missing file reports size -1 and logs a line that names the path.
TEST(FileFunctions, FileExistsAndSize) {
  FixtureFile fixture(FixturePath("sized.bin"), std::string(1234, 'z'));
  EXPECT_TRUE(FileExists(fixture.Path()));
  EXPECT_EQ(FileSizeOf(fixture.Path()), 1234);

  LogCapture log;
  const std::string missing = FixturePath("missing.bin");
  EXPECT_FALSE(FileExists(missing));
  EXPECT_EQ(FileSizeOf(missing), -1);
  EXPECT_TRUE(log.Contains("Unable to open " + missing + " to get file size"));
}

// With the prefix, the bare name must resolve to the fixture file. Without it, the name is looked
// up as given. On failure the size is set to 0, replacing the 5 left by the previous load.
TEST(FileFunctions, LoadFileToMemoryWithAndWithoutPrefix) {
  FixtureFile fixture(FixturePath("memory.txt"), "saved");
  uint32_t size = 99;
  EXPECT_EQ(LoadText("memory.txt", size, true, true), "saved");
  EXPECT_EQ(size, 5u);
  const std::unique_ptr<uint8_t[]> plain = LoadFileToMemory(fixture.Path(), size, true);
  EXPECT_EQ(Text(plain, size), "saved");
  // Without the prefix the name is taken as it is: not found in the working folder.
  EXPECT_EQ(LoadFileToMemoryEx("memory.txt", size, true, false), nullptr);
  EXPECT_EQ(size, 0u);
}

// After a replacement, the file holds exactly the new bytes and no other file sits beside it. A
// null buffer of size 0 leaves an empty file. A path in a missing folder returns false.
TEST(FileFunctions, WriteFileReplacingReplacesWholeOrNotAtAll) {
  const std::string path = FixturePath("replaced.txt");
  FixtureFile fixture(path, "old contents");
  ASSERT_TRUE(WriteFileReplacing(path, "new", 3));
  uint32_t size = 0;
  EXPECT_EQ(LoadText(path, size, false, false), "new");
  EXPECT_EQ(FilesBeside(path), std::vector<std::string>{path});

  ASSERT_TRUE(WriteFileReplacing(path, nullptr, 0));
  EXPECT_EQ(FileSizeOf(path), 0);

  EXPECT_FALSE(WriteFileReplacing(FixturePath("no_such_folder/file.txt"), "x", 1));
}

// The reader loops until both savers finish. A read that fails is skipped rather than counted. A
// successful read that matches neither complete content counts as torn.
TEST(FileFunctions, TwoSaversAndAReaderSeeOnlyWholeFiles) {
  // Two copies of the program saving their settings while a third reads them.
  const std::string path = FixturePath("contended.dat");
  const std::string contents[] = {std::string(30000, 'a'), std::string(50000, 'b')};
  FixtureFile fixture(path, contents[0]);
  constexpr int kSaves = 200;
  std::atomic<int> saversRunning{2};
  std::atomic<int> failedSaves{0};
  const auto save = [&](const std::string& bytes) {
    for (int save = 0; save < kSaves; ++save) {
      failedSaves += WriteFileReplacing(path, bytes.data(), bytes.size()) ? 0 : 1;
    }
    --saversRunning;
  };
  std::thread first(save, contents[0]);
  std::thread second(save, contents[1]);
  int reads = 0;
  std::vector<std::string> torn;
  while (saversRunning > 0) {
    std::unique_ptr<uint8_t[]> buffer;
    int32_t size = 0;
    if (ReadWholeFile(path, buffer, size) != FileReadResult::kRead) {
      continue;
    }
    ++reads;
    const std::string read = Text(buffer, static_cast<size_t>(size));
    if (read != contents[0] && read != contents[1]) {
      torn.push_back(std::to_string(size) + " bytes");
    }
  }
  first.join();
  second.join();
  EXPECT_GT(reads, 0);
  // The message is built only when the check fails, so torn[0] is read only when at least one read
  // was torn.
  EXPECT_TRUE(torn.empty()) << torn.size() << " of " << reads << " reads were torn, the first " << torn[0];
  uint32_t size = 0;
  const std::string last = LoadText(path, size, false, false);
  EXPECT_TRUE(last == contents[0] || last == contents[1]) << last.size() << " bytes";
#ifdef _WIN32
  // Windows does not replace a file that is open for reading: a save that meets the reader on
  // every try fails, reported, and leaves the file as it was.
  EXPECT_LT(failedSaves, kSaves);
#else
  // Elsewhere every save of either thread must succeed.
  EXPECT_EQ(failedSaves, 0);
#endif
  EXPECT_EQ(FilesBeside(path), std::vector<std::string>{path});
}

// Temporary files are named path.<process>-<number>.tmp. The save must remove only files that
// match that form exactly and whose process has ended. It must leave alone this process's own
// files, malformed names, and files that belong to another target.
TEST(FileFunctions, TheNextSaveRemovesTemporaryFilesOfSaversThatNoLongerRun) {
  const std::string path = FixturePath("killed.dat");
  const std::string ended = std::to_string(EndedProcessId());
  // The ended process id must not be 0.
  ASSERT_NE(ended, "0");
  const std::string running = std::to_string(CurrentProcessId());
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {path + "." + ended + "-1.tmp", true},
      {path + "." + ended + "-4294967295.tmp", true},
      {path + "." + running + "-9999.tmp", false},  // a save of this process, maybe on another thread
      {path + "." + ended + ".tmp", false},
      {path + "." + ended + "-.tmp", false},
      {path + "." + ended + "-1x.tmp", false},
      {path + "." + ended + "-1.tmp.old", false},
      {path + ".-1.tmp", false},
      {path + ".99999999999-1.tmp", false},
      {path + "2." + ended + "-1.tmp", false},  // another file's
      {FixturePath("other.dat." + ended + "-1.tmp"), false},
  };
  for (const Case& c : cases) {
    // Each leftover file is created with a few bytes before the save runs.
    std::ofstream(c.name) << "left";
  }
  LogCapture log;
  ASSERT_TRUE(WriteFileReplacing(path, "saved", 5));
  for (const Case& c : cases) {
    EXPECT_EQ(std::ifstream(c.name).good(), !c.removed) << c.name;
    EXPECT_EQ(log.Contains("Removed " + c.name + ", left by a save that did not finish"), c.removed)
        << c.name;
    // Removes whatever is left of each case, so reruns start clean.
    std::remove(c.name.c_str());
  }
  uint32_t size = 0;
  EXPECT_EQ(LoadText(path, size, false, false), "saved");
  std::remove(path.c_str());
}

// The contents include a zero byte, and all four bytes must be hashed, so hashing does not stop at
// a zero. A missing file hashes to 0.
TEST(FileFunctions, HashFileContentsHashesTheWholeFile) {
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

TEST(FileFunctions, HashFileContentsReadsThroughTheFileSources) {
  // The process-wide list cannot drop a source, so this one stays for the program's life; it
  // serves one name that no other test asks for.
  static constexpr char kName[] = "served-by-a-file-source.bin";
  class OneFileSource : public FileSource {
  public:
    std::unique_ptr<uint8_t[]> LoadWholeFile(const std::string& name, int32_t& size) override {
      if (name != kName) {
        return nullptr;
      }
      size = 3;
      // The buffer returned has one byte more than the reported size, ending in a zero, like the
      // buffer ReadWholeFile fills.
      return std::unique_ptr<uint8_t[]>(new uint8_t[4]{'x', 'y', 'z', 0});
    }
    bool FileExists(const std::string& name) override { return name == kName; }
  };
  // A function-local static initializes once per process, so repeating the test registers only one
  // source.
  static const bool added = [] {
    FileSourceList::Instance().AddSource(new OneFileSource);
    return true;
  }();
  ASSERT_TRUE(added);
  EXPECT_EQ(HashFileContents(kName), HashBytes("xyz", 3));
}
