/*
 * Tests GamepadDirectX against a recorded FakeDirectInput controller. Each test queues device
 * reads on the controller, polls the pad, and checks the device calls, logs, signals or component
 * state that result. The cases cover the open sequence, which open failures refuse the device, and
 * product-name truncation. They also cover which axes feed the right stick, how event offsets map
 * to axes, buttons and hats, and recovery from a lost device.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/KeyTranslation.h"
#include "components/ArcadeInputComponent.h"
#include "core/ConnectionTracker.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "input/GamepadDirectX.h"
#include "support/FakeDirectInput.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

// Where values lie in the device's events.
constexpr uint32_t kXAxis = 0;
// Axes sit every four bytes from offset 0, so the eight axes end at 32, where the hats begin.
constexpr uint32_t kFirstHat = 32;
// Buttons take one byte each from offset 48; offset 176 (48 + 128) lies just past the last one.
constexpr uint32_t kFirstButton = 48;

DirectInputEvent Event(uint32_t offset, uint32_t data) { return DirectInputEvent{offset, data}; }

class GamepadDirectXTest : public ::testing::Test {
protected:
  // A pad over a new recorded controller with the product name, opened.
  std::unique_ptr<GamepadDirectX> OpenPad(const std::string& productName) {
    // Kept in the fixture so each test can queue reads on, and inspect the calls of, the
    // controller behind the last pad opened.
    controller = directInput.AddController(productName);
    auto pad = std::make_unique<GamepadDirectX>(nullptr, directInput, controller->instance);
    EXPECT_TRUE(pad->Open());
    return pad;
  }

  // Records the pad's buttons as "<key code> <1|0>".
  void RecordButtons(Gamepad& pad) {
    // The tracker holds the connection; the list carries the key code first and 1 for pressed or 0
    // for released second.
    connections.Connect(pad.ButtonSignal(), [this](VariantList* list) {
      buttons.push_back(std::to_string((*list)[0].GetUInt32()) + " " +
                        std::to_string((*list)[1].GetUInt32()));
    });
  }

  TestApp& app = InitTestApp();
  FakeDirectInput directInput;
  std::shared_ptr<FakeController> controller;
  std::vector<std::string> buttons;
  ConnectionTracker connections;
};

TEST_F(GamepadDirectXTest, OpeningSetsTheDeviceUpAndGivesTheButtonsTheirKeyCodes) {
  std::unique_ptr<GamepadDirectX> pad = OpenPad("Gamepad F310");
  // Opening must make these device calls in exactly this order; destroying the pad adds Release
  // after them.
  EXPECT_EQ(controller->calls,
            (std::vector<std::string>{"CreateDevice", "SetCooperativeLevel 6", "SetExtendedJoystickFormat",
                                      "SetBufferSize 128", "Acquire", "GetCapabilities", "CountObjects 3",
                                      "CountObjects 12"}));
  EXPECT_EQ(pad->GetDisplayName(), "Gamepad F310");
  EXPECT_EQ(pad->GetAxisCount(), 6);
  EXPECT_EQ(pad->GetButtonCount(), 12);
  // Buttons 0 to 11 are remapped, while 12 to 15 keep kFirstButtonKeyCode plus their index, e.g.
  // 500036 + 12 = 500048.
  const uint32_t keyCodes[Gamepad::kButtonCount] = {500039, 500038, 500036, 500037, 500042, 500043,
                                                    500040, 500041, 500044, 500045, 500046, 500047,
                                                    500048, 500049, 500050, 500051};
  for (int32_t i = 0; i < Gamepad::kButtonCount; ++i) {
    EXPECT_EQ(pad->GetButtonKeyCode(i), keyCodes[i]) << "button " << i;
  }

  pad.reset();
  EXPECT_EQ(controller->calls.back(), "Release");
}

TEST_F(GamepadDirectXTest, OnlyFailuresUpToTheDataFormatRefuseTheDevice) {
  struct Case {
    const char* call;
    bool opens;
    const char* report;
  };
  // Failures in the first three calls make Open return false; failures after the data format is
  // set are logged but the pad still opens.
  const Case cases[] = {
      {"CreateDevice", false, "Unable to open directinput device"},
      {"SetCooperativeLevel", false, "Unable to the set cooperative level"},
      {"SetExtendedJoystickFormat", false, "Unable to set device dataformat"},
      {"SetBufferSize", true, "Unable to set buffer size attribute on device"},
      {"Acquire", true, "Unable to acquire device"},
      {"GetCapabilities", true, "Unable to getcaps of direct input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    LogCapture log;
    // Each case uses a new controller so that only the one call named in the case fails.
    std::shared_ptr<FakeController> failing = directInput.AddController("Pad");
    failing->results[c.call] = DIRECT_INPUT_GENERIC_FAILURE;
    GamepadDirectX pad(nullptr, directInput, failing->instance);
    EXPECT_EQ(pad.Open(), c.opens);
    // Every failure, fatal or not, is logged as an error.
    EXPECT_TRUE(log.Contains("ERROR: " + std::string(c.report)));
  }
}

TEST_F(GamepadDirectXTest, TheProductNameEndsWithItsField) {
  const std::string longName(DirectInputDeviceInstance::kNameSize, 'N');
  controller = directInput.AddController(longName);
  controller->instance.forceFeedbackDriver.fill('F');  // right behind the name, no zero between
  GamepadDirectX pad(nullptr, directInput, controller->instance);
  ASSERT_TRUE(pad.Open());
  // The name is cut at kNameSize characters instead of running into the driver field that follows
  // it.
  EXPECT_EQ(pad.GetDisplayName(), longName);
}

TEST_F(GamepadDirectXTest, PadsNamedLikeAnXboxPadReadTheRightStickFromTheRotations) {
  struct Case {
    const char* productName;
    float rightX, rightY;
  };
  // Z 0.5, rotation X 0.25, rotation Y -0.25, rotation Z -0.5.
  const Case cases[] = {
      {"Controller (XBOX 360 For Windows)", 0.25f, -0.25f},
      {"Xbox 360 Wireless Receiver", 0.25f, -0.25f},
      {"Controller (Xbox One For Windows)", -0.5f, 0.5f},
      {"Generic USB Joystick", -0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.productName);
    std::unique_ptr<GamepadDirectX> pad = OpenPad(c.productName);
    controller->reads.push_back(
        {DIRECT_INPUT_OK, {Event(8, 49150), Event(12, 40958), Event(16, 24575), Event(20, 16383)}});
    Vec2 rightStick;
    connections.Connect(pad->RightStickSignal(),
                        [&rightStick](VariantList* list) { rightStick = (*list)[0].GetVec2(); });
    pad->Poll();
    EXPECT_NEAR(rightStick.x, c.rightX, 0.001f);
    EXPECT_NEAR(rightStick.y, c.rightY, 0.001f);
  }
}

TEST_F(GamepadDirectXTest, EventsSetTheAxesByTheirOffsets) {
  std::unique_ptr<GamepadDirectX> pad = OpenPad("Pad");
  struct Case {
    uint32_t offset;
    int32_t axis;
  };
  // The mapping is not in offset order: offsets 12, 16 and 20 fill axes 5 to 7, and offsets 24 and
  // 28 fill axes 3 and 4.
  const Case cases[] = {{0, 0}, {4, 1}, {8, 2}, {12, 5}, {16, 6}, {20, 7}, {24, 3}, {28, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    controller->reads.push_back({DIRECT_INPUT_OK, {Event(c.offset, 0)}});
    pad->Poll();
    // A raw 0 is the low end of an axis and 65534 the high end.
    EXPECT_FLOAT_EQ(pad->GetAxis(c.axis), -1);
    controller->reads.push_back({DIRECT_INPUT_OK, {Event(c.offset, 65534)}});
    pad->Poll();
    EXPECT_NEAR(pad->GetAxis(c.axis), 1, 0.001f);
  }

  // An offset between the axes, and one past the buttons, set nothing.
  controller->reads.push_back({DIRECT_INPUT_OK, {Event(2, 0), Event(176, 0)}});
  pad->Poll();
  for (int32_t axis = 0; axis < 8; ++axis) {
    // Every axis was left at 1 by the loop above, so any change here would come from the stray
    // offsets.
    EXPECT_NEAR(pad->GetAxis(axis), 1, 0.001f) << "axis " << axis;
  }
}

TEST_F(GamepadDirectXTest, ButtonEventsFireTheFirstSixteenButtons) {
  std::unique_ptr<GamepadDirectX> pad = OpenPad("Pad");
  RecordButtons(*pad);
  controller->reads.push_back(
      {DIRECT_INPUT_OK,
       {Event(kFirstButton, 0x80), Event(kFirstButton + 15, 0x80), Event(kFirstButton + 16, 0x80),
        Event(kFirstButton + 127, 0x80), Event(kFirstButton, 0x100)}});
  pad->Poll();
  EXPECT_EQ(buttons, (std::vector<std::string>{"500039 1", "500051 1", "500039 0"}))
      << "buttons 16 and 127 have no record; only the low byte says pressed";
}

TEST_F(GamepadDirectXTest, HatsDriveTheBoundComponent) {
  std::unique_ptr<GamepadDirectX> pad = OpenPad("Pad");
  Entity* entity = AppRootEntity()->AddEntity(new Entity("player"));
  auto* arcade = static_cast<ArcadeInputComponent*>(entity->AddComponent(new ArcadeInputComponent()));
  // Buttons and sticks are both bound, so hat events reach the component's direction flags.
  pad->AttachArcadeInput(arcade, true, true);
  struct Case {
    uint32_t hat;
    bool left, right, up, down;
  };
  const Case cases[] = {
      {9000, false, true, false, false}, {0xFFFF, false, false, false, false},
      {4500, false, true, true, false},  {0xFFFFFFFF, false, false, false, false},
      {22500, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hat);
    // The event sits four bytes past kFirstHat.
    controller->reads.push_back({DIRECT_INPUT_OK, {Event(kFirstHat + 4, c.hat)}});
    pad->Poll();
    bool left, right, up, down;
    arcade->ReadDirectionPressFlags(left, right, up, down);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(up, c.up);
    EXPECT_EQ(down, c.down);
  }
}

TEST_F(GamepadDirectXTest, ALostDeviceIsAcquiredAgainAndReadingEndsForTheFrame) {
  // Both lost-device codes are handled the same way.
  for (int32_t lost : {DIRECT_INPUT_INPUT_LOST, DIRECT_INPUT_NOT_ACQUIRED}) {
    SCOPED_TRACE(lost);
    std::unique_ptr<GamepadDirectX> pad = OpenPad("Pad");
    RecordButtons(*pad);
    // Calls and records from opening are cleared so that only this Poll's show.
    controller->calls.clear();
    buttons.clear();
    // Twenty events come in two reads, then the device is lost.
    std::vector<DirectInputEvent> events(20, Event(kXAxis, 32767));
    events.back() = Event(kFirstButton, 0x80);
    controller->reads.push_back({DIRECT_INPUT_OK, events});
    controller->reads.push_back({lost, {}});
    controller->reads.push_back({DIRECT_INPUT_OK, {Event(kFirstButton, 0)}});
    pad->Poll();
    // The third read reports the loss; the pad re-acquires and stops reading, leaving the queued
    // release unread.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"Poll", "GetDeviceData", "GetDeviceData",
                                                           "GetDeviceData", "Acquire"}));
    EXPECT_EQ(buttons, (std::vector<std::string>{"500039 1"}));
    pad->Poll();
    EXPECT_EQ(buttons, (std::vector<std::string>{"500039 1", "500039 0"})) << "read on the next frame";
  }
}

}  // namespace
