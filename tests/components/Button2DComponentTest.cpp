/*
 * Tests Button2DComponent on an entity that also has a TouchHandlerComponent. Touches and keys are
 * driven through the GuiTest input helpers and the app is stepped to deliver them. Clicks are
 * counted from "OnButtonSelected", which also records the entity and point, and sounds from the
 * fake audio manager's calls. The cases cover each button style against taps, slides and touches
 * claimed elsewhere, the delayed selection, the repeat delay, disabled and hidden buttons,
 * dimming, shrinking and flashing looks, the over image and hot keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/BaseApp.h"
#include "app/KeyTranslation.h"
#include "components/Button2DComponent.h"
#include "components/TouchHandlerComponent.h"
#include "core/ConnectionTracker.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/NativeGuiFocus.h"
#include "support/FakeAudioManager.h"
#include "support/GuiTest.h"

namespace {

// root { button at (100, 100) of 60 x 30 with a touch handler and a button (as the kit adds
// them), claimer at (300, 300) of 40 x 40 whose touch handler claims every touch it starts }.
// Clicks are counted when "OnButtonSelected" arrives, sounds when the audio manager starts one.
class Button2DComponentTest : public GuiTest {
protected:
  void SetUp() override {
    // The base SetUp runs first, so root, app and input exist before entities are added.
    GuiTest::SetUp();
    button = AddEntity(root, "button");
    button->GetVar("pos2d")->SetVec2(Vec2(100, 100));
    button->GetVar("size2d")->SetVec2(Vec2(60, 30));
    button->AddComponent(new TouchHandlerComponent());
    component = static_cast<Button2DComponent*>(button->AddComponent(new Button2DComponent()));
    connections.Connect(*button->GetFunction("OnButtonSelected"), [this](VariantList* list) {
      ++clicks;
      selectedEntity = (*list)[1].GetEntity();
      selectedPoint = (*list)[0].GetVec2();
    });

    claimer = AddEntity(root, "claimer");
    claimer->GetVar("pos2d")->SetVec2(Vec2(300, 300));
    claimer->GetVar("size2d")->SetVec2(Vec2(40, 40));
    claimer->AddComponent(new TouchHandlerComponent());
    connections.Connect(*claimer->GetFunction("OnTouchStart"), [this](VariantList* list) {
      // Element 2 of "OnTouchStart" is the touch index; marking that track handled by claimer is
      // how another entity takes a touch.
      app.GetTouchInputTrackInfo(static_cast<int32_t>((*list)[2].GetUInt32()))->MarkHandled(true, claimer);
    });
    app.StepFor(16);  // a click needs the system tick past 0
  }

  Variant* Own(const char* name) { return component->GetVar(name); }
  float Alpha() { return button->GetVar("alpha")->GetFloat(); }

  // Only starts of the click file are counted, so other audio calls do not raise the count.
  int Sounds() const {
    int count = 0;
    for (const std::string& call : audio.Calls()) {
      count += call == "StartSound audio/click.wav base" ? 1 : 0;
    }
    return count;
  }

  // Lets queued clicks arrive and the repeat delay pass.
  void Settle() { app.StepFor(300); }

  Entity* button = nullptr;
  Entity* claimer = nullptr;
  Button2DComponent* component = nullptr;
  FakeAudioManager audio;
  ConnectionTracker connections;
  int clicks = 0;
  Entity* selectedEntity = nullptr;
  Vec2 selectedPoint;
};

TEST_F(Button2DComponentTest, EachButtonStyleClicksInItsOwnScenarios) {
  const Vec2 onButton(120, 115), elsewhere(250, 200), onClaimer(320, 320);
  const struct {
    const char* name;
    Vec2 press, move;
  } scenarios[] = {
      {"tap", onButton, onButton},
      {"slide in", elsewhere, onButton},
      {"slide out", onButton, elsewhere},
      {"claimed elsewhere, slide in", onClaimer, onButton},
  };
  // Per style, per scenario: clicks after the press, then after the release.
  const struct {
    uint32_t style;
    const char* clicks[4];
  } styles[] = {
      {BUTTON_STYLE_CLICK_ON_RELEASE, {"0 1", "0 1", "0 0", "0 0"}},
      {BUTTON_STYLE_CLICK_ON_PRESS, {"1 1", "0 0", "1 1", "0 0"}},
      {BUTTON_STYLE_CLICK_ON_RELEASE_PRESSED_HERE, {"0 1", "0 0", "0 0", "0 0"}},
      {BUTTON_STYLE_CLICK_ON_PRESS_HELD, {"1 1", "0 0", "1 1", "0 0"}},
  };
  for (const auto& style : styles) {
    Own("buttonStyle")->SetUInt32(style.style);
    for (int i = 0; i < 4; ++i) {
      const auto& scenario = scenarios[i];
      // The count restarts for each scenario; the settles between steps let each click's delayed
      // selection and the repeat delay pass.
      clicks = 0;
      input.Press(static_cast<int32_t>(scenario.press.x), static_cast<int32_t>(scenario.press.y));
      input.Move(static_cast<int32_t>(scenario.move.x), static_cast<int32_t>(scenario.move.y));
      Settle();
      const int afterPress = clicks;
      input.Release(static_cast<int32_t>(scenario.move.x), static_cast<int32_t>(scenario.move.y));
      Settle();
      EXPECT_EQ(std::to_string(afterPress) + " " + std::to_string(clicks), style.clicks[i])
          << "style " << style.style << ", " << scenario.name;
    }
  }
  // The style table adds up to 2 + 2 + 1 + 2 = 7 clicks, each with one sound.
  EXPECT_EQ(Sounds(), 7);
}

TEST_F(Button2DComponentTest, OnButtonSelectedArrivesOneMillisecondAfterTheClick) {
  Own("buttonStyle")->SetUInt32(BUTTON_STYLE_CLICK_ON_RELEASE);
  int clicksDuringTouchEnd = -1;
  connections.Connect(*button->GetFunction("OnTouchEnd"),
                      [&](VariantList*) { clicksDuringTouchEnd = clicks; });
  input.Click(130, 110);
  // During OnTouchEnd no click has arrived yet.
  EXPECT_EQ(clicksDuringTouchEnd, 0);
  EXPECT_EQ(clicks, 0) << "not within the frame of the click";
  EXPECT_EQ(Sounds(), 1) << "the sound plays at once";
  // Selection arrives in the next 1 ms step, carrying the button and the released point.
  app.Step(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(selectedEntity, button);
  EXPECT_EQ(selectedPoint, Vec2(130, 110));
}

TEST_F(Button2DComponentTest, ClicksWithinTheRepeatDelayAreDropped) {
  VariantList at;
  at[0].SetVec2(Vec2(1, 2));
  button->GetVariables().CallFunction("PerformClick", &at);
  // The second click, 200 ms after the first, falls within the repeat delay and is dropped.
  app.StepFor(200);
  button->GetVariables().CallFunction("PerformClick", &at);
  app.StepFor(40);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Sounds(), 1);
  // The third click, 240 ms after the first, counts.
  button->GetVariables().CallFunction("PerformClick", &at);
  app.StepFor(16);
  EXPECT_EQ(clicks, 2);

  // With an empty sound file the click still arrives but nothing plays.
  Own("onClickAudioFile")->SetText("");
  Settle();
  button->GetVariables().CallFunction("PerformClick", &at);
  Settle();
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(Sounds(), 2) << "an empty sound file is silent";
}

TEST_F(Button2DComponentTest, ADisabledOrHiddenButtonNeitherClicksNorDims) {
  Own("buttonStyle")->SetUInt32(BUTTON_STYLE_CLICK_ON_RELEASE);
  for (const char* state : {"disabled", "hidden"}) {
    Own("disabled")->SetUInt32(std::string(state) == "disabled" ? 1 : 0);
    button->GetVar("visible")->SetUInt32(std::string(state) == "hidden" ? 0 : 1);
    input.Press(120, 115);
    EXPECT_EQ(Alpha(), 1.0f) << state;
    input.Release(120, 115);
    // PerformClick with a null list is refused in these states as well.
    button->GetVariables().CallFunction("PerformClick", nullptr);
    Settle();
    EXPECT_EQ(clicks, 0) << state;
    EXPECT_EQ(Sounds(), 0) << state;
  }
}

TEST_F(Button2DComponentTest, AClickOnPressReleasesTheTouchSoTheNextPressIsAccepted) {
  Own("buttonStyle")->SetUInt32(BUTTON_STYLE_CLICK_ON_PRESS);
  // In click-on-press style the press clicks at once, and a synthetic release then clears
  // touchOver.
  input.Press(120, 115);
  EXPECT_EQ(button->GetVar("touchOver")->GetUInt32(), 0u) << "the synthetic release ended the over state";
  Settle();
  // A second touch, index 1, is accepted after the settle, giving two clicks.
  input.Press(125, 115, 1);
  Settle();
  EXPECT_EQ(clicks, 2);

  // With no repeat delay there is no synthetic release, so the next press leaves touchOver set.
  Own("repeatDelayMS")->SetUInt32(0);
  input.Release(120, 115);
  input.Release(125, 115, 1);
  input.Press(120, 115);
  EXPECT_EQ(button->GetVar("touchOver")->GetUInt32(), 1u) << "no synthetic release without a repeat delay";
}

TEST_F(Button2DComponentTest, VisualStylesChangeTheLookWhileHeldAndRestoreIt) {
  Own("buttonStyle")->SetUInt32(BUTTON_STYLE_CLICK_ON_RELEASE);
  // Dimming: half the alpha while held.
  button->GetVar("alpha")->SetFloat(0.8f);
  input.Press(120, 115);
  // Dimming halves the alpha while held: 0.8 becomes 0.4.
  EXPECT_FLOAT_EQ(Alpha(), 0.4f);
  input.Release(120, 115);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f);
  input.Press(120, 115);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f) << "no feedback while the repeat delay runs";
  input.Release(120, 115);
  Settle();
  input.Press(120, 115);
  EXPECT_FLOAT_EQ(Alpha(), 0.4f);
  input.Move(400, 115);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f) << "leaving restores it too";
  input.Release(400, 115);
  Settle();

  // Shrinking: with a drawing that follows the scale, the padding grows by half the lost size.
  Own("visualStyle")->SetUInt32(BUTTON_VISUAL_SHRINK);
  Variant* scale = button->GetVar("scale2d");
  connections.Connect(scale->ChangeSignal(), [this](Variant* changed) {
    button->GetVar("size2d")->SetVec2(Vec2(60 * changed->GetVec2().x, 30 * changed->GetVec2().y));
  });
  input.Press(120, 115);
  // Held, the scale is 0.9, and the connection resizes the button to 54 × 27, losing 6 and 3. Half
  // of each is added to the padding (20, 5, 20, 15): left and right 23, top 6.5, bottom 16.5.
  EXPECT_EQ(scale->GetVec2(), Vec2(0.9f, 0.9f));
  const Rect padding = button->GetVar("touchPadding")->GetRect();
  EXPECT_FLOAT_EQ(padding.left, 23);
  EXPECT_FLOAT_EQ(padding.top, 6.5f);
  EXPECT_FLOAT_EQ(padding.right, 23);
  EXPECT_FLOAT_EQ(padding.bottom, 16.5f);
  input.Release(120, 115);
  EXPECT_EQ(scale->GetVec2(), Vec2(1, 1));
  // Released, the scale returns to 1 and the padding to its earlier values.
  EXPECT_EQ(button->GetVar("touchPadding")->GetRect(), Rect(20, 5, 20, 15));
}

TEST_F(Button2DComponentTest, ButtonsTakeTheDefaultStyleCurrentWhenTheyAreAdded) {
  // The fixture's button was added while the default was click-on-press.
  EXPECT_EQ(Own("buttonStyle")->GetUInt32(), uint32_t{BUTTON_STYLE_CLICK_ON_PRESS});
  SetGlobalButtonStyleDefault(BUTTON_STYLE_CLICK_ON_RELEASE);
  auto* later = new Button2DComponent();
  AddEntity(root, "later")->AddComponent(later);
  EXPECT_EQ(later->GetVar("buttonStyle")->GetUInt32(), uint32_t{BUTTON_STYLE_CLICK_ON_RELEASE});
  // Changing the global default does not alter a button already added.
  EXPECT_EQ(Own("buttonStyle")->GetUInt32(), uint32_t{BUTTON_STYLE_CLICK_ON_PRESS});
}

TEST_F(Button2DComponentTest, AFlashingButtonShowsOnlyForTheRepeatDelayAfterAClick) {
  Own("visualStyle")->SetUInt32(BUTTON_VISUAL_FLASH_ON_CLICK);
  // The flash style hides the button until a click.
  EXPECT_EQ(Alpha(), 0.0f);
  button->GetVariables().CallFunction("PerformClick", nullptr);
  EXPECT_EQ(Alpha(), 1.0f);
  app.StepFor(230);
  // Still shown at 230 ms and hidden by 270 ms, so it shows for the repeat delay.
  EXPECT_EQ(Alpha(), 1.0f);
  app.StepFor(40);
  EXPECT_EQ(Alpha(), 0.0f);

  Entity* preset = AddEntity(root, "preset");
  preset->AddComponent(new TouchHandlerComponent());
  auto* presetButton = new Button2DComponent();
  presetButton->GetVar("visualStyle")->SetUInt32(BUTTON_VISUAL_FLASH_ON_CLICK);
  preset->AddComponent(presetButton);
  EXPECT_EQ(preset->GetVar("alpha")->GetFloat(), 1.0f) << "a style stored before the add does not hide it";
}

TEST_F(Button2DComponentTest, ATouchClaimedElsewhereCancelsThePressOnceItTravelsFarEnough) {
  Own("buttonStyle")->SetUInt32(BUTTON_STYLE_CLICK_ON_RELEASE_PRESSED_HERE);
  const struct {
    float cancelDistance;
    int32_t travel;
    int clicks;
  } cases[] = {{20, 10, 1}, {20, 25, 0}, {0, 1, 0}};
  // Each case sets the cancel distance, and claimer takes the touch after the press: a travel of
  // 10 within 20 still clicks, 25 cancels, and a distance of 0 cancels on any travel.
  for (const auto& c : cases) {
    button->GetVar("checkMoveDistanceBeforeRelease")->SetFloat(c.cancelDistance);
    clicks = 0;
    input.Press(110, 115);
    // A scroll area around the button takes the touch.
    app.GetTouchInputTrackInfo(0)->MarkHandled(true, claimer);
    input.Move(110 + c.travel, 115);
    input.Release(110 + c.travel, 115);
    Settle();
    EXPECT_EQ(clicks, c.clicks) << c.cancelDistance << " " << c.travel;
  }
}

TEST_F(Button2DComponentTest, TheImageFollowsTheOverState) {
  auto* overlay = button->AddComponent(new EntityComponent("OverlayRender"));
  Own("buttonStyle")->SetUInt32(BUTTON_STYLE_CLICK_ON_RELEASE);
  Own("fileName")->SetText("up.rttex");
  EXPECT_EQ(overlay->GetVar("fileName")->GetText(), "up.rttex");
  Own("overFileName")->SetText("down.rttex");
  input.Press(120, 115);
  EXPECT_EQ(overlay->GetVar("fileName")->GetText(), "down.rttex");
  input.Release(120, 115);
  EXPECT_EQ(overlay->GetVar("fileName")->GetText(), "up.rttex");
}

TEST_F(Button2DComponentTest, AHotKeyClicksOnItsWholeKeyCode) {
  const struct {
    int32_t hotKey;
    int32_t virtualKey;
    int clicks;
  } cases[] = {
      {'A', 'A', 1},
      {FRAMEWORK_KEY_ESCAPE, VIRTUAL_KEY_ESCAPE, 1},
      {' ', VIRTUAL_KEY_ESCAPE, 0},  // 500000 ends in the byte of a space
      {'3', VIRTUAL_KEY_F1, 0},      // 500019 ends in the byte of "3"
      {'B', 'A', 0},
  };
  for (const auto& c : cases) {
    // Each assignment replaces the hot key before a full press and release.
    component->AssignHotKey(c.hotKey);
    clicks = 0;
    input.KeyDown(c.virtualKey);
    input.KeyUp(c.virtualKey);
    Settle();
    EXPECT_EQ(clicks, c.clicks) << c.hotKey << " " << c.virtualKey;
  }
  // Assigning 'A' again replaces the key rather than adding a second one.
  component->AssignHotKey('A');
  clicks = 0;
  input.KeyDown('A');
  Settle();
  EXPECT_EQ(clicks, 1) << "only the last key assigned clicks, once";
  // A key click reports the button's pos2d as its point.
  EXPECT_EQ(selectedPoint, Vec2(100, 100)) << "at the button's position";
}

TEST_F(Button2DComponentTest, AHotKeyIsNotPressedByKeysTypedIntoATextField) {
  component->AssignHotKey('A');
  // While a text field holds native focus, keys go to it and not to hot keys.
  SetNativeGUIFocusEntity(AddEntity(root, "field"), false);
  input.KeyDown('A');
  input.KeyUp('A');
  Settle();
  EXPECT_EQ(clicks, 0) << "typed into the field";
  SetNativeGUIFocusEntity(nullptr, false);
  input.KeyDown('A');
  Settle();
  EXPECT_EQ(clicks, 1) << "the field let go of the keyboard";
}

TEST_F(Button2DComponentTest, AHotKeyMayBeAssignedBeforeTheAddAndEndsWithTheButton) {
  Entity* dialog = AddEntity(root, "dialog");
  auto* close = new Button2DComponent();
  close->AssignHotKey(FRAMEWORK_KEY_ESCAPE);
  // No click can happen before the add, and closed is connected only afterwards.
  input.KeyDown(VIRTUAL_KEY_ESCAPE);  // not added yet: nothing to click
  dialog->AddComponent(close);
  int closed = 0;
  connections.Connect(*dialog->GetFunction("OnButtonSelected"), [&](VariantList*) {
    ++closed;
    // The first selection deletes the dialog, so the next Escape finds no button and closed stays
    // 1.
    root->DeleteChildByName("dialog", false);
  });
  input.KeyDown(VIRTUAL_KEY_ESCAPE);
  Settle();
  input.KeyDown(VIRTUAL_KEY_ESCAPE);
  Settle();
  EXPECT_EQ(closed, 1);
}

}  // namespace
