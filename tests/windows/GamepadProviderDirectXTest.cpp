#include <gtest/gtest.h>

#include <memory>

#include "input/GamepadManager.h"
#include "input/GamepadProviderDirectX.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

// The system's DirectInput 8: the provider opens and polls without a report. Wine attaches no
// controllers, so none are found there; a machine with some finds each opened and named.
TEST(GamepadProviderDirectXOnWindows, OpensTheSystemsDirectInputAndPolls) {
  TestApp& app = InitTestApp();
  LogCapture log;
  GamepadManager* manager = GetGamepadManager();
  ASSERT_NE(manager->AddProvider(std::make_unique<GamepadProviderDirectX>()), nullptr);
  EXPECT_TRUE(log.Contains("Gamepad provider DirectX initialized."));
  EXPECT_EQ(log.Contains("Located gamepad"), manager->GetPadCount() > 0);
  for (int32_t index = 0; index < manager->GetPadCount(); ++index) {
    EXPECT_NE(manager->GetPad(index)->GetDisplayName(), "Unknown");
  }
  manager->Poll();
  app.Step(16);
  EXPECT_FALSE(app.GetErrorFlag());
}
