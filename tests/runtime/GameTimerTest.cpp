/*
 * Pins down two timing rules: a clamped millisecond counter that follows the test clock but moves
 * at most 100 per call, and a GameTimer whose Update smooths frame deltas over a short history,
 * carries held-back milliseconds, pauses only the game tick and counts frames per second. Every
 * fixture step first moves TestClock and then calls Update, so each expected number can be traced
 * from the deltas fed in.
 */
#include <gtest/gtest.h>

#include "runtime/GameTimer.h"
#include "support/TestClock.h"

// The first call after the reset reads 0, and each later call adds the truncated clock difference,
// capped at 100. A reading that went backwards also adds the full 100.
TEST(ClampedSystemTickMs, FollowsTheClockInStepsOfAtMost100) {
  TestClock::Set(5000);
  // The reset makes the counter start from this clock reading, so earlier calls in the same
  // program do not shift the expected values.
  ResetClampedSystemTickMs();
  EXPECT_EQ(ClampedSystemTickMs(), 0u) << "starts near 0 at the first call";

  struct Step {
    double clockMs;  // where the clock stands at the call
    uint32_t counter;
  };
  // The 6010 row adds 10 because the backwards reading 6000 became the new base. The last source
  // value wraps to 4, and 4 minus 4294967290 modulo 2^32 is 10.
  const Step steps[] = {
      {5016, 16},               // real time
      {5016.9, 16},             // readings are truncated to whole milliseconds
      {5116, 116},              // exactly 100 still counts
      {6116, 216},              // a 1000 ms stall counts as 100
      {6000, 316},              // a reading that went backwards counts as 100
      {6010, 326},              //
      {4294967290.0, 426},      // far ahead: 100
      {4294967296.0 + 4, 436},  // across the 32-bit wrap of the source: 10
  };
  for (const Step& step : steps) {
    TestClock::Set(step.clockMs);
    EXPECT_EQ(ClampedSystemTickMs(), step.counter) << "clock at " << step.clockMs;
  }
}

class GameTimerTest : public ::testing::Test {
protected:
  // The timer is restarted at construction, so the first Frame measures from this clock reading.
  GameTimerTest() { timer.Restart(); }

  // The clock moves before Update because Update reads the clock, so the frame's delta is exactly
  // the milliseconds given.
  void Frame(double milliseconds) {
    TestClock::Advance(milliseconds);
    timer.Update();
  }

  GameTimer timer;
};

TEST_F(GameTimerTest, SteadyFramesAdvanceTheGameTickByTheFrameDelta) {
  // A fresh timer reports a delta factor of 1.0 before any update; steady 16 ms frames then give
  // 0.8.
  EXPECT_EQ(timer.GetDeltaFactor(), 1.0f);
  for (int frame = 1; frame <= 10; ++frame) {
    Frame(16);
    EXPECT_EQ(timer.GetFrameDeltaMs(), 16);
    EXPECT_FLOAT_EQ(timer.GetDeltaFactor(), 0.8f);
    EXPECT_EQ(timer.GetGameTickMs(), 16u * frame);
    EXPECT_EQ(timer.GetSystemTickMs(), 16u * frame);
  }
  // Ten frames overfill the history, so only its capacity of entries remains, and they sum to 128
  // = 8 * 16.
  EXPECT_EQ(timer.GetDeltaHistoryCount(), GameTimer::kDeltaHistorySize);
  EXPECT_EQ(timer.SumDeltaHistory(), 128.0f);
}

TEST_F(GameTimerTest, AStallEntersTheSmoothedDeltaGradually) {
  for (int frame = 0; frame < 8; ++frame) {
    Frame(16);
  }
  // The 1000 ms stall reaches the system tick as only 100. It enters the history as one entry
  // among eight, so the game tick grows by the mean of 26, not by 100.
  Frame(1000);
  EXPECT_EQ(timer.GetSystemTickMs(), 8u * 16 + 100) << "the system tick moves 100 at most";
  EXPECT_EQ(timer.GetFrameDeltaMs(), 26) << "(7 * 16 + 100) / 8";
  EXPECT_EQ(timer.GetGameTickMs(), 8u * 16 + 26);
  Frame(16);
  EXPECT_EQ(timer.GetFrameDeltaMs(), 26) << "(6 * 16 + 100 + 16) / 8";
  // Seven more 16 ms frames push the 100 out of the eight-entry history, and the mean returns to
  // 16.
  for (int frame = 0; frame < 7; ++frame) {
    Frame(16);
  }
  EXPECT_EQ(timer.GetFrameDeltaMs(), 16) << "the stall has left the history";
}

TEST_F(GameTimerTest, MillisecondsHeldBackBySmoothingCarryIntoTheNextFrame) {
  for (int frame = 0; frame < 7; ++frame) {
    Frame(16);
  }
  Frame(20);  // raw 20, mean 132 / 8 = 16: 4 ms held back
  EXPECT_EQ(timer.GetFrameDeltaMs(), 16);
  Frame(16);  // measured from 4 ms earlier: raw 20, mean 136 / 8 = 17
  EXPECT_EQ(timer.GetFrameDeltaMs(), 17);
  // The history keeps raw deltas, so the second 20 (16 plus the 4 carried in) stays in it.
  EXPECT_EQ(timer.SumDeltaHistory(), 6 * 16 + 20 + 20.0f);
}

TEST_F(GameTimerTest, ADeltaFarAboveTheMeanCarriesNothing) {
  for (int frame = 0; frame < 7; ++frame) {
    Frame(16);
  }
  // The 9 ms above the mean is too much to carry, unlike the 4 ms before, so the next frame
  // measures a plain 16, as the sum below shows.
  Frame(26);  // raw 26, mean 138 / 8 = 17: 9 ms above, dropped
  EXPECT_EQ(timer.GetFrameDeltaMs(), 17);
  Frame(16);
  EXPECT_EQ(timer.SumDeltaHistory(), 6 * 16 + 26 + 16.0f);
}

TEST_F(GameTimerTest, PausingStopsOnlyTheGameTick) {
  Frame(16);
  timer.SetPaused(true);
  // Seventy paused frames: the system tick reaches 71 * 16 = 1136 while the game tick stays at 16.
  for (int frame = 0; frame < 70; ++frame) {
    Frame(16);
  }
  EXPECT_EQ(timer.GetGameTickMs(), 16u);
  EXPECT_EQ(timer.GetSystemTickMs(), 71u * 16);
  EXPECT_EQ(timer.GetFramesPerSecond(), 63u) << "frame statistics go on";
  timer.SetPaused(false);
  // After unpausing, the game tick grows by one frame's 16, so the paused time never reaches it.
  Frame(16);
  EXPECT_EQ(timer.GetGameTickMs(), 32u);
}

TEST_F(GameTimerTest, FramesPerSecondCountTheLastWholeSecond) {
  Frame(16);
  EXPECT_EQ(timer.GetFramesPerSecond(), 0u);
  // The first update opened the period ending at 16 + 1000; the update at 1024 closes it.
  for (int frame = 2; frame <= 63; ++frame) {
    Frame(16);
  }
  // Frames 2 to 63 end at tick 1008, still inside the period that closes at 1016, so no count has
  // been published yet.
  EXPECT_EQ(timer.GetFramesPerSecond(), 0u);
  Frame(16);
  EXPECT_EQ(timer.GetFramesPerSecond(), 63u);
}

TEST_F(GameTimerTest, TheFirstUpdateAfterARestartMeasuresFromTheRestart) {
  Frame(16);
  timer.SetPaused(true);
  TestClock::Advance(50);
  // Restart clears the pause and the delta factor but keeps the game tick. The 50 ms between the
  // last update and the restart is not measured.
  timer.Restart();
  EXPECT_FALSE(timer.IsPaused());
  EXPECT_EQ(timer.GetDeltaFactor(), 1.0f);
  EXPECT_EQ(timer.GetGameTickMs(), 16u) << "the game tick survives a restart";
  Frame(16);
  // Only two entries remain, 16 before and 16 after the restart, because the restart set the start
  // of measurement.
  EXPECT_EQ(timer.GetDeltaHistoryCount(), 2u);
  EXPECT_EQ(timer.SumDeltaHistory(), 32.0f) << "raw 16, not 66";
  EXPECT_EQ(timer.GetGameTickMs(), 32u);
}
