#pragma once

#include <cstddef>

// Measures the most heap bytes in use at once while it lives, above those in use when it
// starts. Only builds with AddressSanitizer can tell (through its allocator's hooks); elsewhere
// IsAvailable() is false and the peak reads 0, and tests skip that part of their checks.
class AllocationPeak {
public:
  AllocationPeak();
  AllocationPeak(const AllocationPeak&) = delete;
  AllocationPeak& operator=(const AllocationPeak&) = delete;
  ~AllocationPeak();

  static bool IsAvailable();
  // The most bytes allocated at once since the start, less those allocated at the start.
  size_t Bytes() const;
};
