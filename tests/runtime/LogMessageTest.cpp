/*
 * Checks where LogMessage output goes. While an app exists, each line reaches the captured console
 * and is appended with CRLF to log.txt in the save folder; before that, no log file is written.
 * Lines longer than 10239 characters are cut to that length. AppendTextToFile makes the file on
 * its first non-empty text and appends after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "file/FileFunctions.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"
#include "support/LogCapture.h"

namespace {

// The file's text; empty when it cannot be read.
std::string FileText(const std::string& path) {
  std::unique_ptr<uint8_t[]> bytes;
  int32_t size = 0;
  // A file that cannot be read gives an empty string, so a log that was never written compares
  // equal to "".
  if (ReadWholeFile(path, bytes, size) != FileReadResult::kRead) {
    return std::string();
  }
  return std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(size));
}

std::string LogFileText() { return FileText(GetSaveFolderPath() + "log.txt"); }

}  // namespace

TEST(LogMessage, WritesTheConsoleAndLogFileWhileTheAppIsAlive) {
  // The old log is deleted first, so the file holds exactly the three lines written here.
  DeleteFileInSaveFolder("log.txt", true);
  LogCapture log;
  LogMessage("first %d", 1);
  // An empty message still makes a line of its own, which is why the file holds two CRLFs in a
  // row.
  LogMessage("%s", "");
  LogMessage("third");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first 1", "", "third"}));
  EXPECT_EQ(LogFileText(), "first 1\r\n\r\nthird\r\n");
}

TEST(LogMessage, BeforeTheAppExistsOnlyTheDebuggerHearsIt) {
  DeleteFileInSaveFolder("log.txt", true);
  // No app has been created yet, so nothing reaches the capture or the log file.
  LogMessage("nobody listens");
  EXPECT_EQ(GetAppIfCreated(), nullptr);
  EXPECT_EQ(LogFileText(), "");
}

TEST(LogMessage, OverlongLinesAreCut) {
  LogCapture log;
  LogMessage("%s", std::string(20000, 'y').c_str());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], std::string(10239, 'y'));
}

TEST(LogMessage, AppendTextToFileCreatesThenAppends) {
  const std::string path = GetSaveFolderPath() + "append.txt";
  DeleteFileInSaveFolder("append.txt", true);
  AppendTextToFile("", path);
  EXPECT_FALSE(FileExists(path));  // empty text: not even made
  AppendTextToFile("ab", path);
  AppendTextToFile("cd", path);
  EXPECT_EQ(FileText(path), "abcd");
  // The folder is missing, so the text is dropped. The call only has to return.
  AppendTextToFile("lost", GetSaveFolderPath() + "no_such_folder/x.txt");  // ignored
}
