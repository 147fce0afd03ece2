/*
 * Tests ReportError and LogWithSource through a LogCapture. Each call writes one line with its own
 * prefix and raises the app's error flag. Text passed in as an argument is printed as data, never
 * as a format, and a long report is cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/BaseApp.h"
#include "app/ErrorReport.h"
#include "app/GameServices.h"
#include "support/LogCapture.h"

TEST(ErrorReport, ReportErrorLogsAndRaisesTheErrorFlag) {
  LogCapture log;
  EXPECT_FALSE(GetApp()->GetErrorFlag());
  ReportError("x %d", 5);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "ERROR: x 5");
  EXPECT_TRUE(GetApp()->GetErrorFlag());
}

TEST(ErrorReport, LogWithSourceNamesLevelLocationAndLine) {
  LogCapture log;
  LogWithSource("WARNING", "InitVideo", 1183, "%s", "text");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "(WARNING) InitVideo:1183: text");
  EXPECT_TRUE(GetApp()->GetErrorFlag());
}

TEST(ErrorReport, OutsideTextIsNeverAFormatAndLongReportsAreCut) {
  LogCapture log;
  ReportError("%s", "100% %s %n %d");
  LogWithSource("ERROR", "%s", 1, "%s", "%n");
  ReportError("%s", std::string(5000, 'x').c_str());
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0], "ERROR: 100% %s %n %d");
  EXPECT_EQ(log.Lines()[1], "(ERROR) %s:1: %n");
  // Of the 5000 characters only 4095 come back, after the "ERROR: " prefix.
  EXPECT_EQ(log.Lines()[2], "ERROR: " + std::string(4095, 'x'));
}
