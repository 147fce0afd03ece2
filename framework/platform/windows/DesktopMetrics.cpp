/*
 * Supplies the Windows answers behind DesktopMetrics through one function-local static instance:
 * the desktop size from the desktop window's device context, the taskbar bounds from the shell,
 * and a client rectangle grown to the outer window rectangle for a given style.
 */
#include "platform/DesktopMetrics.h"

#include <windows.h>

#include <shellapi.h>

namespace {

class WindowsDesktopMetrics : public DesktopMetrics {
public:
  void GetDesktopResolution(int32_t& width, int32_t& height) override {
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    width = GetDeviceCaps(dc, HORZRES);
    height = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(desktop, dc);
  }

  ScreenRect GetTaskbarRect() override {
    APPBARDATA data = {};
    data.cbSize = sizeof data;
    ScreenRect taskbar;
    // A zero answer means the shell gave no position; the rectangle then stays
    // default-constructed.
    if (SHAppBarMessage(ABM_GETTASKBARPOS, &data) != 0) {
      taskbar = {data.rc.left, data.rc.top, data.rc.right, data.rc.bottom};
    }
    return taskbar;
  }

  void AdjustWindowRectForStyle(ScreenRect& rect, uint32_t style) override {
    RECT windowRect = {rect.left, rect.top, rect.right, rect.bottom};
    // FALSE means no menu bar and the extended style is 0; the rectangle grows outward by the
    // frame and caption of that style.
    AdjustWindowRectEx(&windowRect, style, FALSE, 0);
    rect = {windowRect.left, windowRect.top, windowRect.right, windowRect.bottom};
  }
};

}  // namespace

DesktopMetrics& NativeDesktopMetrics() {
  static WindowsDesktopMetrics metrics;
  return metrics;
}
