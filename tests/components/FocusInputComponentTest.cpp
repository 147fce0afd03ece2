/*
 * Tests the root's focus input component, which hands pointer input down the entity tree deepest
 * entity first, giving each entity the pointer in its parent's coordinates. Move messages on their
 * own signal and raw keys reach the tree only once linked by calling "LinkMoveMessages" or
 * "LinkRawMessages" on the component. Focus fetches the component the root already carries, and
 * the trace records the position passed in item 1 of each OnInput list.
 */
#include <gtest/gtest.h>

#include "components/FocusInputComponent.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/GuiTest.h"

namespace {

// root { panel at (100, 50) { button at (10, 10) } }, traced on "OnInput" with the pointer.
class FocusInputComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    panel = AddEntity(root, "panel");
    panel->GetVar("pos2d")->SetVec2(Vec2(100, 50));
    button = AddEntity(panel, "button");
    button->GetVar("pos2d")->SetVec2(Vec2(10, 10));
    for (Entity* entity : {root, panel, button}) {
      trace.WatchWithPosition(entity, "OnInput", 1);
    }
  }

  FocusInputComponent* Focus() {
    return static_cast<FocusInputComponent*>(root->FindComponent("FocusInput"));
  }

  Entity* panel = nullptr;
  Entity* button = nullptr;
  CallTrace trace;
};

TEST_F(FocusInputComponentTest, APressReachesTheDeepestEntityFirstInItsParentsBox) {
  // The button sees (115, 65) less the panel's (100, 50), that is (15, 15); the panel and the root
  // see the screen point unchanged.
  input.Press(115, 65);
  EXPECT_EQ(trace.Joined(), "button.OnInput(15,15) panel.OnInput(115,65) root.OnInput(115,65)");
  const TouchInputTrackInfo* touch = app.GetTouchInputTrackInfo(0);
  EXPECT_TRUE(touch->IsDown());
  EXPECT_EQ(touch->GetPosition(), Vec2(115, 65));
}

TEST_F(FocusInputComponentTest, AFocusAddedWithAModeOtherThanZeroDeliversNoInput) {
  // The mode is set before the component is added, and the click that follows reaches no entity.
  root->DeleteComponentByName("FocusInput");
  auto* focus = new FocusInputComponent();
  focus->GetVar("mode")->SetUInt32(1);
  root->AddComponent(focus);
  input.Click(115, 65);
  EXPECT_EQ(trace.Joined(), "");
}

TEST_F(FocusInputComponentTest, MovesOnTheirOwnSignalAreDeliveredOnlyOnceLinkedWhileTheFlagIsSet) {
  input.Press(0, 0);  // moves count while a button is held
  trace.Clear();
  // With the flag set, moves come on their own signal, which nothing is linked to yet.
  app.SetSeparateMoveFlag(1);
  input.Move(115, 65);
  EXPECT_EQ(trace.Joined(), "") << "no link yet";

  app.SetSeparateMoveFlag(0);
  // Linked while the flag is clear, so the next move with the flag set still reaches nobody.
  Focus()->GetVariables().CallFunction("LinkMoveMessages", nullptr);
  app.SetSeparateMoveFlag(1);
  input.Move(115, 65);
  EXPECT_EQ(trace.Joined(), "") << "linked while the flag was clear: nothing connected";

  // Linking again now that the flag is set connects, and each move is delivered twice: once as the
  // held button's move and once as a plain move.
  Focus()->GetVariables().CallFunction("LinkMoveMessages", nullptr);
  input.Move(115, 65);
  // The held button's move, then the plain move.
  EXPECT_EQ(trace.Joined(),
            "button.OnInput(15,15) panel.OnInput(115,65) root.OnInput(115,65) "
            "button.OnInput(15,15) panel.OnInput(115,65) root.OnInput(115,65)");
}

TEST_F(FocusInputComponentTest, RawKeysReachTheTreeFirstEntityFirstOnceLinked) {
  CallTrace raw;
  for (Entity* entity : {root, panel, button}) {
    raw.Watch(entity, "OnInputRaw");
  }
  const auto sendKey = [this] {
    // Queues key 'A' with 1 in the next slot, and steps one millisecond so the queue is delivered.
    GetMessageManager()->QueueGUIMessageXYII(GUI_MESSAGE_RAW_KEY, 'A', 1, 0, 0, 0, TIMER_SYSTEM);
    app.Step(1);
  };
  sendKey();
  EXPECT_EQ(raw.Joined(), "");
  Focus()->GetVariables().CallFunction("LinkRawMessages", nullptr);
  sendKey();
  // Raw keys run root first, the reverse of the pointer's deepest-first order.
  EXPECT_EQ(raw.Joined(), "root.OnInputRaw panel.OnInputRaw button.OnInputRaw");
}

}  // namespace
