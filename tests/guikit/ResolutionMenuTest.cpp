/*
 * Tests the resolution menu on a faked 1366 x 768 desktop: its layout, the ticked current mode,
 * closing through Back or Escape, and choosing a mode. Open adds a ResolutionMenu to the root and
 * steps 600 ms so any slide-in has finished; ClickOn clicks just inside an entity's screen corner.
 * Each close is recorded in ResolutionMenuCloses as a pair whose first value follows the return
 * flag and whose second is 1 once a mode has been chosen. Choosing a mode and then signalling that
 * the video is ready replaces the menu with a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/KeyTranslation.h"
#include "app/VideoModeManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/DesignScale.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityChoiceFactories.h"
#include "guikit/EntityLayout.h"
#include "guikit/EntityProperties.h"
#include "guikit/ResolutionMenu.h"
#include "support/FakeDesktopMetrics.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TestGameMenus.h"

namespace {

using Closes = std::vector<ResolutionMenuClose>;

// On a 1366 x 768 desktop the modes offered are "Windows" (1024 x 768, current) and the full
// screen (1366 x 768).
const char kWindowsLabel[] = "`5Width 1024 Height 768``";
const char kFullscreenLabel[] = "`5Width 1366 Height 768``";

class ResolutionMenuTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    LoadBoxFontsIntoApp();
    // The fake desktop size is set before the video mode manager is reached, so the offered modes
    // follow it.
    desktop.SetDesktopSize(1366, 768);
    GetVideoModeManager();
  }

  // Opens a menu under the root; with slide-in, lets it land.
  void Open(bool returnFlag, bool slideIn) {
    root->AddEntity(new ResolutionMenu(returnFlag, slideIn));
    app.StepFor(600);
  }

  Entity* Menu() { return root->FindEntity("ResolutionMenu"); }
  Entity* Find(const std::string& name) { return Menu()->FindEntity(name); }
  std::string CurrentMode() { return GetVideoModeManager()->GetCurrentMode()->GetName(); }

  void ClickOn(Entity* entity) {
    const Vec2 corner = GetEntityScreenPos(entity);
    // Two pixels in from the corner puts the click inside the entity rather than on its edge.
    input.Click(static_cast<int32_t>(corner.x) + 2, static_cast<int32_t>(corner.y) + 2);
  }
  void PressEscape() { input.Key(VIRTUAL_KEY_ESCAPE, 0); }

  FakeDesktopMetrics desktop;
};

TEST_F(ResolutionMenuTest, TheMenuListsTheModesWithTheCurrentOneTickedAndABackButton) {
  // The left offset of 7 is added to the scaled margin of 5, giving the column's x.
  SetTestMenuLeftOffset(7);
  Open(false, true);
  ASSERT_NE(Menu(), nullptr);
  Entity* background = Find("ResolutionBackground");
  EXPECT_EQ(GetEntityPos(background), Vec2(0, 0)) << "slid in";
  EXPECT_EQ(GetEntitySize(background), GetScreenSize());

  EXPECT_TRUE(GetCheckboxState(Find(kWindowsLabel)));
  EXPECT_FALSE(GetCheckboxState(Find(kFullscreenLabel)));
  const float left = ScaleXFrom480(5) + 7;
  EXPECT_EQ(GetEntityPos(Find("title")).x, left);
  EXPECT_EQ(GetEntityPos(Find(kWindowsLabel)).x, left);
  EXPECT_GT(GetEntityPos(Find(kFullscreenLabel)).y, GetEntityPos(Find(kWindowsLabel)).y);

  Entity* back = Find("Back");
  EXPECT_EQ(back->FindComponent("TextRender")->GetVar("text")->GetText(), "Cancel");
  EXPECT_EQ(GetEntityPos(back), Vec2(left, GetScreenHeightF() - ScaleYFrom320(40)));
  // The Back button gets one background call, with both colours equal and a margin scaled from
  // 768.
  ASSERT_EQ(ButtonBackgroundCalls().size(), 1u);
  const ButtonBackgroundCall& decoration = ButtonBackgroundCalls()[0];
  EXPECT_EQ(decoration.button, "Back");
  EXPECT_EQ(decoration.color, 0xccb887ffu);
  EXPECT_EQ(decoration.secondColor, 0xccb887ffu);
  EXPECT_EQ(decoration.margin, ScaleYFrom768(20));
  EXPECT_TRUE(decoration.firstFlag);
  EXPECT_FALSE(decoration.secondFlag);
}

TEST_F(ResolutionMenuTest, BackAndEscapeCloseItOnceEvenWhenRepeatedDuringTheSlideOut) {
  const struct {
    const char* what;
    bool returnFlag;
    bool clickBackFirst;
  } cases[] = {
      {"Back, then Escape", true, true},
      {"Escape twice", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResolutionMenuCloses().clear();
    Open(c.returnFlag, false);
    if (c.clickBackFirst) {
      ClickOn(Find("Back"));
    } else {
      PressEscape();
    }
    // Waiting past the button's repeat delay means the second press would otherwise be accepted,
    // yet only one close is recorded.
    app.StepFor(300);  // past the button's repeat delay
    PressEscape();
    // The background moving down shows the slide-out has started and the menu is still present.
    EXPECT_GT(GetEntityPos(Find("ResolutionBackground")).y, 0) << "sliding out";
    app.StepFor(250);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(ResolutionMenuCloses(), (Closes{{c.returnFlag ? 1u : 0u, 0}}));
  }
}

// Clicking the mode already in use keeps it but still runs the game hook once and marks the close
// as following a choice, giving (0, 1).
TEST_F(ResolutionMenuTest, ChoosingTheCurrentModeKeepsItButCountsAsAChoice) {
  Open(false, false);
  ClickOn(Find(kWindowsLabel));
  EXPECT_EQ(CurrentMode(), "Windows");
  EXPECT_EQ(std::count(AppHookCalls().begin(), AppHookCalls().end(), "GameHook10 Windows"), 1);
  PressEscape();
  app.StepFor(600);
  EXPECT_EQ(ResolutionMenuCloses(), (Closes{{0, 1}}));
}

// After the switch, the video-ready signal replaces the menu with a new entity sized for the new
// screen, shown without sliding, keeping the return flag and ticking the new mode.
TEST_F(ResolutionMenuTest, AChosenModeRebuildsTheMenuForTheNewScreenWithoutSlidingAndKeepsTheFlag) {
  Open(true, true);
  ClickOn(Find(kFullscreenLabel));
  EXPECT_EQ(CurrentMode(), "FullscreenMode");

  // The platform layer sets the video up again at the new size.
  SetupScreenInfo(1366, 768, 1);
  Entity* old = Menu();
  app.VideoReadySignal()();
  app.Step(16);
  Entity* rebuilt = Menu();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, old);
  EXPECT_EQ(root->GetChildren().size(), 1u) << "the old menu is gone";
  EXPECT_EQ(GetEntityPos(Find("ResolutionBackground")), Vec2(0, 0)) << "no slide-in";
  EXPECT_EQ(GetEntitySize(Find("ResolutionBackground")), Vec2(1366, 768));
  EXPECT_TRUE(GetCheckboxState(Find(kFullscreenLabel)));
  EXPECT_FALSE(GetCheckboxState(Find(kWindowsLabel)));

  // A menu already closing is not rebuilt by a later video-ready signal, and the close records
  // both the flag and the choice.
  PressEscape();
  app.Step(16);
  app.VideoReadySignal()();
  app.StepFor(600);
  EXPECT_EQ(Menu(), nullptr) << "a closing menu is not rebuilt";
  EXPECT_EQ(ResolutionMenuCloses(), (Closes{{1, 1}}));
}

// A select call whose list carries no entity logs the failed check and changes neither the mode
// nor the menu.
TEST_F(ResolutionMenuTest, ASelectionWithoutAnEntityIsAnErrorThatChangesNothing) {
  Open(false, false);
  LogCapture log;
  VariantList none;
  static_cast<ResolutionMenu*>(Menu())->OnSelect(&none);
  EXPECT_TRUE(log.Contains("pEntClicked != nullptr"));
  EXPECT_EQ(CurrentMode(), "Windows");
  EXPECT_NE(Menu(), nullptr);
}

}  // namespace
