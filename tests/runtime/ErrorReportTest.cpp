/*
 * Tests ReportError and LogWithSource: their log line formats, raising the application's error
 * flag, printing outside text literally, cutting long reports, and sending reports to the
 * installed sinks when no application exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"
#include "support/LogCapture.h"

TEST(ErrorReport, ReportErrorLogsAndRaisesTheErrorFlag) {
  LogCapture log;
  EXPECT_FALSE(GetApp()->GetErrorFlag());
  // Adds the "ERROR: " prefix to the formatted text and raises the flag.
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
  // The flag is raised for a WARNING too.
  EXPECT_TRUE(GetApp()->GetErrorFlag());
}

TEST(ErrorReport, OutsideTextIsNeverAFormatAndLongReportsAreCut) {
  LogCapture log;
  // Text passed through "%s" is printed as it stands, so the '%' signs inside it are not read as
  // format codes.
  ReportError("%s", "100% %s %n %d");
  LogWithSource("ERROR", "%s", 1, "%s", "%n");
  ReportError("%s", std::string(5000, 'x').c_str());
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0], "ERROR: 100% %s %n %d");
  EXPECT_EQ(log.Lines()[1], "(ERROR) %s:1: %n");
  // A 5000-character report keeps 4095 characters after the prefix.
  EXPECT_EQ(log.Lines()[2], "ERROR: " + std::string(4095, 'x'));
}

TEST(ErrorReport, WithoutAnApplicationReportsGoToTheInstalledSinks) {
  // Static locals can be reached by lambdas without captures, which these sinks must be.
  static std::vector<std::string> lines;
  static int raised = 0;
  SetLogSink([](const char* line) { lines.emplace_back(line); });
  SetErrorSink([] { ++raised; });
  ReportError("x %d", 5);
  LogWithSource("WARNING", "InitVideo", 1183, "%s", "text");
  SetErrorSink(nullptr);
  SetLogSink(nullptr);
  // With both sinks cleared, this report reaches neither, so lines keeps only two entries.
  ReportError("unheard");
  EXPECT_EQ(lines, (std::vector<std::string>{"ERROR: x 5", "(WARNING) InitVideo:1183: text"}));
  EXPECT_EQ(raised, 2);
  // No application exists here, which is why the reports went to the sinks.
  EXPECT_EQ(GetAppIfCreated(), nullptr);
}
