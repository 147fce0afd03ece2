/*
 * Stores an emulated platform id, and PLATFORM_WINDOWS is reported until one is set. Aspect
 * locking while sizing is always on.
 */
#include "app/EmulatedPlatform.h"

namespace {

constexpr int32_t kNoModeApplied = -1;

int32_t g_platformID = kNoModeApplied;

}  // namespace

int32_t GetEmulatedPlatformID() { return g_platformID == kNoModeApplied ? PLATFORM_WINDOWS : g_platformID; }

void SetEmulatedPlatformID(int32_t id) { g_platformID = id; }

bool IsAspectLockedWhenSizing() { return true; }
