/*
 * Rewrites "iphone" in a data file name to match the current screen.
 */
#include "graphics/DeviceFileName.h"

#include "core/TextUtils.h"
#include "graphics/ScreenMetrics.h"

std::string DeviceSpecificFileName(const std::string& name) {
  const int32_t width = GetScreenWidth();
  const int32_t height = GetScreenHeight();
  std::string adapted = name;
  // This size is tested first, so it wins even when the large-low-density test would also hold.
  if ((width == 640 && height == 960) || (width == 960 && height == 640)) {
    ReplaceAllOccurrences("iphone", "iphone4", adapted);
  } else if (IsLargeLowDpiScreen()) {
    ReplaceAllOccurrences("iphone", "ipad", adapted);
  }
  return adapted;
}
