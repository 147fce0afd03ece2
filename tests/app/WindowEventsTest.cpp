/*
 * Tests the window event handlers. Mouse buttons, moves and the wheel become posted messages, and
 * window size changes, moves and cursor checks reach the video mode manager, the network client
 * and the finger state. The fixture starts the test app with a PostedMessages collector. Several
 * handlers queue work that runs only when app.Step advances a frame, so those tests step before
 * checking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlatformState.h"
#include "app/VideoModeManager.h"
#include "app/WindowEvents.h"
#include "entity/Entity.h"
#include "support/FakeDesktopMetrics.h"
#include "support/LogCapture.h"
#include "support/PostedMessages.h"
#include "support/TestApp.h"
#include "support/TestClock.h"

namespace {

using Messages = std::vector<std::string>;

class WindowEvents : public ::testing::Test {
protected:
  WindowEvents() : app(InitTestApp()), posted(app) {}

  FakeDesktopMetrics desktop;
  TestApp& app;
  PostedMessages posted;
};

}  // namespace

TEST_F(WindowEvents, ButtonsPressAndReleaseTheirFingers) {
  // Each mouse button acts as its own finger: button 0 shows as finger 0 and button 1 as finger 1
  // in the fourth field, and the last argument passes through.
  OnMouseButton(0, true, 10, 20, 0);
  OnMouseButton(1, true, 11, 21, 4);
  OnMouseButton(1, false, 12, 22, 0);
  OnMouseButton(0, false, 13, 23, 1);
  EXPECT_EQ(posted.Take(), (Messages{"0 10 20 0 0", "0 11 21 1 4", "1 12 22 1 0", "1 13 23 0 1"}));
}

TEST_F(WindowEvents, AMoveReportsEachHeldButtonThenTheRawMove) {
  // With no button held, a move posts one message; each held button adds one for its finger,
  // posted before the plain one.
  OnMouseMove(5, 6, 0);
  EXPECT_EQ(posted.Take(), (Messages{"3 5 6 0 0"}));

  OnMouseButton(1, true, 5, 6, 0);
  posted.Take();
  OnMouseMove(7, 8, 2);  // a right-button drag
  EXPECT_EQ(posted.Take(), (Messages{"2 7 8 1 2", "3 7 8 0 2"}));

  OnMouseButton(0, true, 7, 8, 0);
  posted.Take();
  // Fractional coordinates are kept, shown here as 9.5.
  OnMouseMove(9.5f, 8, 0);
  EXPECT_EQ(posted.Take(), (Messages{"2 9.5 8 0 0", "2 9.5 8 1 0", "3 9.5 8 0 0"}));
}

TEST_F(WindowEvents, TheWheelPostsItsSignedDelta) {
  // The wheel's delta, -240, travels unchanged and signed in the message.
  OnMouseWheel(30, 40, -240, 1);
  EXPECT_EQ(posted.Take(), (Messages{"48 30 40 -240 1"}));
}

TEST_F(WindowEvents, AWindowOfTheCurrentSizeDropsTheQueuedVideoChanges) {
  VideoModeManager& videoModes = *GetVideoModeManager();
  app.GetOSMessages().clear();
  // One change is queued by hand, and a size other than the current mode's leaves it queued. The
  // step then lets the manager see the new size and queue its own change, making two.
  app.NotifyVideoModeChanged();
  OnWindowSizeChanged(1000, 700, false);
  EXPECT_EQ(app.GetOSMessages().size(), 1u) << "another size keeps them";
  app.Step(1);
  EXPECT_EQ(videoModes.GetCurrentMode()->GetName(), "FullscreenMode") << "the manager heard of the size";
  EXPECT_EQ(app.GetOSMessages().size(), 2u);

  // 1920 x 1080 counts as the current size here, so every queued change is dropped.
  OnWindowSizeChanged(1920, 1080, false);
  EXPECT_TRUE(app.GetOSMessages().empty());
}

TEST_F(WindowEvents, AMinimisedWindowKeepsItsVideoMode) {
  VideoModeManager& videoModes = *GetVideoModeManager();
  videoModes.ApplyVideoMode(videoModes.GetVideoMode("iPhone"));
  app.GetOSMessages().clear();
  // A 0 x 0 size is ignored, and restoring to 320 x 480 leaves iPhone current and queues nothing.
  OnWindowSizeChanged(0, 0, false);  // minimised
  app.Step(1);
  OnWindowSizeChanged(320, 480, false);  // restored
  app.Step(1);
  EXPECT_EQ(videoModes.GetCurrentMode()->GetName(), "iPhone");
  EXPECT_TRUE(app.GetOSMessages().empty());
}

TEST_F(WindowEvents, ADisplayChangeReachesTheNetworkClientUnlessAVideoMenuIsOpen) {
  std::vector<int32_t> told;
  // The display-change flag takes effect only on the stepped frame, and with no network client set
  // yet that step passes quietly.
  OnWindowSizeChanged(1024, 768, true);
  app.Step(1);  // no client yet

  // The client records each value it is told. Only a size change flagged as a display change tells
  // it, with 1.
  SetTestNetworkClient([&](int32_t value) { told.push_back(value); });
  OnWindowSizeChanged(1024, 768, false);
  app.Step(1);
  EXPECT_TRUE(told.empty()) << "a plain size change";
  OnWindowSizeChanged(1024, 768, true);
  app.Step(1);
  EXPECT_EQ(told, std::vector<int32_t>{1});

  // While an OptionsMenu or ResolutionMenu entity sits under a screen entity, the client is not
  // told. Each menu is removed again before the next case.
  for (const char* menu : {"OptionsMenu", "ResolutionMenu"}) {
    Entity* opened = app.GetEntityRoot()->AddEntity(new Entity("screen"))->AddEntity(new Entity(menu));
    OnWindowSizeChanged(1024, 768, true);
    app.Step(1);
    EXPECT_EQ(told.size(), 1u) << menu;
    opened->GetParent()->DetachChild(opened, true);
  }

  OnWindowSizeChanged(1024, 768, true);
  // The menu is checked when the queued work runs, not when the size change arrives, so a menu
  // added in between also keeps the client from being told.
  app.GetEntityRoot()->AddEntity(new Entity("OptionsMenu"));  // opened before the call ran
  app.Step(1);
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(WindowEvents, AMoveLongerThan300MsReportsOnce) {
  OnWindowMoveStarted();
  // Pauses are measured from the move's start with TestClock. After 200 ms the report posts
  // nothing and also ends the move, so a second report finds none.
  TestClock::Advance(200);
  ReportWindowMovePause();  // a short move
  EXPECT_TRUE(posted.Take().empty());
  ReportWindowMovePause();
  EXPECT_TRUE(posted.Take().empty()) << "the move was forgotten";

  OnWindowMoveStarted();
  // After 330 ms the first tick posts one message carrying the elapsed time, and a later tick in
  // the same move posts nothing more.
  TestClock::Advance(330);
  SizeMoveTimerTick();
  TestClock::Advance(33);
  SizeMoveTimerTick();
  EXPECT_EQ(posted.Take(), (Messages{"50 0 0 0 0 330"}));
}

TEST_F(WindowEvents, TheSizeMoveTimerKeepsTheApplicationRunning) {
  AppHookCalls().clear();
  // Each tick of the size-move timer runs one update and one render of the app, and ending the
  // size-move counts one screen size change.
  SizeMoveTimerTick();
  EXPECT_EQ(AppHookCalls(), (std::vector<std::string>{"UpdateFrame", "RenderFrame"}));
  int sizeChanges = app.GetScreenSizeChanges();
  OnSizeMoveEnded();
  EXPECT_EQ(app.GetScreenSizeChanges(), sizeChanges + 1);
}

TEST_F(WindowEvents, LeavingTheWindowReleasesTheFingersDown) {
  OnMouseButton(0, true, 10, 10, 0);
  posted.Take();
  LogCapture log;
  // Only the first report of the cursor outside releases the fingers still down, logging each one.
  // A repeat posts nothing, and coming back in just sets cursorInside again.
  OnCursorInsideCheck(true);
  OnCursorInsideCheck(false);
  OnCursorInsideCheck(false);
  EXPECT_EQ(posted.Take(), (Messages{"1 10 10 0 0"}));
  EXPECT_TRUE(log.Contains("Finger 0 is down, sending fake release"));
  EXPECT_FALSE(GetPlatformState().cursorInside);
  OnCursorInsideCheck(true);
  EXPECT_TRUE(GetPlatformState().cursorInside);
}

TEST_F(WindowEvents, AWindowCutToTheDesktopMovesAwayFromTheTaskbar) {
  desktop.SetDesktopSize(1280, 720);
  const ScreenRect screen = {0, 0, 1280, 720};
  const ScreenRect window = {0, 0, 1041, 801};
  GetVideoModeManager();  // "Windows" fits: centred plainly
  // The window rectangle is centred on the screen using integer halves of 1041 and 801, giving 640
  // - 520 and 360 - 400.
  EXPECT_EQ(GetCenteredWindowPosition(window, screen), Vec2i(640 - 520, 360 - 400));

  struct Case {
    ScreenRect taskbar;
    Vec2i position;
  };
  // Once the mode is cut to the usable height, the window shifts away from the taskbar by half its
  // thickness: 40 pixels at the top or bottom move it by 20, and 60 pixels at the left or right by
  // 30.
  const Case cases[] = {
      {{0, 680, 1280, 720}, {120, -40 - 20}},   // bottom
      {{0, 0, 1280, 40}, {120, -40 + 20}},      // top
      {{0, 0, 60, 720}, {120 + 30, -40}},       // left
      {{1220, 0, 1280, 720}, {120 - 30, -40}},  // right
  };
  for (const Case& c : cases) {
    desktop.SetTaskbarRect(c.taskbar);
    GetVideoModeManager()->SetVideoMode();  // 1024 x 768 is cut to the usable height
    EXPECT_EQ(GetCenteredWindowPosition(window, screen), c.position)
        << c.taskbar.left << "," << c.taskbar.top;
  }
}
