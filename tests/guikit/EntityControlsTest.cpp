/*
 * Tests the helpers that enable and disable an entity's input controls, switch named components,
 * and send synthetic input. Enabled state is read from each component's "disabled" variable, and
 * "-" marks a variable never written, so a test can tell an untouched component from one set to 0.
 * Synthetic input is observed twice: through the entities' OnInput functions, recorded in a
 * CallTrace as entity, kind, position and finger, and through the application's fake-touch track.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/BaseApp.h"
#include "core/TextFormat.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/EntityComponent.h"
#include "guikit/EntityControls.h"
#include "support/CallTrace.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

// root { panel { button, label } }: the panel and the button carry the three controls that are
// switched together, the label a text renderer.
class EntityControlsTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    panel = AddEntity(root, "panel");
    button = AddEntity(panel, "button");
    label = AddEntity(panel, "label");
    for (Entity* entity : {panel, button}) {
      for (const char* name : {"Button2D", "TouchHandlerArcade", "EmitVirtualKey"}) {
        entity->AddComponent(new EntityComponent(name));
      }
    }
    label->AddComponent(new EntityComponent("TextRender"));
  }

  // "disabled" of the entity's component with the name; "-" while it has none.
  static std::string Disabled(Entity* entity, const char* component) {
    // FindVar rather than GetVar, so that reading never creates the variable it checks for.
    Variant* disabled = entity->FindComponent(component)->GetVariables().FindVar("disabled");
    return disabled == nullptr ? "-" : std::to_string(disabled->GetUInt32());
  }

  // The three controls' "disabled", as "<Button2D><TouchHandlerArcade><EmitVirtualKey>".
  static std::string Controls(Entity* entity) {
    return Disabled(entity, "Button2D") + Disabled(entity, "TouchHandlerArcade") +
           Disabled(entity, "EmitVirtualKey");
  }

  // Records each "OnInput" as "<entity>:<kind>@x,y#<finger>".
  void TraceInput(Entity* entity) {
    // The connection is kept in `connections` for the test's lifetime; the list carries the kind
    // at 0, the position at 1 and the finger at 2.
    connections.Connect(*entity->GetFunction("OnInput"), [this, entity](VariantList* list) {
      const Vec2 point = (*list)[1].GetVec2();
      trace.Record(entity->GetName() + ":" + std::to_string((*list)[0].GetInt32()) + "@" +
                   FormatToString("%g,%g", point.x, point.y) + "#" + std::to_string((*list)[2].GetUInt32()));
    });
  }

  Entity* panel = nullptr;
  Entity* button = nullptr;
  Entity* label = nullptr;
  CallTrace trace;
  ConnectionTracker connections;
};

TEST_F(EntityControlsTest, DisablingAndEnablingSwitchEveryControlSoACycleLeavesThemWorking) {
  // With false, only the panel's own three controls are switched.
  DisableAllButtonsEntity(panel, false);
  EXPECT_EQ(Controls(panel), "111");
  EXPECT_EQ(Controls(button), "---") << "not recursive";

  DisableAllButtonsEntity(panel, true);
  EXPECT_EQ(Controls(button), "111");
  EXPECT_EQ(Disabled(label, "TextRender"), "-") << "only controls are switched";

  // A recursive enable with zero delay writes 0 to all six controls at once.
  EnableAllButtonsEntity(panel, true, 0, TIMER_SYSTEM);
  EXPECT_EQ(Controls(panel), "000");
  EXPECT_EQ(Controls(button), "000");

  // The named helpers search under root and return the entity they switched.
  EXPECT_EQ(DisableButtonsOfNamedEntity("button", root), button);
  EXPECT_EQ(Controls(button), "111");
  EXPECT_EQ(Controls(panel), "000") << "only the named entity";
  EXPECT_EQ(EnableButtonsOfNamedEntity("button", root), button);
  EXPECT_EQ(Controls(button), "000");
}

TEST_F(EntityControlsTest, TheButtonComponentIsTheFirstButton2DElseTheFirstTouchDrag) {
  Entity* drag = AddEntity(root, "drag");
  drag->AddComponent(new EntityComponent("TouchHandler"));
  // With only a TouchHandler there is no button component, so the entity reports not disabled.
  EXPECT_FALSE(IsButtonDisabled(drag)) << "a touch handler is no button";
  drag->AddComponent(new EntityComponent("TouchDrag"));
  // A TouchDrag counts as the button when there is no Button2D, and the TouchHandler is left
  // unwritten.
  DisableAllButtonsEntity(drag, false);
  EXPECT_TRUE(IsButtonDisabled(drag));
  EXPECT_EQ(Disabled(drag, "TouchHandler"), "-");

  drag->AddComponent(new EntityComponent("Button2D"));
  // Once a Button2D exists it is chosen first, so the enable writes it and the TouchDrag keeps its
  // 1.
  EnableAllButtonsEntity(drag, false, 0, TIMER_SYSTEM);
  EXPECT_EQ(Disabled(drag, "Button2D"), "0");
  EXPECT_EQ(Disabled(drag, "TouchDrag"), "1") << "the Button2D is the button";
  EXPECT_FALSE(IsButtonDisabled(drag));
}

TEST_F(EntityControlsTest, ADelayedEnableWaitsForItsClock) {
  DisableAllButtonsEntity(panel, true);
  // A 500 ms enable on TIMER_GAME: still disabled at 480 ms, enabled by 520 ms. The button stays
  // disabled because the call is not recursive.
  EnableAllButtonsEntity(panel, false, 500, TIMER_GAME);
  app.StepFor(480);
  EXPECT_EQ(Controls(panel), "111");
  app.StepFor(40);
  EXPECT_EQ(Controls(panel), "000");
  EXPECT_EQ(Controls(button), "111");
}

TEST_F(EntityControlsTest, NamedLookupsThatFindNothingChangeNothing) {
  EXPECT_EQ(EnableButtonsOfNamedEntity("missing", root), nullptr);
  EXPECT_EQ(DisableButtonsOfNamedEntity("missing", root), nullptr);
  // The label has no Button2D, so nothing is found and nullptr is returned.
  EXPECT_EQ(EnableNamedComponent(label, "Button2D", 0), nullptr);
  EXPECT_EQ(Controls(panel), "---");

  LogCapture log;
  // A null entity is logged as an error and sets the application's error flag.
  EnableAllButtonsEntity(nullptr, true, 0, TIMER_SYSTEM);
  EXPECT_TRUE(log.Contains("EnableAllButtonsEntity() nullptr == pEnt"));
  EXPECT_TRUE(app.GetErrorFlag());
}

TEST_F(EntityControlsTest, NamedComponentsSwitchAtOnceOrAfterTheDelay) {
  EntityComponent* text = label->FindComponent("TextRender");
  EXPECT_EQ(DisableNamedComponent(label, "TextRender", 0), text);
  EXPECT_EQ(Disabled(label, "TextRender"), "1");
  // With a 100 ms delay the component stays disabled until the clock passes 100 ms.
  EXPECT_EQ(EnableNamedComponent(label, "TextRender", 100), text);
  EXPECT_EQ(Disabled(label, "TextRender"), "1");
  app.StepFor(120);
  EXPECT_EQ(Disabled(label, "TextRender"), "0");
}

TEST_F(EntityControlsTest, SetComponentsDisabledRecursiveWritesEveryComponent) {
  // Unlike the button helpers, this writes every component, the label's TextRender included.
  SetComponentsDisabledRecursive(panel, true);
  EXPECT_EQ(Controls(button), "111");
  EXPECT_EQ(Disabled(label, "TextRender"), "1");
  SetComponentsDisabledRecursive(panel, false);
  EXPECT_EQ(Controls(panel), "000");
  EXPECT_EQ(Disabled(label, "TextRender"), "0");
}

TEST_F(EntityControlsTest, AFakeClickReachesTheSubtreeAtOnceWithTheSyntheticFinger) {
  panel->GetVar("pos2d")->SetVec2(Vec2(30, 40));
  for (Entity* entity : {panel, button}) {
    TraceInput(entity);
  }
  // With zero delay the click is delivered synchronously: kind 0 then kind 1, each to the panel
  // and then the button, all at the panel's position (30, 40) with the same finger.
  FakeClickEntity(panel, 0);
  EXPECT_EQ(trace.Joined(), "panel:0@30,40#11 button:0@30,40#11 panel:1@30,40#11 button:1@30,40#11");
  // Afterwards the fake touch is left marked down at (30, 40), yet it does not count as an active
  // touch.
  const TouchInputTrackInfo* touch = app.GetTouchInputTrackInfo(BaseApp::kFakeTouchIndex);
  EXPECT_TRUE(touch->IsDown());
  EXPECT_EQ(touch->GetPosition(), Vec2(30, 40));
  EXPECT_EQ(app.CountActiveTouches(), 0);

  Entity* bare = AddEntity(root, "bare");
  TraceInput(bare);
  trace.Clear();
  FakeClickEntity(bare, 0);
  EXPECT_EQ(trace.Joined(), "bare:0@0,0#11 bare:1@0,0#11") << "no \"pos2d\" counts as (0, 0)";
}

TEST_F(EntityControlsTest, DelayedFakeInputReachesOnlyTheEntityWithTheSyntheticTouchReset) {
  for (Entity* entity : {panel, button}) {
    TraceInput(entity);
  }
  // A claim left on the synthetic touch by earlier input.
  TouchInputTrackInfo* touch = app.GetTouchInputTrackInfo(BaseApp::kFakeTouchIndex);
  // Claiming the fake touch for the button beforehand shows whether delayed input clears the claim
  // before delivery.
  touch->MarkHandled(true, button);
  connections.Connect(*panel->GetFunction("OnInput"), [&](VariantList*) {
    trace.Record(touch->IsHandled() ? "claimed" : "free");
    touch->MarkHandled(true, panel);
  });

  // With a 200 ms delay nothing arrives by 150 ms. By 210 ms only the panel gets it, sees the
  // touch free, and the touch has moved to (5, 6).
  SendFakeInputToEntity(panel, 0, Vec2(5, 6), 200);
  app.StepFor(150);
  EXPECT_EQ(trace.Joined(), "");
  app.StepFor(60);
  EXPECT_EQ(trace.Joined(), "panel:0@5,6#11 free");
  EXPECT_EQ(touch->GetPosition(), Vec2(5, 6));

  trace.Clear();
  // A click delayed 10 ms also reaches only the panel. It uses (0, 0), not the panel's (30, 40),
  // and the claim the handler made on the down is cleared again before the up.
  FakeClickEntity(panel, 10);
  app.StepFor(20);
  EXPECT_EQ(trace.Joined(), "panel:0@0,0#11 free panel:1@0,0#11 free");
}

}  // namespace
