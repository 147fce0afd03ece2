/*
 * Checks that the emulated platform reads Windows until set, follows SetEmulatedPlatformID,
 * returns to Windows after -1, and locks aspect when sizing.
 */
#include <gtest/gtest.h>

#include "app/EmulatedPlatform.h"

TEST(EmulatedPlatform, WindowsUntilAModeIsApplied) {
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_WINDOWS);
  SetEmulatedPlatformID(PLATFORM_ANDROID);
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_ANDROID);
  SetEmulatedPlatformID(-1);
  EXPECT_EQ(GetEmulatedPlatformID(), PLATFORM_WINDOWS);
  EXPECT_TRUE(IsAspectLockedWhenSizing());
}
