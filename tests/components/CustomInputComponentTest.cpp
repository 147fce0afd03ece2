#include <gtest/gtest.h>

#include "app/KeyTranslation.h"
#include "components/CustomInputComponent.h"
#include "core/TextFormat.h"
#include "entity/Entity.h"
#include "support/CallTrace.h"
#include "support/GuiTest.h"

namespace {

// A custom input on an entity under the root, with raw keys linked into the tree; typed keys come
// through the window procedure's path.
class CustomInputComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    root->FindComponent("FocusInput")->GetVariables().CallFunction("LinkRawMessages", nullptr);
    custom = AddEntity(root, "panel")->AddComponent(new CustomInputComponent());
    trace.Watch(custom, "OnActivated");
    trace.Watch(custom, "OnReleased");
  }

  void Configure(uint32_t keyCode, const char* keys) {
    custom->GetVar("keycode")->SetUInt32(keyCode);
    custom->GetVar("keys")->SetText(keys);
  }

  void Tap(int32_t virtualKey) {
    input.KeyDown(virtualKey);
    input.KeyUp(virtualKey);
  }

  EntityComponent* custom = nullptr;
  CallTrace trace;
};

TEST_F(CustomInputComponentTest, TheChosenKeyActivatesWhenTypedAndReleasesWhenLetGo) {
  struct Case {
    uint32_t keyCode;
    const char* keys;
    int32_t virtualKey;
    bool activates, releases;
  };
  const Case cases[] = {
      {0, "", 'A', true, true},
      {0, "", VIRTUAL_KEY_ESCAPE, true, true},
      {0, " 3", ' ', true, true},
      {0, " 3", '3', true, true},
      {0, " 3", 'A', false, false},
      // Escape is 500000 and F1 500019: their low bytes are a space and a "3".
      {0, " 3", VIRTUAL_KEY_ESCAPE, false, false},
      {0, " 3", VIRTUAL_KEY_F1, false, false},
      {FRAMEWORK_KEY_F1, "", VIRTUAL_KEY_F1, true, true},
      {FRAMEWORK_KEY_F1, "", '3', false, false},
      {FRAMEWORK_KEY_ESCAPE, "a", VIRTUAL_KEY_ESCAPE, true, true},
      // The typed character is "a"; the raw key that is let go is "A".
      {FRAMEWORK_KEY_ESCAPE, "a", 'A', true, false},
      {FRAMEWORK_KEY_ESCAPE, "a", ' ', false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatToString("keycode %u, keys \"%s\", key %d", c.keyCode, c.keys, c.virtualKey));
    Configure(c.keyCode, c.keys);
    trace.Clear();
    input.KeyDown(c.virtualKey);
    EXPECT_EQ(trace.Joined(), c.activates ? "CustomInput.OnActivated" : "");
    trace.Clear();
    input.KeyUp(c.virtualKey);
    EXPECT_EQ(trace.Joined(), c.releases ? "CustomInput.OnReleased" : "");
  }
}

TEST_F(CustomInputComponentTest, NothingFiresWhileDisabled) {
  Configure(0, "x");
  custom->GetVar("disabled")->SetUInt32(1);
  Tap('X');
  EXPECT_EQ(trace.Joined(), "");
  custom->GetVar("disabled")->SetUInt32(0);
  Tap('X');
  EXPECT_EQ(trace.Joined(), "CustomInput.OnActivated");
}

}  // namespace
