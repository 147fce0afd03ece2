/*
 * Tests the frame loop and the whole program on a fake platform host that records its calls as
 * strings. The FrameLoop fixture starts the app and renderer through InitVideo, then clears every
 * record, so each test sees only what RunFramePass, DrainOSMessages or HandleVideoChange does
 * next: which app hooks ran, which host calls were made and how many GPU frames were submitted.
 * The Program fixture runs RunProgram from start to shutdown and closes the window on a chosen
 * pass of the message pump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/MainLoop.h"
#include "app/PlatformState.h"
#include "app/VideoModeManager.h"
#include "app/WindowEvents.h"
#include "core/MessageManager.h"
#include "graphics/DrawingState.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/Surface.h"
#include "graphics/gpu/Gpu.h"
#include "graphics/gpu/RecordingBackend.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"
#include "support/FakeDesktopMetrics.h"
#include "support/FakePlatformHost.h"
#include "support/FixtureFile.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "support/TestClock.h"
#include "support/TextureFixture.h"

namespace {

using Calls = std::vector<std::string>;

// A running program: the application initialised, its window made and the renderer started
// through InitVideo, as the frame loop finds them.
class FrameLoop : public ::testing::Test {
protected:
  FrameLoop() : app(InitTestApp()) {}

  void SetUp() override {
    GetVideoModeManager();
    app.GetOSMessages().clear();  // the requests of the first mode, answered by the new window
    ASSERT_TRUE(InitVideo(host));
    app.Step(1);  // delivers what the video set-up queued
    // Clearing the records and taking a frame count last means each test starts from zero host
    // calls, hook calls and frames.
    host.ClearCalls();
    AppHookCalls().clear();
    CountFrames();
  }

  // Queues an OS message of the given kind; x carries a value such as the frame-rate limit.
  void Request(int32_t kind, float x = 0) {
    OSMessage request;
    request.type = kind;
    request.x = x;
    app.QueueOSMessage(request);
  }
  // The frames the loop submitted since the last count.
  uint32_t CountFrames() {
    const uint32_t frame = gpu::Frame();
    // Subtracts one more than the last reading; for example, readings of 5 and then 7 count 1
    // frame.
    const uint32_t submitted = frame - m_lastFrame - 1;
    m_lastFrame = frame;
    return submitted;
  }
  // Hook calls other than the per-frame update and render.
  static Calls LifecycleHooks() {
    Calls hooks;
    for (const std::string& call : AppHookCalls()) {
      if (call != "UpdateFrame" && call != "RenderFrame") {
        hooks.push_back(call);
      }
    }
    return hooks;
  }
  static size_t CountHook(const std::string& hook) {
    return static_cast<size_t>(std::count(AppHookCalls().begin(), AppHookCalls().end(), hook));
  }

  FakeDesktopMetrics desktop;
  FakePlatformHost host;
  TestApp& app;
  PlatformState& state = GetPlatformState();

private:
  uint32_t m_lastFrame = 0;
};

}  // namespace

TEST_F(FrameLoop, APassUpdatesDrawsAndSubmitsAFrame) {
  // One pass runs update, then render, submits one frame and makes no host call.
  EXPECT_TRUE(RunFramePass(host));
  EXPECT_EQ(AppHookCalls(), (Calls{"UpdateFrame", "RenderFrame"}));
  EXPECT_EQ(CountFrames(), 1u);
  EXPECT_TRUE(host.Calls().empty());
}

TEST_F(FrameLoop, AMinimisedWindowIsUpdatedButNotDrawn) {
  state.minimised = true;
  EXPECT_TRUE(RunFramePass(host));
  EXPECT_EQ(AppHookCalls(), (Calls{"UpdateFrame"}));
  EXPECT_EQ(CountFrames(), 0u);
}

TEST_F(FrameLoop, AnInactiveWindowSleepsInsteadOfUpdating) {
  // An inactive window calls neither hook and asks the host to sleep 50 ms.
  state.active = false;
  EXPECT_TRUE(RunFramePass(host));
  EXPECT_TRUE(AppHookCalls().empty());
  EXPECT_EQ(host.Calls(), (Calls{"Sleep 50"}));
  EXPECT_EQ(CountFrames(), 0u);
}

TEST_F(FrameLoop, TheFirstPassThatDrawsSaysSoOnceAfterItTookTheWindowMessages) {
  // The pump hook notes whether the first-frame line was already logged when the pump ran. A
  // minimised pass and an inactive pass do not log it, the first drawing pass logs it once after
  // pumping, and later passes do not log it again.
  LogCapture log;
  const auto timesLogged = [&log] {
    return std::count(log.Lines().begin(), log.Lines().end(), std::string(kFirstFrameLogLine));
  };
  bool loggedBeforeTheMessages = false;
  host.SetMessagePump([&] { loggedBeforeTheMessages = loggedBeforeTheMessages || timesLogged() != 0; });
  state.minimised = true;
  RunFramePass(host);
  state.minimised = false;
  state.active = false;
  RunFramePass(host);
  EXPECT_EQ(timesLogged(), 0) << "no frame drawn yet";

  state.active = true;
  RunFramePass(host);
  EXPECT_EQ(timesLogged(), 1);
  EXPECT_FALSE(loggedBeforeTheMessages);
  RunFramePass(host);
  EXPECT_EQ(timesLogged(), 1);
}

// Each pass with Alt-Enter held toggles, so two passes give two toggles; once toggling is
// disallowed, a further pass adds none.
TEST_F(FrameLoop, AltEnterTogglesFullscreenOnEveryPassItIsHeld) {
  host.SetAltEnterHeld(true);
  LogCapture log;
  RunFramePass(host);
  RunFramePass(host);
  EXPECT_EQ(CountHook("ToggleFullscreen"), 2u);
  EXPECT_TRUE(log.Contains("Toggle fullscreen"));

  SetAltEnterToggleAllowed(false);
  RunFramePass(host);
  EXPECT_EQ(CountHook("ToggleFullscreen"), 2u);
}

TEST_F(FrameLoop, AQuitRequestEndsTheLoopBeforeTheNextUpdate) {
  // With quitRequested set, the pass returns false and calls no hook.
  state.quitRequested = true;
  EXPECT_FALSE(RunFramePass(host));
  EXPECT_TRUE(AppHookCalls().empty());
}

// One drain handles every queued request: the keyboard goes off, the limit 30.9 becomes 30, two
// close messages are posted, one frame is submitted, and the connection signal fires only when the
// app steps its own queue.
TEST_F(FrameLoop, EachRequestKindHasItsOwnEffect) {
  SetKeyboardActive(true);
  int connectionReady = 0;
  // The connection signal is checked to carry Vec2(1, 0) at index 1 of its list.
  app.ConnectionReadySignal().connect([&](VariantList* list) {
    ++connectionReady;
    EXPECT_EQ((*list)[1].GetVec2(), Vec2(1, 0));
  });
  const int32_t kinds[] = {OSMESSAGE_KEYBOARD_OFF, OSMESSAGE_CONNECTION_REQUEST, 1, 41, 999,
                           OSMESSAGE_QUIT,         OSMESSAGE_FINISH_APP};
  for (int32_t kind : kinds) {
    Request(kind);
  }
  Request(OSMESSAGE_FRAME_RATE_LIMIT, 30.9f);
  EXPECT_TRUE(DrainOSMessages(host));
  EXPECT_TRUE(app.GetOSMessages().empty());
  EXPECT_FALSE(IsKeyboardActive());
  EXPECT_EQ(state.frameRateLimiter.GetLimit(), 30);
  EXPECT_EQ(host.Calls(), (Calls{"PostCloseMessage", "PostCloseMessage"}));
  EXPECT_EQ(CountFrames(), 1u);
  EXPECT_EQ(connectionReady, 0) << "answered through the message queue";
  app.Step(1);
  EXPECT_EQ(connectionReady, 1);
}

// Limits become whole numbers: 0.5, negatives and NaN give 0, and 1e20 stops at the int32 maximum.
TEST_F(FrameLoop, FrameRateRequestsBecomeWholeLimits) {
  const std::pair<float, int32_t> cases[] = {
      {60, 60}, {0, 0}, {-5, 0}, {std::nanf(""), 0}, {0.5f, 0}, {1e20f, 2147483647},
  };
  for (const auto& [requested, limit] : cases) {
    Request(OSMESSAGE_FRAME_RATE_LIMIT, requested);
    DrainOSMessages(host);
    EXPECT_EQ(state.frameRateLimiter.GetLimit(), limit) << requested;
  }
}

TEST_F(FrameLoop, ALimitOf60SpacesPassesAbout16Point7MsApart) {
  std::vector<double> updates;
  // The frame hook records the test clock at each update, so the gaps between updates show the
  // pass spacing.
  app.SetFrameHook([&] { updates.push_back(TestClock::Now()); });
  Request(OSMESSAGE_FRAME_RATE_LIMIT, 60);
  for (int i = 0; i < 8; ++i) {
    RunFramePass(host);
  }
  // The first pass sets the limit, the second sets the first frame time.
  for (size_t i = 3; i < updates.size(); ++i) {
    EXPECT_NEAR(updates[i] - updates[i - 1], 1000.0 / 60, 0.25) << i;
  }
  // The pass after this applies the limit of 0, and the pass after that is the one timed.
  Request(OSMESSAGE_FRAME_RATE_LIMIT, 0);
  RunFramePass(host);
  const double before = TestClock::Now();
  RunFramePass(host);
  EXPECT_LT(TestClock::Now() - before, 1) << "no limit: the pass only yields";
}

// Each video change notice stops the draining, so the two notices and the quit queued behind them
// take three passes. Each change enters the background once, and the quit posts the close message
// on the last pass.
TEST_F(FrameLoop, TwoVideoChangesQueuedTogetherTakeTwoPasses) {
  app.NotifyVideoModeChanged();
  app.NotifyVideoModeChanged();
  Request(OSMESSAGE_QUIT);
  RunFramePass(host);
  EXPECT_EQ(app.GetOSMessages().size(), 2u) << "draining stops at a video change";
  RunFramePass(host);
  EXPECT_EQ(app.GetOSMessages().size(), 1u);
  RunFramePass(host);
  EXPECT_TRUE(app.GetOSMessages().empty());
  EXPECT_EQ(CountHook("EnterBackground"), 2u);
  EXPECT_EQ(host.Calls(), (Calls{"PostCloseMessage"}));
}

// The refresh requests cause a single video change, and the frame-rate request queued among them
// is left for the next pass, which causes no further change.
TEST_F(FrameLoop, SeveralRefreshRequestsMakeOneVideoChange) {
  Request(OSMESSAGE_VIDEO_MODE_REFRESH);
  Request(OSMESSAGE_FRAME_RATE_LIMIT, 20);
  Request(OSMESSAGE_VIDEO_MODE_REFRESH);
  Request(OSMESSAGE_VIDEO_MODE_REFRESH);
  RunFramePass(host);
  EXPECT_EQ(CountHook("EnterBackground"), 1u);
  ASSERT_EQ(app.GetOSMessages().size(), 1u);
  EXPECT_EQ(app.GetOSMessages().front().type, OSMESSAGE_FRAME_RATE_LIMIT);
  RunFramePass(host);
  EXPECT_EQ(CountHook("EnterBackground"), 1u);
}

// A video change enters the background and unloads surfaces, then comes to the foreground and
// loads them again, submitting one frame.
TEST_F(FrameLoop, AVideoChangeReleasesAndReloadsTexturesAroundTheBackground) {
  std::vector<std::string> order;
  app.UnloadSurfacesSignal().connect([&] { order.push_back("unload"); });
  app.LoadSurfacesSignal().connect([&] { order.push_back("load"); });
  app.EnterBackgroundSignal().connect([&](VariantList*) { order.push_back("background"); });
  app.EnterForegroundSignal().connect([&](VariantList*) { order.push_back("foreground"); });
  EXPECT_TRUE(HandleVideoChange(host));
  EXPECT_EQ(order, (Calls{"background", "unload", "foreground", "load"}));
  EXPECT_EQ(AppHookCalls(), (Calls{"RenderFrame", "EnterBackground", "EnterForeground"}));
  EXPECT_EQ(CountFrames(), 1u);
  EXPECT_TRUE(host.Calls().empty()) << "the first changes keep the window";
}

TEST_F(FrameLoop, AVideoChangeWhileMinimisedOnlyDraws) {
  // While minimised and inactive, a video change only renders, makes the window active again and
  // leaves windowCreationCount at 1.
  state.minimised = true;
  state.active = false;
  EXPECT_TRUE(HandleVideoChange(host));
  EXPECT_EQ(AppHookCalls(), (Calls{"RenderFrame"}));
  EXPECT_EQ(CountFrames(), 1u);
  EXPECT_TRUE(state.active);
  EXPECT_EQ(state.windowCreationCount, 1u);
  EXPECT_TRUE(host.Calls().empty());
}

// SetUp leaves windowCreationCount at 1. The first two changes here raise it to 3 and keep the
// window; the change that takes it from 3 to 4 destroys and recreates the window, logs a warning,
// and leaves the GPU running.
TEST_F(FrameLoop, TheThirdVideoChangeMakesANewWindow) {
  HandleVideoChange(host);
  HandleVideoChange(host);
  EXPECT_TRUE(host.Calls().empty());
  EXPECT_EQ(state.windowCreationCount, 3u);
  LogCapture log;
  HandleVideoChange(host);
  EXPECT_EQ(host.Calls(),
            (Calls{"DestroyMainWindow", "CreateMainWindow " + GetAppName() + " 80C80008 1024x768",
                   "ShowMainWindow"}));
  EXPECT_TRUE(log.Contains("(WARNING) InitVideo:"));
  EXPECT_TRUE(log.Contains("Destroy!!!!!!!!!!!!!!!"));
  EXPECT_EQ(state.windowCreationCount, 4u);
  EXPECT_TRUE(gpu::IsInitialized());
}

TEST_F(FrameLoop, OnAnIntelGpuEveryVideoChangeMakesANewWindow) {
  // With this vendor id set, even the first change recreates the window, and stepping the app
  // delivers the video-ready signal.
  app.SetGpuVendorId(0x8086);
  HandleVideoChange(host);
  EXPECT_EQ(host.Calls().front(), "DestroyMainWindow");
  int videoReady = 0;
  app.VideoReadySignal().connect([&] { ++videoReady; });
  app.Step(1);
  EXPECT_EQ(videoReady, 1) << "the application learns that the video is ready again";
}

// After the renderer is made again, the blank surface has a texture at once, while the surface
// loaded from a file gets one only when it is next drawn. textureBytes expects 4*4*4 + 2*2*4 = 80,
// with the 3x3 blank counted at 4x4.
TEST_F(FrameLoop, TexturesComeBackAfterTheRendererIsMadeAgain) {
  app.SetGpuVendorId(0x8086);
  const FixtureFile picture(FixturePath("reloaded.mvtex"), WriteMvtxtr(SolidImage(2, 2, 0xFF8000FF), false));
  Surface blank;
  ASSERT_TRUE(blank.CreateBlank(3, 3));
  Surface fromFile;
  ASSERT_TRUE(fromFile.LoadImageFile(picture.Path(), false));
  HandleVideoChange(host);
  ASSERT_EQ(host.Calls().front(), "DestroyMainWindow");

  ASSERT_TRUE(blank.HasTexture());
  EXPECT_NE(gpu::GetRecording()->FindTexture(blank.GetTexture()), nullptr);
  EXPECT_FALSE(fromFile.HasTexture());
  fromFile.DrawAt(0, 0);
  ASSERT_TRUE(fromFile.HasTexture());
  EXPECT_NE(gpu::GetRecording()->FindTexture(fromFile.GetTexture()), nullptr);
  EXPECT_NE(fromFile.GetTexture(), blank.GetTexture());
  EXPECT_EQ(GetDrawingState().textureBytes, 4 * 4 * 4 + 2 * 2 * 4);
}

TEST_F(FrameLoop, AFailedNewWindowEndsTheLoop) {
  // A count of 3 makes the next change build a new window; since creation fails, the pass shows a
  // message box and returns false.
  state.windowCreationCount = 3;
  host.SetWindowFails(true);
  app.NotifyVideoModeChanged();
  EXPECT_FALSE(RunFramePass(host));
  EXPECT_EQ(host.Calls().back(), "MessageBox Error: Error changing video mode");
}

TEST_F(FrameLoop, TheFirstWindowSizeDropsTheStartUpChangesOfThatSize) {
  // A size report matching the current 1024x768 mode drops both queued changes, so the pass
  // neither enters the background nor makes a window.
  app.NotifyVideoModeChanged();
  app.NotifyVideoModeChanged();
  OnWindowSizeChanged(1024, 768, false);  // the new window reports the current mode's size
  RunFramePass(host);
  EXPECT_EQ(CountHook("EnterBackground"), 0u);
  EXPECT_EQ(state.windowCreationCount, 1u);
}

namespace {

// Runs the whole program on the fake platform; the window is closed on the given pass.
class Program : public ::testing::Test {
protected:
  // The pump hook counts passes and posts a close message on pass closeOnPass; -1 never matches,
  // which leaves the app to quit on its own.
  Program() {
    host.SetMessagePump([this] { CloseOnPass(); });
  }

  void CloseOnPass() {
    if (++m_passes == closeOnPass) {
      host.PostCloseMessage();
    }
  }

  FakeDesktopMetrics desktop;
  FakePlatformHost host;
  int closeOnPass = 3;

private:
  int m_passes = 0;
};

}  // namespace

// Closing on pass 3 gives three update-render pairs. The command line "-a  b" splits at each
// space, so the double space yields an empty word. Shutdown enters the background, shuts down,
// destroys the window and stops the GPU.
TEST_F(Program, StartUpRunsTheHooksInOrderAndShutdownUndoesIt) {
  TestApp& app = static_cast<TestApp&>(*GetApp());
  std::vector<std::string> words;
  app.SetFrameHook([&] { words = GetApp()->CopyCommandLineWords(); });
  EXPECT_EQ(RunProgram(host, "-a  b"), 0);

  EXPECT_EQ(words, (Calls{"-a", "", "b"}));
  const Calls expectedHooks = {"OnStartup",   "BeforeVideoInit", "Init",        "UpdateFrame",
                               "RenderFrame", "UpdateFrame",     "RenderFrame", "UpdateFrame",
                               "RenderFrame", "EnterBackground", "Shutdown"};
  EXPECT_EQ(AppHookCalls(), expectedHooks);
  EXPECT_EQ(host.Calls(), (Calls{"PrepareProcess", "RegisterWindowClass",
                                 "CreateMainWindow " + GetAppName() + " 80C80008 1024x768", "ShowMainWindow",
                                 "PostCloseMessage", "DestroyMainWindow"}));
  EXPECT_FALSE(IsAppAlive());
  EXPECT_FALSE(gpu::IsInitialized());
}

TEST_F(Program, AnEmptyCommandLineHandsNoWords) {
  TestApp& app = static_cast<TestApp&>(*GetApp());
  // Starts at 99, so the check fails if the hook never runs.
  size_t wordCount = 99;
  app.SetFrameHook([&] { wordCount = GetApp()->CopyCommandLineWords().size(); });
  RunProgram(host, "");
  EXPECT_EQ(wordCount, 0u);
}

// The line logged before RunProgram must be gone, and the video mode line must come before the
// first-frame line.
TEST_F(Program, TheLogOfTheLastRunIsDeletedAtStart) {
  GetApp();
  LogMessage("a line of the last run");
  ShutdownTestApp();
  RunProgram(host, "");
  std::FILE* file = std::fopen((GetSaveFolderPath() + "log.txt").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::string text(4096, '\0');
  text.resize(std::fread(&text[0], 1, text.size(), file));
  std::fclose(file);
  EXPECT_EQ(text.find("a line of the last run"), std::string::npos);
  const size_t videoMode =
      text.find("Setting native video mode to 1024, 768 - Fullscreen: 0 Aspect Ratio: 1.00");
  EXPECT_NE(videoMode, std::string::npos);
  EXPECT_NE(text.find(kFirstFrameLogLine, videoMode), std::string::npos);
}

TEST_F(Program, TheGamesRequestedModeSizesTheFirstWindow) {
  // The requested mode replaces the default 1024x768 in the window made by the third host call.
  static_cast<TestApp&>(*GetApp()).SetRequestedVideoMode("Windows Wide");
  RunProgram(host, "");
  EXPECT_EQ(host.Calls()[2], "CreateMainWindow " + GetAppName() + " 80C80008 1280x800");
}

TEST_F(Program, AWindowThatCannotBeMadeEndsTheProgramWithAMessage) {
  // When the window cannot be made, Init and the frame passes are skipped, but the program still
  // enters the background and shuts down.
  host.SetWindowFails(true);
  RunProgram(host, "");
  EXPECT_EQ(host.Calls(), (Calls{"PrepareProcess", "RegisterWindowClass",
                                 "CreateMainWindow " + GetAppName() + " 80C80008 1024x768",
                                 "MessageBox Error: Error initializing the video adapter"}));
  EXPECT_EQ(AppHookCalls(), (Calls{"OnStartup", "BeforeVideoInit", "EnterBackground", "Shutdown"}));
}

TEST_F(Program, ARendererThatCannotStartEndsTheProgramWithAMessage) {
  gpu::InitRecord running;
  running.type = gpu::RendererType::None;
  ASSERT_TRUE(gpu::Init(running));  // a layer already running refuses to start again
  RunProgram(host, "");
  EXPECT_EQ(host.Calls()[3], "MessageBox Error: Error initializing the video adapter");
  EXPECT_EQ(AppHookCalls(), (Calls{"OnStartup", "BeforeVideoInit", "EnterBackground", "Shutdown"}));
  // The window made before the renderer failed is still destroyed at the end.
  EXPECT_EQ(host.Calls().back(), "DestroyMainWindow");
}

TEST_F(Program, AFailedInitEndsTheProgramWithAMessage) {
  // When Init returns false, the message box is the fifth host call and no frame pass runs.
  static_cast<TestApp&>(*GetApp()).SetInitResult(false);
  RunProgram(host, "");
  EXPECT_EQ(host.Calls()[4],
            "MessageBox Unable to load stuff: Error initializing the game.  Did you unzip everything right?");
  EXPECT_EQ(AppHookCalls(), (Calls{"OnStartup", "BeforeVideoInit", "Init", "EnterBackground", "Shutdown"}));
}

TEST_F(Program, AWindowThatWillNotGoIsReportedAtShutdown) {
  host.SetDestroyFails(true);
  RunProgram(host, "");
  EXPECT_EQ(host.Calls().back(), "MessageBox SHUTDOWN ERROR: Could Not Release hWnd. (i)");
}

TEST_F(Program, AQuitRequestOfTheApplicationClosesTheWindow) {
  // The quit queued on the second update ends the program before a third update.
  closeOnPass = -1;
  TestApp& app = static_cast<TestApp&>(*GetApp());
  int updates = 0;
  app.SetFrameHook([&] {
    if (++updates == 2) {
      OSMessage quit;
      quit.type = OSMESSAGE_QUIT;
      GetApp()->QueueOSMessage(quit);
    }
  });
  RunProgram(host, "");
  EXPECT_EQ(updates, 2);
}
