/*
 * Tests File_Default, the disk-backed IFile. Open chooses read, write (which empties the file) or
 * append from a mode constant. Read, Write, Seek, Tell, GetSize and IsEOF report through their
 * return codes. ReadBack reopens a path and returns its whole contents, so checks see what
 * actually reached the disk. An object with no open file answers with zeros or false, while Close
 * still succeeds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "file/File_Default.h"
#include "support/FixtureFile.h"

namespace {

// Read returns 1 only when the whole requested block arrived and 0 when it fell short, so any
// other result counts as a short read. An empty file skips the read.
std::string ReadBack(const std::string& path) {
  File_Default file;
  if (!file.Open(path, IFile::kModeRead)) {
    return "<cannot open>";
  }
  std::string text(static_cast<size_t>(file.GetSize()), '\0');
  if (!text.empty() && file.Read(text.data(), static_cast<int32_t>(text.size())) != 1) {
    return "<short read>";
  }
  return text;
}

}  // namespace

TEST(File_Default, WriteAppendAndReadModes) {
  const std::string path = FixturePath("modes.bin");
  FixtureFile cleanup(path, "");
  {
    File_Default file;
    ASSERT_TRUE(file.Open(path, IFile::kModeWrite));
    // Write, unlike Read, returns a byte count.
    EXPECT_EQ(file.Write("abc", 3), 3);
    EXPECT_TRUE(file.Close());
  }
  {
    File_Default file;
    ASSERT_TRUE(file.Open(path, IFile::kModeAppend));
    EXPECT_EQ(file.Write("de", 2), 2);
    // Not closed by its user: the object closes it.
  }
  EXPECT_EQ(ReadBack(path), "abcde");

  File_Default replace;
  // Opening in write mode alone empties the file, with nothing written.
  ASSERT_TRUE(replace.Open(path, IFile::kModeWrite));
  replace.Close();
  EXPECT_EQ(ReadBack(path), "");

  File_Default missing;
  EXPECT_FALSE(missing.Open(FixturePath("no_such_file.bin"), IFile::kModeRead));
  EXPECT_FALSE(missing.IsOpen());
}

TEST(File_Default, UnknownModeOnlyAnswersWhetherAFileIsOpen) {
  const std::string path = FixturePath("mode3.bin");
  FixtureFile fixture(path, "x");
  File_Default file;
  // Mode 3 is none of the IFile constants, so nothing opens.
  EXPECT_FALSE(file.Open(path, 3));
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(file.Open(path, IFile::kModeRead));
  // With a file already open, mode 3 returns true without touching the new path, even one that
  // does not exist.
  EXPECT_TRUE(file.Open(FixturePath("no_such_file.bin"), 3));
  char c = 0;
  EXPECT_EQ(file.Read(&c, 1), 1);  // still the first file
  EXPECT_EQ(c, 'x');
}

TEST(File_Default, SizeSeekTellAndEnd) {
  const std::string path = FixturePath("seek.bin");
  FixtureFile fixture(path, "0123456789");
  File_Default file;
  ASSERT_TRUE(file.Open(path, IFile::kModeRead));
  char c = 0;
  ASSERT_EQ(file.Read(&c, 1), 1);
  // GetSize moves the position to the start rather than back to where it was, so the next Read
  // gets '0' again.
  EXPECT_EQ(file.GetSize(), 10);
  EXPECT_EQ(file.Tell(), 0);  // back at the start
  ASSERT_EQ(file.Read(&c, 1), 1);
  EXPECT_EQ(c, '0');

  // Seek returns 0 on success. From the end: 10 - 3 + 1 leaves the position at 8.
  EXPECT_EQ(file.Seek(0, IFile::kSeekEnd), 0);
  EXPECT_EQ(file.Tell(), 10);
  EXPECT_EQ(file.Seek(-3, IFile::kSeekCurrent), 0);
  EXPECT_EQ(file.Seek(1, IFile::kSeekCurrent), 0);
  EXPECT_EQ(file.Tell(), 8);
  // An unknown origin returns 1 and leaves the position at 8, as the later read of "89" shows.
  EXPECT_EQ(file.Seek(0, 7), 1);
  EXPECT_FALSE(file.IsEOF());

  char rest[4] = {};
  // A short read still stores the bytes it got and sets EOF; IsEOF was false before the read ran
  // off the end.
  EXPECT_EQ(file.Read(rest, 4), 0);  // only two bytes are left
  EXPECT_TRUE(file.IsEOF());
  EXPECT_EQ(std::memcmp(rest, "89", 2), 0);
}

TEST(File_Default, ClosedFileAnswersEverythingWithNothing) {
  File_Default file;
  char c = 0;
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.Read(&c, 1), 0);
  EXPECT_EQ(file.Write(&c, 1), 0);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_FALSE(file.IsEOF());
  // On a closed file Seek returns 1, the same failure code as an unknown origin.
  EXPECT_EQ(file.Seek(0, IFile::kSeekStart), 1);
  EXPECT_TRUE(file.Close());
}
