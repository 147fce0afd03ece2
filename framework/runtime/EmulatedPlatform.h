#pragma once

#include <cstdint>

// The platform that the current video mode stands for, so that the program can run at the
// size of a phone or tablet and behave as on that device. The ids are those of the video-mode
// table; 3 and 9 are platforms that the table has no mode for.
enum EmulatedPlatformID : int32_t {
  PLATFORM_WINDOWS = 0,
  PLATFORM_IOS = 1,
  PLATFORM_OSX = 2,
  PLATFORM_ANDROID = 4,
  PLATFORM_WEBOS = 6,
  PLATFORM_PLAYBOOK = 7,
  PLATFORM_FLASH = 8,
};

// The id of the last applied video mode; 0 (Windows) until one has been applied.
int32_t GetEmulatedPlatformID();
// Called by the video-mode manager when it applies a mode.
void SetEmulatedPlatformID(int32_t id);
// Whether sizing the window keeps its aspect ratio; always true.
bool IsAspectLockedWhenSizing();

// The operating-system version that the emulated device reports: 3.05 for webOS, else 0.
float GetDeviceOSVersion();
// Whether the emulated platform is a desktop one: Windows, OSX or 3.
bool IsDesktopPlatform();
