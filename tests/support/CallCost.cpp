/*
 * Measures one call with the thread's processor clock and the steady wall clock, each read just
 * before and just after it; ProcessorClockStepMs gives the processor clock's granularity for
 * tolerances.
 */
#include "support/CallCost.h"

#include <chrono>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace {

double ThreadProcessorMs() {
#ifdef _WIN32
  FILETIME created;
  FILETIME ended;
  FILETIME system;
  FILETIME user;
  if (GetThreadTimes(GetCurrentThread(), &created, &ended, &system, &user) == 0) {
    // A failed query reads as 0 ms.
    return 0;
  }
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  // E.g. 150,000 ticks of 100 ns make 15 ms.
  return static_cast<double>(ticks(system) + ticks(user)) / 10000.0;  // 100 ns units
#else
  timespec now = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // Seconds and nanoseconds of the thread's CPU clock folded into milliseconds.
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
}

}  // namespace

CallCost MeasureCall(const std::function<void()>& call) {
  const double processorStart = ThreadProcessorMs();
  const auto wallStart = std::chrono::steady_clock::now();
  call();
  CallCost cost;
  cost.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  cost.processorMs = ThreadProcessorMs() - processorStart;
  return cost;
}

double ProcessorClockStepMs() {
#ifdef _WIN32
  // 15.6 ms on Windows, 10 ms under wine, which counts in the Linux kernel's ticks.
  return 16;
#else
  return 0.01;
#endif
}
