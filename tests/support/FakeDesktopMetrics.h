#pragma once

#include "platform/DesktopMetrics.h"

// A desktop whose size, taskbar and window frame the test chooses. Installed while it lives.
class FakeDesktopMetrics : public DesktopMetrics {
public:
  // A 1920 x 1080 desktop without taskbar, with frameless windows.
  FakeDesktopMetrics();
  ~FakeDesktopMetrics() override;

  void SetDesktopSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
  }
  void SetTaskbarRect(const ScreenRect& rect) { m_taskbar = rect; }
  // The frame that a framed window adds on each side; the borderless style adds none.
  void SetFrame(int32_t side, int32_t caption) {
    m_frameSide = side;
    m_frameCaption = caption;
  }

  void GetDesktopResolution(int32_t& width, int32_t& height) override {
    width = m_width;
    height = m_height;
  }
  ScreenRect GetTaskbarRect() override { return m_taskbar; }
  void AdjustWindowRectForStyle(ScreenRect& rect, uint32_t style) override;

private:
  int32_t m_width = 1920;
  int32_t m_height = 1080;
  ScreenRect m_taskbar;
  int32_t m_frameSide = 0;
  int32_t m_frameCaption = 0;
};
