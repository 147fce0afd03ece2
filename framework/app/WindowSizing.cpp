/*
 * Keeps a dragged window's client area at a width:height ratio by rewriting one side of the
 * rectangle in place.
 */
#include "app/WindowSizing.h"

#include <cmath>

#include "runtime/EmulatedPlatform.h"

// True when exactly one of the platform's lock and Shift holds.
bool IsAspectLockApplied(bool shiftHeld) { return IsAspectLockedWhenSizing() != shiftHeld; }

void ApplyAspectLock(int32_t edge, float aspect, int32_t frameWidth, int32_t frameHeight,
                     ScreenRect& window) {
  if (!std::isfinite(aspect) || aspect <= 0) {
    return;  // a mode of no height has no ratio to keep
  }
  // In float, then truncated toward zero: 800 wide at 1024:768 gives 600, not 599.
  const float clientWidth = static_cast<float>(window.right - window.left - frameWidth);
  const float clientHeight = static_cast<float>(window.bottom - window.top - frameHeight);
  switch (edge) {
    case SIZING_LEFT:
    case SIZING_RIGHT:
    case SIZING_BOTTOM_LEFT:
    case SIZING_BOTTOM_RIGHT:
      // Left edge, client 1000 wide at 1.25: bottom becomes top plus frame height plus 800.
      window.bottom =
          static_cast<int32_t>(static_cast<float>(window.top + frameHeight) + clientWidth / aspect);
      break;
    case SIZING_TOP:
    case SIZING_TOP_RIGHT:
    case SIZING_BOTTOM:
      window.right =
          static_cast<int32_t>(static_cast<float>(window.left + frameWidth) + clientHeight * aspect);
      break;
    case SIZING_TOP_LEFT:
      // The right side stays where it is while the left follows the height.
      window.left =
          static_cast<int32_t>(static_cast<float>(window.right - frameWidth) - clientHeight * aspect);
      break;
    default: break;
  }
}
