// The sample program (source/) run as a child process: it opens its window, keeps its settings
// in "save.dat", opens DirectInput (wine attaches no controllers), steers its arcade input with
// the arrow keys, logs the faked answer of a purchase, scrolls its list with the wheel (and keeps
// where the list stood in its settings) and ends through its window's close message. Its save
// folder is the one of the build's own wine prefix. One run does it all: runs side by side would
// share the save folder.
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
// A point inside the sample's scrolled list: its window is 180 x 240 at 60 from the top, 40 from
// the right edge.
constexpr int kListPointFromRight = 130;
constexpr int kListPointY = 180;
constexpr int kWheelNotches = 3;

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

// Turns the wheel towards the user over the client point, as the mouse would there.
void TurnWheelDownAt(HWND window, POINT point, int notches) {
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  for (int i = 0; i < notches; ++i) {
    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(point.x, point.y));
  }
}

}  // namespace

TEST(SampleProgram, KeepsItsSettingsSteersBuysWithTheBKeyScrollsWithTheWheelAndEndsThroughItsCloseMessage) {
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
  const std::string log = saveFolder + "log.txt";
  EXPECT_TRUE(FileComesToHold(log, "Gamepad provider DirectX initialized.", kStartTimeoutMs));
  PostMessageA(window, WM_KEYDOWN, VK_LEFT, 0);
  PostMessageA(window, WM_KEYUP, VK_LEFT, 0xC0000001);
  EXPECT_TRUE(FileComesToHold(log, "Arcade key 500006 pressed", kStartTimeoutMs));
  EXPECT_TRUE(FileComesToHold(log, "Arcade key 500006 released", kStartTimeoutMs));
  PostMessageA(window, WM_KEYDOWN, 'B', 0);
  PostMessageA(window, WM_KEYUP, 'B', 0xC0000001);
  EXPECT_TRUE(FileComesToHold(log,
                              "Purchase of mv_quarn_gem_bag ended: result 1, Faked order for testing: error",
                              kPurchaseAnswerTimeoutMs));
  RECT client = {};
  GetClientRect(window, &client);
  TurnWheelDownAt(window, POINT{client.right - kListPointFromRight, kListPointY}, kWheelNotches);
  Sleep(1500);  // the list glides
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
  EXPECT_GT(after.VarByName("listScroll")->GetVec2().y, 0.1f) << "the list started at the top and went down";
}
