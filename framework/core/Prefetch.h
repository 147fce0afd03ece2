#pragma once

#include <cstddef>
#include <cstdint>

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

// The same for every cache line that holds some of the bytes.
inline void PrefetchBytes(const void* start, size_t bytes) {
  constexpr uintptr_t kCacheLineBytes = 64;
  const uintptr_t end = reinterpret_cast<uintptr_t>(start) + bytes;
  for (uintptr_t line = reinterpret_cast<uintptr_t>(start) & ~(kCacheLineBytes - 1); line < end;
       line += kCacheLineBytes) {
    PrefetchLine(reinterpret_cast<const void*>(line));
  }
}

// The same for the bytes from start up to end.
inline void PrefetchBetween(const void* start, const void* end) {
  PrefetchBytes(start, static_cast<size_t>(static_cast<const char*>(end) - static_cast<const char*>(start)));
}
