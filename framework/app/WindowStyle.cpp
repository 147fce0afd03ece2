/*
 * Chooses the main window's style from the application's full-screen and borderless flags, and
 * uses the same choice to measure its frame.
 */
#include "app/WindowStyle.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "platform/DesktopMetrics.h"

uint32_t GetWindowStyleForVideoMode() {
  const BaseApp* app = GetApp();
  if (app->IsFullscreen() || app->IsBorderlessWindowMode()) {
    return kFramedWindowStyle & kBorderlessWindowStyleMask;
  }
  return kFramedWindowStyle;
}

void SubtractWindowFrameFromSize(Vec2i& size) {
  const BaseApp* app = GetApp();
  if (app->IsFullscreen()) {
    return;
  }
  const uint32_t style =
      app->IsBorderlessWindowMode() ? kFramedWindowStyle & kBorderlessWindowStyleMask : kFramedWindowStyle;
  ScreenRect window = {0, 0, size.x, size.y};
  AdjustWindowRectForStyle(window, style);
  // What the adjustment adds is taken off: if 1024 x 768 comes back 1040 x 807, the size becomes
  // 1008 x 729.
  size.x -= window.Width() - size.x;
  size.y -= window.Height() - size.y;
}
