/*
 * Shows that TimeBudget runs on real time, so stepping TestClock does not spend it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/TimeBudget.h"
#include "support/TestClock.h"

TEST(TimeBudget, FollowsRealTimeWhateverTheTestClockDoes) {
  // A budget of zero is spent from the start.
  const TimeBudget none(0);
  EXPECT_TRUE(none.IsSpent());

  const TimeBudget ample(60000);
  const TimeBudget brief(5);
  // Advancing the test clock 100 s leaves the 60 s budget unspent.
  TestClock::Advance(100000);
  EXPECT_FALSE(ample.IsSpent());
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(brief.IsSpent());
  EXPECT_FALSE(ample.IsSpent());
}
