/*
 * Checks the scroll component on a 200 x 100 area. The tests cover clamping offsets to the bounds
 * and publishing progress, the wheel, the momentum and direct drag styles, and fake scrolls. They
 * also cover swipe detection that claims and then marks the finger, finger tracking, and eating
 * all input. Offsets run from (0, 0) to the bounds' left and top, and the area's child is placed
 * at the offset. Fire sends pointer events through the area's function table as point, an empty
 * second value and finger. Frame advances the clock by one 20 ms frame, and the momentum steps act
 * on each frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/BaseApp.h"
#include "components/ScrollComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/GuiTest.h"

namespace {

constexpr float kFrameMs = 20;  // a delta factor of 1

// root { area of 200 x 100 with the "Scroll" component { content } }, range (-100, -300) .. (0, 0);
// the clock runs in 20 ms frames.
class ScrollComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    area = AddEntity(root, "area");
    area->GetVar("size2d")->SetVec2(Vec2(200, 100));
    content = AddEntity(area, "content");
    scroll = new ScrollComponent();
    area->AddComponent(scroll);
    scroll->GetVar("boundsRect")->SetRect(Rect(-100, -300, 0, 0));
    app.StepFor(200, kFrameMs);
  }

  void Fire(const char* function, VariantList list) { area->GetVariables().CallFunction(function, &list); }
  void OverStart(Vec2 point, uint32_t finger = 0) {
    Fire("OnOverStart", MakeVariantList3(Variant(point), Variant(), Variant(finger)));
  }
  void OverMove(Vec2 point, uint32_t finger = 0) {
    Fire("OnOverMove", MakeVariantList3(Variant(point), Variant(), Variant(finger)));
  }
  void OverEnd(uint32_t finger = 0) {
    Fire("OnOverEnd", MakeVariantList3(Variant(), Variant(), Variant(finger)));
  }
  void SetStyle(uint32_t style) { scroll->GetVar("scrollStyle")->SetUInt32(style); }
  void Frame() { app.Step(kFrameMs); }
  Vec2 Progress() { return scroll->GetVar("progress2d")->GetVec2(); }
  Vec2 ContentPosition() { return content->GetVar("pos2d")->GetVec2(); }

  Entity* area = nullptr;
  Entity* content = nullptr;
  ScrollComponent* scroll = nullptr;
};

// Compares each axis within 1e-4, since fractions such as 1/3 aren't exact in float.
void ExpectVec2Near(const Vec2& actual, const Vec2& expected, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << label;
}

TEST_F(ScrollComponentTest, MovesAndJumpsStayInsideTheBoundsAndPublishTheFraction) {
  // Progress is the offset over the bounds' left and top, so MoveBy(-50, -100) within (-100, -300)
  // gives (0.5, 1/3). Moves and progress are clamped, so (2, -1) becomes (1, 0) and an offset of
  // (-100, 0). A top of 50 below a bottom of 10 is replaced by 10, and the offset is held there.
  const struct {
    const char* label;
    Rect bounds;
    bool setProgress;  // else MoveBy
    Vec2 argument;
    Vec2 offset;
    Vec2 progress;
    Rect boundsAfter;
  } cases[] = {
      {"empty bounds", Rect(), false, Vec2(30, -40), Vec2(0, 0), Vec2(0, 0), Rect()},
      {"inside", Rect(-100, -300, 0, 0), false, Vec2(-50, -100), Vec2(-50, -100), Vec2(0.5f, 1 / 3.0f),
       Rect(-100, -300, 0, 0)},
      {"beyond the start", Rect(-100, -300, 0, 0), false, Vec2(500, 500), Vec2(0, 0), Vec2(0, 0),
       Rect(-100, -300, 0, 0)},
      {"beyond the end", Rect(-100, -300, 0, 0), false, Vec2(-900, -900), Vec2(-100, -300), Vec2(1, 1),
       Rect(-100, -300, 0, 0)},
      {"top below bottom", Rect(0, 50, 0, 10), false, Vec2(0, -5), Vec2(0, 10), Vec2(0, 0),
       Rect(0, 10, 0, 10)},
      {"progress 0 shows right and bottom", Rect(-100, -300, 0, 0), true, Vec2(0, 0), Vec2(0, 0), Vec2(0, 0),
       Rect(-100, -300, 0, 0)},
      {"progress 1 shows left and top", Rect(-100, -300, 0, 0), true, Vec2(1, 1), Vec2(-100, -300),
       Vec2(1, 1), Rect(-100, -300, 0, 0)},
      {"progress halfway", Rect(-100, -300, 0, 0), true, Vec2(0.5f, 0.5f), Vec2(-50, -150), Vec2(0.5f, 0.5f),
       Rect(-100, -300, 0, 0)},
      {"progress out of range", Rect(-100, -300, 0, 0), true, Vec2(2, -1), Vec2(-100, 0), Vec2(1, 0),
       Rect(-100, -300, 0, 0)},
  };
  for (const auto& c : cases) {
    // Each case rebuilds the area's child and component, so no offset or bounds carry over from
    // the case before.
    area->DeleteAllChildren();
    area->RemoveAllComponents();
    content = AddEntity(area, "content");
    scroll = new ScrollComponent();
    area->AddComponent(scroll);
    scroll->GetVar("boundsRect")->SetRect(c.bounds);
    if (c.setProgress) {
      VariantList list = MakeVariantList1(Variant(c.argument));
      scroll->GetVariables().CallFunction("SetProgress", &list);
    } else {
      scroll->MoveBy(c.argument, false);
    }
    ExpectVec2Near(scroll->GetOffset(), c.offset, c.label);
    ExpectVec2Near(Progress(), c.progress, c.label);
    ExpectVec2Near(ContentPosition(), c.offset, std::string(c.label) + ": every child follows");
    EXPECT_EQ(scroll->GetVar("boundsRect")->GetRect(), c.boundsAfter) << c.label;
  }
}

TEST_F(ScrollComponentTest, AZeroMoveChangesNothingUnlessForced) {
  int changes = 0;
  // Counts change signals on progress2d to tell whether a move published anything.
  scroll->GetVar("progress2d")->ChangeSignal().connect([&changes](Variant*) { ++changes; });
  scroll->MoveBy(Vec2(0, 0), false);
  Frame();  // no velocity: the momentum step moves nothing either
  EXPECT_EQ(changes, 0);
  // Forcing publishes once even though nothing moved.
  scroll->MoveBy(Vec2(0, 0), true);
  EXPECT_EQ(changes, 1);
}

TEST_F(ScrollComponentTest, AWheelNotchMovesTenUnitsInTheFirstFrameAndAboutAHundredInAll) {
  scroll->GetVar("boundsRect")->SetRect(Rect(0, -1000, 0, 0));
  input.Wheel(10, 10, -120);  // its frame is short: it applies that frame's delta factor
  // The first frame moves 10 units times that frame's delta factor.
  EXPECT_NEAR(scroll->GetOffset().y, -10 * app.GetGameTimer().GetDeltaFactor(), 1e-4);
  const float first = scroll->GetOffset().y;
  Frame();
  EXPECT_LT(scroll->GetOffset().y, first) << "the velocity carries on";
  app.StepFor(4000, kFrameMs);
  // Once at rest, the notch has moved about 100 in all.
  EXPECT_NEAR(scroll->GetOffset().y, -100, 0.01);
  EXPECT_EQ(scroll->GetVelocity(), Vec2(0, 0)) << "comes to rest";

  input.Wheel(10, 10, 240);  // any size of turn is one notch
  app.StepFor(4000, kFrameMs);
  EXPECT_NEAR(scroll->GetOffset().y, 0, 0.01);
}

TEST_F(ScrollComponentTest, MomentumDecaysByTheFrictionEachFrame) {
  // Style 0 is momentum: a drag sets the velocity instead of moving the offset.
  SetStyle(0);
  OverStart(Vec2(50, 80));
  OverMove(Vec2(50, 20));
  EXPECT_EQ(scroll->GetOffset(), Vec2(0, 0)) << "a momentum drag moves nothing until the next update";
  // The drag's travel of -60 times 0.15 gives a velocity of -9.
  EXPECT_NEAR(scroll->GetVelocity().y, -60 * 0.15f, 1e-4);
  Frame();
  // Each frame adds the velocity and then multiplies it by 0.9: -9, then -8.1, for -17.1 after two
  // frames.
  EXPECT_NEAR(scroll->GetOffset().y, -9, 1e-4);
  EXPECT_NEAR(scroll->GetVelocity().y, -9 * 0.9f, 1e-4);
  Frame();
  EXPECT_NEAR(scroll->GetOffset().y, -9 - 8.1f, 1e-4);
}

TEST_F(ScrollComponentTest, TheDirectStyleFollowsThePointerAndKeepsTheWheelForTheNextDrag) {
  // Style 1 moves by the pointer's travel at once: (40 - 50, 50 - 80) = (-10, -30).
  SetStyle(1);
  OverStart(Vec2(50, 80));
  OverMove(Vec2(40, 50));
  EXPECT_EQ(scroll->GetOffset(), Vec2(-10, -30));
  // In this style the wheel notch is stored and applied to the next drag move rather than to a
  // frame.
  input.Wheel(10, 10, 120);
  Frame();
  EXPECT_EQ(scroll->GetOffset(), Vec2(-10, -30)) << "no momentum step in the direct style";
  OverMove(Vec2(40, 40));
  EXPECT_EQ(scroll->GetOffset(), Vec2(-10, -30)) << "the wheel's 10 cancels the move of -10";
  OverMove(Vec2(40, 35));
  EXPECT_EQ(scroll->GetOffset(), Vec2(-10, -35));
}

TEST_F(ScrollComponentTest, AFakeScrollMovesAsADirectDragInEitherStyle) {
  SetStyle(0);
  // The offset is the second point minus the first: (-20 - 0, 60 - 100).
  Fire("OnFakeScrollToEntity", MakeVariantList2(Variant(Vec2(0, 100)), Variant(Vec2(-20, 60))));
  EXPECT_EQ(scroll->GetOffset(), Vec2(-20, -40));
}

TEST_F(ScrollComponentTest, ASwipeMarksTheFingerHandledAndStartsAHeldBackMomentum) {
  scroll->GetVar("dontScrollUntilSwipeDetected")->SetUInt32(1);
  input.Press(50, 50);  // a finger down, unhandled
  TouchInputTrackInfo& touch = *app.GetTouchInputTrackInfo(0);
  OverStart(Vec2(50, 50));
  // OverStart only puts a secondary claim on the finger, without marking it handled.
  EXPECT_TRUE(touch.HasSecondaryClaim());
  OverMove(Vec2(50, 30));
  Frame();
  EXPECT_EQ(scroll->GetOffset(), Vec2(0, 0)) << "held back: 20 is no swipe yet";
  EXPECT_FALSE(touch.IsHandled());
  OverMove(Vec2(50, 20));
  EXPECT_TRUE(touch.IsHandled()) << "30 of travel is a swipe";
  EXPECT_EQ(touch.GetHandlingEntity(), area);
  Frame();
  EXPECT_LT(scroll->GetOffset().y, 0) << "the gathered velocity moves now";

  // Ending the touch drops the claim but leaves the swipe's handled mark.
  OverEnd();
  EXPECT_FALSE(touch.HasSecondaryClaim());
  EXPECT_TRUE(touch.IsHandled()) << "the swipe's mark stays";
}

TEST_F(ScrollComponentTest, SmallMovesAddUpOverSeveralTouchesUntilASwipe) {
  TouchInputTrackInfo& touch = *app.GetTouchInputTrackInfo(0);
  // Each touch travels 10 and the distance carries across touches, so the third passes the
  // threshold of 25.
  for (int i = 0; i < 3; ++i) {
    OverStart(Vec2(50, 50));
    OverMove(Vec2(50, 40));
    OverEnd();
  }
  EXPECT_TRUE(touch.IsHandled()) << "10 + 10 + 10 passes 25";
}

TEST_F(ScrollComponentTest, ADirectDragIsHeldBackOnlyWithoutASwipeDistance) {
  SetStyle(1);
  scroll->GetVar("dontScrollUntilSwipeDetected")->SetUInt32(1);
  OverStart(Vec2(50, 50));
  OverMove(Vec2(50, 40));
  EXPECT_EQ(scroll->GetOffset(), Vec2(0, -10)) << "a swipe distance leaves the direct style free";

  // With the swipe distance at 0 the direct drag is held back: the offset stays put and the move
  // of -20 goes into velocity.
  scroll->GetVar("swipeDetectDistance")->SetFloat(0);
  OverMove(Vec2(50, 20));
  EXPECT_EQ(scroll->GetOffset(), Vec2(0, -10));
  EXPECT_EQ(scroll->GetVelocity(), Vec2(0, -20)) << "the held-back movement is kept";
}

TEST_F(ScrollComponentTest, WithFingerTrackingASecondFingerIsIgnoredUntilTheFirstLifts) {
  SetStyle(1);
  scroll->GetVar("fingerTracking")->SetUInt32(1);
  OverStart(Vec2(50, 50), 0);
  OverMove(Vec2(50, 40), 0);
  EXPECT_EQ(scroll->GetOffset(), Vec2(0, -10));
  // Finger 1 starts, moves and ends while finger 0 holds the claim, and none of it counts.
  OverStart(Vec2(10, 90), 1);
  OverMove(Vec2(10, 10), 1);
  OverEnd(1);
  OverMove(Vec2(50, 30), 0);
  EXPECT_EQ(scroll->GetOffset(), Vec2(0, -20)) << "finger 1 neither moved nor ended the claim";
  OverEnd(0);
  // Once finger 0 has lifted, finger 1 can take over, and its 10 of travel moves the offset.
  OverStart(Vec2(10, 90), 1);
  OverMove(Vec2(10, 80), 1);
  EXPECT_EQ(scroll->GetOffset(), Vec2(0, -30));
}

TEST_F(ScrollComponentTest, EatingAllInputClaimsAnUnhandledFingerAtOnce) {
  scroll->GetVar("fingerTracking")->SetUInt32(1);
  scroll->GetVar("eatAllInput")->SetUInt32(1);
  TouchInputTrackInfo& first = *app.GetTouchInputTrackInfo(0);
  TouchInputTrackInfo& second = *app.GetTouchInputTrackInfo(1);
  // Finger 1 is marked as handled by root before the area sees it.
  second.MarkHandled(true, root);
  OverStart(Vec2(50, 50), 1);
  EXPECT_FALSE(second.HasSecondaryClaim()) << "a finger another entity took is left alone";
  // Finger 0 is free, so with eatAllInput the area marks it handled on OverStart without waiting
  // for a swipe.
  OverStart(Vec2(50, 50), 0);
  EXPECT_TRUE(first.IsHandled());
  EXPECT_EQ(first.GetHandlingEntity(), area);

  area->DeleteAllChildren();
  // Removing the component releases the finger it had claimed.
  area->RemoveAllComponents();
  EXPECT_FALSE(first.IsHandled()) << "a dying area gives the finger back";
}

}  // namespace
