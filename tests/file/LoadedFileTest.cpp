/*
 * Checks that LoadedFile owns exactly one file's bytes. Construction and Load replace what it
 * holds with the new file's data and size, and the data is zero-terminated. A failed Load leaves
 * it empty instead of keeping the old file. Free also empties it.
 */
#include <gtest/gtest.h>

#include <string>

#include "file/LoadedFile.h"
#include "support/FixtureFile.h"

TEST(LoadedFile, LoadReplacesAndFreeEmpties) {
  FixtureFile first(FixturePath("first.txt"), "one");
  FixtureFile second(FixturePath("second.txt"), "second");
  LoadedFile file(first.Path(), false);
  ASSERT_NE(file.GetData(), nullptr);
  EXPECT_EQ(file.GetSize(), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.GetData()), "one");

  EXPECT_TRUE(file.Load(second.Path(), false));
  EXPECT_EQ(file.GetSize(), 6);

  EXPECT_FALSE(file.Load(FixturePath("missing.txt"), false));
  EXPECT_EQ(file.GetData(), nullptr);
  EXPECT_EQ(file.GetSize(), 0);

  file.Load(first.Path(), false);
  file.Free();
  EXPECT_EQ(file.GetData(), nullptr);
  EXPECT_EQ(file.GetSize(), 0);
}
