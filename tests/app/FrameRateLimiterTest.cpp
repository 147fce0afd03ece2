#include <gtest/gtest.h>

#include <vector>

#include "app/FrameRateLimiter.h"
#include "support/TestClock.h"

namespace {

// Runs passes that each take workMs, with a limiter whose waiting moves the test clock on in
// steps of 0.1 ms; returns the start time of every pass after the first.
std::vector<double> PassStarts(FrameRateLimiter& limiter, int passes, double workMs) {
  std::vector<double> starts;
  for (int i = 0; i < passes; ++i) {
    TestClock::Advance(workMs);
    limiter.WaitForNextFrame([] { TestClock::Advance(0.1); });
    starts.push_back(TestClock::Now());
  }
  return starts;
}

}  // namespace

TEST(FrameRateLimiter, SixtyFramesASecondSpacePassesAbout16Point7MsApart) {
  FrameRateLimiter limiter;
  limiter.SetLimit(60);
  const std::vector<double> starts = PassStarts(limiter, 10, 2);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_NEAR(starts[i] - starts[i - 1], 1000.0 / 60, 0.11) << i;
  }
}

TEST(FrameRateLimiter, APassSlowerThanTheLimitIsNotHeldBack) {
  FrameRateLimiter limiter;
  limiter.SetLimit(60);
  int yields = 0;
  TestClock::Advance(1);
  limiter.WaitForNextFrame([&] { ++yields; });
  TestClock::Advance(40);
  limiter.WaitForNextFrame([&] {
    ++yields;
    TestClock::Advance(1);
  });
  EXPECT_EQ(yields, 0);
}

TEST(FrameRateLimiter, NoLimitNeverWaitsAndZeroRemovesTheLimitAtOnce) {
  FrameRateLimiter limiter;
  int yields = 0;
  limiter.WaitForNextFrame([&] { ++yields; });
  limiter.SetLimit(10);
  limiter.WaitForNextFrame([&] { ++yields; });  // sets the next frame 100 ms on
  limiter.SetLimit(0);
  limiter.WaitForNextFrame([&] { ++yields; });
  EXPECT_EQ(yields, 0);
  EXPECT_EQ(limiter.GetLimit(), 0);
}

TEST(FrameRateLimiter, TheSpacingHoldsAfterDaysOfRunning) {
  // Twenty days into the process the clock reads about 1.7e9 ms, where a float steps by 128 ms.
  TestClock::Set(20.0 * 24 * 3600 * 1000);
  FrameRateLimiter limiter;
  limiter.SetLimit(60);
  const std::vector<double> starts = PassStarts(limiter, 5, 2);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_NEAR(starts[i] - starts[i - 1], 1000.0 / 60, 0.11) << i;
  }
}
