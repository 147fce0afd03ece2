#include <gtest/gtest.h>

#include "core/EmoticonTable.h"

TEST(EmoticonTable, ReplacesEnabledAndRemovesDisabled) {
  EmoticonTable table;
  table.Parse("smile|1|1&frown|2|0");
  EXPECT_TRUE(table.IsEnabled("smile"));
  EXPECT_FALSE(table.IsEnabled("frown"));
  EXPECT_FALSE(table.IsEnabled("absent"));
  EXPECT_EQ(table.ReplaceInText("smile frown smile", true), "1 frown 1");
  EXPECT_EQ(table.ReplaceInText("smile frown", false), "1 2");
  EXPECT_EQ(table.RemoveDisabled("a frown, frown b smile"), "a ,  b smile");
}

TEST(EmoticonTable, ParseKeepsFirstCodeAndLastFlagAndSkipsOddEntries) {
  EmoticonTable table;
  table.Parse("x|first|0&x|second|1&bad|only&also|too|many|fields&y|Y|7abc");
  EXPECT_TRUE(table.IsEnabled("x"));
  EXPECT_EQ(table.ReplaceInText("x y bad also", true), "first Y bad also");
  table.Parse("");
  EXPECT_EQ(table.ReplaceInText("x", false), "x");
}

TEST(EmoticonTable, AlternativesShareACodeButNotAFlag) {
  EmoticonTable table;
  table.Parse(":),:-)|`1|1&:-)|unused|1");
  // ":)" has no flag of its own, ":-)" has one (from its own entry).
  EXPECT_EQ(table.ReplaceInText(":) :-)", true), ":) `1");
  EXPECT_EQ(table.ReplaceInText(":) :-)", false), "`1 `1");
  EXPECT_EQ(table.RemoveDisabled(":) :-)"), " :-)");
}

TEST(EmoticonTable, CodesThatHoldTheirOwnAlternativeAndEmptyPiecesEnd) {
  EmoticonTable table;
  table.Parse("ab|xab|1");
  EXPECT_EQ(table.ReplaceInText("ab-ab", false), "xab-xab");
  table.Parse(",|never|1&a,,b|Z|0");
  EXPECT_EQ(table.ReplaceInText("a-b", false), "Z-Z");
  EXPECT_EQ(table.RemoveDisabled("a-b"), "-");
  // An empty code removes; the search moves on by one character, as it always has.
  table.Parse("aa||1");
  EXPECT_EQ(table.ReplaceInText("aaaa", false), "aa");
}
