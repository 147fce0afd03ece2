/*
 * Under AddressSanitizer, sees every allocation through the sanitizer's malloc hook and keeps the
 * highest total of allocated bytes while an AllocationPeak lives; elsewhere the members do
 * nothing. Start, peak and the on switch are process-wide, so a second live instance resets the
 * first one's baseline, and either destructor stops measuring.
 */
#include "support/AllocationPeak.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORVEL_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVEL_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef CORVEL_ALLOCATION_HOOKS

#include <atomic>

// The sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, size_t),
                                              void (*onRelease)(const volatile void*));
}

namespace {

std::atomic<bool> g_measuring{false};
std::atomic<size_t> g_start{0};
std::atomic<size_t> g_peak{0};

void OnAllocation(const volatile void*, size_t) {
  if (!g_measuring.load(std::memory_order_relaxed)) {
    return;
  }
  const size_t now = __sanitizer_get_current_allocated_bytes();
  size_t peak = g_peak.load(std::memory_order_relaxed);
  // On failure compare_exchange_weak reloads peak, so the loop ends once the stored peak is at
  // least now.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

// Freeing never raises the peak, so there is nothing to do.
void OnRelease(const volatile void*) {}

// The sanitizer takes a few hooks per process, so they are installed once and switched.
bool HooksInstalled() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease) != 0;
  return installed;
}

}  // namespace

AllocationPeak::AllocationPeak() {
  HooksInstalled();
  const size_t now = __sanitizer_get_current_allocated_bytes();
  g_start = now;
  g_peak = now;
  // Switched on last, so no hook compares against the previous measurement's peak.
  g_measuring = true;
}

AllocationPeak::~AllocationPeak() { g_measuring = false; }

bool AllocationPeak::IsAvailable() { return HooksInstalled(); }

size_t AllocationPeak::Bytes() const { return g_peak.load() - g_start.load(); }

#else

AllocationPeak::AllocationPeak() = default;
AllocationPeak::~AllocationPeak() = default;
bool AllocationPeak::IsAvailable() { return false; }
size_t AllocationPeak::Bytes() const { return 0; }

#endif
