/*
 * Keeps the emulated platform id in one global that reads as Windows until a mode sets it, and
 * derives the other queries from that id; setting -1 explicitly also reads as Windows.
 */
#include "runtime/EmulatedPlatform.h"

namespace {

constexpr int32_t kNoModeApplied = -1;

int32_t g_platformID = kNoModeApplied;

}  // namespace

int32_t GetEmulatedPlatformID() { return g_platformID == kNoModeApplied ? PLATFORM_WINDOWS : g_platformID; }

void SetEmulatedPlatformID(int32_t id) { g_platformID = id; }

bool IsAspectLockedWhenSizing() { return true; }

float GetDeviceOSVersion() { return GetEmulatedPlatformID() == PLATFORM_WEBOS ? 3.05f : 0.0f; }

bool IsDesktopPlatform() {
  const int32_t id = GetEmulatedPlatformID();
  return id == PLATFORM_WINDOWS || id == PLATFORM_OSX || id == 3;
}
