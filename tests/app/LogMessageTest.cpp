/*
 * Tests LogMessage, which sends each line to the console capture and, while the app exists,
 * appends it with a CRLF ending to log.txt in the save folder. It also tests AppendTextToFile. The
 * log tests delete the file first, so they read back only their own lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/LogMessage.h"
#include "app/SaveFolder.h"
#include "core/FileBytes.h"
#include "support/LogCapture.h"

namespace {

std::string LogFileText() {
  std::vector<uint8_t> bytes;
  ReadFileBytes(GetSaveFolderPath() + "log.txt", bytes);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(LogMessage, WritesTheConsoleAndLogFileWhileTheAppIsAlive) {
  DeleteFileInSaveFolder("log.txt", true);
  LogCapture log;
  LogMessage("first %d", 1);
  LogMessage("%s", "");
  LogMessage("third");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first 1", "", "third"}));
  EXPECT_EQ(LogFileText(), "first 1\r\n\r\nthird\r\n");
}

// With no app created, nothing reaches log.txt, which stays missing or empty.
TEST(LogMessage, BeforeTheAppExistsOnlyTheDebuggerHearsIt) {
  DeleteFileInSaveFolder("log.txt", true);
  LogMessage("nobody listens");
  EXPECT_EQ(GetAppIfCreated(), nullptr);
  EXPECT_EQ(LogFileText(), "");
}

TEST(LogMessage, OverlongLinesAreCut) {
  LogCapture log;
  LogMessage("%s", std::string(20000, 'y').c_str());
  ASSERT_EQ(log.Lines().size(), 1u);
  // Of the 20000 characters, 10239 come back.
  EXPECT_EQ(log.Lines()[0], std::string(10239, 'y'));
}

TEST(LogMessage, AppendTextToFileCreatesThenAppends) {
  const std::string path = GetSaveFolderPath() + "append.txt";
  DeleteFileInSaveFolder("append.txt", true);
  // Empty text does not create the file, so the read that follows cannot open it.
  AppendTextToFile("", path);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadFileBytes(path, bytes), FileReadResult::kCannotOpen);  // empty text: not even made
  AppendTextToFile("ab", path);
  AppendTextToFile("cd", path);
  ASSERT_EQ(ReadFileBytes(path, bytes), FileReadResult::kRead);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcd");
  // The folder does not exist, so this append has nowhere to go and nothing is checked.
  AppendTextToFile("lost", GetSaveFolderPath() + "no_such_folder/x.txt");  // ignored
}
