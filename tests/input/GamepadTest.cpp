/*
 * Tests the base Gamepad through HandPad, whose axes are set by GamepadSetAxis and then polled.
 * ArcadeTarget puts an ArcadeInputComponent on its own entity and records what the component sends
 * as "<entity>:<key><+|->". The fixture's pad is bound to that target. The cases check
 * stick-driven presses, the dead zone and the right-stick axes. They also check hats, button key
 * codes, rebinding and unbinding when the component dies.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/KeyTranslation.h"
#include "components/ArcadeInputComponent.h"
#include "core/ConnectionTracker.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "input/Gamepad.h"
#include "support/CallTrace.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

// A pad whose state the test sets by hand.
class HandPad : public Gamepad {
public:
  bool Open() override { return true; }
  void Close() override {}

  void MoveLeftStick(float x, float y) {
    // Axes 0 and 1 feed the left stick; Poll turns them into the stick signal and direction
    // presses.
    GamepadSetAxis(*this, 0, x);
    GamepadSetAxis(*this, 1, y);
    Poll();
  }
};

// Direction key codes get their names and any other code prints as its character, so 'A' becomes
// "A".
std::string KeyName(uint32_t code) {
  switch (code) {
    case FRAMEWORK_KEY_LEFT: return "Left";
    case FRAMEWORK_KEY_RIGHT: return "Right";
    case FRAMEWORK_KEY_UP: return "Up";
    case FRAMEWORK_KEY_DOWN: return "Down";
    default: return std::string(1, static_cast<char>(code));
  }
}

// An arcade input component on an entity of its own, whose output is recorded as
// "<entity>:<key><+|->". The pad's first button (key code 500036) is bound to 'A'.
class ArcadeTarget {
public:
  ArcadeTarget(const std::string& name, CallTrace* sent)
      : entity(AppRootEntity()->AddEntity(new Entity(name))),
        component(static_cast<ArcadeInputComponent*>(entity->AddComponent(new ArcadeInputComponent()))) {
    // OnArcadeInput receives the key code and 1 for a press; any other value is recorded as a
    // release.
    m_connections.Connect(*entity->GetFunction("OnArcadeInput"), [name, sent](VariantList* list) {
      sent->Record(name + ":" + KeyName((*list)[0].GetUInt32()) + ((*list)[1].GetUInt32() == 1 ? "+" : "-"));
    });
    // The component sends its output to its own entity, where the handler above records it.
    VariantList output = MakeVariantList1(Variant(entity));
    component->GetVariables().CallFunction("SetOutputEntity", &output);
    component->AddKeyBindingByValues("pad", Gamepad::kFirstButtonKeyCode, 'A', false, 0);
  }

  Entity* entity;
  ArcadeInputComponent* component;

private:
  ConnectionTracker m_connections;
};

class GamepadTest : public ::testing::Test {
protected:
  // Buttons and sticks are both bound to the fixture's target.
  GamepadTest() { pad.AttachArcadeInput(target.component, true, true); }

  // What was sent since the last call, joined with blanks.
  std::string TakeSent() {
    const std::string joined = sent.Joined();
    // Clearing after each read lets every check see only the output since the last one.
    sent.Clear();
    return joined;
  }

  // Records the lists of one of the pad's signals as "<x>,<y> <pad> <stick>".
  void RecordStick(VariantListSignal& signal, std::vector<std::string>* reports) {
    connections.Connect(signal, [reports](VariantList* list) {
      const Vec2 stick = (*list)[0].GetVec2();
      // The stick signal carries the position, the pad index, and which stick (0 for left, 1 for
      // right).
      char report[64];
      std::snprintf(report, sizeof report, "%.2f,%.2f %d %d", stick.x, stick.y, (*list)[1].GetInt32(),
                    (*list)[2].GetInt32());
      reports->push_back(report);
    });
  }

  TestApp& app = InitTestApp();
  CallTrace sent;
  ArcadeTarget target{"t", &sent};
  HandPad pad;
  ConnectionTracker connections;
};

TEST_F(GamepadTest, TheLeftStickPressesTheDirectionsItPointsTo) {
  struct Case {
    float x, y;
    const char* sent;
  };
  const Case cases[] = {
      {1, 0, "t:Right+"},
      {0, -1, "t:Up+"},
      {0.7f, -0.7f, "t:Up+ t:Right+"},
      {-0.7f, -0.7f, "t:Left+ t:Up+"},
      {-1, 0, "t:Left+"},
      {-0.7f, 0.7f, "t:Left+ t:Down+"},
      {0, 1, "t:Down+"},
      {0.7f, 0.7f, "t:Down+ t:Right+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    // A new pad and target per case stop presses from an earlier case carrying over.
    HandPad freshPad;
    ArcadeTarget freshTarget("t", &sent);
    freshPad.AttachArcadeInput(freshTarget.component, false, true);
    freshPad.MoveLeftStick(c.x, c.y);
    EXPECT_EQ(TakeSent(), c.sent);
  }

  pad.MoveLeftStick(1, 0);
  pad.MoveLeftStick(0, -1);
  EXPECT_EQ(TakeSent(), "t:Right+ t:Up+ t:Right-") << "the new direction first, then the releases";
}

TEST_F(GamepadTest, TheDeadZoneReleasesTheDirectionsOnceWhileTheStickStillReports) {
  std::vector<std::string> leftStick;
  RecordStick(pad.LeftStickSignal(), &leftStick);
  pad.SetPadIndex(2);
  pad.MoveLeftStick(1, 0);
  // This position lies inside the dead zone, so Right is released.
  pad.MoveLeftStick(0.2f, 0.1f);
  pad.MoveLeftStick(0.1f, 0);
  // An unchanged position is not reported again on the stick signal.
  pad.MoveLeftStick(0.1f, 0);
  EXPECT_EQ(TakeSent(), "t:Right+ t:Right-");
  EXPECT_EQ(leftStick, (std::vector<std::string>{"1.00,0.00 2 0", "0.20,0.10 2 0", "0.10,0.00 2 0"}))
      << "only changes are reported";

  // The stick left the zone, so entering it again releases Down.
  pad.MoveLeftStick(0, 1);
  pad.MoveLeftStick(0, 0);
  EXPECT_EQ(TakeSent(), "t:Down+ t:Down-") << "the zone releases again after the stick left it";
}

TEST_F(GamepadTest, TheRightStickReadsItsOwnAxes) {
  std::vector<std::string> rightStick;
  RecordStick(pad.RightStickSignal(), &rightStick);
  // By default the right stick takes x from axis 7 and y from axis 2.
  GamepadSetAxis(pad, 7, 0.5f);
  GamepadSetAxis(pad, 2, -0.5f);
  pad.Poll();
  // After switching to axes 5 and 6, axis 6 is still 0, giving 0.25,0.00.
  pad.SetRightStickAxes(5, 6);
  GamepadSetAxis(pad, 5, 0.25f);
  pad.Poll();
  EXPECT_EQ(rightStick, (std::vector<std::string>{"0.50,-0.50 0 1", "0.25,0.00 0 1"}));
  EXPECT_EQ(TakeSent(), "") << "the right stick presses nothing";

  // An axis index of kAxisCount is out of range, so the call raises the error flag and axes 5 and
  // 6 stay in use.
  pad.SetRightStickAxes(5, Gamepad::kAxisCount);
  EXPECT_TRUE(app.GetErrorFlag());
  GamepadSetAxis(pad, 6, 0.75f);
  pad.Poll();
  EXPECT_EQ(rightStick.back(), "0.25,0.75 0 1") << "the refused axes changed nothing";

  // Out-of-range indices are ignored when set and read back as 0.
  for (int32_t index : {-1, Gamepad::kAxisCount}) {
    GamepadSetAxis(pad, index, 1);
    EXPECT_EQ(pad.GetAxis(index), 0);
  }
}

TEST_F(GamepadTest, HatsPressTheirDirectionsWhileBound) {
  LogCapture log;
  pad.ApplyHatAngle(90);
  pad.ApplyHatAngle(Gamepad::kHatCentred);
  // An angle of -45 is treated like 315 and changes nothing. Moving to 180 presses Down before
  // releasing Up and Left.
  pad.ApplyHatAngle(315);
  pad.ApplyHatAngle(-45);
  pad.ApplyHatAngle(180);
  EXPECT_EQ(TakeSent(), "t:Right+ t:Right- t:Left+ t:Up+ t:Down+ t:Up- t:Left-");

  // An angle outside the accepted set is logged and sends nothing.
  pad.ApplyHatAngle(10);
  EXPECT_EQ(TakeSent(), "");
  EXPECT_TRUE(log.Contains(
      "Unhandled direction ( 10), you should preprocess to be one we accept before sending here"));

  // A pad with no component bound sends nothing for its hats.
  HandPad unbound;
  unbound.ApplyHatAngle(90);
  unbound.ApplyHatAngle(Gamepad::kHatCentred);
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(GamepadTest, ButtonsFireWithTheirKeyCodesAndOnlyTheSixteenWithRecords) {
  std::vector<std::string> buttons;
  connections.Connect(pad.ButtonSignal(), [&buttons](VariantList* list) {
    buttons.push_back(std::to_string((*list)[0].GetUInt32()) + " " + std::to_string((*list)[1].GetUInt32()) +
                      " " + std::to_string((*list)[2].GetUInt32()));
  });
  pad.SetPadIndex(1);
  // The button signal carries the key code, 1 or 0 for pressed, and the pad index. Button 15's key
  // code is 500036 + 15 = 500051.
  pad.EmitButton(true, 0);
  pad.EmitButton(true, 15);
  pad.EmitButton(false, 0);
  // Indices -1, 16 and 127 have no record: they fire nothing, read as unpressed and have key code
  // 0.
  for (int32_t index : {-1, Gamepad::kButtonCount, 127}) {
    pad.EmitButton(true, index);
    EXPECT_FALSE(pad.IsButtonPressed(index));
    EXPECT_EQ(pad.GetButtonKeyCode(index), 0u);
  }
  EXPECT_EQ(buttons, (std::vector<std::string>{"500036 1 1", "500051 1 1", "500036 0 1"}));
  EXPECT_TRUE(pad.IsButtonPressed(15));
  EXPECT_FALSE(pad.IsButtonPressed(0));
  // Only button 0 is bound to 'A', so button 15 reaches the component as no key.
  EXPECT_EQ(TakeSent(), "t:A+ t:A-") << "button 0 reached the component as a raw key";
}

TEST_F(GamepadTest, ReattachingLeavesNoHandlerOfTheOldComponent) {
  LogCapture log;
  ArcadeTarget second("s", &sent);
  // Binding another component first disconnects from the old one, which is logged.
  pad.AttachArcadeInput(second.component, true, true);
  EXPECT_TRUE(log.Contains(
      "Gamepad Unknown disconnecting itself from old arcade component so we can connect to the new one"));
  EXPECT_EQ(pad.GetArcadeInput(), second.component);
  pad.EmitButton(true, 0);
  pad.MoveLeftStick(1, 0);
  EXPECT_EQ(TakeSent(), "s:A+ s:Right+");

  // Buttons only: the sticks drive nothing, and the old component hears nothing.
  pad.AttachArcadeInput(target.component, true, false);
  // With sticks off the pad reports no arcade input, though the buttons still reach the target.
  EXPECT_EQ(pad.GetArcadeInput(), nullptr);
  pad.EmitButton(false, 0);
  // s still had Right pressed, so sending nothing here shows that s is no longer driven.
  pad.MoveLeftStick(0, 0);
  EXPECT_EQ(TakeSent(), "t:A-");

  pad.AttachArcadeInput(nullptr, false, false);
  pad.EmitButton(true, 0);
  EXPECT_EQ(TakeSent(), "") << "detached";
}

TEST_F(GamepadTest, DeletingTheComponentUnbindsThePad) {
  target.entity->TagForDeletion();
  // The entity is deleted during the step, and that clears the pad's binding.
  app.Step(1);
  EXPECT_EQ(pad.GetArcadeInput(), nullptr);
  pad.EmitButton(true, 0);
  pad.MoveLeftStick(1, 0);
  pad.ApplyHatAngle(90);
  EXPECT_EQ(TakeSent(), "");

  // Attached with buttons only, the pad still lets go of a dying component.
  ArcadeTarget buttonsOnly("b", &sent);
  pad.AttachArcadeInput(buttonsOnly.component, true, false);
  // Deleting the entity directly also unbinds a pad bound with buttons only.
  delete buttonsOnly.entity;
  pad.EmitButton(false, 0);
  EXPECT_EQ(TakeSent(), "");
}

}  // namespace
