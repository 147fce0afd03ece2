#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

#include "platform/Clipboard.h"
#include "platform/ShellOpen.h"
#include "platform/SystemInfo.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"
#include "support/LogCapture.h"

namespace {

// Puts the bytes on the clipboard as text, as another program would; the framework itself never
// writes it. Unless asked otherwise the block ends with a terminating zero.
bool PutOnClipboard(const std::string& text, bool terminated = true) {
  // A clipboard opened without a window cannot take data, so a message-only window owns it.
  HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (owner == nullptr || !OpenClipboard(owner)) {
    return false;
  }
  EmptyClipboard();
  const size_t size = text.size() + (terminated ? 1 : 0);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), text.c_str(), size);
  GlobalUnlock(block);
  const bool placed = SetClipboardData(CF_TEXT, block) != nullptr;
  CloseClipboard();
  DestroyWindow(owner);
  return placed;
}

}  // namespace

// One test holds every clipboard case: the clipboard is shared by all test programs under the
// same wine server, and cases run in parallel would overwrite each other's text.
TEST(PlatformServices, ClipboardTextIsReadAsPlaced) {
  ASSERT_TRUE(PutOnClipboard("copied \xE9 text"));
  EXPECT_EQ(ReadClipboardText(), "copied \xE9 text");
  ASSERT_TRUE(PutOnClipboard(""));
  EXPECT_EQ(ReadClipboardText(), "");

  // A block without a terminating zero ends with the block. Windows hands it back as it was
  // placed; wine's clipboard zeroes its last byte.
  const std::string unterminated = "no zero here";
  ASSERT_TRUE(PutOnClipboard(unterminated, false));
  const std::string read = ReadClipboardText();
  EXPECT_LE(read.size(), unterminated.size());
  EXPECT_EQ(unterminated.compare(0, read.size(), read), 0) << read;
  EXPECT_GE(read.size(), unterminated.size() - 1);
}

TEST(PlatformServices, SaveFolderIsTheAppsFolderInLocalAppData) {
  const std::string folder = GetSaveFolderPath();
  const std::string ending = "\\" + GetAppName() + "\\";
  ASSERT_GT(folder.size(), ending.size());
  EXPECT_EQ(folder.substr(folder.size() - ending.size()), ending);
  EXPECT_NE(folder.find("\\AppData\\Local\\"), std::string::npos) << folder;
  EXPECT_NE(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(PlatformServices, LocaleCodeIsTheSystemsLanguageAndCountry) {
  char language[12] = {};
  char country[12] = {};
  GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, language, sizeof language);
  GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO3166CTRYNAME, country, sizeof country);
  EXPECT_EQ(GetSystemLocaleCode(), MakeLocaleCode(language, country));
  EXPECT_EQ(GetSystemLocaleCode().size(), 5u);
}

TEST(PlatformServices, DriveSerialIsTheFirstVolumesNumber) {
  DWORD serial = 0;
  ASSERT_TRUE(GetVolumeInformationA("C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(GetDriveSerialString(), std::to_string(serial));
}

TEST(PlatformServices, ShellOpenOfAMissingFileIsSilent) {
  // A message box here would stop the test; a missing file must show none.
  ShellOpen("C:\\no_such_folder\\no_such_file.txt");
  SUCCEED();
}

TEST(PlatformServices, DeletingAReadOnlyFileSaysSo) {
  LogCapture log;
  const std::string path = GetSaveFolderPath() + "locked.txt";
  AppendTextToFile("x", path);
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  DeleteFileInSaveFolder("locked.txt", true);
  EXPECT_TRUE(log.Contains("locked.txt is read only"));
  EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}
