/*
 * Both millisecond clocks read the installed source when one is set, and otherwise read the
 * operating system's clocks.
 */
#include "platform/Clock.h"

#include "platform/NativeClock.h"

namespace {

MillisecondSource g_source = nullptr;

}  // namespace

double GetPreciseMilliseconds() { return g_source != nullptr ? g_source() : ReadNativePreciseMilliseconds(); }

uint32_t GetSystemTickMilliseconds() {
  // The source's double is converted to uint32_t, which drops any fraction.
  return g_source != nullptr ? static_cast<uint32_t>(g_source()) : ReadNativeSystemTickMilliseconds();
}

void SetMillisecondSource(MillisecondSource source) { g_source = source; }
