#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/FrameRateLimiter.h"
#include "support/TestClock.h"

namespace {

// The system's sleeping on the test clock: a yield (0 ms) takes 0.1 ms, a sleep overruns its
// milliseconds by overrunMs, as the scheduler rounds it up. Records each sleep with the time then
// left before the limiter's next frame, which the test tracks as it knows the spacing.
struct Sleeper {
  struct Call {
    uint32_t milliseconds;
    double remaining;
  };

  void operator()(uint32_t milliseconds) {
    calls.push_back(Call{milliseconds, nextFrame - TestClock::Now()});
    TestClock::Advance(milliseconds == 0 ? 0.1 : milliseconds + overrunMs);
  }

  double overrunMs = 0;
  double nextFrame = 0;
  std::vector<Call> calls;
};

// Runs passes that each take workMs; returns the start time of every pass.
std::vector<double> PassStarts(FrameRateLimiter& limiter, Sleeper& sleeper, int passes, double workMs) {
  std::vector<double> starts;
  for (int i = 0; i < passes; ++i) {
    TestClock::Advance(workMs);
    limiter.WaitForNextFrame([&](uint32_t milliseconds) { sleeper(milliseconds); });
    starts.push_back(TestClock::Now());
    sleeper.nextFrame = starts.back() + 1000.0 / limiter.GetLimit();
  }
  return starts;
}

void ExpectSpacing(const std::vector<double>& starts, double spacing) {
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], spacing - 1e-9) << i << ": never early";
    EXPECT_NEAR(starts[i] - starts[i - 1], spacing, 0.11) << i;
  }
}

}  // namespace

// The spacing holds whether sleeps end on time or overrun, and the wait sleeps through all but
// its last stretch, which it yields away.
TEST(FrameRateLimiter, SixtyFramesASecondSpacePassesAbout16Point7MsApart) {
  for (const double overrunMs : {0.0, 0.45}) {
    SCOPED_TRACE(overrunMs);
    FrameRateLimiter limiter;
    limiter.SetLimit(60);
    Sleeper sleeper;
    sleeper.overrunMs = overrunMs;
    const int passes = 10;
    ExpectSpacing(PassStarts(limiter, sleeper, passes, 2), 1000.0 / 60);

    int sleeps = 0;
    for (const Sleeper::Call& call : sleeper.calls) {
      if (call.milliseconds == 0) {
        EXPECT_LE(call.remaining, FrameRateLimiter::kSleepAboveMs);
        continue;
      }
      ++sleeps;
      EXPECT_GT(call.remaining, FrameRateLimiter::kSleepAboveMs);
      EXPECT_LE(call.milliseconds, std::max(1.0, call.remaining - FrameRateLimiter::kSleepAboveMs))
          << "leaves the margin, or sleeps a single millisecond";
    }
    const int waits = passes - 1;
    EXPECT_LE(sleeps, waits * 2) << "the most of each wait in one sleep";
    EXPECT_LE(sleeper.calls.size() - sleeps, waits * 15u) << "a short spin";
  }
}

TEST(FrameRateLimiter, APassSlowerThanTheLimitIsNotHeldBack) {
  FrameRateLimiter limiter;
  limiter.SetLimit(60);
  Sleeper sleeper;
  TestClock::Advance(1);
  limiter.WaitForNextFrame([&](uint32_t milliseconds) { sleeper(milliseconds); });
  TestClock::Advance(40);
  limiter.WaitForNextFrame([&](uint32_t milliseconds) { sleeper(milliseconds); });
  EXPECT_TRUE(sleeper.calls.empty());
}

TEST(FrameRateLimiter, NoLimitNeverWaitsAndZeroRemovesTheLimitAtOnce) {
  FrameRateLimiter limiter;
  Sleeper sleeper;
  const auto wait = [&] { limiter.WaitForNextFrame([&](uint32_t milliseconds) { sleeper(milliseconds); }); };
  wait();
  limiter.SetLimit(10);
  wait();  // sets the next frame 100 ms on
  limiter.SetLimit(0);
  wait();
  EXPECT_TRUE(sleeper.calls.empty());
  EXPECT_EQ(limiter.GetLimit(), 0);
}

TEST(FrameRateLimiter, TheSpacingHoldsAfterDaysOfRunning) {
  // Twenty days into the process the clock reads about 1.7e9 ms, where a float steps by 128 ms.
  TestClock::Set(20.0 * 24 * 3600 * 1000);
  FrameRateLimiter limiter;
  limiter.SetLimit(60);
  Sleeper sleeper;
  ExpectSpacing(PassStarts(limiter, sleeper, 5, 2), 1000.0 / 60);
}
