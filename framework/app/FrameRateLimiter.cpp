/*
 * Sleeps through the time left before the next frame, measured against the precise clock.
 */
#include "app/FrameRateLimiter.h"

#include <algorithm>

#include "platform/Clock.h"

namespace {

// How long to sleep with the given milliseconds left: 0 to yield.
uint32_t SleepMilliseconds(double remaining) {
  if (remaining <= FrameRateLimiter::kSleepAboveMs) {
    return 0;
  }
  // With 10.2 ms left this sleeps 8 ms (10.2 - 1.5, truncated). With 2 ms left the difference 0.5
  // truncates to 0 and is raised to 1.
  return std::max(1u, static_cast<uint32_t>(remaining - FrameRateLimiter::kSleepAboveMs));
}

}  // namespace

void FrameRateLimiter::WaitForNextFrame(const std::function<void(uint32_t milliseconds)>& sleep) {
  if (m_limit == 0) {
    return;
  }
  for (double remaining; (remaining = m_nextFrameTime - GetPreciseMilliseconds()) > 0;) {
    sleep(SleepMilliseconds(remaining));
  }
  m_nextFrameTime = 1000.0 / m_limit + GetPreciseMilliseconds();
}
