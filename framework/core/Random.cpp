#include "core/Random.h"

namespace {

uint32_t g_state = 1;

}  // namespace

void SeedRandom(uint32_t seed) { g_state = seed; }

int32_t NextRandom() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int32_t>((g_state >> 16) & kRandomMax);
}

int32_t RandomBelow(int32_t n) {
  if (n == 0) {
    return 0;
  }
  return NextRandom() % n;
}

int32_t RandomIntInRange(int32_t min, int32_t max) {
  if (min == max) {
    return min;
  }
  // The span is taken in 64 bits so that extreme ranges do not overflow.
  const int64_t span = static_cast<int64_t>(max) - min;
  return static_cast<int32_t>(min + NextRandom() % span);
}

float RandomFloatInRange(float min, float max) {
  return static_cast<float>(NextRandom()) / static_cast<float>(kRandomMax) * (max - min) + min;
}
