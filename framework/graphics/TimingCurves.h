#pragma once

#include <cstdint>

// Periodic and fading curves for animated drawing (cursor blinks, pulsing highlights, fades).

// sin(2 pi (t mod period) / period), the modulo taken on unsigned integers: one full wave per
// period milliseconds. A period of 0 gives 0.
float SineOfCycle(int32_t period, uint32_t t);
// SineOfCycle of the application's game tick, and of its system tick (0 while no application
// is alive).
float PulseFromGameTick(int32_t period);
float PulseFromSystemTick(int32_t period);

// (x + 1) / 2: a sine's -1..1 mapped onto 0..1.
float MapSignedUnitToUnit(float x);

// The opacity at time t of something shown for duration ms that fades in over fadeIn ms and
// out over the last fadeOut ms: 0 before 1 and from duration on, rising t / fadeIn during the
// fade-in, falling to 0 during the fade-out, 1 in between.
float ComputeFadeFactor(int32_t t, int32_t duration, int32_t fadeIn, int32_t fadeOut);
