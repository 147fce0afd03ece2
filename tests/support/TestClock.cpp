/*
 * A manual millisecond clock held in one double; Install points the platform's millisecond source
 * at Now.
 */
#include "support/TestClock.h"

#include <cmath>

#include "platform/Clock.h"
#include "runtime/GameTimer.h"

namespace {

double g_now = 0.0;

}  // namespace

namespace TestClock {

void Install() { SetMillisecondSource(&Now); }

void Uninstall() { SetMillisecondSource(nullptr); }

void Advance(double milliseconds) { g_now += milliseconds; }

void Set(double milliseconds) { g_now = milliseconds; }

// 2^32 + 5 ms reads as 5.
double Now() { return std::fmod(g_now, 4294967296.0); }

void Reset() {
  g_now = 0.0;
  ResetClampedSystemTickMs();
}

}  // namespace TestClock
