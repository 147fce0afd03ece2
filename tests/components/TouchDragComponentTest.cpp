/*
 * Tests a drag component on a 100 x 100 view at (100, 100) by feeding presses, moves and releases
 * through the input helper. The component's OnTouchDragUpdate and OnTapToggleUpdate signals are
 * turned into "drag(x,y)" and "tap(x,y)" entries in the same trace that records the entity's over
 * events. Most tests compare the joined trace with one expected string, so a step reported before
 * OnOverStart or after OnOverEnd fails too. The tap fixture turns the tap toggle on and pauses the
 * game timer after the base setup has created the component.
 */
#include <gtest/gtest.h>

#include "components/TouchDragComponent.h"
#include "core/TextFormat.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/GuiTest.h"

namespace {

// A draggable view at (100, 100) of 100 x 100; its steps are traced as "drag(x,y)" and taps as
// "tap(x,y)", between the entity's "OnOverStart" and "OnOverEnd".
class TouchDragComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    view = AddEntity(root, "view");
    view->GetVar("pos2d")->SetVec2(Vec2(100, 100));
    view->GetVar("size2d")->SetVec2(Vec2(100, 100));
    // AddComponent's result is cast back so the tests can call TouchDragComponent methods and
    // compare it with the component sent in each step.
    drag = static_cast<TouchDragComponent*>(view->AddComponent(new TouchDragComponent()));
    // The over events show up in the trace as "view.<name>(x,y)" with the pointer position, as the
    // expected strings show.
    trace.WatchWithPosition(view, "OnOverStart", 0);
    trace.WatchWithPosition(view, "OnOverEnd", 0);
    // Both signals write to the one trace, so their order relative to the over events is checked
    // too.
    TraceSteps("OnTouchDragUpdate", "drag");
    TraceSteps("OnTapToggleUpdate", "tap");
  }

  void TraceSteps(const char* function, const char* label) {
    // Each step must carry this component in item 0 and the step as a Vec2 in item 1; %g keeps
    // whole numbers short, so a step of (10, 5) reads "drag(10,5)".
    tracker.Connect(*drag->GetFunction(function), [this, label](VariantList* list) {
      EXPECT_EQ((*list)[0].GetComponent(), drag);
      const Vec2 step = (*list)[1].GetVec2();
      trace.Record(FormatToString("%s(%g,%g)", label, step.x, step.y));
    });
  }

  Entity* view = nullptr;
  TouchDragComponent* drag = nullptr;
  CallTrace trace;
  ConnectionTracker tracker;
};

// From the press at (120, 120) the move to (130, 125) steps (10, 5), the next is taken from that
// point, 125 - 130 = -5, and the move to (400, 300) still steps (275, 175) outside the view
// because the press claimed the finger.
TEST_F(TouchDragComponentTest, EachMoveStepsFromTheLastPointAndTheFirstFromThePress) {
  input.Press(120, 120);
  EXPECT_TRUE(app.GetTouchInputTrackInfo(0)->IsHandled());
  input.Move(130, 125);
  input.Move(125, 125);
  input.Move(400, 300);  // the drag goes on outside the rectangle
  input.Release(400, 300);
  EXPECT_EQ(trace.Joined(),
            "view.OnOverStart(120,120) drag(10,5) drag(-5,0) drag(275,175) view.OnOverEnd(400,300)");
}

TEST_F(TouchDragComponentTest, OffsetLastTouchPosMovesTheStartOfTheNextStep) {
  input.Press(120, 120);
  // Shifting the stored point by (5, -5) makes it (125, 115), so the move to (130, 130) steps (5,
  // 15) rather than (10, 10).
  drag->OffsetLastTouchPos(5, -5);
  input.Move(130, 130);
  EXPECT_EQ(trace.Joined(), "view.OnOverStart(120,120) drag(5,15)");
}

TEST_F(TouchDragComponentTest, StepsAreSwappedBeforeTheyAreReversed) {
  struct Case {
    uint32_t swap, reverseX, reverseY;
    const char* step;
  };
  // The raw step from (120, 120) to (123, 125) is (3, 5); swapped it is (5, 3), and the rows show
  // reversal acts on the swapped values: with reverseX -5 comes first, with reverseY the second
  // value, 3, turns negative.
  const Case cases[] = {
      {0, 0, 0, "drag(3,5)"},
      {1, 1, 0, "drag(-5,3)"},
      {0, 0, 1, "drag(3,-5)"},
      {1, 0, 1, "drag(5,-3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatToString("swap %u, reverse %u %u", c.swap, c.reverseX, c.reverseY));
    drag->GetVar("swapXAndY")->SetUInt32(c.swap);
    drag->GetVar("reverseX")->SetUInt32(c.reverseX);
    drag->GetVar("reverseY")->SetUInt32(c.reverseY);
    input.Press(120, 120);
    // Clearing after the press leaves only the single step to compare; the release at the end of
    // each pass ends the drag before the next case changes the settings.
    trace.Clear();
    input.Move(123, 125);
    EXPECT_EQ(trace.Joined(), c.step);
    input.Release(123, 125);
  }
}

TEST_F(TouchDragComponentTest, PressesOutsideOrOnAClaimedFingerStartNothing) {
  // (250, 120) is right of the view's 100 to 200 x range, so nothing starts.
  input.Press(250, 120);
  input.Move(260, 130);
  input.Release(260, 130);

  Entity* cover = AddEntity(root, "cover");
  // The cover claims finger 0 as soon as it gets the input, and the empty trace shows the view
  // then starts nothing.
  tracker.Connect(*cover->GetFunction("OnInput"),
                  [this, cover](VariantList*) { app.GetTouchInputTrackInfo(0)->MarkHandled(true, cover); });
  input.Press(120, 120);
  input.Move(130, 130);
  input.Release(130, 130);
  EXPECT_EQ(trace.Joined(), "");
}

TEST_F(TouchDragComponentTest, OnlyTheTrackedFingerStepsAndEndsTheDrag) {
  // Finger 1 starts the drag; finger 2 presses inside too, but its move and lift add nothing, and
  // finger 1's move to (121, 122) steps (1, 2).
  input.TouchDown(1, 120, 120);
  input.TouchDown(2, 150, 150);
  input.TouchMove(2, 160, 160);
  input.TouchUp(2, 160, 160);
  EXPECT_EQ(trace.Joined(), "view.OnOverStart(120,120)");
  input.TouchMove(1, 121, 122);
  input.TouchUp(1, 121, 122);
  EXPECT_EQ(trace.Joined(), "view.OnOverStart(120,120) drag(1,2) view.OnOverEnd(121,122)");
}

TEST_F(TouchDragComponentTest, DisablingEndsTheDragAtTheNextMoveAndIgnoresPresses) {
  input.Press(120, 120);
  // Once disabled, the next move sends no step but ends the drag at (130, 130), and the later
  // press starts nothing.
  drag->GetVar("disabled")->SetUInt32(1);
  input.Move(130, 130);
  input.Release(130, 130);
  input.Press(120, 120);
  input.Move(130, 130);
  EXPECT_EQ(trace.Joined(), "view.OnOverStart(120,120) view.OnOverEnd(130,130)");
}

TEST_F(TouchDragComponentTest, DeletingItWhileDraggingGivesTheFingerBack) {
  input.Press(120, 120);
  // Removing and deleting the component mid-drag must drop its claim on finger 0.
  view->RemoveComponent(drag, true);
  EXPECT_FALSE(app.GetTouchInputTrackInfo(0)->IsHandled());
}

// The tap toggle on, the game tick paused, so that the default tick is the system tick, which
// moves exactly as the test steps it.
class TouchDragTapTest : public TouchDragComponentTest {
protected:
  void SetUp() override {
    TouchDragComponentTest::SetUp();
    // SetTapToggle needs the base setup to have created drag first.
    drag->SetTapToggle(true);
    app.GetGameTimer().SetPaused(true);
  }

  // Steps the clock so that the next delivered event comes this long after the last one.
  void Wait(double milliseconds) { app.StepFor(milliseconds - 1, 1); }
};

TEST_F(TouchDragTapTest, AReleaseWithin150MsOfThePressIsATap) {
  struct Case {
    double heldMs;
    const char* trace;
  };
  const Case cases[] = {
      {149, "view.OnOverStart(120,120) drag(2,0) view.OnOverEnd(125,121) tap(3,1)"},
      {150, "view.OnOverStart(120,120) drag(2,0) view.OnOverEnd(125,121)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatToString("held %g ms", c.heldMs));
    trace.Clear();
    input.Press(120, 120);
    input.Move(122, 120);
    // The release comes heldMs - 1 ms after the move; the rows make the whole hold 149 ms, which
    // taps, or 150 ms, which does not, and tap(3,1) is the release (125, 121) less the last drag
    // point (122, 120), traced after OnOverEnd.
    Wait(c.heldMs - 1);
    input.Release(125, 121);
    EXPECT_EQ(trace.Joined(), c.trace);
  }
}

TEST_F(TouchDragTapTest, OnlyTheTrackedFingerTaps) {
  input.TouchDown(1, 120, 120);
  input.TouchDown(2, 150, 150);
  // Finger 2's quick press and lift inside the view is not a tap, as only finger 1 is tracked.
  input.TouchUp(2, 150, 150);
  EXPECT_EQ(trace.Joined(), "view.OnOverStart(120,120)");
}

}  // namespace
