/*
 * Tests the Scroll entity and its scroll component: building from ScrollAreaSettings, clamping the
 * offset, setting bounds silently, following a parent, and responding to the wheel, a thumb drag,
 * a content drag and finger tracking. The fixture builds an area at (100,50) with a 200 x 100
 * window whose bounds let the content move up by 100, then steps 200 ms in 20 ms steps so it
 * settles before input. Tests drive the fake input, step time and read back the component's
 * offset, the content's pos2d or the bar's clipRect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "components/FilterInputForScrollComponent.h"
#include "components/RenderScissorComponent.h"
#include "components/ScrollBarRenderComponent.h"
#include "components/ScrollComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/HorizontalScrollBar.h"
#include "guikit/Scroll.h"
#include "guikit/ScrollBar.h"
#include "support/ComponentNames.h"
#include "support/GuiTest.h"

namespace {

// A scroll area at (100, 50) with a window of 200 x 100 whose content is 100 taller.
class ScrollTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    ScrollAreaSettings settings;
    settings.position = Vec2(100, 50);
    settings.size = Vec2(200, 100);
    area = static_cast<Scroll*>(root->AddEntity(new Scroll(settings)));
    scroll = area->GetScrollComponent();
    // A top of -100 makes 0 to -100 the allowed vertical offset.
    scroll->GetVar("boundsRect")->SetRect(Rect(0, -100, 0, 0));
    app.StepFor(200, 20);
  }

  Scroll* area = nullptr;
  ScrollComponent* scroll = nullptr;
};

TEST_F(ScrollTest, IsBuiltFromItsSettings) {
  EXPECT_EQ(area->GetName(), "scroll");
  // Children come as content, vertical bar, horizontal bar, and the content is the first of them.
  EXPECT_EQ(ChildNames(area), (std::vector<std::string>{"scroll_child", "ScrollBar", "HorizontalScrollBar"}));
  EXPECT_EQ(area->GetContent(), area->GetChildren()[0]);
  EXPECT_EQ(area->GetVar("color")->GetUInt32(), 0xFFE1A4FFu);
  EXPECT_EQ(area->GetVar("pos2d")->GetVec2(), Vec2(100, 50));
  EXPECT_EQ(area->GetVar("size2d")->GetVec2(), Vec2(200, 100));
  // Without a scissor host the area itself carries the scissor; with one, the host gets it as its
  // only component.
  EXPECT_EQ(area->GetScissorComponent()->GetParent(), area);
  EXPECT_NE(area->GetVerticalBar()->GetRenderComponent(), nullptr) << "added with the bar";
  EXPECT_EQ(scroll->GetVar("fingerTracking")->GetUInt32(), 0u);
  EXPECT_EQ(area->GetVariables().FindVar("useScrollWidth"), nullptr);

  Entity* host = AddEntity(root, "host");
  ScrollAreaSettings settings;
  settings.scissorHost = host;
  settings.fingerTracking = true;
  settings.useScrollWidth = true;
  Scroll* named = Scroll::ScrollWithName("list", settings);
  root->AddEntity(named);
  EXPECT_EQ(named->GetName(), "list");
  EXPECT_EQ(named->GetScissorComponent()->GetParent(), host);
  EXPECT_EQ(ComponentNames(host), std::vector<std::string>{"RenderScissor"});
  EXPECT_EQ(named->GetScrollComponent()->GetVar("fingerTracking")->GetUInt32(), 1u);
  EXPECT_EQ(named->GetVar("useScrollWidth")->GetUInt32(), 1u);
}

TEST_F(ScrollTest, ItsOffsetCopyIsTheClampedOffset) {
  // -500 clamps to -100, and the content's pos2d follows the clamped offset.
  scroll->MoveBy(Vec2(0, -500), false);
  EXPECT_EQ(area->GetOffset(), Vec2(0, -100));
  EXPECT_EQ(area->GetContent()->GetVar("pos2d")->GetVec2(), Vec2(0, -100));
}

TEST_F(ScrollTest, SetScrollBoundsChangesTheRangeSilently) {
  int changes = 0;
  scroll->GetVar("boundsRect")->ChangeSignal().connect([&changes](Variant*) { ++changes; });
  // Replacing the bounds this way does not raise the variable's change signal.
  area->SetScrollBounds(Rect(-10, -20, 0, 0));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(scroll->GetVar("boundsRect")->GetRect(), Rect(-10, -20, 0, 0));
}

// A following area is inset by 8 top and bottom: a 200-high parent gives y 8 and height 184, and
// after the parent moves to (20,30) at height 50 it becomes y 38 and height 34 at once, without
// stepping.
TEST_F(ScrollTest, FollowsItsParentWithAMarginAboveAndBelow) {
  Entity* panel = AddEntity(root, "panel");
  panel->GetVar("pos2d")->SetVec2(Vec2(0, 0));
  panel->GetVar("size2d")->SetVec2(Vec2(300, 200));
  ScrollAreaSettings settings;
  settings.followParent = true;
  Scroll* follower = static_cast<Scroll*>(panel->AddEntity(new Scroll(settings)));
  EXPECT_EQ(follower->GetVar("pos2d")->GetVec2(), Vec2(0, 8));
  EXPECT_EQ(follower->GetVar("size2d")->GetVec2(), Vec2(300, 184));
  panel->GetVar("pos2d")->SetVec2(Vec2(20, 30));
  panel->GetVar("size2d")->SetVec2(Vec2(100, 50));
  EXPECT_EQ(follower->GetVar("pos2d")->GetVec2(), Vec2(20, 38));
  EXPECT_EQ(follower->GetVar("size2d")->GetVec2(), Vec2(100, 34));
}

// The window spans x 100 to 300 from y 50, and the bar column reaches 308 (the thumb test shows
// it), so 305 scrolls while 320 and y 40 do not. Each case resets progress to the top, and a
// negative wheel delta moves the offset below 0.
TEST_F(ScrollTest, TheWheelScrollsTheAreaUnderThePointerAndItsBarColumn) {
  const struct {
    const char* label;
    int32_t x;
    int32_t y;
    bool scrolls;
  } cases[] = {
      {"inside", 150, 100, true},
      {"on the bar column right of the window", 305, 100, true},
      {"beyond the bar", 320, 100, false},
      {"above", 150, 40, false},
  };
  for (const auto& c : cases) {
    VariantList top = MakeVariantList1(Variant(Vec2(0, 0)));
    scroll->GetVariables().CallFunction("SetProgress", &top);
    RenderFrame();  // the bar publishes its width
    input.Wheel(c.x, c.y, -120);
    app.StepFor(4000, 20);  // until it rests
    EXPECT_EQ(scroll->GetOffset().y < 0, c.scrolls) << c.label;
  }
}

// The thumb of the 100-high window over a range of 100 is 50 long; its touch rectangle (a cap of 8
// beyond each end) is 66, leaving 34 of travel for the whole range.
TEST_F(ScrollTest, DraggingTheThumbScrollsByItsShareOfTheFreeLength) {
  // The thumb is 50..100 and its touch rect adds 8 above and below, giving 42..108.
  RenderFrame();
  const Rect thumb = area->GetVerticalBar()->GetVar("clipRect")->GetRect();
  ASSERT_EQ(thumb, Rect(300, 42, 308, 108));
  input.Press(304, 75);
  input.Move(304, 92);
  EXPECT_NEAR(scroll->GetOffset().y, -50, 1e-3) << "17 of 34 is half the range";
  input.Release(304, 92);
  // The content drag downward cannot push the offset back above -50, as the bar drag has ended and
  // the pointer's release left nothing to follow.
  input.Press(200, 100);
  input.Move(200, 120);
  EXPECT_GT(scroll->GetOffset().y, -50.001f)
      << "the release ended the bar drag: this drag only gathers momentum";
}

// Dragging the content up 60 leaves a negative offset at release, and further steps carry it lower
// still.
TEST_F(ScrollTest, ADragOfTheContentGlidesOnAfterTheRelease) {
  input.Press(200, 120);
  input.Move(200, 100);
  input.Move(200, 60);
  input.Release(200, 60);
  const float released = scroll->GetOffset().y;
  EXPECT_LT(released, 0);
  app.StepFor(200, 20);
  EXPECT_LT(scroll->GetOffset().y, released);
}

// Marking the touch as handled by a button inside the content makes the area ignore the whole drag
// even in direct style, so the offset stays at zero and progress2d is never set.
TEST_F(ScrollTest, WithFingerTrackingAFingerThatAButtonInsideTookLeavesTheAreaAlone) {
  scroll->GetVar("fingerTracking")->SetUInt32(1);
  scroll->GetVar("scrollStyle")->SetUInt32(1);  // direct: a drag of its own would move at once
  Entity* button = AddEntity(area->GetContent(), "button");
  input.Press(200, 100);
  app.GetTouchInputTrackInfo(0)->MarkHandled(true, button);  // as a pressed button claims it
  input.Move(200, 60);
  input.Release(200, 60);
  app.StepFor(200, 20);
  EXPECT_EQ(scroll->GetOffset(), Vec2(0, 0));
  EXPECT_FALSE(scroll->GetVar("progress2d")->IsSet()) << "no fraction before the area first moves";
}

// Each window is covered by a thumb at least its own height, leaving no free length for the
// travel; moving the pointer must keep the offset at zero and progress2d must not become NaN.
TEST_F(ScrollTest, AThumbAsLongAsTheWindowOrLongerMovesNothing) {
  const struct {
    float windowHeight;
    float range;
  } cases[] = {
      {32, 100},  // a thumb of two caps (16) and its touch margins: exactly 32
      {100, 1},   // ratio 1.01: a thumb of 99 and its margins
  };
  for (const auto& c : cases) {
    ScrollAreaSettings settings;
    settings.position = Vec2(100, 200);
    settings.size = Vec2(200, c.windowHeight);
    Scroll* small = static_cast<Scroll*>(root->AddEntity(Scroll::ScrollWithName("small", settings)));
    small->GetScrollComponent()->GetVar("boundsRect")->SetRect(Rect(0, -c.range, 0, 0));
    RenderFrame();
    ASSERT_GE(small->GetVerticalBar()->GetVar("clipRect")->GetRect().GetHeight(), c.windowHeight);
    input.Press(304, 210);
    for (const int32_t y : {210, 225}) {
      input.Move(304, y);
      EXPECT_EQ(small->GetOffset(), Vec2(0, 0)) << "window " << c.windowHeight << ", pointer at " << y;
      EXPECT_FALSE(std::isnan(small->GetScrollComponent()->GetVar("progress2d")->GetVec2().y));
    }
    input.Release(304, 225);
    // The small area is removed so each case starts with only the fixture's area present.
    root->DetachChild(small, true);
  }
}

}  // namespace
