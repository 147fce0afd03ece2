#pragma once

#include <cstdint>

// The process's millisecond clocks.

// Milliseconds since the process started, from the performance counter, kept to their low 32 bits
// (so the value wraps after about 49.7 days) and returned as a double.
double GetPreciseMilliseconds();
// The operating system's millisecond tick count.
uint32_t GetSystemTickMilliseconds();

// A replacement for the clock above, returning milliseconds in [0, 2^32); both functions then
// read it (the system tick truncated). Test programs install one to drive time themselves.
using MillisecondSource = double (*)();
// Installs the source; null restores the operating system's clocks.
void SetMillisecondSource(MillisecondSource source);
