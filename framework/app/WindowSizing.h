#pragma once

#include <cstdint>

#include "platform/DesktopMetrics.h"

// The window edge that the user drags while sizing (the numbering of Windows' WMSZ_ values).
enum SizingEdge : int32_t {
  SIZING_LEFT = 1,
  SIZING_RIGHT = 2,
  SIZING_TOP = 3,
  SIZING_TOP_LEFT = 4,
  SIZING_TOP_RIGHT = 5,
  SIZING_BOTTOM = 6,
  SIZING_BOTTOM_LEFT = 7,
  SIZING_BOTTOM_RIGHT = 8,
};

// Whether sizing keeps the window's aspect ratio: the lock applies when the platform locks it
// and Shift is not held, or the other way round.
bool IsAspectLockApplied(bool shiftHeld);

// Changes the window rectangle being dragged so that its client area keeps the width:height
// ratio aspect. frameWidth and frameHeight are what the window adds around its client area.
// Dragging a side edge or a bottom corner moves the bottom; the top, the bottom edge and the
// top-right corner move the right side; the top-left corner moves the left side. Any other edge,
// and a ratio that is not a positive number, leave the rectangle as it is.
void ApplyAspectLock(int32_t edge, float aspect, int32_t frameWidth, int32_t frameHeight, ScreenRect& window);
