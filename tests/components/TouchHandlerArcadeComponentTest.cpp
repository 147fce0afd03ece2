/*
 * Tests an arcade-style touch handler on a 50 x 40 pad. A press inside a padded rectangle claims
 * the finger and fires touch and over events; moves can slide a finger off the pad or, when
 * allowed, back on; two fingers make a pinch whose changes are reported as a fraction of the
 * screen diagonal. Each handler appends its event name, with the flag from item 3 of its list, to
 * one shared trace, so the tests check both order and whether the touch ended inside. The pinch
 * fixture resizes the pad, sets up the screen and puts two fingers down, then clears the trace.
 */
#include <gtest/gtest.h>

#include "components/TouchHandlerArcadeComponent.h"
#include "core/TextFormat.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ScreenMetrics.h"
#include "support/CallTrace.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

// A pad at (100, 100) of 50 x 40 under the root; with the default padding its touch rectangle is
// (80, 95) to (170, 155). Its events are traced with their flag: "OnOverEnd(0)".
class TouchHandlerArcadeComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    pad = AddEntity(root, "pad");
    pad->GetVar("pos2d")->SetVec2(Vec2(100, 100));
    pad->GetVar("size2d")->SetVec2(Vec2(50, 40));
    // The cast gives the typed pointer the tests need to remove the component later.
    handler = static_cast<TouchHandlerArcadeComponent*>(pad->AddComponent(new TouchHandlerArcadeComponent()));
    // The tests show item 3 as 1 for events inside the rectangle and 0 for the OnOverEnd of a
    // finger that moved out.
    for (const char* name : {"OnTouchStart", "OnOverStart", "OnOverEnd", "OnTouchEnd"}) {
      tracker.Connect(*pad->GetFunction(name), [this, name](VariantList* list) {
        trace.Record(FormatToString("%s(%u)", name, (*list)[3].GetUInt32()));
      });
    }
    for (const char* name : {"OnPinchStart", "OnPinchEnd"}) {
      tracker.Connect(*pad->GetFunction(name), [this, name](VariantList*) { trace.Record(name); });
    }
    // The pinch change is a float in item 1, printed to three places, so 0.06 reads
    // "OnPinchMod(0.060)".
    tracker.Connect(*pad->GetFunction("OnPinchMod"), [this](VariantList* list) {
      trace.Record(FormatToString("OnPinchMod(%.3f)", (*list)[1].GetFloat()));
    });
  }

  void SetHandlerVar(const char* name, uint32_t value) { handler->GetVar(name)->SetUInt32(value); }
  uint32_t TouchOver() { return pad->GetVar("touchOver")->GetUInt32(); }
  const TouchInputTrackInfo& Finger(int32_t index) { return *app.GetTouchInputTrackInfo(index); }

  Entity* pad = nullptr;
  TouchHandlerArcadeComponent* handler = nullptr;
  CallTrace trace;
  ConnectionTracker tracker;
};

TEST_F(TouchHandlerArcadeComponentTest, APressStartsATouchInsideThePaddedRectangleEdgesIncluded) {
  struct Case {
    int32_t x, y;
    bool starts;
  };
  // Padding turns the 100 to 150 by 100 to 140 box into 80 to 170 by 95 to 155. The rows probe
  // each edge and the pixel past it, and every release at the same point must clear touchOver and
  // the finger's claim.
  const Case cases[] = {
      {80, 95, true},    {170, 155, true}, {125, 120, true},  {79, 120, false},
      {171, 120, false}, {125, 94, false}, {125, 156, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatToString("press at (%d, %d)", c.x, c.y));
    trace.Clear();
    input.Press(c.x, c.y);
    // Inside, the press fires OnTouchStart then OnOverStart, sets touchOver and makes the pad the
    // finger's handling entity.
    EXPECT_EQ(trace.Joined(), c.starts ? "OnTouchStart(1) OnOverStart(1)" : "");
    EXPECT_EQ(TouchOver(), c.starts ? 1u : 0u);
    EXPECT_EQ(Finger(0).GetHandlingEntity(), c.starts ? pad : nullptr);
    input.Release(c.x, c.y);
    EXPECT_EQ(TouchOver(), 0u);
    EXPECT_FALSE(Finger(0).IsHandled()) << "the lift gives the finger back";
  }
}

// A lift inside ends with OnOverEnd(1) and OnTouchEnd(1). Moving to (300, 120), past the 170 edge,
// ends the touch at the move with OnOverEnd(0) and frees the finger, so the later release adds
// nothing.
TEST_F(TouchHandlerArcadeComponentTest, LiftInsideEndsWithTouchEndAndLeavingEndsWithoutIt) {
  input.Press(125, 120);
  input.Release(125, 120);
  EXPECT_EQ(trace.Joined(), "OnTouchStart(1) OnOverStart(1) OnOverEnd(1) OnTouchEnd(1)");

  trace.Clear();
  input.Press(125, 120);
  input.Move(300, 120);
  EXPECT_EQ(TouchOver(), 0u);
  EXPECT_FALSE(Finger(0).IsHandled());
  input.Release(300, 120);
  EXPECT_EQ(trace.Joined(), "OnTouchStart(1) OnOverStart(1) OnOverEnd(0)");
}

TEST_F(TouchHandlerArcadeComponentTest, AFingerDownElsewhereSlidesOnUnlessSlideOnsAreOff) {
  // With slide-ons allowed, a finger pressed at (300, 120) starts a touch once it moves onto the
  // pad; with them off the same path fires nothing, and a finger that left cannot come back.
  for (uint32_t allowSlideOns : {1u, 0u}) {
    SCOPED_TRACE(FormatToString("allowSlideOns %u", allowSlideOns));
    SetHandlerVar("allowSlideOns", allowSlideOns);
    trace.Clear();
    input.Press(300, 120);
    input.Move(125, 120);
    input.Release(125, 120);
    EXPECT_EQ(trace.Joined(),
              allowSlideOns != 0 ? "OnTouchStart(1) OnOverStart(1) OnOverEnd(1) OnTouchEnd(1)" : "");

    // Out and back in again.
    trace.Clear();
    input.Press(125, 120);
    input.Move(300, 120);
    input.Move(126, 120);
    // Coming back claims the finger again only when slide-ons are allowed.
    EXPECT_EQ(Finger(0).GetHandlingEntity(), allowSlideOns != 0 ? pad : nullptr);
    input.Release(126, 120);
    EXPECT_EQ(trace.Joined(), allowSlideOns != 0 ? "OnTouchStart(1) OnOverStart(1) OnOverEnd(0) "
                                                   "OnTouchStart(1) OnOverStart(1) OnOverEnd(1) OnTouchEnd(1)"
                                                 : "OnTouchStart(1) OnOverStart(1) OnOverEnd(0)");
  }
}

TEST_F(TouchHandlerArcadeComponentTest, AFingerClaimedByAnotherEntityIsLeftAlone) {
  Entity* other = AddEntity(root, "other");
  // The other entity claims finger 0 as soon as it gets the input, and the pad then ignores both
  // the press and the release.
  tracker.Connect(*other->GetFunction("OnInput"),
                  [this, other](VariantList*) { app.GetTouchInputTrackInfo(0)->MarkHandled(true, other); });
  input.Press(125, 120);
  input.Release(125, 120);
  EXPECT_EQ(trace.Joined(), "") << "the entity on top claimed the finger first";
}

TEST_F(TouchHandlerArcadeComponentTest, WithoutClaimingItLetsGoWhenAnotherEntityClaimsTheFinger) {
  // With dontClaimOwnerShip set the pad tracks the finger without marking it handled. Once another
  // entity marks it, the next move ends the touch with OnOverEnd(0), and the release adds nothing.
  SetHandlerVar("dontClaimOwnerShip", 1);
  input.Press(125, 120);
  EXPECT_FALSE(Finger(0).IsHandled());
  Entity* other = AddEntity(root, "other");
  app.GetTouchInputTrackInfo(0)->MarkHandled(true, other);
  input.Move(126, 120);
  EXPECT_EQ(trace.Joined(), "OnTouchStart(1) OnOverStart(1) OnOverEnd(0)");
  EXPECT_EQ(TouchOver(), 0u);
  EXPECT_EQ(Finger(0).GetHandlingEntity(), other) << "letting go leaves the claim as it is";

  trace.Clear();
  input.Release(126, 120);
  EXPECT_EQ(trace.Joined(), "");
}

TEST_F(TouchHandlerArcadeComponentTest, OverMoveFiresOnlyThroughAnExistingFunction) {
  input.Press(125, 120);
  // Moving inside does not create OnOverMove; the lookup after the move still finds no function.
  input.Move(130, 125);
  EXPECT_EQ(pad->GetVariables().FindFunction("OnOverMove"), nullptr);

  CallTrace moves;
  // Once OnOverMove is watched, the next move inside fires it with the pointer position.
  moves.WatchWithPosition(pad, "OnOverMove", 0);
  input.Move(135, 130);
  EXPECT_EQ(moves.Joined(), "pad.OnOverMove(135,130)");
}

TEST_F(TouchHandlerArcadeComponentTest, DisabledItStartsNothingButStillEndsATouchOnLift) {
  // While disabled, a press inside starts nothing.
  SetHandlerVar("disabled", 1);
  input.Press(125, 120);
  EXPECT_EQ(trace.Joined(), "");
  input.Release(125, 120);

  SetHandlerVar("disabled", 0);
  input.Press(125, 120);
  // Disabled after the press, the pad skips the move out, yet the lift still ends the touch with
  // the usual inside events and gives the finger back.
  SetHandlerVar("disabled", 1);
  input.Move(300, 120);
  EXPECT_EQ(TouchOver(), 1u) << "moves are ignored, so moving out does not end it";
  input.Release(125, 120);
  EXPECT_EQ(trace.Joined(), "OnTouchStart(1) OnOverStart(1) OnOverEnd(1) OnTouchEnd(1)");
  EXPECT_FALSE(Finger(0).IsHandled());
}

TEST_F(TouchHandlerArcadeComponentTest, DeletingItWhileTrackingGivesTheFingerBack) {
  input.Press(125, 120);
  ASSERT_TRUE(Finger(0).IsHandled());
  // Removing and deleting the component while it tracks must drop its claim on finger 0.
  pad->RemoveComponent(handler, true);
  EXPECT_FALSE(Finger(0).IsHandled());
}

// A pad of 400 x 400 at the origin on a 600 x 800 screen, whose diagonal is 1000.
class TouchHandlerArcadePinchTest : public TouchHandlerArcadeComponentTest {
protected:
  void SetUp() override {
    TouchHandlerArcadeComponentTest::SetUp();
    SetupScreenInfo(600, 800, 1);
    pad->GetVar("pos2d")->SetVec2(Vec2(0, 0));
    pad->GetVar("size2d")->SetVec2(Vec2(400, 400));
    // Both fingers land on the pad 100 px apart on y = 200, so each later x move of finger 2
    // changes their distance by exactly that amount.
    input.TouchDown(1, 100, 200);
    input.TouchDown(2, 200, 200);
    trace.Clear();
  }
};

// A 30 px move is 30 / 1000 = 0.03 of the diagonal and starts no pinch. The next 30 px make 60 px
// in all, so the pinch starts with one OnPinchMod of 0.060, the whole amount so far. Moving back
// 10 px then reports -0.010 at once, and lifting finger 2 ends the pinch.
TEST_F(TouchHandlerArcadePinchTest, SmallMovesAddUpUntilThePinchStarts) {
  input.TouchMove(2, 230, 200);
  EXPECT_EQ(trace.Joined(), "") << "3 % of the diagonal is below the threshold";
  input.TouchMove(2, 260, 200);
  EXPECT_EQ(trace.Joined(), "OnPinchStart OnPinchMod(0.060)");

  trace.Clear();
  input.TouchMove(2, 250, 200);
  EXPECT_EQ(trace.Joined(), "OnPinchMod(-0.010)") << "once pinching every step counts";
  input.TouchUp(2, 250, 200);
  EXPECT_EQ(trace.Joined(), "OnPinchMod(-0.010) OnPinchEnd");
}

TEST_F(TouchHandlerArcadePinchTest, LiftingTheTrackedFingerEndsThePinchAndTheTouch) {
  // Moving 100 px reports 0.100 at once. Lifting the tracked finger 1 ends the touch before
  // OnPinchEnd, and finger 2, still down, starts a new touch on its next move.
  input.TouchMove(2, 300, 200);
  input.TouchUp(1, 100, 200);
  EXPECT_EQ(trace.Joined(), "OnPinchStart OnPinchMod(0.100) OnOverEnd(1) OnTouchEnd(1) OnPinchEnd");
  trace.Clear();
  input.TouchMove(2, 350, 200);
  EXPECT_EQ(trace.Joined(), "OnTouchStart(1) OnOverStart(1)") << "the other finger slides on";
}

TEST_F(TouchHandlerArcadePinchTest, AThirdFingerIsIgnored) {
  LogCapture log;
  // A third finger is logged and refused, so its move changes nothing.
  input.TouchDown(3, 300, 200);
  EXPECT_TRUE(log.Contains("Ignoring finger, already tracking two"));
  input.TouchMove(3, 390, 200);
  EXPECT_EQ(trace.Joined(), "");
}

}  // namespace
