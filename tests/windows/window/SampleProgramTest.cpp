// The sample program (source/) run as a child process: it opens its window, keeps its settings
// in "save.dat", clicks its buttons with a sound, logs the faked answer of a purchase and ends
// through its window's close message. Its save folder is the one of the build's own wine prefix.
// One run does it all: runs side by side would share the save folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/VariantDB.h"
#include "platform/FileSystem.h"

namespace {

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kExitTimeoutMs = 30000;
// The faked answer of a purchase comes three seconds after it starts.
constexpr DWORD kPurchaseAnswerTimeoutMs = 15000;
constexpr DWORD kClickTimeoutMs = 10000;
// The first of the sample's buttons: its box's top-left corner and size in client pixels.
constexpr int kButtonLeft = 16;
constexpr int kButtonTop = 180;
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 44;

struct WindowSearch {
  DWORD processId;
  HWND window;
};

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (processId == search->processId && std::string(className) == "AppClass" && IsWindowVisible(window)) {
    search->window = window;
    return FALSE;
  }
  return TRUE;
}

// The program's main window once it is shown; null when the program ends or takes too long.
HWND WaitForProgramWindow(const PROCESS_INFORMATION& program) {
  for (DWORD waited = 0; waited < kStartTimeoutMs; waited += 100) {
    WindowSearch search = {program.dwProcessId, nullptr};
    EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    if (search.window != nullptr || WaitForSingleObject(program.hProcess, 100) == WAIT_OBJECT_0) {
      return search.window;
    }
  }
  return nullptr;
}

// Whether the file comes to hold the text within the time.
bool FileComesToHold(const std::string& path, const std::string& text, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.find(text) != std::string::npos) {
      return true;
    }
    Sleep(100);
  }
  return false;
}

// A left click at the client position, as the mouse gives it.
void Click(HWND window, int x, int y) {
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace

TEST(SampleProgram, KeepsItsSettingsClicksItsButtonsBuysWithTheBKeyAndEndsThroughItsCloseMessage) {
  const std::string saveFolder = GetPerUserDataFolder("Blockvale");
  CreateDirectoryA(saveFolder.c_str(), nullptr);
  VariantDB before;
  before.VarByName("fullscreen")->Set(uint32_t(0));
  before.VarByName("sampleTestMarker")->Set(uint32_t(7));
  ASSERT_TRUE(before.Save(saveFolder + "save.dat", false));

  std::string commandLine = "\"" BLOCKVALE_PROGRAM "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program = {};
  ASSERT_TRUE(CreateProcessA(BLOCKVALE_PROGRAM, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &program));
  const HWND window = WaitForProgramWindow(program);
  ASSERT_NE(window, nullptr);
  Sleep(500);  // a few frames

  // A click on the first button runs its handler.
  Click(window, kButtonLeft + kButtonWidth / 2, kButtonTop + kButtonHeight / 2);
  EXPECT_TRUE(FileComesToHold(saveFolder + "log.txt", "Button \"Click (P)\" selected", kClickTimeoutMs));

  PostMessageA(window, WM_KEYDOWN, 'B', 0);
  PostMessageA(window, WM_KEYUP, 'B', 0xC0000001);
  EXPECT_TRUE(FileComesToHold(saveFolder + "log.txt",
                              "Purchase of mv_quarn_gem_bag ended: result 1, Faked order for testing: error",
                              kPurchaseAnswerTimeoutMs));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(program.hProcess, kExitTimeoutMs), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(program.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(program.hThread);
  CloseHandle(program.hProcess);

  VariantDB after;
  ASSERT_TRUE(after.LoadFile(saveFolder + "save.dat", nullptr));
  EXPECT_EQ(after.VarByName("sampleTestMarker")->GetUInt32(), 7u) << "loaded at start, saved at exit";
  EXPECT_EQ(after.VarByName("isBorderlessWindowMode")->GetKind(), VARIANT_UINT32) << "a bound setting";
  EXPECT_EQ(after.VarByName("useSpacebarForPunch")->GetKind(), VARIANT_UINT32);
}
