// The main window of the Windows platform layer, made by InitVideo with the OpenGL renderer, fed
// with real window messages; what its window procedure posts is read back from the
// MessageManager as the application receives it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/MainLoop.h"
#include "app/PlatformState.h"
#include "app/VideoModeManager.h"
#include "core/MessageManager.h"
#include "graphics/RenderDevice.h"
#include "graphics/gpu/Gpu.h"
#include "program/windows/WindowsPlatformHost.h"
#include "runtime/SaveFolder.h"
#include "support/PostedMessages.h"
#include "support/TestApp.h"

// The program's own entry point, declared so the WinMain test can call it directly.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

namespace {

using Messages = std::vector<std::string>;

constexpr LPARAM kFirstPress = 1;                  // repeat count 1
constexpr LPARAM kRepeat = 1 | (LPARAM{1} << 30);  // the key was down before
constexpr LPARAM kAltHeld = LPARAM{1} << 29;       // the context code of system keys

class MainWindow : public ::testing::Test {
protected:
  // Members are built in declaration order, so host comes first and posted collects what the
  // TestApp from InitTestApp receives.
  MainWindow() : host(GetModuleHandleA(nullptr)), app(InitTestApp()), posted(app) {}

  void SetUp() override {
    gpu::UseRecordingBackend(false);
    SetCursorPos(0, 0);  // off the window, which is centred: the real pointer sends no moves
    host.RegisterWindowClass();
    GetVideoModeManager();
    ASSERT_TRUE(InitVideo(host));
    window = GetMainWindowHandle();
    ASSERT_NE(window, nullptr);
    // Messages from creating and showing the window are dispatched, and Take drops what they
    // posted, so each test starts with an empty list.
    host.DispatchPendingMessages();
    posted.Take();
  }

  void TearDown() override {
    ShutdownRenderDevice();
    // The close test has already destroyed the window through ShutdownProgram.
    if (host.HasMainWindow()) {
      host.DestroyMainWindow();
    }
  }

  // SendMessageA runs the window procedure at once on this thread, so its effects can be read
  // right after the call with no dispatch.
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(window, message, wParam, lParam);
  }
  // Counts only video-mode-changed requests in the app's OS message queue.
  size_t QueuedVideoChanges() {
    size_t count = 0;
    for (const OSMessage& request : app.GetOSMessages()) {
      count += request.type == OSMESSAGE_VIDEO_MODE_CHANGED ? 1 : 0;
    }
    return count;
  }

  WindowsPlatformHost host;
  TestApp& app;
  PostedMessages posted;
  HWND window = nullptr;
};

}  // namespace

TEST_F(MainWindow, InitVideoMakesTheWindowOfTheCurrentModeWithTheGlRenderer) {
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  EXPECT_STREQ(className, "AppClass");
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  EXPECT_EQ(title, GetAppName());
  EXPECT_TRUE(IsWindowVisible(window));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 768);
  // Every bit of the mask must be set; the other style bits may be anything.
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(window, GWL_STYLE)) & 0x80C80008u, 0x80C80008u);
  EXPECT_EQ(gpu::GetRendererType(), gpu::RendererType::OpenGL);
  EXPECT_EQ(QueuedVideoChanges(), 0u) << "the new window reported the mode's size";
  EXPECT_EQ(GetPlatformState().windowCreationCount, 1u);
}

TEST_F(MainWindow, KeysBecomeRawKeyAndCharacterMessages) {
  int rawKeys = 0;
  // The raw-key signal is expected twice for the press, repeat and release of A, so it is not
  // raised for every posted message.
  app.RawKeySignal().connect([&](VariantList*) { ++rawKeys; });
  Send(WM_KEYDOWN, 'A', kFirstPress);
  Send(WM_KEYDOWN, 'A', kRepeat);
  Send(WM_KEYUP, 'A', kFirstPress);
  // Three messages sent yield four strings, in the order the window procedure posted them.
  EXPECT_EQ(posted.Take(), (Messages{"23 65 1 0 0", "6 97 1 0 0", "6 97 1 0 0", "23 65 0 0 0"}));
  EXPECT_EQ(rawKeys, 2);

  Send(WM_KEYDOWN, VK_F1, kFirstPress);
  Send(WM_KEYDOWN, VK_ESCAPE, kFirstPress);
  Send(WM_KEYDOWN, VK_DELETE, kFirstPress);
  Send(WM_KEYDOWN, VK_LEFT, kFirstPress);
  // Four keys give seven strings: each of the first three keys gives two, the last key gives one.
  EXPECT_EQ(posted.Take(), (Messages{"23 500019 1 0 0", "6 500019 1 0 0", "23 500000 1 0 0", "6 500000 1 0 0",
                                     "23 46 1 0 0", "6 46 1 0 0", "23 500006 1 0 0"}));

  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  Send(WM_KEYDOWN, VK_TAB, kRepeat);
  Send(WM_KEYUP, VK_TAB, kFirstPress);
  Send(WM_KEYDOWN, VK_RETURN, kFirstPress);
  // Tab and Return each get one extra string ahead of their own, and the two extras differ.
  EXPECT_EQ(posted.Take(), (Messages{"56 0 0 0 0", "23 9 1 0 0", "6 9 1 0 0", "6 9 1 0 0", "23 9 0 0 0",
                                     "55 0 0 0 0", "23 13 1 0 0", "6 13 1 0 0"}));
}

TEST_F(MainWindow, AnInactiveWindowTakesNoKeyPressesButItsReleases) {
  // Sets the inactive state in the platform state directly; only the release then comes through.
  GetPlatformState().active = false;
  Send(WM_KEYDOWN, 'B', kFirstPress);
  Send(WM_KEYUP, 'B', kFirstPress);
  EXPECT_EQ(posted.Take(), (Messages{"23 66 0 0 0"}));
}

TEST_F(MainWindow, MouseButtonsAndMovesBecomeFingerMessages) {
  int inputs = 0;
  app.InputSignal().connect([&](VariantList*) { ++inputs; });
  // The press at (10, 20) and the move to (13, 24) make a travel of (3, 4), read after one app
  // step has processed the input.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(13, 24));
  app.Step(1);
  EXPECT_EQ(app.GetTouchInputTrackInfo(0)->GetTravel(), Vec2(3, 4));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(13, 24));
  Send(WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 6));
  Send(WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
  // The right double click comes out in the same form as the left press, differing in the fourth
  // field; six strings, and the input signal fires six times.
  EXPECT_EQ(posted.Take(),
            (Messages{"0 10 20 0 0", "2 13 24 0 0", "3 13 24 0 0", "1 13 24 0 0", "0 5 6 1 0", "1 5 6 1 0"}));
  EXPECT_EQ(inputs, 6);
}

TEST_F(MainWindow, TheWheelIsReportedWhereTheCursorIs) {
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  // The wheel message below carries lParam 0, so the reported 30 40 can only come from this cursor
  // position in client coordinates.
  ASSERT_TRUE(SetCursorPos(origin.x + 30, origin.y + 40));
  host.DispatchPendingMessages();  // the move that the cursor's jump causes
  posted.Take();
  // -120 is cast to WORD to fit wParam's high word and comes out as -120 again.
  PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  host.DispatchPendingMessages();
  EXPECT_EQ(posted.Take(), (Messages{"48 30 40 -120 0"}));
}

TEST_F(MainWindow, SizingKeepsTheModesAspectAndANewSizeChangesTheMode) {
  RECT windowRect;
  RECT client;
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &client);
  const LONG frameWidth = (windowRect.right - windowRect.left) - client.right;
  const LONG frameHeight = (windowRect.bottom - windowRect.top) - client.bottom;
  // A drag of the right edge to an 800-pixel client with a 10-pixel window height; keeping the 4:3
  // aspect of 1024 x 768 makes the client 800 x 600.
  RECT dragged = {100, 50, 100 + 800 + frameWidth, 50 + 10};
  // A WM_SIZING handler returns TRUE when it has changed the rectangle.
  EXPECT_EQ(Send(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&dragged)), 1);
  EXPECT_EQ(dragged.bottom - dragged.top - frameHeight, 600);

  // 1000 x 700 matches no listed mode, so the manager ends on FullscreenMode and queues one video
  // change.
  Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 700));
  app.Step(1);
  EXPECT_EQ(GetVideoModeManager()->GetCurrentMode()->GetName(), "FullscreenMode") << "no mode of that size";
  EXPECT_EQ(QueuedVideoChanges(), 1u);
  const VideoSize current = GetVideoModeManager()->GetCurrentSize();
  Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(current.width, current.height));
  EXPECT_EQ(QueuedVideoChanges(), 0u) << "the window has that size already";
}

TEST_F(MainWindow, AltCombinationsNeverReachTheWindowButAltF4Closes) {
  // Posted, then dispatched by the host, the path real system keys take, rather than sent straight
  // to the window procedure.
  PostMessageA(window, WM_SYSKEYDOWN, 'X', kFirstPress | kAltHeld);
  PostMessageA(window, WM_SYSKEYDOWN, VK_SPACE, kFirstPress | kAltHeld);
  host.DispatchPendingMessages();
  const Messages reached = posted.Take();
  EXPECT_TRUE(reached.empty()) << reached.front();
  EXPECT_FALSE(GetPlatformState().quitRequested);

  PostMessageA(window, WM_SYSKEYDOWN, VK_F4, kFirstPress | kAltHeld);
  host.DispatchPendingMessages();
  EXPECT_TRUE(GetPlatformState().quitRequested);
}

TEST_F(MainWindow, CloseEndsTheLoopAndShutdownDestroysTheWindow) {
  int updates = 0;
  app.UpdateSignal().connect([&](VariantList*) { ++updates; });
  // Two passes run while the loop goes on, and the WM_CLOSE between them makes the third pass
  // return false; that pass runs no update, hence 2.
  EXPECT_TRUE(RunFramePass(host));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(RunFramePass(host));
  EXPECT_TRUE(IsWindow(window)) << "closing only asks the loop to end";
  EXPECT_FALSE(RunFramePass(host));
  EXPECT_EQ(updates, 2);

  ShutdownProgram(host);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(host.HasMainWindow());
  EXPECT_FALSE(IsAppAlive());
  EXPECT_FALSE(gpu::IsInitialized());
}

namespace {

// Quits through the application's request queue after three frames.
void QuitAfterThreeFrames() {
  // Static, so the count carries across calls; the quit is queued on the third frame only.
  static int frames = 0;
  if (++frames == 3) {
    OSMessage quit;
    quit.type = OSMESSAGE_QUIT;
    GetApp()->QueueOSMessage(quit);
  }
}

}  // namespace

TEST(WinMain, RunsTheHooksInOrderAndEndsThroughTheWindowsCloseMessage) {
  gpu::UseRecordingBackend(false);
  // GetApp is cast to the test's app type to reach its hooks.
  TestApp& app = static_cast<TestApp&>(*GetApp());
  app.SetFrameHook(&QuitAfterThreeFrames);
  std::vector<std::string> words;
  HWND window = nullptr;
  // Copies the words and the window handle while WinMain still runs, since GetMainWindowHandle is
  // null after it returns.
  app.SetMessageHook([&](const Message&) {
    words = GetApp()->CopyCommandLineWords();
    window = GetMainWindowHandle();
  });
  // A mutable array because WinMain takes LPSTR; it is expected to split into "-one" and "two" at
  // the space.
  char commandLine[] = "-one two";
  EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOW), 0);

  EXPECT_EQ(words, (std::vector<std::string>{"-one", "two"}));
  // Three update and render pairs, matching the quit queued on the third frame, then entering the
  // background and shutting down.
  const std::vector<std::string> expected = {"OnStartup",   "BeforeVideoInit", "Init",        "UpdateFrame",
                                             "RenderFrame", "UpdateFrame",     "RenderFrame", "UpdateFrame",
                                             "RenderFrame", "EnterBackground", "Shutdown"};
  EXPECT_EQ(AppHookCalls(), expected);
  EXPECT_NE(window, nullptr);
  EXPECT_FALSE(IsWindow(window)) << "shutdown destroyed the window";
  EXPECT_EQ(GetMainWindowHandle(), nullptr);
  EXPECT_FALSE(IsAppAlive());
}
