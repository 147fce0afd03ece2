/*
 * Exercises the tab bar that a TabComponent builds under the GUI root. Each tab has a button cut
 * from a two-frame picture, an open callback that runs when the tab becomes current, and a close
 * callback that runs when it stops being current. The fixture records those callbacks as strings
 * in calls. It changes tabs directly with SelectTab, by clicking a button through its
 * OnButtonSelected function, or by dispatching key codes through the shared
 * ButtonCallbackRegistry. Tests then check the current and previous tab, the chat-tab setting and
 * active id, the frame each button shows, and the slide that moves the buttons on and off the
 * screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextureWriter.h"
#include "app/ButtonCallbackRegistry.h"
#include "app/GameServices.h"
#include "components/TabComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/DesignScale.h"
#include "support/FixtureFile.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TextureFixture.h"

namespace {

// A press of kNextTab moves to the following tab and a press of kPreviousTab to the one before,
// both wrapping at the ends.
constexpr int32_t kNextTab = 8;
constexpr int32_t kPreviousTab = 7;

class TabComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The bar is named kTabComponentName so that TheKeyHandlersEndWithTheComponent can delete it
    // by that name.
    bar = new TabComponent();
    bar->SetName(kTabComponentName);
    root->AddComponent(bar);
  }

  // A tab whose callbacks note "open <name>" and "close <name>" in calls.
  void AddTab(const std::string& name, const TabButtonArt& art) {
    // The open callback adds "(not the root)" when it is handed any entity other than the GUI
    // root, so the expected strings also check which entity is passed in.
    bar->AddTab(
        name,
        [this, name](Entity* guiRoot) {
          calls.push_back("open " + name + (guiRoot == root ? "" : " (not the root)"));
          return nullptr;
        },
        art, [this, name](TabComponent*, const TabEntry& tab) { calls.push_back("close " + tab.name); });
  }
  void AddTab(const std::string& name) { AddTab(name, art); }
  void AddTabs(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      AddTab(name);
    }
  }

  // Buttons are named after the tab with "tabButton" appended; a tab whose picture failed to load
  // has no button, and this returns nullptr.
  Entity* Button(const std::string& tabName) { return root->FindEntity(tabName + "tabButton"); }
  void Click(const std::string& tabName) {
    VariantList click;
    // The clicked button goes in slot 1 of the list passed to OnButtonSelected.
    click[1].SetEntity(Button(tabName));
    Button(tabName)->GetVariables().CallFunction("OnButtonSelected", &click);
  }
  // The frame the button shows once the queued frame settings (none: they are set at once) hold.
  Vec2i ShownFrame(const std::string& tabName) {
    EntityComponent* overlay = Button(tabName)->FindComponent("OverlayRender");
    return Vec2i(static_cast<int32_t>(overlay->GetVar("frameX")->GetUInt32()),
                 static_cast<int32_t>(overlay->GetVar("frameY")->GetUInt32()));
  }
  // A value of 1 is a press; a 0, as at the end of NextAndPreviousWrapRoundTheTabs, is a release
  // and steps nowhere.
  static void PressKey(int32_t code) { ButtonCallbackRegistry::Instance().Dispatch(code, 1); }

  // Two 32 x 32 frames side by side: the selected look, then the normal one.
  const FixtureFile picture{FixturePath("tab.mvtex"), WriteMvtxtr(SolidImage(64, 32, 0xFFFFFFFF), false)};
  const TabButtonArt art{picture.Path(), 32, 32, {Vec2i(0, 0), Vec2i(1, 0)}};
  TabComponent* bar = nullptr;
  std::vector<std::string> calls;
};

TEST_F(TabComponentTest, ANewTabBecomesCurrentSoThatStepsGoFromIt) {
  EXPECT_EQ(bar->GetActiveTabId(), 0) << "no tabs";
  AddTabs({"All", "World", "Private"});
  EXPECT_EQ(bar->GetCurrentIndex(), 2);
  bar->SelectTab(0);
  AddTab("System");
  EXPECT_EQ(bar->GetCurrentTab().name, "System");
  // Adding System after SelectTab(0) makes System current at index 3, so the next step wraps from
  // the last tab to All rather than going on to World.
  EXPECT_EQ(bar->GetCurrentIndex(), 3) << "the new tab's place, not the old index + 1";
  calls.clear();
  PressKey(kNextTab);
  EXPECT_EQ(bar->GetCurrentTab().name, "All");
  EXPECT_EQ(calls, (std::vector<std::string>{"close System", "open All"}));
}

TEST_F(TabComponentTest, NextAndPreviousWrapRoundTheTabs) {
  AddTabs({"All", "World", "Private", "System", "Custom"});
  const struct {
    int32_t from;
    int32_t code;
    int32_t to;
  } cases[] = {{4, kNextTab, 0}, {0, kPreviousTab, 4}, {2, kNextTab, 3}, {2, kPreviousTab, 1}};
  for (const auto& c : cases) {
    bar->SelectTab(c.from);
    PressKey(c.code);
    EXPECT_EQ(bar->GetCurrentIndex(), c.to) << c.from << " " << c.code;
    EXPECT_EQ(bar->GetCurrentTab().name, bar->GetTabs()[static_cast<size_t>(c.to)].name);
    EXPECT_EQ(ShownFrame(bar->GetCurrentTab().name), Vec2i(0, 0)) << "selected look";
    EXPECT_EQ(ShownFrame(bar->GetTabs()[static_cast<size_t>(c.from)].name), Vec2i(1, 0)) << "normal look";
  }
  calls.clear();
  ButtonCallbackRegistry::Instance().Dispatch(kNextTab, 0);
  EXPECT_TRUE(calls.empty()) << "a release steps nowhere";
}

TEST_F(TabComponentTest, SelectingClosesTheOldTabAndOpensTheNewOne) {
  AddTabs({"All", "World"});
  Entity* other = AddEntity(root, "other");
  calls.clear();
  bar->SelectTab(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"close World", "open All"}));
  // Selecting moves the tab container to the end of the root's children, after the "other" entity
  // added later, so it is drawn on top.
  EXPECT_EQ(root->GetChildren().back(), root->FindEntity(kTabContainerName))
      << "drawn over " << other->GetName();
  EXPECT_EQ(bar->GetPreviousTab().name, "World");
  EXPECT_EQ(ShownFrame("All"), Vec2i(0, 0));
  EXPECT_EQ(ShownFrame("World"), Vec2i(1, 0));

  calls.clear();
  // Index 2 with only two tabs, and -1, are both out of range: nothing is closed or opened, and
  // All stays current.
  bar->SelectTab(2);
  bar->SelectTab(-1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(bar->GetCurrentTab().name, "All");
}

TEST_F(TabComponentTest, ClickingATabRecordsItsIndexForTheGame) {
  AddTabs({"All", "World", "Private"});
  Click("World");
  // The setting holds the clicked tab's index, 1 for World, and the active id becomes World's
  // category.
  EXPECT_EQ(ChatTabSetting(), 1);
  EXPECT_EQ(bar->GetCurrentTab().name, "World");
  EXPECT_EQ(bar->GetActiveTabId(), CHAT_TAB_WORLD);
}

TEST_F(TabComponentTest, TheSettingTabStandsInForTheTabBeforeIt) {
  AddTabs({"All", "Custom", "Setting", "World"});
  // Adding Setting made it current, so Custom, the tab current before it, became the previous tab.
  EXPECT_EQ(bar->GetPreviousTab().name, "Custom") << "set when Setting was added";
  bar->SelectTab(2);
  // The active id is World's because World was current just before Setting was selected; Setting
  // has no category of its own here.
  EXPECT_EQ(bar->GetActiveTabId(), CHAT_TAB_WORLD) << "Setting shows the tab that was current before it";

  calls.clear();
  Click("Custom");
  EXPECT_TRUE(calls.empty()) << "Custom cannot be chosen while Setting is current";
  EXPECT_EQ(bar->GetCurrentTab().name, "Setting");

  // A nonzero value shows that leaving Setting writes 0 rather than World's index.
  ChatTabSetting() = 9;
  Click("World");
  EXPECT_EQ(ChatTabSetting(), 0) << "leaving Setting";
  EXPECT_FALSE(bar->HasTab("Setting"));
  EXPECT_EQ(Button("Setting"), nullptr);
  EXPECT_EQ(bar->GetButtons().size(), 3u);
  EXPECT_EQ(bar->GetCurrentTab().name, "World");
  // Setting is removed together with its button, so World moves from index 3 to 2, and the
  // previous tab stays Custom.
  EXPECT_EQ(bar->GetCurrentIndex(), 2) << "World's place once Setting is gone";
  EXPECT_EQ(bar->GetPreviousTab().name, "Custom");
  EXPECT_EQ(calls, (std::vector<std::string>{"open World"})) << "no close callback";
  EXPECT_EQ(ShownFrame("World"), Vec2i(0, 0));

  calls.clear();
  PressKey(kNextTab);
  EXPECT_EQ(bar->GetCurrentTab().name, "All") << "stepped on from World, the last tab";
}

TEST_F(TabComponentTest, ATabWhosePictureFailsHasNoButtonButWorks) {
  LogCapture log;
  AddTab("All");
  TabButtonArt missing = art;
  missing.fileName = FixturePath("missing.mvtex");
  AddTab("World", missing);
  // A picture that fails to load is logged with its file name, but the tab is kept and can still
  // be selected; only its button is missing, leaving one button for two tabs.
  EXPECT_TRUE(log.Contains("Error loading " + missing.fileName));
  EXPECT_TRUE(bar->HasTab("World"));
  EXPECT_EQ(Button("World"), nullptr);
  EXPECT_EQ(bar->GetButtons().size(), 1u);

  bar->SelectTab(0);
  calls.clear();
  bar->SelectTab(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"close All", "open World"}));
}

TEST_F(TabComponentTest, ButtonsAreScaledToTheScreenAndSlideInHalfInAndOut) {
  AddTabs({"All", "World"});
  // 9 % of the 640-pixel screen width over a 32-pixel frame.
  const float scale = 640 * 0.09f / 32;
  // The scale is 57.6 / 32 = 1.8, so a tab is 57.6 pixels high plus a 15-pixel margin, 72.6 in
  // all. Buttons therefore start at y -72.6, and the half-shown offset is ScaleYFrom768(10) minus
  // 36.3.
  const float tabHeight = 32 * scale + 15;
  Entity* all = Button("All");
  Entity* world = Button("World");
  EXPECT_FLOAT_EQ(all->GetVar("scale2d")->GetVec2().x, scale);
  EXPECT_FLOAT_EQ(all->GetVar("pos2d")->GetVec2().y, -tabHeight) << "starts above the screen";
  // The second button sits one scaled frame width (57.6) plus ScaleXFrom1024(2) to the right of
  // the first.
  EXPECT_FLOAT_EQ(world->GetVar("pos2d")->GetVec2().x, 32 * scale + ScaleXFrom1024(2)) << "beside the first";
  EXPECT_EQ(all->GetGuiKind(), ENTITY_GUI_KIND_CHAT_TAB);
  EXPECT_FLOAT_EQ(bar->GetHalfShownTabOffset(), ScaleYFrom768(10) - tabHeight / 2);

  const struct {
    void (*slide)(TabComponent* bar);
    float y;
  } slides[] = {
      {[](TabComponent* tabs) { tabs->ShowTabButtons(); }, ScaleYFrom768(10)},
      {[](TabComponent* tabs) { tabs->HalfShowTabButtons(); }, ScaleYFrom768(10) - tabHeight / 2},
      {[](TabComponent* tabs) { tabs->HideTabButtons(); }, -tabHeight},
  };
  for (const auto& s : slides) {
    s.slide(bar);
    EXPECT_TRUE(bar->IsTabSlideRunning());
    // Each slide finishes within 520 milliseconds of app time; by then every button has reached
    // the slide's y, and x is unchanged.
    app.StepFor(520);
    EXPECT_FALSE(bar->IsTabSlideRunning());
    for (Entity* button : {all, world}) {
      EXPECT_FLOAT_EQ(button->GetVar("pos2d")->GetVec2().y, s.y);
    }
  }
  EXPECT_FLOAT_EQ(world->GetVar("pos2d")->GetVec2().x, 32 * scale + ScaleXFrom1024(2)) << "x stays";
}

TEST_F(TabComponentTest, ASlideIgnoresAnotherWhileItRuns) {
  AddTabs({"All", "World"});
  bar->ShowTabButtons();
  // At 300 of the first slide's 520 milliseconds, the second show and the hide are both ignored;
  // the first slide then ends 220 milliseconds later at the shown position.
  app.StepFor(300);
  bar->ShowTabButtons();
  bar->HideTabButtons();
  app.StepFor(220);
  EXPECT_FALSE(bar->IsTabSlideRunning()) << "the first slide was not started again";
  EXPECT_FLOAT_EQ(Button("World")->GetVar("pos2d")->GetVec2().y, ScaleYFrom768(10));
  EXPECT_EQ(bar->GetHalfShownTabOffset(), 0) << "the bar is on the screen";
}

TEST_F(TabComponentTest, TheKeyHandlersEndWithTheComponent) {
  AddTabs({"All", "World"});
  // Deleting the component takes its key handlers out of the registry, so a later press reaches no
  // callback.
  root->DeleteComponentByName(kTabComponentName);
  calls.clear();
  PressKey(kNextTab);
  EXPECT_TRUE(calls.empty());
}

TEST(TabIdFromNameTest, NamesGiveTheChatCategoryBits) {
  const struct {
    const char* name;
    int32_t id;
  } cases[] = {{"World", 4},    {"Private", 16},   {"Trade", 8}, {"System", 64}, {"All", 1},
               {"Custom", 512}, {"Setting", 1024}, {"all", 0},   {"", 0}};
  // Names are matched exactly: each known name gives its own single bit, while lower-case "all"
  // and the empty name give 0.
  for (const auto& c : cases) {
    EXPECT_EQ(TabIdFromName(c.name), c.id) << c.name;
  }
}

}  // namespace
