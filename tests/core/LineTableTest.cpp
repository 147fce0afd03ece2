/*
 * Checks LineTable, which splits text at newlines, drops carriage returns, and reads separated
 * fields either by line index or by a key in field 0. A line or field index out of range gives an
 * empty string.
 */
#include <gtest/gtest.h>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/LineTable.h"
#include "support/LogCapture.h"

TEST(LineTable, SplitsLinesAndDropsCarriageReturns) {
  // There are four lines: the blank one between the two \r\n pairs counts, and the last line
  // without a newline is kept.
  LineTable table("a|1\r\nb|2\r\n\r\nlast");
  ASSERT_EQ(table.GetLineCount(), 4u);
  EXPECT_EQ(table.GetLine(0), "a|1");
  EXPECT_EQ(table.GetLine(2), "");
  EXPECT_EQ(table.GetLine(3), "last");
  EXPECT_EQ(table.GetLine(-1), "");
  EXPECT_EQ(table.GetLine(4), "");
  table.Clear();
  EXPECT_EQ(table.GetLineCount(), 0u);
}

TEST(LineTable, FieldsByLineAndByKey) {
  LineTable table("\nname|Bob|7\nage|41\n");
  EXPECT_EQ(table.GetLineField(1, 1, '|'), "Bob");
  EXPECT_EQ(table.GetLineField(1, 5, '|'), "");
  EXPECT_EQ(table.GetLineField(9, 0, '|'), "");
  // The key is matched against field 0 of each line, and field 1 of the line that matches is
  // returned.
  EXPECT_EQ(table.GetFieldByKey("age", 1, "|"), "41");
  EXPECT_EQ(table.GetFieldByKey("age", 2, "|"), "");
  EXPECT_EQ(table.GetFieldByKey("none", 1, "|"), "");
  EXPECT_EQ(table.SplitLine(1, "|"), (std::vector<std::string>{"name", "Bob", "7"}));
  EXPECT_TRUE(table.SplitLine(-2, "|").empty());

  // The separator sits beyond kMaxFieldLine characters into the line, so field 1 is not found and
  // comes back empty.
  table.SetText(std::string(LineTable::kMaxFieldLine, 'x') + "|y");
  EXPECT_EQ(table.GetLineField(0, 1, '|'), "");
}

TEST(LineTable, KeyLookupWithoutLinesReports) {
  LogCapture log;
  LineTable table;
  EXPECT_EQ(table.GetFieldByKey("k", 1, "|"), "");
  EXPECT_TRUE(log.Contains("ERROR: Load a file first"));
  // Besides logging, a key lookup on a table with no lines sets the application's error flag.
  EXPECT_TRUE(GetApp()->GetErrorFlag());
}
