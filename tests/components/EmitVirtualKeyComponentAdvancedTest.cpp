/*
 * Drives an Up key emitter on a touch button through simulated touches and checks what the
 * application's arcade signal emits. A touch over the button holds the key, and leaving the button
 * or lifting the touch releases it. The "disabled" flag blocks presses but not releases. The
 * fixture records every arcade event as text, so each test compares the whole sequence in order.
 */
#include <gtest/gtest.h>

#include "app/KeyTranslation.h"
#include "components/EmitVirtualKeyComponentAdvanced.h"
#include "components/TouchDragComponent.h"
#include "components/TouchHandlerArcadeComponent.h"
#include "core/TextFormat.h"
#include "entity/Entity.h"
#include "guikit/EntityControls.h"
#include "support/GuiTest.h"

namespace {

// An on-screen Up button at (100, 100) of 40 x 40 (touch rectangle (80, 95) to (160, 155)); the
// application's arcade output is traced as "<code> <pressed> <name>".
class EmitVirtualKeyComponentAdvancedTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    button = AddEntity(root, "upButton");
    button->GetVar("pos2d")->SetVec2(Vec2(100, 100));
    button->GetVar("size2d")->SetVec2(Vec2(40, 40));
    button->AddComponent(new TouchHandlerArcadeComponent());
    emitter = button->AddComponent(new EmitVirtualKeyComponentAdvanced());
    emitter->GetVar("keycode")->SetUInt32(FRAMEWORK_KEY_UP);
    // Items 0, 1 and 2 of the signal's list are read as the key code, the pressed flag and the
    // entity's name; connections is a fixture member, so the link lasts for the whole test.
    connections.Connect(app.ArcadeInputSignal(), [this](VariantList* list) {
      output.push_back(FormatToString("%u %u %s", (*list)[0].GetUInt32(), (*list)[1].GetUInt32(),
                                      (*list)[2].GetText().c_str()));
    });
  }

  void SetDisabled(uint32_t disabled) { emitter->GetVar("disabled")->SetUInt32(disabled); }

  Entity* button = nullptr;
  EntityComponent* emitter = nullptr;
  std::vector<std::string> output;
  ConnectionTracker connections;
};

using Output = std::vector<std::string>;

TEST_F(EmitVirtualKeyComponentAdvancedTest, AFingerOverTheButtonHoldsTheKey) {
  input.Press(120, 120);
  EXPECT_EQ(output, Output{"500004 1 upButton"});
  // (300, 120) lies right of the touch rectangle's edge at 160, so the key is released; moving
  // back to (120, 120) presses it again within the same touch.
  input.Move(300, 120);
  input.Move(120, 120);
  input.Release(120, 120);
  EXPECT_EQ(output,
            (Output{"500004 1 upButton", "500004 0 upButton", "500004 1 upButton", "500004 0 upButton"}));
}

TEST_F(EmitVirtualKeyComponentAdvancedTest, DisabledItPressesNothingButStillReleases) {
  input.Press(120, 120);
  // Disabling while the key is held still lets the following release emit 0, and the later click
  // emits only its release, with no press.
  SetDisabled(1);
  input.Release(120, 120);
  input.Click(120, 120);
  EXPECT_EQ(output, (Output{"500004 1 upButton", "500004 0 upButton", "500004 0 upButton"}));
}

TEST_F(EmitVirtualKeyComponentAdvancedTest, ADisableAndEnableCycleLeavesItWorking) {
  SetDisabled(1);
  SetDisabled(0);
  input.Press(120, 120);
  EXPECT_EQ(output, Output{"500004 1 upButton"});

  // A flag that loses its value counts as enabled.
  SetDisabled(1);
  // Clearing the variable's kind and signalling the change leaves no value, which the emitter
  // reads as enabled; the release then the new press give 0 then 1.
  emitter->GetVar("disabled")->ResetKindAndSignal();
  input.Release(120, 120);
  input.Press(120, 120);
  EXPECT_EQ(output, (Output{"500004 1 upButton", "500004 0 upButton", "500004 1 upButton"}));
}

TEST_F(EmitVirtualKeyComponentAdvancedTest, TheKitsDisableAndEnableCycleLeavesItWorking) {
  // The entity's button component is the drag, not the emitter.
  button->AddComponent(new TouchDragComponent());
  // The kit's disable reaches the emitter's flag even though the drag is the button component; the
  // enable that follows clears it, as the press after it shows.
  DisableAllButtonsEntity(button, false);
  EXPECT_EQ(emitter->GetVar("disabled")->GetUInt32(), 1u);
  EnableAllButtonsEntity(button, false, 0, 0);
  input.Press(120, 120);
  EXPECT_EQ(output, Output{"500004 1 upButton"});
}

}  // namespace
