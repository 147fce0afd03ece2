// Measures the frame-rate limit's wait on the real clock and scheduler (Windows, or wine): how far
// pass starts stray from the period, and how much of a core the wait burns. The limiter waits as
// the frame loop does (sleeping whole milliseconds, then yielding), beside the yardstick of a wait
// that only yields (Sleep(0) until the time has come), in the same run.
//
//   frame_wait_probe [frames per second] [seconds per wait]     (defaults: 60 and 5)
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

#include "app/FrameRateLimiter.h"
#include "platform/windows/FineTimerPeriod.h"

namespace {

// Finer than GetPreciseMilliseconds, which counts whole milliseconds.
double ExactMilliseconds() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double ProcessCpuMilliseconds() {
  FILETIME creation, exit, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
  const auto toMs = [](const FILETIME& time) {
    return (static_cast<double>(time.dwHighDateTime) * 4294967296.0 + time.dwLowDateTime) / 10000.0;
  };
  return toMs(kernel) + toMs(user);
}

// Runs empty passes (the wait, then Sleep(0) as at the end of a frame pass) for the given time and
// prints how far the spacing of their starts strays from the period (the limiter's clock counts
// whole milliseconds, so some stray is its own) and the share of a core used.
void Measure(const char* name, int32_t framesPerSecond, double seconds,
             const std::function<void(uint32_t milliseconds)>& sleep) {
  FrameRateLimiter limiter;
  limiter.SetLimit(framesPerSecond);
  limiter.WaitForNextFrame(sleep);  // sets the first frame time
  const double period = 1000.0 / framesPerSecond;
  const double cpuBefore = ProcessCpuMilliseconds();
  const double wallBefore = ExactMilliseconds();
  double previousStart = wallBefore;
  std::vector<double> strays;
  while (ExactMilliseconds() - wallBefore < seconds * 1000) {
    limiter.WaitForNextFrame(sleep);
    const double start = ExactMilliseconds();
    strays.push_back(std::fabs(start - previousStart - period));
    previousStart = start;
    Sleep(0);
  }
  const double wall = ExactMilliseconds() - wallBefore;
  const double cpu = ProcessCpuMilliseconds() - cpuBefore;
  const double mean = std::accumulate(strays.begin(), strays.end(), 0.0) / strays.size();
  std::sort(strays.begin(), strays.end());
  std::printf(
      "%-22s %5zu passes  start stray mean %6.3f ms  median %6.3f ms  max %6.3f ms  core used %5.1f %%\n",
      name, strays.size(), mean, strays[strays.size() / 2], strays.back(), 100.0 * cpu / wall);
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t framesPerSecond = argc > 1 ? std::atoi(argv[1]) : 60;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5;
  if (framesPerSecond <= 0 || seconds <= 0) {
    std::fprintf(stderr, "usage: frame_wait_probe [frames per second] [seconds per wait]\n");
    return 2;
  }
  const FineTimerPeriod timerPeriod;  // as the program has
  std::printf("%d frames a second, period %.3f ms\n", framesPerSecond, 1000.0 / framesPerSecond);
  Measure("sleep, then yield", framesPerSecond, seconds, [](uint32_t milliseconds) { Sleep(milliseconds); });
  Measure("yield only (yardstick)", framesPerSecond, seconds, [](uint32_t) { Sleep(0); });
  return 0;
}
