#include "platform/NativeClock.h"

#include <time.h>

namespace {

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Safe to call from other static initialisers.
int64_t StartMilliseconds() {
  static const int64_t start = MonotonicMilliseconds();
  return start;
}

// Takes the origin before main runs rather than at the first reading.
[[maybe_unused]] const int64_t g_startAtStartUp = StartMilliseconds();

}  // namespace

double ReadNativePreciseMilliseconds() {
  return static_cast<double>(static_cast<uint32_t>(MonotonicMilliseconds() - StartMilliseconds()));
}

uint32_t ReadNativeSystemTickMilliseconds() { return static_cast<uint32_t>(MonotonicMilliseconds()); }
