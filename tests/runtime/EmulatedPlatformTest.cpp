/*
 * Tests the emulated platform id, which reads as Windows until another id is set, and the device
 * facts derived from it.
 */
#include <gtest/gtest.h>

#include "runtime/EmulatedPlatform.h"

TEST(EmulatedPlatform, WindowsUntilAModeIsApplied) {
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_WINDOWS);
  SetEmulatedPlatformID(PLATFORM_ANDROID);
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_ANDROID);
  // A negative id returns to the Windows default.
  SetEmulatedPlatformID(-1);
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_WINDOWS);
  EXPECT_TRUE(IsAspectLockedWhenSizing());
}

TEST(EmulatedPlatform, DeviceFactsFollowThePlatform) {
  const struct {
    int32_t id;
    bool desktop;
    float osVersion;
  } cases[] = {
      {PLATFORM_WINDOWS, true, 0.0f},  {PLATFORM_IOS, false, 0.0f},
      {PLATFORM_OSX, true, 0.0f},      {3, true, 0.0f},
      {PLATFORM_ANDROID, false, 0.0f}, {PLATFORM_WEBOS, false, 3.05f},
      {PLATFORM_FLASH, false, 0.0f},
  };
  for (const auto& c : cases) {
    SetEmulatedPlatformID(c.id);
    EXPECT_EQ(IsDesktopPlatform(), c.desktop) << c.id;
    EXPECT_EQ(GetDeviceOSVersion(), c.osVersion) << c.id;
  }
}
