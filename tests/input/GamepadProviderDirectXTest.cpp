/*
 * Tests GamepadProviderDirectX through the program's gamepad manager. Opening the provider creates
 * the DirectInput interface and enumerates controllers once. Each controller is handed to the
 * manager as a pad, and ones whose device fails are refused and removed. Later polls do not scan
 * for new controllers, and closing twice releases the interface once. Only failing to create the
 * interface, or having no DirectInput at all, refuses the provider.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/GamepadManager.h"
#include "input/GamepadProviderDirectX.h"
#include "support/FakeDirectInput.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

class GamepadProviderDirectXTest : public ::testing::Test {
protected:
  // Adds a provider over the fake DirectInput to the program's manager.
  GamepadProvider* AddProvider() {
    // The unique_ptr is moved into the provider, leaving ownedDirectInput empty; tests reach the
    // fake through directInput instead.
    return GetGamepadManager()->AddProvider(
        std::make_unique<GamepadProviderDirectX>(std::move(ownedDirectInput)));
  }

  TestApp& app = InitTestApp();
  std::unique_ptr<FakeDirectInput> ownedDirectInput = std::make_unique<FakeDirectInput>();
  // Bound before the move, so the tests can still set up and inspect the fake after AddProvider.
  FakeDirectInput& directInput = *ownedDirectInput;
};

TEST_F(GamepadProviderDirectXTest, OpeningHandsEachAttachedControllerToTheManagerOnce) {
  LogCapture log;
  directInput.AddController("Pad One");
  // Pad Two's device cannot be created, so the manager logs it, refuses it, and removes it.
  directInput.AddController("Pad Two")->results["CreateDevice"] = DIRECT_INPUT_GENERIC_FAILURE;
  directInput.AddController("Pad Three");
  GamepadProvider* provider = AddProvider();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetName(), "DirectX");

  GamepadManager* manager = GetGamepadManager();
  ASSERT_EQ(manager->GetPadCount(), 2);
  EXPECT_EQ(manager->GetPad(0)->GetDisplayName(), "Pad One");
  EXPECT_EQ(manager->GetPad(1)->GetDisplayName(), "Pad Three");
  // Each pad refers back to the provider that found it.
  EXPECT_EQ(manager->GetPad(1)->GetProvider(), provider);
  // The failing pad is refused and removed before the next controller is located, and the provider
  // reports itself initialized last.
  const std::vector<std::string> expected = {
      "Initting windows gamepad provider",
      "Located gamepad Pad One",
      "ERROR: Unable to open directinput device",
      "Unable to add pad Unknown",
      "Removing gamepad Unknown",
      "Located gamepad Pad Three",
      "Gamepad provider DirectX initialized.",
  };
  EXPECT_EQ(log.Lines(), expected);

  // Controllers are not looked for again.
  directInput.AddController("Late pad");
  manager->Poll();
  EXPECT_EQ(manager->GetPadCount(), 2);

  provider->Close();
  // The second Close makes no further call, so Release appears once.
  provider->Close();
  EXPECT_EQ(directInput.calls, (std::vector<std::string>{"Create", "EnumGameControllers", "Release"}));
}

TEST_F(GamepadProviderDirectXTest, OnlyAnInterfaceThatCannotBeCreatedKillsTheProvider) {
  struct Case {
    const char* failingCall;
    bool kept;
    const char* report;
  };
  const Case cases[] = {
      {"Create", false, "Unable to initialize direct input"},
      {"EnumGameControllers", true, "Unable to enumerate direct input devices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingCall);
    LogCapture log;
    auto fake = std::make_unique<FakeDirectInput>();
    fake->results[c.failingCall] = DIRECT_INPUT_GENERIC_FAILURE;
    // A manager of its own per case keeps the global manager untouched.
    GamepadManager manager;
    EXPECT_EQ(manager.AddProvider(std::make_unique<GamepadProviderDirectX>(std::move(fake))) != nullptr,
              c.kept);
    EXPECT_TRUE(log.Contains(c.report));
  }

  // Without a DirectInput (the host build has none) the provider cannot be opened.
  LogCapture log;
  // A null DirectInput is reported the same way as a failed Create.
  EXPECT_EQ(GetGamepadManager()->AddProvider(std::make_unique<GamepadProviderDirectX>(nullptr)), nullptr);
  EXPECT_TRUE(log.Contains("Unable to initialize direct input"));
}

}  // namespace
