#pragma once

#include <cstdint>
#include <functional>

// Spaces the passes of the frame loop 1000 / limit milliseconds apart on the precise clock
// (GetPreciseMilliseconds). The next frame time is kept in double precision: the clock counts
// from the start of the process, and a float would lose whole frames after a few hours.
class FrameRateLimiter {
public:
  // Frames per second; 0 switches the limit off at once.
  void SetLimit(int32_t framesPerSecond) { m_limit = framesPerSecond; }
  int32_t GetLimit() const { return m_limit; }

  // With a limit: calls yield until the next frame time has come, then sets the next frame
  // time 1000 / limit ms after now. Without one: nothing.
  void WaitForNextFrame(const std::function<void()>& yield);

private:
  int32_t m_limit = 0;
  double m_nextFrameTime = 0;
};
