#pragma once

#include <cstddef>

// Asks the processor to fetch the memory into its caches, a cache line at a time, for code about
// to read it. Reads nothing and never faults, whatever the address.
inline void PrefetchBytes(const void* start, size_t bytes) {
  constexpr size_t kCacheLineBytes = 64;
  for (size_t offset = 0; offset < bytes; offset += kCacheLineBytes) {
    __builtin_prefetch(static_cast<const char*>(start) + offset);
  }
}
