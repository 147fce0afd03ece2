/*
 * Tests the log display component, which draws console lines inside the "ConsoleLog" entity, 60 by
 * 50 pixels at (10, 20) in the box font. The component sits either on an entity two levels under
 * the display or under the content of a Scroll area that covers it. DrawnLines renders one frame
 * and groups the batched glyph quads by their top, so each drawn line reads as its top and its
 * glyph count. Tests check wrapping, bottom-up filling, colour codes, replacing the text, holding
 * lines while a touch is down, scrolling and attached consoles. ChatLinesTest adds
 * category-prefixed chat lines and checks which lines each game setting or tab collects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/GameServices.h"
#include "components/LogDisplayComponent.h"
#include "components/ScrollComponent.h"
#include "components/TabComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/Scroll.h"
#include "runtime/Console.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"
#include "support/TestChatServices.h"

namespace {

constexpr float kLineHeight = kBoxFontLineHeight;
// The display: 60 pixels wide (12 glyphs), 50 tall (5 lines), at (10, 20).
constexpr float kDisplayTop = 20;
constexpr float kDisplayHeight = 50;
// With the 10-pixel lines that make 50 pixels five lines, the newest line's top is 20 + 50 - 10 =
// 60.
constexpr float kNewestLineTop = kDisplayTop + kDisplayHeight - kLineHeight;
// Glyphs of the box font stand 2 pixels below the line's top.
constexpr float kGlyphOffset = 2;

// A drawn line: its top and how many glyphs it has.
using DrawnLine = std::pair<float, size_t>;

// "a", "aa", "aaa", ... one line each, so that a drawn line tells which it is by its length.
std::string LinesOfGrowingLength(int count) {
  // For 3 this gives "a\naa\naaa", with no trailing newline, so there is no empty last line.
  std::string text;
  for (int length = 1; length <= count; ++length) {
    text += std::string(static_cast<size_t>(length), 'a') + (length < count ? "\n" : "");
  }
  return text;
}

class LogDisplayComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    LoadFontSlot(0, BoxFont());
    display = AddEntity(root, "ConsoleLog");
    display->GetVar("pos2d")->SetVec2(Vec2(10, kDisplayTop));
    display->GetVar("size2d")->SetVec2(Vec2(60, kDisplayHeight));
  }

  // The component on an entity two levels under the display, as in a scroll area but without one.
  void AddOutsideScrollArea() { AddComponentUnder(AddEntity(AddEntity(display, "a"), "b")); }

  // The component under the "scroll_child" of a scroll area that covers the display.
  void AddInScrollArea() {
    ScrollAreaSettings settings;
    settings.size = Vec2(60, kDisplayHeight);
    // The Scroll area is added as a child of the display, and the log entity goes under its
    // content.
    area = static_cast<Scroll*>(display->AddEntity(new Scroll(settings)));
    component = new LogDisplayComponent();
    // Set before the component joins an entity.
    component->GetVar("enableScrolling")->SetUInt32(1);
    AddEntity(area->GetContent(), "log")->AddComponent(component);
  }

  void AddComponentUnder(Entity* parent) {
    component = new LogDisplayComponent();
    AddEntity(parent, "log")->AddComponent(component);
  }

  void AddLine(const std::string& text) {
    VariantList line;
    line[0].SetText(text);
    component->GetVariables().CallFunction("AddLine", &line);
  }

  // The display's lines in one frame, top to bottom.
  std::vector<DrawnLine> DrawnLines() {
    RenderFrame();
    std::map<float, size_t> glyphsByTop;
    for (const BatchedQuad& quad : BatchedQuadsOf(draws.Of(display))) {
      // Subtracting the glyph offset turns a glyph's top into its line's top; the map orders lines
      // top to bottom and counts glyphs per line.
      ++glyphsByTop[quad.box.top - kGlyphOffset];
    }
    return std::vector<DrawnLine>(glyphsByTop.begin(), glyphsByTop.end());
  }

  size_t ConsoleLines() const { return component->GetConsole()->GetLineCount(); }

  Entity* display = nullptr;
  Scroll* area = nullptr;
  LogDisplayComponent* component = nullptr;
};

TEST_F(LogDisplayComponentTest, TextIsWrappedAndEntersTheConsoleAtTheNextUpdate) {
  AddOutsideScrollArea();
  EXPECT_EQ(component->GetConsole(), &app.GetConsole()) << "the application's console by default";
  AddLine("aaaa bbbb cccc");
  // Adding a line switches the component from the application's console to a console of its own.
  EXPECT_NE(component->GetConsole(), &app.GetConsole()) << "a console of its own";
  // The line is taken in only at the next update, which the render below runs.
  EXPECT_EQ(ConsoleLines(), 0u);
  // Wrapped at the space before the word that does not fit, the lines in order, newest lowest.
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{kNewestLineTop - kLineHeight, 9}, {kNewestLineTop, 4}}));
  EXPECT_EQ(component->GetConsole()->GetLine(0), "aaaa bbbb");
  EXPECT_EQ(component->GetConsole()->GetLine(1), "cccc");

  AddLine("aaaaaaaaaa");
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{kNewestLineTop - 2 * kLineHeight, 9},
                                                  {kNewestLineTop - kLineHeight, 4},
                                                  {kNewestLineTop, 10}}))
      << "the view follows its own console outside a scroll area";
}

TEST_F(LogDisplayComponentTest, TheNewestLinesFillTheDisplayFromTheBottomUp) {
  AddOutsideScrollArea();
  AddLine(LinesOfGrowingLength(8));
  // The highest line may stand one line above the display.
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{10, 3}, {20, 4}, {30, 5}, {40, 6}, {50, 7}, {60, 8}}));

  display->GetVar("alpha")->SetFloat(0);
  AddLine("aaaaaaaaa");
  EXPECT_TRUE(DrawnLines().empty());
  EXPECT_EQ(ConsoleLines(), 9u) << "hidden, it still takes its lines in";
}

// A colour code opening one line still holds on the next line.
TEST_F(LogDisplayComponentTest, AColourCodeHoldsOnTheFollowingLines) {
  AddOutsideScrollArea();
  AddLine("`1red\nmore");
  RenderFrame();
  std::vector<BatchedQuad> quads = BatchedQuadsOf(draws.Of(display));
  // Seven glyphs: three from "red" and four from "more", all in the colour set by the code.
  ASSERT_EQ(quads.size(), 7u);
  for (const BatchedQuad& quad : quads) {
    EXPECT_EQ(quad.color, 0xFF0000FFu);
  }
}

TEST_F(LogDisplayComponentTest, SettingTheTextReplacesEverything) {
  AddOutsideScrollArea();
  AddLine("old");
  RenderFrame();
  component->GetVar("text")->SetText("one\ntwo");
  // This line is dropped as well, because the later text replaces everything before it.
  AddLine("three");
  component->GetVar("text")->SetText("four");
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{kNewestLineTop, 4}})) << "only the last text";
  // An empty text leaves the console with no lines.
  component->GetVar("text")->SetText("");
  EXPECT_EQ(ConsoleLines(), 0u);
  EXPECT_TRUE(DrawnLines().empty());
}

TEST_F(LogDisplayComponentTest, LinesWaitWhileATouchIsHeldOnTheScrollArea) {
  AddInScrollArea();
  AddLine("a");
  RenderFrame();
  // A touch held on the scroll area keeps the new line out of the console until it is released.
  input.Press(30, 40);
  AddLine("bb");
  RenderFrame();
  EXPECT_EQ(ConsoleLines(), 1u);
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{kNewestLineTop, 1}}));
  input.Release(30, 40);
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{kNewestLineTop - kLineHeight, 1}, {kNewestLineTop, 2}}));
}

TEST_F(LogDisplayComponentTest, ContentThatFitsTheViewIsShownInAScrollArea) {
  for (int lines : {3, 5}) {
    AddInScrollArea();
    AddLine(LinesOfGrowingLength(lines));
    // The first render takes the lines in; the one inside DrawnLines draws them.
    RenderFrame();  // the lines come in
    std::vector<DrawnLine> drawn = DrawnLines();
    EXPECT_FALSE(std::isnan(component->GetBottomLine())) << lines;
    ASSERT_EQ(drawn.size(), static_cast<size_t>(lines)) << lines;
    EXPECT_EQ(drawn.back(), DrawnLine(kNewestLineTop, static_cast<size_t>(lines))) << lines;
    // Clears the scroll area so the next size starts with a new one.
    display->DeleteAllChildren();
  }
}

TEST_F(LogDisplayComponentTest, ScrollingTheAreaShowsOlderLines) {
  AddInScrollArea();
  AddLine(LinesOfGrowingLength(10));
  RenderFrame();
  // Ten lines in a five-line view leave five lines of scroll range.
  EXPECT_EQ(area->GetScrollComponent()->GetVar("boundsRect")->GetRect(), Rect(0, 0, 0, 5 * kLineHeight))
      << "five lines do not fit";
  area->GetScrollComponent()->MoveBy(Vec2(0, 5 * kLineHeight), true);
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{20, 1}, {30, 2}, {40, 3}, {50, 4}, {60, 5}}))
      << "the oldest";
  area->GetScrollComponent()->MoveBy(Vec2(0, -2.5f * kLineHeight), true);
  std::vector<DrawnLine> halfway = DrawnLines();
  EXPECT_EQ(component->GetBottomLine(), 7.5f);
  ASSERT_FALSE(halfway.empty());
  EXPECT_EQ(halfway.back(), DrawnLine(kNewestLineTop + kLineHeight / 2, 8)) << "line 8 partly below the edge";
}

TEST_F(LogDisplayComponentTest, AnAttachedConsoleIsShownAndFollowed) {
  AddOutsideScrollArea();
  AddLine("private");
  RenderFrame();
  Console own;
  // Once attached, the display shows and follows the other console instead of its own.
  component->AttachConsole(&own);
  own.AddLine("aa");
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{kNewestLineTop, 2}}));
  AddLine("aaa");
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{kNewestLineTop - kLineHeight, 2}, {kNewestLineTop, 3}}))
      << "added text goes to the attached console";
  EXPECT_EQ(own.GetLineCount(), 2u);
  // The entities are deleted while `own`, a local, is still alive, since the component was given
  // its address.
  root->DeleteAllChildren();
}

TEST_F(LogDisplayComponentTest, TheGameHearsOfEveryDisplayAddedAndDestroyed) {
  AddOutsideScrollArea();
  // The game's hook runs once when a display is added and once more when it is destroyed.
  EXPECT_EQ(ChatTabContainerHookCalls(), 1);
  component->GetParent()->DeleteComponentByName("LogDisplay");
  EXPECT_EQ(ChatTabContainerHookCalls(), 2);
}

class ChatLinesTest : public LogDisplayComponentTest {
protected:
  void SetUp() override {
    LogDisplayComponentTest::SetUp();
    AddOutsideScrollArea();
    // Each line is "category:text"; the texts name the list they should land in.
    for (const char* line : {"4:w1", "16:p1", "32:p2", "64:s1", "128:p3", "0:plain"}) {
      component->AddCategorizedLine(line);
    }
  }

  using Lines = std::vector<std::string>;
};

TEST_F(ChatLinesTest, WithoutATabBarTheGameSettingChoosesTheLines) {
  // Mask 4 | 64 is what the custom setting 4 shows.
  SetTestClientChatMask(4 | 64);
  const struct {
    int32_t setting;
    Lines lines;
  } cases[] = {
      {0, {"w1", "p1", "p2", "s1", "p3", "plain"}},
      {1, {"w1"}},
      {2, {"p1", "p2", "p3"}},  // 32 and 128 are filed with the private lines
      {3, {"s1"}},
      {4, {"w1", "s1"}},  // the categories of the custom mask
      {5, {}},
      {-1, {}},
  };
  for (const auto& c : cases) {
    ChatTabSetting() = c.setting;
    EXPECT_EQ(component->CollectLinesForActiveTab(), c.lines) << c.setting;
  }
}

TEST_F(ChatLinesTest, TheTabBarsActiveTabChoosesTheLines) {
  auto* bar = new TabComponent();
  bar->SetName(kTabComponentName);
  root->AddComponent(bar);
  // Tabs without pictures are enough here.
  for (const char* name : {"All", "World", "Private", "System", "Custom", "Setting", "Trade"}) {
    // Tab indices follow this order, so tab 4 is "Custom" and tab 6 is "Trade".
    bar->AddTab(name, nullptr, TabButtonArt{}, nullptr);
  }
  SetTestClientChatMask(16);
  const struct {
    int32_t tab;
    Lines lines;
  } cases[] = {
      {0, {"w1", "p1", "p2", "s1", "p3", "plain"}},
      {2, {"p1", "p2", "p3"}},
      {4, {"p1"}},  // the mask matches the category as filed by the game, not as filed here
      {5, {"p1"}},  // "Setting" shows the tab before it, "Custom"
      {6, {}},
  };
  for (const auto& c : cases) {
    bar->SelectTab(c.tab);
    EXPECT_EQ(component->CollectLinesForActiveTab(), c.lines) << c.tab;
  }
}

TEST_F(ChatLinesTest, EachListKeepsTheLastHundredLines) {
  // The call returns the category given by the line.
  EXPECT_EQ(component->AddCategorizedLine("32:whisper"), 32) << "the game's category";
  for (int i = 1; i <= 100; ++i) {
    component->AddCategorizedLine("4:line " + std::to_string(i));
  }
  ChatTabSetting() = 0;
  Lines all = component->CollectLinesForActiveTab();
  ASSERT_EQ(all.size(), 100u);
  EXPECT_EQ(all.front(), "line 1");
  component->AddCategorizedLine("4:line 101");
  ChatTabSetting() = 1;
  Lines world = component->CollectLinesForActiveTab();
  ASSERT_EQ(world.size(), 100u);
  EXPECT_EQ(world.front(), "line 2");
  EXPECT_EQ(world.back(), "line 101");
  ChatTabSetting() = 2;
  // The private list keeps its own lines, unaffected by the overflow of the others.
  EXPECT_EQ(component->CollectLinesForActiveTab(), (Lines{"p1", "p2", "p3", "whisper"}));
}

}  // namespace
