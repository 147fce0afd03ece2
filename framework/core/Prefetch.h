#pragma once

#include <cstddef>

// Asks the processor to fetch the line holding the address into its caches, for code about to
// read it. Reads nothing and never faults, whatever the address.
//
// An asm statement rather than the compiler's prefetch builtin: the compiler takes a function that
// only prefetches with the builtin for one without effect, and drops the calls to it that it does
// not inline, so that a walk's fetching ahead silently disappears from an optimised build.
inline void PrefetchLine(const void* address) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
  __builtin_prefetch(address);
#endif
}

// The same for every cache line of the bytes.
inline void PrefetchBytes(const void* start, size_t bytes) {
  constexpr size_t kCacheLineBytes = 64;
  for (size_t offset = 0; offset < bytes; offset += kCacheLineBytes) {
    PrefetchLine(static_cast<const char*>(start) + offset);
  }
}
