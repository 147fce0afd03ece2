#pragma once

#include <cstdint>

// The operating system's clocks behind platform/Clock.h; each platform folder implements them.

// Milliseconds since start-up from the performance counter, low 32 bits.
double ReadNativePreciseMilliseconds();
// The operating system's millisecond tick count.
uint32_t ReadNativeSystemTickMilliseconds();
