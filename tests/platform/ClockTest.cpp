/*
 * Checks the precise and tick clocks against real time once the test source is uninstalled, then
 * checks that an installed TestClock drives both.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "support/TestClock.h"

TEST(Clock, OperatingSystemClocksFollowRealTime) {
  // Removes the test source so both clocks read the operating system.
  TestClock::Uninstall();
  const double preciseBefore = GetPreciseMilliseconds();
  const uint32_t tickBefore = GetSystemTickMilliseconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const double preciseWaited = GetPreciseMilliseconds() - preciseBefore;
  const uint32_t tickWaited = GetSystemTickMilliseconds() - tickBefore;

  EXPECT_GE(preciseWaited, 50.0);
  EXPECT_LT(preciseWaited, 5000.0);
  const double reading = GetPreciseMilliseconds();
  // Real readings are whole milliseconds that fit in 32 bits.
  EXPECT_EQ(reading, static_cast<uint32_t>(reading)) << "whole milliseconds, kept to 32 bits";
  // The tick count's resolution is coarse on Windows (10 to 16 ms).
  EXPECT_GE(tickWaited, 30u);
  EXPECT_LT(tickWaited, 5000u);
}

TEST(Clock, AnInstalledSourceDrivesBothClocks) {
  TestClock::Set(1234.75);
  EXPECT_EQ(GetPreciseMilliseconds(), 1234.75);
  // The tick truncates 1234.75 to 1234.
  EXPECT_EQ(GetSystemTickMilliseconds(), 1234u);
  TestClock::Advance(16);
  EXPECT_EQ(GetPreciseMilliseconds(), 1250.75);
  // The source wraps at 2^32 like the performance counter's low 32 bits.
  TestClock::Set(4294967296.0 + 7);
  EXPECT_EQ(GetPreciseMilliseconds(), 7.0);
}
