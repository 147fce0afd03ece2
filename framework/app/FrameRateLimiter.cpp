#include "app/FrameRateLimiter.h"

#include "platform/Clock.h"

void FrameRateLimiter::WaitForNextFrame(const std::function<void()>& yield) {
  if (m_limit == 0) {
    return;
  }
  while (m_nextFrameTime > GetPreciseMilliseconds()) {
    yield();
  }
  m_nextFrameTime = 1000.0 / m_limit + GetPreciseMilliseconds();
}
