/*
 * Checks the timing curves against fixed inputs and against a running test application. Sines of a
 * millisecond clock are checked over whole and partial periods, fade factors at both ramps and
 * outside the duration, and pulses against the system and game clocks.
 */
#include <gtest/gtest.h>

#include "core/Message.h"
#include "graphics/TimingCurves.h"
#include "support/TestApp.h"

TEST(TimingCurves, SineOfCycleRunsOneWavePerPeriod) {
  EXPECT_NEAR(SineOfCycle(1000, 0), 0, 1e-6);
  EXPECT_NEAR(SineOfCycle(1000, 250), 1, 1e-6);
  EXPECT_NEAR(SineOfCycle(1000, 1750), -1, 1e-6);
  // 0xFFFFFFFF is 4294967295, and 4294967295 mod 1000 is 295, so the wrapped clock must give the
  // same phase as 295 ms.
  EXPECT_NEAR(SineOfCycle(1000, 0xFFFFFFFFu), SineOfCycle(1000, 295), 1e-6);  // unsigned modulo
  // A zero period gives a flat 0 instead of dividing by zero.
  EXPECT_EQ(SineOfCycle(0, 1234), 0);
  EXPECT_EQ(MapSignedUnitToUnit(-1), 0);
  EXPECT_EQ(MapSignedUnitToUnit(1), 1);
}

TEST(TimingCurves, FadeFactor) {
  // Worked rows: t = 5 is halfway up a 10 ms fade-in, giving 0.5; t = 95 leaves 5 of a 10 ms
  // fade-out, also 0.5; zero-length fades give 1 right at the edges.
  const struct {
    int32_t t, duration, fadeIn, fadeOut;
    float expected;
  } cases[] = {
      {0, 100, 10, 10, 0},
      {5, 100, 10, 10, 0.5f},
      {50, 100, 10, 10, 1},
      {95, 100, 10, 10, 0.5f},
      {100, 100, 10, 10, 0},
      {150, 100, 10, 10, 0},
      {-5, 100, 10, 10, 0},
      {5, 100, 0, 0, 1},
      {99, 100, 0, 0, 1},
      // t + fadeOut is beyond int32.
      {2000000000, 2100000000, 0, 1000000000, 0.1f},
  };
  // The last case leaves 100000000 of a 1000000000 fade-out, so 0.1, which only comes out if the
  // sum is not formed in int32.
  for (const auto& c : cases) {
    EXPECT_NEAR(ComputeFadeFactor(c.t, c.duration, c.fadeIn, c.fadeOut), c.expected, 1e-6) << c.t;
  }
}

TEST(TimingCurves, PulsesFollowTheApplicationsClocks) {
  TestApp& app = InitTestApp();
  app.Step(250);
  EXPECT_NEAR(PulseFromSystemTick(1000), SineOfCycle(1000, app.GetTickMs(TIMER_SYSTEM)), 1e-6);
  EXPECT_NEAR(PulseFromGameTick(1000), SineOfCycle(1000, app.GetGameTickMs()), 1e-6);
  // After a 250 ms step the system clock has moved, so the pulse check above is not a trivial
  // sin(0).
  EXPECT_NE(app.GetTickMs(TIMER_SYSTEM), 0u);
  ShutdownTestApp();
  // Once the application is shut down, the game pulse falls back to 0.
  EXPECT_EQ(PulseFromGameTick(1000), 0);
}
