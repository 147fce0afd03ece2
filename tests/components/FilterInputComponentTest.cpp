/*
 * Tests the filter component that decides, for each input event offered to the box, whether
 * delivery passes, skips the box or skips its children. Answer calls the box's "FilterOnInput"
 * directly with the event kind in item 0, the pointer in item 1 and the verdict in item 3, then
 * reads the verdict back. The other tests send real presses and wheels through the tree and watch
 * OnInput, mouse handling and the debug overlay's draws.
 */
#include <gtest/gtest.h>

#include "components/FilterInputComponent.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/EntityDraws.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

// root { panel at (100, 100) { box at (10, 20) of 30 x 40, filtered { child } } }.
class FilterInputComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    panel = AddEntity(root, "panel");
    panel->GetVar("pos2d")->SetVec2(Vec2(100, 100));
    box = AddEntity(panel, "box");
    box->GetVar("pos2d")->SetVec2(Vec2(10, 20));
    box->GetVar("size2d")->SetVec2(Vec2(30, 40));
    child = AddEntity(box, "child");
    // Kept as the concrete type so tests can call SetDebugOverlay on it.
    filter = static_cast<FilterInputComponent*>(box->AddComponent(new FilterInputComponent()));
  }

  // The filter's answer to an event of the kind at the pointer (in the panel's box).
  uint32_t Answer(int32_t kind, const Vec2& pointer) {
    VariantList list;
    list[0].SetInt32(kind);
    list[1].SetVec2(pointer);
    // The verdict starts as pass, so a filter that does not refuse leaves pass in place.
    list[3].SetUInt32(DELIVERY_FILTER_PASS);
    box->GetVariables().CallFunction("FilterOnInput", &list);
    return list[3].GetUInt32();
  }

  Entity* panel = nullptr;
  Entity* box = nullptr;
  Entity* child = nullptr;
  FilterInputComponent* filter = nullptr;
};

TEST_F(FilterInputComponentTest, EachModeTestsItsKindsWithItsTest) {
  // Test B looks in the component's clip rectangle, at the pointer moved by the panel's position;
  // test D in the box's, at the pointer moved by the box's parent offsets.
  filter->GetVar("clipRect")->SetRect(Rect(100, 100, 150, 150));
  // Matches the box on screen: the panel's (100, 100) plus the box's (10, 20) gives (110, 120),
  // and the size 30 x 40 gives (140, 160).
  box->GetVar("clipRect")->SetRect(Rect(110, 120, 140, 160));
  // Moved by the panel, (15, 25) becomes (115, 125), inside both rectangles.
  const Vec2 inBox(15, 25);
  // Moved by the panel, (5, 5) becomes (105, 105), inside the component's rectangle but left of
  // and above the box.
  const Vec2 outOfBox(5, 5);
  // Moved by the panel, (60, 60) becomes (160, 160), past the right and bottom of both rectangles.
  const Vec2 outOfClip(60, 60);
  constexpr int32_t down = GUI_MESSAGE_CLICK_START;
  constexpr int32_t up = GUI_MESSAGE_CLICK_END;
  constexpr int32_t move = GUI_MESSAGE_CLICK_MOVE;
  constexpr int32_t rawMove = GUI_MESSAGE_CLICK_MOVE_RAW;
  constexpr int32_t wheel = GUI_MESSAGE_MOUSE_WHEEL;
  constexpr int32_t character = GUI_MESSAGE_CHAR;
  const struct {
    uint32_t mode;
    int32_t kind;
    Vec2 pointer;
    uint32_t answer;
  } cases[] = {
      {0, down, inBox, DELIVERY_FILTER_PASS},
      {0, down, outOfClip, DELIVERY_FILTER_SKIP},
      {0, up, outOfClip, DELIVERY_FILTER_SKIP},
      {0, rawMove, outOfClip, DELIVERY_FILTER_PASS},
      {1, down, inBox, DELIVERY_FILTER_PASS},
      {1, down, outOfBox, DELIVERY_FILTER_SKIP},
      {1, move, outOfBox, DELIVERY_FILTER_SKIP},
      {1, wheel, outOfBox, DELIVERY_FILTER_SKIP},
      {1, up, outOfBox, DELIVERY_FILTER_PASS},
      {1, character, outOfBox, DELIVERY_FILTER_PASS},
      {2, down, inBox, DELIVERY_FILTER_SKIP},
      {2, character, inBox, DELIVERY_FILTER_SKIP},
      {3, down, inBox, DELIVERY_FILTER_SKIP_CHILDREN},
      {4, down, outOfBox, DELIVERY_FILTER_PASS},
      {5, down, inBox, DELIVERY_FILTER_SKIP_CHILDREN},
      {5, down, outOfClip, DELIVERY_FILTER_SKIP_CHILDREN},
      {5, character, inBox, DELIVERY_FILTER_SKIP_CHILDREN},
      {6, up, outOfClip, DELIVERY_FILTER_SKIP},
      {6, rawMove, outOfClip, DELIVERY_FILTER_PASS},
      {7, up, outOfBox, DELIVERY_FILTER_SKIP},
      {7, up, inBox, DELIVERY_FILTER_PASS},
      // Test C: the clip rectangle's size (50 x 50) from the box's position (10, 20).
      {8, down, Vec2(55, 65), DELIVERY_FILTER_PASS},
      {8, down, outOfBox, DELIVERY_FILTER_SKIP},
      {9, down, inBox, DELIVERY_FILTER_PASS},
      {9, up, outOfBox, DELIVERY_FILTER_SKIP},
      {9, wheel, inBox, DELIVERY_FILTER_PASS},
      {9, move, inBox, DELIVERY_FILTER_SKIP},
      {9, character, inBox, DELIVERY_FILTER_SKIP},
  };
  // The same component is reused for every case, with only its mode changed before each question.
  for (const auto& c : cases) {
    filter->GetVar("mode")->SetUInt32(c.mode);
    EXPECT_EQ(Answer(c.kind, c.pointer), c.answer)
        << "mode " << c.mode << ", kind " << c.kind << ", at " << c.pointer.x << "," << c.pointer.y;
  }
  // Modes 0 to 9 are all known, so no case may raise the application's error flag.
  EXPECT_FALSE(app.GetErrorFlag());
}

TEST_F(FilterInputComponentTest, AnUnknownModeIsReportedAndFiltersNothing) {
  // 10 lies outside the modes of the table above; the verdict stays pass even for a pointer far
  // outside every rectangle.
  filter->GetVar("mode")->SetUInt32(10);
  LogCapture log;
  EXPECT_EQ(Answer(GUI_MESSAGE_CLICK_START, Vec2(-500, -500)), DELIVERY_FILTER_PASS);
  EXPECT_TRUE(log.Contains("ERROR: FilterInputComponent: Unknown mode 10"));
}

TEST_F(FilterInputComponentTest, ASecondFilterKeepsTheRefusalOfTheFirst) {
  filter->GetVar("mode")->SetUInt32(2);
  auto* second = static_cast<FilterInputComponent*>(box->AddComponent(new FilterInputComponent()));
  second->GetVar("mode")->SetUInt32(5);
  // The first filter, in mode 2, skips; the second, in mode 5, would answer skip children, yet the
  // answer stays skip.
  EXPECT_EQ(Answer(GUI_MESSAGE_CLICK_START, Vec2(15, 25)), DELIVERY_FILTER_SKIP);
}

TEST_F(FilterInputComponentTest, OnlyPressesOnTheBoxReachItAndItsChildren) {
  CallTrace trace;
  trace.Watch(box, "OnInput");
  trace.Watch(child, "OnInput");
  // (105, 105) is inside the panel but outside the box's (110, 120)–(140, 160), so neither the box
  // nor its child sees it.
  input.Press(105, 105);
  EXPECT_EQ(trace.Joined(), "");
  // Inside the box, so the press reaches the child before the box.
  input.Press(115, 125);
  EXPECT_EQ(trace.Joined(), "child.OnInput box.OnInput");
  EXPECT_TRUE(app.GetTouchInputTrackInfo(0)->IsDown());
}

TEST_F(FilterInputComponentTest, AWheelOverTheBoxMarksTheMouseAsHandledByIt) {
  // Outside the box, the wheel is refused and the mouse stays unhandled.
  input.Wheel(105, 105, 120);
  EXPECT_FALSE(app.IsMouseInputHandled(0));
  input.Wheel(115, 125, 120);
  EXPECT_TRUE(app.IsMouseInputHandled(0));
  EXPECT_EQ(app.GetMouseInputTrackInfo(0)->GetHandlingEntity(), box);
}

TEST_F(FilterInputComponentTest, RemovingTheFilterLetsEverythingThrough) {
  // With no filter left, even a press at (5, 5), far outside the box, reaches its OnInput.
  box->DeleteComponentByName("FilterInput");
  EXPECT_EQ(box->GetFilterCount(), 0);
  CallTrace trace;
  trace.Watch(box, "OnInput");
  input.Press(5, 5);
  EXPECT_EQ(trace.Joined(), "box.OnInput");
}

TEST_F(FilterInputComponentTest, TheDebugOverlayOutlinesTheLastTestInItsOutcomesColour) {
  filter->SetDebugOverlay(true);
  // The refused press at (105, 105) gives a first bar from 100 to 110, a 10-pixel span round the
  // point, and the box's top edge as the fifth bar.
  input.Press(105, 105);
  RenderFrame();
  const std::vector<gpu::RecordedDraw> outline = draws.Of(box);
  // Four bars round the tested point and four round the box, in the refusal's black.
  ASSERT_EQ(outline.size(), 8u);
  EXPECT_EQ(QuadRect(outline[0]), Rect(100, 100, 110, 101));
  EXPECT_EQ(QuadRect(outline[4]), Rect(110, 120, 140, 121));
  for (const gpu::RecordedDraw& bar : outline) {
    EXPECT_EQ(DrawColor(bar), 0x000000FFu);
  }
  // A press inside the box is passed, and the outline turns white.
  input.Press(115, 125);
  RenderFrame();
  EXPECT_EQ(DrawColor(draws.Of(box)[0]), 0xFFFFFFFFu);
}

}  // namespace
