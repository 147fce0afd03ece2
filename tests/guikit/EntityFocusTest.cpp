/*
 * Tests EnsureFocusComponents and the removal helpers on a panel kept outside the application's
 * root, so the root's own focus components do not cover it. Moves are made while a button is held
 * and with separate move events on. Once input is linked, one mouse move therefore reaches the
 * panel's OnInput twice, so counting deliveries shows the link was made exactly once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entity/Entity.h"
#include "guikit/EntityFocus.h"
#include "support/CallTrace.h"
#include "support/ComponentNames.h"
#include "support/GuiTest.h"

namespace {

using Names = std::vector<std::string>;

// A panel of its own, outside the application's root, whose "OnInput" calls are traced.
class EntityFocusTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    trace.Watch(panel.get(), "OnInput");
    app.SetSeparateMoveFlag(1);
    input.Press(0, 0);  // moves count while a button is held
    trace.Clear();
  }

  // How often one mouse move reaches the panel: twice per link (the held button's move, then
  // the plain move), never when the moves are not linked.
  size_t DeliveriesOfOneMove() {
    trace.Clear();
    input.Move(20, 20);
    return trace.Entries().size();
  }

  std::unique_ptr<Entity> panel = std::make_unique<Entity>("panel");
  CallTrace trace;
};

TEST_F(EntityFocusTest, ABareEntityGetsTheThreeInOrderWithMovesLinkedOnce) {
  // With no delays, all three components are added in order and input is linked.
  EnsureFocusComponents(panel.get(), true, 0, 0);
  EXPECT_EQ(ComponentNames(panel.get()), (Names{"FocusUpdate", "FocusRender", "FocusInput"}));
  EXPECT_EQ(DeliveriesOfOneMove(), 2u);
}

TEST_F(EntityFocusTest, NothingIsAddedUnderARootThatHasThemAll) {
  Entity* child = AddEntity(root, "child");
  EnsureFocusComponents(child, true, 0, 0);
  // A child of the root, which already has all three, gets nothing, even from a delayed call.
  EnsureFocusComponents(child, true, 50, 50);
  app.StepFor(100);
  EXPECT_TRUE(child->GetComponents().empty());
}

TEST_F(EntityFocusTest, DelayedInputComesAfterItsDelayAndIsThenLinked) {
  EnsureFocusComponents(panel.get(), true, 100, 0);
  EXPECT_EQ(ComponentNames(panel.get()), (Names{"FocusUpdate", "FocusRender"}));
  app.StepFor(90);
  EXPECT_EQ(panel->FindComponent("FocusInput"), nullptr);
  app.StepFor(20);
  EXPECT_EQ(ComponentNames(panel.get()), (Names{"FocusUpdate", "FocusRender", "FocusInput"}));
  EXPECT_EQ(DeliveriesOfOneMove(), 2u);
}

TEST_F(EntityFocusTest, TwoSetUpsWithinTheDelayAddEachComponentOnceAndLinkOnce) {
  // The second call falls within the first one's 100 ms wait and adds nothing of its own. After
  // both delays each component exists once, and a move is delivered twice rather than four times.
  EnsureFocusComponents(panel.get(), true, 100, 100);
  app.StepFor(50);
  EnsureFocusComponents(panel.get(), true, 100, 100);
  EXPECT_TRUE(panel->GetComponents().empty());
  app.StepFor(200);
  EXPECT_EQ(ComponentNames(panel.get()), (Names{"FocusUpdate", "FocusRender", "FocusInput"}));
  EXPECT_EQ(DeliveriesOfOneMove(), 2u);
}

TEST_F(EntityFocusTest, AFocusThatArrivedOnAnAncestorMeanwhileIsNotAddedAgain) {
  Entity* child = AddEntity(panel.get(), "child");
  // The child's delayed setup finds that its ancestor panel gained focus in the meantime and adds
  // nothing.
  EnsureFocusComponents(child, false, 100, 100);
  EnsureFocusComponents(panel.get(), false, 0, 0);
  app.StepFor(150);
  EXPECT_TRUE(child->GetComponents().empty());
}

TEST_F(EntityFocusTest, RemovingTakesTheInputAloneOrAllThree) {
  EnsureFocusComponents(panel.get(), false, 0, 0);
  RemoveFocusInputComponent(panel.get());
  EXPECT_EQ(ComponentNames(panel.get()), (Names{"FocusUpdate", "FocusRender"}));
  EnsureFocusComponents(panel.get(), false, 0, 0);
  RemoveFocusComponents(panel.get());
  EXPECT_TRUE(panel->GetComponents().empty());
}

}  // namespace
