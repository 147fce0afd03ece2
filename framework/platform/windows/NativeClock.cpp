#include "platform/NativeClock.h"

#include <windows.h>

namespace {

struct CounterOrigin {
  int64_t start = 0;
  int64_t frequency = 1;
};

CounterOrigin ReadCounterOrigin() {
  LARGE_INTEGER start;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&start);
  QueryPerformanceFrequency(&frequency);
  return CounterOrigin{start.QuadPart, frequency.QuadPart};
}

// Safe to call from other static initialisers.
const CounterOrigin& Origin() {
  static const CounterOrigin origin = ReadCounterOrigin();
  return origin;
}

// Takes the origin before WinMain runs rather than at the first reading.
[[maybe_unused]] const CounterOrigin& g_originAtStartUp = Origin();

}  // namespace

double ReadNativePreciseMilliseconds() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const CounterOrigin& origin = Origin();
  const int64_t milliseconds = (now.QuadPart - origin.start) * 1000 / origin.frequency;
  return static_cast<double>(static_cast<uint32_t>(milliseconds));
}

uint32_t ReadNativeSystemTickMilliseconds() { return GetTickCount(); }
