/*
 * Tests how LoadWholeFile and FileExistsInSources find a name. The registered FileSource objects
 * are asked first, in the order they were added, and the disk is read only when none of them
 * answers; a flag can prefix the application's base directory to the name. MemorySource serves
 * files from a map and records every name it is given, so the tests can check the order of lookups
 * and the exact names passed. Mvpack builds a packed container, so the tests can check that
 * unpacking happens only when asked and that a truncated container gives null while still
 * reporting the size its header announces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

#include "file/FileSourceList.h"
#include "platform/FileSystem.h"
#include "support/FixtureFile.h"
#include "support/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A source that serves files from memory and records what it was asked.
class MemorySource : public FileSource {
public:
  // Follows the loader's buffer contract. On a hit it sets size to the byte count and adds one
  // zero byte after the data, so "from first" gives size 10 and buffer[10] == 0. On a miss it
  // returns null and leaves size untouched.
  std::unique_ptr<uint8_t[]> LoadWholeFile(const std::string& name, int32_t& size) override {
    // The name is recorded before the lookup, so misses also show in asked; the lookup-order test
    // depends on this.
    asked.push_back(name);
    const auto found = files.find(name);
    if (found == files.end()) {
      return nullptr;
    }
    size = static_cast<int32_t>(found->second.size());
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[found->second.size() + 1]);
    std::memcpy(buffer.get(), found->second.data(), found->second.size());
    buffer[found->second.size()] = 0;
    return buffer;
  }
  bool FileExists(const std::string& name) override {
    asked.push_back(name);
    return files.count(name) != 0;
  }

  // Looked up by exact string, so a name with the base directory prefixed never matches a bare
  // key.
  std::map<std::string, std::string> files;
  // Every name passed to either method, in call order.
  std::vector<std::string> asked;
};

// Takes exactly size bytes and ignores the terminator. A null buffer becomes "<null>", so a failed
// load never compares equal to real text, not even to an empty file.
std::string Text(const std::unique_ptr<uint8_t[]>& buffer, int32_t size) {
  return buffer == nullptr
             ? "<null>"
             : std::string(reinterpret_cast<const char*>(buffer.get()), static_cast<size_t>(size));
}

std::string LoadText(const FileSourceList& list, const std::string& name, bool addBasePath, bool unpack) {
  int32_t size = 0;
  const std::unique_ptr<uint8_t[]> buffer = LoadWholeFile(list, name, size, addBasePath, unpack);
  return Text(buffer, size);
}

// Layout: "MVPACK" in bytes 0 to 5, then the compressed and unpacked sizes as two native 32-bit
// values at offsets 8 and 12, then the zlib stream from offset 32. For 5000 'w' bytes the second
// size is 5000, which the truncated-container test expects to get back in size.
Bytes Mvpack(const std::string& text) {
  uLongf streamSize = compressBound(text.size());
  Bytes stream(streamSize);
  compress(stream.data(), &streamSize, reinterpret_cast<const Bytef*>(text.data()), text.size());
  // Zero-filled, so the header bytes between the sizes and offset 32 are fixed.
  Bytes bytes(32 + streamSize, 0);
  std::memcpy(bytes.data(), "MVPACK", 6);
  const uint32_t sizes[2] = {static_cast<uint32_t>(streamSize), static_cast<uint32_t>(text.size())};
  std::memcpy(bytes.data() + 8, sizes, sizeof sizes);
  std::memcpy(bytes.data() + 32, stream.data(), streamSize);
  return bytes;
}

}  // namespace

TEST(LoadWholeFile, ReadsTheDiskWithATerminator) {
  const FileSourceList noSources;
  FixtureFile fixture(FixturePath("whole.txt"), "tile data");
  int32_t size = -1;
  // size starts at -1 to show that the loader overwrote it. "tile data" is 9 bytes long, so index
  // 9 is the added terminator.
  const std::unique_ptr<uint8_t[]> buffer = LoadWholeFile(noSources, fixture.Path(), size, false, true);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(Text(buffer, size), "tile data");
  EXPECT_EQ(buffer[9], 0);

  // An empty file gives a non-null buffer that holds only the terminator; null is kept for
  // failure.
  FixtureFile empty(FixturePath("empty.txt"), "");
  const std::unique_ptr<uint8_t[]> nothing = LoadWholeFile(noSources, empty.Path(), size, false, true);
  ASSERT_NE(nothing, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(nothing[0], 0);

  EXPECT_EQ(LoadWholeFile(noSources, FixturePath("missing.txt"), size, false, true), nullptr);
}

// A folder opens for reading on some systems but cannot be sized or read as a file.
TEST(LoadWholeFile, SomethingThatCannotBeReadWholeGivesNull) {
  const FileSourceList noSources;
  int32_t size = 0;
  // Unpacking is off, so the null here comes from the read itself and not from the container
  // check.
  EXPECT_EQ(LoadWholeFile(noSources, std::filesystem::temp_directory_path().string(), size, false, false),
            nullptr);
}

TEST(LoadWholeFile, SourcesComeFirstInOrderWithTheNameUnchanged) {
  MemorySource first;
  MemorySource second;
  first.files["a.txt"] = "from first";
  second.files["a.txt"] = "from second";
  second.files["b.txt"] = "only second";
  FileSourceList list;
  list.AddSource(&first);
  list.AddSource(&second);

  // The base-path flag is true, yet the asked list below holds the bare names: the sources receive
  // the name unchanged. For a.txt the first source's answer wins; for b.txt the first source
  // misses and the second answers.
  EXPECT_EQ(LoadText(list, "a.txt", true, true), "from first");
  EXPECT_EQ(LoadText(list, "b.txt", true, true), "only second");
  EXPECT_EQ(first.asked, (std::vector<std::string>{"a.txt", "b.txt"}));

  FixtureFile onDisk(FixturePath("c.txt"), "from disk");
  // No source holds this path, so the lookup falls through to the disk, which opens the full path
  // as given.
  EXPECT_EQ(LoadText(list, onDisk.Path(), false, true), "from disk");
}

TEST(LoadWholeFile, ASourceThatGivesANegativeSizeGivesNothing) {
  class NegativeSize : public FileSource {
    // Returns a real buffer but claims size -1; the loader must turn this into a null result even
    // though unpacking is requested.
    std::unique_ptr<uint8_t[]> LoadWholeFile(const std::string&, int32_t& size) override {
      size = -1;
      return std::unique_ptr<uint8_t[]>(new uint8_t[1]{0});
    }
    bool FileExists(const std::string&) override { return true; }
  } source;
  FileSourceList list;
  list.AddSource(&source);
  int32_t size = 0;
  EXPECT_EQ(LoadWholeFile(list, "MVPACK.bin", size, false, true), nullptr);
}

TEST(LoadWholeFile, UnpacksContainersOnlyWhenAsked) {
  const FileSourceList noSources;
  // 5000 identical bytes compress to far fewer, so the packed and unpacked results can be told
  // apart.
  const std::string text(5000, 'w');
  const Bytes packed = Mvpack(text);
  FixtureFile fixture(FixturePath("packed.bin"), packed);
  EXPECT_EQ(LoadText(noSources, fixture.Path(), false, true), text);
  EXPECT_EQ(LoadText(noSources, fixture.Path(), false, false), std::string(packed.begin(), packed.end()));

  // Cut short: null, and the size the header announced.
  FixtureFile cut(FixturePath("cut.bin"), Bytes(packed.begin(), packed.end() - 4));
  // Collects log output so that the loader's refusal message can be checked.
  LogCapture log;
  int32_t size = 0;
  EXPECT_EQ(LoadWholeFile(noSources, cut.Path(), size, false, true), nullptr);
  // size carries the header's announced unpacked size even though nothing usable was returned.
  EXPECT_EQ(size, 5000);
  EXPECT_TRUE(log.Contains("MVPACK"));
}

TEST(LoadWholeFile, BasePathIsTheExecutablesFolderWhateverTheWorkingFolder) {
  const FileSourceList noSources;
  // Hashing the fixture folder into the name gives each fixture folder its own file beside the
  // program.
  const std::string name =
      "corvel-base-path-" + std::to_string(std::hash<std::string>()(FixturePath(""))) + ".txt";
  FixtureFile fixture(GetAppBaseDirectory() + name, "beside the program");
  const std::filesystem::path workingFolder = std::filesystem::current_path();
  // From the temp folder, a relative lookup of the bare name misses, so only the base-directory
  // prefix can find the file.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  int32_t size = 0;
  const std::unique_ptr<uint8_t[]> buffer = LoadWholeFile(noSources, name, size, true, true);
  const bool existsWithBase = FileExistsInSources(noSources, name, true);
  const bool existsWithout = FileExistsInSources(noSources, name, false);
  // The original folder is restored before any check, so the tests that follow run from it.
  std::filesystem::current_path(workingFolder);
  EXPECT_EQ(Text(buffer, size), "beside the program");
  EXPECT_TRUE(existsWithBase);
  EXPECT_FALSE(existsWithout);
}

TEST(FileExistsInSources, AsksSourcesThenTheDisk) {
  MemorySource source;
  source.files["packed/only.txt"] = "x";
  FileSourceList list;
  list.AddSource(&source);
  EXPECT_TRUE(FileExistsInSources(list, "packed/only.txt", false));
  FixtureFile onDisk(FixturePath("exists.txt"), "x");
  EXPECT_TRUE(FileExistsInSources(list, onDisk.Path(), false));
  EXPECT_FALSE(FileExistsInSources(list, FixturePath("missing.txt"), false));

  // With the base path the sources are asked for the prefixed name.
  source.asked.clear();
  // Unlike the LoadWholeFile case above, the sources receive the name with the base directory
  // prefixed, and they are asked exactly once.
  FileExistsInSources(list, "x.txt", true);
  EXPECT_EQ(source.asked, (std::vector<std::string>{GetAppBaseDirectory() + "x.txt"}));
}
