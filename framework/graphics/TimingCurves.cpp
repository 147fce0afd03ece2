/*
 * Time curves built from integer millisecond ticks: a sine wave repeating every period, read from
 * the game or system clock, and a trapezoid-shaped fade opacity for something shown for a set
 * time.
 */
#include "graphics/TimingCurves.h"

#include <cmath>

#include "runtime/AppClock.h"

float SineOfCycle(int32_t period, uint32_t t) {
  if (period == 0) {
    return 0;
  }
  // The phase is taken in integers before converting, so large tick counts keep their precision: t
  // 2500 with period 1000 gives phase 500, half a wave.
  const uint32_t phase = t % static_cast<uint32_t>(period);
  return std::sin(static_cast<float>(phase) / static_cast<float>(period) * 3.141592f * 2);
}

float PulseFromGameTick(int32_t period) { return SineOfCycle(period, AppTickMs(TIMER_GAME)); }

float PulseFromSystemTick(int32_t period) { return SineOfCycle(period, AppTickMs(TIMER_SYSTEM)); }

float MapSignedUnitToUnit(float x) { return (x + 1) * 0.5f; }

float ComputeFadeFactor(int32_t t, int32_t duration, int32_t fadeIn, int32_t fadeOut) {
  if (t < 1 || t >= duration) {
    return 0;
  }
  // 64-bit sums: t + fadeOut must not overflow.
  if (int64_t{t} > int64_t{duration} - fadeOut) {
    // Fade-out is tested first, so it wins where the two fades overlap: duration 1000, fadeOut
    // 200, t 900 gives 1 - 100 / 200 = 0.5.
    return 1 - static_cast<float>(int64_t{t} + fadeOut - duration) / static_cast<float>(fadeOut);
  }
  if (t < fadeIn) {
    return static_cast<float>(t) / static_cast<float>(fadeIn);
  }
  return 1;
}
