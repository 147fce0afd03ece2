#include <gtest/gtest.h>

#include "core/EmoticonTable.h"
#include "support/LogCapture.h"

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

TEST(EmoticonTable, TheSearchGoesOnInsideEachReplacement) {
  struct Case {
    const char* table;
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"xy|ax|1", "xyy", "aax"},      // the code's end and the text after it make "xy" again
      {"abc|xab|1", "abcc", "xxab"},  // twice over
      {"a|b|1&b|c|1", "ab", "cc"},    // a later name replaces what an earlier one put in
      {"aa||1", "aaaa", "aa"},        // an empty code: the search moves on by one character
  };
  for (const Case& c : cases) {
    EmoticonTable table;
    table.Parse(c.table);
    EXPECT_EQ(table.ReplaceInText(c.text, false), c.result) << c.table << " on " << c.text;
  }
}

TEST(EmoticonTable, CodesThatHoldTheirOwnAlternativeAreRefusedAndEmptyPiecesSkipped) {
  EmoticonTable table;
  {
    LogCapture log;
    table.Parse("ab|xab|1&a,b|bc|1&ok|fine|1");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("Emoticon ab refused"));
    EXPECT_TRUE(log.Contains("Emoticon a,b refused"));
  }
  EXPECT_FALSE(table.IsEnabled("ab"));
  EXPECT_EQ(table.ReplaceInText("ab-ok", false), "ab-fine");
  // Such a code made every replacement add another occurrence: a short text grew without end.
  table.Parse(")|:)|1");
  EXPECT_EQ(table.ReplaceInText(std::string(10, ')'), false), std::string(10, ')'));

  table.Parse(",|never|1&a,,b|Z|0");
  EXPECT_EQ(table.ReplaceInText("a-b", false), "Z-Z");
  EXPECT_EQ(table.RemoveDisabled("a-b"), "-");
}
