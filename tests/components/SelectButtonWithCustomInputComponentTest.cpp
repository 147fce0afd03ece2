#include <gtest/gtest.h>

#include "app/KeyTranslation.h"
#include "components/SelectButtonWithCustomInputComponent.h"
#include "components/TouchHandlerArcadeComponent.h"
#include "core/TextFormat.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/GuiTest.h"

namespace {

// A button at (50, 60) whose touch handler turns the synthetic click into "OnTouchEnd", with a
// key shortcut; keys come through the window procedure's path.
class SelectButtonWithCustomInputComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    Entity* button = AddEntity(root, "okButton");
    button->GetVar("pos2d")->SetVec2(Vec2(50, 60));
    button->GetVar("size2d")->SetVec2(Vec2(80, 30));
    button->AddComponent(new TouchHandlerArcadeComponent());
    shortcut = button->AddComponent(new SelectButtonWithCustomInputComponent());
    trace.WatchWithPosition(button, "OnTouchEnd", 0);
  }

  void Configure(uint32_t keyCode, const char* keys) {
    shortcut->GetVar("keycode")->SetUInt32(keyCode);
    shortcut->GetVar("keys")->SetText(keys);
  }

  EntityComponent* shortcut = nullptr;
  CallTrace trace;
};

TEST_F(SelectButtonWithCustomInputComponentTest, AChosenKeyClicksTheButtonAtItsPosition) {
  struct Case {
    uint32_t keyCode;
    const char* keys;
    int32_t virtualKey;
    int clicks;
  };
  const Case cases[] = {
      {0, "", 'A', 1},
      {0, "o", 'O', 1},
      {0, "o", 'P', 0},
      // The raw press and the typed character each click.
      {FRAMEWORK_KEY_ESCAPE, "", VIRTUAL_KEY_ESCAPE, 2},
      {FRAMEWORK_KEY_ESCAPE, "", ' ', 0},
      // Escape is 500000 and F1 500019: their low bytes are a space and a "3".
      {0, " 3", VIRTUAL_KEY_ESCAPE, 0},
      {0, " 3", VIRTUAL_KEY_F1, 0},
      {FRAMEWORK_KEY_F1, "x", 'X', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatToString("keycode %u, keys \"%s\", key %d", c.keyCode, c.keys, c.virtualKey));
    Configure(c.keyCode, c.keys);
    trace.Clear();
    input.KeyDown(c.virtualKey);
    input.KeyUp(c.virtualKey);
    std::vector<std::string> expected(static_cast<size_t>(c.clicks), "okButton.OnTouchEnd(50,60)");
    EXPECT_EQ(trace.Entries(), expected);
  }
}

TEST_F(SelectButtonWithCustomInputComponentTest, NothingClicksWhileDisabled) {
  Configure(0, "");
  shortcut->GetVar("disabled")->SetUInt32(1);
  input.KeyDown('A');
  EXPECT_EQ(trace.Joined(), "");
  shortcut->GetVar("disabled")->SetUInt32(0);
  input.KeyDown('B');
  EXPECT_EQ(trace.Joined(), "okButton.OnTouchEnd(50,60)");
}

}  // namespace
