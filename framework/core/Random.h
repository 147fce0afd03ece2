#pragma once

#include <cstdint>

// The process-wide random generator. It is the Windows C runtime's rand() (a linear
// congruential generator yielding 0 to 32767), kept in the framework so that every build gives
// the same sequence from the same seed. Main thread only.

constexpr int32_t kRandomMax = 32767;

// Restarts the sequence, as srand() does; the sequence starts from seed 1 until then.
void SeedRandom(uint32_t seed);
// The next number of the sequence, 0 to kRandomMax, as rand() gives it.
int32_t NextRandom();

// 0 for n == 0 without drawing; else NextRandom() % n (0 to |n| - 1, the sign follows C++'s %).
int32_t RandomBelow(int32_t n);
// min without drawing when min == max; else min + NextRandom() % (max - min): min to max - 1.
int32_t RandomIntInRange(int32_t min, int32_t max);
// min to max, both ends included.
float RandomFloatInRange(float min, float max);
