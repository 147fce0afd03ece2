#pragma once

#include <cstdint>

// A rectangle in screen pixels: left and top inside, right and bottom one past.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// What the video modes need to know of the desktop. Each platform folder provides the system's
// own answers (NativeDesktopMetrics); a test program installs a fake of its own.
class DesktopMetrics {
public:
  virtual ~DesktopMetrics() = default;

  // The desktop's size in pixels.
  virtual void GetDesktopResolution(int32_t& width, int32_t& height) = 0;
  // Where the taskbar sits on the desktop.
  virtual ScreenRect GetTaskbarRect() = 0;
  // Enlarges a client rectangle to the window rectangle of a window with that style (no menu,
  // no extended style).
  virtual void AdjustWindowRectForStyle(ScreenRect& rect, uint32_t style) = 0;
};

// The platform's own metrics.
DesktopMetrics& NativeDesktopMetrics();
// The installed metrics, else the platform's own.
DesktopMetrics& GetDesktopMetrics();
// Installs metrics that GetDesktopMetrics answers with; null goes back to the platform's own.
void SetDesktopMetrics(DesktopMetrics* metrics);

// The same questions through GetDesktopMetrics.
void GetDesktopResolution(int32_t& width, int32_t& height);
void AdjustWindowRectForStyle(ScreenRect& rect, uint32_t style);
