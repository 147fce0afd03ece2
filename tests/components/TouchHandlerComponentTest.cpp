/*
 * Tests the basic touch handler on a 50 x 40 box at (100, 100). A press within the padded
 * rectangle fires OnTouchStart and OnOverStart, a release inside fires OnOverEnd and OnTouchEnd,
 * and a finger that leaves ends with OnOverEnd alone. Record connects a box event to a lambda that
 * appends "<event>(<item 3>)" plus any finger suffix, and Events joins and empties the list, so
 * each check sees only what happened since the last one. SetUp leaves OnOverMove unconnected
 * because one test checks that moves alone never create that function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/TouchHandlerComponent.h"
#include "core/ConnectionTracker.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/TextFormat.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/GuiTest.h"

namespace {

// Every pointer event the box can fire; OnOverMove is connected only on demand.
const char* const kEvents[] = {"OnTouchStart", "OnTouchEnd", "OnOverStart", "OnOverMove", "OnOverEnd"};

// root { box at (100, 100) of 50 x 40 with a touch handler }; the box's pointer events are
// recorded as "<event>(<item 3>)", with the finger when it is not 0 ("f1").
class TouchHandlerComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    box = AddEntity(root, "box");
    box->GetVar("pos2d")->SetVec2(Vec2(100, 100));
    box->GetVar("size2d")->SetVec2(Vec2(50, 40));
    box->AddComponent(new TouchHandlerComponent());
    for (const char* event : kEvents) {
      if (std::string(event) != "OnOverMove") {
        Record(event);
      }
    }
  }

  void Record(const std::string& event) {
    connections.Connect(*box->GetFunction(event), [this, event](VariantList* list) {
      // Item 3 is the flag, item 2 the finger and item 1 the entity, which must be the box; finger
      // 0 adds no suffix, so finger 1 reads "OnOverEnd(1)f1".
      std::string entry = event + "(" + std::to_string((*list)[3].GetUInt32()) + ")";
      if ((*list)[2].GetUInt32() != 0) {
        entry += "f" + std::to_string((*list)[2].GetUInt32());
      }
      EXPECT_EQ((*list)[1].GetEntity(), box);
      events.push_back(entry);
    });
  }

  std::string Events() {
    std::string joined;
    for (const std::string& entry : events) {
      // Entries are joined with single spaces, and the list is emptied, so each call returns only
      // the newer events.
      joined += joined.empty() ? entry : " " + entry;
    }
    events.clear();
    return joined;
  }

  uint32_t TouchOver() { return box->GetVar("touchOver")->GetUInt32(); }

  Entity* box = nullptr;
  std::vector<std::string> events;
  ConnectionTracker connections;
};

TEST_F(TouchHandlerComponentTest, APressStartsATouchWithinTheDefaultMargins) {
  // The box spans (100, 100) to (150, 140); the margins are 20 left, 5 top, 20 right, 15 bottom.
  const struct {
    int32_t x, y;
    bool starts;
  } cases[] = {
      {81, 120, true},  {79, 120, false},  {120, 95, true},  {120, 94, false},
      {170, 120, true}, {171, 120, false}, {120, 155, true}, {120, 156, false},
  };
  for (const auto& c : cases) {
    input.Press(c.x, c.y);
    EXPECT_EQ(Events(), c.starts ? "OnTouchStart(1) OnOverStart(1)" : "") << c.x << "," << c.y;
    input.Release(c.x, c.y);
    // The release's events are dropped so that the next press is compared on its own.
    events.clear();
  }
}

// A finger pressed outside fires OnOverStart when it moves in but never OnTouchStart, while "out,
// out, in" fires nothing since a release alone starts nothing; every row must leave touchOver at
// 0.
TEST_F(TouchHandlerComponentTest, PressMoveAndReleaseGiveTheirEventsByWhereThePointerIs) {
  const struct {
    const char* name;
    Vec2 press, move, release;
    const char* expected;
  } cases[] = {
      {"in, out, out", {120, 120}, {300, 300}, {300, 300}, "OnTouchStart(1) OnOverStart(1) OnOverEnd(0)"},
      {"out, in, in", {300, 300}, {120, 120}, {120, 120}, "OnOverStart(1) OnOverEnd(1) OnTouchEnd(1)"},
      {"in, in, out", {120, 120}, {125, 125}, {300, 300}, "OnTouchStart(1) OnOverStart(1) OnOverEnd(0)"},
      {"out, out, in", {300, 300}, {310, 310}, {120, 120}, ""},
  };
  for (const auto& c : cases) {
    input.Press(static_cast<int32_t>(c.press.x), static_cast<int32_t>(c.press.y));
    input.Move(static_cast<int32_t>(c.move.x), static_cast<int32_t>(c.move.y));
    input.Release(static_cast<int32_t>(c.release.x), static_cast<int32_t>(c.release.y));
    EXPECT_EQ(Events(), c.expected) << c.name;
    EXPECT_EQ(TouchOver(), 0u) << c.name;
  }
}

TEST_F(TouchHandlerComponentTest, MovesInsideFireOnlyAnOverMoveTheEntityHas) {
  input.Press(120, 120);
  events.clear();
  input.Move(125, 125);
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(box->GetVariables().FindFunction("OnOverMove"), nullptr) << "not created";

  // Only after Record connects OnOverMove does a move inside fire it.
  Record("OnOverMove");
  input.Move(130, 125);
  EXPECT_EQ(Events(), "OnOverMove(1)");
}

TEST_F(TouchHandlerComponentTest, IgnoringTouchesOutsideKeepsTheEntityOverUntilAReleaseInside) {
  // With ignoreTouchesOutsideRect the move and release outside fire nothing and touchOver stays 1;
  // the next press is ignored, and only the release inside ends it.
  box->GetVar("ignoreTouchesOutsideRect")->SetUInt32(1);
  input.Press(120, 120);
  input.Move(300, 300);
  input.Release(300, 300);
  EXPECT_EQ(Events(), "OnTouchStart(1) OnOverStart(1)");
  EXPECT_EQ(TouchOver(), 1u);

  input.Press(120, 120);
  EXPECT_EQ(Events(), "") << "a press while over is ignored";
  input.Release(120, 120);
  EXPECT_EQ(Events(), "OnOverEnd(1) OnTouchEnd(1)");
  EXPECT_EQ(TouchOver(), 0u);
}

TEST_F(TouchHandlerComponentTest, AnyFingerEndsTheOverStateAndASecondPressIsIgnored) {
  // The third argument picks the finger. Finger 1's press while finger 0 is over adds nothing, yet
  // its release ends the over state with its own index.
  input.Press(120, 120, 0);
  input.Press(125, 125, 1);
  EXPECT_EQ(Events(), "OnTouchStart(1) OnOverStart(1)");
  input.Release(125, 125, 1);
  EXPECT_EQ(Events(), "OnOverEnd(1)f1 OnTouchEnd(1)f1");
  input.Release(120, 120, 0);
  EXPECT_EQ(Events(), "") << "the first finger's release finds the entity no longer over";
}

TEST_F(TouchHandlerComponentTest, WheelAndPlainMovesFireNothing) {
  // A wheel event and a move with no button held must fire nothing.
  input.Wheel(120, 120, 120);
  input.Move(120, 120);  // no button held: only a plain move
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(TouchOver(), 0u);
}

TEST_F(TouchHandlerComponentTest, TheRectangleFollowsPositionSizeAndPaddingAtOnce) {
  // Moving the box to (400, 400) moves the hit rectangle by the next click. With zero padding
  // (395, 420) is left of the box, and growing it to 100 x 100 puts (490, 490) inside.
  box->GetVar("pos2d")->SetVec2(Vec2(400, 400));
  input.Click(120, 120);
  EXPECT_EQ(Events(), "");
  input.Click(420, 420);
  EXPECT_EQ(Events(), "OnTouchStart(1) OnOverStart(1) OnOverEnd(1) OnTouchEnd(1)");

  box->GetVar("touchPadding")->SetRect(Rect(0, 0, 0, 0));
  input.Click(395, 420);
  EXPECT_EQ(Events(), "");
  box->GetVar("size2d")->SetVec2(Vec2(100, 100));
  input.Click(490, 490);
  EXPECT_EQ(Events(), "OnTouchStart(1) OnOverStart(1) OnOverEnd(1) OnTouchEnd(1)");
}

TEST_F(TouchHandlerComponentTest, HandlersReadTheNewOverStateAndMayDeleteTheEntity) {
  std::vector<uint32_t> seen;
  for (const char* event : {"OnTouchStart", "OnOverEnd"}) {
    // OnTouchStart reads touchOver as 1 and OnOverEnd reads it as 0, so the variable is set before
    // each event fires.
    connections.Connect(*box->GetFunction(event), [&](VariantList*) { seen.push_back(TouchOver()); });
  }
  input.Click(120, 120);
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 0}));

  // This handler disconnects everything and deletes the box from within OnTouchStart; the press
  // must still complete, and the box is gone afterwards.
  connections.Connect(*box->GetFunction("OnTouchStart"), [this](VariantList*) {
    connections.DisconnectAll();
    root->DeleteChildByName("box", false);
  });
  input.Press(120, 120);
  EXPECT_EQ(root->FindEntity("box"), nullptr);
}

}  // namespace
