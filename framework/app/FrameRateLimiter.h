#pragma once

#include <cstdint>
#include <functional>

// Spaces the passes of the frame loop 1000 / limit milliseconds apart on the precise clock
// (GetPreciseMilliseconds). The next frame time is kept in double precision: the clock counts
// from the start of the process, and a float would lose whole frames after a few hours.
//
// The wait sleeps while more than kSleepAboveMs remain before the next frame, in whole
// milliseconds, all but that margin at once (every sleep call costs a little, under wine a lot),
// and only yields (sleeps 0 ms) for the rest, so that the pass starts on time. Sleeping in steps
// this fine needs the 1 ms timer period that the Windows program asks for.
class FrameRateLimiter {
public:
  // On a clock that counts whole milliseconds: between 0.5 and 1.5 ms of real time, room for a
  // sleep to overrun. Much more and the yielding alone costs a tenth of a core at 60 frames.
  static constexpr double kSleepAboveMs = 1.5;

  // Frames per second; 0 switches the limit off at once.
  void SetLimit(int32_t framesPerSecond) { m_limit = framesPerSecond; }
  int32_t GetLimit() const { return m_limit; }

  // With a limit: calls sleep (see above) until the next frame time has come, then sets the next
  // frame time 1000 / limit ms after now. Without one: nothing.
  void WaitForNextFrame(const std::function<void(uint32_t milliseconds)>& sleep);

private:
  int32_t m_limit = 0;
  double m_nextFrameTime = 0;
};
