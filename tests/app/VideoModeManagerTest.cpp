/*
 * Tests VideoModeManager, the table of named modes that emulate platforms and screen sizes,
 * against a fake desktop with framed windows. The fixture creates the test app, gives
 * FakeDesktopMetrics the frame sizes and, on exit, unbinds the borderless, fullscreen and spacebar
 * settings that some tests bind. Applying or selecting a mode queues OSMESSAGE_VIDEO_MODE_CHANGED
 * requests in the app, which QueuedVideoChanges counts. The fullscreen mode is measured from the
 * desktop, taskbar and frame each time it is asked for, so a change to the fake desktop shows at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/VideoModeManager.h"
#include "app/WindowStyle.h"
#include "core/Variant.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/EmulatedPlatform.h"
#include "support/FakeDesktopMetrics.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

// A 1920 x 1080 desktop whose framed windows add 8 pixels a side and a 23-pixel caption.
class VideoModes : public ::testing::Test {
protected:
  static constexpr int32_t kSide = 8;
  static constexpr int32_t kCaption = 23;

  VideoModes() : app(InitTestApp()) { desktop.SetFrame(kSide, kCaption); }
  // Unbinding the three settings before the fixture's uint32_t fields are destroyed keeps the app
  // from holding pointers to them after the test.
  ~VideoModes() override { app.BindSettings(nullptr, nullptr, nullptr); }

  // The first call builds the manager, which logs its announcement and queues one change, as the
  // first test checks.
  VideoModeManager& Manager() { return *GetVideoModeManager(); }
  std::string CurrentName() { return Manager().GetCurrentMode()->GetName(); }
  // Counts only video-mode-changed requests among the app's queued OS messages; other message
  // types are ignored.
  size_t QueuedVideoChanges() {
    size_t count = 0;
    for (const OSMessage& request : app.GetOSMessages()) {
      count += request.type == OSMESSAGE_VIDEO_MODE_CHANGED ? 1 : 0;
    }
    return count;
  }
  // Clears the queue so that a later count sees only the requests made after it.
  void ForgetQueuedRequests() { app.GetOSMessages().clear(); }
  // Returns the names of the modes GetCustomVideoModes offers, in the order it gives them.
  std::vector<std::string> CustomModeNames() {
    std::vector<VideoMode*> modes;
    Manager().GetCustomVideoModes(modes);
    std::vector<std::string> names;
    for (VideoMode* mode : modes) {
      names.push_back(mode->GetName());
    }
    return names;
  }

  FakeDesktopMetrics desktop;
  TestApp& app;
  // Zero-initialised settings that tests bind with BindSettings and then set to 1 to turn full
  // screen or borderless on.
  uint32_t fullscreen = 0;
  uint32_t borderless = 0;
  uint32_t spacebar = 0;
};

}  // namespace

TEST_F(VideoModes, TheManagerStartsWithTheDefaultTableAndTheWindowsMode) {
  LogCapture log;
  VideoModeManager& manager = Manager();
  EXPECT_TRUE(log.Contains("(LOG) VideoModeManager::VideoModeManager:"));
  EXPECT_FALSE(app.GetErrorFlag()) << "the announcement is no error";
  EXPECT_EQ(CurrentName(), "Windows");
  // Windows is 1024 x 768 and fits the desktop, so it is current at its declared size, and the
  // constructor's own selection accounts for the one queued change.
  EXPECT_TRUE(manager.IsCurrentSize(1024, 768));
  EXPECT_EQ(GetVideoModeWidth(), 1024);
  EXPECT_EQ(GetVideoModeHeight(), 768);
  EXPECT_EQ(QueuedVideoChanges(), 1u);

  struct Expected {
    const char* name;
    uint32_t width, height;
    int32_t platform, orientation;
    float aspect;
  };
  // A sample of the default table. SavedVideoMode reads 0 x 0 until the settings give it a size,
  // and among these rows only Windows has an aspect.
  const Expected table[] = {
      {"Windows", 1024, 768, PLATFORM_WINDOWS, 0, 1.0f},
      {"Windows3", 1366, 768, PLATFORM_WINDOWS, 0, 0.0f},
      {"Windows Native", 1920, 1080, PLATFORM_WINDOWS, 0, 0},
      {"SavedVideoMode", 0, 0, PLATFORM_WINDOWS, 0, 0},
      {"OSX Wide", 1280, 800, PLATFORM_OSX, 0, 0},
      {"iPad Landscape", 1024, 768, PLATFORM_IOS, 1, 0},
      {"Pre Landscape", 480, 320, PLATFORM_WEBOS, 0, 0},
      {"Galaxy Note 5", 3840, 2160, PLATFORM_ANDROID, 0, 0},
      {"Playbook", 600, 1024, PLATFORM_PLAYBOOK, 0, 0},
      {"Flash", 640, 480, PLATFORM_FLASH, 0, 0},
  };
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.name);
    VideoMode* mode = manager.GetVideoMode(expected.name);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetDeclaredSize(), (VideoSize{expected.width, expected.height}));
    EXPECT_EQ(mode->GetPlatformId(), expected.platform);
    EXPECT_EQ(mode->GetOrientation(), expected.orientation);
    EXPECT_EQ(mode->GetAspect(), expected.aspect);
  }
  EXPECT_EQ(manager.GetVideoMode("Nexus 9"), nullptr);
}

TEST_F(VideoModes, TheUsableAreaLeavesOutTheTaskbarAndTheWindowFrame) {
  // A 40-pixel taskbar along the bottom of the desktop.
  desktop.SetTaskbarRect({0, 1040, 1920, 1080});
  FullscreenVideoMode* fullscreenMode = GetFullscreenVideoMode();
  EXPECT_EQ(fullscreenMode->GetName(), "FullscreenMode");
  EXPECT_EQ(fullscreenMode->GetDeclaredSize(), (VideoSize{1920, 1080}));
  // Usable width is 1920 - 16 = 1904, and usable height is 1040 - 16 - 23 = 1001, while the
  // declared size stays the whole desktop.
  EXPECT_EQ(fullscreenMode->GetUsableWidth(), 1920 - 2 * kSide);
  EXPECT_EQ(fullscreenMode->GetUsableHeight(), 1040 - 2 * kSide - kCaption);

  // Windows0 keeps its name once applied, but its current size comes out as the usable area, 1904
  // x 1001.
  Manager().ApplyVideoMode(Manager().GetVideoMode("Windows0"));
  EXPECT_EQ(CurrentName(), "Windows0") << "it does not exceed the desktop";
  EXPECT_EQ(Manager().GetCurrentSize(), (VideoSize{1920 - 2 * kSide, 1040 - 2 * kSide - kCaption}));

  desktop.SetTaskbarRect({1860, 0, 1920, 1080});  // along the right edge
  // With the taskbar on the right, its 60 pixels come off the width: 1860 - 16 = 1844. The height,
  // 1080 - 16 - 23 = 1041, loses only the frame.
  EXPECT_EQ(GetFullscreenVideoMode()->GetUsableWidth(), 1860 - 2 * kSide);
  EXPECT_EQ(GetFullscreenVideoMode()->GetUsableHeight(), 1080 - 2 * kSide - kCaption);

  // Borderless drops the frame but still leaves out the taskbar; full screen drops both and
  // reports an empty taskbar rectangle.
  app.BindSettings(&borderless, &fullscreen, &spacebar);
  borderless = 1;
  EXPECT_EQ(GetFullscreenVideoMode()->GetUsableWidth(), 1860) << "a borderless window has no frame";
  fullscreen = 1;
  fullscreenMode = GetFullscreenVideoMode();
  EXPECT_EQ(fullscreenMode->GetUsableWidth(), 1920) << "full screen covers the taskbar";
  EXPECT_EQ(fullscreenMode->GetUsableHeight(), 1080);
  EXPECT_EQ(fullscreenMode->GetTaskbarRect().Width(), 0);
}

TEST_F(VideoModes, TheTaskbarEdgeIsTheDesktopSideItRunsAlong) {
  struct Case {
    ScreenRect taskbar;
    int32_t edge;
  };
  // An empty rectangle gives 0, the same edge as a bottom taskbar.
  const Case cases[] = {
      {{0, 1040, 1920, 1080}, 0},  // bottom
      {{0, 0, 1920, 40}, 1},       // top
      {{0, 0, 60, 1080}, 2},       // left
      {{1860, 0, 1920, 1080}, 3},  // right
      {{0, 0, 0, 0}, 0},           // none
  };
  for (const Case& c : cases) {
    desktop.SetTaskbarRect(c.taskbar);
    EXPECT_EQ(GetFullscreenVideoMode()->GetTaskbarEdge(), c.edge) << c.taskbar.left << "," << c.taskbar.top;
  }
}

TEST_F(VideoModes, AModeLargerThanTheDesktopGivesTheFullscreenMode) {
  // Galaxy Note 5, at 3840 x 2160, is larger than the desktop, so applying it yields the measured
  // fullscreen mode on the Windows platform rather than Android, at the usable 1904 x 1041.
  Manager().ApplyVideoMode(Manager().GetVideoMode("Galaxy Note 5"));
  EXPECT_EQ(CurrentName(), "FullscreenMode");
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_WINDOWS);
  EXPECT_EQ(Manager().GetCurrentSize(), (VideoSize{1920 - 2 * kSide, 1080 - 2 * kSide - kCaption}));
}

TEST_F(VideoModes, ApplyingAModeSetsItsPlatformAndQueuesOneChange) {
  // The first call builds the manager and queues its own change; clearing the queue then leaves
  // only the two changes made below to count.
  Manager();
  ForgetQueuedRequests();
  Manager().ApplyVideoMode(Manager().GetVideoMode("iPhone Landscape"));
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_IOS);
  EXPECT_TRUE(Manager().IsCurrentSize(480, 320));
  // The screen is set up with orientation 3, yet while iPhone Landscape is current the mode's
  // orientation, 1, wins and the physical size is read from the mode.
  SetupScreenInfo(480, 320, 3);
  EXPECT_EQ(GetScreenOrientation(), 1) << "the mode forces its orientation";
  EXPECT_EQ(GetPhysicalScreenWidth(), 480) << "the screen reads the mode's size";
  // SetVideoMode with no argument returns to Windows on the Windows platform, and then the
  // orientation passed to SetupScreenInfo is kept.
  Manager().SetVideoMode();
  SetupScreenInfo(1024, 768, 3);
  EXPECT_EQ(GetScreenOrientation(), 3);
  EXPECT_EQ(GetPhysicalScreenHeight(), 768);
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_WINDOWS);
  EXPECT_EQ(CurrentName(), "Windows");
  EXPECT_EQ(QueuedVideoChanges(), 2u);
}

TEST_F(VideoModes, SelectingTheCurrentModeByNameOnlyTellsTheGame) {
  Manager();
  ForgetQueuedRequests();
  // Reselecting the current mode queues nothing, and an unknown name falls back to Windows, which
  // queues a change because Windows Wide was current.
  Manager().SelectVideoModeByName("Windows");
  EXPECT_EQ(QueuedVideoChanges(), 0u);
  Manager().SelectVideoModeByName("Windows Wide");
  EXPECT_EQ(CurrentName(), "Windows Wide");
  Manager().SelectVideoModeByName("No Such Mode");
  EXPECT_EQ(CurrentName(), "Windows");
  EXPECT_EQ(QueuedVideoChanges(), 2u);
  // Every selection, including the current mode and an unknown name, calls GameHook10 with the
  // name asked for and then GameHook16 with 0, after the earlier Init.
  EXPECT_EQ(AppHookCalls(),
            (std::vector<std::string>{"Init", "GameHook10 Windows", "GameHook16 0", "GameHook10 Windows Wide",
                                      "GameHook16 0", "GameHook10 No Such Mode", "GameHook16 0"}));

  app.BindSettings(&borderless, &fullscreen, &spacebar);
  fullscreen = 1;
  ForgetQueuedRequests();
  Manager().SelectVideoModeByName("Windows");
  EXPECT_EQ(QueuedVideoChanges(), 1u) << "in full-screen mode the name is applied again";
}

TEST_F(VideoModes, TheFullscreenNameAlwaysGivesTheMeasuredMode) {
  EXPECT_EQ(Manager().GetVideoMode("FullscreenMode"), GetFullscreenVideoMode());
  LogCapture log;
  // Adding a mode named FullscreenMode is refused with a log line. The lookup still gives the mode
  // measured from the desktop, so a new desktop size is reflected at once.
  Manager().AddVideoMode("FullscreenMode", 10, 10, PLATFORM_WINDOWS, 0, 0);
  EXPECT_TRUE(log.Contains("VideoMode 'FullscreenMode' already exists"));
  desktop.SetDesktopSize(1280, 720);
  EXPECT_EQ(Manager().GetVideoMode("FullscreenMode")->GetDeclaredSize(), (VideoSize{1280, 720}));
}

TEST_F(VideoModes, ASecondModeOfTheSameNameIsRefused) {
  LogCapture log;
  // A duplicate name is logged as an error and sets the app's error flag, and the first Windows
  // mode keeps 1024 x 768.
  Manager().AddVideoMode("Windows", 640, 480, PLATFORM_WINDOWS, 0, 0);
  EXPECT_TRUE(log.Contains("(ERROR) VideoModeManager::AddVideoMode:"));
  EXPECT_TRUE(log.Contains("VideoMode 'Windows' already exists"));
  EXPECT_TRUE(app.GetErrorFlag());
  EXPECT_EQ(Manager().GetVideoMode("Windows")->GetDeclaredSize(), (VideoSize{1024, 768}));
}

TEST_F(VideoModes, TheCustomModesAreTheDesktopModesThatFit) {
  desktop.SetDesktopSize(1366, 768);
  // The manager is first built by this call, so Windows Native takes the 1366 x 768 desktop size.
  EXPECT_EQ(CustomModeNames(), (std::vector<std::string>{"Windows", "FullscreenMode"}));

  // "Windows Native" keeps the desktop size of its making (1366 x 768), which hides the
  // "Windows3" of the same size; modes of equal width may come in either order.
  desktop.SetDesktopSize(1920, 1200);
  std::vector<std::string> names = CustomModeNames();
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
            (std::vector<std::string>{"Windows", "Windows Wide", "Windows Native", "Windows2", "Windows1"}));
  // Only the last two names are sorted, since their relative order is not fixed.
  std::sort(names.begin() + 5, names.end());
  EXPECT_EQ(names[5], "FullscreenMode");
  EXPECT_EQ(names[6], "Windows0");
}

TEST_F(VideoModes, TheSavedModeFollowsTheGamesSettings) {
  VideoMode* saved = Manager().GetVideoMode("SavedVideoMode");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetDeclaredSize(), (VideoSize{0, 0}));
  // The saved mode reads its width from screenX and its height from screenY each time it is asked,
  // so a change to a setting shows without touching the mode.
  GetAppSettingVariable("screenX")->Set(uint32_t(1200));
  EXPECT_EQ(saved->GetDeclaredSize(), (VideoSize{1200, 0}));
  GetAppSettingVariable("screenY")->Set(uint32_t(700));
  EXPECT_EQ(saved->GetDeclaredSize(), (VideoSize{1200, 700}));
  GetAppSettingVariable("screenY")->Set("tall");
  EXPECT_EQ(saved->GetDeclaredSize(), (VideoSize{1200, 0})) << "a value of another kind reads as 0";
  const std::vector<std::string> names = CustomModeNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "SavedVideoMode"), 0)
      << "a mode of height 0 is not offered";
  GetAppSettingVariable("screenY")->Set(uint32_t(700));
  // Once screenY holds a number again, the 1200 x 700 saved mode is offered, right after Windows.
  EXPECT_EQ(CustomModeNames()[1], "SavedVideoMode");
}

TEST_F(VideoModes, TheStartUpChoiceFollowsFullscreenAndTheGamesRequest) {
  app.BindSettings(&borderless, &fullscreen, &spacebar);
  // With full screen off, the game's requested mode is used when it names a known mode, and an
  // unknown name falls back to Windows.
  app.SetRequestedVideoMode("Windows2");
  Manager().SetFullscreenVideoMode();
  EXPECT_EQ(CurrentName(), "Windows2");

  app.SetRequestedVideoMode("Unknown");
  Manager().SetFullscreenVideoMode();
  EXPECT_EQ(CurrentName(), "Windows");

  // With full screen on, the request is ignored, and the fullscreen mode becomes current at the
  // whole desktop, since full screen drops both the frame and the taskbar.
  fullscreen = 1;
  app.SetRequestedVideoMode("Windows2");
  EXPECT_EQ(Manager().GetRequestedVideoMode(), nullptr);
  Manager().SetFullscreenVideoMode();
  EXPECT_EQ(CurrentName(), "FullscreenMode");
  EXPECT_TRUE(Manager().IsCurrentSize(1920, 1080));

  fullscreen = 0;
  // Turning full screen off and notifying the app brings back the requested Windows2 without
  // another SetFullscreenVideoMode call.
  app.OnFullscreenSettingChanged();
  EXPECT_EQ(CurrentName(), "Windows2");
}

TEST_F(VideoModes, ResizingTheWindowPicksTheModeOfItsSize) {
  VideoModeManager& manager = Manager();
  ForgetQueuedRequests();
  manager.OnWMSize(1024, 768);
  EXPECT_EQ(QueuedVideoChanges(), 0u) << "the current size";

  // 1366 x 768 is the size of Windows3; Windows Native has the desktop's 1920 x 1080 here, so
  // Windows3 is chosen.
  manager.OnWMSize(1366, 768);
  EXPECT_EQ(CurrentName(), "Windows3");

  // No mode is 1000 x 700, so the fullscreen mode takes over, and a second identical size finds it
  // current already.
  manager.OnWMSize(1000, 700);
  EXPECT_EQ(CurrentName(), "FullscreenMode") << "no mode of that size: the usable desktop";
  ForgetQueuedRequests();
  manager.OnWMSize(1000, 700);
  EXPECT_EQ(QueuedVideoChanges(), 0u) << "the usable desktop is current already";

  // SetVideoMode returns to Windows; a window then grown beyond it in both directions reselects
  // Windows instead of looking for a mode of that size.
  manager.SetVideoMode();
  manager.OnWMSize(1900, 1000);
  EXPECT_EQ(CurrentName(), "Windows") << "grown both ways: the current mode again";
  EXPECT_EQ(QueuedVideoChanges(), 2u);
}

TEST_F(VideoModes, AGrownWindowWithoutACurrentModeOfItsSizeReports) {
  VideoModeManager& manager = Manager();
  manager.ApplyVideoMode(manager.GetVideoMode("iPhone"));  // not offered for a window
  LogCapture log;
  // Growing the window while iPhone is current logs the not-found message, yet a mode of the new
  // size, Windows3, is still applied.
  manager.OnWMSize(1366, 768);
  EXPECT_TRUE(log.Contains("(actualScreenResolution) video mode not found"));
  EXPECT_EQ(CurrentName(), "Windows3");
}

TEST_F(VideoModes, AnEmptyTableLeavesNoCurrentModeAndFailsLoudly) {
  VideoModeManager& manager = Manager();
  // With no modes left there is no current mode. SetVideoMode then logs the failed check as an
  // error and keeps the last size.
  manager.DeleteAllVideoModes();
  EXPECT_EQ(manager.GetCurrentMode(), nullptr);
  LogCapture log;
  manager.SetVideoMode();
  EXPECT_TRUE(log.Contains("(ERROR) VideoModeManager::SetVideoMode:"));
  EXPECT_TRUE(log.Contains("videoMode != nullptr"));
  EXPECT_TRUE(manager.IsCurrentSize(1024, 768)) << "unchanged";
}

TEST_F(VideoModes, TheWindowStyleFollowsFullscreenAndBorderless) {
  // Style values are compared whole: one value for the framed default, and the same other value
  // for both borderless and full screen.
  EXPECT_EQ(GetWindowStyleForVideoMode(), 0x80C80008u);
  Vec2i size(800, 600);
  // With 8 pixels a side and a 23-pixel caption, 800 x 600 becomes 784 x 561; in full screen
  // nothing is taken off.
  SubtractWindowFrameFromSize(size);
  EXPECT_EQ(size, Vec2i(800 - 2 * kSide, 600 - 2 * kSide - kCaption));

  app.BindSettings(&borderless, &fullscreen, &spacebar);
  borderless = 1;
  EXPECT_EQ(GetWindowStyleForVideoMode(), 0x80000008u);
  fullscreen = 1;
  borderless = 0;
  EXPECT_EQ(GetWindowStyleForVideoMode(), 0x80000008u);
  size = Vec2i(800, 600);
  SubtractWindowFrameFromSize(size);
  EXPECT_EQ(size, Vec2i(800, 600));
}
